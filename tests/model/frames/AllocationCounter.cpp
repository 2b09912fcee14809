// Replaces the global operator new of this test binary so that the tests can count heap
// allocations over a stretch of frames.
#include "tests/model/frames/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};
std::atomic<int> g_counting{0};

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed) > 0)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace alloctest {

AllocationCounter::AllocationCounter() : start_(g_allocations.load()) {
    ++g_counting;
}
AllocationCounter::~AllocationCounter() {
    --g_counting;
}
long AllocationCounter::Allocations() const {
    return g_allocations.load() - start_;
}

}  // namespace alloctest
