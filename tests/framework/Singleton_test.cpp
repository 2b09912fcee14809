/*
 * Checks a plain singleton that is built on first access and kept separately for each class. No
 * test tears an instance down, so the first test, which expects CountingMgr not to exist yet, has
 * to run before the second, which also uses it.
 */
#include "framework/Singleton.h"

#include <gtest/gtest.h>

namespace {

int g_constructed = 0;

class CountingMgr : public Singleton<CountingMgr> {
public:
    CountingMgr() { ++g_constructed; }
    int value = 0;
};

class OtherMgr : public Singleton<OtherMgr> {
public:
    int value = 0;
};

TEST(Singleton, InstanceIsCreatedOnFirstAccessOnly) {
    EXPECT_FALSE(CountingMgr::HasInstance());
    EXPECT_EQ(g_constructed, 0);
    CountingMgr& a = CountingMgr::Instance();
    EXPECT_EQ(g_constructed, 1);
    a.value = 7;
    CountingMgr& b = CountingMgr::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.value, 7);
    EXPECT_EQ(g_constructed, 1);
    EXPECT_TRUE(CountingMgr::HasInstance());
}

TEST(Singleton, EachClassHasItsOwnInstance) {
    OtherMgr::Instance().value = 3;
    CountingMgr::Instance().value = 4;
    EXPECT_EQ(OtherMgr::Instance().value, 3);
    // The two references have unrelated types, so their addresses can be compared only as void
    // pointers.
    EXPECT_NE(static_cast<void*>(&OtherMgr::Instance()),
              static_cast<void*>(&CountingMgr::Instance()));
}

}  // namespace
