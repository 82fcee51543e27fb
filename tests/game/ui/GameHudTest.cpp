// The in-play HUD on a small screen made in code: the score roll, the score popups taken in
// turn, points and parts it cannot use, the focus-fire reticle and the target icons' edge box.
#include "game/ui/GameHud.h"

#include "HudTestSupport.h"

#include "game/ui/ComponentScore.h"
#include "game/ui/FocusFireReticle.h"
#include "game/ui/ScenarioHudTargetIcons.h"
#include "ui/components/NamedProperty.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

using HudTestSupport::HudFixture;

namespace GameHudTestLocal
{

const float kFrame = 1.0f / 60.0f;

// Builds the HUD tree the tests start from: a "gameHUD" root holding the score and a "popups"
// group. SetUp leaves the HUD uninitialised, so a test can first add its own parts under m_root
// and then call Init.
class GameHudTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        m_root = Visual(m_screen, "gameHUD", 1280.0f, 720.0f);
        m_score = Visual<ComponentScore>(m_root, "score", 300.0f, 40.0f);
        Vantle::ComponentVisual* popups = Visual(m_root, "popups", 1280.0f, 720.0f);
        for (int index = 0; index < GameHud::kScorePopupCount; ++index)
        {
            std::string const id = "scorePopup" + std::to_string(index);
            Vantle::ComponentVisual* popup = Visual(popups, id.c_str(), 120.0f, 30.0f);
            AddAnimation(popup, "play");
            Visual<ComponentScore>(popup, "scorePopupText", 120.0f, 30.0f);
        }
    }

    Vantle::Component* PopupAt(int index)
    {
        // The popups are grandchildren of the root, under "popups", and are looked up with a
        // leading "@"; a direct child such as "popups" itself is asked for by its plain id.
        return m_root->GetComponent(Vantle::AsciiString(("@scorePopup" + std::to_string(index)).c_str()));
    }

    static std::string TextOf(Vantle::Component* component)
    {
        return Vantle::GetNamedProperty<Vantle::AsciiString>(component, "text")._GetPtr();
    }

    Vantle::ComponentVisual* m_root = nullptr;
    ComponentScore* m_score = nullptr;
    // The fixture is itself the game host the HUD is handed. m_parts refers to m_scoring, so a
    // test changes the HUD's target score by setting m_scoring.m_score. Both live in the base and
    // outlive the HUD.
    GameHud m_hud{*this, m_parts};
};

// First steps from 0: a gap of 3 gives 0.75, raised to 1; 1000 gives 250; no gap gives no step, so
// the minimum of one applies just while the two scores differ.
TEST_F(GameHudTest, TheScoreRollsAQuarterOfTheGapEachFrameAndAtLeastOne)
{
    struct Case
    {
        u32 score;
        int afterOneFrame;
    };
    // A gap of 10 gives the step 2.5, truncated after adding.
    Case const cases[] = {{3, 1}, {10, 2}, {1000, 250}, {0, 0}};
    for (Case const& c : cases)
    {
        // Init sets the displayed score back to 0, although from the second case on m_scoring
        // still holds the score of the case before.
        m_hud.Init(m_root);
        EXPECT_EQ("$0", TextOf(m_score));
        m_scoring.m_score = c.score;
        m_hud.Update(kFrame);
        EXPECT_EQ(c.afterOneFrame, m_hud.GetDisplayedScore()) << c.score;
    }
    m_scoring.m_score = 12345;
    // The last case left the display at 0. A frame leaves roughly three quarters of the gap, so
    // some tens of frames close 12345; the limit of 200 turns a stalled roll into a failed check
    // instead of an endless loop.
    for (int frame = 0; frame < 200 && m_hud.GetDisplayedScore() != 12345; ++frame)
    {
        m_hud.Update(kFrame);
    }
    EXPECT_EQ(12345, m_hud.GetDisplayedScore());
    EXPECT_EQ("$12,345", TextOf(m_score));
}

// Kill n shows 100 * n dollars. With eight popups, kill 9 wraps to index 0 and replaces $100 with
// $900, index 7 keeps kill 8's $800, and the next in turn is 1.
TEST_F(GameHudTest, ScorePopupsAreTakenInTurnAndTheNinthReusesTheFirst)
{
    m_hud.Init(m_root);
    for (int kill = 1; kill <= 9; ++kill)
    {
        m_hud.ShowScorePopup(_Vector2<float>(10.0f * kill, 0.0f), 100 * kill);
    }
    EXPECT_EQ(1, m_hud.GetNextScorePopup());
    EXPECT_EQ("$900", TextOf(PopupAt(0)->GetComponent(Vantle::AsciiString("scorePopupText"))));
    EXPECT_EQ("$800", TextOf(PopupAt(7)->GetComponent(Vantle::AsciiString("scorePopupText"))));
    for (int index = 0; index < GameHud::kScorePopupCount; ++index)
    {
        EXPECT_TRUE(Vantle::GetNamedProperty<bool>(PopupAt(index), "enabled")) << index;
        EXPECT_TRUE(PopupAt(index)->IsAnimationPlaying(Vantle::AsciiString("play"), false)) << index;
    }
}

// Bad values are tried in x alone, in y alone and in both. A refused point leaves its popup
// disabled, with a finite position.
TEST_F(GameHudTest, APointThatDoesNotProjectToAFinitePlaceShowsNoPopup)
{
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const infinity = std::numeric_limits<float>::infinity();
    m_hud.Init(m_root);
    _Vector2<float> const points[] = {{nan, 0.0f}, {0.0f, infinity}, {-infinity, nan}};
    int index = 0;
    for (_Vector2<float> const& point : points)
    {
        m_hud.ShowScorePopup(point, 50);
        // The index advances with each call because a refused point still uses up its popup's
        // turn; the finite point after the loop therefore lands in popup 3.
        Vantle::Component* popup = PopupAt(index++);
        EXPECT_FALSE(Vantle::GetNamedProperty<bool>(popup, "enabled"));
        _Vector3<float> const position = Vantle::GetNamedProperty<_Vector3<float>>(popup, "position");
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y));
    }
    // The arranger never meets the hidden popups; a finite point shows as usual.
    m_hud.Update(kFrame);
    m_hud.ShowScorePopup(_Vector2<float>(0.0f, 0.0f), 50);
    EXPECT_TRUE(Vantle::GetNamedProperty<bool>(PopupAt(3), "enabled"));
}

// Places a popup and the reticle at the same world point twice, with and without a globally
// registered host. The camera does not change, so equal positions show that neither depends on the
// global one.
TEST_F(GameHudTest, PopupsAndTheReticleArePlacedThroughTheCameraOfTheGameTheHudWasHanded)
{
    Visual(m_root, "focusFireCrossHair", 64.0f, 64.0f);
    m_hud.Init(m_root);
    FocusFireReticle reticle(m_root, *this);
    reticle.SetHudComponent(Vantle::AsciiString("focusFire"), true);
    _Vector2<float> const point(200.0f, -100.0f);
    struct Placed
    {
        _Vector3<float> m_popup;
        _Vector3<float> m_reticle;
    };
    // The argument just tells which popup to read. The HUD itself chooses by turn, so the calls
    // must pass 0, then 1.
    auto place = [&](int popup) {
        m_hud.ShowScorePopup(point, 50);
        reticle.UpdatePosition(point, FOCUSFIRESTATE_CHARGING, 0.0f, true, false);
        reticle.Update(kFrame);
        return Placed{Vantle::GetNamedProperty<_Vector3<float>>(PopupAt(popup), "position"), reticle.GetUIPosition()};
    };
    Placed const registered = place(0);
    // A point off the camera's axis lands away from the UI's origin.
    EXPECT_NE(0.0f, registered.m_popup.x);
    // Without these two checks, positions that were both left at zero would pass the comparisons
    // below.
    EXPECT_NE(0.0f, registered.m_reticle.x);

    // With no game registered for the whole process, the HUD still has the one it was handed.
    IGameHost::Set(nullptr);
    Placed const handed = place(1);
    EXPECT_EQ(registered.m_popup.x, handed.m_popup.x);
    EXPECT_EQ(registered.m_popup.y, handed.m_popup.y);
    EXPECT_EQ(registered.m_reticle.x, handed.m_reticle.x);
    EXPECT_EQ(registered.m_reticle.y, handed.m_reticle.y);
}

TEST_F(GameHudTest, PartsThatAreGoneOrMissingAreSkipped)
{
    m_hud.Init(m_root);
    m_hud.ShowScorePopup(_Vector2<float>(0.0f, 0.0f), 10);
    Vantle::GameCore::DestroyEntity(m_score);
    Vantle::GameCore::DestroyEntity(m_root->GetComponent(Vantle::AsciiString("popups")));
    Vantle::GameCore::Internal::FlushEntityDeleteQueue();

    m_scoring.m_score = 500;
    // Ten kills are more than the eight popups, so the turn also wraps round to popups that are
    // gone.
    for (int kill = 0; kill < 10; ++kill)
    {
        m_hud.ShowScorePopup(_Vector2<float>(0.0f, 0.0f), 10);
        m_hud.Update(kFrame);
    }
    EXPECT_EQ(0, m_hud.GetDisplayedScore());

    // A screen without any of the parts, and no screen at all.
    Vantle::ComponentVisual* bare = Visual(m_screen, "bare");
    for (Vantle::Component* root : {static_cast<Vantle::Component*>(bare), static_cast<Vantle::Component*>(nullptr)})
    {
        m_hud.Destroy();
        m_hud.Init(root);
        m_hud.ShowGameHUD();
        m_hud.ShowScorePopup(_Vector2<float>(1.0f, 2.0f), 10);
        m_hud.AddPremiumToken(_Vector2<float>(1.0f, 2.0f), 5, 4, false);
        m_hud.EnableCapitalBar(true);
        m_hud.ShowAlertBar("boss");
        m_hud.ShowMissionAlert(Vantle::AsciiString("image"), "text", true);
        m_hud.ShowReportScenario("title", "subtitle", "damage", 3);
        m_hud.SetScenarioHud(SCENARIO_HUD_BOSS);
        m_hud.ShowScenarioHud();
        m_hud.UpdateObjectiveCounter("1 / 3");
        m_hud.PlaySequence("missionVictory");
        m_hud.Update(kFrame);
        m_hud.Draw();
        // With nothing to read, the getters give fixed values, null, 1 and 0, even after
        // PlaySequence was asked for a sequence.
        EXPECT_EQ(nullptr, m_hud.GetMissionALertCameo());
        EXPECT_EQ(1.0f, m_hud.GetSequenceTimeBend());
        EXPECT_EQ(0.0f, m_hud.GetSequenceValueY());
    }
}

// The first report stays up until HideReports. The second request is dropped, not queued, so a
// single hide is enough.
TEST_F(GameHudTest, ASecondReportWhileOneIsUpChangesNothing)
{
    Vantle::ComponentVisual* ticker = Visual(m_root, "gameTicker");
    Vantle::ComponentText* title = MakeUnder<Vantle::ComponentText>(ticker, "scenarioText");
    m_hud.Init(m_root);

    m_hud.ShowReportScenario("first", "", "", 1);
    m_hud.ShowReportScenario("second", "", "", 2);
    EXPECT_TRUE(m_hud.IsReportShown());
    EXPECT_EQ("first", TextOf(title));
    m_hud.HideReports();
    EXPECT_FALSE(m_hud.IsReportShown());
}

TEST_F(GameHudTest, TheReticleLinesSweepInWhileFiringAndStopAtTheReticle)
{
    Vantle::ComponentVisual* horizontal = Visual(m_root, "focusFireHorizontal", 1280.0f, 2.0f);
    Vantle::ComponentVisual* vertical = Visual(m_root, "focusFireVertical", 2.0f, 720.0f);
    Vantle::ComponentVisual* crossHair = Visual(m_root, "focusFireCrossHair", 64.0f, 64.0f);
    AddAnimation(crossHair, "firing");
    FocusFireReticle reticle(m_root, *this);
    // Without its parts the reticle records nothing.
    reticle.UpdatePosition(_Vector2<float>(0.0f, 0.0f), FOCUSFIRESTATE_FIRING, 0.0f, true, true);
    EXPECT_EQ(FOCUSFIRESTATE_IDLE, reticle.GetState());

    reticle.SetHudComponent(Vantle::AsciiString("focusFire"), true);
    reticle.UpdatePosition(_Vector2<float>(0.0f, 0.0f), FOCUSFIRESTATE_FIRING, 0.0f, true, true);
    reticle.Update(0.05f);
    // One update of 0.05 s moves the progress from 0 to 0.3, a rate of 6 per second.
    EXPECT_FLOAT_EQ(0.3f, reticle.GetLineProgress());
    EXPECT_TRUE(Vantle::GetNamedProperty<bool>(horizontal, "enabled"));
    _Vector3<float> const ui = reticle.GetUIPosition();
    EXPECT_LE(Vantle::GetNamedProperty<_Vector3<float>>(horizontal, "position").y, ui.y);
    EXPECT_LE(Vantle::GetNamedProperty<_Vector3<float>>(vertical, "position").x, ui.x);

    // No more reports: the lines retract and hide.
    for (int frame = 0; frame < 4; ++frame)
    {
        // Four updates of 0.05 s without a new UpdatePosition are enough to bring 0.3 back down,
        // and the progress stops at 0, not below.
        reticle.Update(0.05f);
    }
    EXPECT_FLOAT_EQ(0.0f, reticle.GetLineProgress());
    EXPECT_FALSE(Vantle::GetNamedProperty<bool>(vertical, "enabled"));
}

// Data runs both ways: the input's function picks the cross hair, and the position reported to the
// reticle comes back out of the input as the point to aim at.
TEST_F(GameHudTest, TheReticleShowsTheCrossHairOfItsInputsFunctionAndTheInputAimsWhereItStands)
{
    Vantle::ComponentVisual* fire = Visual(m_root, "focusFireCrossHair", 64.0f, 64.0f);
    Vantle::ComponentVisual* move = Visual(m_root, "focusMoveCrossHair", 64.0f, 64.0f);
    AddAnimation(fire, "charging");
    AddAnimation(move, "charging");
    struct Case
    {
        FocusInput::FocusFunction m_function;
        Vantle::ComponentVisual* m_shown;
        Vantle::ComponentVisual* m_hidden;
    };
    Case const cases[] = {{FocusInput::FOCUSFUNCTION_FIRE, fire, move}, {FocusInput::FOCUSFUNCTION_MOVE, move, fire}};
    for (Case const& each : cases)
    {
        fire->SetIsEnabled(false);
        move->SetIsEnabled(false);
        // Declared before the reticle, which is given its address, so that it is destroyed after
        // it.
        FocusInput input;
        input.SetFocusFunction(each.m_function);
        input.SetReticleShown(true);
        FocusFireReticle reticle(m_root, *this);
        // No SetHudComponent call is made here: an input with its reticle shown is enough for
        // UpdatePosition to take effect.
        reticle.SetFocusInput(&input);
        reticle.UpdatePosition(_Vector2<float>(30.0f, 40.0f), FOCUSFIRESTATE_CHARGING, 0.0f, true, true);

        EXPECT_TRUE(Vantle::GetNamedProperty<bool>(each.m_shown, "enabled")) << each.m_function;
        EXPECT_FALSE(Vantle::GetNamedProperty<bool>(each.m_hidden, "enabled")) << each.m_function;
        _Vector2<float> point;
        float fraction = 0.0f;
        input.IsFocusFiring(point, fraction);
        EXPECT_EQ(30.0f, point.x) << each.m_function;
        EXPECT_EQ(40.0f, point.y) << each.m_function;
    }
}

TEST(ScenarioHudEdgeTest, AnOffScreenTargetIsPinnedWhereItsLineLeavesTheEdgeBox)
{
    struct Case
    {
        float dx;
        float dy;
        float factor;
    };
    // An unrotated camera (up (0, 1)), half sizes 100 across and 50 along the up vector.
    Case const cases[] = {{0.0f, 400.0f, 0.125f}, {400.0f, 400.0f, 0.125f}, {400.0f, 0.0f, 0.25f},
                          {-400.0f, 0.0f, 0.25f}, {0.0f, -100.0f, 0.5f},    {10.0f, 10.0f, FLT_MAX}};
    for (Case const& c : cases)
    {
        EXPECT_FLOAT_EQ(c.factor, ScenarioHudTargetIcons::EdgeFactor(c.dx, c.dy, 0.0f, 1.0f, 100.0f, 50.0f))
            << c.dx << ", " << c.dy;
    }
}

} // namespace GameHudTestLocal
