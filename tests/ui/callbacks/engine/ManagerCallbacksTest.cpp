// The engine callbacks whose work the UI manager does: loading and removing screens, picking and
// saving the heat maps, loading style sets and opening the console, through the manager's host.
#include "ui/UITestSupport.h"

#include "ui/callbacks/engine/IEngineCallbackHost.h"
#include "ui/callbacks/engine/ManagerCallbacks.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::Params;
using UITestSupport::UIFixture;

namespace
{

// Stands in for the UI manager: it performs none of the requests, only logs them in order of
// arrival. Names are copied into std::string, so the log does not depend on how long the caller's
// strings live.
class RecordingCallbackHost : public QuoinUI::IEngineCallbackHost
{
public:
    void LoadScreen(AsciiString const& name) override { m_loaded.push_back(name._GetPtr()); }
    void RemoveScreenDelayed(AsciiString const& name) override { m_removed.push_back(name._GetPtr()); }
    bool SaveAllHeatMaps() override
    {
        ++m_saves;
        return true;
    }
    // Returns false to play a manager that refuses the name. The heat map callback must still
    // answer Continue, which a host returning true could not show.
    bool SetCurrentHeatMap(AsciiString const& name) override
    {
        m_heatMaps.push_back(name._GetPtr());
        return false;
    }
    void RequestLoadComponentStyleSet(char const* path) override { m_styleSets.push_back(path); }
    void DisplayUIDebuggerScreen() override { ++m_consoles; }

    std::vector<std::string> m_loaded;
    std::vector<std::string> m_removed;
    std::vector<std::string> m_heatMaps;
    std::vector<std::string> m_styleSets;
    int m_saves = 0;
    int m_consoles = 0;
};

// Swaps the global callback host for the recording one around each test. The callbacks take no
// host argument, so this global is the only link between a Call() and m_host.
class ManagerCallbacksTest : public UIFixture
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, so whatever host is in place after it is the one kept in
        // m_previous.
        UIFixture::SetUp();
        m_previous = QuoinUI::GetEngineCallbackHost();
        QuoinUI::SetEngineCallbackHost(&m_host);
    }
    void TearDown() override
    {
        // The global pointer must leave m_host before the fixture is destroyed, or it would
        // dangle. This also undoes the null host that some tests set, and it comes before the base
        // teardown, mirroring SetUp().
        QuoinUI::SetEngineCallbackHost(m_previous);
        UIFixture::TearDown();
    }

    RecordingCallbackHost m_host;
    QuoinUI::IEngineCallbackHost* m_previous = nullptr;
};

TEST_F(ManagerCallbacksTest, RemoveScreenThisNamesTheCallersScreenWithCase)
{
    Component* screen = MakeScreen("shop");
    Component* button = Make("buy", screen);
    UICallback_RemoveScreen remove;
    // "this" is looked up from the caller: the button is not a screen, so the request carries the
    // id of the screen above it, "shop".
    EXPECT_EQ(UIMessageResponse::Continue, remove.Call(button, Params({"this"})));
    // The keyword is matched with case, so "This" is passed on as an ordinary screen name.
    EXPECT_EQ(UIMessageResponse::Continue, remove.Call(button, Params({"This"})));
    EXPECT_EQ(UIMessageResponse::Continue, remove.Call(button, Params({"other"})));
    EXPECT_EQ(m_host.m_removed, (std::vector<std::string>{"shop", "This", "other"}));
}

TEST_F(ManagerCallbacksTest, RemoveScreenThisOutsideAnyScreenDoesNothing)
{
    // This component has no screen above it, and the null caller below has no tree at all. In both
    // cases "this" names nothing, so no request is sent, but the script still gets Continue.
    Component* loose = Make("loose");
    UICallback_RemoveScreen remove;
    EXPECT_EQ(UIMessageResponse::Continue, remove.Call(loose, Params({"this"})));
    EXPECT_EQ(UIMessageResponse::Continue, remove.Call(nullptr, Params({"this"})));
    EXPECT_TRUE(m_host.m_removed.empty());
}

TEST_F(ManagerCallbacksTest, LoadScreenAndSaveHeatMapsReachTheManager)
{
    UICallback_LoadScreen load;
    // A null caller is enough here, because the screen name comes from the parameter and nothing
    // is resolved against the caller.
    EXPECT_EQ(UIMessageResponse::Continue, load.Call(nullptr, Params({"options"})));
    EXPECT_EQ(m_host.m_loaded, (std::vector<std::string>{"options"}));
    UICallback_SaveHeatMaps save;
    EXPECT_EQ(UIMessageResponse::Continue, save.Call(nullptr, Params({})));
    EXPECT_EQ(1, m_host.m_saves);
    // Without a host (no manager) they do nothing.
    QuoinUI::SetEngineCallbackHost(nullptr);
    EXPECT_EQ(UIMessageResponse::Continue, save.Call(nullptr, Params({})));
    // The count stays at 1 from the earlier call, which shows that the second save never reached
    // the recorder.
    EXPECT_EQ(1, m_host.m_saves);
}

TEST_F(ManagerCallbacksTest, HeatMapStyleSetAndConsoleRequestsReachTheManagerAndTheScriptGoesOn)
{
    UICallback_SetCurrentTouchHeatMap heatMap;
    // The manager reports an unknown name, but the script goes on.
    EXPECT_EQ(UIMessageResponse::Continue, heatMap.Call(nullptr, Params({"menu"})));
    EXPECT_EQ(UIMessageResponse::Continue, heatMap.Call(nullptr, Params({""})));
    EXPECT_EQ(m_host.m_heatMaps, (std::vector<std::string>{"menu", ""}));
    UICallback_LoadComponentStyleSet styleSet;
    EXPECT_EQ(UIMessageResponse::Continue, styleSet.Call(nullptr, Params({"ui/sets/dark.qss"})));
    EXPECT_EQ(m_host.m_styleSets, (std::vector<std::string>{"ui/sets/dark.qss"}));
    UICallback_ActivateConsole console;
    EXPECT_EQ(UIMessageResponse::Continue, console.Call(nullptr, Params({})));
    EXPECT_EQ(1, m_host.m_consoles);
    // Removing the host must not stop the script: the console callback still returns Continue, and
    // the count below stays at 1. TearDown() puts the earlier host back.
    QuoinUI::SetEngineCallbackHost(nullptr);
    EXPECT_EQ(UIMessageResponse::Continue, console.Call(nullptr, Params({})));
    EXPECT_EQ(1, m_host.m_consoles);
}

TEST_F(ManagerCallbacksTest, ParametersAndHelpTextsAreAsDeclared)
{
    // Maximum in the upper 16 bits, minimum in the lower: 0x10001 is exactly one parameter, 0 is
    // none.
    EXPECT_EQ(0x10001u, UICallback_LoadScreen().NumParams());
    EXPECT_EQ(0x10001u, UICallback_RemoveScreen().NumParams());
    EXPECT_EQ(0u, UICallback_RefreshFontCache().NumParams());
    EXPECT_EQ(0u, UICallback_SaveHeatMaps().NumParams());
    // The texts are compared character by character, including the line ends. The two texts
    // checked first close with two newlines, while the console and heat map texts close with none.
    EXPECT_STREQ("@Function: SaveHeatMaps()@Description:  Saves currently loaded Touch Heat Maps\n\n",
                 UICallback_SaveHeatMaps().GetDescription()._GetPtr());
    EXPECT_STREQ("@Function: RefreshFontCache()@Description:  Clears out all glyphs in the Font Cache.\n\n",
                 UICallback_RefreshFontCache().GetDescription()._GetPtr());
    EXPECT_EQ(0x10001u, UICallback_SetCurrentTouchHeatMap().NumParams());
    EXPECT_EQ(0x10001u, UICallback_LoadComponentStyleSet().NumParams());
    EXPECT_EQ(0u, UICallback_ActivateConsole().NumParams());
    EXPECT_STREQ("@Function: ActivateConsole()@Description:  Activate the UIDebugger screen",
                 UICallback_ActivateConsole().GetDescription()._GetPtr());
    EXPECT_STREQ("@Function: SetCurrentTouchHeatMap(string heatMapName)@Description:  Set the current Touch HeatMap.\n"
                 "@Param 1: heatMapName: The name of the desired heat map. Use  to set to none.",
                 UICallback_SetCurrentTouchHeatMap().GetDescription()._GetPtr());
}

} // namespace
