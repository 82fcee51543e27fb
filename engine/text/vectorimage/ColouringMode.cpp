/*
 * Turns the paint id of a gradient colouring into a pointer, then has that gradient settle its own
 * references; other modes need no lookup.
 */
#include "text/vectorimage/ColouringMode.h"

#include "text/vectorimage/ComplexPaintMethod.h"
#include "text/vectorimage/Document.h"

namespace Vantle
{
namespace VectorImageDOM
{

void ColouringMode::ResolveReferences(Document& document)
{
    if (mode != COLOURINGMODE_PAINTMETHOD)
    {
        return;
    }
    // A pointer already found is kept.
    if (paintMethod == nullptr)
    {
        paintMethod = document.GetPaintMethod(paintId);
    }
    if (paintMethod != nullptr)
    {
        paintMethod->ResolveReferences(document);
    }
}

} // namespace VectorImageDOM
} // namespace Vantle
