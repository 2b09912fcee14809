/*
 * Owns the tween records and plays them each frame. The factory methods allocate a record and fill
 * in its target and end value; Update walks the active list and Step advances each clock. Startup
 * reads the start value on first play, then Apply turns time into an eased value and writes it,
 * handing sequences to ApplySequence, which does the same for their parts. Getters, setters and
 * callbacks are game code that may make or kill tweens, so records are looked up again by handle
 * after such calls. Timelines and paths live in separate stores, reused through free lists.
 */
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

// A length that is negative, infinite or NaN becomes 0, which Apply treats as already at the end.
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

// Returns the end rotations untouched, so a finished tween leaves exactly the requested quaternion
// without rounding from slerp and normalize.
Quaternion SlerpExact(const Quaternion& a, const Quaternion& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return glm::normalize(glm::slerp(a, b, t));
}

// Owner of a key object: a component's (and so a transform's) object, else the object itself.
const void* OwnerKey(const Object* o) {
    // Keys are untyped addresses, so the game object is converted to its Object base first, giving
    // the address KillTweensOf has when the object itself is passed. A component without a game
    // object is its own key.
    if (const Component* c = o->As<Component>())
        if (const GameObject* go = c->gameObject()) return static_cast<const Object*>(go);
    return o;
}

}  // namespace

TweenManager::TweenManager(int capacity) {
    TweenSettings settings;
    settings.capacity = capacity;
    Configure(settings);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Instance() {
    // Never destroyed: handles kept by static objects stay safe to use at exit.
    static TweenManager* manager = new TweenManager();
    return *manager;
}

// Only ever raises the capacity. Going up to 200 reserves 400 active entries and makes at least 54
// timelines and 54 paths (200 / 4 + 4); a later call with 50 changes nothing.
void TweenManager::Configure(const TweenSettings& settings) {
    const int wanted = std::clamp(settings.capacity, 1, static_cast<int>(SlotPool<int>::kMaxSlots));
    capacity_ = std::max(capacity_, wanted);
    const uint32_t n = static_cast<uint32_t>(capacity_);
    pool_.Reserve(n);
    // Killed entries stay in the list until the update ends: room for a full turnover.
    active_.reserve(2 * static_cast<size_t>(n));
    targets_.Reserve(n);
    candidates_.reserve(64);
    GrowStores(n / 4 + 4, n / 4 + 4);
}

// Both arguments are wanted totals, not increments, so passing 0 leaves that store as it is. Each
// new element's index goes straight onto the free list.
void TweenManager::GrowStores(size_t sequences, size_t paths) {
    freeSequences_.reserve(sequences);
    while (sequences_.size() < sequences) {
        sequences_.emplace_back().entries.reserve(8);
        freeSequences_.push_back(static_cast<uint32_t>(sequences_.size() - 1));
    }
    freePaths_.reserve(paths);
    while (paths_.size() < paths) {
        PathData& p = paths_.emplace_back();
        p.waypoints.reserve(16);
        // Whichever store a path tween gets, a curve of that many points finds room.
        p.path.Reserve(16, 10);
        freePaths_.push_back(static_cast<uint32_t>(paths_.size() - 1));
    }
}

// Drops handles whose tween has ended or has moved into a sequence. It must not run while Update
// is walking the list by index, since entries would shift under the walk and some would miss their
// step.
void TweenManager::Compact() {
    std::erase_if(active_, [this](SlotHandle h) {
        const TweenRecord* r = Get(h);
        return !r || r->nested();
    });
}

SlotHandle TweenManager::Allocate(TweenKind kind) {
    TweenRecord record;
    record.serial = ++made_;
    record.kind = kind;
    // Apply passes a sequence's eased fraction on as its timeline position, so the default curve
    // would distort the timing of the parts. A sequence therefore starts out Linear.
    record.ease =
        kind == TweenKind::Sequence || kind == TweenKind::Interval ? Ease::Linear : defaultEase_;
    // Read before Create so that growth can be noticed afterwards. Growing moves the records, so a
    // TweenRecord pointer obtained before Allocate must not be used after it.
    const uint32_t room = pool_.capacity();
    const SlotHandle h = pool_.Create(std::move(record));
    if (h == kNoSlot) {
        Log::Errorf("Tween: all {} tween slots are in use; the new tween is dropped",
                    SlotPool<TweenRecord>::kMaxSlots);
        return kNoSlot;
    }
    if (pool_.capacity() != room)
        Log::Warningf("Tween: pool grew to {} tweens; raise the tween capacity setting ({})",
                      pool_.count(), capacity_);
    // Outside an update, dead entries are dropped before the list would have to grow.
    if (!updating_ && active_.size() == active_.capacity()) Compact();
    active_.push_back(h);
    ++liveTopLevel_;
    return h;
}

// Hands out an index into one of two stores; the record's kind decides which one it refers to. A
// timeline is reset here, while a path is cleared by Free and filled by Path.
uint32_t TweenManager::AllocateStore(bool sequence) {
    if (sequence) {
        if (freeSequences_.empty()) GrowStores(sequences_.size() + 1, 0);
        const uint32_t s = freeSequences_.back();
        freeSequences_.pop_back();
        sequences_[s].entries.clear();
        sequences_[s].lastStart = 0.0f;
        return s;
    }
    if (freePaths_.empty()) GrowStores(0, paths_.size() + 1);
    const uint32_t p = freePaths_.back();
    freePaths_.pop_back();
    return p;
}

// Releases a tween without running callbacks, and a sequence's parts along with it. The handle
// stays in `active_`, where Get gives null for it, until Compact removes it. A handle that is
// already dead is ignored.
void TweenManager::Free(SlotHandle h) {
    TweenRecord* r = Get(h);
    if (!r) return;
    if (r->kind == TweenKind::Sequence && r->store != TweenRecord::kNone) {
        SequenceData& d = sequences_[r->store];
        // Destroying records never moves the pool, so `r` stays valid through the loop.
        for (const SequenceEntry& e : d.entries)
            if (e.tween != kNoSlot) Free(e.tween);
        d.entries.clear();
        freeSequences_.push_back(r->store);
    } else if (IsPathKind(r->kind) && r->store != TweenRecord::kNone) {
        paths_[r->store].waypoints.clear();
        paths_[r->store].path.Clear();
        freePaths_.push_back(r->store);
    }
    // A part was taken out of this count when AddToSequence placed it, so only top-level tweens
    // are subtracted.
    if (!r->nested()) --liveTopLevel_;
    targets_.Remove(SlotPool<TweenRecord>::Index(h));
    pool_.Destroy(h);
}

// Files the tween under the owner of its transform, its setter's object and the owner of its link,
// so KillTweensOf need not search the whole pool. Call it again whenever the link or the parent
// changes. A nested tween is taken out of the index altogether.
void TweenManager::IndexTargets(SlotHandle h) {
    const TweenRecord* r = Get(h);
    if (!r) return;
    const uint32_t slot = SlotPool<TweenRecord>::Index(h);
    if (r->nested()) {
        targets_.Remove(slot);
        return;
    }
    const Transform* tr = IsTransformKind(r->kind) ? r->transform.Get() : nullptr;
    const Object* link = r->linked ? Object::Resolve(r->link) : nullptr;
    targets_.Set(slot, kTransformPlace, tr ? OwnerKey(tr) : nullptr, h);
    targets_.Set(slot, kSetterPlace, r->setter.bound() ? r->setter.target() : nullptr, h);
    targets_.Set(slot, kLinkPlace, link ? OwnerKey(link) : nullptr, h);
}

// Gives an inactive handle for a null target as well as for a full pool, so callers need only the
// one test on Record() before filling in the end value.
Tween TweenManager::MakeTransformTween(TweenKind kind, Transform* target, float duration,
                                       const char* what) {
    if (!target) {
        Log::Warningf("Tween: {} of a null transform is ignored", what);
        return Tween();
    }
    const SlotHandle h = Allocate(kind);
    TweenRecord* r = Get(h);
    if (!r) return Tween();
    r->transform = target;
    r->duration = SafeSeconds(duration);
    IndexTargets(h);
    return Handle(h);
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
    // Slerp and the shortest-way test in Startup expect unit quaternions, and the caller's may not
    // be one.
    if (TweenRecord* r = t.Record()) r->qTo = glm::normalize(to);
    return t;
}

Tween TweenManager::LocalRotate(Transform* target, const Vector3& eulerDegrees, float duration) {
    Tween t = MakeTransformTween(TweenKind::LocalRotation, target, duration, "LocalRotate");
    if (TweenRecord* r = t.Record()) r->qTo = Transform::QuaternionFromEuler(eulerDegrees);
    return t;
}

// The getter is optional: without one, Startup leaves `fFrom` alone, which is how FloatFromTo
// supplies a fixed start value.
Tween TweenManager::Float(Delegate<float()> getter, Delegate<void(float)> setter, float to,
                          float duration) {
    if (!setter.bound()) {
        Log::Warning("Tween: a float tween without a setter is ignored");
        return Tween();
    }
    const SlotHandle h = Allocate(TweenKind::Float);
    TweenRecord* r = Get(h);
    if (!r) return Tween();
    r->getter = getter;
    r->setter = setter;
    r->fTo = to;
    r->duration = SafeSeconds(duration);
    IndexTargets(h);
    return Handle(h);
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
    const SlotHandle h = Allocate(TweenKind::FloatField);
    TweenRecord* r = Get(h);
    if (!r) return Tween();
    r->field = field;
    // The field is a raw pointer into the owner, so the owner is linked: TargetAlive then stops
    // the tween before Apply would write into a destroyed object.
    r->linked = true;
    r->link = owner->handle();
    r->fTo = to;
    r->duration = SafeSeconds(duration);
    IndexTargets(h);
    return Handle(h);
}

Tween TweenManager::Fade(CanvasGroup* group, float to, float duration) {
    if (!group) {
        Log::Warning("Tween: Fade of a null canvas group is ignored");
        return Tween();
    }
    // The setter alone matches only the group itself in IsTargetOf. The link is what also lets
    // KillTweensOf find the fade by the group's game object.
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
        // Built already here so that PathPoint and PathLength can answer before the tween starts.
        // Startup builds it again from wherever the object is by then, using the copied waypoints,
        // type and resolution.
        p.path.SetWithStart(target->position(), p.waypoints, type, resolution);
    }
    return t;
}

// Makes a world path first, then switches the kind and rebuilds the curve from the local position.
// The target index stays right, because both kinds are filed under the same transform.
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

// An interval writes nothing in Apply; reaching its end runs the callback through the same
// completion step as other tweens.
Tween TweenManager::DelayedCall(float seconds, Delegate<void()> callback) {
    const SlotHandle h = Allocate(TweenKind::Interval);
    TweenRecord* r = Get(h);
    if (!r) return Tween();
    r->duration = SafeSeconds(seconds);
    r->onComplete = callback;
    return Handle(h);
}

Sequence TweenManager::NewSequence() {
    const SlotHandle h = Allocate(TweenKind::Sequence);
    TweenRecord* r = Get(h);
    if (!r) return Sequence();
    r->store = AllocateStore(true);
    return Sequence(this, h);
}

// Has to be asked before Startup and Apply, which use the transform and the field without a null
// check. The link counts for every kind, and a getter only if one was given.
bool TweenManager::TargetAlive(const TweenRecord& r) const {
    if (r.linked && !Object::IsAlive(r.link)) return false;
    if (IsTransformKind(r.kind)) return r.transform.Get() != nullptr;
    if (r.kind == TweenKind::Float)
        return r.setter.alive() && (!r.getter.bound() || r.getter.alive());
    return true;
}

// Reads the start value at the moment of first play. Returns false when the getter killed the
// tween, after which the caller must not use its record. `started` is set first, so a getter that
// tries to place this tween in a sequence is refused.
bool TweenManager::Startup(SlotHandle h) {
    TweenRecord* r = Get(h);
    r->started = true;
    Transform* tr = r->transform.Get();
    switch (r->kind) {
        case TweenKind::Position:
            r->from = tr->position();
            break;
        case TweenKind::LocalPosition:
            r->from = tr->localPosition();
            break;
        case TweenKind::Scale:
            r->from = tr->localScale();
            break;
        case TweenKind::Rotation:
        case TweenKind::LocalRotation:
            r->qFrom = r->kind == TweenKind::Rotation ? tr->rotation() : tr->localRotation();
            // q and -q are the same rotation; pick the one that turns the short way.
            if (glm::dot(r->qFrom, r->qTo) < 0.0f) r->qTo = -r->qTo;
            break;
        case TweenKind::Float:
            if (r->getter.bound()) {
                // The getter is game code: it may make tweens (moving the pool) or kill this one.
                const Delegate<float()> getter = r->getter;
                const float from = getter();
                r = Get(h);
                if (!r) return false;
                r->fFrom = from;
            }
            break;
        case TweenKind::FloatField:
            r->fFrom = *r->field;
            break;
        case TweenKind::Path:
        case TweenKind::LocalPath: {
            PathData& p = paths_[r->store];
            const Vector3 start = r->kind == TweenKind::Path ? tr->position() : tr->localPosition();
            p.path.SetWithStart(start, p.waypoints, p.type, p.resolution);
            break;
        }
        case TweenKind::Sequence: {
            // Stable insertion sort by start time: entries placed with Insert may come late.
            auto& e = sequences_[r->store].entries;
            // Only a strictly later start is moved back, so entries with equal starts keep the
            // order in which they were placed. Starts of 0, 0.5 and 0.25 become 0, 0.25 and 0.5.
            for (size_t i = 1; i < e.size(); ++i)
                for (size_t j = i; j > 0 && e[j - 1].start > e[j].start; --j)
                    std::swap(e[j - 1], e[j]);
            break;
        }
        case TweenKind::Interval:
            break;
    }
    return true;
}

// Sets the target to its state at time `t`, delay excluded. With a duration of 2, three yoyo loops
// and t = 2.5, q is 1.25, so loop is 1 and frac 0.25, mirrored to 0.75. Returns false if game code
// ended the tween on the way; the record is then gone.
bool TweenManager::Apply(SlotHandle h, float t) {
    TweenRecord& r = *Get(h);
    const float d = r.duration;
    int loop = 0;
    float frac = 1.0f;
    // A zero duration would divide by zero below, so it counts as the end of the last loop.
    if (d <= 0.0f) {
        loop = r.loops > 0 ? r.loops - 1 : 0;
    } else if (r.loops > 0 && t >= r.playLength()) {
        // The end belongs to the last loop with frac 1. Taking the floor here would give one loop
        // too many with frac 0 and throw the target back to its start.
        loop = r.loops - 1;
    } else {
        const float q = std::max(t, 0.0f) / d;
        loop = static_cast<int>(std::floor(q));
        frac = std::clamp(q - static_cast<float>(loop), 0.0f, 1.0f);
    }
    r.position = t;
    // Mirrored before easing, so the way back retraces the same curve in reverse. Two yoyo loops
    // end in loop 1 with frac turned from 1 to 0, back at the start value.
    if (r.loopType == LoopType::Yoyo && (loop & 1)) frac = 1.0f - frac;
    const float e = EaseValue(r.ease, frac);
    if (r.kind == TweenKind::Sequence) return ApplySequence(h, e * d, loop);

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
            // Game code: `r` may be gone or moved once it returns.
            const Delegate<void(float)> setter = r.setter;
            // Weighting both ends, rather than adding a scaled difference to the start, gives
            // exactly `fTo` when e is 1.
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
                // With a look-ahead of 0.1 at the end of the path, both points are the end point.
                // The direction is then taken from the point at 0.9 to the one at 1.
                if (glm::length(ahead - from) < 1e-5f) {
                    from = path.PointAt(1.0f - r.lookAhead);
                    ahead = path.PointAt(1.0f);
                }
                // A stretch without length has no direction, so the object keeps its rotation.
                // LookAt takes a world point, which is why a local path's direction goes through
                // the parent first.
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
    return Get(h) != nullptr;
}

// Brings the entries up to `time` within the current loop, in start order. Take part A at 0
// lasting 0.25 and part B at 0.25: a frame landing on 0.3 first gives A its full 0.25 and
// completes it, then starts B with 0.05. B thus reads its start value from A's finished state.
// Returns false once the sequence itself is gone.
bool TweenManager::ApplySequence(SlotHandle h, float time, int loop) {
    // Timelines live in a deque and never move; the sequence's record may (a part's setter
    // or a callback can make tweens), so it is looked up again after each of those.
    TweenRecord* s = Get(h);
    SequenceData& data = sequences_[s->store];
    // At the end every part ends too, whatever rounding did to start + length.
    const bool atEnd = time >= s->duration;
    if (loop != s->currentLoop) {
        // A new loop: children go back to their start, latest first so that where several
        // touch one property the earliest start state is what remains.
        s->currentLoop = loop;
        for (size_t i = data.entries.size(); i-- > 0;) {
            SequenceEntry& e = data.entries[i];
            e.fired = false;
            if (e.tween == kNoSlot) continue;
            TweenRecord* c = Get(e.tween);
            if (!c) continue;
            c->completeFired = false;
            // `started` is kept, so later loops replay from the start values read the first time.
            // Parts that have not started have nothing to go back to, and one with a dead target
            // is left for the loop below to deal with.
            if (c->started && TargetAlive(*c) && !Apply(e.tween, 0.0f) && !Get(h)) return false;
        }
    }
    for (size_t i = 0; i < data.entries.size(); ++i) {
        SequenceEntry& e = data.entries[i];
        if (e.tween == kNoSlot) {
            if (!e.fired && time >= e.start) {
                // Marked before the call, so the entry counts as fired even if the callback leads
                // back into this sequence.
                e.fired = true;
                const Delegate<void()> callback = e.callback;
                callback();
                if (!Get(h)) return false;
            }
            continue;
        }
        const SlotHandle part = e.tween;
        TweenRecord* c = Get(part);
        // A finished part is not applied again in this loop; otherwise it would write its end
        // value each frame over the work of a later part on the same property.
        if (!c || c->completeFired) continue;
        if (!TargetAlive(*c)) {
            // One part lost its target: the whole sequence stops, without callbacks.
            Free(h);
            return false;
        }
        // The delay is spent on the sequence's timeline: at time 1.5, a part placed at 1 with a
        // delay of 0.25 is 0.25 into its play. A negative value means it is not due yet.
        const float local = time - e.start - c->delay;
        if (local < 0.0f && !atEnd) continue;
        if (!c->started && !Startup(part)) {
            if (!Get(h)) return false;
            continue;
        }
        c = Get(part);
        const float length = c->playLength();
        const float ct = atEnd ? length : std::min(local, length);
        if (!Apply(part, ct)) {
            if (!Get(h)) return false;
            continue;
        }
        c = Get(part);
        if (c->onUpdate.bound()) {
            const Delegate<void()> callback = c->onUpdate;
            callback();
            if (!Get(h)) return false;
            c = Get(part);
            if (!c) continue;
        }
        if (ct >= length) {
            // Limits the completion to once per loop; the rewind above clears the flag.
            c->completeFired = true;
            const Delegate<void()> callback = c->onComplete;
            callback();
            if (!Get(h)) return false;
        }
    }
    return true;
}

// Advances one top-level tween. The target is checked before the pause flag, so a paused tween is
// also freed when its target dies. `elapsed` includes the delay, and both run on scaled time.
void TweenManager::Step(SlotHandle h, float dt) {
    TweenRecord* r = Get(h);
    if (!TargetAlive(*r)) {
        Free(h);
        return;
    }
    if (r->paused) return;
    r->elapsed += dt * r->timeScale;
    if (r->elapsed < r->delay) return;
    if (!r->started) {
        if (!Startup(h)) return;
        r = Get(h);
    }
    // Time beyond the delay is carried over: with a delay of 0.5 and 0.7 elapsed, the first play
    // already starts at 0.2.
    float t = r->elapsed - r->delay;
    if (r->loops < 0 && r->duration > 0.0f && t >= 2.0f * r->duration) {
        // Forever: keep the clock small (precision), and even so yoyo keeps its direction.
        t = std::fmod(t, 2.0f * r->duration);
        r->elapsed = r->delay + t;
    }
    const bool done = r->loops > 0 && t >= r->playLength();
    if (!Apply(h, done ? r->playLength() : t)) return;
    r = Get(h);
    if (r->onUpdate.bound()) {
        const Delegate<void()> callback = r->onUpdate;
        callback();
        r = Get(h);
        if (!r) return;
    }
    if (done) {
        const Delegate<void()> callback = r->onComplete;
        // Freed before the callback runs, so the callback sees the handle as inactive and may make
        // new tweens. That is why the delegate is copied first.
        Free(h);
        callback();
    }
}

// Completing needs a live target; without one the tween is just freed. A tween that has not begun
// is started first, so that its start values are read and a sequence's entries are sorted before
// jumping to the end.
void TweenManager::KillRecord(SlotHandle h, bool complete) {
    TweenRecord* r = Get(h);
    if (!complete || !TargetAlive(*r)) {
        Free(h);
        return;
    }
    if (!r->started && !Startup(h)) return;
    if (!Apply(h, Get(h)->playLength())) return;
    const Delegate<void()> callback = Get(h)->onComplete;
    Free(h);
    callback();
}

// A delta that is negative or not finite counts as 0, yet the tweens are still stepped, so those
// with dead targets are freed.
void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    const float dt = std::isfinite(deltaTime) && deltaTime > 0.0f ? deltaTime : 0.0f;
    const float udt =
        std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
    // A callback may call Update again. Only the outermost call clears the flag and compacts,
    // because the outer walk still relies on its indices.
    const bool outer = !updating_;
    updating_ = true;
    // Walk only the tweens that existed when the update began; see the class comment.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const SlotHandle h = active_[i];
        const TweenRecord* r = Get(h);
        if (!r || r->nested()) continue;
        Step(h, r->unscaled ? udt : dt);
    }
    if (outer) {
        updating_ = false;
        Compact();
    }
}

void TweenManager::RunPhase(FramePhase phase) {
    if (phase == FramePhase::Tweens) Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

// A transform tween matches its transform and that transform's game object, but not the object's
// other components. Those share the owner key in the index, so KillTweensOf depends on this test
// to sort them out.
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

// Copies the matches out before anything is killed, since Free removes entries from the index
// being walked.
void TweenManager::GatherCandidates(const void* key) {
    targets_.ForEach(key, [this](SlotHandle h) {
        if (const TweenRecord* r = Get(h)) candidates_.push_back({r->serial, h});
    });
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
    if (!target) return 0;
    // Every tween IsTargetOf accepts is filed under the target's owner (its transform, link
    // or setter object is the target or a component of it) or, for a setter bound to the
    // target itself, under the target; the check below keeps the exact rule.
    const size_t base = candidates_.size();
    const void* owner = OwnerKey(target);
    GatherCandidates(owner);
    if (owner != target) GatherCandidates(target);
    const auto first = candidates_.begin() + static_cast<std::ptrdiff_t>(base);
    // Kills run in the order the tweens were made. A tween can be filed in several places, for
    // example by transform and by link; its copies share a serial, so sorting puts them side by
    // side for unique to remove.
    std::sort(first, candidates_.end(),
              [](const KillCandidate& a, const KillCandidate& b) { return a.serial < b.serial; });
    candidates_.erase(std::unique(first, candidates_.end(),
                                  [](const KillCandidate& a, const KillCandidate& b) {
                                      return a.tween == b.tween;
                                  }),
                      candidates_.end());
    // Completions may call KillTweensOf again: they push above `end` and pop back to it.
    const size_t end = candidates_.size();
    int killed = 0;
    for (size_t i = base; i < end; ++i) {
        const SlotHandle h = candidates_[i].tween;
        const TweenRecord* r = Get(h);
        // Checked again at each turn, because the completion of an earlier kill may have ended
        // this tween or placed it in a sequence.
        if (!r || r->nested() || !IsTargetOf(*r, target)) continue;
        KillRecord(h, complete);
        ++killed;
    }
    candidates_.resize(base);
    return killed;
}

void TweenManager::KillAll(bool complete) {
    const size_t n = active_.size();
    // Tweens made by completions lie past `n` and are spared. The size is tested as well because a
    // completion can cause the list to be compacted, leaving it shorter than `n`.
    for (size_t i = 0; i < n && i < active_.size(); ++i) {
        const SlotHandle h = active_[i];
        const TweenRecord* r = Get(h);
        if (!r || r->nested()) continue;
        KillRecord(h, complete);
    }
    if (!updating_) Compact();
}

int TweenManager::activeCount() const {
    // Counted as tweens come and go, since `active_` may still hold ended and nested ones.
    return liveTopLevel_;
}

// `seq` must be live, which the callers in Sequence check. The refusals come before any change, so
// a refused tween carries on as it was on its own.
bool TweenManager::AddToSequence(SlotHandle seq, float start, Tween tween, bool join) {
    (void)join;
    TweenRecord* s = Get(seq);
    if (s->started) {
        Log::Warning("Sequence: a sequence that has started cannot be changed");
        return false;
    }
    TweenRecord* c = tween.manager_ == this ? tween.Record() : nullptr;
    if (!c) {
        Log::Warning("Sequence: the tween to place has ended or belongs to another manager");
        return false;
    }
    if (c->nested() || c->started || c->elapsed > 0.0f) {
        Log::Warning("Sequence: the tween to place has started or is in a sequence already");
        return false;
    }
    // Climbs from the sequence through its parents. If the tween turned up there, it would contain
    // itself, and Free and this walk would go round without end.
    for (SlotHandle p = seq; p != kNoSlot; p = Get(p)->parent) {
        if (p == tween.handle_) {
            Log::Warning("Sequence: a sequence cannot contain itself");
            return false;
        }
    }
    if (c->loops < 0) {
        Log::Warning("Sequence: a tween looping forever plays once inside a sequence");
        c->loops = 1;
    }
    // From here on Update skips the tween and its sequence plays it. Its entry in `active_`
    // remains until the next Compact.
    c->parent = seq;
    --liveTopLevel_;
    IndexTargets(tween.handle_);  // a part is killed with its sequence, never by target
    SequenceData& d = sequences_[s->store];
    SequenceEntry entry;
    entry.start = start;
    entry.tween = tween.handle_;
    d.entries.push_back(entry);
    d.lastStart = start;
    // The delay and all loops count towards the end. A part at 0.25 with a delay of 0.1 and a play
    // length of 0.5 ends at 0.85, which extends a timeline of 0.6 but leaves one of 1 unchanged.
    s->duration = std::max(s->duration, start + c->delay + c->playLength());
    return true;
}

}  // namespace eng
