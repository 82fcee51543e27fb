/*
 * Seeds the colour stops with one colour at position 0.
 */
#include "text/fonts/BakedStringEffect.h"

namespace Vantle
{

BakedStringEffect::BakedStringEffect(Colour const& colour)
{
    m_colourStops.push_back(ColourStop(colour, 0.0f));
}

} // namespace Vantle
