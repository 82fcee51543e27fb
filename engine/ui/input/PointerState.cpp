/*
 * Ages a pointer slot by one frame and hands out pointer ids from one shared counter.
 */
#include "ui/input/PointerState.h"

#include "core/base/Interlocked.h"

#include <atomic>

namespace
{
namespace PointerStateLocal
{
std::atomic<u32> s_pointerIdCounter{0};
} // namespace PointerStateLocal
} // namespace

namespace Vantle
{

void PointerState::Update()
{
    // A released slot takes two calls to free: the first clears m_wasDown, the second lands here.
    if (m_down == 0 && m_wasDown == 0)
    {
        m_handle = 0;
        m_pointerId = 0;
        return;
    }
    m_previousPosition = m_position;
    m_wasDown = m_down;
}

u32 PointerIDGenerator::NextID()
{
    u32 id = Interlocked::Increment(&PointerStateLocal::s_pointerIdCounter);
    while (id == 0)
    {
        id = Interlocked::Increment(&PointerStateLocal::s_pointerIdCounter);
    }
    return id;
}

} // namespace Vantle
