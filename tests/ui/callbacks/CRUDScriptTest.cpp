// Command scripts: flow words, results of callbacks, vetoed listeners and scripts freed mid-run.
#include "ui/callbacks/QueueingHost.h"

#include "ui/callbacks/CRUDScript.h"
#include "ui/callbacks/UIEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::QueueingHost;

namespace
{

// The host member stands in for the UI manager during a test, so callbacks named in a script reach
// its table and its log. Names given neither a response nor an action, such as "Unknown", come
// back as Abort.
class CRUDScriptTest : public ::testing::Test
{
protected:
    CRUDScriptTest()
    {
        for (char const* name : {"A", "B", "C", "D"})
            m_host.SetResponse(name, UIMessageResponse::Continue);
        m_host.SetResponse("Skip", UIMessageResponse::Skip);
        m_host.SetResponse("Fail", UIMessageResponse::Abort);
    }

    /// A script of the command names, each without parameters ("" is a whitespace command).
    static void Fill(QuoinUI::CRUDScript& script, std::vector<char const*> const& names)
    {
        // Commands are appended, so filling a script twice adds to what it already holds.
        for (char const* name : names)
            script.AddCommand(UIEventCommand(UIEventCommand::Name(name), std::vector<UIEventCommand::Parameter>()));
    }

    std::vector<std::string> Called() const { return m_host.Calls(); }

    QueueingHost m_host;
};

struct FlowCase
{
    std::vector<char const*> commands;
    bool result;
    std::vector<std::string> called;
};

// A callback answering Skip jumps forward to the next "else" or "endif" and goes on after it:
// "Skip, A, else, B" runs Skip and B. Reaching "else" in a branch that ran jumps the same way, so
// in "A, else, B, else, C" the second "else" ends the skipped part and C runs. A skipped "exit"
// has no effect, and running off the end while skipping still gives true. Abort or a reached
// "exit" gives false. "ELSE" is not a flow word, so it goes to the host as an unknown callback.
TEST_F(CRUDScriptTest, FlowWordsAndResultsDecideWhatRuns)
{
    FlowCase const cases[] = {
        {{"", ""}, true, {}},
        {{"exit", "A"}, false, {}},
        {{"A", "else", "B", "endif", "C"}, true, {"A()", "C()"}},
        {{"A", "else", "exit", "endif", "C"}, true, {"A()", "C()"}},
        {{"A", "else", "B", "else", "C"}, true, {"A()", "C()"}},
        {{"Skip", "A", "endif", "B"}, true, {"Skip()", "B()"}},
        {{"Skip", "A", "else", "B"}, true, {"Skip()", "B()"}},
        {{"A", "Fail", "B"}, false, {"A()", "Fail()"}},
        {{"A", "Unknown", "B"}, false, {"A()", "Unknown()"}},
        {{"Skip", "A"}, true, {"Skip()"}},
        {{"ELSE", "A"}, false, {"ELSE()"}},
    };
    for (FlowCase const& c : cases)
    {
        QuoinUI::CRUDScript script;
        Fill(script, c.commands);
        // One host serves the whole table and its log keeps growing, so a case compares just the
        // calls added after this point.
        std::size_t const before = Called().size();
        EXPECT_EQ(script.Call(nullptr), c.result) << c.commands.size();
        std::vector<std::string> const calls = Called();
        EXPECT_EQ(std::vector<std::string>(calls.begin() + before, calls.end()), c.called);
    }
}

TEST_F(CRUDScriptTest, CommandKindsAreClassifiedByExactBytes)
{
    struct
    {
        char const* name;
        UIEventCommand::Type type;
    } const cases[] = {{"else", UIEventCommand::TYPE_ELSE},     {"endif", UIEventCommand::TYPE_ENDIF},
                       {"exit", UIEventCommand::TYPE_EXIT},     {"", UIEventCommand::TYPE_WHITESPACE},
                       {"Exit", UIEventCommand::TYPE_CALLBACK}, {"PlaySound", UIEventCommand::TYPE_CALLBACK}};
    for (auto const& c : cases)
        EXPECT_EQ(UIEventCommand(UIEventCommand::Name(c.name), {}).GetType(), c.type) << c.name;
}

TEST_F(CRUDScriptTest, ScriptPassesParametersAndRunsNestedScripts)
{
    QuoinUI::CRUDScript inner;
    Fill(inner, {"B"});
    m_host.SetAction("Nest", [&inner]() {
        // The outer script is already counted and the inner one has not started yet, hence 1. The
        // count must be back at 0 once the outer call returns.
        EXPECT_EQ(QuoinUI::CRUDScript::s_isCalling, 1);
        return inner.Call(nullptr) ? UIMessageResponse::Continue : UIMessageResponse::Abort;
    });
    QuoinUI::CRUDScript outer;
    std::vector<UIEventCommand::Parameter> parameters{UIEventCommand::Parameter("x"), UIEventCommand::Parameter("2")};
    outer.AddCommand(UIEventCommand(UIEventCommand::Name("A"), parameters));
    Fill(outer, {"Nest", "C"});
    EXPECT_TRUE(outer.Call(nullptr));
    EXPECT_EQ(Called(), (std::vector<std::string>{"A(x,2)", "Nest()", "B()", "C()"}));
    EXPECT_EQ(QuoinUI::CRUDScript::s_isCalling, 0);
}

TEST_F(CRUDScriptTest, ScriptFreedByItsOwnCallbackStopsWithoutReadingIt)
{
    std::unique_ptr<QuoinUI::CRUDScript> script(new QuoinUI::CRUDScript());
    Fill(*script, {"A", "Free", "B"});
    m_host.SetAction("Free", [&script]() {
        script.reset();
        return UIMessageResponse::Continue;
    });
    // The "Free" action empties the unique_ptr in mid-call, so the call goes through a plain
    // pointer, which dangles afterwards. "B" must not run, and the result is false although "Free"
    // answered Continue.
    QuoinUI::CRUDScript* raw = script.get();
    EXPECT_FALSE(raw->Call(nullptr));
    EXPECT_EQ(Called(), (std::vector<std::string>{"A()", "Free()"}));
}

TEST_F(CRUDScriptTest, ScriptRunsBeforeListenersAndCanVetoThem)
{
    UIEvent<int> event(nullptr, AsciiString("OnPing"));
    std::vector<int> heard;
    event.AddListener(UIEvent<int>::Listener([&heard](Component*, int value) { heard.push_back(value); }));
    Fill(event.GetScript(), {"A"});
    event.Invoke(1);
    // Without clearing, "exit" would be appended after "A", and the second invoke would log "A()"
    // again. With "exit" alone the script returns false and the listener never hears 2.
    event.GetScript().ClearCommands();
    Fill(event.GetScript(), {"exit"});
    event.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{1}));
    EXPECT_EQ(Called(), (std::vector<std::string>{"A()"}));
}

TEST_F(CRUDScriptTest, EventIsEmptyOnlyWithoutCommandsAndListeners)
{
    UIEvent<int> event(nullptr, AsciiString("OnPing"));
    UIEventBase& base = event;
    EXPECT_TRUE(base.IsEmpty());
    // An empty script returns true, so an event without commands does not hold back its listeners.
    EXPECT_TRUE(base.CallScript());
    std::size_t const emptyFootprint = base.GetMemoryFootprint();
    EXPECT_EQ(base.GetMemoryAllocationsSize() + 40u, emptyFootprint);

    UIEvent<int>::Listener listener([](Component*, int) {});
    event.AddListener(listener);
    EXPECT_FALSE(base.IsEmpty());
    // Removal finds the entry through the same listener object that was added, so the test keeps
    // it in a variable.
    event.RemoveListener(listener);
    EXPECT_TRUE(base.IsEmpty());

    Fill(event.GetScript(), {"A", "Fail", "B"});
    EXPECT_FALSE(base.IsEmpty());
    EXPECT_FALSE(base.CallScript());
    EXPECT_EQ(Called(), (std::vector<std::string>{"A()", "Fail()"}));
    EXPECT_GT(base.GetMemoryFootprint(), emptyFootprint);
}

} // namespace
