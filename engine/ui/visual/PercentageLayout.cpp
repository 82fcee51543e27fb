/*
 * Lets each direct child, in sibling order, work out its own percentage values; a null component
 * is ignored and grandchildren are not visited.
 */
#include "ui/visual/PercentageLayout.h"

#include "ui/components/Component.h"

namespace Vantle
{
namespace QuoinUI
{
namespace PercentageLayout
{

void LayoutComponent(Component* component)
{
    if (component == nullptr)
        return;
    for (Component* child = component->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->ApplyPercentageValues();
}

} // namespace PercentageLayout
} // namespace QuoinUI
} // namespace Vantle
