/*
 * Checks the Linux audio session through the property, activation and interruption calls that the
 * engine's interface offers. The session is one object shared by the whole process, so the fixture
 * resets it before and after a test. Interruption states travel from the session to a static
 * listener, which appends them to a shared vector for the test to compare.
 */
#include "platform/linux/audiosession/AudioSession.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantle;
using Vantle::Audio::IAudioSession;

namespace
{

class AudioSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudioSession::GetInstance().Reset();
        // The vector is static and outlives a test, so states left by an earlier one must be
        // dropped here.
        s_states.clear();
    }
    void TearDown() override { AudioSession::GetInstance().Reset(); }

    static void Listener(void* userData, u32 state)
    {
        // The pointer given at registration must come back unchanged.
        EXPECT_EQ(userData, &s_states);
        s_states.push_back(state);
    }

    static std::vector<u32> s_states;
};

std::vector<u32> AudioSessionTest::s_states;

TEST_F(AudioSessionTest, TheSessionIsInstalledForTheEngine)
{
    EXPECT_EQ(IAudioSession::GetInstance(), &AudioSession::GetInstance());
}

TEST_F(AudioSessionTest, TheCategoryCallIsAcceptedAndRecorded)
{
    AudioSession& session = AudioSession::GetInstance();
    u32 category = IAudioSession::kAudioSessionCategory_AmbientSound;
    EXPECT_TRUE(session.AudioSessionSetProperty(IAudioSession::kAudioSessionProperty_AudioCategory, 4, &category));
    EXPECT_EQ(session.GetCategory(), category);
    EXPECT_EQ(session.GetCategoryCallCount(), 1u);

    u32 read = 0;
    u32 size = sizeof(read);
    EXPECT_TRUE(session.AudioSessionGetProperty(IAudioSession::kAudioSessionProperty_AudioCategory, size, &read));
    EXPECT_EQ(read, category);

    // A value of the wrong size is refused and changes nothing.
    u16 shortValue = 1;
    EXPECT_FALSE(session.AudioSessionSetProperty(IAudioSession::kAudioSessionProperty_AudioCategory, 2, &shortValue));
    EXPECT_EQ(session.GetCategoryCallCount(), 1u);
}

TEST_F(AudioSessionTest, OtherAudioComesFromTheTestControl)
{
    AudioSession& session = AudioSession::GetInstance();
    // Starts at 7, so the 0 expected below must have been written by the call.
    u32 playing = 7;
    u32 size = sizeof(playing);
    ASSERT_TRUE(session.AudioSessionGetProperty(IAudioSession::kAudioSessionProperty_OtherAudioIsPlaying, size, &playing));
    EXPECT_EQ(playing, 0u);
    EXPECT_EQ(size, 4u);
    session.SetOtherAudioPlaying(true);
    ASSERT_TRUE(session.AudioSessionGetProperty(IAudioSession::kAudioSessionProperty_OtherAudioIsPlaying, size, &playing));
    EXPECT_EQ(playing, 1u);

    u16 tooSmall = 0;
    u32 smallSize = sizeof(tooSmall);
    // A two-byte buffer cannot hold the four-byte answer, so the read must fail.
    EXPECT_FALSE(session.AudioSessionGetProperty(IAudioSession::kAudioSessionProperty_OtherAudioIsPlaying, smallSize, &tooSmall));
}

TEST_F(AudioSessionTest, InterruptionsReachTheListenerWithItsUserData)
{
    AudioSession& session = AudioSession::GetInstance();
    session.BeginInterruption();
    // With no listener registered yet, this interruption is dropped; the exact two-entry list
    // below also shows that it is not delivered late.
    EXPECT_TRUE(s_states.empty());

    ASSERT_TRUE(session.AudioSessionInitialize(&AudioSessionTest::Listener, &s_states));
    EXPECT_TRUE(session.AudioSessionSetActive(true));
    EXPECT_TRUE(session.IsActive());
    session.BeginInterruption();
    session.EndInterruption();
    EXPECT_EQ(s_states, (std::vector<u32>{IAudioSession::kInterruptionBegins, IAudioSession::kInterruptionEnds}));
}

} // namespace
