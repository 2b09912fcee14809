#pragma once
// A sound emitter on a scene object: which clip it plays, whether it loops, its volume and
// whether it is playing. The engine has no audio output yet, so a source keeps this state
// and plays silently; the game plays no sound, only its sound player owns sources.
#include <string>

#include "engine/core/Behaviour.h"

namespace eng {

class AudioSource final : public Behaviour {
    ENG_OBJECT(AudioSource, Behaviour)
public:
    std::string clip;  // resource path of the clip ("Sound/<name>"), empty for none
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float volume = 1.0f;  // 0..1; values outside are clamped when set

    void SetVolume(float v) { volume = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    // Starts the clip from the beginning (nothing without a clip); a non-looping clip counts
    // as playing until Stop, since there is no output to report its end.
    void Play() { playing_ = !clip.empty(); }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    static void Reflect(TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip)
            .Field("loop", &AudioSource::loop)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("mute", &AudioSource::mute)
            .Field("volume", &AudioSource::volume);
    }

protected:
    void Awake() override {
        if (playOnAwake) Play();
    }
    void OnDisable() override { playing_ = false; }

private:
    bool playing_ = false;
};

}  // namespace eng
