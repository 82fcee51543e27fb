// The UI manager's styles: default style files read once, a style set layered over them, and
// reloads when their files change.
#include "ui/UITestSupport.h"

#include "ui/ComponentStyleSet.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"

#include <string>

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

class UserInterfaceManagerStylesTest : public UIFixture
{
};

// Panel, ~default.Panel and panel all lead to one definition, as the equal pointers show.
// GetLoadedStyle answers just from what is already read.
TEST_F(UserInterfaceManagerStylesTest, ADefaultStyleIsReadOnceUnderEitherId)
{
    WriteFile("ui/styles/Panel.uistyle", R"(<component type="Component" Id="Panel"/>)");
    ComponentInstantiationDefinition* plain = Manager().GetOrLoadStyle(AsciiString("Panel"));
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(plain, Manager().GetOrLoadStyle(AsciiString("~default.Panel")));
    EXPECT_EQ(plain, Manager().GetLoadedStyle(AsciiString("panel")));
    EXPECT_EQ(nullptr, Manager().GetOrLoadStyle(AsciiString("Missing")));
    // This path leads back to the existing Panel file, yet an id that steps out of the styles
    // folder is refused.
    EXPECT_EQ(nullptr, Manager().GetOrLoadStyle(AsciiString("../styles/Panel")));
}

TEST_F(UserInterfaceManagerStylesTest, AStyleSetOverridesDefaultsAndDropsReservedAndRepeatedIds)
{
    WriteFile("ui/styles/Panel.uistyle", R"(<component type="Component" Id="Panel"/>)");
    WriteFile("ui/sets/dark.xml", R"(<styles>
      <component type="Component" Id="Panel"/>
      <component type="Component" Id="~DEFAULT.Other"/>
      <component type="Component" Id="Panel"/>
      <component type="Component" Id="Button"/>
    </styles>)");
    Manager().LoadComponentStyleSet("ui/sets/dark.xml");
    QuoinUI::ComponentStyleSet const* set = Manager().GetComponentStyleSet();
    ASSERT_NE(nullptr, set);
    // Four entries leave two. ~DEFAULT.Other uses the reserved prefix, matched in any case, and
    // the second Panel repeats an id, so Panel and Button remain.
    ASSERT_EQ(2u, set->GetStyles().size());
    ComponentInstantiationDefinition* fromSet = Manager().GetOrLoadStyle(AsciiString("Panel"));
    ComponentInstantiationDefinition* fromFile = Manager().GetOrLoadStyle(AsciiString("~default.Panel"));
    ASSERT_NE(nullptr, fromSet);
    ASSERT_NE(nullptr, fromFile);
    EXPECT_NE(fromSet, fromFile);
    // The set's entry has no style of its own: it draws on the default style underneath.
    EXPECT_STREQ("~default.Panel", fromSet->GetStyleId().GetValue()._GetPtr());
    EXPECT_EQ(fromFile, fromSet->GetStyle());
    // The path already loaded is not read again; unloading returns to the default styles.
    Manager().LoadComponentStyleSet("UI/SETS/DARK.XML");
    EXPECT_EQ(set, Manager().GetComponentStyleSet());
    // A path of blanks unloads the set. The default Panel read earlier is still held, so the last
    // check gets the same pointer back.
    Manager().LoadComponentStyleSet("  ");
    EXPECT_EQ(nullptr, Manager().GetComponentStyleSet());
    EXPECT_EQ(fromFile, Manager().GetOrLoadStyle(AsciiString("Panel")));
}

TEST_F(UserInterfaceManagerStylesTest, AChangedStyleFileIsReadAgainOnNextUse)
{
    WriteFile("ui/styles/Panel.uistyle", R"(<component type="Component" Id="Panel"/>)");
    ASSERT_NE(nullptr, Manager().GetOrLoadStyle(AsciiString("Panel")));
    // The change drops the loaded style without reading it again; the next GetOrLoadStyle does
    // that. The upper-case extension shows that the path is matched in any case.
    Manager().OnMessageAssetChanged(AsciiString("ui/styles/Panel.UISTYLE"));
    EXPECT_EQ(nullptr, Manager().GetLoadedStyle(AsciiString("Panel")));
    EXPECT_NE(nullptr, Manager().GetOrLoadStyle(AsciiString("Panel")));
}

TEST_F(UserInterfaceManagerStylesTest, AChangedStyleSetFileIsReadAgainAndARequestWaitsForTheUpdate)
{
    WriteFile("ui/sets/dark.xml", R"(<styles><component type="Component" Id="Panel"/></styles>)");
    // The request leaves the current set as it is until the update. NextFrame is needed because
    // the manager updates at most once in a frame.
    Manager().RequestLoadComponentStyleSet("ui/sets/dark.xml");
    EXPECT_EQ(nullptr, Manager().GetComponentStyleSet());
    NextFrame();
    Manager().Update(0.016f);
    ASSERT_NE(nullptr, Manager().GetComponentStyleSet());
    EXPECT_EQ(1u, Manager().GetComponentStyleSet()->GetStyles().size());
    WriteFile("ui/sets/dark.xml", R"(<styles><component type="Component" Id="Panel"/><component type="Component" Id="Tab"/></styles>)");
    // Unlike a request, a change to the loaded set's file takes effect inside this call: the count
    // goes from 1 to 2 without an update.
    Manager().OnMessageAssetChanged(AsciiString("ui/sets/dark.xml"));
    ASSERT_NE(nullptr, Manager().GetComponentStyleSet());
    EXPECT_EQ(2u, Manager().GetComponentStyleSet()->GetStyles().size());
}

} // namespace
