// The UI debugger's console: its commands walk the UI tree, watch a component and set its font.
#include "ui/UITestSupport.h"

#include "gamecore/EntityRegistry.h"
#include "properties/editor/GamePropertyEditorRootController.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/debugger/ComponentDebugger.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/textinput/ComponentTextInput.h"
#include "ui/widgets/window/ComponentButton.h"

#include <cstring>
#include <string>

namespace
{

using namespace Vantle;

/// A console made as its type makes it, with two screens under the UI root: "hud" holding
/// "score" and "lives", and "menu".
class ComponentDebuggerTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // The watch path is a static buffer shared by every console, so it is emptied before and
        // after each test. Otherwise a path watched in one test would still be watched in the
        // next.
        std::memset(UserInterfaceManager::UIDebug::s_watchPath, 0, sizeof(UserInterfaceManager::UIDebug::s_watchPath));
        m_hud = MakeScreen("hud");
        Make("score", m_hud);
        Make("lives", m_hud);
        MakeScreen("menu");
        // Goes through the type's own creation, so PostCreate has to be called by hand once the
        // object is tracked.
        m_console = static_cast<ComponentDebugger*>(ComponentDebugger::GetTypeInfoStatic().CreateNew());
        Track(m_console);
        m_console->PostCreate();
    }

    void TearDown() override
    {
        std::memset(UserInterfaceManager::UIDebug::s_watchPath, 0, sizeof(UserInterfaceManager::UIDebug::s_watchPath));
        UIFixture::TearDown();
    }

    /// Runs the line and answers what it printed.
    std::string Run(std::string const& line)
    {
        // Printed text is added at the end of the output, so whatever lies past the old length is
        // what this line produced, its echo included.
        size_t const before = m_console->GetOutput().size();
        m_console->EnterLine(line);
        return m_console->GetOutput().substr(before);
    }

    // Kept because tests add children to this screen and destroy one of them.
    Component* m_hud = nullptr;
    ComponentDebugger* m_console = nullptr;
};

// The type column is 14 characters wide: shorter names are padded and longer ones cut, so
// ComponentScreen loses its last letter. The rows for "." and ".." are not part of the count of 2.
TEST_F(ComponentDebuggerTest, ListingTheRootShowsEachScreenWithItsTypeAndTheCount)
{
    // The line is echoed as typed; only its tokens run.
    EXPECT_EQ("user>  ls   \n"
              "Current path: .\n"
              "  <root          >   .\n"
              "  <parent        >  ..\n"
              "  <ComponentScree>  hud\n"
              "  <ComponentScree>  menu\n"
              "Current path: ., child node count: 2\n",
              Run("  ls   "));
}

TEST_F(ComponentDebuggerTest, ChangingDirectoryWalksDownAndBackUpTheTree)
{
    EXPECT_EQ("user>cd hud\ncdir to $ROOT_Screen$.hud\n", Run("cd hud"));
    // Only the end of the listing is compared, since the rows above it have the form already
    // checked at the root.
    EXPECT_NE(std::string::npos, Run("ls").find("  <Component     >  score\n  <Component     >  lives\n"
                                                 "Current path: $ROOT_Screen$.hud, child node count: 2\n"));
    // A failed change leaves the current path alone, which the next step shows: ".." goes up from
    // hud and not from "nowhere".
    EXPECT_EQ("user>cd nowhere\nSorry, path not found: $ROOT_Screen$.hud.nowhere\n", Run("cd nowhere"));
    // One level up from hud is the UI root, $ROOT_Screen$, which is still one level below the
    // console's own root, ".".
    EXPECT_EQ("user>cd ..\nCurrent path: $ROOT_Screen$\n", Run("cd .."));
    // The command holds a single backslash, which jumps straight to the root from wherever the
    // console stands.
    EXPECT_EQ("user>cd \\\nCurrent path: .\n", Run("cd \\"));
    // At the root ".." stays there.
    EXPECT_EQ("user>cd ..\nCurrent path: .\n", Run("cd .."));
    EXPECT_EQ(".", m_console->GetCurrentPath());
}

TEST_F(ComponentDebuggerTest, CommandsAnswerAsTheirTableSays)
{
    struct Case
    {
        char const* line;
        // The complete output for the line, echo included. A blank line gives its echo and nothing
        // more.
        char const* printed;
    };
    // One console runs all the rows, and none of them changes the path, so "missing" is looked up
    // from the root and reported as ".missing". The row with "WATCH" shows that the case of a
    // command does not matter, while the echo keeps it as typed.
    const Case cases[] = {
        {"   ", "user>   \n"},
        {"bogus 1", "user>bogus 1\nSorry, command not recognized: bogus\n"},
        {"watch", "user>watch\nSorry, no component appears specified.\nusage:\n  watch <componentPath>\n"
                  "    componentPath - The path to the component you wish to inspect.\n\n"},
        {"watch missing", "user>watch missing\nSorry, could not find component \".missing\"\n"},
        {"WATCH -animation pulse", "user>WATCH -animation pulse\nwatch Animation mode. Animation: \"pulse\"\n"},
        {"watch -component", "user>watch -component\nwatch Component mode.\n"},
        {"set", "user>set\nset command with no parameters.\nusage: set <property> <value>\n       eg:\n"
                "       set fontSize 5        Sets the console font size to 5.\n"},
        {"set colour red", "user>set colour red\nset property colour to red\nSorry, unrecognized property 'colour'.\n"
                           "Available properties:\n  fontsize\nusage: set <property> <value>\n       eg:\n"
                           "       set fontSize 5        Sets the console font size to 5.\n"},
        {"set fontsize 0", "user>set fontsize 0\nset property fontsize to 0\nSorry, cannot set font size to 0. Value "
                           "must be numeric and greater than zero.\nusage: set <property> <value>\n       eg:\n"
                           "       set fontSize 5        Sets the console font size to 5.\n"},
        {"help ls", "user>help ls\nSorry, the documentation for command 'ls' has not been written yet.\n"},
        // A typed "%s" is printed, never read as a format.
        {"%s%n", "user>%s%n\nSorry, command not recognized: %s%n\n"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.printed, Run(c.line)) << c.line;
}

/// Stands for the developer build's editor view; the console only asks whether there is one.
class StandInEditorView : public IGamePropertyEditorView
{
public:
    void PresentEditor() override {}
    void DismissEditor() override {}
    void EditorChanged() override {}
};

TEST_F(ComponentDebuggerTest, HelpListsTheSevenCommandsAndPropsOnlyWhereTheEditorCanShow)
{
    std::string const seven = "Available commands:\n"
                              "watch  - Watch the specified component in the right-hand window.\n"
                              "ls     - List the contents of the current component.\n"
                              "cd     - Change directory to the specified component path.\n"
                              "set    - Set an environment property.\n"
                              "profile- Set an environment property.\n"
                              "help   - Shows this screen.\n"
                              "fs     - Toggles the text output full-screen mode.\n";
    // The shorter list is expected only without an editor view, so the test stops if one is
    // already set.
    ASSERT_EQ(nullptr, GamePropertyEditorRootController::GetView());
    EXPECT_EQ("user>help\n" + seven, Run("help"));

    StandInEditorView view;
    GamePropertyEditorRootController::SetView(&view);
    std::string const developer = Run("help");
    // The view is a local object. The controller must let go of it before the test ends, or it
    // would keep a pointer to something that no longer exists.
    GamePropertyEditorRootController::SetView(nullptr);
    EXPECT_EQ("user>help\n" + seven + "props  - Opens the property editor.\n", developer);
}

TEST_F(ComponentDebuggerTest, WatchingFillsTheSharedPathUpToItsCapacity)
{
    // The watched path is stored from the root, so a relative "hud.score" becomes ".hud.score".
    EXPECT_EQ("user>watch hud.score\nWatching component .hud.score\n", Run("watch hud.score"));
    EXPECT_STREQ(".hud.score", UserInterfaceManager::UIDebug::s_watchPath);
    EXPECT_EQ("user>watch -none\nwatch cleared.\n", Run("watch -none"));
    EXPECT_STREQ("", UserInterfaceManager::UIDebug::s_watchPath);

    // Ids long enough that the full path is exactly 1023 characters, then 1024.
    Component* deep = Make(std::string(1023 - std::strlen(".hud."), 'a').c_str(), m_hud);
    // ".hud." is 5 characters, so an Id of 1018 makes 1023 in all. Reading the Id back and
    // checking the length confirms that it was not shortened on the way.
    std::string const fits = ".hud." + std::string(deep->GetId()._GetPtr());
    ASSERT_EQ(1023u, fits.size());
    EXPECT_EQ("user>watch " + fits + "\nWatching component " + fits + "\n", Run("watch " + fits));
    // 1023 characters and the closing zero fill 1024 bytes exactly, so this is the longest path
    // that can be watched.
    EXPECT_EQ(fits, UserInterfaceManager::UIDebug::s_watchPath);
    Component* deeper = Make(std::string(1024 - std::strlen(".hud."), 'b').c_str(), m_hud);
    std::string const tooLong = ".hud." + std::string(deeper->GetId()._GetPtr());
    // The length equals the maximum and is still refused, because the closing zero needs a byte as
    // well.
    EXPECT_NE(std::string::npos, Run("watch " + tooLong).find("MaxLength: 1024, Length: 1024\nPathStr: \""));
    // A refused path is not copied in part: the one watched before stays whole.
    EXPECT_EQ(fits, UserInterfaceManager::UIDebug::s_watchPath);
}

TEST_F(ComponentDebuggerTest, FontSizeReachesTheConsolesTextsAndFullScreenToggles)
{
    EXPECT_EQ("user>set fontsize 12\nset property fontsize to 12\n", Run("set fontsize 12"));
    // The size is held as a property of the debugger and must also arrive at both of its texts,
    // the console output and the watch text.
    EXPECT_EQ(12.0f, VisualTestSupport::GetProperty<float>(m_console, "fontSize"));
    // The output text sits two levels down, inside "console", while the watch text is found
    // directly under the debugger.
    Component* output = m_console->FindChildComponent(AsciiString("console"))->FindChildComponent(AsciiString("consoleOutput"));
    Component* watch = m_console->FindChildComponent(AsciiString("debugTextComponent"));
    ASSERT_NE(nullptr, output);
    ASSERT_NE(nullptr, watch);
    EXPECT_TRUE(output->IsInstanceOf(ComponentText::GetTypeInfoStatic()));
    EXPECT_EQ(12.0f, VisualTestSupport::GetProperty<float>(output, "fontSize"));
    EXPECT_EQ(12.0f, VisualTestSupport::GetProperty<float>(watch, "fontSize"));
    // The output text shows everything printed.
    EXPECT_EQ(m_console->GetOutput(), std::string(VisualTestSupport::GetProperty<AsciiString>(output, "text")._GetPtr()));

    // The toggle prints no answer, so only the echo appears and the state has to be read from the
    // console itself.
    EXPECT_EQ("user>fs\n", Run("fs"));
    EXPECT_TRUE(m_console->IsFullScreen());
    Run("fs");
    EXPECT_FALSE(m_console->IsFullScreen());
}

TEST_F(ComponentDebuggerTest, TheWatchTextFollowsTheWatchedComponentOnlyWhileTheDebuggerIsShown)
{
    Run("watch hud.score");
    Component* watch = m_console->FindChildComponent(AsciiString("debugTextComponent"));
    ASSERT_NE(nullptr, watch);
    // A path is already being watched here, so the text stays empty only because the debugger is
    // not shown.
    UserInterfaceManager::UIDebug::s_enabled = false;
    m_console->Update(1.0f / 60.0f);
    EXPECT_STREQ("", VisualTestSupport::GetProperty<AsciiString>(watch, "text")._GetPtr());
    UserInterfaceManager::UIDebug::s_enabled = true;
    m_console->Update(1.0f / 60.0f);
    // The flag is static, so it is raised just for the update and lowered again at once, before
    // the checks.
    UserInterfaceManager::UIDebug::s_enabled = false;
    // Copied into a string of its own, because it is compared again after the watched component is
    // gone.
    std::string const described = VisualTestSupport::GetProperty<AsciiString>(watch, "text")._GetPtr();
    EXPECT_NE(std::string::npos, described.find("score")) << described;
    // A watched component that goes away leaves the last description.
    GameCore::DestroyEntity(m_hud->FindChildComponent(AsciiString("score")));
    // Destroying only queues the component. The queue is emptied here so that the next update
    // looks for something that no longer exists.
    GameCore::Internal::FlushEntityDeleteQueue();
    UserInterfaceManager::UIDebug::s_enabled = true;
    m_console->Update(1.0f / 60.0f);
    UserInterfaceManager::UIDebug::s_enabled = false;
    // The watch path still names the score, but the lookup finds nothing and the text is left as
    // it was.
    EXPECT_EQ(described, VisualTestSupport::GetProperty<AsciiString>(watch, "text")._GetPtr());
}

TEST_F(ComponentDebuggerTest, ATypedLineRunsOnReturnOrTheSubmitKeyAndClearsTheInput)
{
    ComponentTextInput* input = m_console->GetInput();
    ASSERT_NE(nullptr, input);
    input->SetRealText("cd hud");
    // Submitting the field enters the line without any focus having been requested, unlike the
    // submit key further down.
    input->GetField().KeyboardSubmit();
    EXPECT_EQ("$ROOT_Screen$.hud", m_console->GetCurrentPath());
    EXPECT_EQ("", input->GetString());
    // The submit key counts only while the input holds the focus.
    input->SetRealText("cd ..");
    // Shared by all the key presses below and never reset, so the presses that must be ignored
    // come before the one that sets it.
    bool handled = false;
    input->OnKeyPressed(ComponentDebugger::kSubmitKeyCode, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ("$ROOT_Screen$.hud", m_console->GetCurrentPath());
    input->RequestFocus();
    ASSERT_TRUE(input->HasFocus());
    // Sent while the input has the focus, so that only the key code can be the reason for ignoring
    // it.
    input->OnKeyPressed(ComponentDebugger::kSubmitKeyCode + 1, handled);
    EXPECT_FALSE(handled) << "another key";
    input->OnKeyPressed(ComponentDebugger::kSubmitKeyCode, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ("$ROOT_Screen$", m_console->GetCurrentPath());
    EXPECT_EQ("", input->GetString());
    input->DropFocus();
    // An empty input enters nothing.
    size_t const printed = m_console->GetOutput().size();
    // Unlike EnterLine with a blank line, which still echoes, this prints nothing at all when the
    // input is empty.
    m_console->OnEnterPressed();
    EXPECT_EQ(printed, m_console->GetOutput().size());
}

TEST_F(ComponentDebuggerTest, ALongAnswerIsCutAndTheTypedLineStaysText)
{
    // 3006 characters in all. The format signs at the end would be acted on if the line were ever
    // used as a format.
    std::string const line = std::string(3000, 'x') + "%s%n%d";
    std::string const printed = Run(line);
    // The echo keeps the whole line; the answer is cut to what its buffer holds.
    EXPECT_EQ(0u, printed.find("user>" + line + "\n"));
    // Skips the prompt of 5 characters, the 3006 of the line and the line break after them, so the
    // answer starts at 3012.
    std::string const answer = printed.substr(std::strlen("user>") + line.size() + 1);
    // The words before the typed command take 31 of the 2046 characters, so 2015 of the 3000 x's
    // are left and the format signs fall beyond the cut.
    EXPECT_EQ(2046u + 1u, answer.size()) << "2046 characters and the line break";
    EXPECT_EQ(0u, answer.find("Sorry, command not recognized: xxx"));
}

TEST_F(ComponentDebuggerTest, TheInputRowSitsBelowTheOutputBesideTheEnterColumn)
{
    VisualTestSupport::SetProperty(m_console, "width", 1000.0f);
    VisualTestSupport::SetProperty(m_console, "height", 600.0f);
    // The layout is run by hand so that the positions below reflect the size just set.
    m_console->PerformLayout();
    ComponentTextInput* input = m_console->GetInput();
    ASSERT_NE(nullptr, input);
    // 15% of 600 is more than the 50 units of an input without laid-out text.
    EXPECT_EQ(90.0f, VisualTestSupport::GetProperty<float>(input, "height"));
    // The console takes half of the 1000 units, and the enter button takes 75 of those, which
    // leaves 425 for the input.
    EXPECT_EQ(500.0f - 75.0f, VisualTestSupport::GetProperty<float>(input, "width"));
    // The row is 90 high and ends at the bottom edge, so it starts at 600 - 90 = 510.
    EXPECT_EQ(510.0f, VisualTestSupport::GetProperty<_Vector3<float>>(input, "position").y);
    Component* console = m_console->FindChildComponent(AsciiString("console"));
    Component* background = console->FindChildComponent(AsciiString("consoleInputBg"));
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(425.0f, VisualTestSupport::GetProperty<float>(background, "width"));
    // Black at an alpha of 0x4B, which is 75 of 255, so what lies behind shows through.
    EXPECT_EQ(0x4B000000u, VisualTestSupport::GetProperty<Colour>(background, "colour").GetARGB());
    Component* enter = console->FindChildComponent(AsciiString("consoleEnterBtn"));
    ASSERT_NE(nullptr, enter);
    _Vector3<float> const position = VisualTestSupport::GetProperty<_Vector3<float>>(enter, "position");
    // The button starts where the input ends and reaches 500, the right edge of the console half.
    EXPECT_EQ(425.0f, position.x);
    EXPECT_EQ(510.0f, position.y);
    EXPECT_EQ(75.0f, VisualTestSupport::GetProperty<float>(enter, "width"));
    EXPECT_EQ(90.0f, VisualTestSupport::GetProperty<float>(enter, "height"));
    // Full screen, the input row spans the whole width, the button still at its end.
    m_console->EnterLine("fs");
    m_console->PerformLayout();
    // The row now has all 1000 units, so the button starts at 1000 - 75 = 925.
    EXPECT_EQ(925.0f, VisualTestSupport::GetProperty<_Vector3<float>>(enter, "position").x);
}

TEST_F(ComponentDebuggerTest, TheEnterButtonBesideTheInputEntersTheTypedLine)
{
    Component* console = m_console->FindChildComponent(AsciiString("console"));
    Component* enter = console->FindChildComponent(AsciiString("consoleEnterBtn"));
    ASSERT_NE(nullptr, enter);
    ASSERT_TRUE(enter->IsInstanceOf(ComponentButton::GetTypeInfoStatic()));
    // The console's parts are looked up by Id, so a button that could be deleted or renamed might
    // no longer be found.
    EXPECT_FALSE(enter->GetCanDelete());
    EXPECT_FALSE(enter->GetCanRename());
    EXPECT_EQ("enter", std::string(VisualTestSupport::GetProperty<AsciiString>(enter, "text")._GetPtr()));
    EXPECT_EQ(UserInterfaceManager::PlaceholderTextureString,
              std::string(VisualTestSupport::GetProperty<AsciiString>(enter, "texture")._GetPtr()));
    ComponentTextInput* input = m_console->GetInput();
    ASSERT_NE(nullptr, input);
    input->SetRealText("cd hud");
    // Fires the click event directly, so no pointer position or layout is involved; the line must
    // run and the input be cleared, just as with the keyboard.
    static_cast<ComponentButton*>(enter)->FireButtonClickedEvent();
    EXPECT_EQ("$ROOT_Screen$.hud", m_console->GetCurrentPath());
    EXPECT_EQ("", input->GetString());
    // Creating the parts again finds the same button and listens to it once: one press, one line.
    m_console->OnFinishedLoading();
    input->SetRealText("cd ..");
    size_t const before = m_console->GetOutput().size();
    // Uses the pointer found before the second OnFinishedLoading, so that button must still be the
    // live one and still be connected to the console.
    static_cast<ComponentButton*>(enter)->FireButtonClickedEvent();
    EXPECT_EQ("user>cd ..\nCurrent path: $ROOT_Screen$\n", m_console->GetOutput().substr(before));
}

} // namespace
