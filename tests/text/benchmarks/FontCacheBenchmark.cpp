/*
 * Times how long a fixed run of 10000 glyph fetches takes when the atlas starts empty and when it
 * already holds the images. Both benchmarks take their font from one shared object, which sets up
 * the file system and the font interface on first use, before a timed loop begins. They then run
 * the same layout pass, so the difference between their times is the cost of rendering glyphs into
 * the atlas.
 */
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "text/fonts/FontCacheObjectTTF.h"
#include "text/fonts/FontInterface.h"
#include "text/fonts/GlyphTTF.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Vantle;

namespace
{
const int kGlyphCount = 10000;
const int kSizeSteps = 40;
const float kSmallestSize = 8.0f;
const float kSizeStep = 0.75f;
const u32 kAtlasSize = 2048;

// Text as a menu shows it: letters, digits, punctuation and accented letters.
const char32_t kCharacters[] = U"The quick brown fox jumps over the lazy dog. 0123456789 $1,234,567 "
                               U"ÉCRAN SUIVANT: À bientôt! Ça coûte 15 € - WYRMCRUSHER (+20%) #AV Ty";

struct Fonts
{
    Fonts()
    {
        // Order matters here: the bundle directory is registered with the file manager and the
        // font interface initialised before the font is loaded by its bundle path.
        system = new FileSystem_Direct();
        system->Initialise(VANTLE_BUNDLE_DIR "/", true);
        FileManager::GetInstance()->AddSystem(system, 0xBE7C, 0);
        FontInterface::GetInstance()->Initialize(1.0f, 1.0f, ATLAS_TEXTURE_MODE_LA8);
        FontInterface::GetInstance()->Refresh(kAtlasSize, -1.0f);
        font = FontInterface::GetInstance()->LoadFontCacheObject("fonts/aerobi.ttf", "");
    }

    // Owned by the file manager.
    FileSystem_Direct* system;
    FontCacheObjectTTF* font;
};

Fonts& SharedFonts()
{
    // Built on the first call rather than at program start, so setup runs once, whichever
    // benchmark runs first.
    static Fonts s_fonts;
    return s_fonts;
}

// Lays out kGlyphCount glyphs of changing sizes: fetch (rendering what the atlas lacks), kern
// against the previous glyph, advance the pen. Returns the pen position so nothing is dropped.
float LayOut(FontCacheObjectTTF* font)
{
    // The two literals join into one array; subtracting 1 leaves out its terminating null, which
    // would otherwise be fetched as a character.
    size_t const characterCount = sizeof(kCharacters) / sizeof(kCharacters[0]) - 1;
    float pen = 0.0f;
    std::unique_ptr<GlyphTTF> previous;
    for (int i = 0; i < kGlyphCount; ++i)
    {
        // The size changes every 7 glyphs and repeats after 280: glyphs 0 to 6 are 8.0, glyph 7 is
        // 8.75, and glyphs 273 to 279 reach 8 + 0.75 * 39 = 37.25.
        float const size = kSmallestSize + kSizeStep * float((i / 7) % kSizeSteps);
        std::unique_ptr<GlyphTTF> glyph =
            font->FetchGlyph(u32(kCharacters[i % characterCount]), size, FontCacheObjectTTF::EffectSettings::None());
        // A refused glyph adds no advance, and the glyph before it stays the kerning partner for
        // the next one.
        if (glyph == nullptr)
        {
            continue;
        }
        pen += glyph->GetKerning(previous.get()) + glyph->GetLeftBearing() + glyph->GetWidth() +
               glyph->GetRightBearing();
        previous = std::move(glyph);
    }
    return pen;
}

void BM_LayOutGlyphsCold(benchmark::State& state)
{
    FontCacheObjectTTF* const font = SharedFonts().font;
    for (auto _ : state)
    {
        // Replacing the atlas is kept out of the measured time; each iteration then has to render
        // its images again.
        state.PauseTiming();
        FontInterface::GetInstance()->CreateAtlas();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LayOut(font));
    }
    // Read after the loop, so the counters describe the atlas as the last iteration left it.
    std::vector<std::unique_ptr<TextureAtlasPage>> const& pages = FontInterface::GetInstance()->GetAtlas()->GetPages();
    state.counters["images"] = double(pages.empty() ? 0 : pages.front()->GetIndex().size());
    state.counters["pages"] = double(pages.size());
    state.SetItemsProcessed(state.iterations() * kGlyphCount);
}
BENCHMARK(BM_LayOutGlyphsCold)->Unit(benchmark::kMillisecond);

void BM_LayOutGlyphsWarm(benchmark::State& state)
{
    FontCacheObjectTTF* const font = SharedFonts().font;
    // The untimed pass fills the new atlas with exactly the glyphs and sizes the timed passes ask
    // for.
    FontInterface::GetInstance()->CreateAtlas();
    LayOut(font);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(LayOut(font));
    }
    state.SetItemsProcessed(state.iterations() * kGlyphCount);
}
BENCHMARK(BM_LayOutGlyphsWarm)->Unit(benchmark::kMillisecond);
} // namespace
