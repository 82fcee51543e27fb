/*
 * Checks when a sound component starts and stops its sound, by putting a logging player in place
 * of the real one. The fixture installs the log, builds a screen, a parent and a sound under it,
 * and finishes loading; the tests then step the sound by hand and compare the ordered list of
 * calls. The log is a fixture member reached through a global pointer, so teardown must release
 * the manager's sounds while the log is still installed, and only then clear the pointer.
 */
#include "ui/widgets/sound/ComponentSound.h"

#include "audio/sound/VantleSound.h"
#include "ui/UITestSupport.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/IUISoundPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ComponentSoundTestLocal
{

using namespace Vantle;
using UITestSupport::UIFixture;

/// Logs the sounds the UI manager plays and stops; a voice plays until it is stopped.
class SoundLog : public QuoinUI::IUISoundPlayer
{
public:
    VantleSound* CreateNewSound() override
    {
        // The two vectors grow together and share an index. Voices are held by pointer so that
        // their addresses stay valid when the vector reallocates.
        m_voices.push_back(std::make_unique<VantleSound>());
        m_playing.push_back(false);
        return m_voices.back().get();
    }
    VantleSound* SFXPlay(AsciiString const& name, u32, VantleSound* sound, u8, float) override
    {
        m_playing[Index(sound)] = true;
        m_calls.push_back(std::string("play ") + name._GetPtr());
        return sound;
    }
    bool IsPlaying(VantleSound* sound) override { return m_playing[Index(sound)]; }
    void Stop(VantleSound* sound, float) override
    {
        m_playing[Index(sound)] = false;
        m_calls.push_back("stop");
    }
    // Clears the caller's pointer only; the voice itself stays owned by m_voices until the log is
    // destroyed.
    void Release(VantleSound*& sound) override { sound = nullptr; }
    void SongPlay(AsciiString const&) override {}
    void SongSwitchCrossFade(AsciiString const&, float) override {}
    void SetMusicVolume(float) override {}

    // Expects a voice made by CreateNewSound; a pointer that is not found gives 0, the first
    // voice's index.
    size_t Index(VantleSound* sound) const
    {
        for (size_t i = 0; i < m_voices.size(); ++i)
            if (m_voices[i].get() == sound)
                return i;
        return 0;
    }

    std::vector<std::unique_ptr<VantleSound>> m_voices;
    std::vector<bool> m_playing;
    std::vector<std::string> m_calls;
};

class ComponentSoundTest : public UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        QuoinUI::SetUISoundPlayer(&m_log);
        m_screen = MakeScreen("sounds");
        m_parent = Make("parent", m_screen);
        m_sound = MakeUnder<ComponentSound>(m_parent, "sound");
        // Set before loading finishes, so the component has its sound name by the first frame.
        m_sound->GetPropertyPtr(AsciiString("soundEffect"))->SetValueFromString("chime");
        m_screen->FinishLoading(true);
    }

    void TearDown() override
    {
        Manager().ReleaseSounds();
        QuoinUI::SetUISoundPlayer(nullptr);
        UIFixture::TearDown();
    }

    void Frames(int count)
    {
        // Updates the sound component directly, so neither the screen nor the parent is stepped.
        for (int i = 0; i < count; ++i)
            m_sound->Update(1.0f / 60.0f);
    }

    SoundLog m_log;
    Component* m_screen = nullptr;
    Component* m_parent = nullptr;
    ComponentSound* m_sound = nullptr;
};

// Three frames log one play, so the component remembers that it has played. Disabling it stops the
// voice and clears that memory; frames spent disabled add nothing.
TEST_F(ComponentSoundTest, AnEnabledComponentPlaysOnceAndAgainAfterReenabling)
{
    Frames(3);
    EXPECT_EQ((std::vector<std::string>{"play chime"}), m_log.m_calls);
    m_sound->SetEnabled(false);
    Frames(2);
    m_sound->SetEnabled(true);
    Frames(2);
    EXPECT_EQ((std::vector<std::string>{"play chime", "stop", "play chime"}), m_log.m_calls);
}

// The sound's own enabled flag is never touched here, so the played state survives and the new
// name "gong" is not started.
TEST_F(ComponentSoundTest, DisablingOnlyTheParentOrRenamingTheSoundChangesNothing)
{
    Frames(1);
    m_parent->SetEnabled(false);
    m_sound->GetPropertyPtr(AsciiString("soundEffect"))->SetValueFromString("gong");
    m_parent->SetEnabled(true);
    Frames(2);
    EXPECT_EQ((std::vector<std::string>{"play chime"}), m_log.m_calls);
    EXPECT_TRUE(m_sound->HasPlayed());
}

TEST_F(ComponentSoundTest, LeavingTheTreeStopsThePlayingSound)
{
    Frames(1);
    m_sound->DetachFromParent();
    EXPECT_EQ((std::vector<std::string>{"play chime", "stop"}), m_log.m_calls);
    EXPECT_FALSE(m_sound->HasPlayed());
    // Once detached, the sound is no longer under the screen, so the test destroys it itself.
    GameCore::DestroyEntity(m_sound);
}

TEST_F(ComponentSoundTest, TheScreenGoingStopsTheSound)
{
    Frames(1);
    // The sound sits two levels down, so the stop has to come from the destruction working through
    // the parent.
    GameCore::DestroyEntity(m_screen);
    EXPECT_EQ((std::vector<std::string>{"play chime", "stop"}), m_log.m_calls);
}

} // namespace ComponentSoundTestLocal
