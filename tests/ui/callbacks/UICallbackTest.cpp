// The callback framework: declared parameter types and counts, the typed family's conversions,
// component paths, and callback lists.
#include "ui/UITestSupport.h"

#include "ui/callbacks/UICallbackDelegate.h"
#include "ui/callbacks/UICallbackList.h"

#include <climits>
#include <string>
#include <vector>

using namespace Vantle;
using UITestSupport::Params;
using UITestSupport::UIFixture;

namespace
{

typedef std::vector<UICallback::Parameter> Parameters;

std::vector<std::string> TypeNames(UICallback const& callback)
{
    // Starting at -1 makes the loop below read no names if the count is left unset.
    int count = -1;
    AsciiString const* names = callback.ParamTypes(count);
    std::vector<std::string> result;
    for (int index = 0; index < count; ++index)
        result.push_back(names[index]._GetPtr());
    return result;
}

TEST(UICallbackParamTypesTest, NamesStopAtTheFirstEmptyOne)
{
    // One optional position, then the names. Counting ends at the empty second name, so "Bool" is
    // ignored: one type, a maximum of 1 and a minimum of 1 - 1 = 0.
    UICallbackParamTypes const types(1, AsciiString("String"), AsciiString(), AsciiString("Bool"));
    EXPECT_EQ(types.Count(), 1u);
    EXPECT_EQ(types.GetMinParamsCount(), 0u);
    EXPECT_EQ(types.GetMaxParamsCount(), 1u);
}

TEST(UICallbackParamTypesTest, MoreOptionalPositionsThanNamesDropsTheNames)
{
    class Generic : public UICallbackGeneric
    {
    public:
        // Three optional positions against two names would put the minimum at 2 - 3, below zero.
        // The type list is then given up, and the minimum reads as 0.
        Generic() : UICallbackGeneric(AsciiString("G"), UICallbackParamTypes(3, AsciiString("String"), AsciiString("Bool")), AsciiString()) {}
        UIMessageResponse::UIMessageResponse Call(Component*, std::vector<Parameter> const&) override
        {
            return UIMessageResponse::Continue;
        }
    } const generic;
    int count = -1;
    EXPECT_EQ(generic.ParamTypes(count), nullptr);
    EXPECT_EQ(count, 0);
    // The upper 16 bits hold the maximum and the lower 16 the minimum, so this is at most 3 and at
    // least 0.
    EXPECT_EQ(generic.NumParams(), 0x30000u);
}

TEST(UICallbackParamTypesTest, CheckParametersTreatsZeroBoundsAsNone)
{
    class Open : public UICallbackGeneric
    {
    public:
        // No types are declared, so both bounds are 0. That means "no limit" rather than "no
        // parameters", which is why zero and three parameters both pass below.
        Open() : UICallbackGeneric(AsciiString("Open")) {}
        UIMessageResponse::UIMessageResponse Call(Component*, std::vector<Parameter> const&) override
        {
            return UIMessageResponse::Continue;
        }
    } const open;
    EXPECT_TRUE(open.CheckParameters(Params({})));
    EXPECT_TRUE(open.CheckParameters(Params({"a", "b", "c"})));
    EXPECT_STREQ(open.GetDescription()._GetPtr(), "");
}

/// Records what the typed family hands to its target.
class TypedCallbackTest : public UIFixture
{
protected:
    // The first Component* receives the caller and takes no script parameter. The arguments after
    // it are filled in order from the parameter strings, and the two trailing OptionalParam ones
    // may be left out.
    typedef UICallbackDelegate<UIMessageResponse::UIMessageResponse(Component*, Component*, AsciiString const&, int,
                                                                    OptionalParam<bool>, OptionalParam<AsciiString>)>
        Typed;

    // The target writes into the fixture through the captured this, so the callback must not
    // outlive the test. The recorded values stay from one call to the next, and `m_calls` is what
    // tells that a call did not reach the target.
    Typed MakeTyped()
    {
        return Typed(AsciiString("Typed"),
                     Typed::Target([this](Component* caller, Component* target, AsciiString const& text, int number,
                                          OptionalParam<bool> flag, OptionalParam<AsciiString> extra) {
                         m_caller = caller;
                         m_target = target;
                         m_text = text._GetPtr();
                         m_number = number;
                         m_flag = flag;
                         m_extra = extra;
                         ++m_calls;
                         return UIMessageResponse::Continue;
                     }),
                     AsciiString("@Function: Typed()"));
    }

    Component* m_caller = nullptr;
    Component* m_target = nullptr;
    std::string m_text;
    int m_number = 0;
    OptionalParam<bool> m_flag;
    OptionalParam<AsciiString> m_extra;
    int m_calls = 0;
};

TEST_F(TypedCallbackTest, TypeListAndBoundsComeFromTheSignature)
{
    Typed typed = MakeTyped();
    EXPECT_EQ(TypeNames(typed), (std::vector<std::string>{"Component", "String", "Number", "Bool", "String"}));
    // Five parameters, the last two optional: maximum 5 in the upper half, minimum 5 - 2 = 3 in
    // the lower.
    EXPECT_EQ(typed.NumParams(), 0x50003u);
    EXPECT_EQ(typed.GetParamCount(), 5u);
    EXPECT_STREQ(typed.GetDescription()._GetPtr(), "@Function: Typed()");
}

// The prefix picks the base, so "0x10" is 16 and "010" is octal 8. Leading blanks and a sign are
// accepted, trailing text is dropped, and values outside the int range clamp to its ends. Both
// cases that expect 0 come after a nonzero one, so a call that never reached the target would show
// as a stale number.
TEST_F(TypedCallbackTest, NumbersReadAsPercentIAndSaturate)
{
    Typed typed = MakeTyped();
    struct
    {
        char const* text;
        int expected;
    } const cases[] = {{"0x10", 16}, {"010", 8}, {"-3", -3}, {"12abc", 12}, {"  +7", 7}, {"0", 0},
                       {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"0x", 0}};
    for (auto const& c : cases)
    {
        EXPECT_EQ(typed.Call(nullptr, Params({"", "t", c.text})), UIMessageResponse::Continue) << c.text;
        EXPECT_EQ(m_number, c.expected) << c.text;
    }
}

TEST_F(TypedCallbackTest, UnreadableNumberSkipsTheCallAndLetsTheScriptGoOn)
{
    // These texts have no digit where the number should start, after blanks and a sign. That
    // differs from "0x" in the test above, which reads as 0 and does call the target. Here the
    // target is left out, yet the result is Continue so that the script carries on.
    Typed typed = MakeTyped();
    for (char const* text : {"abc", "", "-", " x1"})
    {
        EXPECT_EQ(typed.Call(nullptr, Params({"", "t", text})), UIMessageResponse::Continue) << text;
    }
    EXPECT_EQ(m_calls, 0);
}

TEST_F(TypedCallbackTest, TruthValuesAreTrueOrOneInAnyCase)
{
    Typed typed = MakeTyped();
    struct
    {
        char const* text;
        bool expected;
    } const cases[] = {{"TRUE", true},   {"1", true},  {"yes", false},  {"True", true}, {"0", false},
                       {"false", false}, {"no", false}, {"", false},    {"N", false},   {"0.0", false}};
    for (auto const& c : cases)
    {
        typed.Call(nullptr, Params({"", "t", "1", c.text}));
        // An empty string still counts as a given parameter and reads as false. Leaving the
        // parameter out is what makes it absent.
        EXPECT_TRUE(m_flag.IsPresent()) << c.text;
        EXPECT_EQ(m_flag.GetValue(), c.expected) << c.text;
    }
    // The loop left the flag present, so this call also shows that a shorter parameter list
    // overwrites it with an absent one. `ValueOr` then returns its fallback.
    typed.Call(nullptr, Params({"", "t", "1"}));
    EXPECT_FALSE(m_flag.IsPresent());
    EXPECT_TRUE(m_flag.ValueOr(true));
    EXPECT_FALSE(m_extra.IsPresent());
    typed.Call(nullptr, Params({"", "t", "1", "0", ""}));
    EXPECT_TRUE(m_extra.IsPresent());
    EXPECT_TRUE(m_extra.GetValue().IsEmpty());
}

TEST_F(TypedCallbackTest, CountOutsideTheBoundsOrUnboundTargetDoesNothing)
{
    Typed typed = MakeTyped();
    // Two parameters are below the minimum of 3, and the six in the next call are above the
    // maximum of 5. Both are dropped with Continue, so a wrong count does not stop a script.
    EXPECT_EQ(typed.Call(nullptr, Params({"", "t"})), UIMessageResponse::Continue);
    EXPECT_EQ(typed.Call(nullptr, Params({"", "t", "1", "1", "x", "extra"})), UIMessageResponse::Continue);
    // A default target holds no function. The call must notice that before invoking it, and it
    // answers Continue as well.
    Typed unbound(AsciiString("Unbound"), Typed::Target(), AsciiString());
    EXPECT_EQ(unbound.Call(nullptr, Params({"", "t", "1"})), UIMessageResponse::Continue);
    EXPECT_EQ(m_calls, 0);
}

TEST_F(TypedCallbackTest, ComponentPathsResolveFromTheCaller)
{
    Component* screen = MakeScreen("paths");
    Component* parent = Make("parent", screen);
    Component* caller = Make("caller", parent);
    Make("below", caller);
    Typed typed = MakeTyped();
    // Keywords or names in a path match in any case here: "PARENT" gives the component above the
    // caller.
    typed.Call(caller, Params({"PARENT", "t", "1"}));
    EXPECT_EQ(m_caller, caller);
    EXPECT_EQ(m_target, parent);
    typed.Call(caller, Params({"below", "t", "1"}));
    EXPECT_EQ(m_target, caller->FindChildComponent(AsciiString("below")));
    // Without a caller there is nothing to resolve from, so the target is null. The call still
    // goes through, since `m_target` held "below" until now.
    typed.Call(nullptr, Params({"parent", "t", "1"}));
    EXPECT_EQ(m_target, nullptr);
    EXPECT_EQ(UICallback::GetComponent(caller, AsciiString()), nullptr);
}

// Counts its own destructions in a counter of the test, which must outlive the callback.
class CountingCallback : public UICallbackGeneric
{
public:
    CountingCallback(int& deleted) : UICallbackGeneric(AsciiString("Counting")), m_deleted(deleted) {}
    ~CountingCallback() override { ++m_deleted; }
    UIMessageResponse::UIMessageResponse Call(Component*, std::vector<Parameter> const&) override
    {
        return UIMessageResponse::Continue;
    }

private:
    int& m_deleted;
};

TEST(UICallbackListTest, ClearingTellsFirstThenDeletesOnlyOwnedCallbacks)
{
    int deleted = 0;
    // Declared after the counter, so it is destroyed before it. It lives on the stack, and a list
    // that deleted it would destroy it twice.
    CountingCallback borrowed(deleted);
    std::vector<std::string> log;
    {
        QuoinUI::UICallbackList list;
        // The log line holds the entry count and the deletions so far, which shows the order of
        // events inside the clearing.
        list.m_onCallbacksCleared = Delegate<void(QuoinUI::UICallbackList&)>([&](QuoinUI::UICallbackList& cleared) {
            log.push_back("cleared:" + std::to_string(cleared.GetEntries().size()) + ":" + std::to_string(deleted));
        });
        list.AddUICallback(AsciiString("owned"), new CountingCallback(deleted), true);
        list.AddUICallback(AsciiString("borrowed"), &borrowed, false);
        list.ClearUICallbacks();
        EXPECT_EQ(deleted, 1);
        EXPECT_TRUE(list.GetEntries().empty());
    }
    // The first notice sees both entries and no deletion, so listeners can still use the
    // callbacks. The second, with no entries and one deletion, has been logged by the time the
    // list is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"cleared:2:0", "cleared:0:1"}));
    // Still 1, because the borrowed callback lives until the test returns.
    EXPECT_EQ(deleted, 1);
}

} // namespace
