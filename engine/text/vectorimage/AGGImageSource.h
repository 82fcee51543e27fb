#pragma once

#include "text/vectorimage/VectorImageSource.h"

namespace Vantle
{

namespace VectorImageDOM
{
class Document;
}

/// Rasterises a vector-image document with Anti-Grain Geometry into new, zero-filled 32-bit
/// images (bytes blue, green, red, alpha; rows top down), anti-aliased, with solid and gradient
/// paint.
class AGGImageSource : public VectorImageSource
{
public:
    /// Images larger than the texture limits (TextureLimits) come out empty (0 × 0), so a view
    /// of any size allocates no more than a texture may hold.
    AGGImageSource() = default;
    ~AGGImageSource() override;
    AGGImageSource(AGGImageSource const&) = delete;
    AGGImageSource& operator=(AGGImageSource const&) = delete;

    /// Attaches the document; with `owns` the source deletes it when it goes.
    void Init(VectorImageDOM::Document* document, bool owns);

    void SetViewOverride(VantleRectangleT<float> const* rectangle) override;
    /// A document rectangle of zero or non-finite width or height leaves the image transparent.
    TextureSource::Data const* Rasterize(View const& view) override;
    void DoneWithImage(TextureSource::Data const* data) override;

    VectorImageDOM::Document* GetDocument() const { return m_document; }

private:
    bool m_hasViewOverride = false;
    VantleRectangleT<float> m_viewOverride;
    VectorImageDOM::Document* m_document = nullptr;
    bool m_ownsDocument = false;
};

} // namespace Vantle
