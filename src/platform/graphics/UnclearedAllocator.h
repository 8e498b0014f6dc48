#pragma once
// Pixel memory that is not cleared when it grows: a vector with this
// allocator leaves new elements as memory gives them, for containers in
// which every path that makes room either clears it or writes all of it.
//
// Large blocks (a picture of a million pixels and more) are aligned to the
// system's large pages and marked for them where the system has them
// (Linux's transparent huge pages): the first writes into a fresh block then
// fault in a few dozen pages instead of thousands, which on a virtual
// machine can cost more than the drawing that writes them.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace qv {

void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* p, std::size_t bytes) noexcept;

template <typename T>
struct TUnclearedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = TUnclearedAllocator<U>;
    };
    TUnclearedAllocator() = default;
    template <typename U>
    TUnclearedAllocator(const TUnclearedAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocatePixelMemory(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreePixelMemory(p, n * sizeof(T)); }
};

}  // namespace qv
