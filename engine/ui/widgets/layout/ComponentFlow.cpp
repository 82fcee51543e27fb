/*
 * Lays children out in a single line in two passes: the first adds up the size of the whole block,
 * the second walks a cursor through it and moves each child. The alignment decides how the space
 * left over in the bounds is split before and after the block. Children are moved but not resized,
 * and only their x and y change. Property changes do not move anything themselves; they invalidate
 * the layout, and PerformLayout reads the properties again.
 */
#include "ui/widgets/layout/ComponentFlow.h"

#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/layout/LayoutPlacement.h"

#include <algorithm>
#include <vector>

namespace Vantle
{

namespace
{
namespace FlowLocal
{
const u32 kFlowCategoryBits = 1;

// Each axis is limited by itself, so (1.5, -0.2) becomes (1, 0).
_Vector2<float> Limited(_Vector2<float> const& value)
{
    return _Vector2<float>(std::clamp(value.x, 0.0f, 1.0f), std::clamp(value.y, 0.0f, 1.0f));
}
} // namespace FlowLocal
} // namespace

UIComponentTypeInfo& ComponentFlow::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentFlow"), QuoinUI::GenerateCustomTypeId(),
                                          FlowLocal::kFlowCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_flowTypeRegistration = ComponentFlow::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentFlow::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentFlow>(ComponentFlow::GetTypeInfoStatic());
}

ComponentFlow::ComponentFlow()
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_contentAlignment, "contentAlignment", _Vector2<float>(0.0f, 0.0f));
    RegisterProperty(m_orientation, "orientation", AsciiString("Horizontal"));
}

void ComponentFlow::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    if (entry == m_contentAlignment.first)
    {
        _Vector2<float> const value = m_contentAlignment.first->GetCachedValue();
        _Vector2<float> const limited = FlowLocal::Limited(value);
        // A write that changes nothing fires nothing, so this ends after one round.
        if (limited.x != value.x || limited.y != value.y)
            m_contentAlignment.first->SetValue(limited);
        InvalidateLayout();
    }
    else if (entry == m_orientation.first)
        InvalidateLayout();
}

void ComponentFlow::PerformLayout()
{
    ComponentVisual::PerformLayout();
    // The base layout has already run here, so a disabled container skips only the lining up of
    // its children.
    if (!IsEnabled())
        return;
    std::vector<ComponentVisual*> children;
    QuoinUI::Layout::CollectVisualChildren(this, true, children);
    if (children.empty())
        return;
    VantleRectangleT<float> const bounds = GetClientSpaceLayoutBounds();
    _Vector2<float> const alignment = FlowLocal::Limited(m_contentAlignment.first->GetCachedValue());
    // Case does not matter, and any text other than "Vertical" gives a row.
    const bool vertical = m_orientation.first->GetCachedValue().EqualsI(AsciiString("Vertical"));
    float totalWidth = 0.0f;
    float totalHeight = 0.0f;
    // Sizes add up along the line, and the largest counts across it. Children of 30 x 10 and 50 x
    // 20 make a block of 80 x 20 in a row, or 50 x 30 in a column.
    for (ComponentVisual* child : children)
    {
        VantleRectangleT<float> const box = child->GetLocalBounds();
        if (vertical)
        {
            totalWidth = std::max(totalWidth, box.Width());
            totalHeight += box.Height();
        }
        else
        {
            totalWidth += box.Width();
            totalHeight = std::max(totalHeight, box.Height());
        }
    }
    // Alignment 0 puts the block at the near edge, 0.5 in the middle and 1 at the far edge. A
    // block 80 wide in bounds 200 wide starts 60 in at 0.5. When the block is larger than the
    // bounds the spare space is negative: in bounds 60 wide it starts at -10 and sticks out
    // equally on both sides.
    const float startX = bounds.left + (bounds.Width() - totalWidth) * alignment.x;
    const float startY = bounds.top + (bounds.Height() - totalHeight) * alignment.y;
    float cursorX = startX;
    float cursorY = startY;
    for (ComponentVisual* child : children)
    {
        VantleRectangleT<float> const box = child->GetLocalBounds();
        float targetX = cursorX;
        float targetY = cursorY;
        if (vertical)
        {
            // Centred in the block, not in the bounds: a child 30 wide in a column 50 wide sits 10
            // in from the block's left edge.
            targetX = startX + (totalWidth - box.Width()) * 0.5f;
            cursorY = targetY + box.Height();
        }
        else
        {
            targetY = startY + (totalHeight - box.Height()) * 0.5f;
            cursorX = targetX + box.Width();
        }
        // Moving by the difference lands the corner of the bounds whatever the child's origin.
        _Vector3<float> const position = GetNamedProperty<_Vector3<float>>(child, "position");
        // With position.x 12, box.left 5 and a target of 60, the new x is 67, which shifts the box
        // by 55 onto the target.
        SetNamedProperty(child, "position",
                         _Vector3<float>(position.x + targetX - box.left, position.y + targetY - box.top, position.z));
    }
}

} // namespace Vantle
