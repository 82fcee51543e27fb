/*
 * Works out, once per pair of pixel formats, how each target channel gets its value. The
 * constructor lays out both formats, compares their colour sets, looks up a fill rule for the
 * colours the source lacks, and turns each target channel into a recipe. It also stores the opaque
 * alpha at each target width and the source channels for luminance, so that a conversion only has
 * to read the results.
 */
#include "renderer/texturedata/TextureConversionRecipe.h"

#include <array>

namespace Vantle
{

namespace
{
namespace TextureConversionRecipeLocal
{
namespace TI = TextureInfo;
typedef TI::ChannelDescription Channel;
typedef TextureConversionRecipe::ChannelPlan ChannelPlan;
typedef TextureConversionRecipe::Recipe Recipe;

const unsigned kSlotCount = 6;
// Full-scale alpha is held at 32 bits and narrowed per target channel: at 8 bits it becomes 255.
const u64 kOpaqueAlpha = 0xFFFFFFFFu;
const unsigned kOpaqueAlphaBits = 32;
const unsigned kRgbBits = 1 | 2 | 4;
const unsigned kLBit = 8;

enum FillKind : u8
{
    // Must remain zero: the rule table is value-initialised, so every key without a rule reads as
    // this.
    FILL_NONE = 0,
    FILL_L_FROM_RGB = 1,
    FILL_FROM_L = 2,
};

/// Colour-type bit of a channel type among R, G, B, L; 0 for the others.
unsigned ColourBit(unsigned type)
{
    switch (type)
    {
    case Channel::CHANNEL_R:
        return 1;
    case Channel::CHANNEL_G:
        return 2;
    case Channel::CHANNEL_B:
        return 4;
    case Channel::CHANNEL_L:
        return kLBit;
    default:
        return 0;
    }
}

/// Fill rules keyed by (source colour bits, missing target colour bits), built once.
std::array<FillKind, 256> const& GetFillRules()
{
    // The low four bits of the key are the source colours, the high four the missing ones. RGB to
    // L is 7 | 0x80 = 0x87; L to RGB is 8 | 0x70 = 0x78. The match is exact, so a source with L
    // and R has no rule.
    static const std::array<FillKind, 256> rules = []() {
        std::array<FillKind, 256> table{};
        table[kRgbBits | (kLBit << 4)] = FILL_L_FROM_RGB;
        // Luminance fills any non-empty set of missing colour channels.
        for (unsigned missing = 1; missing <= kRgbBits; ++missing)
        {
            table[kLBit | (missing << 4)] = FILL_FROM_L;
        }
        return table;
    }();
    return rules;
}

unsigned ColourSet(TI::PixelFormat const& format)
{
    unsigned set = 0;
    for (Channel const& channel : format.channels)
    {
        // A zero-width channel carries no data and must not count as a colour present.
        if (channel.bits != 0)
        {
            set |= ColourBit(channel.type);
        }
    }
    return set;
}

void PlanChannels(TI::PixelFormat const& format, ChannelPlan (&plan)[4])
{
    unsigned offset = 0;
    for (unsigned c = 0; c < 4; ++c)
    {
        plan[c].offset = offset;
        plan[c].bits = format.channels[c].bits;
        plan[c].type = format.channels[c].type;
        offset += format.channels[c].bits;
    }
}

/// The source channel that fills a type's slot: the last one of that type; -1 for none.
int LastChannelOfType(ChannelPlan const (&plan)[4], unsigned type)
{
    int found = -1;
    for (int c = 0; c < 4; ++c)
    {
        if (plan[c].type == type)
        {
            found = c;
        }
    }
    return found;
}

// The order of the tests is the priority: fill rules come before a direct match, and opaque alpha
// is used only when the source has no alpha channel. Whatever falls through keeps the default zero
// recipe.
Recipe MakeRecipe(unsigned type, ChannelPlan const (&from)[4], FillKind fill, unsigned missing)
{
    Recipe recipe;
    if (type >= kSlotCount)
    {
        return recipe;
    }
    if (fill == FILL_L_FROM_RGB && type == Channel::CHANNEL_L)
    {
        recipe.kind = TextureConversionRecipe::RECIPE_LUMINANCE;
        return recipe;
    }
    // Only missing colours take luminance; alpha has no colour bit, so it goes on to the direct
    // match below.
    if (fill == FILL_FROM_L && (missing & ColourBit(type)) != 0)
    {
        int luminance = LastChannelOfType(from, Channel::CHANNEL_L);
        if (luminance >= 0)
        {
            recipe.kind = TextureConversionRecipe::RECIPE_CHANNEL;
            recipe.channel = luminance;
        }
        return recipe;
    }
    int channel = LastChannelOfType(from, type);
    if (channel >= 0)
    {
        recipe.kind = TextureConversionRecipe::RECIPE_CHANNEL;
        recipe.channel = channel;
        return recipe;
    }
    if (type == Channel::CHANNEL_A)
    {
        recipe.kind = TextureConversionRecipe::RECIPE_OPAQUE;
    }
    return recipe;
}
} // namespace TextureConversionRecipeLocal
} // namespace

TextureConversionRecipe::TextureConversionRecipe(TextureInfo::PixelFormat const& from,
                                                 TextureInfo::PixelFormat const& to)
{
    using namespace TextureConversionRecipeLocal;
    // Both layouts must be filled before the loop, because MakeRecipe reads them.
    PlanChannels(from, m_from);
    PlanChannels(to, m_to);
    unsigned sourceColours = ColourSet(from);
    // Both sets fit in four bits, so the combined key stays within the 256 rules.
    unsigned missing = ColourSet(to) & ~sourceColours;
    FillKind fill = GetFillRules()[sourceColours | (missing << 4)];
    for (unsigned c = 0; c < 4; ++c)
    {
        m_recipes[c] = MakeRecipe(m_to[c].type, m_from, fill, missing);
        m_opaque[c] = Rescale(kOpaqueAlpha, kOpaqueAlphaBits, m_to[c].bits);
    }
    m_luminanceSources[0] = LastChannelOfType(m_from, Channel::CHANNEL_R);
    m_luminanceSources[1] = LastChannelOfType(m_from, Channel::CHANNEL_G);
    m_luminanceSources[2] = LastChannelOfType(m_from, Channel::CHANNEL_B);
}

u64 TextureConversionRecipe::Rescale(u64 value, unsigned fromBits, unsigned toBits)
{
    // Without the zero test, widening 0 by three bits would give 7 instead of 0. The width test
    // also avoids a shift by 64, which is undefined, when a 64-bit value goes to no bits.
    if (value == 0 || toBits == 0)
    {
        return 0;
    }
    if (toBits <= fromBits)
    {
        return value >> (fromBits - toBits);
    }
    // The value must fit in `fromBits`, and the shift must stay below 64. From 5 to 8 bits, 16
    // becomes 128 + 7 = 135 and 31 becomes 255.
    unsigned shift = toBits - fromBits;
    return (value << shift) | ((u64(1) << shift) - 1);
}

} // namespace Vantle
