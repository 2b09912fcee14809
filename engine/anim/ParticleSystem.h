#pragma once
// A CPU particle effect: emits particles from a shape (cone, sphere, box or point) by a rate
// over time and by bursts at set times of each cycle, moves them by their start velocity,
// a constant velocity and gravity, and fades and sizes them over their life. Particles live
// in a fixed-capacity pool (`maxParticles`): emission beyond it is dropped, never allocated.
//
// Play() starts (or restarts after Stop) a cycle of `duration` seconds, repeated while
// `looping`; Stop() ends emission and lets the living particles play out; Clear() removes
// them all at once. With a non-zero `seed` every play of the effect is the same; seed 0
// draws one from the shared generator on each Play.
//
// The cone opens along the object's up axis (+y): particles start on a disc of `shapeRadius`
// and fly outwards up to `shapeAngle` degrees from the axis. World simulation leaves
// particles where they were emitted when the object moves; local simulation carries them
// with it. Sizes scale with the object's scale (x). Advanced in the particles phase
// (AnimationSystem) while enabled on an active object.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class Canvas;

enum class ParticleShape : uint8_t { Cone, Sphere, Box, Point };
enum class SimulationSpace : uint8_t { Local, World };

struct Particle {
    Vector3 position{0.0f};  // in the simulation space
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;  // radians
    Color color = Color::White();
};

class ParticleSystem : public Behaviour {
    ENG_OBJECT(ParticleSystem, Behaviour)
public:
    ParticleSystem();
    ~ParticleSystem() override;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    // --- settings (fields of the same names in templates)
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;              // seconds per cycle
    int maxParticles = 100;             // pool size, 1..10000
    Vector2 startLifetime{1.0f, 1.0f};  // seconds, random between x and y
    Vector2 startSpeed{5.0f, 5.0f};     // units per second along the emission direction
    Vector2 startSize{1.0f, 1.0f};      // edge length in units
    Vector2 startRotation{0.0f, 0.0f};  // degrees
    Color startColor = Color::White();
    Color startColorB = Color::White();  // each particle takes a random mix of the two
    float gravityModifier = 0.0f;        // times 9.81 units/s^2 downwards
    Vector3 velocity{0.0f};              // added over the whole life (simulation space)
    float rateOverTime = 10.0f;          // particles per second
    std::vector<float> burstTimes;       // seconds into each cycle
    std::vector<int> burstCounts;        // particles per burst (pairs with burstTimes)
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // degrees (cone)
    float shapeRadius = 1.0f;  // cone base / sphere radius
    Vector3 shapeBox{1.0f, 1.0f, 1.0f};
    SimulationSpace simulationSpace = SimulationSpace::Local;
    Vector2 sizeOverLifetime{1.0f, 1.0f};       // size multiplier at birth and at death
    Color lifetimeColorStart = Color::White();  // colour multiplier at birth ...
    Color lifetimeColorEnd = Color::White();    // ... and at death
    int seed = 0;
    bool unscaledTime = false;
    std::string sprite;     // effect sprite for the renderer (empty: a soft dot)
    bool additive = false;  // blend mode for the renderer

    // --- control
    void Play();
    void Stop();
    void Clear();
    // Emits `count` particles now (clipped to the free pool).
    void Emit(int count);
    // Playing: cycles run and emission is on (false after Stop or a finished cycle).
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_; }
    // Playing or particles still alive.
    bool IsAlive() const { return playing_ || count_ > 0; }
    int particleCount() const { return count_; }
    const Particle& particle(int i) const { return pool_[static_cast<size_t>(i)]; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // One step of `dt` seconds; the particles phase calls it.
    void Advance(float dt);

    // Appends one camera-facing billboard per living particle, in world units, with its size
    // and colour over life applied.
    void BuildBillboards(std::vector<Billboard>& out) const;
    EffectBatch batch(TextureHandle texture) const {
        return {texture, additive ? BlendMode::Additive : BlendMode::Alpha};
    }

    void OnCopied(const Component& source, const CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsurePool();
    void EmitOne();
    void RunBursts(float from, float to, bool includeStart);

    std::vector<Particle> pool_;
    int count_ = 0;
    bool playing_ = false;
    bool freshCycle_ = true;  // bursts at the cycle's time 0 are still due
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;  // fractional particles owed by the rate
    Random random_;
    // The canvas hosting this effect (null in the world), kept by the effect draw source
    // until the hierarchy's structure version moves on.
    friend class EffectDrawSource;
    mutable const Canvas* hostCanvas_ = nullptr;
    mutable uint64_t hostVersion_ = 0;
};

}  // namespace eng
