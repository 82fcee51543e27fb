/*
 * Counts nested locks so that one block is generated on the first and destroyed when the count
 * returns to zero.
 */
#include "renderer/texturedata/TextureSourceLockTracking.h"

namespace Vantle
{

TextureSource::Data const* TextureSourceLockTracking::LockLayers()
{
    if (m_lockCount++ == 0)
    {
        m_currentData = GenerateData();
        if (m_currentData == nullptr)
        {
            // A failed build holds no lock, so the next call tries to generate again.
            m_lockCount = 0;
        }
    }
    return m_currentData;
}

void TextureSourceLockTracking::UnlockLayers(Data const* data)
{
    if (data == nullptr || data != m_currentData)
    {
        return;
    }
    if (--m_lockCount == 0)
    {
        m_currentData = nullptr;
        DestroyData(data);
    }
}

} // namespace Vantle
