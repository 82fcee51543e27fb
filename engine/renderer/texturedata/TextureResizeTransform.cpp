/*
 * Serves the picture of another source at the size its resize method asks for. GenerateData locks
 * the base and either passes its data on, when the size already fits, or fills a new buffer from
 * the raw pixels. m_passThrough records which happened, because DestroyData must unlock the base
 * in one case and delete the buffer in the other. Change notices from the base are forwarded to
 * this source's own listeners.
 */
#include "renderer/texturedata/TextureResizeTransform.h"

#include "renderer/texturedata/TextureDataBuffer.h"
#include "renderer/texturedata/TextureTransformHelpers.h"

namespace Vantle
{

namespace
{
namespace TextureResizeTransformLocal
{
const int kWholeImageExtent = 0x7FFFFFFF;
} // namespace TextureResizeTransformLocal
} // namespace

TextureResizeTransform::TextureResizeTransform(SmartPtr<TextureSource> const& base, ResizeMethod method,
                                               char const* debugName)
    : m_base(base), m_method(method), m_debugName(debugName)
{
    if (m_base)
    {
        // These delegates point at this object, so the destructor removes the same two; otherwise
        // the base could call into a destroyed transform.
        m_base->GetDataChangedListeners().Add(
            DataChangedListeners::DelegateType(this, &TextureResizeTransform::SourceDataChanged));
        m_base->GetFormatChangedListeners().Add(
            FormatChangedListeners::DelegateType(this, &TextureResizeTransform::SourceFormatChanged));
    }
}

TextureResizeTransform::~TextureResizeTransform()
{
    if (m_base)
    {
        m_base->GetDataChangedListeners().Remove(
            DataChangedListeners::DelegateType(this, &TextureResizeTransform::SourceDataChanged));
        m_base->GetFormatChangedListeners().Remove(
            FormatChangedListeners::DelegateType(this, &TextureResizeTransform::SourceFormatChanged));
    }
}

void TextureResizeTransform::SourceDataChanged(VantleRectangleT<int>)
{
    // The base's rectangle is in its own coordinates, which do not fit the resized picture, so the
    // largest extent is reported to cover any size.
    NotifyDataChanged(VantleRectangleT<int>(0, 0, TextureResizeTransformLocal::kWholeImageExtent,
                                            TextureResizeTransformLocal::kWholeImageExtent));
}

void TextureResizeTransform::SourceFormatChanged()
{
    NotifyFormatChanged();
}

AsciiString TextureResizeTransform::Debug_ToString()
{
    AsciiString text(m_debugName);
    text.Append("(");
    if (m_base)
    {
        text.Append(m_base->Debug_ToString());
    }
    text.Append(")");
    return text;
}

AsciiString TextureResizeTransform::Debug_GetDisplayName()
{
    return m_base ? m_base->Debug_GetDisplayName() : Debug_ToString();
}

TextureSource::Data const* TextureResizeTransform::GenerateData()
{
    AutoLock lock(m_base);
    Data const* block = lock.GetData();
    if (block == nullptr)
    {
        return nullptr;
    }
    unsigned width = 0;
    unsigned height = 0;
    if (!TextureTransformHelpers::GetTargetSize(m_method, block->info.width, block->info.height, m_explicitWidth,
                                                m_explicitHeight, width, height))
    {
        return nullptr;
    }
    if (width == block->info.width && height == block->info.height)
    {
        m_passThrough = true;
        // The lock on the base must outlast this call, since the returned data is the base's own;
        // DestroyData gives it back.
        return lock.ReleaseControl();
    }
    m_passThrough = false;
    // Declared at this level so that it lasts until FillResized has read the raw pixels.
    AutoLock rawLock;
    Data const* raw = TextureTransformHelpers::LockRaw(m_base, block, rawLock);
    if (raw == nullptr)
    {
        return nullptr;
    }
    TextureDataBuffer* result = new TextureDataBuffer(raw->info);
    // The copied info still has the base's size, which must be replaced before GenerateLayers
    // runs.
    result->info.width = u16(width);
    result->info.height = u16(height);
    if (!result->GenerateLayers() || !FillResized(raw, *result))
    {
        delete result;
        return nullptr;
    }
    return result;
}

void TextureResizeTransform::DestroyData(Data const* data)
{
    if (m_passThrough)
    {
        m_passThrough = false;
        if (m_base)
        {
            m_base->UnlockLayers(data);
        }
        return;
    }
    delete data;
}

} // namespace Vantle
