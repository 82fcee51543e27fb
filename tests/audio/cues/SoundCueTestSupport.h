#pragma once

#include "audio/cues/SoundCategory.h"
#include "audio/cues/SoundCue.h"
#include "audio/cues/SoundCueInstance.h"
#include "audio/cues/SoundProperties.h"
#include "audio/cues/SoundVariation.h"
#include "audio/sound/SoundManager.h"
#include "audio/output/AudioMixerOut.h"
#include "audio/output/OpenALMixerOut.h"
#include "audio/sound/SoundManagerVAM.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/math/Random.h"
#include "properties/GamePropertyManager.h"

#include "audio/AudioOutputSupport.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

/// A bundle with a few sounds, a sound manager whose output has no device (nothing is mixed, so
/// a started sound plays until it is stopped), the property manager, and a running-time clock
/// the test sets. Each test writes its own sound properties file.
class SoundCueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudioTest::SelectOutputDriver(m_folder, AudioTest::NoDeviceDriver());
        std::filesystem::create_directories(m_folder / "bundle/sound");
        std::filesystem::create_directories(m_folder / "bundle/sfx");
        std::filesystem::create_directories(m_folder / "bundle/properties");
        for (char const* name : {"beep", "boop", "uiBuy", "segmentInsertion", "soundOn"})
        {
            std::filesystem::copy_file(std::string(VANTLE_AUDIO_TEST_DATA) + "/tone_stereo44100.ogg",
                                       m_folder / ("bundle/sound/" + std::string(name) + ".ogg"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::ofstream(m_folder / "bundle/sfx/info.txt", std::ios::binary) << "beep";
        Vantle::FileSystem_Direct* bundle = new Vantle::FileSystem_Direct();
        bundle->Initialise((m_folder / "bundle").c_str(), true);
        ::FileManager::GetInstance()->AddSystem(bundle, 1, 1);
        GamePropertyManager::Init(false, "base");
        ASSERT_TRUE(Vantle::SoundManager::CreateInstance()->Initialise("Sound/soundProj", 0x80000, 0, 44100));
        Math::g_random = Math::Random(12345);
        s_now = 0.0f;
        SoundProperties::SetClock(SoundProperties::Clock([]() { return s_now; }));
    }

    void TearDown() override
    {
        m_properties = nullptr;
        SoundProperties::SetClock(SoundProperties::Clock());
        Vantle::SoundManager::GetInstance()->UnloadAllSounds();
        Vantle::SoundManager::DestroyInstance();
        GamePropertyManager::Destroy();
        ::FileManager::GetInstance()->ClearSystems();
    }

    /// Loads the text as the game's sound properties file, the way the loading step does.
    SoundProperties& Load(std::string const& xml)
    {
        std::ofstream(m_folder / "bundle/properties/SoundProperties.xml", std::ios::binary) << xml;
        m_properties = new SoundProperties();
        SoundProperties::SetGameSoundProperties(m_properties.Get());
        m_properties->LoadFromXml(SoundProperties::kFileName);
        m_properties->Init();
        return *m_properties;
    }

    SoundCue* Cue(char const* name) { return m_properties->GetCue(name); }
    SoundCategory* Category(char const* name) { return m_properties->GetCategory(name); }

    /// One 40 ms buffer, as the output thread mixes between frames: starts and stops asked for
    /// since the last one take effect.
    static void Mix()
    {
        Vantle::SoundManagerVAM::GetInstanceVAM()->GetOutputMixer()->MixNextBuffer(
            Vantle::Audio::OpenALMixerOut::FramesPerBuffer(44100));
    }
    /// Game time moves on, with the audio mixed in between; the plays that follow see it.
    static void Advance(float seconds)
    {
        Mix();
        s_now += seconds;
    }

    static float s_now;
    VantleTestSupport::TemporaryFolder m_folder;
    Vantle::SmartPtr<SoundProperties> m_properties;
};

inline float SoundCueTest::s_now = 0.0f;

/// One cue element: its id, its keys as XML, and its variations by sound name.
inline std::string CueXml(std::string const& id, std::string const& keys, std::string const& variations)
{
    return "<SoundCue id=\"" + id + "\">" + keys + "<container id=\"Variations\">" + variations +
           "</container></SoundCue>";
}

inline std::string VariationXml(std::string const& sound)
{
    return "<SoundVariation id=\"" + sound + "\"/>";
}

inline std::string CategoryXml(std::string const& id, int priority, std::string const& extra = std::string())
{
    return "<SoundCategory id=\"" + id + "\"><int id=\"priority\" value=\"" + std::to_string(priority) + "\"/>" +
           extra + "</SoundCategory>";
}

inline std::string PropertiesXml(std::string const& categories, std::string const& cues,
                                 std::string const& keys = std::string())
{
    return "<SoundProperties id=\"SoundProperties\">" + keys + "<container id=\"Categories\">" + categories +
           "</container><container id=\"Cues\">" + cues + "</container></SoundProperties>";
}
