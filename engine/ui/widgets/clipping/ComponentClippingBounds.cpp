#include "ui/widgets/clipping/ComponentClippingBounds.h"

#include "gamecore/EntityRegistry.h"
#include "ui/widgets/clipping/ComponentClipper.h"
#include "uimath/Clipping.h"
#include "uimath/UIComponentTransform.h"

#include <algorithm>

namespace Vantle
{

static const u32 kClippingBoundsCategoryBits = 1;
static const int kMinEllipseVertices = 3;
static const int kMaxEllipseVertices = 64;
static const int kDefaultEllipseVertices = 32;
static char const* const kRectangleShape = "Rectangle";
static char const* const kEllipseShape = "ellipse";
/// The properties that move, resize, turn or hide the shape: the clipper must clip again.
static char const* const kPlacementProperties[] = {"position", "rotation",      "width",         "height",
                                                   "scale",    "origin",        "originFromCenter",
                                                   "allowStretchX", "allowStretchY", "enabled", "visible"};

UIComponentTypeInfo& ComponentClippingBounds::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentClippingBounds"), QuoinUI::GenerateCustomTypeId(),
                                          kClippingBoundsCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentClippingBoundsTypeRegistration = ComponentClippingBounds::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentClippingBounds::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentClippingBounds>(ComponentClippingBounds::GetTypeInfoStatic());
}

ComponentClippingBounds::ComponentClippingBounds() : m_shape(SHAPE_RECTANGLE)
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_clippingHullShape, "clippingHullShape", AsciiString(kRectangleShape));
    RegisterProperty(m_clippingHullVertexCount, "clippingHullVertexCount", kDefaultEllipseVertices);
    SetAlwaysCalculateConvexHull(true);
}

void ComponentClippingBounds::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    if (entry == nullptr)
        return;
    if (entry == m_clippingHullShape.first)
        m_shape = m_clippingHullShape.first->GetValue().EqualsI(AsciiString(kEllipseShape)) ? SHAPE_ELLIPSE
                                                                                              : SHAPE_RECTANGLE;
    if (entry == m_clippingHullVertexCount.first)
    {
        int const count = m_clippingHullVertexCount.first->GetValue();
        int const kept = std::clamp(count, kMinEllipseVertices, kMaxEllipseVertices);
        if (kept != count)
            m_clippingHullVertexCount.first->SetValue(kept);
        // The new count is read at the parent's next clipping update.
        return;
    }
    // Only a clipper reads the shape; any other parent clips by its own rectangle.
    Component* parent = GetParent();
    if (parent == nullptr || !parent->IsInstanceOf(ComponentClipper::GetTypeInfoStatic()))
        return;
    bool placement = entry == m_clippingHullShape.first;
    for (char const* name : kPlacementProperties)
        placement = placement || entry == GetPropertyPtr(AsciiString(name));
    if (placement)
        static_cast<ComponentClipper*>(parent)->InvalidateClipping();
}

QuoinUI::Clipping::UIConvexHull const& ComponentClippingBounds::GetClippingConvexHull()
{
    VantleRectangleT<float> const client = GetClientBounds();
    if (m_shape == SHAPE_ELLIPSE)
    {
        unsigned int const count = static_cast<unsigned int>(
            std::clamp(m_clippingHullVertexCount.first->GetValue(), kMinEllipseVertices, kMaxEllipseVertices));
        QuoinUI::Clipping::SetConvexHullFromEllipse(client, count, m_clippingHull);
    }
    else
    {
        QuoinUI::Clipping::SetConvexHullFromRectangle(client, m_clippingHull);
    }
    QuoinUI::Clipping::UIConvexHull local;
    UIComponentTransform::Transform(GetLocalTransform(), m_clippingHull, local);
    m_clippingHull = local;
    return m_clippingHull;
}

} // namespace Vantle
