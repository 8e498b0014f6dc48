#pragma once
// The allocations made by the calling thread, counted by the test program's
// own operator new: work that no machine can make faster or slower.

#include <cstddef>
#include <cstdint>

namespace qv::test {

struct TAllocations {
    uint64_t Calls = 0;
    uint64_t Bytes = 0;
    uint64_t Frees = 0;
};

// The calling thread's allocations since it started.
TAllocations ThreadAllocations();

}  // namespace qv::test
