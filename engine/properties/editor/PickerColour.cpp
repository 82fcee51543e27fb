/*
 * Converts colours between RGB and hue, saturation and brightness. FromHSB takes the hue as a
 * fraction of the circle while HSVfromRGB returns degrees, so Hue() divides by 360 and its result
 * can go straight back into FromHSB. The accessors recompute from the stored RGB on each call, so
 * a grey or black colour reports hue 0 whatever hue it was made from.
 */
#include "properties/editor/PickerColour.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace PickerColourLocal
{
const double kDegreesPerSector = 60.0;
const double kGreenHue = 120.0;
const double kBlueHue = 240.0;
const double kFullCircle = 360.0;
const int kSectors = 6;
} // namespace PickerColourLocal
} // namespace

PickerColour PickerColour::FromHSB(double hue, double saturation, double brightness, double alpha)
{
    using namespace PickerColourLocal;
    if (saturation <= 0.0)
    {
        return PickerColour(brightness, brightness, brightness, alpha);
    }
    double const scaled = hue * kSectors;
    double const sectorStart = std::floor(scaled);
    double const fraction = scaled - sectorStart;
    // The remainder makes hue 1.0 (scaled 6) land in sector 0, the same red as hue 0.
    int const sector = static_cast<int>(sectorStart) % kSectors;
    double const p = brightness * (1.0 - saturation);
    double const q = brightness * (1.0 - saturation * fraction);
    double const t = brightness * (1.0 - saturation * (1.0 - fraction));
    // The remainder keeps the sign of a negative hue: -0.25 scales to -1.5, floors to -2 and
    // becomes sector 4 with fraction 0.5, the same as hue 0.75.
    switch (sector < 0 ? sector + kSectors : sector)
    {
    case 0:
        return PickerColour(brightness, t, p, alpha);
    case 1:
        return PickerColour(q, brightness, p, alpha);
    case 2:
        return PickerColour(p, brightness, t, alpha);
    case 3:
        return PickerColour(p, q, brightness, alpha);
    case 4:
        return PickerColour(t, p, brightness, alpha);
    default:
        return PickerColour(brightness, p, q, alpha);
    }
}

void PickerColour::HSVfromRGB(double red, double green, double blue, double& hue, double& saturation, double& value)
{
    using namespace PickerColourLocal;
    value = std::max({red, green, blue});
    hue = 0.0;
    saturation = 0.0;
    // Black has no hue or saturation, and the divisions below need a value other than 0.
    if (value == 0.0)
    {
        return;
    }
    double const r = red / value;
    double const g = green / value;
    double const b = blue / value;
    // After the division the largest component is 1, so this is also the spread between largest
    // and smallest, which the hue formulas divide by.
    saturation = 1.0 - std::min({r, g, b});
    if (saturation == 0.0)
    {
        return;
    }
    double const largest = std::max({r, g, b});
    if (r == largest)
    {
        hue = kDegreesPerSector * (g - b) / saturation;
        // Reds leaning to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
        if (hue < 0.0)
        {
            hue += kFullCircle;
        }
    }
    else if (g == largest)
    {
        hue = kGreenHue + kDegreesPerSector * (b - r) / saturation;
    }
    else
    {
        hue = kBlueHue + kDegreesPerSector * (r - g) / saturation;
    }
}

double PickerColour::Hue() const
{
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
    HSVfromRGB(red, green, blue, hue, saturation, value);
    return hue / PickerColourLocal::kFullCircle;
}

double PickerColour::Saturation() const
{
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;
    HSVfromRGB(red, green, blue, hue, saturation, value);
    return saturation;
}

double PickerColour::Brightness() const
{
    return std::max({red, green, blue});
}
