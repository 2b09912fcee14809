/*
 * Simulates a particle effect in a pool whose first count_ slots are the living particles, and
 * turns them into billboards. Advance ages and moves the living ones, then walks the step's time
 * through the cycle; due bursts and the rate both go through Emit, which has EmitOne fill the next
 * slot until the pool is full. BuildBillboards reads the same slots and works out size and colour
 * over life without storing them. EnsurePool has to run before any emission, since EmitOne indexes
 * the pool unchecked.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace eng {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxPool = 10000;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The numbers are the enumerators' values, so reordering ParticleShape means changing this table
// too.
const EnumEntry kShapeNames[] = {{"Cone", 0}, {"Sphere", 1}, {"Box", 2}, {"Point", 3}};
const EnumEntry kSpaceNames[] = {{"Local", 0}, {"World", 1}};

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColorB", &ParticleSystem::startColorB)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("velocity", &ParticleSystem::velocity)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstTimes", &ParticleSystem::burstTimes)
        .Field("burstCounts", &ParticleSystem::burstCounts)
        .Field("shape", &ParticleSystem::shape, kShapeNames)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeBox", &ParticleSystem::shapeBox)
        .Field("simulationSpace", &ParticleSystem::simulationSpace, kSpaceNames)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("lifetimeColorStart", &ParticleSystem::lifetimeColorStart)
        .Field("lifetimeColorEnd", &ParticleSystem::lifetimeColorEnd)
        .Field("seed", &ParticleSystem::seed)
        .Field("unscaledTime", &ParticleSystem::unscaledTime)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("additive", &ParticleSystem::additive);
}

ParticleSystem::ParticleSystem() = default;
// OnDisable normally takes it out of the phases; this covers a destruction that skips it.
ParticleSystem::~ParticleSystem() {
    AnimationSystem::Instance().Remove(this);
}

// The copy starts empty and stopped whatever the source was doing; OnEnable plays it if
// playOnAwake is set.
void ParticleSystem::OnCopied(const Component& source, const CloneMap& map) {
    Behaviour::OnCopied(source, map);
    count_ = 0;
    playing_ = false;
}

void ParticleSystem::EnsurePool() {
    int wanted = maxParticles;
    if (wanted < 1 || wanted > kMaxPool) {
        Log::Warningf("ParticleSystem on '{}': maxParticles {} out of 1..{}; clamped",
                      gameObject()->name(), maxParticles, kMaxPool);
        wanted = std::clamp(wanted, 1, kMaxPool);
        // Writing the clamped value back keeps the warning from repeating on the next call.
        maxParticles = wanted;
    }
    if (static_cast<int>(pool_.size()) != wanted) {
        pool_.resize(static_cast<size_t>(wanted));
        // Shrinking cuts off the slots at the end, so count_ must drop with it.
        count_ = std::min(count_, wanted);
    }
}

void ParticleSystem::Awake() {
    EnsurePool();
}

void ParticleSystem::OnEnable() {
    AnimationSystem::Instance().Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    AnimationSystem::Instance().Remove(this);
    // An effect switched off disappears; shown again it starts afresh.
    playing_ = false;
    count_ = 0;
}

// Particles still alive from before a Stop are kept; only the clock, the debt and the generator
// start again.
void ParticleSystem::Play() {
    EnsurePool();
    if (playing_) return;
    playing_ = true;
    time_ = 0.0f;
    freshCycle_ = true;
    emitDebt_ = 0.0f;
    random_.InitState(seed != 0 ? static_cast<uint32_t>(seed) : Random::Shared().NextUInt());
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    count_ = 0;
}

// Works while stopped too; a zero or negative count emits nothing.
void ParticleSystem::Emit(int count) {
    EnsurePool();
    for (int i = 0; i < count && count_ < static_cast<int>(pool_.size()); ++i) EmitOne();
}

// Needs a free slot. The slot may hold a dead particle's values, so every field of Particle has to
// be set here.
void ParticleSystem::EmitOne() {
    Particle& p = pool_[static_cast<size_t>(count_++)];
    Vector3 pos(0.0f);
    // Box and Point keep this upward direction; Point also keeps the origin as its position.
    Vector3 dir(0.0f, 1.0f, 0.0f);
    switch (shape) {
        case ParticleShape::Cone: {
            // A point on the base disc; the further out, the more the direction tilts.
            const float a = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
            // The square root spreads points evenly over the disc's area: a draw of 0.25 gives r =
            // 0.5, and with shapeAngle 25 a tilt of 12.5 degrees.
            const float r = std::sqrt(random_.Value());
            const Vector3 radial(std::cos(a), 0.0f, std::sin(a));
            pos = radial * (r * shapeRadius);
            const float tilt = std::clamp(shapeAngle, 0.0f, 90.0f) * kDegToRad * r;
            dir = Vector3(0.0f, std::cos(tilt), 0.0f) + radial * std::sin(tilt);
            break;
        }
        case ParticleShape::Sphere: {
            // A uniform height plus a uniform angle gives directions spread evenly over the
            // sphere. The cube root below does the same for the volume: a draw of 0.125 lands at
            // half the radius.
            const float z = random_.Range(-1.0f, 1.0f);
            const float a = random_.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
            const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = Vector3(s * std::cos(a), z, s * std::sin(a));
            pos = dir * (std::cbrt(random_.Value()) * shapeRadius);
            break;
        }
        case ParticleShape::Box:
            pos = Vector3(random_.Range(-0.5f, 0.5f) * shapeBox.x,
                          random_.Range(-0.5f, 0.5f) * shapeBox.y,
                          random_.Range(-0.5f, 0.5f) * shapeBox.z);
            break;
        case ParticleShape::Point:
            break;
    }
    // Seeded effects depend on the order of these draws; moving or adding one changes how an
    // existing seed looks.
    const float speed = random_.Range(startSpeed.x, startSpeed.y);
    p.age = 0.0f;
    // The floor keeps age / lifetime in BuildBillboards from dividing by zero.
    p.lifetime = std::max(random_.Range(startLifetime.x, startLifetime.y), 1e-3f);
    p.size = std::max(0.0f, random_.Range(startSize.x, startSize.y));
    p.rotation = random_.Range(startRotation.x, startRotation.y) * kDegToRad;
    p.color = Mix(startColor, startColorB, random_.Value());
    // World particles are converted once, at birth; local ones stay in object space until
    // BuildBillboards applies the current matrix.
    if (simulationSpace == SimulationSpace::World) {
        const Transform* tr = transform();
        p.position = tr->TransformPoint(pos);
        p.velocity = tr->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
}

void ParticleSystem::RunBursts(float from, float to, bool includeStart) {
    const size_t n = std::min(burstTimes.size(), burstCounts.size());
    for (size_t i = 0; i < n; ++i) {
        const float t = burstTimes[i];
        if ((t > from || (includeStart && t >= from)) && t <= to) Emit(burstCounts[i]);
    }
}

void ParticleSystem::Advance(float dt) {
    // Negative, NaN and infinite steps count as zero; such a step moves nothing but can still fire
    // bursts due at time 0.
    if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    // Age and move first, so particles born in this step start where they were emitted.
    const Vector3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // The index advances only past survivors: a dead slot is refilled from the end, and that
    // particle has not been aged yet.
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool_[static_cast<size_t>(--count_)];  // order does not matter to billboards
            continue;
        }
        p.velocity += gravity * dt;
        // The constant velocity is added to the movement only, never stored in p.velocity, so it
        // does not build up from step to step.
        p.position += (p.velocity + velocity) * dt;
        ++i;
    }
    // Checked after the movement, so living particles play out once emission has stopped.
    if (!playing_) return;
    const float cycle = std::max(duration, 1e-3f);
    float from = time_;
    float remaining = dt;
    // Cycle by cycle, so a long step still fires every burst of every cycle it covers.
    for (int guard = 0; guard < 64; ++guard) {
        // A step can cross the cycle's end: with duration 5, time_ 4.9 and dt 0.3, the first pass
        // covers 4.9 to 5 and the second 0 to 0.2.
        const float to = std::min(from + remaining, cycle);
        RunBursts(from, to, freshCycle_);
        freshCycle_ = false;
        // What the pool cannot take is dropped, not owed (a huge rate stays bounded).
        const float poolSize = static_cast<float>(pool_.size());
        emitDebt_ = std::min(emitDebt_ + std::max(0.0f, rateOverTime) * (to - from), poolSize);
        // Fractions carry over: at rate 10 and dt 0.016 the debt grows by 0.16 a step, so the
        // seventh step reaches 1.12, emits one and keeps 0.12.
        const int whole = static_cast<int>(emitDebt_);
        if (whole > 0) {
            Emit(whole);
            emitDebt_ -= static_cast<float>(whole);
        }
        remaining -= to - from;
        if (to < cycle) {
            time_ = to;
            return;
        }
        if (!looping) {
            time_ = cycle;
            playing_ = false;
            return;
        }
        from = 0.0f;
        freshCycle_ = true;
        // The step ended exactly on the cycle's end. freshCycle_ stays set, so bursts at time 0
        // fire on the next step.
        if (remaining <= 0.0f) {
            time_ = 0.0f;
            return;
        }
    }
    // Reached after 64 full cycles in one step; the time left over is dropped.
    time_ = 0.0f;
}

void ParticleSystem::BuildBillboards(std::vector<Billboard>& out) const {
    const Transform* tr = transform();
    const bool local = simulationSpace == SimulationSpace::Local;
    // The absolute value keeps sizes positive on a mirrored object.
    const float scale = std::abs(tr->lossyScale().x);
    const Matrix4& toWorld = tr->localToWorldMatrix();
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Billboard b;
        b.center = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
        // With sizeOverLifetime (1, 0), a particle a quarter through its life is drawn at 0.75 of
        // its size.
        b.size = p.size * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * life) *
                 scale;
        b.rotation = p.rotation;
        b.color = Mul(p.color, Mix(lifetimeColorStart, lifetimeColorEnd, life));
        out.push_back(b);
    }
}

}  // namespace eng
