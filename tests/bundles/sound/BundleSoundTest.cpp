/*
 * Runs bundle sound references through loading and unloading against a real SoundManager whose
 * output is silent. Tests add references to the bundle made in SetUp, or ask the bundle manager
 * for a sound directly, then check the asset behind the reference and the sound library. A load
 * may finish after the call that starts it, so tests that need the finished state pump until it is
 * reached.
 */
#include "audio/AudioOutputSupport.h"
#include "bundles/BundleTestSupport.h"

#include "audio/sound/SoundManagerVAM.h"
#include "bundles/BundleEntity.h"
#include "bundles/sound/BundleSoundReference.h"
#include "core/threads/WorkGroup.h"
#include "gamecore/EntityRegistry.h"

#include <fstream>
#include <sstream>

namespace
{

using namespace Vantle;
using namespace Vantle::Bundle;
using BundleTestSupport::BundleFixture;

class BundleSoundTest : public BundleFixture
{
protected:
    void SetUp() override
    {
        // No sound device: the output runs silent, and sounds still decode at the mixer's rate.
        AudioTest::SelectOutputDriver(m_folder, AudioTest::NoDeviceDriver());
        BundleFixture::SetUp();
        ASSERT_TRUE(SoundManager::CreateInstance()->Initialise("Sound/soundProj", 0x80000, 0, kSampleRate));
        std::ifstream tone(std::string(VANTLE_AUDIO_TEST_DATA) + "/tone_stereo44100.ogg", std::ios::binary);
        std::stringstream bytes;
        bytes << tone.rdbuf();
        // This is the only sound written here, so names such as "nowhere" and "SFX/Boom.ogg" are
        // used without a file being made for them.
        WriteFile("sound/tone.ogg", bytes.str());
        Manager()->LoadBundleManager();
        m_bundle = Manager()->LoadOrCreateBundle(AsciiString("Sounds"), false);
    }

    void TearDown() override
    {
        // The bundle side goes down while the sound manager still exists, and its sounds are
        // unloaded before the instance is destroyed.
        BundleFixture::TearDown();
        SoundManager::GetInstance()->UnloadAllSounds();
        SoundManager::DestroyInstance();
    }

    static constexpr u32 kSampleRate = 44100;

    BundleSoundReference* AddSound(char const* name)
    {
        auto* reference = static_cast<BundleSoundReference*>(BundleSoundReference::Builder().Create());
        // The id starts as the class name; the first test expects it to read "Tone" once the sound
        // name is set and the reference is added.
        reference->SetId(AsciiString("BundleSoundReference"));
        // The cast is unchecked, so it relies on SoundName being held as an AsciiString entry.
        static_cast<UIPropertyMapEntry<AsciiString>*>(reference->GetPropertyPtr(AsciiString("SoundName")))
            ->SetValue(AsciiString(name));
        m_bundle->AddChild(reference, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return reference;
    }

    static bool Loaded(BundleAssetReference* reference)
    {
        // The null test comes first, so polling a reference that has no asset yet answers false.
        return reference->GetAsset() && reference->GetAsset()->GetLoadState() == LoadState::LOADSTATE_LOADED;
    }

    // Nothing here runs this group's work, so a load queued on it stays queued. As a member it
    // outlives TearDown.
    WorkGroup m_idleGroup;
    BundleEntity* m_bundle = nullptr;
};

TEST_F(BundleSoundTest, LoadingPreloadsTheSoundAndUnloadingDropsIt)
{
    BundleSoundReference* tone = AddSound("Tone");
    EXPECT_STREQ(tone->GetId()._GetPtr(), "Tone");
    m_bundle->LoadContent();
    ASSERT_TRUE(PumpUntil([&] { return Loaded(tone); }));
    // The name was given as "Tone" but is looked up in lower case.
    EXPECT_TRUE(SoundManagerVAM::IsInLibrary("tone"));
    m_bundle->UnloadContent();
    EXPECT_FALSE(SoundManagerVAM::IsInLibrary("tone"));
}

TEST_F(BundleSoundTest, NamesInAnySpellingShareOneAsset)
{
    BundleSoundReference* upper = AddSound("SFX/Boom.ogg");
    BundleSoundReference* lower = AddSound("sfx/boom.ogg");
    m_bundle->LoadContent();
    ASSERT_TRUE(upper->GetAsset());
    EXPECT_EQ(upper->GetAsset(), lower->GetAsset());
    EXPECT_EQ(upper->GetAsset()->GetUserCount(), 2u);
    EXPECT_EQ(Manager()->GetSoundCount(), 1u);
}

TEST_F(BundleSoundTest, MissingSoundIsNeverAnError)
{
    BundleSoundReference* missing = AddSound("nowhere");
    m_bundle->LoadContent();
    // A sound without a file must still reach the loaded state, with no error flag and no report.
    ASSERT_TRUE(PumpUntil([&] { return Loaded(missing); }));
    EXPECT_FALSE(missing->GetAsset()->GetErrorInLoading());
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(BundleSoundTest, UnloadingAQueuedSoundNeverPreloadsIt)
{
    // The group must be swapped before LoadContent, so that the load is queued where it stays
    // idle.
    Manager()->SetWorkGroup(&m_idleGroup);
    BundleSoundReference* tone = AddSound("tone");
    m_bundle->LoadContent();
    m_bundle->UnloadContent();
    EXPECT_EQ(tone->GetAsset()->GetLoadState(), LoadState::LOADSTATE_UNLOADED);
    // Waiting first means the library check below cannot pass merely because the load was late.
    tone->GetAsset()->WaitForComplete();
    EXPECT_FALSE(SoundManagerVAM::IsInLibrary("tone"));
}

TEST_F(BundleSoundTest, RequestedReferenceIsMadeAndPlacedForItsOwner)
{
    WeakPtr<BundleAsset> sound =
        Manager()->LoadSoundInternal(AsciiString("Tone"), true, BundleManager::EntityWeakPtr(m_bundle));
    ASSERT_TRUE(sound.IsAlive());
    EXPECT_EQ(sound.Lock()->GetUserCount(), 1u);
    // The asset is handed back at once, but its reference may join the bundle later, so the child
    // count is polled.
    ASSERT_TRUE(PumpUntil([&] { return m_bundle->GetChildCount() == 1u; }));
    auto* reference = static_cast<BundleAssetReference*>(m_bundle->GetFirstChild());
    EXPECT_EQ(reference->GetAsset(), sound.Lock());
    EXPECT_STREQ(reference->GetId()._GetPtr(), "tone");
}

} // namespace
