/*
 * Tests what happens between asking for a cue and hearing it: whether the play is allowed, which
 * instance and variation it takes, and what volume and pitch it gets. Tests of a single cue's
 * rules call Play on the cue itself; those of the instance limit go through the properties, which
 * weigh all categories against each other. A start or stop takes effect at the next mix, so tests
 * mix before asking what plays. The clock moves between plays of one cue, or the replay interval
 * would refuse them.
 */
#include "audio/cues/SoundCueTestSupport.h"
#include "audio/sound/SoundManager.h"

#include "audio/sound/VantleSound.h"

#include <algorithm>

namespace
{

/// One cue in category "Default" with the keys given and the sound "beep".
std::string OneCue(std::string const& keys, std::string const& variations = VariationXml("beep"))
{
    return PropertiesXml(CategoryXml("Default", 1), CueXml("cue", keys, variations));
}

} // namespace

TEST_F(SoundCueTest, ReplayIntervalRefusesUpToAndIncludingTheInterval)
{
    // 0.125 is exact in binary, so "exactly the interval" is exact too.
    struct Case
    {
        float later;
        bool plays;
    };
    // With the first play at 0.5, the second comes at 0.5625, 0.625 or 0.6875, and only the last
    // lies more than 0.125 later. Loading again for each case gives a cue with no earlier start.
    for (Case const& c : {Case{0.0625f, false}, Case{0.125f, false}, Case{0.1875f, true}})
    {
        Load(OneCue("<float id=\"minReplayInterval\" value=\"0.125\"/><int id=\"throttleInstances\" value=\"2\"/>"));
        s_now = 0.5f;
        ASSERT_NE(nullptr, Cue("cue")->Play(-1));
        s_now = 0.5f + c.later;
        SoundCueInstance* second = Cue("cue")->Play(-1);
        Mix();
        EXPECT_EQ(c.plays, second != nullptr && second->IsPlaying()) << c.later;
    }
}

TEST_F(SoundCueTest, FirstStartWaitsUntilRunningTimeExceedsTheInterval)
{
    Load(OneCue("<float id=\"minReplayInterval\" value=\"0.125\"/>"));
    s_now = 0.125f;
    EXPECT_EQ(nullptr, Cue("cue")->Play(-1));
    // The refused try at 0.125 must not count as a start: measured from it, 0.25 would be exactly
    // one interval later and refused as well.
    s_now = 0.25f;
    EXPECT_NE(nullptr, Cue("cue")->Play(-1));
}

TEST_F(SoundCueTest, DontPlayRefusesWhileTheOnlyInstancePlays)
{
    Load(OneCue("<ThrottleType id=\"throttleType\" value=\"THROTTLE_DONT_PLAY\"/>"));
    Advance(1.0f);
    SoundCueInstance* first = Cue("cue")->Play(-1);
    Mix();
    ASSERT_TRUE(first != nullptr && first->IsPlaying());
    Advance(1.0f);
    EXPECT_EQ(nullptr, Cue("cue")->Play(-1));
    EXPECT_TRUE(first->IsPlaying());
}

// The only instance is idle here, so the refusal comes from the throttle type alone. Under
// THROTTLE_DONT_PLAY the same play would start.
TEST_F(SoundCueTest, UnknownThrottleTypeRefusesEvenWithAnIdleInstance)
{
    Load(OneCue("<ThrottleType id=\"throttleType\" value=\"THROTTLE_TOTAL\"/>"));
    Advance(1.0f);
    EXPECT_EQ(nullptr, Cue("cue")->Play(-1));
}

TEST_F(SoundCueTest, ReplaceTakesTheNextInstanceInTurn)
{
    Load(OneCue("<ThrottleType id=\"throttleType\" value=\"THROTTLE_REPLACE\"/>"
                "<int id=\"throttleInstances\" value=\"3\"/>"));
    SoundCue* cue = Cue("cue");
    auto const& instances = cue->GetInstances();
    for (int play = 0; play < 3; ++play)
    {
        Advance(1.0f);
        ASSERT_EQ(instances[play].get(), cue->Play(-1));
    }
    // Free index 1 and take it again, so that the last one taken is index 1 with all busy.
    instances[1]->Stop(0.0f);
    Mix();
    Advance(1.0f);
    ASSERT_EQ(instances[1].get(), cue->Play(-1));
    EXPECT_EQ(1u, cue->GetLastInstanceIndex());

    // The turn goes on from the last index taken, 1, so 2 comes next and then wraps to 0. Choosing
    // the longest-playing instance would take 0 first, since 1 has just been restarted.
    Advance(1.0f);
    EXPECT_EQ(instances[2].get(), cue->Play(-1));
    Advance(1.0f);
    EXPECT_EQ(instances[0].get(), cue->Play(-1));
    Mix();
    for (auto const& instance : instances)
    {
        EXPECT_TRUE(instance->IsPlaying());
    }
}

// With no throttle type, throttleInstances is only the starting size: the third play finds both
// busy and adds index 2.
TEST_F(SoundCueTest, NoThrottleAppendsAnInstanceWhenAllAreBusy)
{
    Load(OneCue("<int id=\"throttleInstances\" value=\"2\"/>"));
    SoundCue* cue = Cue("cue");
    for (int play = 0; play < 3; ++play)
    {
        Advance(1.0f);
        ASSERT_NE(nullptr, cue->Play(-1));
    }
    Mix();
    ASSERT_EQ(3u, cue->GetInstances().size());
    EXPECT_TRUE(cue->GetInstances()[2]->IsPlaying());
}

// The cue has one instance and may not play over it, yet the play succeeds: it takes the paused
// instance and starts it again, so the pause is lost.
TEST_F(SoundCueTest, PausedInstanceCountsAsIdle)
{
    Load(OneCue("<ThrottleType id=\"throttleType\" value=\"THROTTLE_DONT_PLAY\"/>"));
    Advance(1.0f);
    SoundCueInstance* first = Cue("cue")->Play(-1);
    ASSERT_NE(nullptr, first);
    Mix();
    first->Pause();
    Advance(1.0f);
    EXPECT_EQ(first, Cue("cue")->Play(-1));
    Mix();
    EXPECT_TRUE(first->IsPlaying());
}

TEST_F(SoundCueTest, InstanceLimitDisplacesTheOldestSoundOfTheLowestPriorityBelow)
{
    std::string const keys = "<int id=\"InstanceLimit\" value=\"2\"/>";
    std::string const categories = CategoryXml("Zero", 0) + CategoryXml("Low", 1) + CategoryXml("High", 2);
    auto cue = [](char const* id, char const* category) {
        return CueXml(id, std::string("<string id=\"category\" value=\"") + category + "\"/>", VariationXml("beep"));
    };
    Load(PropertiesXml(categories, cue("low", "Low") + cue("low2", "Low") + cue("high", "High") + cue("zero", "Zero"),
                       keys));
    Advance(1.0f);
    // Both low sounds start at the same clock time, so the order of the plays decides which is the
    // oldest.
    SoundCueInstance* oldest = m_properties->PlayCue("low");
    SoundCueInstance* newer = m_properties->PlayCue("low2");
    Mix();
    ASSERT_TRUE(oldest->IsPlaying() && newer->IsPlaying());
    m_properties->Update(0.0f);
    ASSERT_EQ(2, m_properties->GetActiveCount());

    // Two active sounds already fill the limit of 2, so this play must displace one from a
    // category of lower priority.
    SoundCueInstance* high = m_properties->PlayCue("high");
    Mix();
    EXPECT_TRUE(high->IsPlaying());
    EXPECT_FALSE(oldest->IsPlaying());
    EXPECT_TRUE(newer->IsPlaying());

    // Nothing lies below priority 0: the play is refused and its instance comes back unstarted.
    SoundCueInstance* zero = m_properties->PlayCue("zero");
    // A refusal by the limit returns an instance, while one by the replay interval returns null. A
    // caller must ask IsPlaying to know whether the sound started.
    ASSERT_NE(nullptr, zero);
    EXPECT_FALSE(zero->IsPlaying());
}

TEST_F(SoundCueTest, DisplacementTwiceInOneFrameStopsTheSameListedInstance)
{
    std::string const categories = CategoryXml("Low", 1) + CategoryXml("High", 2);
    Load(PropertiesXml(categories,
                       CueXml("low", "<string id=\"category\" value=\"Low\"/><int id=\"throttleInstances\" value=\"2\"/>",
                              VariationXml("beep")) +
                           CueXml("high", "<string id=\"category\" value=\"High\"/><float id=\"minReplayInterval\" value=\"0\"/>",
                                  VariationXml("boop")),
                       "<int id=\"InstanceLimit\" value=\"2\"/>"));
    Advance(1.0f);
    SoundCueInstance* first = m_properties->PlayCue("low");
    Advance(1.0f);
    SoundCueInstance* second = m_properties->PlayCue("low");
    Mix();
    m_properties->Update(0.0f);
    Advance(1.0f);
    SoundCueInstance* firstHigh = m_properties->PlayCue("high");
    // The same frame as far as the categories know: no update has dropped the stopped sound.
    Advance(1.0f);
    // The stopped first is still listed as the oldest, so it is displaced again and second
    // survives. Three sounds then play under a limit of 2, until later updates and plays even it
    // out.
    SoundCueInstance* secondHigh = m_properties->PlayCue("high");
    Mix();
    EXPECT_TRUE(firstHigh->IsPlaying());
    EXPECT_TRUE(secondHigh->IsPlaying());
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
}

TEST_F(SoundCueTest, TwoVariationsAlternateAfterARandomFirstChoice)
{
    Load(OneCue("<float id=\"minReplayInterval\" value=\"0\"/>", VariationXml("beep") + VariationXml("boop")));
    SoundCue* cue = Cue("cue");
    std::string previous;
    for (int play = 0; play < 6; ++play)
    {
        Advance(1.0f);
        SoundCueInstance* instance = cue->Play(-1);
        ASSERT_NE(nullptr, instance);
        std::string const chosen = instance->GetVariation()->GetID()._GetPtr();
        // The previous choice is never repeated, which with two variations means strict
        // alternation. On the first pass previous is empty, so either variation passes.
        EXPECT_NE(previous, chosen) << play;
        previous = chosen;
        instance->Stop(0.0f);
        Mix();
    }
}

TEST_F(SoundCueTest, CueWithoutVariationsNeverStarts)
{
    Load(OneCue("", ""));
    Advance(1.0f);
    SoundCueInstance* instance = Cue("cue")->Play(-1);
    // The replay and throttle checks pass, so the instance is returned even though it has nothing
    // to play.
    ASSERT_NE(nullptr, instance);
    EXPECT_FALSE(instance->IsPlaying());
}

TEST_F(SoundCueTest, MissingSoundIsReportedOnceAndPlaysNothing)
{
    Load(OneCue("<float id=\"minReplayInterval\" value=\"0\"/>", VariationXml("noSuchSound")));
    testing::internal::CaptureStderr();
    for (int play = 0; play < 3; ++play)
    {
        Advance(1.0f);
        SoundCueInstance* instance = m_properties->PlayCue("cue");
        ASSERT_NE(nullptr, instance);
        EXPECT_FALSE(instance->IsPlaying());
    }
    std::string const errors = testing::internal::GetCapturedStderr();
    // Only the cue's line counts: a machine without an audio device adds the output's own report.
    std::string const line = "the sound noSuchSound cannot be played\n";
    size_t first = errors.find(line);
    ASSERT_NE(std::string::npos, first) << errors;
    // The search resumes behind the first report, so any further mention from the second or third
    // play would be found.
    EXPECT_EQ(std::string::npos, errors.find("noSuchSound", first + line.size())) << errors;
    EXPECT_TRUE(Category("Default")->GetActiveCues().empty());
}

// The draws come from the sound's own generator: the game's sequence must not depend on whether
// a cue found a device to play on.
TEST_F(SoundCueTest, DrawnVolumeAndPitchSpreadAroundTheirMeansFromTheSoundsOwnGenerator)
{
    Load(OneCue("<float id=\"volume\" value=\"0.5\"/><float id=\"volumeVariation\" value=\"0.2\"/>"
                "<float id=\"pitch\" value=\"1\"/><float id=\"pitchVariation\" value=\"0.5\"/>"
                "<float id=\"minReplayInterval\" value=\"0\"/>"));
    Vantle::SoundManager::GetInstance()->GetRandom().Seed(777);
    Math::Random expected(777);
    u64 const gameState = Math::g_random.m_state;
    Advance(1.0f);
    SoundCueInstance* instance = Cue("cue")->Play(-1);
    // A second generator with the same seed predicts the draws, volume first and pitch second;
    // swapping them in the cue would fail here. For draws from 0 to 1 the volume lies between 0.4
    // and 0.6 and the pitch between 0.75 and 1.25.
    float const r1 = expected.NextUnit();
    float const r2 = expected.NextUnit();
    EXPECT_FLOAT_EQ(0.5f + 0.2f * (r1 - 0.5f), instance->GetRandomVolume());
    EXPECT_FLOAT_EQ(1.0f + 0.5f * (r2 - 0.5f), instance->GetRandomPitch());
    EXPECT_EQ(gameState, Math::g_random.m_state);
}

TEST_F(SoundCueTest, SetVolumeMinusOneReappliesWithoutChangingCodeVolume)
{
    Load(OneCue(""));
    Advance(1.0f);
    SoundCueInstance* instance = Cue("cue")->Play(-1);
    Mix();
    instance->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(0.5f, instance->GetAppliedVolume());
    // Changing the property reaches the playing instance with no update in between: 0.5 from code
    // times 0.5 global gives 0.25.
    m_properties->GetChild("GlobalVolume")->SetValueFromString("0.5");
    EXPECT_FLOAT_EQ(0.5f, instance->GetCodeVolume());
    EXPECT_FLOAT_EQ(0.25f, instance->GetAppliedVolume());
    instance->Stop(0.0f);
    Mix();
    // A stopped instance ignores a new volume, so the code volume stays at 0.5.
    instance->SetVolume(0.1f);
    EXPECT_FLOAT_EQ(0.5f, instance->GetCodeVolume());
}

TEST_F(SoundCueTest, StopCueStopsEveryInstanceAtOnce)
{
    Load(OneCue("<int id=\"throttleInstances\" value=\"2\"/>"));
    Advance(1.0f);
    m_properties->PlayCue("cue");
    Advance(1.0f);
    m_properties->PlayCue("cue");
    Mix();
    ASSERT_TRUE(Cue("cue")->IsPlaying());
    m_properties->StopCue("cue", 0.0f);
    Mix();
    EXPECT_FALSE(Cue("cue")->IsPlaying());
    // An unknown name is ignored; the test passes by returning from the call.
    m_properties->StopCue("noSuchCue", 0.0f);
}

