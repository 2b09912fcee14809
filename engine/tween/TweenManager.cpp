#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

namespace {

float SafeSeconds(float s) {
    return std::isfinite(s) && s > 0.0f ? s : 0.0f;
}

bool IsPathKind(TweenKind k) {
    return k == TweenKind::Path || k == TweenKind::LocalPath;
}

bool IsTransformKind(TweenKind k) {
    switch (k) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::Scale:
        case TweenKind::Rotation:
        case TweenKind::LocalRotation:
        case TweenKind::Path:
        case TweenKind::LocalPath:
            return true;
        default:
            return false;
    }
}

Quaternion SlerpExact(const Quaternion& a, const Quaternion& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace

TweenManager::TweenManager(int capacity) {
    const size_t n = static_cast<size_t>(std::max(capacity, 1));
    slots_.resize(n);
    freeSlots_.reserve(n);
    for (size_t i = n; i-- > 0;) freeSlots_.push_back(static_cast<uint32_t>(i));
    active_.reserve(n);
    const size_t sequences = n / 4 + 4;
    sequences_.resize(sequences);
    freeSequences_.reserve(sequences);
    for (size_t i = sequences; i-- > 0;) {
        sequences_[i].entries.reserve(8);
        freeSequences_.push_back(static_cast<uint32_t>(i));
    }
    const size_t paths = n / 4 + 4;
    paths_.resize(paths);
    freePaths_.reserve(paths);
    for (size_t i = paths; i-- > 0;) {
        paths_[i].waypoints.reserve(16);
        freePaths_.push_back(static_cast<uint32_t>(i));
    }
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Main() {
    // Never destroyed: handles kept by static objects stay safe to use at exit.
    static TweenManager* manager = new TweenManager(512);
    return *manager;
}

TweenRecord* TweenManager::Get(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    TweenRecord& r = slots_[index];
    return r.live && r.generation == generation ? &r : nullptr;
}

void TweenManager::Compact() {
    std::erase_if(active_, [this](const ActiveEntry& e) {
        const TweenRecord* r = Get(e.index, e.generation);
        return !r || r->parent != TweenRecord::kNone;
    });
}

uint32_t TweenManager::Allocate(TweenKind kind) {
    if (freeSlots_.empty()) {
        slots_.emplace_back();
        freeSlots_.reserve(slots_.size());
        freeSlots_.push_back(static_cast<uint32_t>(slots_.size() - 1));
    }
    const uint32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    TweenRecord& r = slots_[index];
    const uint32_t generation = r.generation;
    r = TweenRecord{};
    r.generation = generation;
    r.live = true;
    r.kind = kind;
    r.ease =
        kind == TweenKind::Sequence || kind == TweenKind::Interval ? Ease::Linear : defaultEase_;
    // Outside an update, dead entries are dropped before the list would have to grow.
    if (!updating_ && active_.size() == active_.capacity()) Compact();
    active_.push_back({index, generation});
    ++liveTopLevel_;
    return index;
}

uint32_t TweenManager::AllocateStore(bool sequence) {
    if (sequence) {
        if (freeSequences_.empty()) {
            sequences_.emplace_back();
            freeSequences_.reserve(sequences_.size());
            freeSequences_.push_back(static_cast<uint32_t>(sequences_.size() - 1));
        }
        const uint32_t s = freeSequences_.back();
        freeSequences_.pop_back();
        sequences_[s].entries.clear();
        sequences_[s].lastStart = 0.0f;
        return s;
    }
    if (freePaths_.empty()) {
        paths_.emplace_back();
        freePaths_.reserve(paths_.size());
        freePaths_.push_back(static_cast<uint32_t>(paths_.size() - 1));
    }
    const uint32_t p = freePaths_.back();
    freePaths_.pop_back();
    return p;
}

void TweenManager::Free(uint32_t index) {
    TweenRecord& r = slots_[index];
    if (!r.live) return;
    r.live = false;
    if (r.kind == TweenKind::Sequence && r.store != TweenRecord::kNone) {
        SequenceData& d = sequences_[r.store];
        for (const SequenceEntry& e : d.entries)
            if (e.index != TweenRecord::kNone && Get(e.index, e.generation)) Free(e.index);
        d.entries.clear();
        freeSequences_.push_back(r.store);
    } else if (IsPathKind(r.kind) && r.store != TweenRecord::kNone) {
        paths_[r.store].waypoints.clear();
        paths_[r.store].path.Clear();
        freePaths_.push_back(r.store);
    }
    if (r.parent == TweenRecord::kNone) --liveTopLevel_;
    r.store = TweenRecord::kNone;
    r.transform = nullptr;
    r.getter = nullptr;
    r.setter = nullptr;
    r.onComplete = nullptr;
    r.onUpdate = nullptr;
    if (++r.generation == 0) r.generation = 1;
    freeSlots_.push_back(index);
}

Tween TweenManager::MakeTransformTween(TweenKind kind, Transform* target, float duration,
                                       const char* what) {
    if (!target) {
        Log::Warningf("Tween: {} of a null transform is ignored", what);
        return Tween();
    }
    const uint32_t index = Allocate(kind);
    slots_[index].transform = target;
    slots_[index].duration = SafeSeconds(duration);
    return Handle(index);
}

Tween TweenManager::Move(Transform* target, const Vector3& to, float duration) {
    Tween t = MakeTransformTween(TweenKind::Position, target, duration, "Move");
    if (TweenRecord* r = t.Record()) r->to = to;
    return t;
}

Tween TweenManager::LocalMove(Transform* target, const Vector3& to, float duration) {
    Tween t = MakeTransformTween(TweenKind::LocalPosition, target, duration, "LocalMove");
    if (TweenRecord* r = t.Record()) r->to = to;
    return t;
}

Tween TweenManager::Scale(Transform* target, const Vector3& to, float duration) {
    Tween t = MakeTransformTween(TweenKind::Scale, target, duration, "Scale");
    if (TweenRecord* r = t.Record()) r->to = to;
    return t;
}

Tween TweenManager::Rotate(Transform* target, const Vector3& eulerDegrees, float duration) {
    return Rotate(target, Transform::QuaternionFromEuler(eulerDegrees), duration);
}

Tween TweenManager::Rotate(Transform* target, const Quaternion& to, float duration) {
    Tween t = MakeTransformTween(TweenKind::Rotation, target, duration, "Rotate");
    if (TweenRecord* r = t.Record()) r->qTo = glm::normalize(to);
    return t;
}

Tween TweenManager::LocalRotate(Transform* target, const Vector3& eulerDegrees, float duration) {
    Tween t = MakeTransformTween(TweenKind::LocalRotation, target, duration, "LocalRotate");
    if (TweenRecord* r = t.Record()) r->qTo = Transform::QuaternionFromEuler(eulerDegrees);
    return t;
}

Tween TweenManager::Float(Delegate<float()> getter, Delegate<void(float)> setter, float to,
                          float duration) {
    if (!setter.bound()) {
        Log::Warning("Tween: a float tween without a setter is ignored");
        return Tween();
    }
    const uint32_t index = Allocate(TweenKind::Float);
    TweenRecord& r = slots_[index];
    r.getter = getter;
    r.setter = setter;
    r.fTo = to;
    r.duration = SafeSeconds(duration);
    return Handle(index);
}

Tween TweenManager::FloatFromTo(Delegate<void(float)> setter, float from, float to,
                                float duration) {
    Tween t = Float(nullptr, setter, to, duration);
    if (TweenRecord* r = t.Record()) r->fFrom = from;
    return t;
}

Tween TweenManager::FloatField(Object* owner, float* field, float to, float duration) {
    if (!owner || !field) {
        Log::Warning("Tween: a field tween without its object or field is ignored");
        return Tween();
    }
    const uint32_t index = Allocate(TweenKind::FloatField);
    TweenRecord& r = slots_[index];
    r.field = field;
    r.linked = true;
    r.link = owner->handle();
    r.fTo = to;
    r.duration = SafeSeconds(duration);
    return Handle(index);
}

Tween TweenManager::Fade(CanvasGroup* group, float to, float duration) {
    if (!group) {
        Log::Warning("Tween: Fade of a null canvas group is ignored");
        return Tween();
    }
    return Float(Delegate<float()>(group, &CanvasGroup::alpha),
                 Delegate<void(float)>(group, &CanvasGroup::SetAlpha), to, duration)
        .SetLink(group);
}

Tween TweenManager::FieldOfView(Camera* camera, float to, float duration) {
    if (!camera) {
        Log::Warning("Tween: FieldOfView of a null camera is ignored");
        return Tween();
    }
    return FloatField(camera, &camera->fieldOfView, to, duration);
}

Tween TweenManager::Path(Transform* target, std::span<const Vector3> waypoints, float duration,
                         PathType type, int resolution) {
    Tween t = MakeTransformTween(TweenKind::Path, target, duration, "Path");
    if (TweenRecord* r = t.Record()) {
        if (waypoints.empty()) Log::Warning("Tween: a path without points keeps its object still");
        r->store = AllocateStore(false);
        PathData& p = paths_[r->store];
        p.waypoints.assign(waypoints.begin(), waypoints.end());
        p.type = type;
        p.resolution = resolution;
        p.path.SetWithStart(target->position(), p.waypoints, type, resolution);
    }
    return t;
}

Tween TweenManager::LocalPath(Transform* target, std::span<const Vector3> waypoints, float duration,
                              PathType type, int resolution) {
    Tween t = Path(target, waypoints, duration, type, resolution);
    if (TweenRecord* r = t.Record()) {
        r->kind = TweenKind::LocalPath;
        PathData& p = paths_[r->store];
        p.path.SetWithStart(target->localPosition(), p.waypoints, type, resolution);
    }
    return t;
}

Tween TweenManager::DelayedCall(float seconds, Delegate<void()> callback) {
    const uint32_t index = Allocate(TweenKind::Interval);
    slots_[index].duration = SafeSeconds(seconds);
    slots_[index].onComplete = callback;
    return Handle(index);
}

Sequence TweenManager::NewSequence() {
    const uint32_t index = Allocate(TweenKind::Sequence);
    slots_[index].store = AllocateStore(true);
    return Sequence(this, index, slots_[index].generation);
}

bool TweenManager::TargetAlive(const TweenRecord& r) const {
    if (r.linked && !Object::IsAlive(r.link)) return false;
    if (IsTransformKind(r.kind)) return r.transform.Get() != nullptr;
    if (r.kind == TweenKind::Float)
        return r.setter.alive() && (!r.getter.bound() || r.getter.alive());
    return true;
}

void TweenManager::Startup(uint32_t index) {
    TweenRecord& r = slots_[index];
    r.started = true;
    Transform* tr = r.transform.Get();
    switch (r.kind) {
        case TweenKind::Position:
            r.from = tr->position();
            break;
        case TweenKind::LocalPosition:
            r.from = tr->localPosition();
            break;
        case TweenKind::Scale:
            r.from = tr->localScale();
            break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation:
            r.qFrom = r.kind == TweenKind::Rotation ? tr->rotation() : tr->localRotation();
            // q and -q are the same rotation; pick the one that turns the short way.
            if (glm::dot(r.qFrom, r.qTo) < 0.0f) r.qTo = -r.qTo;
            break;
        case TweenKind::Float:
            if (r.getter.bound()) r.fFrom = r.getter();
            break;
        case TweenKind::FloatField:
            r.fFrom = *r.field;
            break;
        case TweenKind::Path:
        case TweenKind::LocalPath: {
            PathData& p = paths_[r.store];
            const Vector3 start = r.kind == TweenKind::Path ? tr->position() : tr->localPosition();
            p.path.SetWithStart(start, p.waypoints, p.type, p.resolution);
            break;
        }
        case TweenKind::Sequence: {
            // Stable insertion sort by start time: entries placed with Insert may come late.
            auto& e = sequences_[r.store].entries;
            for (size_t i = 1; i < e.size(); ++i)
                for (size_t j = i; j > 0 && e[j - 1].start > e[j].start; --j)
                    std::swap(e[j - 1], e[j]);
            break;
        }
        case TweenKind::Interval:
            break;
    }
}

bool TweenManager::Apply(uint32_t index, float t) {
    TweenRecord& r = slots_[index];
    const uint32_t generation = r.generation;
    const float d = r.duration;
    int loop = 0;
    float frac = 1.0f;
    if (d <= 0.0f) {
        loop = r.loops > 0 ? r.loops - 1 : 0;
    } else if (r.loops > 0 && t >= r.playLength()) {
        loop = r.loops - 1;
    } else {
        const float q = std::max(t, 0.0f) / d;
        loop = static_cast<int>(std::floor(q));
        frac = std::clamp(q - static_cast<float>(loop), 0.0f, 1.0f);
    }
    r.position = t;
    if (r.loopType == LoopType::Yoyo && (loop & 1)) frac = 1.0f - frac;
    const float e = EaseValue(r.ease, frac);
    if (r.kind == TweenKind::Sequence) return ApplySequence(index, e * d, loop);

    Transform* tr = r.transform.Get();
    switch (r.kind) {
        case TweenKind::Position:
            tr->SetPosition(glm::mix(r.from, r.to, e));
            break;
        case TweenKind::LocalPosition:
            tr->SetLocalPosition(glm::mix(r.from, r.to, e));
            break;
        case TweenKind::Scale:
            tr->SetLocalScale(glm::mix(r.from, r.to, e));
            break;
        case TweenKind::Rotation:
            tr->SetRotation(SlerpExact(r.qFrom, r.qTo, e));
            break;
        case TweenKind::LocalRotation:
            tr->SetLocalRotation(SlerpExact(r.qFrom, r.qTo, e));
            break;
        case TweenKind::Float: {
            const Delegate<void(float)> setter = r.setter;
            setter(r.fFrom * (1.0f - e) + r.fTo * e);
            break;
        }
        case TweenKind::FloatField:
            *r.field = r.fFrom * (1.0f - e) + r.fTo * e;
            break;
        case TweenKind::Path:
        case TweenKind::LocalPath: {
            const TweenPath& path = paths_[r.store].path;
            const Vector3 p = path.PointAt(e);
            const bool world = r.kind == TweenKind::Path;
            if (world)
                tr->SetPosition(p);
            else
                tr->SetLocalPosition(p);
            if (r.lookAhead > 0.0f && path.pointCount() > 1) {
                // Near the end the point ahead runs out: look along the last stretch instead.
                Vector3 from = p;
                Vector3 ahead = path.PointAt(e + r.lookAhead);
                if (glm::length(ahead - from) < 1e-5f) {
                    from = path.PointAt(1.0f - r.lookAhead);
                    ahead = path.PointAt(1.0f);
                }
                if (glm::length(ahead - from) >= 1e-5f) {
                    const Transform* parent = tr->parent();
                    const Vector3 dir =
                        world || !parent ? ahead - from : parent->TransformDirection(ahead - from);
                    tr->LookAt(tr->position() + dir);
                }
            }
            break;
        }
        case TweenKind::Interval:
        case TweenKind::Sequence:
            break;
    }
    return Get(index, generation) != nullptr;
}

bool TweenManager::ApplySequence(uint32_t index, float time, int loop) {
    const uint32_t generation = slots_[index].generation;
    SequenceData& data = sequences_[slots_[index].store];
    // At the end every part ends too, whatever rounding did to start + length.
    const bool atEnd = time >= slots_[index].duration;
    if (loop != slots_[index].currentLoop) {
        // A new loop: children go back to their start, latest first so that where several
        // touch one property the earliest start state is what remains.
        slots_[index].currentLoop = loop;
        for (size_t i = data.entries.size(); i-- > 0;) {
            SequenceEntry& e = data.entries[i];
            e.fired = false;
            if (e.index == TweenRecord::kNone) continue;
            TweenRecord* c = Get(e.index, e.generation);
            if (!c) continue;
            c->completeFired = false;
            if (c->started && TargetAlive(*c) && !Apply(e.index, 0.0f) && !Get(index, generation))
                return false;
        }
    }
    for (size_t i = 0; i < data.entries.size(); ++i) {
        SequenceEntry& e = data.entries[i];
        if (e.index == TweenRecord::kNone) {
            if (!e.fired && time >= e.start) {
                e.fired = true;
                const Delegate<void()> callback = e.callback;
                callback();
                if (!Get(index, generation)) return false;
            }
            continue;
        }
        TweenRecord* c = Get(e.index, e.generation);
        if (!c || c->completeFired) continue;
        if (!TargetAlive(*c)) {
            // One part lost its target: the whole sequence stops, without callbacks.
            Free(index);
            return false;
        }
        const float local = time - e.start - c->delay;
        if (local < 0.0f && !atEnd) continue;
        if (!c->started) Startup(e.index);
        const float length = c->playLength();
        const float ct = atEnd ? length : std::min(local, length);
        if (!Apply(e.index, ct)) {
            if (!Get(index, generation)) return false;
            continue;
        }
        if (c->onUpdate.bound()) {
            const Delegate<void()> callback = c->onUpdate;
            callback();
            if (!Get(index, generation)) return false;
            if (!Get(e.index, e.generation)) continue;
        }
        if (ct >= length) {
            c->completeFired = true;
            const Delegate<void()> callback = c->onComplete;
            callback();
            if (!Get(index, generation)) return false;
        }
    }
    return true;
}

void TweenManager::Step(uint32_t index, float dt) {
    TweenRecord& r = slots_[index];
    if (!TargetAlive(r)) {
        Free(index);
        return;
    }
    if (r.paused) return;
    const uint32_t generation = r.generation;
    r.elapsed += dt * r.timeScale;
    if (r.elapsed < r.delay) return;
    if (!r.started) Startup(index);
    float t = r.elapsed - r.delay;
    if (r.loops < 0 && r.duration > 0.0f && t >= 2.0f * r.duration) {
        // Forever: keep the clock small (precision), and even so yoyo keeps its direction.
        t = std::fmod(t, 2.0f * r.duration);
        r.elapsed = r.delay + t;
    }
    const bool done = r.loops > 0 && t >= r.playLength();
    if (!Apply(index, done ? r.playLength() : t)) return;
    if (r.onUpdate.bound()) {
        const Delegate<void()> callback = r.onUpdate;
        callback();
        if (!Get(index, generation)) return;
    }
    if (done) {
        const Delegate<void()> callback = r.onComplete;
        Free(index);
        callback();
    }
}

void TweenManager::KillRecord(uint32_t index, bool complete) {
    TweenRecord& r = slots_[index];
    if (!complete || !TargetAlive(r)) {
        Free(index);
        return;
    }
    if (!r.started) Startup(index);
    if (!Apply(index, r.playLength())) return;
    const Delegate<void()> callback = r.onComplete;
    Free(index);
    callback();
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    const float dt = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0f;
    const float udt =
        std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
    updating_ = true;
    // Walk only the tweens that existed when the update began; see the class comment.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const ActiveEntry e = active_[i];
        const TweenRecord* r = Get(e.index, e.generation);
        if (!r || r->parent != TweenRecord::kNone) continue;
        Step(e.index, r->unscaled ? udt : dt);
    }
    updating_ = false;
    Compact();
}

void TweenManager::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Tweens) Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

bool TweenManager::IsTargetOf(const TweenRecord& r, const Object* target) const {
    if (r.linked && r.link == target->handle()) return true;
    if (const Transform* tr = r.transform.Get())
        if (tr == target || static_cast<const Object*>(tr->gameObject()) == target) return true;
    if (r.setter.bound() && r.setter.target() == target) return true;
    // A linked component (a fade's canvas group, a field tween's camera) counts for its object.
    if (r.linked)
        if (Object* o = Object::Resolve(r.link))
            if (const Component* c = o->As<Component>())
                if (static_cast<const Object*>(c->gameObject()) == target) return true;
    return false;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    const size_t n = active_.size();
    for (size_t i = 0; i < n && i < active_.size(); ++i) {
        const ActiveEntry e = active_[i];
        const TweenRecord* r = Get(e.index, e.generation);
        if (!r || r->parent != TweenRecord::kNone || !IsTargetOf(*r, target)) continue;
        KillRecord(e.index, complete);
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    const size_t n = active_.size();
    for (size_t i = 0; i < n && i < active_.size(); ++i) {
        const ActiveEntry e = active_[i];
        const TweenRecord* r = Get(e.index, e.generation);
        if (!r || r->parent != TweenRecord::kNone) continue;
        KillRecord(e.index, complete);
    }
    if (!updating_) Compact();
}

int TweenManager::activeCount() const {
    return liveTopLevel_;
}

bool TweenManager::AddToSequence(uint32_t seq, float start, Tween tween, bool join) {
    (void)join;
    TweenRecord& s = slots_[seq];
    if (s.started) {
        Log::Warning("Sequence: a sequence that has started cannot be changed");
        return false;
    }
    TweenRecord* c = tween.manager_ == this ? tween.Record() : nullptr;
    if (!c) {
        Log::Warning("Sequence: the tween to place has ended or belongs to another manager");
        return false;
    }
    if (c->parent != TweenRecord::kNone || c->started || c->elapsed > 0.0f) {
        Log::Warning("Sequence: the tween to place has started or is in a sequence already");
        return false;
    }
    for (uint32_t p = seq;; p = slots_[p].parent) {
        if (p == tween.index_) {
            Log::Warning("Sequence: a sequence cannot contain itself");
            return false;
        }
        if (slots_[p].parent == TweenRecord::kNone) break;
    }
    if (c->loops < 0) {
        Log::Warning("Sequence: a tween looping forever plays once inside a sequence");
        c->loops = 1;
    }
    c->parent = seq;
    --liveTopLevel_;
    SequenceData& d = sequences_[s.store];
    SequenceEntry entry;
    entry.start = start;
    entry.index = tween.index_;
    entry.generation = tween.generation_;
    d.entries.push_back(entry);
    d.lastStart = start;
    s.duration = std::max(s.duration, start + c->delay + c->playLength());
    return true;
}

}  // namespace eng
