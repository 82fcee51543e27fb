/*
 * Carves allocations off one malloc'ed region by moving m_current towards m_end. Allocate lays out
 * each block as header, guard word, data and guard word, or as bare data when headerless. The
 * destructor frees the region in one go, so pointers handed out die with the heap.
 */
#include "core/base/StackHeap.h"

#include <cstdlib>
#include <cstring>

namespace Vantle
{

namespace
{
namespace StackHeapLocal
{
const u32 kHeaderSize = 16;
const u32 kGuardWord = 0xDEADC0DEu;
const u32 kSizeGranule = 4;

struct AllocationHeader
{
    u32 m_totalSize;
    const char* m_debugTag;
};
static_assert(sizeof(AllocationHeader) <= kHeaderSize, "allocation header must fit its slot");
} // namespace StackHeapLocal
} // namespace

StackHeap::StackHeap(u32 regionSize, u16 guardSize, bool headerless)
    : m_region(static_cast<u8*>(std::malloc(regionSize))),
      m_current(m_region),
      m_end(m_region != nullptr ? m_region + regionSize : nullptr),
      m_guardSize(guardSize),
      m_headerless(headerless)
{
}

StackHeap::~StackHeap()
{
    std::free(m_region);
}

void* StackHeap::Allocate(unsigned int size, const char* debugTag)
{
    using namespace StackHeapLocal;
    // Computed in 64 bits so that a size near 4 GiB cannot wrap to a small total. With headers and
    // a guard size of 8, 10 bytes round to 12 and take 16 + 12 + 8 = 36.
    const u64 rounded = (static_cast<u64>(size) + kSizeGranule - 1) & ~static_cast<u64>(kSizeGranule - 1);
    const bool guarded = !m_headerless && m_guardSize != 0;
    const u64 total = m_headerless ? rounded : rounded + m_guardSize + kHeaderSize;
    // An allocation may not reach the end of the region.
    if (m_region == nullptr || total >= static_cast<u64>(m_end - m_current))
        return nullptr;

    u8* block = m_current;
    m_current += total;
    if (m_headerless)
        return block;

    AllocationHeader header = {static_cast<u32>(total), debugTag};
    // Copied bytewise because a block may start on a mere 4-byte boundary, too little for the
    // header's pointer.
    std::memcpy(block, &header, sizeof(header));
    u8* data = block + kHeaderSize;
    if (!guarded)
        return data;
    std::memcpy(data, &kGuardWord, sizeof(kGuardWord));
    std::memcpy(data + sizeof(kGuardWord) + rounded, &kGuardWord, sizeof(kGuardWord));
    return data + sizeof(kGuardWord);
}

} // namespace Vantle
