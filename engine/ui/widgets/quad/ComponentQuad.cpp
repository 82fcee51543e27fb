/*
 * Draws a rectangle whose four corner colours blend across it, after clipping.
 * GetLocalSpaceClippingBounds writes the corner colours into the hull, PostUpdate tints the
 * clipped hull into m_vertices, and Draw hands that fan to the layer. A colour change only marks
 * the clipping as changed, so it reaches the screen through the next clipping pass and the
 * PostUpdate that follows.
 */
#include "ui/widgets/quad/ComponentQuad.h"

#include "core/math/Vector4.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "renderer/2D/VertBatchLayer.h"
#include "uimath/Clipping.h"
#include "uimath/UIConvexHull.h"

namespace Vantle
{

static const u32 kQuadCategoryBits = 1;
static const u32 kQuadCorners = 4;
static const float kChannelScale = 1.0f / 255.0f;

// ---------------------------------------------------------------------------------------------
// Type registration.

UIComponentTypeInfo& ComponentQuad::GetTypeInfoStatic()
{
    // Built on the first call, so static initialisers elsewhere can ask for it in any order.
    // Asking for the parent's record here makes that one exist first.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentQuad"), QuoinUI::GenerateCustomTypeId(),
                                          kQuadCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes,
                                                                                UIComponentTypeInfo::kCapabilityYes},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentQuadTypeRegistration = ComponentQuad::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentQuad::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentQuad>(ComponentQuad::GetTypeInfoStatic());
}

ComponentQuad::ComponentQuad()
{
    Colour const white(Colour::White);
    // White is the neutral default: the tint then passes through unchanged, as 255 * 255 / 255 is
    // 255.
    RegisterProperty(m_colourTopLeft, "colourTopLeft", white);
    RegisterProperty(m_colourTopRight, "colourTopRight", white);
    RegisterProperty(m_colourBottomRight, "colourBottomRight", white);
    RegisterProperty(m_colourBottomLeft, "colourBottomLeft", white);
    m_vertices.Reserve(kQuadCorners);
    // The fan is built from the own clipped hull, which the base computes only on request when the
    // quad does not clip its children.
    SetAlwaysCalculateConvexHull(true);
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentQuad::~ComponentQuad() = default;

// ---------------------------------------------------------------------------------------------
// Reactions and update.

void ComponentQuad::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    // The base sees every change, including a null entry and those made while loading, which the
    // check below drops.
    ComponentVisual::OnPropertyChanged(entry);
    if (entry == nullptr || !GetFinishedLoading())
        return;
    // The colours live in the hull: rebuild it, and with it the fan, at the next clipping pass.
    if (entry == m_colourTopLeft.first || entry == m_colourTopRight.first || entry == m_colourBottomRight.first ||
        entry == m_colourBottomLeft.first)
        SetClippingChanged(true);
}

void ComponentQuad::Update(float seconds)
{
    ComponentVisual::Update(seconds);
}

// Stores the colour untinted. The tint is applied in PostUpdate, so a new absolute colour needs no
// new hull.
static void SetCornerColour(VertBatchVertex& vertex, Colour const& colour)
{
    _Vector4<float> const c = colour.AsVector4();
    vertex.r = c.x;
    vertex.g = c.y;
    vertex.b = c.z;
    vertex.a = c.w;
}

void ComponentQuad::GetLocalSpaceClippingBounds(QuoinUI::Clipping::UIConvexHull& hull) const
{
    QuoinUI::Clipping::SetConvexHullFromRectangle(GetClientBounds(), 0.0f, 0.0f, 1.0f, 1.0f, hull);
    // The indices below need exactly four corners; any other hull keeps its vertices as they are.
    if (hull.GetVertexCount() != kQuadCorners)
        return;
    // Runs from the top left through top right and bottom right to bottom left, and must match the
    // order in which the rectangle fills the hull.
    SetCornerColour(hull[0], m_colourTopLeft.first->GetCachedValue());
    SetCornerColour(hull[1], m_colourTopRight.first->GetCachedValue());
    SetCornerColour(hull[2], m_colourBottomRight.first->GetCachedValue());
    SetCornerColour(hull[3], m_colourBottomLeft.first->GetCachedValue());
}

void ComponentQuad::PostUpdate()
{
    ComponentVisual::PostUpdate();
    // Cleared before the validity test, so an invalid hull leaves an empty fan that Draw skips,
    // not the last one.
    m_vertices.Clear();
    QuoinUI::Clipping::UIConvexHull const& hull = GetConvexHull();
    if (!hull.IsValid())
        return;
    u32 const count = hull.GetVertexCount();
    _Vector4<float> const tint = GetAbsoluteColour().AsVector4();
    // Clipping can add corners: cutting one off a rectangle leaves five.
    m_vertices.Reserve(count);
    // The hull is filled in reverse so the fan winds the way the batches expect.
    for (u32 i = 0; i < count; ++i)
    {
        // A copy, so the hull keeps its untinted colours and the tint does not build up over
        // updates. With four corners, the order is 3, 2, 1, 0.
        VertBatchVertex vertex = hull[count - 1 - i];
        vertex.r = tint.x * vertex.r * kChannelScale;
        vertex.g = tint.y * vertex.g * kChannelScale;
        vertex.b = tint.z * vertex.b * kChannelScale;
        vertex.a = tint.w * vertex.a * kChannelScale;
        m_vertices.PushVertex(vertex);
    }
}

void ComponentQuad::Draw(VertBatchLayer* layer)
{
    if (layer == nullptr || m_vertices.GetCount() == 0 || GetAbsoluteColour().GetAlpha() == 0)
        return;
    layer->AddTriFan(m_vertices.GetVertices(), static_cast<int>(m_vertices.GetCount()), nullptr, nullptr, nullptr,
                     VERTBATCHBLENDMODE_ALPHA, 0);
}

} // namespace Vantle
