/*
 * Gathers the visual components below a container and places one of them by its corner, converting
 * the corner offset into an origin-based position.
 */
#include "ui/widgets/layout/LayoutPlacement.h"

#include "ui/components/NamedProperty.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Layout
{

void CollectVisualChildren(Component* parent, bool skipDisabled, std::vector<ComponentVisual*>& out)
{
    // Appends to out without clearing it, so entries from earlier calls stay in front.
    for (Component* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (skipDisabled && !child->IsEnabled())
            continue;
        if (child->IsInstanceOf(ComponentVisual::GetTypeInfoStatic()))
            out.push_back(static_cast<ComponentVisual*>(child));
        else
            CollectVisualChildren(child, skipDisabled, out);
    }
}

void PlaceTopLeft(ComponentVisual& child, _Vector3<float> const& parentOrigin, float x, float y)
{
    _Vector3<float> const origin = child.GetOriginFromPosition();
    // With x 10, a parent origin of 50 and a child origin of 20, the position's x becomes 10 - 50
    // + 20 = -20. Depth is reset to 0.
    SetNamedProperty(&child, "position", _Vector3<float>(x - parentOrigin.x + origin.x, y - parentOrigin.y + origin.y, 0.0f));
}

} // namespace Layout
} // namespace QuoinUI
} // namespace Vantle
