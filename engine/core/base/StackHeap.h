#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// Hands out memory from one reserved region by bumping a pointer. Memory is only given back by
/// discarding the whole heap. Single-threaded.
class StackHeap
{
public:
    /// Reserves a region of the given size. With headers, each allocation records its size and
    /// debug tag; a non-zero guard size frames each allocation with two guard words.
    StackHeap(u32 regionSize, u16 guardSize, bool headerless);
    ~StackHeap();

    StackHeap(const StackHeap&) = delete;
    StackHeap& operator=(const StackHeap&) = delete;

    /// The caller's bytes (size rounded up to 4), or null when the allocation would reach the end.
    void* Allocate(unsigned int size, const char* debugTag);

    /// Bytes not yet handed out.
    u32 GetRemaining() const { return static_cast<u32>(m_end - m_current); }

private:
    u8* m_region;
    u8* m_current;
    u8* m_end;
    u16 m_guardSize;
    bool m_headerless;
};

} // namespace Vantle
