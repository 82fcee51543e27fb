/*
 * Checks how cue and category definitions are read from XML and what the resulting cues then do.
 * Small documents built from the fixture's XML helpers go through Load, and the cues and
 * categories are looked up by name afterwards. Two tests use files instead: a missing one, and the
 * properties that ship with the bundle, compared with its list of sounds. The last test runs a
 * load job against the sound manager.
 */
#include "audio/cues/SoundCueTestSupport.h"

#include "audio/cues/SoundLoadJob.h"
#include "audio/cues/SoundVariation.h"

#include <fstream>
#include <set>
#include <sstream>

namespace
{

// Joins the IDs with commas in vector order, so one string comparison checks both membership and
// order; an empty vector gives an empty string.
std::string Names(std::vector<SoundCategory*> const& categories)
{
    std::string names;
    for (SoundCategory* category : categories)
    {
        names += (names.empty() ? "" : ",") + std::string(category->GetID()._GetPtr());
    }
    return names;
}

} // namespace

TEST_F(SoundCueTest, CategoriesOrderByAscendingPriorityWithTiesInFileOrder)
{
    // The file order is High, LowA, LowB with priorities 3, 1, 1, so a sort that is not stable
    // could swap the two equal ones.
    SoundProperties& properties =
        Load(PropertiesXml(CategoryXml("High", 3) + CategoryXml("LowA", 1) + CategoryXml("LowB", 1), ""));
    EXPECT_EQ("LowA,LowB,High", Names(properties.GetCategoriesByPriority()));
}

TEST_F(SoundCueTest, AbsentKeysTakeTheirDefaults)
{
    Load(PropertiesXml(CategoryXml("Default", 1), CueXml("plain", "", VariationXml("beep"))));
    SoundCue* cue = Cue("plain");
    ASSERT_NE(nullptr, cue);
    EXPECT_EQ(THROTTLE_NONE, cue->m_throttleType);
    EXPECT_EQ(AUDIO_TYPE_EFFECT, cue->m_audioType);
    EXPECT_EQ(1.0f, cue->m_volume);
    EXPECT_EQ(0.1f, cue->m_minReplayInterval);
    EXPECT_EQ(1u, cue->GetInstances().size());
    EXPECT_EQ(Category("Default"), cue->GetCategory());
    EXPECT_EQ(20, m_properties->m_instanceLimit);
    EXPECT_EQ(1.0f, m_properties->m_globalVolume);
}

TEST_F(SoundCueTest, ThrottleInstancesMakesThatManyInstancesAndZeroMakesOne)
{
    struct Case
    {
        char const* count;
        size_t instances;
    };
    for (Case const& c : {Case{"0", 1}, Case{"4", 4}, Case{"-2", 1}})
    {
        // The count goes in as raw XML text, so the negative value takes the same parsing path as
        // the others.
        Load(PropertiesXml(CategoryXml("Default", 1),
                           CueXml("cue", std::string("<int id=\"throttleInstances\" value=\"") + c.count + "\"/>",
                                  VariationXml("beep"))));
        EXPECT_EQ(c.instances, Cue("cue")->GetInstances().size()) << c.count;
    }
}

TEST_F(SoundCueTest, LookupIsExactAndCaseSensitive)
{
    Load(PropertiesXml(CategoryXml("Default", 1), CueXml("uiBuy", "", VariationXml("uiBuy"))));
    EXPECT_NE(nullptr, Cue("uiBuy"));
    EXPECT_EQ(nullptr, Cue("uibuy"));
    EXPECT_EQ(nullptr, m_properties->PlayCue("nothing"));
}

TEST_F(SoundCueTest, MissingFileLeavesNoCategoriesAndNoCues)
{
    // Load is bypassed because there is no text to give it; the object is made global, read and
    // initialised by hand.
    m_properties = new SoundProperties();
    SoundProperties::SetGameSoundProperties(m_properties.Get());
    m_properties->LoadFromXml("properties/NoSuchFile.xml");
    m_properties->Init();
    EXPECT_EQ(0, m_properties->m_categories->GetSize());
    EXPECT_EQ(0, m_properties->m_cues->GetSize());
    EXPECT_EQ(nullptr, m_properties->PlayCue("uiBuy"));
}

TEST_F(SoundCueTest, ChangingAVariationWeightResetsTheSelectorAndLastPlayTime)
{
    Load(PropertiesXml(CategoryXml("Default", 1), CueXml("cue", "", VariationXml("beep"))));
    // Moves the clock off 0, so that the recorded play time of 1 differs from the reset value.
    Advance(1.0f);
    SoundCue* cue = Cue("cue");
    ASSERT_NE(nullptr, cue->Play(-1));
    EXPECT_EQ(1.0f, cue->GetLastPlayTime());
    auto* variation = static_cast<SoundVariation*>(cue->m_variations->GetChild(0).Get());
    // The weight is changed through its child property, and both the m_chance field and the play
    // time must follow.
    variation->GetChild("chance")->SetValueFromString("0.5");
    EXPECT_EQ(0.5f, variation->m_chance);
    EXPECT_EQ(0.0f, cue->GetLastPlayTime());
}

TEST_F(SoundCueTest, BundledSoundPropertiesNameOnlyBundledSounds)
{
    std::ifstream file(std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/properties/SoundProperties.xml");
    std::stringstream text;
    text << file.rdbuf();
    // A file that cannot be opened also yields empty text, so this stops the test early.
    ASSERT_FALSE(text.str().empty());
    SoundProperties& properties = Load(text.str());

    std::set<std::string> bundled;
    std::ifstream tones(std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/sounds/tones.txt");
    for (std::string line; std::getline(tones, line);)
    {
        if (line.rfind("sound/", 0) == 0)
        {
            // For "sound/beep.ogg" the extension is at 10, and 10 - 6 = 4 characters give "beep".
            bundled.insert(line.substr(6, line.find(".ogg") - 6));
        }
    }
    EXPECT_EQ("Music,Default,World,PC,Boss,UI,VO", Names(properties.GetCategoriesByPriority()));
    // Without this, an empty cue list would skip the loop and pass.
    ASSERT_GT(properties.m_cues->GetSize(), 0);
    for (int index = 0; index < properties.m_cues->GetSize(); ++index)
    {
        auto* cue = static_cast<SoundCue*>(properties.m_cues->GetChild(index).Get());
        EXPECT_NE(nullptr, cue->GetCategory()) << cue->GetID()._GetPtr();
        ASSERT_GT(cue->GetVariationCount(), 0) << cue->GetID()._GetPtr();
        for (int v = 0; v < cue->GetVariationCount(); ++v)
        {
            EXPECT_EQ(1u, bundled.count(cue->m_variations->GetChild(v)->GetID()._GetPtr()))
                << cue->GetID()._GetPtr();
        }
    }
    EXPECT_EQ(AUDIO_TYPE_MUSIC, Category("Music")->m_audioType);
    EXPECT_EQ(THROTTLE_REPLACE, Cue("uiBuy")->m_throttleType);
}

TEST_F(SoundCueTest, LoadJobPreloadsItsSoundsAndEmptiesItsList)
{
    Vantle::SmartPtr<SoundLoadJob> job(new SoundLoadJob());
    job->AddSound("beep", false);
    job->AddSound("soundOn", false);
    ASSERT_EQ(2u, job->GetSounds().size());
    job->Run();
    EXPECT_TRUE(job->GetSounds().empty());
    // A preloaded sound has a real sample rate, while a name that was not found reports kNotFound.
    EXPECT_NE(Vantle::SoundManager::kNotFound, Vantle::SoundManager::GetInstance()->GetSoundTrackInfo("soundOn").m_sampleRate);
}
