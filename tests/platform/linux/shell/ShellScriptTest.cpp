#include "platform/linux/shell/script/ShellScript.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>
#include <string>
#include <vector>

namespace ShellScriptTestLocal
{
using Vantle::ShellScript;

/// A script the reader refuses, the line it names and a part of the reason.
struct RejectCase
{
    const char* m_name;
    std::string m_text;
    int m_line;
    const char* m_reasonPart;
};

void PrintTo(const RejectCase& reject, std::ostream* out)
{
    *out << reject.m_name;
}

const RejectCase kRejected[] = {
    {"NoEvent", "10\n", 1, "needs an event"},
    {"FrameZero", "0 quit\n", 1, "frame number"},
    {"FrameNotANumber", "# start\nten quit\n", 2, "frame number"},
    {"FrameNegative", "-4 quit\n", 1, "frame number"},
    {"FrameBeyondRuns", "1000000001 quit\n", 1, "frame number"},
    {"FramesGoBack", "20 tap 1 1\n10 quit\n", 2, "comes before"},
    {"UnknownEvent", "5 swipe 1 2\n", 1, "unknown event \"swipe\""},
    {"TouchWithoutY", "5 touch-down 100\n", 1, "needs X Y"},
    {"TouchWithExtra", "5 tap 100 200 300\n", 1, "needs X Y"},
    {"TouchBeyondWidth", "5 tap 1281 200\n", 1, "0-1280"},
    {"TouchBeyondHeight", "5 tap 10 720.5\n", 1, "0-720"},
    {"TouchNegative", "5 tap -1 200\n", 1, "0-1280"},
    {"TouchNotANumber", "5 tap nan 200\n", 1, "0-1280"},
    {"TouchTwoPoints", "5 tap 1.2.3 200\n", 1, "0-1280"},
    {"KeyWithoutName", "5 key\n", 1, "needs a key name"},
    {"KeyUnknownName", "5 key Hyperdrive\n", 1, "unknown key name \"Hyperdrive\""},
    {"QuitWithExtra", "5 quit now\n", 1, "takes nothing"},
    {"SnapshotWithoutName", "5 snapshot\n", 1, "snapshot needs a name"},
    {"SnapshotClimbsOut", "5 snapshot tour/../../etc/x\n", 1, "snapshot needs a name"},
    {"SnapshotAbsolute", "5 snapshot /tmp/x\n", 1, "snapshot needs a name"},
    {"SnapshotEmptyFolder", "5 snapshot tour//x\n", 1, "snapshot needs a name"},
    {"SnapshotOddCharacter", "5 snapshot men$u\n", 1, "snapshot needs a name"},
    {"SnapshotTwoNames", "5 snapshot a b\n", 1, "snapshot needs a name"},
    {"DownWhileDown", "5 touch-down 1 1\n6 touch-down 2 2\n", 2, "while it is down"},
    {"TapOverTapsLift", "5 tap 1 1\n5 touch-down 2 2\n", 2, "while it is down"},
    {"MoveWhileUp", "\n\n5 touch-move 1 1\n", 3, "while it is up"},
    {"LiftWhileUp", "5 tap 1 1\n9 touch-up 1 1\n", 2, "while it is up"},
    {"NulByte", std::string("5 quit\n6 q\0it\n", 14), 2, "NUL"},
};

class ShellScriptRejectTest : public ::testing::TestWithParam<RejectCase>
{
};

TEST_P(ShellScriptRejectTest, NamesTheLineAndLeavesNoEvents)
{
    const RejectCase& reject = GetParam();
    ShellScript script;
    std::string error;
    // Events of an earlier script do not survive a refused one.
    ASSERT_TRUE(script.Parse("1 tap 5 5\n", error)) << error;
    EXPECT_FALSE(script.Parse(reject.m_text, error));
    EXPECT_EQ(0u, error.rfind("line " + std::to_string(reject.m_line) + ": ", 0)) << error;
    EXPECT_NE(std::string::npos, error.find(reject.m_reasonPart)) << error;
    EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    EXPECT_TRUE(script.GetEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, ShellScriptRejectTest, ::testing::ValuesIn(kRejected),
                         [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.m_name); });

std::vector<ShellScript::Event> Take(ShellScript& script, u64 frame)
{
    std::vector<ShellScript::Event> due;
    script.TakeDueEvents(frame, due);
    return due;
}
} // namespace ShellScriptTestLocal

TEST(ShellScriptTest, EventsComeDueAtTheStartOfTheirFrameInScriptOrder)
{
    using namespace ShellScriptTestLocal;
    const char* const text = "# the menu's account button, then back out\r\n"
                             "\n"
                             "  148\ttap 1248 40   # lifts at 149\n"
                             "149 key Left Shift\n"
                             "149 touch-down 640.5 0\n"
                             "150 touch-move 1280 720\n"
                             "152 touch-up 1280 720\n"
                             "152 key Escape\n"
                             "300 quit\n";
    ShellScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, error)) << error;
    EXPECT_EQ(300u, script.GetQuitFrame());
    EXPECT_TRUE(Take(script, 147).empty());

    std::vector<ShellScript::Event> due = Take(script, 148);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(ShellScript::EVENTKIND_TOUCH_DOWN, due[0].m_kind);
    EXPECT_FLOAT_EQ(1248.0f, due[0].m_x);
    EXPECT_FLOAT_EQ(40.0f, due[0].m_y);
    EXPECT_EQ(3u, due[0].m_line);

    // The tap's lift comes first in its next frame, ahead of that frame's own lines.
    due = Take(script, 149);
    ASSERT_EQ(3u, due.size());
    EXPECT_EQ(ShellScript::EVENTKIND_TOUCH_UP, due[0].m_kind);
    EXPECT_FLOAT_EQ(1248.0f, due[0].m_x);
    EXPECT_EQ(ShellScript::EVENTKIND_KEY, due[1].m_kind);
    EXPECT_EQ(SDLK_LSHIFT, due[1].m_key);
    EXPECT_EQ(SDL_SCANCODE_LSHIFT, due[1].m_scancode);
    EXPECT_EQ(ShellScript::EVENTKIND_TOUCH_DOWN, due[2].m_kind);
    EXPECT_FLOAT_EQ(640.5f, due[2].m_x);

    // A frame the run skipped past still hands over what was due in it.
    due = Take(script, 160);
    ASSERT_EQ(3u, due.size());
    EXPECT_EQ(ShellScript::EVENTKIND_TOUCH_MOVE, due[0].m_kind);
    EXPECT_EQ(ShellScript::EVENTKIND_TOUCH_UP, due[1].m_kind);
    EXPECT_EQ(SDLK_ESCAPE, due[2].m_key);
    EXPECT_TRUE(Take(script, 160).empty());

    due = Take(script, 300);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(ShellScript::EVENTKIND_QUIT, due[0].m_kind);
}

TEST(ShellScriptTest, ASnapshotKeepsItsNameAndFrame)
{
    using namespace ShellScriptTestLocal;
    ShellScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("200 snapshot tour/main-menu_1.0\n", error)) << error;
    const std::vector<ShellScript::Event> due = Take(script, 200);
    ASSERT_EQ(1u, due.size());
    EXPECT_EQ(ShellScript::EVENTKIND_SNAPSHOT, due[0].m_kind);
    EXPECT_EQ("tour/main-menu_1.0", due[0].m_name);
    EXPECT_EQ(0u, script.GetQuitFrame());
}

TEST(ShellScriptTest, AScriptOfCommentsHasNoEventsAndNoQuit)
{
    Vantle::ShellScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# nothing yet\n\n   \n", error)) << error;
    EXPECT_TRUE(script.GetEvents().empty());
    EXPECT_EQ(0u, script.GetQuitFrame());
}

TEST(ShellScriptTest, AMissingFileIsNamedInTheReason)
{
    Vantle::ShellScript script;
    std::string error;
    EXPECT_FALSE(script.Load("/nonexistent/play.script", error));
    EXPECT_NE(std::string::npos, error.find("/nonexistent/play.script")) << error;
}
