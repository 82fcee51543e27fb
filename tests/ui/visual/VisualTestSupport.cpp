/*
 * Builds a small component tree for UI tests and drives it by hand. CreateScene installs the fake
 * host and then creates the screen; Make and MakeWidget place components under it, Load finishes
 * them, and RunFrame walks the tree once for updates and once more for post-updates. The screen is
 * the root of the transforms and clipping below it, so SetViewport shapes the results tests read
 * from its descendants. The host keeps touch records and touch owners in two maps, which its
 * ownership methods keep in step.
 */
#include "ui/visual/VisualTestSupport.h"

#include "gamecore/EntityRegistry.h"
#include "ui/visual/Anchoring.h"
#include "ui/visual/PercentageLayout.h"
#include "ui/visual/UIDocking.h"
#include "uimath/Clipping.h"

namespace VisualTestSupport
{

using namespace Vantle;

static const u32 kComponentCategoryBits = 1;
static const u32 kVisualCategoryBits = 2;
static const float kFrameSeconds = 1.0f / 60.0f;

// ---------------------------------------------------------------------------------------------
// Screen.

UIComponentTypeInfo& TestScreen::GetTypeInfoStatic()
{
    // Built on the first call. Builder::GetTypeInfo leads back into this function, so it may run
    // only once this initialisation has finished.
    static UIComponentTypeInfo s_typeInfo(AsciiString("VisualTestScreen"), QuoinUI::GenerateCustomTypeId(),
                                          kComponentCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityFromParent,
                                                                                UIComponentTypeInfo::kCapabilityFromParent},
                                          &ComponentScreen::GetContracts, &ComponentScreen::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

GameCore::GameCoreEntity* TestScreen::Builder::Create()
{
    return GameCore::Internal::CreateEntity<TestScreen>(TestScreen::GetTypeInfoStatic());
}

TestScreen::TestScreen()
{
    SetTypeInfo(&GetTypeInfoStatic());
    SetViewport(320.0f, 240.0f, 1.0f, 1.0f);
}

// Client bounds stay in unscaled units while the hull is in device units: 320 x 240 at scale (2,
// 1) gives bounds of 320 x 240 and a hull of 640 x 240.
void TestScreen::SetViewport(float width, float height, float scaleX, float scaleY)
{
    m_clientBounds = VantleRectangleT<float>(0.0f, 0.0f, width, height);
    m_transform.SetPosRotScale(_Vector3<float>(0.0f, 0.0f, 0.0f), 0.0f, _Vector3<float>(scaleX, scaleY, 1.0f));
    QuoinUI::Clipping::SetConvexHullFromRectangle(VantleRectangleT<float>(0.0f, 0.0f, width * scaleX, height * scaleY),
                                                  m_hull);
    // The fields above are written directly, so both tags are advanced by hand; a cache keyed on
    // them would otherwise keep results from the old viewport.
    AdvanceTransformChangeTag();
    AdvanceClippingChangeTag();
    m_layoutValid = false;
}

void TestScreen::Update(float seconds)
{
    ComponentScreen::Update(seconds);
    if (m_layoutValid)
        return;
    QuoinUI::PercentageLayout::LayoutComponent(this);
    QuoinUI::Anchoring::LayoutComponent(this);
    QuoinUI::UIDocking::LayoutComponent(this);
    // Set last, so an InvalidateLayout raised by the three passes themselves does not cause
    // another layout in the next frame.
    m_layoutValid = true;
}

UIComponentTransform TestScreen::GetAbsoluteTransformInverse() const
{
    return UIComponentTransform::GetInverse(m_transform);
}

// ---------------------------------------------------------------------------------------------
// Widget.

UIComponentTypeInfo& TestWidget::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("VisualTestWidget"), QuoinUI::GenerateCustomTypeId(),
                                          kVisualCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityFromParent,
                                                                                UIComponentTypeInfo::kCapabilityFromParent},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

GameCore::GameCoreEntity* TestWidget::Builder::Create()
{
    return GameCore::Internal::CreateEntity<TestWidget>(TestWidget::GetTypeInfoStatic());
}

TestWidget::TestWidget()
{
    SetTypeInfo(&GetTypeInfoStatic());
    // Draw submits nothing without a valid hull, so the calculation is requested for each widget
    // of this type.
    SetAlwaysCalculateConvexHull(true);
}

void TestWidget::Draw(VertBatchLayer& layer, _Matrix44<float> const& matrix) const
{
    QuoinUI::Clipping::UIConvexHull const& hull = GetConvexHull();
    if (!hull.IsValid())
        return;
    // The hull is const, so its vertices are copied before the colour is written into them. Being
    // convex, the outline can go out as a single fan.
    std::vector<VertBatchVertex> fan(hull.GetVertexConstPtr(), hull.GetVertexConstPtr() + hull.GetVertexCount());
    Colour const colour = GetAbsoluteColour();
    for (VertBatchVertex& vertex : fan)
    {
        vertex.r = colour.GetRed();
        vertex.g = colour.GetGreen();
        vertex.b = colour.GetBlue();
        vertex.a = colour.GetAlpha();
    }
    layer.AddTriFan(fan.data(), static_cast<int>(fan.size()), nullptr, nullptr, &matrix, VERTBATCHBLENDMODE_NONE, 0);
}

// ---------------------------------------------------------------------------------------------
// Host.

UITouchInfo const* FakeHost::GetTouchInfo(u32 touchId)
{
    auto found = m_touches.find(touchId);
    return found != m_touches.end() ? &found->second : nullptr;
}

// The first component to ask gets the touch: a repeated request by the owner succeeds and one by
// another component fails. An id may be claimed before it is pressed, in which case Press copies
// the owner into the new record.
bool FakeHost::RequestTouchOwnership(u32 touchId, Component* component)
{
    auto found = m_owners.find(touchId);
    if (found != m_owners.end())
        return found->second == component;
    m_owners[touchId] = component;
    auto live = m_touches.find(touchId);
    if (live != m_touches.end())
        live->second.m_owner = component;
    return true;
}

void FakeHost::DropTouchOwnership(u32 touchId, Component* component)
{
    auto found = m_owners.find(touchId);
    // A component that does not hold the touch cannot take it from the one that does.
    if (found == m_owners.end() || found->second != component)
        return;
    m_owners.erase(found);
    auto live = m_touches.find(touchId);
    if (live != m_touches.end())
        live->second.m_owner = nullptr;
}

UITouchInfo& FakeHost::Press(u32 touchId, float x, float y)
{
    UITouchInfo& touch = m_touches[touchId];
    touch.m_touchId = touchId;
    touch.m_pressed = 1;
    touch.m_position = _Vector2<float>(x, y);
    auto owner = m_owners.find(touchId);
    touch.m_owner = owner != m_owners.end() ? owner->second : nullptr;
    return touch;
}

// Keeps the record and its owner, so a test can still look at the lifted touch. The id should have
// been pressed before, since the lookup would otherwise add a record without its id.
void FakeHost::Release(u32 touchId)
{
    m_touches[touchId].m_pressed = 0;
}

// ---------------------------------------------------------------------------------------------
// Fixture.

void VisualScene::CreateScene()
{
    QuoinUI::SetVisualComponentHost(&m_host);
    m_screen = static_cast<TestScreen*>(TestScreen::GetTypeInfoStatic().CreateNew());
    m_screen->SetId(AsciiString("screen"));
    // Input reaches a component only when every ancestor takes it.
    m_screen->SetIsInputEnabled(true);
}

void VisualScene::DestroyScene()
{
    // The queue is flushed while the host is still installed, so a component that calls the host
    // during its destruction still reaches one. Pointers into the scene are dead afterwards.
    GameCore::DestroyEntity(m_screen);
    GameCore::Internal::FlushEntityDeleteQueue();
    QuoinUI::SetVisualComponentHost(nullptr);
}

ComponentVisual* VisualScene::Make(char const* id, Component* parent, float x, float y, float width, float height)
{
    return MakePlaced<ComponentVisual>(parent != nullptr ? parent : m_screen, id, x, y, width, height);
}

TestWidget* VisualScene::MakeWidget(char const* id, Component* parent, float x, float y, float width, float height)
{
    return MakePlaced<TestWidget>(parent != nullptr ? parent : m_screen, id, x, y, width, height);
}

void VisualScene::Load()
{
    m_screen->FinishLoading(true);
}

// Parents go before their children, so a child is updated against the current state of its
// ancestors. Cached fields are refreshed even where IsUpdating is false, while a disabled child is
// skipped with its whole subtree.
static void UpdateTree(Component* component)
{
    component->UpdateCachedFields();
    if (component->IsUpdating())
        component->Update(kFrameSeconds);
    for (Component* child = component->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->IsEnabled())
            UpdateTree(child);
    }
}

// A separate walk, so no PostUpdate runs until UpdateTree has finished with the whole tree.
static void PostUpdateTree(Component* component)
{
    component->PostUpdate();
    for (Component* child = component->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        if (child->IsEnabled())
            PostUpdateTree(child);
    }
}

void VisualScene::RunFrame()
{
    UpdateTree(m_screen);
    PostUpdateTree(m_screen);
}

} // namespace VisualTestSupport
