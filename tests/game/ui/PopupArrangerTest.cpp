// The popup arranger keeps score popups inside the window and apart from each other; popups it
// cannot measure, or whose component is gone, are passed over. The popup manager opens its
// queue one popup at a time.
#include "game/ui/PopupArranger.h"
#include "game/ui/PopupManager.h"

#include "HudTestSupport.h"

#include "core/math/Random.h"
#include "support/RecordingDisplay.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/components/NamedProperty.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using HudTestSupport::HudFixture;

namespace PopupArrangerTestLocal
{

const float kFrame = 1.0f / 60.0f;
const PopupArranger::WindowSize kWindow{1280, 720};

class PopupArrangerTest : public HudFixture
{
protected:
    Vantle::ComponentVisual* Popup(char const* id, _Vector3<float> const& position, float width = 100.0f,
                                   float height = 50.0f)
    {
        Vantle::ComponentVisual* popup = Visual(m_screen, id, width, height);
        Vantle::SetNamedProperty(popup, "position", position);
        m_arranger.AddToList(popup);
        return popup;
    }

    static _Vector3<float> At(Vantle::Component* popup) { return Vantle::GetNamedProperty<_Vector3<float>>(popup, "position"); }

    PopupArranger m_arranger;
};

TEST_F(PopupArrangerTest, APopupOverTheEdgeIsPushedBackByItsOverlapTimesFifteenPerSecond)
{
    Vantle::ComponentVisual* left = Popup("left", _Vector3<float>(10.0f, 300.0f, 0.0f));
    Vantle::ComponentVisual* bottom = Popup("bottom", _Vector3<float>(600.0f, 710.0f, 0.0f));
    m_arranger.Update(kFrame, kWindow);

    EXPECT_NEAR(20.0f, At(left).x, 1e-4f);
    EXPECT_FLOAT_EQ(300.0f, At(left).y);
    // Half the height is 25: 15 over the bottom edge, closed by a quarter at 60 frames a second.
    EXPECT_NEAR(706.25f, At(bottom).y, 1e-4f);
}

TEST_F(PopupArrangerTest, OverlappingPopupsBothMoveApartAlongTheStretchedDifference)
{
    Vantle::ComponentVisual* first = Popup("first", _Vector3<float>(600.0f, 300.0f, 0.0f));
    Vantle::ComponentVisual* second = Popup("second", _Vector3<float>(600.0f, 320.0f, 0.0f));
    m_arranger.Update(kFrame, kWindow);

    // d = (0, 40, 0) with the half sizes' ratio 2: an overlap of 10 moves the first up by 2.5.
    EXPECT_NEAR(297.5f, At(first).y, 1e-4f);
    EXPECT_GT(At(second).y, 320.0f);
    EXPECT_FLOAT_EQ(600.0f, At(first).x);
}

TEST_F(PopupArrangerTest, PopupsOnTheSamePointSeparateInADirectionFromTheSharedRandom)
{
    Math::g_random = Math::Random(7);
    Vantle::ComponentVisual* first = Popup("first", _Vector3<float>(600.0f, 300.0f, 0.0f));
    Vantle::ComponentVisual* second = Popup("second", _Vector3<float>(600.0f, 300.0f, 0.0f));
    m_arranger.Update(kFrame, kWindow);

    _Vector3<float> const a = At(first);
    _Vector3<float> const b = At(second);
    EXPECT_TRUE(a.x != b.x || a.y != b.y);
}

TEST_F(PopupArrangerTest, HiddenUnmeasurableOrDestroyedPopupsAreNeitherMovedNorPushOthers)
{
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const infinity = std::numeric_limits<float>::infinity();
    Vantle::ComponentVisual* hidden = Popup("hidden", _Vector3<float>(600.0f, 300.0f, 0.0f));
    hidden->SetIsEnabled(false);
    Vantle::ComponentVisual* flat = Popup("flat", _Vector3<float>(600.0f, 300.0f, 0.0f), 100.0f, 0.0f);
    Vantle::ComponentVisual* lost = Popup("lost", _Vector3<float>(nan, 300.0f, 0.0f));
    Vantle::ComponentVisual* far = Popup("far", _Vector3<float>(infinity, -infinity, 0.0f));
    Vantle::ComponentVisual* gone = Popup("gone", _Vector3<float>(600.0f, 300.0f, 0.0f));
    Vantle::ComponentVisual* kept = Popup("kept", _Vector3<float>(600.0f, 310.0f, 0.0f));
    Vantle::GameCore::DestroyEntity(gone);
    Vantle::GameCore::Internal::FlushEntityDeleteQueue();

    for (int frame = 0; frame < 10; ++frame)
    {
        m_arranger.Update(kFrame, kWindow);
    }
    EXPECT_FLOAT_EQ(300.0f, At(hidden).y);
    EXPECT_FLOAT_EQ(300.0f, At(flat).y);
    EXPECT_TRUE(std::isnan(At(lost).x));
    EXPECT_TRUE(std::isinf(At(far).x));
    // Nothing it overlaps is left: the kept popup stays where it is.
    EXPECT_FLOAT_EQ(310.0f, At(kept).y);
    EXPECT_FLOAT_EQ(600.0f, At(kept).x);
}

// The popups' places are in their screen's workspace units: in a window smaller than the
// workspace (320 by 180 pixels showing 1280 by 720 units) a popup inside the view stays where it
// is. Measured in pixels, every popup was herded into the workspace's top-left corner, onto the
// score.
TEST_F(PopupArrangerTest, TheWindowIsMeasuredInTheUnitsOfThePopupsScreen)
{
    std::vector<std::string> calls;
    VantleTestSupport::RecordingDisplay display(calls);
    display.SetWindowSize(0, 180, 0, 320);
    Manager().SetScreenSize(320.0f, 180.0f);
    auto* screen = static_cast<Vantle::ComponentScreen*>(m_screen);
    screen->SetWorkspaceSize(_Vector2<float>(1280.0f, 720.0f));
    Vantle::SetNamedProperty(screen, "scaleToViewportMode", Vantle::AsciiString("KeepAspect"));
    ASSERT_FLOAT_EQ(1280.0f, screen->GetScreenClientSize().x);
    Vantle::ComponentVisual* popup = Popup("far", _Vector3<float>(700.0f, 400.0f, 0.0f));
    for (int frame = 0; frame < 30; ++frame)
    {
        m_arranger.Update(kFrame);
    }
    EXPECT_FLOAT_EQ(700.0f, At(popup).x);
    EXPECT_FLOAT_EQ(400.0f, At(popup).y);
}

TEST_F(PopupArrangerTest, AnEmptyListChangesNothingAndClearingForgetsThePopups)
{
    m_arranger.Update(kFrame, kWindow);
    Popup("one", _Vector3<float>(10.0f, 300.0f, 0.0f));
    EXPECT_EQ(1u, m_arranger.GetCount());
    m_arranger.Clear();
    EXPECT_EQ(0u, m_arranger.GetCount());
}

/// A popup that records what the manager asks of it and closes itself after a set number of
/// updates.
class RecordingPopup : public Popup
{
public:
    RecordingPopup(std::string name, int lifetime, std::vector<std::string>& log)
        : m_name(std::move(name)), m_lifetime(lifetime), m_log(log)
    {
    }
    ~RecordingPopup() override { m_log.push_back(m_name + " deleted"); }
    void Update(float) override
    {
        m_log.push_back(m_name + " update");
        if (m_isOpen && --m_lifetime <= 0)
        {
            m_isClosed = true;
        }
    }
    void Draw() override { m_log.push_back(m_name + " draw"); }
    void Open() override
    {
        m_isOpen = true;
        m_log.push_back(m_name + " open");
    }

private:
    std::string m_name;
    int m_lifetime;
    std::vector<std::string>& m_log;
};

TEST(PopupManagerTest, OnlyTheFrontPopupOpensAndAClosedOneGoesInTheSameUpdate)
{
    // The log outlives the manager, whose popups write into it when they go.
    std::vector<std::string> log;
    PopupManager manager;
    manager.Update(kFrame);
    manager.Draw();
    EXPECT_TRUE(log.empty());

    manager.Add(std::make_unique<RecordingPopup>("a", 1, log));
    manager.Add(std::make_unique<RecordingPopup>("b", 1, log));
    manager.Update(kFrame);
    manager.Update(kFrame);
    manager.Draw();

    std::vector<std::string> const expected = {"a update", "b update", "a open",    "a update", "a deleted",
                                               "b update", "b open",   "b draw"};
    EXPECT_EQ(expected, log);
    EXPECT_EQ(1u, manager.GetCount());
}

} // namespace PopupArrangerTestLocal
