// The slide bar: dragging its knobs along a 300-unit track, the two knobs pushing each other,
// notches, the second knob coming and going, and too few notches to divide by.
#include "ui/UITestSupport.h"

#include "ui/components/UITouchInfo.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/slidebar/ComponentSlideBar.h"

using namespace Vantle;
using VisualTestSupport::GetProperty;
using VisualTestSupport::MakePlaced;
using VisualTestSupport::SetProperty;

namespace
{

// The track is as wide as the bar, so a drag of dx moves a value by dx / 300: 30 units give 0.1.
const float kTrack = 300.0f;
const float kKnobWidth = 20.0f;

class ComponentSlideBarTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_bar = MakePlaced<ComponentSlideBar>(MakeScreen("sliders"), "bar", 0, 0, kTrack, 20);
        m_bar->PostCreate();
        // Knob two is later cloned from knob one, so this width reaches both knobs.
        SetProperty(m_bar->GetKnob(0), "width", kKnobWidth);
        // The knob number is used directly as an index into m_changes, which has room for knobs 0
        // and 1.
        m_bar->GetValueListeners().Add(ComponentSlideBar::ValueListeners::DelegateType(
            [this](ComponentSlideBar*, unsigned knob) { ++m_changes[knob]; }));
    }

    void Load()
    {
        m_bar->FinishLoading(true);
        // An update of zero seconds places the knobs without letting time pass.
        m_bar->Update(0.0f);
    }

    /// Drags the knob by dx from where it is drawn.
    void Drag(unsigned knob, float dx)
    {
        // A test may have set a value since the last update, so the knob is placed afresh before
        // the press takes it as the starting point.
        m_bar->Update(0.0f);
        ComponentTexture* component = m_bar->GetKnob(knob);
        UITouchInfo touch;
        touch.m_pressed = 1;
        touch.m_owner = component;
        touch.m_pressPosition = _Vector2<float>(100.0f, 5.0f);
        // The expected values follow from the distance between the two points; where x = 100 lies
        // on the track plays no part in them.
        touch.m_position = _Vector2<float>(100.0f + dx, 5.0f);
        bool handled = false;
        m_bar->OnSliderTouchDown(component, touch, handled);
        EXPECT_TRUE(handled);
        // Cleared again so that the second check proves the move handler set it, not the press.
        handled = false;
        m_bar->OnSliderMoved(component, touch, handled);
        EXPECT_TRUE(handled);
    }

    float Value(char const* name) { return GetProperty<float>(m_bar, name); }

    ComponentSlideBar* m_bar = nullptr;
    int m_changes[2] = {0, 0};
};

TEST_F(ComponentSlideBarTest, OneKnobFollowsTheFingerAndStopsAtTheEnds)
{
    Load();
    Drag(0, 30.0f);
    EXPECT_NEAR(0.1f, Value("sliderPosOne"), 1e-5f);
    // A press and a move give one notice together, so touching down without moving must not count
    // as a change.
    EXPECT_EQ(1, m_changes[0]);
    Drag(0, 1000.0f);
    // 0.1 + 1000 / 300 is far past the end; the value is clamped, which is why an exact comparison
    // holds here.
    EXPECT_EQ(1.0f, Value("sliderPosOne"));
    Drag(0, -2000.0f);
    EXPECT_EQ(0.0f, Value("sliderPosOne"));
    // The knob is drawn with its centre at the value.
    SetProperty(m_bar, "sliderPosOne", 0.5f);
    m_bar->Update(0.0f);
    // 0.5 x 300 = 150 is the centre, and taking off half the knob's 20 puts its left edge at 140.
    EXPECT_EQ(150.0f - kKnobWidth * 0.5f, GetProperty<_Vector3<float>>(m_bar->GetKnob(0), "position").x);
}

TEST_F(ComponentSlideBarTest, TwoKnobsCarryEachOther)
{
    SetProperty(m_bar, "hasSecondSlider", true);
    SetProperty(m_bar, "sliderPosTwo", 0.5f);
    Load();
    ASSERT_NE(nullptr, m_bar->GetKnob(1));
    EXPECT_STREQ("sliderTwo", m_bar->GetKnob(1)->GetId()._GetPtr());
    // 240 / 300 takes knob one to 0.8, past knob two at 0.5, so without notches the two end on the
    // same value.
    Drag(0, 240.0f);
    EXPECT_NEAR(0.8f, Value("sliderPosOne"), 1e-5f);
    EXPECT_EQ(Value("sliderPosOne"), Value("sliderPosTwo")) << "knob one pushed knob two";
    Drag(1, -180.0f);
    // 0.8 - 180 / 300 = 0.2; knob one was at 0.8 and is carried back with it.
    EXPECT_NEAR(0.2f, Value("sliderPosTwo"), 1e-5f);
    EXPECT_EQ(Value("sliderPosTwo"), Value("sliderPosOne"));
}

TEST_F(ComponentSlideBarTest, SnappedKnobsStayANotchApart)
{
    // Five values leave four gaps, so the notches lie at 0, 0.25, 0.5, 0.75 and 1.
    SetProperty(m_bar, "totalValues", 5u);
    SetProperty(m_bar, "snapSliders", true);
    SetProperty(m_bar, "hasSecondSlider", true);
    SetProperty(m_bar, "sliderSnapIndexTwo", 4u);
    Load();
    // Knob one from notch 0 to notch 4 stays at notch 3.
    Drag(0, 300.0f);
    // Knob two already stands on the last notch and cannot give way, so knob one has to stop one
    // short of it.
    EXPECT_EQ(0.75f, Value("sliderPosOne"));
    EXPECT_EQ(1.0f, Value("sliderPosTwo"));
    SetProperty(m_bar, "sliderPosOne", 0.0f);
    SetProperty(m_bar, "sliderPosTwo", 0.5f);
    // Knob one to notch 3 pushes knob two from notch 2 to notch 4.
    Drag(0, 225.0f);
    EXPECT_EQ(0.75f, Value("sliderPosOne"));
    EXPECT_EQ(1.0f, Value("sliderPosTwo"));
}

TEST_F(ComponentSlideBarTest, NotchesRoundToTheNearestAndIndexesMoveOnlyTheDrawing)
{
    SetProperty(m_bar, "totalValues", 5u);
    SetProperty(m_bar, "snapSliders", true);
    Load();
    // 0.6 x 4 = 2.4 rounds down to notch 2, drawn at 2 / 4 = 0.5.
    SetProperty(m_bar, "sliderPosOne", 0.6f);
    EXPECT_EQ(2u, GetProperty<unsigned>(m_bar, "sliderSnapIndexOne"));
    EXPECT_EQ(0.5f, m_bar->GetDrawnValue(0));
    // 0.625 x 4 = 2.5 is exactly halfway and rounds up to notch 3.
    SetProperty(m_bar, "sliderPosOne", 0.625f);
    EXPECT_EQ(3u, GetProperty<unsigned>(m_bar, "sliderSnapIndexOne"));
    SetProperty(m_bar, "sliderPosOne", 0.1f);
    SetProperty(m_bar, "sliderSnapIndexOne", 3u);
    EXPECT_EQ(0.75f, m_bar->GetDrawnValue(0));
    // Writing the index moves the drawn knob to 3 / 4 but leaves the stored position alone, so the
    // two may differ.
    EXPECT_EQ(0.1f, Value("sliderPosOne"));
}

// Notches are spaced 1 / (total - 1) apart, which has no meaning for a total of 0 or 1; the knobs
// are then drawn at 0 whatever is dragged or indexed.
TEST_F(ComponentSlideBarTest, TooFewNotchesDivideNothing)
{
    for (unsigned total : {0u, 1u})
    {
        // Run again within the loop so that each total starts from a newly made bar.
        SetUp();
        SetProperty(m_bar, "totalValues", total);
        SetProperty(m_bar, "snapSliders", true);
        SetProperty(m_bar, "hasSecondSlider", true);
        SetProperty(m_bar, "sliderSnapIndexOne", 3u);
        Load();
        EXPECT_EQ(0.0f, m_bar->GetDrawnValue(0)) << total;
        Drag(0, 150.0f);
        Drag(1, 30.0f);
        EXPECT_EQ(0.0f, m_bar->GetDrawnValue(0)) << total;
        EXPECT_EQ(0.0f, m_bar->GetDrawnValue(1)) << total;
        // A NaN would fail both comparisons, so this also catches a division by zero that reached
        // the stored value.
        EXPECT_TRUE(Value("sliderPosOne") >= 0.0f && Value("sliderPosOne") <= 1.0f) << total;
    }
}

TEST_F(ComponentSlideBarTest, TheSecondKnobComesAndGoes)
{
    Load();
    SetProperty(m_bar, "hasSecondSlider", true);
    ComponentTexture* second = m_bar->GetKnob(1);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(kKnobWidth, GetProperty<float>(second, "width")) << "a clone of knob one";
    SetProperty(m_bar, "hasSecondSlider", false);
    EXPECT_EQ(nullptr, m_bar->GetKnob(1));
}

TEST_F(ComponentSlideBarTest, AScreensOwnSecondKnobIsKept)
{
    // The id matches the one the bar gives its own second knob, so the bar must adopt this child
    // instead of cloning knob one.
    ComponentTexture* own = MakePlaced<ComponentTexture>(m_bar, "sliderTwo", 0, 0, 8, 8);
    SetProperty(m_bar, "hasSecondSlider", true);
    Load();
    EXPECT_EQ(own, m_bar->GetKnob(1));
}

} // namespace
