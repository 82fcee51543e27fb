/*
 * Tests how a category's volume is put together and how it reaches the playing instances of its
 * cues. The designed volume, the code volume and any ducks meet in the category's current volume,
 * which an update passes on. Each test writes its own properties, moves the clock past the replay
 * interval, plays a cue, mixes so that the start takes effect, and then steps the update by hand.
 * The update's seconds drive the fades, while the fixture's clock only decides whether a play is
 * allowed.
 */
#include "audio/cues/SoundCueTestSupport.h"

#include <vector>

namespace
{

// Times are in seconds. A sustain of 0 holds the duck for as long as its cue plays; a positive one
// holds it for that time, whatever the cue does.
std::string Duck(char const* target, float in, float sustain, float out, float volume)
{
    return std::string("<CategoryDuckingDefinition id=\"duck\"><string id=\"categoryToDuck\" value=\"") + target +
           "\"/><float id=\"timeIn\" value=\"" + std::to_string(in) + "\"/><float id=\"timeSustain\" value=\"" +
           std::to_string(sustain) + "\"/><float id=\"timeOut\" value=\"" + std::to_string(out) +
           "\"/><float id=\"duckVolume\" value=\"" + std::to_string(volume) + "\"/></CategoryDuckingDefinition>";
}

std::string MusicCategory()
{
    return CategoryXml("Music", 0, "<AudioType id=\"audioType\" value=\"AUDIO_TYPE_MUSIC\"/>");
}

/// A cue in "Default" that ducks "Music" with the definition given.
std::string DuckingCue(char const* id, std::string const& duck)
{
    return "<SoundCue id=\"" + std::string(id) +
           "\"><float id=\"minReplayInterval\" value=\"0\"/><container id=\"Variations\">" + VariationXml("beep") +
           "</container><container id=\"DuckCategories\">" + duck + "</container></SoundCue>";
}

} // namespace

TEST_F(SoundCueTest, CategoryVolumeTimesCodeVolumeReachesItsInstances)
{
    Load(PropertiesXml(CategoryXml("Default", 1, "<float id=\"volume\" value=\"0.8\"/>"),
                       CueXml("cue", "", VariationXml("beep"))));
    SoundCategory* category = Category("Default");
    category->SetCodeVolume(0.5f);
    Advance(1.0f);
    SoundCueInstance* instance = m_properties->PlayCue("cue");
    Mix();
    m_properties->Update(0.016f);
    // 0.8 designed times 0.5 from code gives 0.4.
    EXPECT_FLOAT_EQ(0.4f, instance->GetAppliedVolume());

    category->SetCodeVolume(0.0f);
    m_properties->Update(0.016f);
    EXPECT_EQ(0.0f, instance->GetAppliedVolume());
    // Volume 0 only silences: the instance keeps playing and can be heard again once the volume
    // rises.
    EXPECT_TRUE(instance->IsPlaying());
}

TEST_F(SoundCueTest, CategoryVolumeNeverLeavesZeroToOne)
{
    struct Case
    {
        char const* designed;
        float code;
        float current;
    };
    // The second case shows that the code volume is capped before the product: 0.5 x 3 counts as
    // 0.5 x 1 = 0.5, where a cap on the product alone would give 1.
    for (Case const& c : {Case{"1.5", 1.0f, 1.0f}, Case{"0.5", 3.0f, 0.5f}, Case{"-0.5", 1.0f, 0.0f},
                          Case{"0.5", -2.0f, 0.0f}})
    {
        Load(PropertiesXml(CategoryXml("Default", 1, std::string("<float id=\"volume\" value=\"") + c.designed + "\"/>"),
                           ""));
        Category("Default")->SetCodeVolume(c.code);
        m_properties->Update(0.016f);
        EXPECT_EQ(c.current, Category("Default")->GetCurrentVolume()) << c.designed << " x " << c.code;
    }
}

// The fade runs linearly between 1 and 0.2, a span of 0.8. A 0.25 s step is half of the way down,
// giving 0.6, but only a quarter of the way up, giving 0.2 + 0.8 x 0.25 = 0.4.
TEST_F(SoundCueTest, MusicDuckFadesDownHoldsWhileTheCuePlaysAndFadesBackUp)
{
    Load(PropertiesXml(MusicCategory() + CategoryXml("Default", 1), DuckingCue("cue", Duck("Music", 0.5f, 0.0f, 1.0f, 0.2f))));
    SoundCategory* music = Category("Music");
    Advance(1.0f);
    SoundCueInstance* instance = m_properties->PlayCue("cue");
    Mix();
    ASSERT_TRUE(instance->IsPlaying());

    struct Step
    {
        bool stopFirst;
        float volume;
    };
    // Steps of 0.25 s: down over 0.5 s, held while playing, then up over 1.0 s from the update
    // that finds the cue stopped, and the duck deleted at the update after the climb.
    std::vector<Step> const steps = {{false, 0.6f}, {false, 0.2f}, {false, 0.2f}, {false, 0.2f}, {true, 0.4f},
                                     {false, 0.6f}, {false, 0.8f}, {false, 1.0f}, {false, 1.0f}, {false, 1.0f}};
    for (size_t index = 0; index < steps.size(); ++index)
    {
        if (steps[index].stopFirst)
        {
            instance->Stop(0.0f);
            Mix();
        }
        m_properties->Update(0.25f);
        EXPECT_NEAR(steps[index].volume, music->GetCurrentVolume(), 1e-5f) << index;
    }
    EXPECT_EQ(0u, music->GetEffectorCount());
}

TEST_F(SoundCueTest, SustainedDuckHoldsForItsTimeWhetherOrNotTheCuePlays)
{
    Load(PropertiesXml(MusicCategory() + CategoryXml("Default", 1), DuckingCue("cue", Duck("Music", 0.5f, 2.0f, 1.0f, 0.2f))));
    SoundCategory* music = Category("Music");
    Advance(1.0f);
    SoundCueInstance* instance = m_properties->PlayCue("cue");
    Mix();
    m_properties->Update(0.5f);
    // Stopped at the start of the hold. If the stop ended the duck, the next update of 1 s would
    // already complete the climb to 1.
    instance->Stop(0.0f);
    Mix();
    m_properties->Update(1.0f);
    EXPECT_NEAR(0.2f, music->GetCurrentVolume(), 1e-5f);
    m_properties->Update(1.0f);
    EXPECT_NEAR(0.2f, music->GetCurrentVolume(), 1e-5f);
    // The two updates before used up the 2 s of sustain, so this one is half of the 1 s climb: 0.2
    // + 0.8 x 0.5 = 0.6.
    m_properties->Update(0.5f);
    EXPECT_NEAR(0.6f, music->GetCurrentVolume(), 1e-5f);
}

TEST_F(SoundCueTest, TwoDucksOnOneCategoryTakeTheDeeperNotTheProduct)
{
    Load(PropertiesXml(MusicCategory() + CategoryXml("Default", 1),
                       DuckingCue("half", Duck("Music", 0.0f, 5.0f, 1.0f, 0.5f)) +
                           DuckingCue("deep", Duck("Music", 0.0f, 5.0f, 1.0f, 0.3f))));
    Advance(1.0f);
    m_properties->PlayCue("half");
    m_properties->PlayCue("deep");
    Mix();
    m_properties->Update(0.1f);
    EXPECT_NEAR(0.3f, Category("Music")->GetCurrentVolume(), 1e-6f);
}

// Here the duck belongs to the category, so any cue started in it ducks the music. Both plays go
// on sounding to the end of the test: the ducks end by their sustain time, not by a stop.
TEST_F(SoundCueTest, EveryStartOfADuckingCategoryAddsADuckAndTheLastOneEndsIt)
{
    Load(PropertiesXml(MusicCategory() + CategoryXml("VO", 3, "<container id=\"DuckCategories\">" +
                                                                  Duck("Music", 0.0f, 1.0f, 0.5f, 0.4f) + "</container>"),
                       CueXml("line", "<string id=\"category\" value=\"VO\"/><float id=\"minReplayInterval\" value=\"0\"/>",
                              VariationXml("beep"))));
    SoundCategory* music = Category("Music");
    Advance(1.0f);
    m_properties->PlayCue("line");
    Mix();
    m_properties->Update(1.0f);
    Advance(1.0f);
    m_properties->PlayCue("line");
    Mix();
    EXPECT_EQ(2u, music->GetEffectorCount());
    // The first duck fades up and ends; the second still holds the music down.
    m_properties->Update(0.5f);
    m_properties->Update(0.25f);
    m_properties->Update(0.01f);
    EXPECT_NEAR(0.4f, music->GetCurrentVolume(), 1e-5f);
    EXPECT_EQ(1u, music->GetEffectorCount());
    // The second duck is 0.76 s old here. This update takes it to 1.76 s, past its 1 s hold and
    // 0.5 s climb, and the next one removes it.
    m_properties->Update(1.0f);
    m_properties->Update(0.25f);
    EXPECT_EQ(0u, music->GetEffectorCount());
    EXPECT_NEAR(1.0f, music->GetCurrentVolume(), 1e-5f);
}

// A bad target must not cost the player the sound: the cue still plays, and no category is turned
// down in place of the missing one.
TEST_F(SoundCueTest, DuckOfAnUnknownCategoryIsSkipped)
{
    Load(PropertiesXml(MusicCategory() + CategoryXml("Default", 1), DuckingCue("cue", Duck("Nowhere", 0.0f, 1.0f, 1.0f, 0.1f))));
    Advance(1.0f);
    SoundCueInstance* instance = m_properties->PlayCue("cue");
    Mix();
    ASSERT_TRUE(instance->IsPlaying());
    m_properties->Update(0.1f);
    EXPECT_EQ(0u, Category("Music")->GetEffectorCount());
    EXPECT_EQ(1.0f, Category("Default")->GetCurrentVolume());
}

TEST_F(SoundCueTest, UnPauseReappliesTheVolume)
{
    Load(PropertiesXml(CategoryXml("Default", 1, "<float id=\"volume\" value=\"0.5\"/>"),
                       CueXml("cue", "", VariationXml("beep"))));
    Advance(1.0f);
    SoundCueInstance* instance = m_properties->PlayCue("cue");
    Mix();
    m_properties->Update(0.016f);
    SoundCategory* category = Category("Default");
    category->Pause();
    Mix();
    EXPECT_FALSE(instance->IsPlaying());
    // Paused is neither playing nor completed, and that is why the update below keeps the instance
    // in the active list. A stopped one is dropped by the first update after the mix.
    EXPECT_FALSE(instance->IsCompleted());
    m_properties->Update(0.016f);
    EXPECT_EQ(1u, category->GetActiveCues().size());
    category->UnPause();
    Mix();
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_FLOAT_EQ(0.5f, instance->GetAppliedVolume());
    category->Stop();
    Mix();
    m_properties->Update(0.016f);
    EXPECT_TRUE(category->GetActiveCues().empty());
}
