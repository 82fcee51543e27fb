/*
 * Checks how components get their geometry from percentages, anchors and docks, and how the anchor
 * and dock names convert to values and back. Most tests build a small tree, set properties, call
 * Load and run a frame, then read the resulting bounds or properties. Whether a change comes
 * before or after Load matters, because a loaded component records anchor distances and restores
 * backed-up geometry. Tests that loop over cases empty the screen after each one, so that no case
 * sees the components of another.
 */
#include "ui/visual/VisualTestSupport.h"
#include "gamecore/EntityRegistry.h"

#include "gamecore/EntityRegistry.h"
#include "ui/visual/Anchoring.h"
#include "ui/visual/UIDock.h"
#include "ui/visual/UIDocking.h"

#include <cmath>
#include <string>

namespace VisualLayoutTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;
namespace Anchoring = QuoinUI::Anchoring;

// The alias gives these tests a suite name of their own while they use the shared fixture
// unchanged.
typedef VisualFixture VisualLayoutTest;

// Each axis is switched on by itself: the width becomes 50% of 200 = 100 and y becomes 25% of 400
// = 100. The -1 on a switched-off axis is never applied, so the height stays 40 and x stays 7.
TEST_F(VisualLayoutTest, PercentageSizeTakesItsShareOfTheParentAndLeavesTheOtherAxis)
{
    ComponentVisual* parent = Make("parent", nullptr, 0, 0, 200, 400);
    ComponentVisual* child = Make("child", parent, 7, 9, 30, 40);
    SetProperty(child, "percentageSizeEnabledX", true);
    SetProperty(child, "percentageSize", _Vector2<float>(50, -1));
    SetProperty(child, "percentagePositionEnabledY", true);
    SetProperty(child, "percentagePosition", _Vector2<float>(-1, 25));
    Load();
    RunFrame();
    EXPECT_EQ(GetProperty<float>(child, "width"), 100.0f);
    EXPECT_EQ(GetProperty<float>(child, "height"), 40.0f);
    EXPECT_EQ(GetProperty<_Vector3<float>>(child, "position"), _Vector3<float>(7, 100, 0));
}

// The share is taken of the space between the margins, 200 - 10 - 10 = 180, and position 0% means
// the inner edge of the left margin, x = 10.
TEST_F(VisualLayoutTest, PercentagesInsideMarginsShrinkByTheMargins)
{
    ComponentVisual* parent = Make("parent", nullptr, 0, 0, 200, 100);
    parent->SetLayoutMargins(VantleRectangleT<float>(10, 10, 10, 10));
    ComponentVisual* child = Make("child", parent, 0, 0, 30, 40);
    SetProperty(child, "percentageSizeEnabledX", true);
    SetProperty(child, "percentageSize", _Vector2<float>(100, -1));
    SetProperty(child, "percentagePositionEnabledX", true);
    SetProperty(child, "percentagePosition", _Vector2<float>(0, -1));
    SetProperty(child, "percentageUseMargins", true);
    Load();
    RunFrame();
    EXPECT_EQ(GetProperty<float>(child, "width"), 180.0f);
    EXPECT_EQ(GetProperty<_Vector3<float>>(child, "position").x, 10.0f);
}

TEST_F(VisualLayoutTest, DegenerateParentsNeverGiveNonFiniteGeometry)
{
    struct Case
    {
        float m_parentWidth;
        float m_margin;
        float m_percent;
    };
    // The parents are in turn empty, used up exactly by margins of 100 + 100 = 200, and overdrawn
    // by margins of 300. The case with 0 percent shrinks the child to nothing instead, which
    // leaves the grandchild an empty parent.
    const Case cases[] = {{0, 0, 50}, {0, 0, 100}, {200, 100, 100}, {200, 0, 0}, {200, 150, 50}};
    for (Case const& test : cases)
    {
        ComponentVisual* parent = Make("parent", nullptr, 0, 0, test.m_parentWidth, test.m_parentWidth);
        parent->SetLayoutMargins(VantleRectangleT<float>(test.m_margin, test.m_margin, test.m_margin, test.m_margin));
        ComponentVisual* child = Make("child", parent, 0, 0, 30, 40);
        SetProperty(child, "percentageSizeEnabledX", true);
        SetProperty(child, "percentageSizeEnabledY", true);
        SetProperty(child, "percentageSize", _Vector2<float>(test.m_percent, test.m_percent));
        SetProperty(child, "percentageUseMargins", true);
        SetProperty(child, "anchor", AsciiString("Left, Right"));
        ComponentVisual* grandchild = Make("grandchild", child, 0, 0, 10, 10);
        SetProperty(grandchild, "allowStretchX", false);
        Load();
        RunFrame();
        // The second frame lays out again from the results of the first, where a non-finite value
        // would spread.
        RunFrame();
        for (ComponentVisual* component : {child, grandchild})
        {
            VantleRectangleT<float> const bounds = component->GetScreenBounds();
            EXPECT_TRUE(std::isfinite(bounds.left) && std::isfinite(bounds.right) && std::isfinite(bounds.top) &&
                        std::isfinite(bounds.bottom))
                << test.m_parentWidth << " " << test.m_margin << " " << test.m_percent;
        }
        // The same names are used in the next case, so the old components leave the screen and the
        // delete queue is emptied first.
        m_screen->ClearChildren();
        GameCore::Internal::FlushEntityDeleteQueue();
    }
}

// The anchored parent spans 10 to 310 and 10 to 230, so it is 300 wide and the child gets 50% of
// that, 150.
TEST_F(VisualLayoutTest, LayoutsThatFeedEachOtherSettleWithinAFrame)
{
    // The child's percentage size moves with the parent, whose anchors move with the screen, and
    // every write invalidates the layout above it: each pass still runs once per frame.
    TestWidget* parent = MakeWidget("parent", nullptr, 0, 0, 100, 100);
    SetProperty(parent, "anchor", AsciiString("Top, Left, Right, Bottom"));
    SetProperty(parent, "anchorValues", _Vector4<float>(10, 10, -10, -10));
    TestWidget* child = MakeWidget("child", parent, 0, 0, 10, 10);
    SetProperty(child, "percentageSizeEnabledX", true);
    SetProperty(child, "percentageSizeEnabledY", true);
    SetProperty(child, "percentageSize", _Vector2<float>(50, 50));
    SetProperty(child, "anchor", AsciiString("Right"));
    Load();
    RunFrame();
    EXPECT_LE(parent->m_layouts, 2);
    EXPECT_EQ(parent->GetLocalBounds(), VantleRectangleT<float>(10, 10, 310, 230));
    EXPECT_EQ(GetProperty<float>(child, "width"), 150.0f);
    // The count is taken after the first frame, so the limit of 4 covers just the two further
    // frames, at two layouts each. A layout that kept invalidating itself would go over it.
    int const layouts = parent->m_layouts;
    RunFrame();
    RunFrame();
    EXPECT_LE(parent->m_layouts - layouts, 4);
}

// The values are offsets in the order left, top, right, bottom, each from the parent's edge of the
// same name. Right and bottom offsets are therefore negative for a child inside its parent.
struct AnchorCase
{
    char const* m_anchor;
    _Vector4<float> m_values;
    VantleRectangleT<float> m_expected;
};

// One anchor moves the child and two opposite ones stretch it. With "Right" the right edge is 200
// - 5 = 195 and the width of 50 puts the left at 145; with "Left, Right" the child runs from 5 to
// 195. An axis without an anchor keeps its place and size.
TEST_F(VisualLayoutTest, AnchorsKeepTheirDistancesToTheParentsEdges)
{
    // Parent 200 x 100; the child starts at (30, 20), 50 x 40.
    const AnchorCase cases[] = {
        {"Left", {5, 0, 0, 0}, {5, 20, 55, 60}},
        {"Left, Right", {5, 0, -5, 0}, {5, 20, 195, 60}},
        {"Right", {0, 0, -5, 0}, {145, 20, 195, 60}},
        {"Top", {0, 3, 0, 0}, {30, 3, 80, 43}},
        {"Bottom", {0, 0, 0, -4}, {30, 56, 80, 96}},
        {"Top, Bottom", {0, 3, 0, -4}, {30, 3, 80, 96}},
        {"Top, Left, Right, Bottom", {1, 2, -3, -4}, {1, 2, 197, 96}},
    };
    for (AnchorCase const& test : cases)
    {
        ComponentVisual* parent = Make("parent", nullptr, 0, 0, 200, 100);
        ComponentVisual* child = Make("child", parent, 30, 20, 50, 40);
        // Values and anchor are both set before Load, so the given distances are used as they
        // stand. SetAnchoring on a loaded, enabled component replaces them with measured ones.
        SetProperty(child, "anchorValues", test.m_values);
        SetProperty(child, "anchor", AsciiString(test.m_anchor));
        Load();
        RunFrame();
        EXPECT_EQ(child->GetLocalBounds(), test.m_expected) << test.m_anchor;
        m_screen->ClearChildren();
        GameCore::Internal::FlushEntityDeleteQueue();
    }
}

// All four distances are recorded, not just those of the flagged edges: the right one is 30 + 50 -
// 200 = -120 and the bottom one 20 + 40 - 100 = -40. The disabled component takes the call but
// keeps its old values.
TEST_F(VisualLayoutTest, AnchoringAfterLoadingRecordsTheDistancesOfAnEnabledComponentOnly)
{
    ComponentVisual* parent = Make("parent", nullptr, 0, 0, 200, 100);
    ComponentVisual* child = Make("child", parent, 30, 20, 50, 40);
    ComponentVisual* disabled = Make("disabled", parent, 30, 20, 50, 40);
    SetProperty(disabled, "anchorValues", _Vector4<float>(1, 2, 3, 4));
    SetProperty(disabled, "enabled", false);
    Load();
    RunFrame();
    child->SetAnchoring(Anchoring::Combine(Anchoring::Left, Anchoring::Bottom, 0, 0));
    EXPECT_EQ(GetProperty<AsciiString>(child, "anchor"), AsciiString("Left, Bottom"));
    EXPECT_EQ(GetProperty<_Vector4<float>>(child, "anchorValues"), _Vector4<float>(30, 20, -120, -40));
    disabled->SetAnchoring(Anchoring::Left);
    EXPECT_EQ(GetProperty<_Vector4<float>>(disabled, "anchorValues"), _Vector4<float>(1, 2, 3, 4));
}

// Writing the position does not record anything by itself, and neither does an edit notice for the
// colour. Only the notice for the position does: 150 - 200 = -50 and 60 - 100 = -40. With the old
// right distance of 0, the next frame would have pulled the child to x = 150.
TEST_F(VisualLayoutTest, EditorMovesRecordNewAnchorDistances)
{
    ComponentVisual* parent = Make("parent", nullptr, 0, 0, 200, 100);
    ComponentVisual* child = Make("child", parent, 30, 20, 50, 40);
    SetProperty(child, "anchor", AsciiString("Right"));
    Load();
    RunFrame();
    SetProperty(child, "position", _Vector3<float>(100, 20, 0));
    child->OnPropertyEdited(child->GetPropertyPtr(AsciiString("colour")));
    EXPECT_EQ(GetProperty<_Vector4<float>>(child, "anchorValues").z, 0.0f);
    child->OnPropertyEdited(child->GetPropertyPtr(AsciiString("position")));
    EXPECT_EQ(GetProperty<_Vector4<float>>(child, "anchorValues"), _Vector4<float>(100, 20, -50, -40));
    RunFrame();
    EXPECT_EQ(child->GetLocalBounds(), VantleRectangleT<float>(100, 20, 150, 60));
}

// The first rectangle differs by about 0.05 in position and size, so nothing is written. This
// keeps rounding errors from counting as changes. The second differs by whole units and sets
// position, width (90 - 10 = 80) and height (70 - 20 = 50).
TEST_F(VisualLayoutTest, SetLocalBoundsIgnoresDifferencesBelowATenth)
{
    ComponentVisual* child = Make("child", nullptr, 30, 20, 50, 40);
    child->SetLocalBounds(VantleRectangleT<float>(30.05f, 19.95f, 80.04f, 60.0f));
    EXPECT_EQ(GetProperty<_Vector3<float>>(child, "position"), _Vector3<float>(30, 20, 0));
    EXPECT_EQ(GetProperty<float>(child, "width"), 50.0f);
    child->SetLocalBounds(VantleRectangleT<float>(10, 20, 90, 70));
    EXPECT_EQ(GetProperty<_Vector3<float>>(child, "position"), _Vector3<float>(10, 20, 0));
    EXPECT_EQ(GetProperty<float>(child, "width"), 80.0f);
    EXPECT_EQ(GetProperty<float>(child, "height"), 50.0f);
}

// No width can be worked out from the bounds through a scale of 0. The call then leaves the
// position alone as well, rather than applying half of the change.
TEST_F(VisualLayoutTest, SetLocalBoundsLeavesAComponentScaledToNothingAlone)
{
    ComponentVisual* child = Make("child", nullptr, 30, 20, 50, 40);
    SetProperty(child, "scale", _Vector3<float>(0, 1, 1));
    child->SetLocalBounds(VantleRectangleT<float>(0, 0, 10, 10));
    EXPECT_EQ(GetProperty<float>(child, "width"), 50.0f);
    EXPECT_EQ(GetProperty<_Vector3<float>>(child, "position"), _Vector3<float>(30, 20, 0));
}

// An invalidation only marks the layout as due, so two before the same frame cost one pass.
TEST_F(VisualLayoutTest, InvalidatingTwiceBeforeAnUpdateLaysOutOnce)
{
    TestWidget* widget = MakeWidget("widget", nullptr, 0, 0, 50, 50);
    Load();
    RunFrame();
    int const before = widget->m_layouts;
    widget->InvalidateLayout();
    widget->InvalidateLayout();
    RunFrame();
    EXPECT_EQ(widget->m_layouts, before + 1);
}

// An unknown number and a name in the wrong case both end as Invalid, and the text property
// follows the number. Setting the property reaches GetDock at once, without a frame in between.
TEST_F(VisualLayoutTest, UnknownDocksBecomeInvalidAndAreWrittenBack)
{
    ComponentVisual* child = Make("child", nullptr, 0, 0, 50, 50);
    child->SetDock(20);
    EXPECT_EQ(child->GetDock(), QuoinUI::UIDock::Invalid);
    EXPECT_EQ(GetProperty<AsciiString>(child, "dock"), AsciiString("Invalid"));
    SetProperty(child, "dock", AsciiString("Fill"));
    EXPECT_EQ(child->GetDock(), QuoinUI::UIDock::Fill);
    SetProperty(child, "dock", AsciiString("fill"));
    EXPECT_EQ(child->GetDock(), QuoinUI::UIDock::Invalid);
}

// The geometry held at loading, (10, 20) and 50 x 60, is what both setters go back to. Changes
// made in between, such as the width of 99 and the height of 5, are lost when the dock or
// anchoring changes.
TEST_F(VisualLayoutTest, DockingAndAnchoringAfterLoadingRestoreTheBackedUpGeometry)
{
    ComponentVisual* child = Make("child", nullptr, 10, 20, 50, 60);
    Load();
    RunFrame();
    SetProperty(child, "width", 99.0f);
    SetProperty(child, "position", _Vector3<float>(1, 2, 0));
    child->SetDock(QuoinUI::UIDock::Top);
    EXPECT_EQ(GetProperty<float>(child, "width"), 50.0f);
    EXPECT_EQ(GetProperty<_Vector3<float>>(child, "position"), _Vector3<float>(10, 20, 0));
    SetProperty(child, "height", 5.0f);
    child->SetAnchoring(QuoinUI::Anchoring::Left);
    EXPECT_EQ(GetProperty<float>(child, "height"), 60.0f);
}

// The first check needs no pass to be installed when the test starts. Until one is, PerformLayout
// simply leaves docking out.
TEST_F(VisualLayoutTest, TheDockingPassRunsOnlyOnceInstalled)
{
    // A capture-free pass reports through a static; a repeated run starts it afresh.
    static Component* s_docked;
    s_docked = nullptr;
    ComponentVisual* parent = Make("parent", nullptr, 0, 0, 50, 50);
    parent->PerformLayout();
    EXPECT_EQ(s_docked, nullptr);
    QuoinUI::UIDocking::SetLayoutPass([](Component* docked) { s_docked = docked; });
    parent->PerformLayout();
    // The pass is removed before the result is checked, so it does not stay installed for later
    // tests.
    QuoinUI::UIDocking::SetLayoutPass(nullptr);
    EXPECT_EQ(s_docked, parent);
}

// Used in both directions: the value is the input when serializing and the expected result when
// deserializing.
struct SerializeCase
{
    u32 m_value;
    char const* m_text;
};

// Names come in a fixed order and not by bit value: 9 is 1 + 8 and reads "Left, Bottom", while 15
// puts Top ahead of Left. A value without a known bit, such as 16, reads "None".
TEST(AnchoringTextTest, SerializeNamesTheFlagsTopLeftRightBottom)
{
    const SerializeCase cases[] = {
        {0, "None"}, {8, "Bottom"}, {16, "None"}, {15, "Top, Left, Right, Bottom"}, {9, "Left, Bottom"}, {6, "Top, Right"},
    };
    for (SerializeCase const& test : cases)
        EXPECT_EQ(std::string(Anchoring::Serialize(test.m_value)._GetPtr()), test.m_text) << test.m_value;
}

// Only a comma starts a new name. After the first word everything up to the next comma is skipped,
// so "Top|Left" and "Top Left" both give just Top. A name must match as a whole, which rules out
// "Topx", and an unknown name does not stop the ones after it. Blanks around names and empty
// entries do no harm.
TEST(AnchoringTextTest, DeserializeReadsCommaSeparatedNamesIgnoringCase)
{
    const SerializeCase cases[] = {
        {Anchoring::Left | Anchoring::Bottom, "left,BOTTOM"},
        {Anchoring::Top, "Top|Left"},
        {Anchoring::None, ""},
        {Anchoring::None, "Topx"},
        {Anchoring::Top, "Top Left"},
        {Anchoring::Top | Anchoring::Left, "Top, Left"},
        {Anchoring::Top | Anchoring::Right, " \tTop ,Right"},
        {Anchoring::Right, "Middle, Right"},
        {15, "Top, Left, Right, Bottom"},
        {Anchoring::Left, "Left Top Right, , ,Left"},
    };
    for (SerializeCase const& test : cases)
        EXPECT_EQ(Anchoring::Deserialize(AsciiString(test.m_text)), test.m_value) << "\"" << test.m_text << "\"";
}

// The 2000 letters run straight into "Top", which is thus the tail of one long word and must not
// be read as a name. Reading resumes after the comma with Bottom.
TEST(AnchoringTextTest, OverlongWordsAreSkippedUpToTheNextComma)
{
    std::string text(2000, 'a');
    text += "Top, Bottom";
    EXPECT_EQ(Anchoring::Deserialize(AsciiString(text.c_str())), static_cast<u32>(Anchoring::Bottom));
}

// Validate reports unknown bits but still hands back the usable rest: 17 is 16 + 1 and gives 1.
// IsFlagSet needs every requested bit, so 5 (4 + 1) fails for 6 (4 + 2), while a request for 0
// always holds.
TEST(AnchoringTextTest, ValidateKeepsTheFourFlags)
{
    u32 out = 0;
    EXPECT_FALSE(Anchoring::Validate(17, out));
    EXPECT_EQ(out, 1u);
    EXPECT_TRUE(Anchoring::Validate(15, out));
    EXPECT_EQ(out, 15u);
    EXPECT_TRUE(Anchoring::IsFlagSet(5, 0));
    EXPECT_TRUE(Anchoring::IsFlagSet(5, 4));
    EXPECT_FALSE(Anchoring::IsFlagSet(5, 6));
    EXPECT_EQ(Anchoring::Combine(1, 2, 4, 8), 15u);
}

// Unknown names and unknown numbers meet in the same Invalid value, whose text is "Invalid".
TEST(UIDockTest, NamesAreExactAndUnknownValuesAreInvalid)
{
    EXPECT_EQ(QuoinUI::UIDock::Deserialize(AsciiString("top")), QuoinUI::UIDock::Invalid);
    EXPECT_EQ(QuoinUI::UIDock::Deserialize(AsciiString("DistributeVReverse")), QuoinUI::UIDock::DistributeVReverse);
    EXPECT_EQ(QuoinUI::UIDock::ToString(42), AsciiString("Invalid"));
    EXPECT_EQ(QuoinUI::UIDock::Serialize(QuoinUI::UIDock::FillKeepAspect), AsciiString("FillKeepAspect"));
}

} // namespace VisualLayoutTestLocal
