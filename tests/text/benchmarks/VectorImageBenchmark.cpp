// Rasterising a 1024 x 1024 vector image of a few hundred paths (filled and stroked curves,
// polygons, circles and gradients), and reading the same SVG text into a document.

#include "core/streams/XmlTextParser.h"
#include "text/vectorimage/AGGImageSource.h"
#include "text/vectorimage/Document.h"
#include "text/vectorimage/SVGParser.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <string>

namespace VectorImageBenchmarkLocal
{
const unsigned kSide = 1024;
const unsigned kPathCount = 300;

// A fixed pseudo-random sequence, so every run draws the same picture.
class Sequence
{
public:
    // A linear congruential step; the unsigned state wraps at 32 bits by design. The lowest 8 bits
    // are dropped because they repeat after short periods. From the initial state 1 the next state
    // is 1103527590, shifted it is 4310654, and a range of 1024 gives 638. The range must be above
    // zero, since it is the divisor.
    int Next(int range)
    {
        m_state = m_state * 1103515245u + 12345u;
        return int((m_state >> 8) % unsigned(range));
    }

private:
    unsigned m_state = 1;
};

// Each call starts its own Sequence from the same state, so both benchmarks work on the same text.
std::string MakeSvg()
{
    Sequence random;
    std::string svg = "<svg viewBox='0 0 1024 1024'><defs>"
                      "<linearGradient id='lin'><stop offset='0' stop-color='#f80'/><stop offset='1' "
                      "stop-color='#08f' stop-opacity='0.6'/></linearGradient>"
                      "<radialGradient id='rad' fx='0.3'><stop offset='0' stop-color='white'/><stop offset='1' "
                      "stop-color='navy'/></radialGradient></defs>";
    // snprintf cuts an element off at 511 characters, so a longer template below needs a larger
    // buffer to stay valid XML.
    char element[512];
    for (unsigned i = 0; i < kPathCount; ++i)
    {
        const int x = random.Next(1024);
        const int y = random.Next(1024);
        const int size = 20 + random.Next(200);
        // The four kinds take turns, which makes 75 of each among the 300 elements.
        switch (i % 4)
        {
        case 0:
            std::snprintf(element, sizeof(element),
                          "<path d='M%d %d c%d %d %d %d %d %d s%d %d %d %d z' fill='rgb(%d,%d,%d)' "
                          "fill-opacity='0.7' stroke='black' stroke-width='2'/>",
                          x, y, size, -size, 2 * size, size, size, 2 * size, -size, size, -size, -size,
                          random.Next(256), random.Next(256), random.Next(256));
            break;
        case 1:
            std::snprintf(element, sizeof(element),
                          "<polygon points='%d,%d %d,%d %d,%d %d,%d' fill='url(#lin)' fill-rule='evenodd'/>", x, y,
                          x + size, y + size / 3, x + size / 4, y + size, x + size / 2, y - size / 2);
            break;
        case 2:
            std::snprintf(element, sizeof(element), "<circle cx='%d' cy='%d' r='%d' fill='url(#rad)'/>", x, y,
                          size / 2);
            break;
        default:
            // The stroke colour is padded to three hex digits, so 10 becomes #00a and still reads
            // as the short colour form.
            std::snprintf(element, sizeof(element),
                          "<path d='M%d %d q%d %d %d 0 a%d %d 30 1 1 %d %d' fill='none' stroke='#%03x' "
                          "stroke-width='%d'/>",
                          x, y, size / 2, -size, size, size / 3, size / 4, -size, size / 2, random.Next(4096),
                          1 + random.Next(6));
            break;
        }
        svg += element;
    }
    return svg + "</svg>";
}

// Returns null when the text is not XML or has no root element. The XML tree is a local and is
// gone on return, so only the document reaches the caller, as a raw pointer: one caller wraps it
// in a unique_ptr, the other passes it to the image source.
Vantle::VectorImageDOM::Document* ParseDocument(std::string const& svg)
{
    TiXmlDocument xml;
    if (!Vantle::XmlTextParser::Parse(xml, svg.c_str(), svg.size()) || xml.FirstChildElement() == nullptr)
    {
        return nullptr;
    }
    return Vantle::ParseSVG(*xml.FirstChildElement());
}

void BM_Rasterise1024(benchmark::State& state)
{
    Vantle::SmartPtr<Vantle::AGGImageSource> source(new Vantle::AGGImageSource);
    source->Init(ParseDocument(MakeSvg()), true);
    // A failed parse shows up here as a null document; it is reported as an error, and returning
    // at once keeps the loop from rasterising nothing.
    if (source->GetDocument() == nullptr)
    {
        state.SkipWithError("the benchmark's SVG did not parse");
        return;
    }
    Vantle::VectorImageSource::View view;
    view.width = kSide;
    view.height = kSide;
    for (auto _ : state)
    {
        Vantle::TextureSource::Data const* image = source->Rasterize(view);
        benchmark::DoNotOptimize(image);
        // Each image is handed back before the next is requested, so the measured time includes
        // releasing it.
        source->DoneWithImage(image);
    }
    // Items are pixels: 1024 * 1024 = 1048576 for each iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_Rasterise1024)->Unit(benchmark::kMillisecond);

void BM_ParseSvg(benchmark::State& state)
{
    // Generated once outside the loop, so building the string is not measured.
    const std::string svg = MakeSvg();
    for (auto _ : state)
    {
        // The document is destroyed at the end of each iteration, so the time covers the XML
        // parse, the conversion and the teardown.
        std::unique_ptr<Vantle::VectorImageDOM::Document> document(ParseDocument(svg));
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(svg.size()));
}
BENCHMARK(BM_ParseSvg)->Unit(benchmark::kMicrosecond);

} // namespace VectorImageBenchmarkLocal

// Defines main, so one source file of the program may hold it; it runs the benchmarks that the
// BENCHMARK macros registered during static initialisation.
BENCHMARK_MAIN();
