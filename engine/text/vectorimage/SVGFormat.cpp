#include "text/vectorimage/SVGFormat.h"

#include "core/base/SmartPtr.h"
#include "core/streams/XmlDocumentLoader.h"
#include "renderer/texturedata/TextureFileFormat.h"
#include "renderer/texturedata/TextureLimits.h"
#include "text/vectorimage/AGGImageSource.h"
#include "text/vectorimage/Document.h"
#include "text/vectorimage/SVGParser.h"

#include <tinyxml.h>

#include <cmath>

namespace Vantle
{
namespace TextureFileFormat
{
namespace
{
namespace SVGFormatLocal
{
const u64 kImageBytesPerPixel = 4;

// The block handed to the texture loader: the rasterised image, given back to the source that
// made it when the block goes.
class SVGData : public TextureSource::Data
{
public:
    SVGData(SmartPtr<AGGImageSource> const& source, TextureSource::Data const* image) : m_source(source), m_image(image)
    {
        info = image->info;
    }
    ~SVGData() override { m_source->DoneWithImage(m_image); }
    SVGData(SVGData const&) = delete;
    SVGData& operator=(SVGData const&) = delete;

    u8 const* GetLayer(unsigned layer, unsigned mip, unsigned& size) const override
    {
        return m_image->GetLayer(layer, mip, size);
    }

private:
    SmartPtr<AGGImageSource> m_source;
    TextureSource::Data const* m_image;
};

// A size in whole pixels, by truncation; 0 for a negative, non-finite or too large size.
unsigned PixelSize(float units)
{
    if (!(units >= 1) || units > float(TextureLimits::GetMaxSide()))
    {
        return 0;
    }
    return static_cast<unsigned>(units);
}

// Puts the reader in the table when this area is linked in.
struct Registrar
{
    Registrar() { RegisterVectorImageReader(&SVGFormat::Read); }
};
const Registrar s_registrar;
} // namespace SVGFormatLocal
} // namespace

using namespace SVGFormatLocal;

TextureSource::Data* SVGFormat::Read(void const* bytes, unsigned size)
{
    TiXmlDocument xml;
    if (!XmlDocumentLoader::LoadFromMemory(xml, static_cast<char const*>(bytes), size))
    {
        return nullptr;
    }
    TiXmlElement const* root = xml.FirstChildElement();
    if (root == nullptr)
    {
        return nullptr;
    }
    VectorImageDOM::Document* document = ParseSVG(*root);
    if (document == nullptr)
    {
        return nullptr;
    }
    SmartPtr<AGGImageSource> source(new AGGImageSource);
    source->Init(document, true);

    const VantleRectangleT<float> bounds = document->GetBounds();
    VectorImageSource::View view;
    view.width = PixelSize(bounds.right - bounds.left);
    view.height = PixelSize(bounds.bottom - bounds.top);
    if (view.width == 0 || view.height == 0 ||
        !TextureLimits::Allow(view.width, view.height, u64(view.width) * view.height * kImageBytesPerPixel))
    {
        return nullptr;
    }
    return new SVGData(source, source->Rasterize(view));
}

} // namespace TextureFileFormat
} // namespace Vantle
