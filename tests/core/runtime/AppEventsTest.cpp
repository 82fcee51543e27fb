/*
 * Checks the listener lists that a single process-wide object offers for application events such
 * as entering the background, rotation and low memory. Tests add delegates to a list, dispatch it,
 * and compare what the listeners logged in the fixture or wrote through a reference argument.
 * Because the lists outlive each test, the fixture empties them afterwards. The trickiest rules
 * concern changes made during a dispatch: an added listener waits for the next one, while a
 * removed listener is dropped at once.
 */
#include "core/runtime/AppEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AppEventsTestLocal
{

class AppEventsTest : public ::testing::Test
{
protected:
    // The delegates capture the fixture or locals of a test by address. Left in the shared lists,
    // they would be called by a later test after those objects are gone. A test that uses a
    // further list has to clear it here too.
    void TearDown() override
    {
        Vantle::AppEvents* events = Vantle::AppEvents::GetInstance();
        events->GetEnteredBackgroundList().Clear();
        events->GetOrientationSupportedList().Clear();
        events->GetOrientationWillChangeList().Clear();
        events->GetOrientationDidChangeList().Clear();
        events->GetLowMemoryList().Clear();
    }

    Vantle::AppEvents::PlainList& Background() { return Vantle::AppEvents::GetInstance()->GetEnteredBackgroundList(); }

    std::vector<std::string> m_calls;
};

TEST_F(AppEventsTest, ListenerAddedDuringADispatchIsCalledFromTheNextOne)
{
    // Kept as a named object because the first listener captures it by reference and adds it
    // later, so it must live until the last dispatch.
    Vantle::Delegate<void()> late([this]() { m_calls.push_back("late"); });
    bool added = false;
    Background().Add(Vantle::Delegate<void()>([this, &late, &added]() {
        m_calls.push_back("first");
        // Without this flag each dispatch would add one more "late" listener.
        if (!added)
        {
            Background().Add(late);
            added = true;
        }
    }));

    Background().Dispatch();
    EXPECT_EQ(m_calls, (std::vector<std::string>{"first"}));

    m_calls.clear();
    Background().Dispatch();
    EXPECT_EQ(m_calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(AppEventsTest, ListenerRemovedDuringADispatchIsNotCalledLaterInIt)
{
    Vantle::Delegate<void()> second([this]() { m_calls.push_back("second"); });
    Background().Add(Vantle::Delegate<void()>([this, &second]() {
        m_calls.push_back("first");
        // "second" was added after this listener, so it is still waiting its turn when it is
        // removed, and the running dispatch must skip it. In the second dispatch the same call
        // finds nothing to remove and has no effect.
        Background().Remove(second);
    }));
    Background().Add(second);

    Background().Dispatch();
    Background().Dispatch();
    EXPECT_EQ(m_calls, (std::vector<std::string>{"first", "first"}));
    EXPECT_EQ(Background().GetSize(), 1u);
}

TEST_F(AppEventsTest, OrientationQueryKeepsItsDefaultWithoutListeners)
{
    for (int orientation = 0; orientation < 4; ++orientation)
    {
        // The caller supplies the default answer; with no listeners, nothing overwrites it.
        bool allowed = true;
        Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Dispatch(
            static_cast<Vantle::Orientation>(orientation), allowed);
        EXPECT_TRUE(allowed) << orientation;
    }
}

TEST_F(AppEventsTest, OrientationListenersMayRefuseThroughTheFlag)
{
    Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Add(
        Vantle::Delegate<void(Vantle::Orientation, bool&)>([](Vantle::Orientation orientation, bool& allowed) {
            if (orientation == Vantle::ORIENTATION_PORTRAIT_UPSIDE_DOWN)
            {
                allowed = false;
            }
        }));
    // Indexed by the numeric value of the orientation; only 1, the upside-down portrait, is
    // refused.
    const bool expected[] = {true, false, true, true};
    for (int orientation = 0; orientation < 4; ++orientation)
    {
        // Set again for each orientation because the listener only ever writes false; otherwise
        // the refusal of 1 would carry over to 2 and 3.
        bool allowed = true;
        Vantle::AppEvents::GetInstance()->GetOrientationSupportedList().Dispatch(
            static_cast<Vantle::Orientation>(orientation), allowed);
        EXPECT_EQ(allowed, expected[orientation]) << orientation;
    }
}

TEST_F(AppEventsTest, RotationAndMemoryListenersReceiveTheirArguments)
{
    Vantle::AppEvents* events = Vantle::AppEvents::GetInstance();
    events->GetOrientationWillChangeList().Add(Vantle::Delegate<void(Vantle::Orientation, Vantle::Orientation, float)>(
        [this](Vantle::Orientation to, Vantle::Orientation from, float duration) {
            // std::to_string prints the enum as its number and the float with six decimals, so
            // 0.25 becomes "0.250000".
            m_calls.push_back("will " + std::to_string(to) + " " + std::to_string(from) + " " +
                              std::to_string(duration));
        }));
    events->GetOrientationDidChangeList().Add(Vantle::Delegate<void(Vantle::Orientation, Vantle::Orientation)>(
        [this](Vantle::Orientation current, Vantle::Orientation previous) {
            m_calls.push_back("did " + std::to_string(current) + " " + std::to_string(previous));
        }));
    events->GetLowMemoryList().Add(
        Vantle::Delegate<void(i32)>([this](i32 level) { m_calls.push_back("low " + std::to_string(level)); }));

    // The new orientation comes first and the old one second: left is 2 and right is 3, hence
    // "will 2 3".
    events->GetOrientationWillChangeList().Dispatch(Vantle::ORIENTATION_LANDSCAPE_LEFT,
                                                    Vantle::ORIENTATION_LANDSCAPE_RIGHT, 0.25f);
    events->GetOrientationDidChangeList().Dispatch(Vantle::ORIENTATION_LANDSCAPE_LEFT,
                                                   Vantle::ORIENTATION_LANDSCAPE_RIGHT);
    events->GetLowMemoryList().Dispatch(1);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"will 2 3 0.250000", "did 2 3", "low 1"}));
}

TEST_F(AppEventsTest, GetInstanceAnswersOneObject)
{
    EXPECT_EQ(Vantle::AppEvents::GetInstance(), Vantle::AppEvents::GetInstance());
    Vantle::AppEvents::GetInstance()->SetGameCenterFlag(true);
    EXPECT_TRUE(Vantle::AppEvents::GetInstance()->GetGameCenterFlag());
    // The flag is put back by hand, since the object outlives the test and TearDown resets only
    // the lists.
    Vantle::AppEvents::GetInstance()->SetGameCenterFlag(false);
}

} // namespace AppEventsTestLocal
