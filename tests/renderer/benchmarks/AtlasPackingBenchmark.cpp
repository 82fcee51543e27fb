// Packing 2,000 sprites of mixed sizes into 2048 x 2048 atlas pages, in the order they come and
// largest first (as the atlas tool packs). The "fill" counter is the share of the pages' texels
// that sprites (padding included) cover.

#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasPage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace AtlasPackingBenchmarkLocal
{
const u32 kPageSide = 2048;
const u32 kSpriteCount = 2000;
const u32 kPadding = 1;
const unsigned kSeed = 20261214;

struct Sprite
{
    u32 width;
    u32 height;
};

// Mostly small sprites (icons, glyph-sized pieces), some medium, a few large.
std::vector<Sprite> MixedSprites(bool largestFirst)
{
    std::mt19937 random(kSeed);
    std::vector<Sprite> sprites;
    for (u32 i = 0; i < kSpriteCount; ++i)
    {
        u32 const kind = random() % 10;
        u32 const maxSide = kind < 6 ? 32 : kind < 9 ? 128 : 256;
        u32 const minSide = maxSide / 4;
        u32 const width = minSide + u32(random() % (maxSide - minSide + 1));
        u32 const height = minSide + u32(random() % (maxSide - minSide + 1));
        sprites.push_back({width, height});
    }
    if (largestFirst)
    {
        std::stable_sort(sprites.begin(), sprites.end(), [](Sprite const& a, Sprite const& b) {
            return std::max(a.width, a.height) > std::max(b.width, b.height);
        });
    }
    return sprites;
}

void PackSprites(benchmark::State& state)
{
    std::vector<Sprite> const sprites = MixedSprites(state.range(0) != 0);
    std::vector<u8> const pixels(256 * 256, 0x80);
    double fill = 0.0;
    double pages = 0.0;
    for (auto _ : state)
    {
        Vantle::SmartPtr<Vantle::TextureAtlas> atlas(
            new Vantle::TextureAtlas(kPageSide, kPageSide, kPadding, Vantle::ATLAS_TEXTURE_MODE_A8, false, 1));
        u64 covered = 0;
        for (u32 i = 0; i < sprites.size(); ++i)
        {
            Vantle::TextureAtlasRec* node =
                atlas->AddTexture(pixels.data(), sprites[i].width, sprites[i].height, Vantle::TextureAtlasRecHashType(i + 1, 0));
            if (node != nullptr)
            {
                covered += u64(node->rect[2] - node->rect[0]) * (node->rect[3] - node->rect[1]);
            }
        }
        pages = double(atlas->GetPages().size());
        fill = double(covered) / (pages * kPageSide * kPageSide);
        benchmark::DoNotOptimize(atlas.Get());
    }
    state.counters["pages"] = pages;
    state.counters["fill"] = fill;
}
BENCHMARK(PackSprites)->Arg(0)->Arg(1)->ArgNames({"largestFirst"})->Unit(benchmark::kMillisecond);

} // namespace AtlasPackingBenchmarkLocal
