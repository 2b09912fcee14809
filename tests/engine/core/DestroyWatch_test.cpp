/*
 * Checks who is told when an engine object is destroyed. Observers register globally and hear only
 * about objects whose handle was marked with WatchDestroy. The recorders here store the handles
 * they receive, so a test can compare what was announced with what was deleted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"

namespace {

struct Plain : eng::Object {};

// Records every destruction it is told of.
struct Recorder : eng::DestroyObserver {
    std::vector<eng::ObjectHandle> seen;
    // Registration follows the recorder's lifetime, so the shared observer list holds no pointer
    // to a recorder from a finished test.
    Recorder() { eng::Object::AddDestroyObserver(this); }
    ~Recorder() { eng::Object::RemoveDestroyObserver(this); }
    void OnObjectDestroyed(eng::ObjectHandle h) override {
        seen.push_back(h);
        EXPECT_NE(eng::Object::Resolve(h), nullptr);  // still resolves while it is told
    }
};

TEST(DestroyWatch, OnlyWatchedObjectsAnnounceTheirDestructionToEveryObserverOnce) {
    Recorder first, second;
    auto* watched = new Plain;
    auto* unwatched = new Plain;
    const eng::ObjectHandle h = watched->handle();
    eng::Object::WatchDestroy(h);
    eng::Object::WatchDestroy(h);  // watching twice still tells once
    delete unwatched;
    delete watched;
    EXPECT_EQ(first.seen, std::vector<eng::ObjectHandle>{h});
    EXPECT_EQ(second.seen, std::vector<eng::ObjectHandle>{h});
}

TEST(DestroyWatch, AnObjectTakingTheSlotOfAWatchedOneIsNotWatched) {
    Recorder rec;
    auto* first = new Plain;
    eng::Object::WatchDestroy(first->handle());
    delete first;
    // If the mark stayed with the slot and not with the object, the second delete would be
    // announced too and seen would hold 2.
    auto* next = new Plain;  // freed slots are reused first
    delete next;
    EXPECT_EQ(rec.seen.size(), 1u);
}

TEST(DestroyWatch, ARemovedObserverIsToldNothing) {
    Recorder kept, removed;
    // The destructor removes this observer a second time, so removing one that is not registered
    // has to be accepted.
    eng::Object::RemoveDestroyObserver(&removed);
    auto* o = new Plain;
    eng::Object::WatchDestroy(o->handle());
    delete o;
    EXPECT_EQ(kept.seen.size(), 1u);
    EXPECT_TRUE(removed.seen.empty());
}

}  // namespace
