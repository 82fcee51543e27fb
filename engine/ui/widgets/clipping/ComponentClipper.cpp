/*
 * Works out the region to which a component clips: its client rectangle, narrowed by an optional
 * bounds child. The child is adopted when it is added, or created in the editor, and forgotten
 * when removed. Each change of that child marks the clipping as changed, and
 * GetLocalSpaceClippingBounds reads the pointer when the hull is asked for.
 */
#include "ui/widgets/clipping/ComponentClipper.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "ui/widgets/clipping/ComponentClippingBounds.h"
#include "uimath/Clipping.h"

namespace Vantle
{

static const u32 kClipperCategoryBits = 1;
static char const* const kClippingBoundsId = "clippingBounds";
static char const* const kClipsChildrenProperty = "clipsChildren";

UIComponentTypeInfo& ComponentClipper::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentClipper"), QuoinUI::GenerateCustomTypeId(),
                                          kClipperCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentClipperTypeRegistration = ComponentClipper::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentClipper::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentClipper>(ComponentClipper::GetTypeInfoStatic());
}

ComponentClipper::ComponentClipper() : m_clippingBounds(nullptr)
{
    SetTypeInfo(&GetTypeInfoStatic());
    SetAlwaysCalculateConvexHull(true);
}

void ComponentClipper::OnCreatedInEditor()
{
    ComponentVisual::OnCreatedInEditor();
    GameCore::GameCoreEntity* child =
        GetOrCreateChild(IDString(kClippingBoundsId), ComponentClippingBounds::GetTypeInfoStatic());
    // Assigned directly, so a bounds child that already existed is taken up as well as a new one.
    if (child != nullptr)
        m_clippingBounds = static_cast<ComponentClippingBounds*>(child);
    SetClippingChanged(true);
    UIPropertyMapEntryGeneric* clips = GetPropertyPtr(AsciiString(kClipsChildrenProperty));
    // Clipping is switched on through the property found by name; the type test guards the cast.
    if (clips != nullptr && clips->GetType() == UIPropertyType::UIPT_bool)
        static_cast<UIPropertyMapEntry<bool>*>(clips)->SetValue(true);
}

void ComponentClipper::OnChildAdded(Component* child)
{
    ComponentVisual::OnChildAdded(child);
    // The first bounds child wins: further ones are ignored while one is held. The instance test
    // makes the cast below valid.
    if (m_clippingBounds != nullptr || child == nullptr || !child->IsInstanceOf(ComponentClippingBounds::GetTypeInfoStatic()))
        return;
    m_clippingBounds = static_cast<ComponentClippingBounds*>(child);
    SetClippingChanged(true);
}

void ComponentClipper::OnChildRemoved(Component* child)
{
    ComponentVisual::OnChildRemoved(child);
    if (child == nullptr || child != m_clippingBounds)
        return;
    // This is a raw pointer, so it must be cleared here; otherwise later hull requests would go
    // through a child that is no longer part of this component.
    m_clippingBounds = nullptr;
    SetClippingChanged(true);
}

void ComponentClipper::GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const
{
    // The client rectangle is the starting point, and the whole answer when the bounds child is
    // absent, disabled or hidden.
    QuoinUI::Clipping::SetConvexHullFromRectangle(GetClientBounds(), hull);
    if (m_clippingBounds == nullptr || !m_clippingBounds->IsEnabled() || !m_clippingBounds->IsVisible())
        return;
    // Copied because `hull` also receives the result, and the input must not change while it is
    // being written. With a client area from 0 to 100 in x and bounds from 20 to 150, 20 to 100
    // remains.
    QuoinUI::Clipping::UIConvexHull const own = hull;
    QuoinUI::Clipping::UIConvexHull::GetIntersection(own, m_clippingBounds->GetClippingConvexHull(), hull);
}

} // namespace Vantle
