/*
 * Steps the bundle's globe by hand in short frames and checks its capital markers, continent
 * materials, turns and named sequences. ShowGlobe makes one of the four capitals current and faces
 * it to the viewer; a test then selects another capital, starts a turn or feeds a touch, and
 * advances time with Frame. Selecting and turning are separate steps: SetSelected changes the
 * index, and the globe moves once a turn is started. Some tests update a city or the continent
 * animations directly, so that only the times they pass count. The last test reads the bundle's
 * tips and needs no globe.
 */
#include "WorldMapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using WorldMapTestSupport::WorldMapFixture;

const float kFrame = 0.1f;
/// The angle within which a capital counts as resting on the selection point.
const float kAtSelectionPoint = 0.01f;

class WorldMapTest : public WorldMapFixture
{
};

TEST_F(WorldMapTest, MarkersFollowTheCampaignAndTheCurrentCapitalFacesTheViewer)
{
    // With capital 2 current, the two before it are completed and the one after it is locked.
    ShowGlobe(2);
    ASSERT_EQ(m_globe->GetNumCities(), 4);
    struct Expected
    {
        int m_state;
        char const* m_animation;
    };
    Expected const expected[] = {{WorldMapCity::STATE_COMPLETED, "leaderboardSelected"},
                                 {WorldMapCity::STATE_COMPLETED, "leaderboardSelected"},
                                 {WorldMapCity::STATE_IDLE, "currentSelected"},
                                 {WorldMapCity::STATE_LOCKED, "lockedIdle"}};
    for (int i = 0; i < 4; ++i)
    {
        WorldMapCity* city = m_globe->GetCity(i);
        EXPECT_EQ(city->GetState(), expected[i].m_state) << i;
        ASSERT_NE(city->GetModel(), nullptr);
        EXPECT_TRUE(city->GetModel()->IsAnimationPlaying(Vantle::AsciiString(expected[i].m_animation), 0)) << i;
    }
    // Destroyed continents show their burnt-out look; the others their land.
    EXPECT_EQ(ContinentMaterial("BorealisDestroyed")->GetAlpha(), 1.0f);
    // A continent has a land material and a destroyed one, and its state shows in which of the two
    // is opaque.
    EXPECT_EQ(ContinentMaterial("Borealis")->GetAlpha(), 0.0f);
    EXPECT_EQ(ContinentMaterial("VerdaniaDestroyed")->GetAlpha(), 0.0f);
    EXPECT_EQ(ContinentMaterial("Verdania")->GetAlpha(), 1.0f);
    // Locked continents are dark.
    EXPECT_EQ(ContinentMaterial("Cindral")->GetDiffuseColour().x, 0.2f);
    EXPECT_EQ(ContinentMaterial("Verdania")->GetDiffuseColour().x, 1.0f);

    EXPECT_EQ(m_globe->GetSelectedIndex(), 2);
    EXPECT_EQ(m_globe->GetPrevCapitalIndex(), 2);
    // The opening view is already in place and is not reached by a turn, so nothing is moving
    // before the first frame.
    EXPECT_FALSE(m_globe->IsSlerping());
    EXPECT_LT(SelectedAngle(), kAtSelectionPoint);
}

TEST_F(WorldMapTest, ATurnNoFingerHoldsStepsTwiceAFrameAndTakesHalfItsDuration)
{
    ShowGlobe(0);
    m_globe->SetSelected(2, true);
    m_globe->StartSlerpToSelected(1.0f);
    Frame(kFrame);
    // The resting globe's input step moves the turn, then the frame's own step moves it again.
    EXPECT_FLOAT_EQ(m_globe->GetSlerpElapsed(), 2.0f * kFrame);
    // Counting starts at 1 because one frame has already run. Four frames at 0.2 seconds each
    // bring the turn to 0.8 of its 1 second.
    for (int frame = 1; frame < 4; ++frame)
    {
        Frame(kFrame);
    }
    // Short of half the duration in frames the turn is still under way.
    EXPECT_TRUE(m_globe->IsSlerping());
    EXPECT_GT(SelectedAngle(), kAtSelectionPoint);
    // The fifth frame brings the elapsed time to about 1.0, and the sixth leaves room for rounding
    // in the summed steps.
    Frame(kFrame);
    Frame(kFrame);
    EXPECT_FALSE(m_globe->IsSlerping());
    EXPECT_EQ(m_globe->GetSettledCity(), m_globe->GetCity(2));
    EXPECT_LT(SelectedAngle(), kAtSelectionPoint);
}

TEST_F(WorldMapTest, ATapTurnPlaysOutWhileAnAutoSelectTurnGivesWay)
{
    ShowGlobe(0);
    WorldMapTouch tap;
    tap.m_worldPosMenu = _Vector3<float>(10000.0f, 0.0f, 0.0f);

    // A tap far from every capital picks the nearest one in front of the cut-off.
    m_globe->OnTapped(tap);
    ASSERT_TRUE(m_globe->IsSlerping());
    EXPECT_FALSE(m_globe->IsSlerpInterruptible());
    int const tapped = m_globe->GetSelectedIndex();
    EXPECT_NE(tapped, 0);

    // Another tap while that turn plays is ignored, even with equal turn times.
    ASSERT_EQ(m_globe->GetInput().m_slerpToCityTime, m_globe->GetInput().m_slerpToCityTimeClicked);
    // Selecting capital 0 without starting a turn makes an accepted tap visible: it would change
    // the index again. No frame has run since the first tap, so the elapsed time is still 0.
    m_globe->SetSelected(0, true);
    m_globe->OnTapped(tap);
    EXPECT_EQ(m_globe->GetSelectedIndex(), 0);
    EXPECT_EQ(m_globe->GetSlerpElapsed(), 0.0f);

    // A turn the auto-selection started gives way to a tap.
    for (int frame = 0; frame < 20 && m_globe->IsSlerping(); ++frame)
    {
        // The limit of 20 frames lets the tap's turn finish, yet keeps a turn that never ends from
        // hanging the test.
        Frame(kFrame);
    }
    // A small spin about the vertical axis sets the globe moving without a touch. The loop then
    // waits, for at most 200 frames, until the auto-selection starts its own turn.
    m_globe->SetSpin(_Quaternion(0.0f, 0.05f, 0.0f, 1.0f));
    for (int frame = 0; frame < 200 && !m_globe->IsSlerpInterruptible(); ++frame)
    {
        Frame(kFrame);
    }
    ASSERT_TRUE(m_globe->IsSlerping());
    ASSERT_TRUE(m_globe->IsSlerpInterruptible());
    m_globe->OnTapped(tap);
    // The tap's turn has replaced the other one: it can no longer be interrupted and its time
    // starts from 0.
    EXPECT_FALSE(m_globe->IsSlerpInterruptible());
    EXPECT_EQ(m_globe->GetSlerpElapsed(), 0.0f);
}

TEST_F(WorldMapTest, DraggingStopsATurnOnlyOnceTheTouchHasMoved)
{
    ShowGlobe(0);
    m_globe->SetSelected(2, true);
    m_globe->StartSlerpToSelected(1.0f);
    m_host.m_touchDown = true;
    m_host.m_touch.m_id = 1;
    m_host.m_touch.m_position = _Vector2<float>(5.0f, 5.0f);
    // The finger is down but has not moved, so the turn carries on.
    Frame(kFrame, true);
    EXPECT_TRUE(m_globe->IsSlerping());

    m_host.m_touch.m_position = _Vector2<float>(60.0f, 5.0f);
    m_host.m_touch.m_moved = true;
    Frame(kFrame, true);
    // Two frames cannot complete a turn of 1 second, even at two steps a frame, so it was the drag
    // that ended it. The globe then rests on no capital, hence the null settled city.
    EXPECT_FALSE(m_globe->IsSlerping());
    EXPECT_EQ(m_globe->GetSettledCity(), nullptr);
}

TEST_F(WorldMapTest, RotationsBetweenDirections)
{
    struct Case
    {
        _Vector3<float> m_from;
        _Vector3<float> m_to;
        _Quaternion m_expected;
    };
    // The sine and cosine of 45 degrees, about 0.707. A quarter turn has this value both in w and
    // on its axis; from +z to +x, for example, that axis is +y.
    float const h = std::sqrt(0.5f);
    Case const cases[] = {
        {{0, 0, 1}, {0, 0, 1}, {0, 0, 0, 1}},
        {{0, 0, 1}, {0, 0, 5}, {0, 0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, h, 0, h}},
        {{1, 0, 0}, {0, 2, 0}, {0, 0, h, h}},
    };
    for (Case const& c : cases)
    {
        _Quaternion q;
        WorldMap::RotationTo(c.m_from, c.m_to, q);
        EXPECT_NEAR(q.x, c.m_expected.x, 1e-5f);
        EXPECT_NEAR(q.y, c.m_expected.y, 1e-5f);
        EXPECT_NEAR(q.z, c.m_expected.z, 1e-5f);
        EXPECT_NEAR(q.w, c.m_expected.w, 1e-5f);
    }
    // Opposite directions still give a half turn, not a broken rotation.
    _Quaternion half;
    WorldMap::RotationTo(_Vector3<float>(0, 0, 1), _Vector3<float>(0, 0, -1), half);
    // The w of a half turn is the cosine of 90 degrees, which is 0. Several axes would do equally
    // well, so only the unit length of the axis is checked.
    EXPECT_NEAR(half.w, 0.0f, 1e-5f);
    EXPECT_NEAR(half.x * half.x + half.y * half.y + half.z * half.z, 1.0f, 1e-5f);

    // Halfway from no rotation to a half turn about y is a quarter turn, so y and w are both about
    // 0.707.
    _Quaternion const mid = WorldMap::Slerp(_Quaternion(), _Quaternion(0, 1, 0, 0), 0.5f);
    EXPECT_NEAR(mid.y, h, 1e-5f);
    EXPECT_NEAR(mid.w, h, 1e-5f);
}

TEST_F(WorldMapTest, TheOutlinePulseStopsWhenAnotherContinentIsDeselectedLater)
{
    ShowGlobe(0);
    m_globe->SetContinentSelected(Vantle::AsciiString("Meridia"), true);
    EXPECT_GE(m_globe->GetPulseIndex(), 0);
    m_globe->UpdateContinentAnims(0.3f);
    // The formula keeps the outline between 0.2 and 1.0. Here the sine of 2.2 is about 0.81, which
    // gives an alpha near 0.92.
    EXPECT_NEAR(ContinentMaterial("MeridiaOutline")->GetAlpha(), std::sin(4.0f * 0.55f) * 0.4f + 0.6f, 1e-5f);

    // Cindral was not selected here, yet deselecting it still ends the pulse running on Meridia.
    m_globe->SetContinentSelected(Vantle::AsciiString("Cindral"), false);
    EXPECT_EQ(m_globe->GetPulseIndex(), -1);
    m_globe->SetContinentSelected(Vantle::AsciiString("Meridia"), true);
    m_globe->SetContinentSelected(Vantle::AsciiString("Cindral"), false);
    // A pulse still running would change Meridia's alpha in this step. As it has stopped, the
    // outline stays fully opaque.
    m_globe->UpdateContinentAnims(0.3f);
    EXPECT_EQ(ContinentMaterial("MeridiaOutline")->GetAlpha(), 1.0f);
    EXPECT_EQ(ContinentMaterial("CindralOutline")->GetAlpha(), 0.0f);
}

TEST_F(WorldMapTest, UnlockingBrightensTheContinentAndEndsIdle)
{
    ShowGlobe(0);
    m_globe->SetSelected(1, true);
    m_globe->WorldMapSequence(Vantle::AsciiString("unlock"));
    WorldMapCity* city = m_globe->GetCity(1);
    ASSERT_EQ(city->GetState(), WorldMapCity::STATE_UNLOCK);
    // Dark for the first 0.3 seconds.
    city->Update(0.2f);
    EXPECT_EQ(ContinentMaterial("Meridia")->GetDiffuseColour().x, 0.2f);
    city->Update(0.2f);
    // Brightness is the whole time since the unlock began divided by 1.3, without taking off the
    // dark part: 0.4 / 1.3 is about 0.31.
    EXPECT_NEAR(ContinentMaterial("Meridia")->GetDiffuseColour().x, 0.4f / 1.3f, 1e-5f);
    city->Update(0.88f);
    // At 1.28 seconds the unlock is just short of its end. The next step passes 1.3, where the
    // brightness stops at 1 and the city becomes idle.
    EXPECT_NEAR(ContinentMaterial("Meridia")->GetDiffuseColour().x, 1.28f / 1.3f, 1e-5f);
    EXPECT_EQ(city->GetState(), WorldMapCity::STATE_UNLOCK);
    city->Update(0.1f);
    EXPECT_EQ(city->GetState(), WorldMapCity::STATE_IDLE);
    EXPECT_EQ(ContinentMaterial("Meridia")->GetDiffuseColour().x, 1.0f);
}

TEST_F(WorldMapTest, SequencesNeedTheirCityAndGotoCurrentBecomesThePreviousCapital)
{
    ShowGlobe(1);
    m_globe->SetSelected(3, true);
    // The selection returns from capital 3 to the current capital 1, with a turn of 2 seconds.
    m_globe->WorldMapSequence(Vantle::AsciiString("gotoCurrent"));
    EXPECT_EQ(m_globe->GetSelectedIndex(), 1);
    EXPECT_EQ(m_globe->GetPrevCapitalIndex(), 1);
    EXPECT_FLOAT_EQ(m_globe->GetSlerpDuration(), 2.0f);

    int slot = -1;
    EXPECT_FALSE(m_globe->TakeGadgetPickerSlot(slot)) << "no sequence has asked for the picker";
    m_globe->WorldMapSequence(Vantle::AsciiString("showGadgets"));
    // Taking the request hands over the slot and clears it, so the second call below finds
    // nothing.
    ASSERT_TRUE(m_globe->TakeGadgetPickerSlot(slot));
    EXPECT_EQ(slot, 0);
    EXPECT_FALSE(m_globe->TakeGadgetPickerSlot(slot)) << "the request is taken once";

    // With its cities gone the globe has no selected city, and the sequences that follow must cope
    // with that.
    m_globe->Destroy();
    EXPECT_EQ(m_globe->GetNumCities(), 0);
    m_globe->WorldMapSequence(Vantle::AsciiString("destroy"));
    m_globe->WorldMapSequence(Vantle::AsciiString("unlock"));
    EXPECT_EQ(m_globe->GetSelectedCity(), nullptr);
}
} // namespace

namespace
{
TEST_F(WorldMapTest, TheBundleHasTipsForThePages)
{
    GameProperty* tips = m_base->GetChild("Tips").Get();
    ASSERT_NE(tips, nullptr);
    ASSERT_GE(tips->GetSize(), 3);
    for (int i = 0; i < tips->GetSize(); ++i)
    {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix.
        EXPECT_EQ(std::string(tips->GetChild(i)->GetValueAsString()._GetPtr()).rfind("TIP_", 0), 0u) << i;
    }
}
} // namespace
