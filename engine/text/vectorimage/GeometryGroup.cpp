#include "text/vectorimage/GeometryGroup.h"

#include "text/vectorimage/Bounds.h"

namespace Vantle
{
namespace VectorImageDOM
{
namespace
{
namespace GeometryGroupLocal
{
// A `use` may name one of its own ancestors, and chains of `use` elements can each show the
// one before them twice: walks of the tree stop at this depth and after this many groups, so
// such a file ends in bounded time instead of recursing without end.
const unsigned kMaxGroupDepth = 64;
const unsigned kMaxGroupVisits = 100000;

// Per thread, so that documents are walked on several threads at once without sharing.
thread_local unsigned t_depth = 0;
thread_local unsigned t_visits = 0;

// Holds one level of a walk; Entered() is false when the walk must not go deeper.
class WalkLevel
{
public:
    WalkLevel()
    {
        if (t_depth == 0)
        {
            t_visits = 0;
        }
        ++t_depth;
        ++t_visits;
    }
    ~WalkLevel() { --t_depth; }
    WalkLevel(WalkLevel const&) = delete;
    WalkLevel& operator=(WalkLevel const&) = delete;

    bool Entered() const { return t_depth <= kMaxGroupDepth && t_visits <= kMaxGroupVisits; }
};
} // namespace GeometryGroupLocal
} // namespace

using namespace GeometryGroupLocal;

void GeometryGroup::AddRenderable(Utility::PropagatableReference<IRenderable> child)
{
    m_children.push_back(child);
}

VantleRectangleT<float> GeometryGroup::GetBounds() const
{
    VantleRectangleT<float> box;
    WalkLevel level;
    if (!level.Entered())
    {
        return box;
    }
    for (Utility::PropagatableReference<IRenderable> const& child : m_children)
    {
        if (IRenderable const* element = child.Resolve())
        {
            Bounds::Join(box, element->GetTransformedBounds());
        }
    }
    return box;
}

void GeometryGroup::Render(DrawStateContainer<Utility::ValueOnly> const& state, IRenderer& renderer) const
{
    WalkLevel level;
    if (!level.Entered())
    {
        return;
    }
    const DrawStateContainer<Utility::ValueOnly> merged = MergedState(state);
    for (Utility::PropagatableReference<IRenderable> const& child : m_children)
    {
        if (IRenderable const* element = child.Resolve())
        {
            element->Render(merged, renderer);
        }
    }
}

} // namespace VectorImageDOM
} // namespace Vantle
