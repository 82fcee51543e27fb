// The engine callbacks whose work the UI manager does: loading and removing screens and saving
// the heat maps, reached through the manager's callback host.
#include "ui/UITestSupport.h"

#include "ui/callbacks/engine/IEngineCallbackHost.h"
#include "ui/callbacks/engine/ManagerCallbacks.h"

#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::UIFixture;

namespace
{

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

    std::vector<std::string> m_loaded;
    std::vector<std::string> m_removed;
    int m_saves = 0;
};

std::vector<UICallback::Parameter> ManagerCallbackTexts(std::vector<char const*> const& texts)
{
    std::vector<UICallback::Parameter> parameters;
    for (char const* text : texts)
        parameters.push_back(UICallback::Parameter(text));
    return parameters;
}

class ManagerCallbacksTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_previous = QuoinUI::GetEngineCallbackHost();
        QuoinUI::SetEngineCallbackHost(&m_host);
    }
    void TearDown() override
    {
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
    EXPECT_EQ(UIMessageResponse::Continue, remove.Call(button, ManagerCallbackTexts({"this"})));
    EXPECT_EQ(UIMessageResponse::Continue, remove.Call(button, ManagerCallbackTexts({"This"})));
    EXPECT_EQ(UIMessageResponse::Continue, remove.Call(button, ManagerCallbackTexts({"other"})));
    EXPECT_EQ(m_host.m_removed, (std::vector<std::string>{"shop", "This", "other"}));
}

TEST_F(ManagerCallbacksTest, RemoveScreenThisOutsideAnyScreenDoesNothing)
{
    Component* loose = Make("loose");
    UICallback_RemoveScreen remove;
    EXPECT_EQ(UIMessageResponse::Continue, remove.Call(loose, ManagerCallbackTexts({"this"})));
    EXPECT_EQ(UIMessageResponse::Continue, remove.Call(nullptr, ManagerCallbackTexts({"this"})));
    EXPECT_TRUE(m_host.m_removed.empty());
}

TEST_F(ManagerCallbacksTest, LoadScreenAndSaveHeatMapsReachTheManager)
{
    UICallback_LoadScreen load;
    EXPECT_EQ(UIMessageResponse::Continue, load.Call(nullptr, ManagerCallbackTexts({"options"})));
    EXPECT_EQ(m_host.m_loaded, (std::vector<std::string>{"options"}));
    UICallback_SaveHeatMaps save;
    EXPECT_EQ(UIMessageResponse::Continue, save.Call(nullptr, ManagerCallbackTexts({})));
    EXPECT_EQ(1, m_host.m_saves);
    // Without a host (no manager) they do nothing.
    QuoinUI::SetEngineCallbackHost(nullptr);
    EXPECT_EQ(UIMessageResponse::Continue, save.Call(nullptr, ManagerCallbackTexts({})));
    EXPECT_EQ(1, m_host.m_saves);
}

TEST_F(ManagerCallbacksTest, ParametersAndHelpTextsAreAsDeclared)
{
    EXPECT_EQ(0x10001u, UICallback_LoadScreen().NumParams());
    EXPECT_EQ(0x10001u, UICallback_RemoveScreen().NumParams());
    EXPECT_EQ(0u, UICallback_RefreshFontCache().NumParams());
    EXPECT_EQ(0u, UICallback_SaveHeatMaps().NumParams());
    EXPECT_STREQ("@Function: SaveHeatMaps()@Description:  Saves currently loaded Touch Heat Maps\n\n",
                 UICallback_SaveHeatMaps().GetDescription()._GetPtr());
    EXPECT_STREQ("@Function: RefreshFontCache()@Description:  Clears out all glyphs in the Font Cache.\n\n",
                 UICallback_RefreshFontCache().GetDescription()._GetPtr());
}

} // namespace
