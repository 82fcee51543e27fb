/*
 * Draws the inherited point list through Polyline's shared submission, with the path closed.
 */
#include "text/vectorimage/Polygon.h"

namespace Vantle
{
namespace VectorImageDOM
{

void Polygon::Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const
{
    SubmitStateAndPointList(state, renderer, true);
}

} // namespace VectorImageDOM
} // namespace Vantle
