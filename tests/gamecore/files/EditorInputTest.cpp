/*
 * Checks the route of an input event through the editor. DefaultInputHandler::Handle picks one
 * handler operation from the event's flags and returns that operation's answer; GameCoreEditor
 * asks its handler first and turns to the game's hook if the handler declines or none is set. A
 * recording handler with a fixed answer shows which operation ran. The last test covers when the
 * editor empties its debug line vertices.
 */
#include "definitions/InputEventParameters.h"
#include "gamecore/files/DefaultInputHandler.h"
#include "gamecore/files/GameCoreEditor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantle;
using namespace Vantle::GameCore::Editor;
using Vantle::QuoinUI::Input::InputEventParameters;

namespace
{

/// Records which operation ran, and answers what it is told to.
class RecordingHandler : public IGameCoreEditorInputHandler
{
public:
    explicit RecordingHandler(bool answer) : m_answer(answer) {}

    // The numbers given to Record must match the positions in kFlagsInOrder, because the tests use
    // one index for both. OnKeyPressed records 6, and m_keyPressed is the entry at index 6.
    bool OnMousePressed(Event const&) override { return Record(0); }
    bool OnPointerMoved(Event const&) override { return Record(1); }
    bool OnMouseReleased(Event const&) override { return Record(2); }
    bool OnScrolled(Event const&) override { return Record(3); }
    bool OnPointerFlag5(Event const&) override { return Record(4); }
    bool OnPointerFlag6(Event const&) override { return Record(5); }
    bool OnKeyPressed(Event const&) override { return Record(6); }
    bool OnKeyDown(Event const&) override { return Record(7); }
    bool OnKeyReleased(Event const&) override { return Record(8); }

    std::vector<int> m_calls;

private:
    // Logs before it answers, so a declined call is recorded as well.
    bool Record(int operation)
    {
        m_calls.push_back(operation);
        return m_answer;
    }

    bool m_answer;
};

// A pointer to a bool member lets the tests set a flag by its index in the table.
typedef bool InputEventParameters::*Flag;

/// The flags in the order the handler's operations come.
Flag const kFlagsInOrder[] = {&InputEventParameters::m_mousePressed,  &InputEventParameters::m_activeMoved,
                              &InputEventParameters::m_mouseReleased, &InputEventParameters::m_scrolled,
                              &InputEventParameters::m_pointerFlag5,  &InputEventParameters::m_pointerFlag6,
                              &InputEventParameters::m_keyPressed,    &InputEventParameters::m_keyDown,
                              &InputEventParameters::m_keyReleased};

} // namespace

TEST(DefaultInputHandlerTest, EachFlagReachesItsOwnOperationAndItsAnswerIsReturned)
{
    for (int operation = 0; operation < 9; ++operation)
    {
        for (bool answer : {true, false})
        {
            RecordingHandler handler(answer);
            InputEventParameters event;
            event.*kFlagsInOrder[operation] = true;
            EXPECT_EQ(answer, DefaultInputHandler::Handle(&handler, event)) << operation;
            // Comparing with a one-element list also proves that no second operation ran. Both
            // answers are tried so that a fixed return value could not pass.
            EXPECT_EQ(std::vector<int>{operation}, handler.m_calls) << operation;
        }
    }
}

TEST(DefaultInputHandlerTest, TheEarliestFlagWinsWhenSeveralAreSet)
{
    // A mouse event carrying both the pressed and the released bit counts as the press.
    RecordingHandler handler(true);
    InputEventParameters event;
    event.m_mousePressed = true;
    event.m_mouseReleased = true;
    EXPECT_TRUE(DefaultInputHandler::Handle(&handler, event));
    EXPECT_EQ(std::vector<int>{0}, handler.m_calls);

    // Every later flag set too: still only the earliest runs.
    for (int first = 0; first < 9; ++first)
    {
        RecordingHandler later(true);
        InputEventParameters all;
        // Starting at 6, for example, sets flags 6, 7 and 8, and the handler must record 6 alone.
        for (int flag = first; flag < 9; ++flag)
        {
            all.*kFlagsInOrder[flag] = true;
        }
        DefaultInputHandler::Handle(&later, all);
        EXPECT_EQ(std::vector<int>{first}, later.m_calls) << first;
    }
}

TEST(DefaultInputHandlerTest, NoHandlerOrNoSelectingFlagIsNotHandled)
{
    InputEventParameters event;
    event.m_keyPressed = true;
    // The event does carry a selecting flag here, so the false comes from the null handler, which
    // is a permitted argument.
    EXPECT_FALSE(DefaultInputHandler::Handle(nullptr, event));

    // Flags that select no operation: a plain pointer press, a scroll of zero, a gamepad button.
    RecordingHandler handler(true);
    InputEventParameters other;
    other.m_pointer = true;
    other.m_pointerPressed = true;
    // OnScrolled depends on m_scrolled; m_scroll without it selects nothing.
    other.m_scroll = true;
    other.m_gamepadPressed = true;
    EXPECT_FALSE(DefaultInputHandler::Handle(&handler, other));
    EXPECT_TRUE(handler.m_calls.empty());
}

TEST(GameCoreEditorInputTest, TheGameDecidesWhatNoHandlerTakes)
{
    GameCoreEditor editor;
    InputEventParameters event;
    event.m_keyPressed = true;
    // Nothing lent: not taken.
    EXPECT_FALSE(editor.HandleInputEditor(event));

    int gameAsked = 0;
    bool gameAnswer = true;
    // Both variables are captured by reference, so the change of gameAnswer further down takes
    // effect without setting the hook again.
    auto game = [&](InputEventParameters const&) {
        ++gameAsked;
        return gameAnswer;
    };
    editor.SetGameEditorInput(GameCoreEditor::GameInputHook(game));
    EXPECT_TRUE(editor.HandleInputEditor(event));
    EXPECT_EQ(1, gameAsked);

    // A handler that takes the event keeps it from the game; one that declines passes it on.
    RecordingHandler taking(true);
    editor.SetInputHandler(&taking);
    EXPECT_TRUE(editor.HandleInputEditor(event));
    // The count staying at 1 is the real check, since the game would have answered true as well.
    EXPECT_EQ(1, gameAsked);

    RecordingHandler declining(false);
    editor.SetInputHandler(&declining);
    // With the handler declining too, the result below can only be false if the game's answer is
    // the one passed on.
    gameAnswer = false;
    EXPECT_FALSE(editor.HandleInputEditor(event));
    EXPECT_EQ(2, gameAsked);
    EXPECT_EQ(std::vector<int>{6}, declining.m_calls);
}

TEST(GameCoreEditorInputTest, DebugLinesAreDroppedOnlyWhenTheGameDrawsThem)
{
    GameCoreEditor editor;
    // The content of the vertices does not matter here; their number shows whether the list was
    // emptied.
    editor.GetDebugLineVertices().resize(4);
    editor.DrawDebugDrawLayer(nullptr);
    EXPECT_EQ(4u, editor.GetDebugLineVertices().size());

    bool enabled = false;
    // The query reads enabled by reference, so the three draws cover no query, a query answering
    // false and one answering true. The vertices survive the first two and are dropped by the
    // third.
    auto query = [&]() { return enabled; };
    editor.SetGameDebugDrawEnabled(GameCoreEditor::GameQuery(query));
    editor.DrawDebugDrawLayer(nullptr);
    EXPECT_EQ(4u, editor.GetDebugLineVertices().size());
    enabled = true;
    editor.DrawDebugDrawLayer(nullptr);
    EXPECT_TRUE(editor.GetDebugLineVertices().empty());
}
