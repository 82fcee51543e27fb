#pragma once

#include "core/base/Types.h"
#include "core/math/Colour.h"

#include <utility>
#include <vector>

namespace Vantle
{

/// What a laid-out string re-applies after every rebuild: its alpha and its colour stops.
class BakedStringEffect
{
public:
    /// One colour at a position from the top (0) to the bottom (1) of the string.
    typedef std::pair<Colour, float> ColourStop;

    /// The colour becomes the first stop, at position 0.
    explicit BakedStringEffect(Colour const& colour);

    u8 m_alpha = 255;
    bool m_alphaSet = false;
    std::vector<ColourStop> m_colourStops;
};

} // namespace Vantle
