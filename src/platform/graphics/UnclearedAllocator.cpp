#include "platform/graphics/UnclearedAllocator.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace qv {

namespace {

constexpr std::size_t LargePage = std::size_t(2) << 20;
// Below two large pages a block gains too little to pay for the alignment.
constexpr std::size_t LargeBlock = 2 * LargePage;

}  // namespace

void* AllocatePixelMemory(std::size_t bytes)
{
    if (bytes < LargeBlock)
        return ::operator new(bytes);
    void* p = ::operator new(bytes, std::align_val_t(LargePage));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only a hint: where the system refuses, the block is used as it is.
    madvise(p, bytes & ~(LargePage - 1), MADV_HUGEPAGE);
#endif
    return p;
}

void FreePixelMemory(void* p, std::size_t bytes) noexcept
{
    if (bytes < LargeBlock)
        ::operator delete(p);
    else
        ::operator delete(p, std::align_val_t(LargePage));
}

}  // namespace qv
