#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"
#include "renderer/texturedata/TextureSource.h"
#include "text/vectorimage/Matrix2x3.h"

namespace Vantle
{

/// Something that draws a vector image into texture pixels for a given size and placement.
class VectorImageSource : public virtual ReferenceCounter
{
public:
    /// The image wanted from a rasterisation.
    struct View
    {
        /// Image size in pixels; only the low 16 bits are used.
        u32 width = 0;
        u32 height = 0;
        /// Set to 0 by every caller; nothing reads it.
        u32 reserved = 0;
        /// Places the document in the image in centred unit coordinates (identity: the document
        /// rectangle fills the image).
        VectorImageDOM::Matrix2x3 matrix;
    };

    ~VectorImageSource() override = default;

    /// A non-null rectangle (document units) is rasterised instead of the document's bounds;
    /// null clears the override.
    virtual void SetViewOverride(VantleRectangleT<float> const* rectangle) = 0;
    /// New pixels for the view (never null); give them back with DoneWithImage.
    virtual TextureSource::Data const* Rasterize(View const& view) = 0;
    /// Frees pixels made by Rasterize; null is ignored.
    virtual void DoneWithImage(TextureSource::Data const* data) = 0;
};

} // namespace Vantle
