#pragma once
// Counts every call of the global operator new in this test binary (the replacements live
// in AllocCounter.cpp). Tests read the count around a stretch of frames.
#include <cstdint>

namespace alloc {

uint64_t Count();

// Counts allocations made while alive.
class Window {
public:
    Window() : start_(Count()) {}
    uint64_t allocations() const { return Count() - start_; }

private:
    uint64_t start_;
};

}  // namespace alloc
