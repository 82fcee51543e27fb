#pragma once

#include "renderer/texturedata/TextureInfo.h"

namespace Vantle
{

/// Where each target channel of a pixel conversion takes its value from, decided once per
/// conversion from the slot rules: a type's slot holds the last source channel of that type,
/// alpha starts opaque, and a fill rule overrides the slots of the colour types it fills.
class TextureConversionRecipe
{
public:
    /// Where one channel lies in a pixel's big-endian bit string, from the most significant bit.
    struct ChannelPlan
    {
        unsigned offset = 0;
        unsigned bits = 0;
        unsigned type = 0;
    };

    enum RecipeKind : u8
    {
        RECIPE_ZERO = 0,   ///< a slot never written
        RECIPE_OPAQUE = 1, ///< the alpha slot of a source without alpha
        RECIPE_CHANNEL = 2,
        RECIPE_LUMINANCE = 3, ///< R/3 + G/3 + B/3 on 64-bit fractions
    };

    struct Recipe
    {
        RecipeKind kind = RECIPE_ZERO;
        /// The source channel of RECIPE_CHANNEL; -1 otherwise.
        int channel = -1;
    };

    TextureConversionRecipe(TextureInfo::PixelFormat const& from, TextureInfo::PixelFormat const& to);

    /// A narrower target keeps the top bits; a wider one shifts up and fills the new low bits
    /// with ones unless the value is zero, so full scale stays full scale.
    static u64 Rescale(u64 value, unsigned fromBits, unsigned toBits);

    ChannelPlan const& GetSource(unsigned channel) const { return m_from[channel]; }
    ChannelPlan const& GetTarget(unsigned channel) const { return m_to[channel]; }
    Recipe const& GetRecipe(unsigned targetChannel) const { return m_recipes[targetChannel]; }
    /// Full-scale alpha at the target channel's width.
    u64 GetOpaque(unsigned targetChannel) const { return m_opaque[targetChannel]; }
    /// The source channels of R, G and B (-1 for none), which luminance is computed from.
    int GetLuminanceSource(unsigned colour) const { return m_luminanceSources[colour]; }

private:
    ChannelPlan m_from[4];
    ChannelPlan m_to[4];
    Recipe m_recipes[4];
    u64 m_opaque[4];
    int m_luminanceSources[3];
};

} // namespace Vantle
