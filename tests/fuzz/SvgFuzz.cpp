// SVG files as vector images: through the texture reader (natural size, under small picture
// limits so that one input cannot ask for a huge image) and rasterised again for a small rotated
// view, so the reader, the document model and the rasteriser all see every input.
#include "fuzz/support/TextureBlocks.h"
#include "core/streams/XmlDocumentLoader.h"
#include "renderer/texturedata/TextureLimits.h"
#include "text/vectorimage/AGGImageSource.h"
#include "text/vectorimage/Document.h"
#include "text/vectorimage/SVGFormat.h"
#include "text/vectorimage/SVGParser.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
const unsigned kMaxFuzzSide = 256;
const u64 kMaxFuzzBytes = u64(kMaxFuzzSide) * kMaxFuzzSide * 4;
const unsigned kViewSide = 32;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    Vantle::TextureLimits::Set(kMaxFuzzSide, kMaxFuzzBytes);
    std::unique_ptr<Vantle::TextureSource::Data> block(
        Vantle::TextureFileFormat::SVGFormat::Read(data, static_cast<unsigned>(size)));
    if (block)
    {
        FuzzSupport::UseTextureBlock(*block);
    }

    TiXmlDocument xml;
    if (!Vantle::XmlDocumentLoader::LoadFromMemory(xml, reinterpret_cast<char const*>(data), size) ||
        xml.FirstChildElement() == nullptr)
    {
        return 0;
    }
    Vantle::VectorImageDOM::Document* document = Vantle::ParseSVG(*xml.FirstChildElement());
    if (document == nullptr)
    {
        return 0;
    }
    Vantle::SmartPtr<Vantle::AGGImageSource> source(new Vantle::AGGImageSource);
    source->Init(document, true);
    Vantle::VectorImageSource::View view;
    view.width = kViewSide;
    view.height = kViewSide;
    view.matrix = Vantle::VectorImageDOM::Matrix2x3(0.7f, 0.7f, -0.7f, 0.7f, 0.1f, -0.1f);
    Vantle::TextureSource::Data const* image = source->Rasterize(view);
    FuzzSupport::UseTextureBlock(*image);
    source->DoneWithImage(image);
    return 0;
}
