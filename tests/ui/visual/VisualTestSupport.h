#pragma once

#include "core/math/VantleRectangleT.h"
#include "definitions/properties/UIPropertyMapEntry.h"
#include "definitions/properties/UIPropertyType.h"
#include "renderer/2D/VertBatchLayer.h"
#include "ui/components/UITouchInfo.h"
#include "ui/visual/ComponentVisual.h"
#include "ui/visual/IVisualComponentHost.h"
#include "ui/widgets/ComponentScreen.h"
#include "uimath/UIConvexHull.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace VisualTestSupport
{

/// Writes a property of the component by name; the type must be the property's.
template <typename T>
void SetProperty(Vantle::Component* component, char const* name, T const& value)
{
    Vantle::UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(Vantle::AsciiString(name));
    ASSERT_NE(entry, nullptr) << name;
    ASSERT_EQ(entry->GetType(), Vantle::UIPropertyType::GetPropertyTypeId<T>()) << name;
    static_cast<Vantle::UIPropertyMapEntry<T>*>(entry)->SetValue(value);
}

/// Reads a property of the component by name; the type must be the property's.
template <typename T>
T GetProperty(Vantle::Component* component, char const* name)
{
    Vantle::UIPropertyMapEntryGeneric* entry = component->GetPropertyPtr(Vantle::AsciiString(name));
    EXPECT_NE(entry, nullptr) << name;
    if (entry == nullptr || entry->GetType() != Vantle::UIPropertyType::GetPropertyTypeId<T>())
        return T();
    return static_cast<Vantle::UIPropertyMapEntry<T>*>(entry)->GetCachedValue();
}

/// A new component of the type with the id, at the position with the size, under the parent.
template <typename T>
T* MakePlaced(Vantle::Component* parent, char const* id, float x, float y, float width, float height)
{
    T* component = static_cast<T*>(T::GetTypeInfoStatic().CreateNew());
    component->SetId(Vantle::AsciiString(id));
    SetProperty(component, "position", _Vector3<float>(x, y, 0.0f));
    SetProperty(component, "width", width);
    SetProperty(component, "height", height);
    parent->AddChild(component, Vantle::GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    return component;
}

/// A screen that stands where the screen widget's viewport arithmetic will: a client area of a
/// given size, scaled onto the device, clipping to the whole device area. It carries the two
/// viewport flags the stretch correction reads.
class TestScreen : public Vantle::ComponentScreen
{
public:
    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    TestScreen();

    /// Client size in workspace units and the scale onto the device.
    void SetViewport(float width, float height, float scaleX, float scaleY);
    void SetMaintainViewportHeight(bool maintain) { SetProperty(this, "maintainViewportHeight", maintain); }
    void SetMaintainViewportWidth(bool maintain) { SetProperty(this, "maintainViewportWidth", maintain); }

    Vantle::VantleRectangleT<float> GetClientBounds() const override { return m_clientBounds; }
    Vantle::VantleRectangleT<float> GetClientSpaceLayoutBounds() const override { return m_clientBounds; }
    Vantle::QuoinUI::Clipping::UIConvexHull const& GetScreenSpaceClippingBounds() const override { return m_hull; }
    Vantle::UIComponentTransform GetLocalTransform() const override { return m_transform; }
    Vantle::UIComponentTransform GetAbsoluteTransform() const override { return m_transform; }
    Vantle::UIComponentTransform GetAbsoluteTransformInverse() const override;
    Vantle::UIComponentTransform CalculateAbsoluteTransform() override { return m_transform; }
    void InvalidateLayout() override { m_layoutValid = false; }
    /// Lays the children out as a screen does: percentages, anchors, docking.
    void Update(float seconds) override;

private:
    bool m_layoutValid = false;
    Vantle::VantleRectangleT<float> m_clientBounds;
    Vantle::UIComponentTransform m_transform;
    Vantle::QuoinUI::Clipping::UIConvexHull m_hull;
};

class TestScreen::Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("VisualTestScreen") {}
    Vantle::GameCore::GameCoreEntity* Create() override;
    Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &TestScreen::GetTypeInfoStatic(); }
};

/// A drawn widget in miniature: it counts the hooks tests watch and draws its own area, clipped
/// by its ancestors, as one flat-coloured polygon.
class TestWidget : public Vantle::ComponentVisual
{
public:
    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    TestWidget();

    void OnAbsoluteColourChanged() override { ++m_colourChanges; }
    void PerformLayout() override
    {
        ++m_layouts;
        ComponentVisual::PerformLayout();
    }
    using ComponentVisual::Draw;
    /// The clipped hull as a fan in the absolute colour, through the matrix.
    void Draw(Vantle::VertBatchLayer& layer, _Matrix44<float> const& matrix) const;

    int m_colourChanges = 0;
    int m_layouts = 0;
};

class TestWidget::Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("VisualTestWidget") {}
    Vantle::GameCore::GameCoreEntity* Create() override;
    Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &TestWidget::GetTypeInfoStatic(); }
};

/// Stands in for the UI manager: a safe zone, live touch records and their owners.
class FakeHost : public Vantle::QuoinUI::IVisualComponentHost
{
public:
    Vantle::VantleRectangleT<float> GetScreenSafeZoneBounds() override { return m_safeZone; }
    Vantle::UITouchInfo const* GetTouchInfo(u32 touchId) override;
    bool RequestTouchOwnership(u32 touchId, Vantle::Component* component) override;
    void DropTouchOwnership(u32 touchId, Vantle::Component* component) override;
    float GetDpadFocusLerp(Vantle::ComponentVisual const*) override { return m_focusLerp; }

    /// A live touch, pressed, at the point.
    Vantle::UITouchInfo& Press(u32 touchId, float x, float y);
    void Release(u32 touchId);
    void Forget(u32 touchId) { m_touches.erase(touchId); }

    Vantle::VantleRectangleT<float> m_safeZone = Vantle::VantleRectangleT<float>(0.0f, 0.0f, 1000.0f, 1000.0f);
    std::map<u32, Vantle::UITouchInfo> m_touches;
    std::map<u32, Vantle::Component*> m_owners;
    float m_focusLerp = 0.0f;
};

/// A test screen of 320 x 240 units at scale 1 with the fake host installed; every component made
/// lies under it and is destroyed with it.
class VisualScene
{
public:
    void CreateScene();
    void DestroyScene();

    /// A visual component with the id, at the position with the size, under the parent (the
    /// screen when null).
    Vantle::ComponentVisual* Make(char const* id, Vantle::Component* parent, float x, float y, float width,
                                  float height);
    TestWidget* MakeWidget(char const* id, Vantle::Component* parent, float x, float y, float width, float height);
    /// Finishes loading the whole tree.
    void Load();
    /// One UI frame as the manager runs it: cached fields and update down the tree, then the
    /// post-update down the tree.
    void RunFrame();

    TestScreen* m_screen = nullptr;
    FakeHost m_host;
};

class VisualFixture : public ::testing::Test, public VisualScene
{
protected:
    void SetUp() override { CreateScene(); }
    void TearDown() override { DestroyScene(); }
};

} // namespace VisualTestSupport
