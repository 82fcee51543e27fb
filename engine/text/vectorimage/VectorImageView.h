#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/SmartPtr.h"
#include "renderer/texturedata/TextureSource.h"
#include "text/vectorimage/VectorImageSource.h"

namespace Vantle
{

/// A texture source that rasterises a vector image for one view each time its pixels are
/// locked, so a texture made from it shows the image at exactly the size and angle asked for.
class VectorImageView : public TextureSource
{
public:
    VectorImageView(SmartPtr<VectorImageSource> const& source, VectorImageSource::View const& view);

    /// Stores the view and tells the listeners that the image changed (its size may have too),
    /// so textures made from this source lock it again.
    void SetView(VectorImageSource::View const& view);
    VectorImageSource::View GetView() const;

    /// A new rasterisation for the current view.
    Data const* LockLayers() override;
    /// Gives the rasterisation back to the image source.
    void UnlockLayers(Data const* data) override;
    u32 GetHash() override { return 0; }
    /// "Vector image".
    AsciiString Debug_ToString() override;

private:
    SmartPtr<VectorImageSource> m_source;
    VectorImageSource::View m_view;
    /// Guards m_view: a texture may lock the view on a loading thread while the owner moves it.
    mutable CriticalSection m_viewLock;
};

} // namespace Vantle
