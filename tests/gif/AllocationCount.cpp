// The test program's operator new and delete: the C library's allocator,
// with a count of the calls and bytes of each thread.

#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

// Counters kept per thread, so allocations made by other threads never enter a test's count.
// ThreadAllocations returns a copy of the calling thread's counters.
thread_local qv::test::TAllocations Counted;

// Counts the request before it can fail, so Calls and Bytes also include requests that return
// null. Bytes adds the size asked for, not the rounded size. Alignment 0, and any alignment up to
// max_align_t, goes to malloc.
void* Allocate(std::size_t size, std::size_t alignment)
{
    ++Counted.Calls;
    Counted.Bytes += size;
    // A zero-byte request still gets a real block. It is counted with 0 bytes.
    if (size == 0)
        size = 1;
    // aligned_alloc is given a size rounded up to a multiple of the alignment: size 100 at
    // alignment 64 gives (163 / 64) * 64 = 128.
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                                                     : std::malloc(size);
    return p;
}

// Only non-null pointers count as frees, in line with deleting null doing nothing.
void Free(void* p)
{
    if (p) {
        ++Counted.Frees;
        std::free(p);
    }
}

}  // namespace

qv::test::TAllocations qv::test::ThreadAllocations() { return Counted; }

// The throwing forms turn a null from Allocate into bad_alloc. The nothrow forms below pass the
// null on.
void* operator new(std::size_t size)
{
    if (void* p = Allocate(size, 0))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t a)
{
    if (void* p = Allocate(size, std::size_t(a)))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, std::size_t(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return Allocate(size, std::size_t(a));
}

// Every delete form ends in free, which releases blocks from both malloc and aligned_alloc, so the
// size and alignment arguments are not needed.
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Free(p); }
