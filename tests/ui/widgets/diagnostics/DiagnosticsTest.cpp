// The frame-rate display's count over a one-second window and its samples, and the profile
// bar's parts and falling peak.
#include "ui/UITestSupport.h"

#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/diagnostics/ComponentFPS.h"
#include "ui/widgets/diagnostics/ComponentProfileBar.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/text/ComponentText.h"

#include <string>

using namespace Vantle;
using VisualTestSupport::GetProperty;
using VisualTestSupport::MakePlaced;
using VisualTestSupport::SetProperty;

namespace
{

// Drives the frame-rate display and the profile bar with made-up frame numbers, times and values,
// then reads the results back through getters and the properties of their parts. A test builds its
// component on the screen made in SetUp and places any parts it supplies before FinishLoading.
// Frames are then fed in through CountFrame, or values through a property followed by Update. No
// real clock is read, so the counts are exact.
const u64 kFrameMicroseconds = 16667;

class DiagnosticsTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_screen = MakeScreen("diagnostics");
    }

    Component* m_screen = nullptr;
};

TEST_F(DiagnosticsTest, TheFrameRateCountsOneSecondOfFrames)
{
    ComponentFPS* fps = MakePlaced<ComponentFPS>(m_screen, "fps", 0, 0, 100, 30);
    ComponentText* interval = MakePlaced<ComponentText>(fps, "fpsIntervalText", 0, 0, 10, 10);
    // Only the interval text was placed by hand, so the count text looked up next has to come from
    // loading.
    fps->FinishLoading(true);
    Component* count = fps->GetComponent(AsciiString("@fpsText"));
    ASSERT_NE(nullptr, count) << "made when the screen has none";
    EXPECT_FALSE(GetProperty<bool>(count, "localiseText"));
    u64 frame = 1;
    u64 time = 1000;
    // Sixty intervals of 16667 make 1000020 microseconds, just over a second, so the first sample
    // falls at frame 61. A second one would need frame 121, which is why the loop stops at 120.
    for (; frame <= 120; ++frame, time += kFrameMicroseconds)
        fps->CountFrame(frame, time, 1.0f / 60.0f);
    EXPECT_EQ(61u, fps->GetWindowCount());
    EXPECT_EQ("61", std::string(GetProperty<AsciiString>(count, "text")._GetPtr()));
    // Sampled once, at frame 61, from the 60 records before it.
    EXPECT_STREQ("60", GetProperty<AsciiString>(interval, "text")._GetPtr());
    // The same frame again starts the queue over and leaves the count as it was.
    fps->CountFrame(frame - 1, time, 0.0f);
    // The loop left frame at 121, so the call above repeated frame 120.
    EXPECT_EQ(61u, fps->GetWindowCount());
    fps->CountFrame(frame, time + kFrameMicroseconds, 0.0f);
    // The restarted queue holds the repeated frame and this one, so the count drops from 61 to 2.
    EXPECT_EQ(2u, fps->GetWindowCount());
}

TEST_F(DiagnosticsTest, TheSampleNeedsMoreThanASecond)
{
    ComponentFPS* fps = MakePlaced<ComponentFPS>(m_screen, "fps", 0, 0, 100, 30);
    fps->FinishLoading(true);
    fps->CountFrame(1, 1000, 0.0f);
    fps->CountFrame(2, 1000 + 1000000, 0.0f);
    EXPECT_EQ(0u, fps->GetSampledCount()) << "exactly one second is not enough";
    fps->CountFrame(3, 1000 + 1000001, 0.0f);
    // The sample is taken before the third frame joins the records, hence 2 and not 3.
    EXPECT_EQ(2u, fps->GetSampledCount());
}

TEST_F(DiagnosticsTest, TheProfileBarFillsFromTheBottomAndItsPeakFallsSlowly)
{
    ComponentProfileBar* bar = MakePlaced<ComponentProfileBar>(m_screen, "bar", 0, 0, 20, 110);
    ComponentVisual* frame = MakePlaced<ComponentVisual>(bar, "perfBar", 0, 0, 12, 102);
    ComponentQuad* foreground = MakePlaced<ComponentQuad>(frame, "perfBarFg", 0, 0, 1, 1);
    ComponentQuad* sliding = MakePlaced<ComponentQuad>(frame, "slidingIndicator", 0, 0, 1, 1);
    ComponentQuad* maximum = MakePlaced<ComponentQuad>(frame, "maxIndicator", 0, 0, 1, 1);
    bar->FinishLoading(true);
    SetProperty(bar, "percentageValue", 0.5f);
    bar->Update(0.0f);
    // The frame is 102 high and the fill keeps one unit free at each end, so 0.5 of the remaining
    // 100 gives 50.
    EXPECT_EQ(50.0f, GetProperty<float>(foreground, "height"));
    // The origin follows the height while the position stays at 100, which keeps the lower edge
    // fixed as the fill grows.
    EXPECT_EQ(50.0f, GetProperty<_Vector3<float>>(foreground, "origin").y);
    EXPECT_EQ(1.0f, GetProperty<_Vector3<float>>(foreground, "position").x);
    EXPECT_EQ(100.0f, GetProperty<_Vector3<float>>(foreground, "position").y);
    // The sliding indicator fits inside the border, 12 less 2, while the maximum indicator below
    // spans the full 12.
    EXPECT_EQ(10.0f, GetProperty<float>(sliding, "width"));
    EXPECT_EQ(12.0f, GetProperty<float>(maximum, "width"));
    // Values outside 0 to 1 are clamped for drawing, to a full bar of 100 and an empty one of 0.
    for (float value : {1.5f, -0.2f})
    {
        SetProperty(bar, "percentageValue", value);
        bar->Update(0.0f);
        EXPECT_EQ(value > 1.0f ? 100.0f : 0.0f, GetProperty<float>(foreground, "height")) << value;
    }
    // From 0.9 down to 0.3 the peak falls a third of the bar per second: 1.8 seconds.
    SetProperty(bar, "percentageValuePeak", 0.9f);
    SetProperty(bar, "percentageValue", 0.3f);
    int frames = 0;
    // The small margin absorbs float error from the repeated subtraction, and the frame limit ends
    // the loop if the peak never falls.
    while (GetProperty<float>(bar, "percentageValuePeak") > 0.3f + 1e-4f && frames < 1000)
    {
        bar->Update(1.0f / 60.0f);
        ++frames;
    }
    // A drop of 0.6 at a third per second takes 1.8 seconds, which is 108 updates of a sixtieth.
    EXPECT_NEAR(108, frames, 1);
    // A peak already at the value stays there, even after a whole second.
    EXPECT_FLOAT_EQ(0.3f, ComponentProfileBar::NextPeak(0.3f, 0.3f, 1.0f));
}

TEST_F(DiagnosticsTest, AProfileBarWithoutItsPartsStillUpdates)
{
    ComponentProfileBar* bar = MakePlaced<ComponentProfileBar>(m_screen, "bar", 0, 0, 20, 110);
    ComponentVisual* frame = MakePlaced<ComponentVisual>(bar, "perfBar", 0, 0, 12, 102);
    // A plain visual carries the id where a quad is expected, so the lookup finds the name but not
    // the type.
    MakePlaced<ComponentVisual>(frame, "perfBarFg", 0, 0, 1, 1);
    ComponentQuad* sliding = MakePlaced<ComponentQuad>(frame, "slidingIndicator", 0, 0, 1, 1);
    bar->FinishLoading(true);
    SetProperty(bar, "percentageValue", 0.25f);
    bar->Update(0.1f);
    // The peak is kept up to date although no part can show it.
    EXPECT_EQ(0.25f, GetProperty<float>(bar, "percentageValuePeak"));
    EXPECT_EQ(1.0f, GetProperty<float>(sliding, "width")) << "a foreground of another type stops the lookup";
}

} // namespace
