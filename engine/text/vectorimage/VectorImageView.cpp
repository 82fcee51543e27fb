/*
 * Adapts an image source to the texture interface: SetView stores a view, and each LockLayers
 * rasterises a copy of it.
 */
#include "text/vectorimage/VectorImageView.h"

namespace Vantle
{

VectorImageView::VectorImageView(SmartPtr<VectorImageSource> const& source, VectorImageSource::View const& view)
    : m_source(source), m_view(view)
{
}

void VectorImageView::SetView(VectorImageSource::View const& view)
{
    {
        ScopedCriticalSection guard(m_viewLock);
        m_view = view;
    }
    // Sent after the guard's block has ended, so m_viewLock is free when a listener reacts by
    // locking the layers, which takes it again through GetView.
    NotifyFormatChanged();
}

VectorImageSource::View VectorImageView::GetView() const
{
    ScopedCriticalSection guard(m_viewLock);
    return m_view;
}

TextureSource::Data const* VectorImageView::LockLayers()
{
    if (!m_source)
    {
        return nullptr;
    }
    return m_source->Rasterize(GetView());
}

void VectorImageView::UnlockLayers(Data const* data)
{
    if (m_source)
    {
        m_source->DoneWithImage(data);
    }
}

AsciiString VectorImageView::Debug_ToString()
{
    return AsciiString("Vector image");
}

} // namespace Vantle
