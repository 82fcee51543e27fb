/*
 * Converts colours between the packed word, float vectors and the form used for drawing, and
 * blends or darkens them channel by channel. Float results become integers from 0 to 255 in a
 * helper before Pack shifts them into place, so no channel spills into its neighbour.
 */
#include "core/math/Colour.h"

#include <cmath>
#include <cstring>

namespace
{
namespace ColourLocal
{

const float kChannelMax = 255.0f;
const float kDarkerFactor = 0.75f;
const float kRoundHalfUp = 0.5f;

const int kAlphaShift = 24;
const int kRedShift = 16;
const int kGreenShift = 8;
const int kBlueShift = 0;

// Truncates toward zero and clamps to a channel; NaN and negatives give 0. Clamping in float
// first keeps the integer conversion defined for any input.
u32 ChannelFromFloat(float value)
{
    // Written as a negation because a comparison with NaN is false, which brings NaN here too.
    if (!(value > 0.0f))
    {
        return 0;
    }
    if (value >= kChannelMax)
    {
        return 255;
    }
    return static_cast<u32>(value);
}

u32 Pack(u32 red, u32 green, u32 blue, u32 alpha)
{
    // Nothing is masked, so each argument must be at most 255: a red of 256 would set the lowest
    // alpha bit.
    return (alpha << kAlphaShift) | (red << kRedShift) | (green << kGreenShift) | (blue << kBlueShift);
}

u32 LerpChannel(u8 a, u8 b, float t)
{
    // Signed, since b may be the smaller. With a = 10, b = 20 and t = 0.25 the result is 20 - 2.5
    // = 17.5, truncated to 17.
    const int difference = static_cast<int>(b) - static_cast<int>(a);
    return ChannelFromFloat(static_cast<float>(b) - static_cast<float>(difference) * t);
}

u32 DarkerChannel(u8 value)
{
    // Needs no clamp: 255 gives 191.75, truncated to 191. Both 1 and 2 map to themselves, so
    // repeated darkening never brings a non-zero channel to 0.
    return static_cast<u32>(static_cast<float>(value) * kDarkerFactor + kRoundHalfUp);
}

} // namespace ColourLocal
} // namespace

Colour::Colour(Vantle::WebColour::Type colour) : m_argb(Vantle::WebColour::ToARGB(colour))
{
}

Colour::Colour(const _Vector4<float>& rgba)
    : m_argb(ColourLocal::Pack(ColourLocal::ChannelFromFloat(rgba.x), ColourLocal::ChannelFromFloat(rgba.y),
                               ColourLocal::ChannelFromFloat(rgba.z), ColourLocal::ChannelFromFloat(rgba.w)))
{
}

_Vector4<float> Colour::AsVector4() const
{
    return _Vector4<float>(static_cast<float>(GetRed()), static_cast<float>(GetGreen()),
                           static_cast<float>(GetBlue()), static_cast<float>(GetAlpha()));
}

u32 Colour::PlatformColour() const
{
    u8 bytes[sizeof(m_argb)];
    std::memcpy(bytes, &m_argb, sizeof(bytes));
    return static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8) | (static_cast<u32>(bytes[2]) << 16)
           | (static_cast<u32>(bytes[3]) << 24);
}

Colour Colour::Lerp(Colour a, Colour b, float t)
{
    return Colour(ColourLocal::Pack(ColourLocal::LerpChannel(a.GetRed(), b.GetRed(), t),
                                    ColourLocal::LerpChannel(a.GetGreen(), b.GetGreen(), t),
                                    ColourLocal::LerpChannel(a.GetBlue(), b.GetBlue(), t),
                                    ColourLocal::LerpChannel(a.GetAlpha(), b.GetAlpha(), t)));
}

Colour Colour::Lerp(const Colour& other, float t) const
{
    return Lerp(*this, other, t);
}

Colour Colour::GetDarker() const
{
    return Colour(ColourLocal::Pack(ColourLocal::DarkerChannel(GetRed()), ColourLocal::DarkerChannel(GetGreen()),
                                    ColourLocal::DarkerChannel(GetBlue()), GetAlpha()));
}
