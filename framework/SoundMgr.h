#pragma once
// The sound player on the start-up object. When it starts it creates two child objects:
// "musicBg" with a looping audio source for background music and "soundGo" with an audio
// source for effects. The game itself plays no music or sound.
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "framework/SingletonMonoBehavior.h"

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
    ENG_OBJECT(SoundMgr, SingletonMonoBehavior<SoundMgr>)
public:
    // The two sources; null until the player has started.
    eng::AudioSource* MusicSource() const { return musicSource.Get(); }
    eng::AudioSource* SoundSource() const { return soundSource.Get(); }

protected:
    void Start() override;

private:
    eng::Ref<eng::AudioSource> musicSource;
    eng::Ref<eng::AudioSource> soundSource;
};
