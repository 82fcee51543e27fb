/*
 * Checks the screen manager's transitions, history and dispatch with screens that only log their
 * calls. The fixture fills every slot with a screen whose id is its state number, so "4 begin 6"
 * means that screen 4 was begun and told it follows state 6. Tests change or pop states, then
 * compare the log and the history, and a hook inside Begin lets them call back into the manager in
 * the middle of a change.
 */
#include "game/online/QuillmarkPlusScreenManager.h"
#include "game/online/QuillmarkPlusScreenState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
namespace QuillmarkPlusScreenManagerTestLocal
{
using Vantle::QuillmarkPlusScreenManager;

/// A screen that writes its calls into a shared log.
class RecordingScreen : public Vantle::QuillmarkPlusScreenState
{
public:
    RecordingScreen(int id, std::vector<std::string>& log) : QuillmarkPlusScreenState(nullptr), m_id(id), m_log(log) {}

    void Begin(int previousState) override
    {
        // Logged before the hook runs, so the lines of a change made inside the hook come after
        // this one.
        m_log.push_back(std::to_string(m_id) + " begin " + std::to_string(previousState));
        if (m_onBegin)
        {
            m_onBegin();
        }
    }
    void End(int nextState) override { m_log.push_back(std::to_string(m_id) + " end " + std::to_string(nextState)); }
    void Update() override { m_log.push_back(std::to_string(m_id) + " update"); }

    std::function<void()> m_onBegin;

private:
    int m_id;
    std::vector<std::string>& m_log;
};

class QuillmarkPlusScreenManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int state = 0; state < static_cast<int>(QuillmarkPlusScreenManager::kScreenCount); ++state)
        {
            m_screens[state] = new RecordingScreen(state, m_log);
            m_manager.InitState(static_cast<QuillmarkPlusScreenManager::ScreenState>(state), m_screens[state]);
        }
    }

    void Change(int state, bool isBack = false)
    {
        m_manager.ChangeState(static_cast<QuillmarkPlusScreenManager::ScreenState>(state), isBack);
    }

    // Declared before the manager and so destroyed after it, because the screens keep a reference
    // to this log.
    std::vector<std::string> m_log;
    QuillmarkPlusScreenManager m_manager;
    RecordingScreen* m_screens[QuillmarkPlusScreenManager::kScreenCount] = {};
};

TEST_F(QuillmarkPlusScreenManagerTest, TheFirstChangeBeginsFromNoScreenAndRemembersNothing)
{
    EXPECT_EQ(m_manager.GetCurrentState(), -1);
    m_manager.Update();
    Change(QuillmarkPlusScreenManager::SCREENSTATE_LANDING);
    // The exact list also shows that the update before the first change reached no screen, and
    // that no End was called for the state -1.
    EXPECT_EQ(m_log, std::vector<std::string>({"0 begin -1"}));
    EXPECT_TRUE(m_manager.GetPreviousStates().empty());
    EXPECT_EQ(m_screens[0]->GetScreenManager(), &m_manager);
}

TEST_F(QuillmarkPlusScreenManagerTest, ForwardChangesBuildTheHistoryThatPopWalksBack)
{
    Change(0);
    Change(4);
    Change(6);
    // The history holds the states that were left, oldest first; the current state 6 is not in it.
    EXPECT_EQ(m_manager.GetPreviousStates(), std::vector<int>({0, 4}));
    m_log.clear();
    EXPECT_TRUE(m_manager.PopState());
    EXPECT_EQ(m_manager.GetCurrentState(), 4);
    // Going back tells both screens about each other as a forward change does, but the state being
    // left, 6, is not added to the history.
    EXPECT_EQ(m_log, std::vector<std::string>({"6 end 4", "4 begin 6"}));
    EXPECT_EQ(m_manager.GetPreviousStates(), std::vector<int>({0}));
    EXPECT_TRUE(m_manager.PopState());
    // The second pop returned to 0 and used up the history, so the third has nowhere to go and
    // leaves 0 current.
    EXPECT_FALSE(m_manager.PopState());
    EXPECT_EQ(m_manager.GetCurrentState(), 0);
}

TEST_F(QuillmarkPlusScreenManagerTest, ChangingToTheCurrentStateDoesNothing)
{
    Change(2);
    Change(3);
    m_log.clear();
    Change(3);
    // A back change to the current state is ignored too, so the history keeps its single entry.
    Change(3, true);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_manager.GetPreviousStates(), std::vector<int>({2}));
}

TEST_F(QuillmarkPlusScreenManagerTest, PopOnAnEmptyHistoryCallsNothing)
{
    Change(1);
    m_log.clear();
    EXPECT_FALSE(m_manager.PopState());
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_manager.GetCurrentState(), 1);
}

TEST_F(QuillmarkPlusScreenManagerTest, OnlyStatesZeroToEightHaveScreensAndOnlyTheCurrentOneUpdates)
{
    // Nine is one past the last screen. A state outside the range gives null instead of reading
    // beyond the slots.
    EXPECT_EQ(m_manager.GetState(static_cast<QuillmarkPlusScreenManager::ScreenState>(9)), nullptr);
    EXPECT_EQ(m_manager.GetState(QuillmarkPlusScreenManager::SCREENSTATE_NONE), nullptr);
    EXPECT_EQ(m_manager.GetState(QuillmarkPlusScreenManager::SCREENSTATE_NEWS), m_screens[8]);
    m_manager.Update();
    EXPECT_TRUE(m_log.empty());
    Change(QuillmarkPlusScreenManager::SCREENSTATE_FEEDBACK);
    m_log.clear();
    m_manager.Update();
    EXPECT_EQ(m_log, std::vector<std::string>({"5 update"}));
}

TEST_F(QuillmarkPlusScreenManagerTest, ClearingTheHistoryInsideBeginKeepsThatScreenCurrent)
{
    Change(0);
    Change(3);
    // The change to 2 has already stored 3 by the time Begin runs, so the clearing removes 0 and 3
    // and nothing is added afterwards.
    m_screens[2]->m_onBegin = [this]() { m_manager.ClearPreviousStates(); };
    Change(2);
    EXPECT_EQ(m_manager.GetCurrentState(), 2);
    EXPECT_TRUE(m_manager.GetPreviousStates().empty());
}

TEST_F(QuillmarkPlusScreenManagerTest, AChangeAskedForInsideBeginStartsFromTheNewState)
{
    Change(0);
    m_screens[4]->m_onBegin = [this]() { Change(6); };
    m_log.clear();
    Change(4);
    // State 4 is already current when its Begin asks for 6, so the inner change ends 4 properly
    // and stores it behind 0.
    EXPECT_EQ(m_log, std::vector<std::string>({"0 end 4", "4 begin 0", "4 end 6", "6 begin 4"}));
    EXPECT_EQ(m_manager.GetPreviousStates(), std::vector<int>({0, 4}));
}

} // namespace QuillmarkPlusScreenManagerTestLocal
} // namespace
