/*
 * Checks that script text turns into input events handed over frame by frame, and that bad text is
 * refused with a reason naming its line. Parse and Load read a script whole, while OpenStream
 * attaches a stream that is read only as far as the asked frame needs. In both cases TakeDueEvents
 * moves events out in order, so the tests ask for frames in rising order on one script object.
 * WaitsForLinesAt tells whether a streamed frame could still gain events, and GetStreamError holds
 * the reason once a streamed line is refused.
 */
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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RejectCase. Failures then show the case's name instead of the object's bytes.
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

// The case's name becomes part of the test's name, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ShellScriptRejectTest, ::testing::ValuesIn(kRejected),
                         [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.m_name); });

// Taking uses events up: a second call for the same frame finds none. The vector is new for each
// call, so its size counts this call's events alone.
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
    // The text mixes forms the reader must accept: a CRLF ending, a tab between fields, leading
    // spaces, a comment after an event and a key name of two words. The coordinates 0, 1280 and
    // 720 are the edges of the allowed ranges, which are inclusive.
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
    // The quit frame is known as soon as the script is parsed, before any event is taken.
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
    // Frames 150 and 152 were both skipped: one move from the first, then a lift and a key from
    // the second.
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
    // 0 means that the script has no quit. It can't be mistaken for a real frame, since a line for
    // frame 0 is refused.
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

namespace ShellScriptTestLocal
{
/// A stream over the text, as standard input would give it.
struct TextStream
{
    // The stream reads straight from the buffer of m_text, not from the argument, which may be a
    // temporary. m_text must stay declared before m_file, as members are initialised in that
    // order, and must not change while the stream is open.
    explicit TextStream(const std::string& text) : m_text(text), m_file(fmemopen(m_text.data(), m_text.size(), "r")) {}
    ~TextStream() { std::fclose(m_file); }
    std::string m_text;
    FILE* m_file;
};

// Reduces events to their kinds, so that one comparison of vectors checks both their number and
// their order.
std::vector<ShellScript::EventKind> Kinds(const std::vector<ShellScript::Event>& events)
{
    std::vector<ShellScript::EventKind> kinds;
    for (const ShellScript::Event& event : events)
    {
        kinds.push_back(event.m_kind);
    }
    return kinds;
}
} // namespace ShellScriptTestLocal

TEST(ShellScriptTest, AStreamedScriptHandsOverTheSameEventsAsTheFile)
{
    using namespace ShellScriptTestLocal;
    // Frame 149 is the dense one: the lift of the tap at 148, a key, then a touch down and up
    // again. The wait at 200 gives no event but still counts as a line, so the line numbers after
    // it must agree too.
    const std::string text = "148 tap 1248 40\n149 key Escape\n149 touch-down 5 5\n149 touch-up 5 5\n"
                             "200 wait\n210 touch-down 1 1\n230 touch-up 2 2\n300 quit\n";
    ShellScript file;
    std::string error;
    ASSERT_TRUE(file.Parse(text, error)) << error;
    TextStream stream(text);
    ShellScript streamed;
    streamed.OpenStream(stream.m_file);
    // Every frame is asked for in turn, up to one past the quit, so an event handed over a frame
    // early or late shows as a mismatch.
    for (u64 frame = 1; frame <= 301; ++frame)
    {
        const std::vector<ShellScript::Event> expected = Take(file, frame);
        const std::vector<ShellScript::Event> got = Take(streamed, frame);
        // This has to be an ASSERT: the loop below indexes both vectors by the size of one.
        ASSERT_EQ(Kinds(expected), Kinds(got)) << "frame " << frame;
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(expected[i].m_line, got[i].m_line);
            EXPECT_FLOAT_EQ(expected[i].m_x, got[i].m_x);
        }
    }
    EXPECT_TRUE(streamed.GetStreamError().empty()) << streamed.GetStreamError();
}

TEST(ShellScriptTest, AStreamIsReadOnlyUntilTheEventsOfTheFrameAreKnown)
{
    using namespace ShellScriptTestLocal;
    TextStream stream("10 tap 5 5\n10 key Escape\n50 wait\n60 key Return\n");
    ShellScript script;
    script.OpenStream(stream.m_file);
    // Nothing read yet: the first frame waits for lines.
    EXPECT_TRUE(script.WaitsForLinesAt(1));
    EXPECT_TRUE(Take(script, 1).empty());
    // The tap's line is of a later frame: frames up to 9 are known, the tap's own frame is not.
    EXPECT_FALSE(script.WaitsForLinesAt(9));
    EXPECT_TRUE(script.WaitsForLinesAt(10));
    // The two are the tap's touch-down and the key. Reading on to the wait line at 50 shows that
    // frame 10 is complete, and the tap's lift is kept for frame 11.
    EXPECT_EQ(2u, Take(script, 10).size());
    // The wait line marked frame 50: the run goes on to it, then waits there.
    EXPECT_FALSE(script.WaitsForLinesAt(49));
    EXPECT_EQ(1u, Take(script, 11).size());
    // A wait line settles only the frames before its own, as more lines for frame 50 may follow
    // it.
    EXPECT_TRUE(script.WaitsForLinesAt(50));
    EXPECT_TRUE(Take(script, 50).empty());
    EXPECT_EQ(1u, Take(script, 60).size());
    // The stream ended: nothing more to wait for.
    EXPECT_FALSE(script.WaitsForLinesAt(61));
    EXPECT_TRUE(script.GetStreamError().empty());
}

TEST(ShellScriptTest, AStreamedLineThatDoesNotReadStopsTheEventsWithTheFilesReason)
{
    using namespace ShellScriptTestLocal;
    const struct
    {
        const char* m_text;
        // How many events are handed over before the refusal. In the last case they are the tap's
        // touch-down and the explicit touch-up, both in frame 5; the tap's own lift in frame 6
        // then finds the finger already up.
        size_t m_eventsBefore;
    } cases[] = {
        // A line that does not read is found while the frame before it waits: that frame's events
        // are not handed over either.
        {"5 key Escape\n6 tap 1\n", 0},
        {"5 key Escape\n6 wait now\n", 0},
        // A touch out of order is found as it is played.
        {"5 touch-down 1 1\n6 tap 2 2\n", 1},
        {"5 tap 1 1\n5 touch-up 1 1\n", 2},
    };
    for (const auto& each : cases)
    {
        ShellScript file;
        std::string fileError;
        // Parsing the same text whole supplies the expected reason, so both ways of reading are
        // held to the same wording and line number.
        ASSERT_FALSE(file.Parse(each.m_text, fileError)) << each.m_text;
        TextStream stream(each.m_text);
        ShellScript script;
        script.OpenStream(stream.m_file);
        size_t handed = 0;
        for (u64 frame = 1; frame <= 100; ++frame)
        {
            handed += Take(script, frame).size();
        }
        EXPECT_EQ(each.m_eventsBefore, handed) << each.m_text;
        EXPECT_EQ(fileError, script.GetStreamError()) << each.m_text;
        // After a refusal the script must stop asking for lines, or a run that waits on this
        // answer would not get past the frame.
        EXPECT_FALSE(script.WaitsForLinesAt(100));
        EXPECT_TRUE(Take(script, 200).empty());
    }
}

TEST(ShellScriptTest, AStreamIsNotReadPastAQuit)
{
    using namespace ShellScriptTestLocal;
    // Whatever follows a quit is never read: the quit's frame does not wait for it.
    TextStream stream("10 quit\n20 tap\n");
    ShellScript script;
    script.OpenStream(stream.m_file);
    EXPECT_EQ(1u, Take(script, 10).size());
    EXPECT_FALSE(script.WaitsForLinesAt(10));
    EXPECT_TRUE(script.GetStreamError().empty()) << script.GetStreamError();
}

TEST(ShellScriptTest, AWaitLineIsNoEvent)
{
    Vantle::ShellScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("5 wait\n6 quit\n", error)) << error;
    // Only the quit is counted: a wait line is accepted in a script parsed whole, but leaves
    // nothing in the list.
    ASSERT_EQ(1u, script.GetEvents().size());
    EXPECT_EQ(6u, script.GetQuitFrame());
}
