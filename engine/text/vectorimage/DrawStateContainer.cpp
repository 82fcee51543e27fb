/*
 * Lays an element's own draw state over the inherited one, touching just the properties whose flag
 * is set, so the rest pass down unchanged.
 */
#include "text/vectorimage/DrawStateContainer.h"

namespace Vantle
{
namespace VectorImageDOM
{

void DrawStateContainer<Utility::ValueAndFlag>::MergeInto(DrawStateContainer<Utility::ValueOnly>& accumulated) const
{
    if (transformSet)
    {
        // Order matters: an accumulated shift of 10 and an own scale of 2 take x = 3 to 16, not
        // 26.
        accumulated.transform = accumulated.transform * transform;
    }
    if (strokeWidthSet)
    {
        accumulated.strokeWidth = strokeWidth;
    }
    if (strokeSet)
    {
        accumulated.stroke = stroke;
    }
    if (fillSet)
    {
        accumulated.fill = fill;
    }
    if (fillOpacitySet)
    {
        accumulated.fillOpacity = fillOpacity;
    }
    if (fillRuleSet)
    {
        accumulated.fillRule = fillRule;
    }
}

} // namespace VectorImageDOM
} // namespace Vantle
