#pragma once
// Counts heap allocations made through operator new in this test program, so a test can show
// that a call allocates nothing. The replacement operators live in AllocationCounter.cpp.

namespace test {

long AllocationCount();

}  // namespace test
