// The timer text: its three formats, the normalising of its time properties to the largest unit,
// and a countdown that ends when the time is used up.
#include "ui/UITestSupport.h"

#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/textformat/ComponentTimer.h"

#include <string>

using namespace Vantle;
using VisualTestSupport::GetProperty;
using VisualTestSupport::SetProperty;

namespace
{

// Float rounding makes sixty of these steps only nearly one second, so the countdown test allows
// one frame either way.
const float kFrame = 1.0f / 60.0f;

class ComponentTimerTest : public UITestSupport::UIFixture
{
protected:
    // The listeners are attached before any load, so events fired by FinishLoading are counted
    // too. Table tests call this again for each row to get a new timer with default settings; the
    // two counters are not reset by it.
    void SetUp() override
    {
        UIFixture::SetUp();
        m_timer = MakeUnder<ComponentTimer>(MakeScreen("timers"), "timer");
        m_timer->GetCountdownStartedEvent().AddListener([this](Component*, bool&) { ++m_started; });
        m_timer->GetCountdownFinishedEvent().AddListener([this](Component*, bool&) { ++m_finished; });
    }

    /// Loads a still timer with the time; the settings are written before loading.
    void Load(int days, int hours, int minutes, int seconds)
    {
        SetProperty(m_timer, "selfCountdown", false);
        SetProperty(m_timer, "days", days);
        SetProperty(m_timer, "hours", hours);
        SetProperty(m_timer, "minutes", minutes);
        SetProperty(m_timer, "seconds", seconds);
        m_timer->FinishLoading(true);
    }

    // Reading "text" gives the composed time, not the string last written to that property;
    // GetLabel() returns the written one.
    std::string Text() { return GetProperty<AsciiString>(m_timer, "text")._GetPtr(); }

    ComponentTimer* m_timer = nullptr;
    int m_started = 0;
    int m_finished = 0;
};

TEST_F(ComponentTimerTest, TheShortFormatFollowsItsSettings)
{
    // Zero units between others are left out: 1 hour, 0 minutes and 5 seconds give "1:05", and 2
    // days and 9 seconds give "2:09". With displayedItemsMax at 2, the row of 1 day, 2 hours, 3
    // minutes and 4 seconds stops after two units as "1:02".
    struct Case
    {
        int m_days, m_hours, m_minutes, m_seconds;
        char const* m_setting;
        int m_settingValue;
        char const* m_text;
    } const cases[] = {
        {0, 1, 2, 3, nullptr, 0, "1:02:03"},
        {0, 1, 2, 3, "displayTimeSuffix", 1, " 1H 02M 03S"},
        {0, 1, 0, 5, nullptr, 0, "1:05"},
        {1, 2, 3, 4, "displayedItemsMax", 2, "1:02"},
        {0, 0, 0, 0, nullptr, 0, "0"},
        {0, 0, 0, 0, "alwaysPadSeconds", 1, "00"},
        {0, 0, 3, 7, "alwaysPadMinutes", 1, "03:07"},
        {2, 0, 0, 9, nullptr, 0, "2:09"},
    };
    for (Case const& c : cases)
    {
        SetUp();
        // The value's type must match the property: displayedItemsMax takes an int, the table's
        // other settings a bool.
        if (c.m_setting != nullptr && std::string(c.m_setting) == "displayedItemsMax")
            SetProperty(m_timer, c.m_setting, c.m_settingValue);
        else if (c.m_setting != nullptr)
            SetProperty(m_timer, c.m_setting, c.m_settingValue != 0);
        Load(c.m_days, c.m_hours, c.m_minutes, c.m_seconds);
        EXPECT_EQ(c.m_text, Text()) << c.m_hours << ":" << c.m_minutes << ":" << c.m_seconds << " " << (c.m_setting ? c.m_setting : "");
    }
}

TEST_F(ComponentTimerTest, FractionDigitsAreCutNotRounded)
{
    // One digit of 0.75 gives 7, where rounding would give 8. Asking for five digits still shows
    // three. A quarter is exact in binary, so no float error disturbs the last digit.
    struct Case
    {
        int m_digits;
        char const* m_text;
    } const cases[] = {{1, "5:7"}, {2, "5:75"}, {3, "5:750"}, {5, "5:750"}};
    for (Case const& c : cases)
    {
        SetUp();
        SetProperty(m_timer, "millisecondDigitsToDisplay", c.m_digits);
        Load(0, 0, 0, 6);
        // A quarter second off 6 seconds leaves 5 and 0.75.
        m_timer->SubtractSeconds(0.25f, false);
        EXPECT_EQ(c.m_text, Text()) << c.m_digits;
    }
}

TEST_F(ComponentTimerTest, TheMediumFormatShowsFourFieldsPaddedAsAsked)
{
    SetProperty(m_timer, "timeFormat", AsciiString("Medium"));
    Load(1, 2, 3, 4);
    EXPECT_EQ("1:2:3:4", Text());
    for (char const* pad : {"alwaysPadHours", "alwaysPadMinutes", "alwaysPadSeconds"})
        SetProperty(m_timer, pad, true);
    EXPECT_EQ("1:02:03:04", Text());
    // A label that is no entry of the default string table shows nothing in this format.
    SetProperty(m_timer, "text", AsciiString("no such key"));
    EXPECT_EQ("", Text());
}

TEST_F(ComponentTimerTest, TheLargestUnitTakesAllTheTimeAboveIt)
{
    // The limit is written before the load, which then turns 150 seconds into 2 minutes and 30
    // seconds.
    SetProperty(m_timer, "maxDisplayItem", AsciiString("Minutes"));
    Load(0, 0, 0, 150);
    EXPECT_EQ(2, GetProperty<int>(m_timer, "minutes"));
    EXPECT_EQ(30, GetProperty<int>(m_timer, "seconds"));
    SetUp();
    SetProperty(m_timer, "maxDisplayItem", AsciiString("Hours"));
    // 3 days become 3 * 24 = 72 hours. In "72:00" the zero minutes are left out, and 00 is the
    // seconds.
    Load(3, 0, 0, 0);
    EXPECT_EQ(0, GetProperty<int>(m_timer, "days"));
    EXPECT_EQ(72, GetProperty<int>(m_timer, "hours"));
    EXPECT_EQ("72:00", Text());
}

TEST_F(ComponentTimerTest, ALabelHoldsTheTimeText)
{
    SetProperty(m_timer, "text", AsciiString("Ends in {0}"));
    Load(0, 0, 1, 5);
    EXPECT_EQ("Ends in 1:05", Text());
    EXPECT_STREQ("Ends in {0}", m_timer->GetLabel()._GetPtr());
    SetProperty(m_timer, "text", AsciiString("{0} left, {1}"));
    EXPECT_EQ("1:05 left, {1}", Text());
    SetProperty(m_timer, "timeFormat", AsciiString("Long"));
    EXPECT_EQ(" left, {1}", Text()) << "Long has no time text of its own";
    SetProperty(m_timer, "timeFormat", AsciiString("Unknown"));
    EXPECT_EQ(" left, {1}", Text()) << "an unknown name keeps the format";
}

TEST_F(ComponentTimerTest, ASelfCountingTimerEndsWhenItsTimeIsUsedUp)
{
    SetProperty(m_timer, "seconds", 3);
    m_timer->FinishLoading(true);
    EXPECT_EQ(1, m_started);
    EXPECT_EQ("3", Text());
    // Three seconds less 1/60 leaves about 2.98, and the text shows whole seconds cut down.
    m_timer->Update(kFrame);
    EXPECT_EQ("2", Text()) << "the first frame starts the last but two seconds";
    // One Update has already run, so the count starts at 1. The bound of 1000 lets a timer that
    // does not end fail the check below instead of looping for ever.
    int frames = 1;
    while (m_finished == 0 && frames < 1000)
    {
        m_timer->Update(kFrame);
        ++frames;
    }
    // Three seconds of frames, give or take the rounding of the frame time.
    EXPECT_NEAR(180, frames, 1);
    EXPECT_EQ(1, m_finished);
    EXPECT_EQ("0", Text());
    for (int i = 0; i < 10; ++i)
        m_timer->Update(kFrame);
    EXPECT_EQ(1, m_finished) << "finished once";
}

TEST_F(ComponentTimerTest, WritingATimeFiresStartedOrFinished)
{
    // The four property writes and the load give one finished event between them.
    Load(0, 0, 0, 0);
    EXPECT_EQ(1, m_finished);
    SetProperty(m_timer, "seconds", 42);
    EXPECT_EQ(1, m_started);
    EXPECT_EQ(42, m_timer->GetWholeSeconds());
    SetProperty(m_timer, "seconds", 0);
    EXPECT_EQ(2, m_finished);
}

TEST_F(ComponentTimerTest, SubtractingReportsTheEndOnceTheTimeIsGone)
{
    // 2 - 1.5 leaves 0.5: no whole second, but not the end. The next step leaves 0.25, and taking
    // 0.5 from that passes zero and returns true. At zero a further step returns false, so true
    // marks just the step that used up the time.
    Load(0, 0, 0, 2);
    EXPECT_FALSE(m_timer->SubtractSeconds(1.5f, true));
    EXPECT_EQ(0, m_timer->GetWholeSeconds());
    EXPECT_FALSE(m_timer->SubtractSeconds(0.25f, true)) << "a quarter second remains";
    EXPECT_TRUE(m_timer->SubtractSeconds(0.5f, false));
    EXPECT_EQ(0, m_finished) << "the step asked for no event";
    EXPECT_FALSE(m_timer->SubtractSeconds(1.0f, true)) << "nothing left to subtract";
}

} // namespace
