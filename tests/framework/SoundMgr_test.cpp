/*
 * Checks that SoundMgr builds its two child objects when it starts, not when it is created, and
 * that a second start pass adds nothing. The second test takes AudioSource alone: it plays only
 * with a clip, stops when its object is deactivated, and keeps its volume within 0 to 1.
 */
#include "framework/SoundMgr.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundMgr, StartingCreatesTheMusicAndSoundChildrenWithTheirSources) {
    eng::Scene scene;
    eng::Scene::SetInstance(&scene);
    SoundMgr* snd = SoundMgr::Instance();
    ASSERT_NE(snd, nullptr);
    EXPECT_EQ(snd->transform()->childCount(), 0);  // nothing before it starts
    scene.RunStart();
    eng::Transform* music = snd->transform()->Find("musicBg");
    eng::Transform* sound = snd->transform()->Find("soundGo");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(snd->transform()->childCount(), 2);
    auto* musicSrc = music->gameObject()->GetComponent<eng::AudioSource>();
    auto* soundSrc = sound->gameObject()->GetComponent<eng::AudioSource>();
    ASSERT_NE(musicSrc, nullptr);
    ASSERT_NE(soundSrc, nullptr);
    EXPECT_TRUE(musicSrc->loop);
    EXPECT_FALSE(soundSrc->loop);
    // The accessors must hand out the very components that sit on the children, not other sources.
    EXPECT_EQ(snd->MusicSource(), musicSrc);
    EXPECT_EQ(snd->SoundSource(), soundSrc);
    scene.RunStart();  // starting happens once
    EXPECT_EQ(snd->transform()->childCount(), 2);
    // The scene is a local variable, so the active pointer is cleared before it goes out of scope.
    eng::Scene::SetInstance(nullptr);
}

TEST(AudioSource, PlaysOnlyWithAClipAndStopsWhenDisabled) {
    eng::Scene scene;
    auto* src = scene.CreateGameObject("src")->AddComponent<eng::AudioSource>();
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    src->clip = "Sound/click";
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    // 3 is clamped to 1 and -1 to 0, both exact float values, so plain equality is enough.
    src->SetVolume(3.0f);
    EXPECT_EQ(src->volume, 1.0f);
    src->SetVolume(-1.0f);
    EXPECT_EQ(src->volume, 0.0f);
}

}  // namespace
