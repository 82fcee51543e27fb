/*
 * Checks how skeletal sprites load and how their animations advance, without drawing. Each test
 * gets a temporary folder with the bundle's figure and a skeleton without animations, mounted as a
 * file system so that SpineSprite::Load finds them by bare name. The tests then move a sprite with
 * Update or PoseAtTime and compare its duration, fraction and finished state.
 */
#include "renderer/skeletal/SpineSprite.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "platform/linux/skeleton/SkeletonHost.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{

const unsigned int kFileSystemId = 0x5E1E;

// A skeleton without animations on the figure's atlas.
const char* kStill = R"({ "bones": [ { "name": "root" } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" } ],
  "skins": { "default": { "body": { "body": { "width": 8, "height": 8 } } } } })";

class SpineSpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string source = std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/skeletons/";
        for (char const* name : { "figure.json", "figure.atlas" })
            VantleTestSupport::WriteFile(m_folder / name, VantleTestSupport::ReadFile(source + name));
        VantleTestSupport::WriteFile(m_folder / "still.json", kStill);
        // Load takes one base name for skeleton and atlas, so the atlas is copied under the second
        // skeleton's name too.
        VantleTestSupport::WriteFile(m_folder / "still.atlas", VantleTestSupport::ReadFile(source + "figure.atlas"));
        m_fileSystem = new Vantle::FileSystem_Direct();
        m_fileSystem->Initialise(m_folder.Path().c_str(), true);
        FileManager::GetInstance()->AddSystem(m_fileSystem, kFileSystemId, 0);
    }

    // The file manager owns and destroys the system.
    void TearDown() override { FileManager::GetInstance()->RemoveSystem(m_fileSystem); }

    VantleTestSupport::TemporaryFolder m_folder;
    Vantle::FileSystem_Direct* m_fileSystem = nullptr;
};

TEST_F(SpineSpriteTest, MissingFilesLoadNothing)
{
    EXPECT_FALSE(Vantle::SpineSprite::Load("nowhere").Get());
    // An atlas alone is not enough: without halfway.json the load must fail as well.
    VantleTestSupport::WriteFile(m_folder / "halfway.atlas", VantleTestSupport::ReadFile(m_folder / "figure.atlas"));
    EXPECT_FALSE(Vantle::SpineSprite::Load("halfway").Get());
    // The 7 is a marker: a failed read has to leave the caller's length as it was.
    int length = 7;
    EXPECT_EQ(_spUtil_readFile("nowhere.json", &length), nullptr);
    EXPECT_EQ(length, 7);
}

TEST_F(SpineSpriteTest, SkeletonWithoutAnimationsHasNoDurationNorFraction)
{
    Vantle::SmartPtr<Vantle::SpineSprite> sprite = Vantle::SpineSprite::Load("still");
    ASSERT_TRUE(sprite.Get());
    EXPECT_EQ(sprite->GetAnimationCount(), 0);
    EXPECT_EQ(sprite->GetAnimDuration(), 0.0f);
    // Time passes here while the duration is 0, so the fraction cannot come from a plain division
    // of time by duration.
    sprite->Update(1.0f);
    EXPECT_EQ(sprite->GetAnimationFraction(), 0.0f);
    EXPECT_FALSE(sprite->AnimFinished());
    EXPECT_STREQ(sprite->GetName()._GetPtr(), "still");
}

TEST_F(SpineSpriteTest, NonLoopingAnimationFinishesAtItsDuration)
{
    Vantle::SmartPtr<Vantle::SpineSprite> sprite = Vantle::SpineSprite::Load("figure");
    ASSERT_TRUE(sprite.Get());
    ASSERT_EQ(sprite->GetAnimationCount(), 2);
    // The first animation plays on load.
    EXPECT_STREQ(sprite->GetCurrentAnimName()._GetPtr(), "grab");
    EXPECT_FLOAT_EQ(sprite->GetAnimDuration(), 0.5f);
    sprite->Update(0.25f);
    EXPECT_FALSE(sprite->AnimFinished());
    EXPECT_FLOAT_EQ(sprite->GetAnimationFraction(), 0.5f);
    // The second step lands exactly on the duration, 0.25 + 0.25 = 0.5, and that already counts as
    // finished.
    sprite->Update(0.25f);
    EXPECT_TRUE(sprite->AnimFinished());
    EXPECT_FLOAT_EQ(sprite->GetAnimationFraction(), 1.0f);
}

TEST_F(SpineSpriteTest, LoopingAnimationWrapsItsFractionAndNeverFinishes)
{
    Vantle::SmartPtr<Vantle::SpineSprite> sprite = Vantle::SpineSprite::Load("figure");
    ASSERT_TRUE(sprite.Get());
    ASSERT_TRUE(sprite->PlayAnim("wave"));
    // One round of the wave takes a second, so 2.5 seconds are two whole rounds and a half:
    // fraction 0.5.
    sprite->PoseAtTime(2.5f);
    EXPECT_FALSE(sprite->AnimFinished());
    EXPECT_FLOAT_EQ(sprite->GetAnimationFraction(), 0.5f);
    sprite->PoseAtTime(-3.0f);
    EXPECT_EQ(sprite->GetAnimationFraction(), 0.0f);
}

TEST_F(SpineSpriteTest, UnknownAnimationLeavesTheSetupPose)
{
    Vantle::SmartPtr<Vantle::SpineSprite> sprite = Vantle::SpineSprite::Load("figure");
    ASSERT_TRUE(sprite.Get());
    // A failed PlayAnim also ends the animation that began on load, which is why the name is empty
    // and the duration 0 afterwards.
    EXPECT_FALSE(sprite->PlayAnim("dance"));
    EXPECT_STREQ(sprite->GetCurrentAnimName()._GetPtr(), "");
    EXPECT_EQ(sprite->GetAnimDuration(), 0.0f);
    // The figure has two animations, so 5 and -1 both lie out of range: the name comes back empty,
    // the animation null.
    EXPECT_EQ(sprite->GetAnimationName(5).GetLength(), 0u);
    EXPECT_EQ(sprite->GetAnimation(-1), nullptr);
}

} // namespace
