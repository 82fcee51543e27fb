#include "game/ui/GameUICallback.h"

#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
namespace BoundUICallbacksTestLocal
{
/// Counts its calls; its name is given.
class CountingCallback : public GameUICallback
{
public:
    CountingCallback(char const* name, int& calls) : GameUICallback(name, 0, 0), m_calls(calls) {}
    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component*, std::vector<Parameter> const&) override
    {
        ++m_calls;
        return Vantle::UIMessageResponse::Continue;
    }

private:
    int& m_calls;
};

class BoundUICallbacksTest : public UITestSupport::UIFixture
{
protected:
    Vantle::UIMessageResponse::UIMessageResponse Trigger(char const* name)
    {
        return Manager().TriggerUICallback(nullptr, Vantle::AsciiString(name), {});
    }
};

TEST_F(BoundUICallbacksTest, TheCallbacksLeaveTheUIWithTheirBindingSoTheNextGameBindsItsOwn)
{
    int firstCalls = 0;
    int secondCalls = 0;
    {
        BoundUICallbacks first;
        first.Add(Manager(), std::make_unique<CountingCallback>("BoundTap", firstCalls));
        Trigger("BoundTap");
        EXPECT_EQ(1, firstCalls);
    }
    // The UI outlived the first binding: the name is free for the next one, and no call reaches
    // the first binding's callback.
    BoundUICallbacks second;
    second.Add(Manager(), std::make_unique<CountingCallback>("BoundTap", secondCalls));
    Trigger("BoundTap");
    EXPECT_EQ(1, firstCalls);
    EXPECT_EQ(1, secondCalls);
}

TEST_F(BoundUICallbacksTest, ANameTheUIHoldsAlreadyKeepsItsFirstCallbackThroughTheSecondBinding)
{
    int firstCalls = 0;
    int secondCalls = 0;
    BoundUICallbacks first;
    first.Add(Manager(), std::make_unique<CountingCallback>("BoundTap", firstCalls));
    {
        BoundUICallbacks second;
        second.Add(Manager(), std::make_unique<CountingCallback>("BoundTap", secondCalls));
    }
    // The second binding stored nothing, so its going took nothing away.
    Trigger("BoundTap");
    EXPECT_EQ(1, firstCalls);
    EXPECT_EQ(0, secondCalls);
}
} // namespace BoundUICallbacksTestLocal
} // namespace
