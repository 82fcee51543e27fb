/*
 * Checks how a ComponentVisual behaves on a test screen: its defaults, colour inheritance, change
 * marks, text form, cloning and saving. Components largely come from the fixture's Make or
 * MakeWidget and get their values through SetProperty; Load and RunFrame then bring derived state
 * up to date before it is compared. The order matters, since a width set before Load does not yet
 * mark clipping or layout as changed. Components that never join the screen are destroyed by the
 * test that made them.
 */
#include "ui/visual/VisualTestSupport.h"
#include "gamecore/EntityRegistry.h"

#include "definitions/properties/LoadedPropertyGeneric.h"
#include "definitions/properties/SkuLookup.h"
#include "definitions/textforms/Serialization.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/visual/Anchoring.h"
#include "ui/visual/UIDock.h"

#include <memory>
#include <string>

namespace ComponentVisualTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

// TEST_F takes the suite name from the fixture class, so the typedef gives the shared fixture a
// suite name of its own here.
typedef VisualFixture ComponentVisualTest;

TEST_F(ComponentVisualTest, FreshComponentIsAWhiteHundredSquareAtTheOriginClippingItsChildren)
{
    ComponentVisual* component = Make("fresh", nullptr, 0, 0, 100, 100);
    // Created through its type info and not by Make, which is given a position and size, so the
    // values compared below are the component's own defaults.
    ComponentVisual* untouched = static_cast<ComponentVisual*>(ComponentVisual::GetTypeInfoStatic().CreateNew());
    m_screen->AddChild(untouched, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    EXPECT_EQ(GetProperty<float>(untouched, "width"), 100.0f);
    EXPECT_EQ(GetProperty<float>(untouched, "height"), 100.0f);
    EXPECT_EQ(GetProperty<Colour>(untouched, "colour"), Colour::White);
    EXPECT_EQ(GetProperty<_Vector3<float>>(untouched, "position"), _Vector3<float>(0, 0, 0));
    EXPECT_EQ(untouched->GetClientBounds(), VantleRectangleT<float>(0, 0, 100, 100));
    EXPECT_EQ(untouched->GetAnchoring(), QuoinUI::Anchoring::None);
    EXPECT_EQ(untouched->GetDock(), QuoinUI::UIDock::None);
    EXPECT_TRUE(GetProperty<bool>(untouched, "clipsChildren"));
    EXPECT_FALSE(untouched->IsMultiTouchEnabled());
    EXPECT_EQ(GetProperty<_Vector2<float>>(untouched, "percentageSize"), _Vector2<float>(-1, -1));
    EXPECT_EQ(GetProperty<AsciiString>(untouched, "dock"), AsciiString("None"));
    Load();
    RunFrame();
    EXPECT_EQ(component->GetAbsoluteColour(), Colour::White);
    EXPECT_NE(component->FindEvent(AsciiString("OnFirstMultiTouchDownEvent")), nullptr);
    EXPECT_NE(component->FindEvent(AsciiString("OnLastMultiTouchUpEvent")), nullptr);
}

// Colours are packed as ARGB: 0x280A141E is alpha 40, red 10, green 20, blue 30. The own colour is
// the child's, and the expected one is its absolute colour.
struct ColourCase
{
    bool m_inherit;
    u32 m_own;
    u32 m_parent;
    u32 m_expected;
};

TEST_F(ComponentVisualTest, AbsoluteColourCombinesWithTheParentsAsTheTableSays)
{
    // The rows agree with multiplying each channel by the parent's, dividing by 255 and dropping
    // the fraction: 128 * 255 / 255 = 128, but 1 * 1 / 255 = 0. Without inheritance only alpha is
    // combined, 255 * 128 / 255 = 128, and the other channels are the child's own.
    const ColourCase cases[] = {
        {true, 0xFFFFFFFFu, 0x280A141Eu, 0x280A141Eu},   // white under (10, 20, 30, 40)
        {true, 0x80808080u, 0xFFFFFFFFu, 0x80808080u},   // 128 under 255 stays 128
        {true, 0x01010101u, 0x01010101u, 0x00000000u},   // 1 under 1 truncates to 0
        {false, 0xFF112233u, 0x80FFFFFFu, 0x80112233u},  // parent alpha 128 still halves alpha
        {false, 0xFF112233u, 0xFF000000u, 0xFF112233u},  // own red, green and blue
    };
    for (ColourCase const& test : cases)
    {
        ComponentVisual* parent = Make("parent", nullptr, 0, 0, 10, 10);
        ComponentVisual* child = MakeWidget("child", parent, 0, 0, 10, 10);
        SetProperty(parent, "colour", Colour(test.m_parent));
        SetProperty(child, "colour", Colour(test.m_own));
        SetProperty(child, "inheritColour", test.m_inherit);
        Load();
        RunFrame();
        EXPECT_EQ(parent->GetAbsoluteColour(), Colour(test.m_parent));
        EXPECT_EQ(child->GetAbsoluteColour().GetARGB(), test.m_expected) << std::hex << test.m_own << " under " << test.m_parent;
        // Empties the screen and carries out the queued deletions, so that the next row starts
        // without this row's "parent" and "child".
        m_screen->ClearChildren();
        GameCore::Internal::FlushEntityDeleteQueue();
    }
}

TEST_F(ComponentVisualTest, AbsoluteColourWithoutAParentInheritsWhite)
{
    ComponentVisual* lone = static_cast<ComponentVisual*>(ComponentVisual::GetTypeInfoStatic().CreateNew());
    SetProperty(lone, "colour", Colour(0x80102030u));
    // This component is on no screen, so no frame updates it and its colour has to be worked out
    // by a direct call.
    lone->UpdateAbsoluteColour();
    EXPECT_EQ(lone->GetAbsoluteColour().GetARGB(), 0x80102030u);
    GameCore::DestroyEntity(lone);
}

TEST_F(ComponentVisualTest, ColourHookRunsOnlyWhenTheAbsoluteColourChanges)
{
    ComponentVisual* parent = Make("parent", nullptr, 0, 0, 10, 10);
    TestWidget* child = MakeWidget("child", parent, 0, 0, 10, 10);
    Load();
    RunFrame();
    // The first frame may already have counted changes, so later counts are compared with this
    // number and not with zero.
    int const after = child->m_colourChanges;
    SetProperty(child, "colour", Colour(Colour::White));
    RunFrame();
    EXPECT_EQ(child->m_colourChanges, after);
    // Under a black parent every own colour inherits to black: no change to report.
    SetProperty(parent, "colour", Colour(Colour::Black));
    RunFrame();
    int const black = child->m_colourChanges;
    EXPECT_EQ(black, after + 1);
    SetProperty(child, "colour", Colour(0xFF808080u));
    RunFrame();
    EXPECT_EQ(child->m_colourChanges, black);
}

TEST_F(ComponentVisualTest, WidthChangesReachClippingAndLayoutOnlyAfterLoading)
{
    ComponentVisual* component = Make("component", nullptr, 0, 0, 50, 50);
    // These two calls clear the pending marks, so what the checks below see comes from the width
    // change alone.
    component->UpdateClipping();
    component->PerformLayout();
    SetProperty(component, "width", 60.0f);
    EXPECT_FALSE(component->IsClippingChanged());
    EXPECT_TRUE(component->IsLayoutValid());
    Load();
    RunFrame();
    EXPECT_FALSE(component->IsClippingChanged());
    EXPECT_TRUE(component->IsLayoutValid());
    // No frame runs after this change: the property change itself must set both marks, now that
    // the component is loaded.
    SetProperty(component, "width", 70.0f);
    EXPECT_TRUE(component->IsClippingChanged());
    EXPECT_FALSE(component->IsLayoutValid());
}

TEST_F(ComponentVisualTest, StrictSortingOffReachesEveryDescendant)
{
    ComponentVisual* top = Make("top", nullptr, 0, 0, 10, 10);
    ComponentVisual* middle = Make("middle", top, 0, 0, 10, 10);
    ComponentVisual* leaf = Make("leaf", middle, 0, 0, 10, 10);
    // Set on the top component alone; the other two must lose strict sorting through the
    // hierarchy, the leaf from two levels up.
    SetProperty(top, "strictSortChildren", false);
    Load();
    RunFrame();
    EXPECT_FALSE(top->GetStrictSortChildren());
    EXPECT_FALSE(middle->GetStrictSortChildren());
    EXPECT_FALSE(leaf->GetStrictSortChildren());
}

TEST_F(ComponentVisualTest, ToStringNamesEachChildWithTheParentsId)
{
    ComponentVisual* parent = Make("holder", nullptr, 5, 6, 10, 10);
    Make("a", parent, 0, 0, 10, 10);
    Make("b", parent, 0, 0, 10, 10);
    std::string const text = parent->ToString()._GetPtr();
    // Searching backwards from position 0 can match only at the front, so this checks that the
    // text begins with the given lines.
    EXPECT_EQ(text.rfind("ComponentVisual\n{\n  id: \"holder\",\n  AbsolutePosition: ", 0), 0u) << text;
    EXPECT_NE(text.find("    holder[0] = ComponentVisual"), std::string::npos);
    EXPECT_NE(text.find(", // holder[0]\n"), std::string::npos);
    EXPECT_NE(text.find(", // holder[1]\n"), std::string::npos);
    EXPECT_NE(text.find("    \"width\"<"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 1), "}");
}

TEST_F(ComponentVisualTest, StylesMaySetOnlyTheLookOfTheComponent)
{
    ComponentVisual* component = Make("component", nullptr, 0, 0, 10, 10);
    EXPECT_FALSE(component->IsPropertyIncludedInStyle(AsciiString("position")));
    EXPECT_FALSE(component->IsPropertyIncludedInStyle(AsciiString("width")));
    EXPECT_TRUE(component->IsPropertyIncludedInStyle(AsciiString("colour")));
    EXPECT_TRUE(component->IsPropertyIncludedInStyle(AsciiString("layoutMarginsBottom")));
    EXPECT_TRUE(component->IsPropertyIncludedInStyle(AsciiString("BlocksInputFromGame")));
}

TEST_F(ComponentVisualTest, CloneCarriesTheCachedTransformAndColour)
{
    ComponentVisual* component = Make("component", nullptr, 30, 40, 10, 10);
    SetProperty(component, "colour", Colour(0xFF204060u));
    Load();
    RunFrame();
    ComponentVisual* copy = static_cast<ComponentVisual*>(component->Clone());
    ASSERT_NE(copy, nullptr);
    // The copy has been through neither Load nor a frame, so its absolute colour can only come
    // from Clone.
    EXPECT_EQ(copy->GetAbsoluteColour(), component->GetAbsoluteColour());
    EXPECT_EQ(GetProperty<_Vector3<float>>(copy, "position"), _Vector3<float>(30, 40, 0));
    GameCore::DestroyEntity(copy);
}

TEST_F(ComponentVisualTest, DrawOriginCrossesThePivotOnScreen)
{
    ComponentVisual* component = Make("component", nullptr, 30, 40, 10, 10);
    ComponentVisual::VertexList lines;
    component->DrawOrigin(Colour(Colour::Red), lines);
    // Two lines of two points each: one runs along x from 25 to 35, the other along y from 35 to
    // 45, five units either side of (30, 40). Vertex colours are floats on a scale up to 255, not
    // 1.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].x, 25.0f);
    EXPECT_EQ(lines[1].x, 35.0f);
    EXPECT_EQ(lines[2].y, 35.0f);
    EXPECT_EQ(lines[3].y, 45.0f);
    EXPECT_EQ(lines[0].r, 255.0f);
    EXPECT_EQ(lines[0].g, 0.0f);
}

TEST_F(ComponentVisualTest, FocusHighlightProgressComesFromTheHost)
{
    ComponentVisual* component = Make("component", nullptr, 0, 0, 10, 10);
    m_host.m_focusLerp = 0.25f;
    EXPECT_EQ(component->GetDpadFocusLerp(), 0.25f);
    // With no host to ask, the progress falls back to 0.
    QuoinUI::SetVisualComponentHost(nullptr);
    EXPECT_EQ(component->GetDpadFocusLerp(), 0.0f);
}

TEST_F(ComponentVisualTest, SavingAnAnchoredComponentStoresItsAnchorDistancesRounded)
{
    // The UI manager provides the default SKU the value is stored under.
    UserInterfaceManager::GetInstance();
    std::unique_ptr<ComponentInstantiationDefinition> node(ComponentInstantiationDefinition::New());
    ComponentVisual* component = Make("component", nullptr, 0, 0, 10, 10);
    component->SetLoadedData(node.get());
    // Anchoring is still None here, so saving must store no anchor values.
    component->PrepareToSave();
    EXPECT_EQ(node->GetLoadedProperties().GetProperty(AsciiString("anchorValues")), nullptr);
    component->SetAnchoring(QuoinUI::Anchoring::Left);
    // Values are stored rounded to one decimal: 1.26 becomes 1.3, 2.04 becomes 2.0, and -3.25
    // becomes -3.3, the half going away from zero.
    SetProperty(component, "anchorValues", _Vector4<float>(1.26f, 2.04f, -3.25f, 0));
    component->PrepareToSave();
    // The second save finds the property already stored and must leave the same result.
    component->PrepareToSave();
    QuoinUI::LoadedPropertyGeneric const* saved = node->GetLoadedProperties().GetProperty(AsciiString("anchorValues"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(std::string(saved->GetSkuValueAsString(QuoinUI::GetDefaultSku())._GetPtr()),
              std::string(Serialize(_Vector4<float>(1.3f, 2.0f, -3.3f, 0))._GetPtr()));
    // The unique_ptr frees the node when the test body ends, while the component is still on the
    // screen, so the component's pointer to it is cleared first.
    component->SetLoadedData(nullptr);
}

} // namespace ComponentVisualTestLocal
