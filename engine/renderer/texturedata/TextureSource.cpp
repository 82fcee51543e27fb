/*
 * Implements the guard that holds a texture source locked, and the listener dispatch and debug
 * text that sources inherit. The guard keeps a source and its block together, so the unlock gets
 * the exact pointer the lock returned.
 */
#include "renderer/texturedata/TextureSource.h"

namespace Vantle
{

TextureSource::AutoLock::AutoLock(SmartPtr<TextureSource> const& source)
{
    Set(source);
}

TextureSource::AutoLock::~AutoLock()
{
    Set(nullptr);
}

void TextureSource::AutoLock::Set(SmartPtr<TextureSource> const& source)
{
    if (source.Get() == m_source.Get())
    {
        return;
    }
    // Lock the new source before letting go of the old one: they may share a base.
    Data const* newData = source ? source->LockLayers() : nullptr;
    // This local reference keeps the old source alive through its own unlock, even when the guard
    // held the last reference to it.
    SmartPtr<TextureSource> oldSource = m_source;
    Data const* oldData = m_data;
    m_source = source;
    m_data = newData;
    if (oldSource)
    {
        oldSource->UnlockLayers(oldData);
    }
}

TextureSource::Data const* TextureSource::AutoLock::ReleaseControl()
{
    Data const* data = m_data;
    m_data = nullptr;
    m_source.Reset();
    return data;
}

void TextureSource::NotifyFormatChanged()
{
    m_formatChangedListeners.Dispatch();
}

void TextureSource::NotifyDataChanged(VantleRectangleT<int> rect)
{
    m_dataChangedListeners.Dispatch(rect);
}

AsciiString TextureSource::Debug_ToString()
{
    return AsciiString("Base TextureSource class (not overridden!)");
}

AsciiString TextureSource::Debug_GetDisplayName()
{
    return Debug_ToString();
}

} // namespace Vantle
