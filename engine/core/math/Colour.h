#pragma once

#include "core/base/Types.h"
#include "core/math/Vector4.h"
#include "core/math/WebColour.h"

#include <bit>

static_assert(std::endian::native == std::endian::little,
              "Colour relies on its packed word being stored blue, green, red, alpha in memory");

// Four 8-bit channels packed in one word as 0xAARRGGBB; in memory the bytes are blue, green,
// red, alpha. Channel values run 0 to 255.
class Colour
{
public:
    static const Colour Black;
    static const Colour White;
    static const Colour Red;
    static const Colour Green;
    static const Colour Blue;
    static const Colour Yellow;
    static const Colour Magenta;
    static const Colour Cyan;

    /// Opaque white.
    constexpr Colour() : m_argb(0xFFFFFFFFu) {}
    /// From a packed 0xAARRGGBB value.
    constexpr Colour(unsigned int argb) : m_argb(argb) {}
    /// The named colour's value (white for a value that names no colour).
    Colour(Vantle::WebColour::Type colour);
    /// From (red, green, blue, alpha) on the 0-255 scale; each component is truncated toward
    /// zero and clamped to 0..255 (NaN gives 0).
    explicit Colour(const _Vector4<float>& rgba);

    constexpr u32 GetARGB() const { return m_argb; }
    constexpr u8 GetAlpha() const { return static_cast<u8>(m_argb >> 24); }
    constexpr u8 GetRed() const { return static_cast<u8>(m_argb >> 16); }
    constexpr u8 GetGreen() const { return static_cast<u8>(m_argb >> 8); }
    constexpr u8 GetBlue() const { return static_cast<u8>(m_argb); }

    /// (red, green, blue, alpha) as floats on the 0-255 scale.
    _Vector4<float> AsVector4() const;
    /// The colour's four bytes as one word, the byte at the lowest address in the lowest bits:
    /// the form the drawing code takes. On this little-endian platform it is the packed value.
    u32 PlatformColour() const;

    /// Per channel b - (b - a) * t in float, truncated: t = 0 gives b, t = 1 gives a. Results
    /// outside 0..255 (t outside [0, 1]) are clamped.
    static Colour Lerp(Colour a, Colour b, float t);
    /// Lerp(*this, other, t): t = 0 gives other, t = 1 this colour.
    Colour Lerp(const Colour& other, float t) const;
    /// Red, green and blue each times 0.75, rounded half up; alpha unchanged.
    Colour GetDarker() const;

    constexpr bool operator==(const Colour& o) const { return m_argb == o.m_argb; }
    constexpr bool operator!=(const Colour& o) const { return m_argb != o.m_argb; }

private:
    u32 m_argb;
};

constexpr Colour Colour::Black{0xFF000000u};
constexpr Colour Colour::White{0xFFFFFFFFu};
constexpr Colour Colour::Red{0xFFFF0000u};
constexpr Colour Colour::Green{0xFF00FF00u};
constexpr Colour Colour::Blue{0xFF0000FFu};
constexpr Colour Colour::Yellow{0xFFFFFF00u};
constexpr Colour Colour::Magenta{0xFFFF00FFu};
constexpr Colour Colour::Cyan{0xFF00FFFFu};

// Names the scenegraph and 3D scene use for the same constants.
inline constexpr Colour Colour_White = Colour::White;
inline constexpr Colour Colour_Yellow = Colour::Yellow;
inline constexpr Colour Colour_Magenta = Colour::Magenta;
