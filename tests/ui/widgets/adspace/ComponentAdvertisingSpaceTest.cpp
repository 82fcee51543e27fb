/*
 * Checks how an advertising space reads its dimensions text, keeps its width and height in
 * proportion and tracks its close button. MakeSpace places a space on the fixture's screen and
 * sets the text; the first test then parses it directly, while the size test loads the screen and
 * runs a frame after its changes, because the sizes are read once a frame has adjusted them. The
 * close button tests run no frames: the reference has to follow added children and the auto-show
 * property at once.
 */
#include "ui/widgets/adspace/ComponentAdvertisingSpace.h"

#include "gamecore/EntityRegistry.h"
#include "ui/visual/VisualTestSupport.h"

#include <gtest/gtest.h>

namespace ComponentAdvertisingSpaceTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

class ComponentAdvertisingSpaceTest : public VisualFixture
{
protected:
    // The placed size is 320 x 50 whatever the text says, so the parsed dimensions can differ from
    // the component's own size.
    ComponentAdvertisingSpace* MakeSpace(char const* dimensions)
    {
        ComponentAdvertisingSpace* space = MakePlaced<ComponentAdvertisingSpace>(m_screen, "ad", 0, 0, 320, 50);
        SetProperty(space, "adspaceDimensions", AsciiString(dimensions));
        return space;
    }
};

struct DimensionCase
{
    char const* text;
    float width;
    float height;
};

TEST_F(ComponentAdvertisingSpaceTest, DimensionsAreReadAsWidthXHeight)
{
    // The separator is a lower-case x; without it both dimensions are 0. Once it is found, a part
    // that is zero, empty or no number becomes 1, so "300x" gives 300 by 1 and "abcxdef" gives 1
    // by 1.
    DimensionCase const cases[] = {
        {"320x50", 320, 50}, {"0x0", 1, 1}, {"300x", 300, 1}, {"320X50", 0, 0}, {"", 0, 0}, {"abcxdef", 1, 1},
    };
    for (DimensionCase const& c : cases)
    {
        ComponentAdvertisingSpace* space = MakeSpace(c.text);
        space->ParseAdspaceDimensionsStr();
        EXPECT_FLOAT_EQ(c.width, space->GetDimensions().x) << c.text;
        EXPECT_FLOAT_EQ(c.height, space->GetDimensions().y) << c.text;
    }
}

TEST_F(ComponentAdvertisingSpaceTest, TheSizeKeepsTheProportionAndTheHeightWins)
{
    ComponentAdvertisingSpace* space = MakeSpace("320x50");
    Load();
    RunFrame();
    // The proportion is 320 / 50 = 6.4, so a width of 640 gives a height of 100, and a height of
    // 25 below gives a width of 160.
    SetProperty(space, "width", 640.0f);
    RunFrame();
    EXPECT_FLOAT_EQ(100.0f, GetProperty<float>(space, "height"));
    SetProperty(space, "height", 25.0f);
    RunFrame();
    EXPECT_FLOAT_EQ(160.0f, GetProperty<float>(space, "width"));
    // Both sizes change before the same frame: the height of 10 is kept and the width becomes 10 *
    // 6.4 = 64, not 1000.
    SetProperty(space, "width", 1000.0f);
    SetProperty(space, "height", 10.0f);
    RunFrame();
    EXPECT_FLOAT_EQ(64.0f, GetProperty<float>(space, "width"));
    EXPECT_FLOAT_EQ(10.0f, GetProperty<float>(space, "height"));
    EXPECT_EQ(ComponentAdvertisingSpace::DISPLAYSTATE_WAITING, space->GetDisplayState());
    EXPECT_FALSE(space->IsRequestPending());
}

TEST_F(ComponentAdvertisingSpaceTest, TheCloseButtonIsHeldOnlyWhenItIsAVisual)
{
    ComponentAdvertisingSpace* space = MakeSpace("320x50");
    // The child is found by its id in any case, as soon as it is added, without loading or a
    // frame.
    ComponentVisual* button = Make("CloseButton", space, 0, 0, 10, 10);
    EXPECT_EQ(button, space->GetCloseButton());
    // A later child of that name that is no visual clears the reference.
    button->SetId(AsciiString("formerCloseButton"));
    // The id is set before the child is added, because the space looks at it at that moment.
    Component* plain = static_cast<Component*>(Component::GetTypeInfoStatic().CreateNew());
    plain->SetId(AsciiString("closebutton"));
    space->AddChild(plain, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    EXPECT_EQ(nullptr, space->GetCloseButton());
}

TEST_F(ComponentAdvertisingSpaceTest, AutoShowHidesTheButtonAndTurningItOffForgetsIt)
{
    ComponentAdvertisingSpace* space = MakeSpace("320x50");
    ComponentVisual* button = Make("closeButton", space, 0, 0, 10, 10);
    SetProperty(space, "autoShowCloseBtn", false);
    Load();
    // Switched off before loading, so that this is a real change: it picks up the existing button,
    // hides it and disables it.
    SetProperty(space, "autoShowCloseBtn", true);
    EXPECT_EQ(button, space->GetCloseButton());
    EXPECT_FALSE(GetProperty<bool>(button, "visible"));
    EXPECT_FALSE(GetProperty<bool>(button, "enabled"));
    // Turning it off drops the reference but leaves the button hidden; it does not bring back the
    // earlier state.
    SetProperty(space, "autoShowCloseBtn", false);
    EXPECT_EQ(nullptr, space->GetCloseButton());
    EXPECT_FALSE(GetProperty<bool>(button, "visible"));
}

} // namespace ComponentAdvertisingSpaceTestLocal
