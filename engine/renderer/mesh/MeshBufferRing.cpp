/*
 * Cycles through a fixed set of GL buffer names: EnsureCreated generates them once, Advance moves
 * the index, and after a device loss the next EnsureCreated generates new ones.
 */
#include "renderer/mesh/MeshBufferRing.h"

#include <GLES2/gl2.h>

namespace Vantle
{

MeshBufferRing::MeshBufferRing() : m_buffers{}, m_next(0), m_created(false)
{
    Register();
}

MeshBufferRing::~MeshBufferRing()
{
    ReleaseDeviceResource();
}

void MeshBufferRing::EnsureCreated()
{
    if (m_created)
    {
        return;
    }
    glGenBuffers(kBufferCount, m_buffers);
    m_created = true;
}

void MeshBufferRing::Advance()
{
    // Index 49 steps to 50 % 50 = 0, so the index never leaves the array.
    m_next = (m_next + 1) % kBufferCount;
}

unsigned int MeshBufferRing::GetBufferName(int index) const
{
    if (!m_created || index < 0 || index >= kBufferCount)
    {
        return 0;
    }
    return m_buffers[index];
}

void MeshBufferRing::DeviceLost(DisplayManager*)
{
    m_created = false;
}

} // namespace Vantle
