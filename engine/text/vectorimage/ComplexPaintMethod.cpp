/*
 * Completes a gradient from the one it refers to, recursing to the end of the chain before copying
 * anything, and fills what is still unset with defaults.
 */
#include "text/vectorimage/ComplexPaintMethod.h"

#include "text/vectorimage/Document.h"

namespace Vantle
{
namespace VectorImageDOM
{

void ComplexPaintMethod::ResolveReferences(Document& document)
{
    if (referenceId.GetLength() != 0)
    {
        ComplexPaintMethod* base = document.GetPaintMethod(referenceId);
        // Cleared before following it, so a chain that comes back here stops.
        referenceId = AsciiString();
        if (base != nullptr)
        {
            // The base goes first, so values it inherits itself are passed on: with A naming B and
            // B naming C, stops held by C alone reach B, then A.
            base->ResolveReferences(document);
            if (stops.empty() && base != this)
            {
                stops = base->stops;
            }
            if (units == GRADIENTUNITS_UNSET)
            {
                units = base->units;
            }
            if (spreadMethod == SPREADMETHOD_UNSET)
            {
                spreadMethod = base->spreadMethod;
            }
        }
    }
    if (units == GRADIENTUNITS_UNSET)
    {
        units = GRADIENTUNITS_OBJECTBOUNDINGBOX;
    }
    if (spreadMethod == SPREADMETHOD_UNSET)
    {
        spreadMethod = SPREADMETHOD_PAD;
    }
}

} // namespace VectorImageDOM
} // namespace Vantle
