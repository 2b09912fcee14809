/*
 * Gives this object its two audio sources when it starts: each reference still empty gets a new
 * object under this transform, and a filled one is kept.
 */
#include "framework/SoundMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void SoundMgr::Start() {
    eng::Scene* scene = gameObject()->scene();
    if (!musicSource) {
        eng::GameObject* go = scene->CreateGameObject("musicBg", transform());
        eng::AudioSource* src = go->AddComponent<eng::AudioSource>();
        if (src) src->loop = true;
        musicSource = src;
    }
    if (!soundSource) {
        eng::GameObject* go = scene->CreateGameObject("soundGo", transform());
        soundSource = go->AddComponent<eng::AudioSource>();
    }
}
