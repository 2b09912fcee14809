#pragma once
// Counts heap allocations made through operator new while an AllocationCounter is alive (this
// test binary replaces the global operator new to do so).

namespace alloctest {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long Allocations() const;

private:
    long start_;
};

}  // namespace alloctest
