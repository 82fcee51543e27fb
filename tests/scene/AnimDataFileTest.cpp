/*
 * Writes animation files chunk by chunk in memory, loads them through AnimDataFile and checks the
 * bones, frames and materials that come out, or that a bad file gives null. A test starts from
 * Header, appends its chunks in the order the reader is to meet them, and passes the writer to
 * Load. Bones go before the frame count, since the keys after that count are laid out per bone.
 * Some tests skip the file and feed AnimDataRawBoneTrack directly, to look at its tables of shared
 * values and the indices into them.
 */
#include "SceneTestSupport.h"

#include "core/text/StringHash.h"
#include "scene/AnimDataFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Vantle::AnimDataBone;
using Vantle::AnimDataFile;
using Vantle::AsciiString;
using Vantle::ModelFileWriter;
using Vantle::SmartPtr;

class AnimDataFileTest : public VantleSceneTest::ModelFilesTest
{
protected:
    SmartPtr<AnimDataFile> Load(ModelFileWriter const& writer)
    {
        Put("anims/test.animdata", writer.Bytes());
        return SmartPtr<AnimDataFile>(AnimDataFile::LoadAnimDataFile(AsciiString("anims/test.animdata")));
    }

    static ModelFileWriter Header(float version = 1.0f)
    {
        ModelFileWriter writer;
        writer.WriteKey("QuillmarkAnimData");
        writer.WriteKey("Version");
        writer.WriteFloat(version);
        writer.WriteKey("Compressed");
        writer.WriteFloat(0.0f);
        return writer;
    }

    // Layout: the bone count, a zero word, then each bone's own name followed by its parent's. The
    // scene root isn't written as a bone; it appears only as the parent name "-sceneroot-".
    static void WriteBones(ModelFileWriter& writer, std::vector<std::pair<char const*, char const*>> const& bones)
    {
        writer.WriteKey("Bones");
        writer.WriteU32(u32(bones.size()));
        writer.WriteU32(0);
        for (auto const& bone : bones)
        {
            writer.WriteString(bone.first);
            writer.WriteString(bone.second);
        }
    }

    // Writes one key as ten floats, 40 bytes, in the order rotation, scale, position; nothing in
    // the bytes labels them, so the order must not change. The writer's own WriteKey writes a
    // chunk name instead.
    static void WriteKey(ModelFileWriter& writer, AnimDataBone const& key)
    {
        for (float value : {key.rotation.x, key.rotation.y, key.rotation.z, key.rotation.w, key.scale.x, key.scale.y,
                            key.scale.z, key.position.x, key.position.y, key.position.z})
        {
            writer.WriteFloat(value);
        }
    }

    // The angle goes in as the raw x component and the quaternion isn't normalised: 0.5 gives
    // (0.5, 0, 0, 1). Tests compare these numbers directly, so loading has to keep them as
    // written.
    static AnimDataBone Key(float angle, float x)
    {
        AnimDataBone key;
        key.rotation = _Quaternion(angle, 0.0f, 0.0f, 1.0f);
        key.scale = _Vector3<float>(1.0f, 1.0f, 1.0f);
        key.position = _Vector3<float>(x, 0.0f, 0.0f);
        return key;
    }
};

TEST_F(AnimDataFileTest, BonesFindTheirParentsByName)
{
    ModelFileWriter writer = Header();
    WriteBones(writer, {{"Hips", "-sceneroot-"}, {"Spine", "Hips"}});
    SmartPtr<AnimDataFile> const file = Load(writer);
    ASSERT_TRUE(file);
    auto const& bones = file->GetBoneDefinitions();
    // Two bones written, three loaded: the scene root takes slot 0 with parent -1, which moves
    // Hips to 1 and Spine to 2.
    ASSERT_EQ(3u, bones.size());
    EXPECT_STREQ("-sceneroot-", bones[0].m_name._GetPtr());
    EXPECT_EQ(-1, bones[0].m_parentIndex);
    EXPECT_EQ(0, bones[1].m_parentIndex);
    EXPECT_EQ(1, bones[2].m_parentIndex);
    // The bone's own name and its parent's both enter the hash, so bones of one name under
    // different parents can be told apart.
    EXPECT_EQ(StringHash("Spine", 5) ^ StringHash("Hips", 4), bones[2].m_hash);
    EXPECT_EQ(0u, bones[0].m_hash);
    EXPECT_TRUE(file->IsMaterialAnimationUsed());
    EXPECT_STREQ("anims/test.animdata", file->GetName()._GetPtr());
}

TEST_F(AnimDataFileTest, ParentNamesMustMatchExactly)
{
    ModelFileWriter writer = Header();
    WriteBones(writer, {{"Hips", "-sceneroot-"}, {"Spine", "hips"}});
    EXPECT_FALSE(Load(writer));
    // A bone naming itself has to be refused: with m_parentIndex pointing at its own slot, a walk
    // towards the root would never end.
    ModelFileWriter self = Header();
    WriteBones(self, {{"Hips", "Hips"}});
    EXPECT_FALSE(Load(self));
}

TEST_F(AnimDataFileTest, FramesStoreEachBonesKeys)
{
    ModelFileWriter writer = Header();
    WriteBones(writer, {{"Hips", "-sceneroot-"}, {"Spine", "Hips"}});
    writer.WriteKey("FrameCount");
    writer.WriteU32(3);
    // Keys are interleaved: both bones of frame 0, then both of frame 1, in the order the bones
    // were written. Hips moves through x = 0, 1, 2 without turning; Spine turns through 0, 0.5, 1
    // and stays at x = 2.
    for (int frame = 0; frame < 3; ++frame)
    {
        WriteKey(writer, Key(0.0f, float(frame)));
        WriteKey(writer, Key(0.5f * float(frame), 2.0f));
    }
    SmartPtr<AnimDataFile> const file = Load(writer);
    ASSERT_TRUE(file);
    EXPECT_EQ(3u, file->GetNumFrames());
    auto const& hips = file->GetBoneDefinitions()[1].m_track;
    auto const& spine = file->GetBoneDefinitions()[2].m_track;
    EXPECT_EQ(3u, hips.GetFrameCount());
    // A track keeps a table of distinct values per channel, so the three equal rotations of Hips
    // take one entry while its three positions take three.
    EXPECT_EQ(1u, hips.m_rotations.size());
    EXPECT_EQ(3u, hips.m_positions.size());
    EXPECT_EQ(3u, spine.m_rotations.size());
    EXPECT_EQ(1u, spine.m_positions.size());
    EXPECT_EQ(1u, spine.m_scales.size());
    AnimDataBone bone;
    ASSERT_TRUE(spine.GetBoneAtFrame(2, bone));
    EXPECT_EQ(_Quaternion(1.0f, 0.0f, 0.0f, 1.0f), bone.rotation);
    EXPECT_EQ(_Vector3<float>(2, 0, 0), bone.position);
    EXPECT_EQ(_Vector3<float>(1, 1, 1), bone.scale);
    ASSERT_TRUE(hips.GetBoneAtFrame(1, bone));
    EXPECT_EQ(_Vector3<float>(1, 0, 0), bone.position);
}

// With one frame, 0 is the only valid index and 1 is just past the end. The default scale is 0,
// not 1, so a caller that ignores the false result gets a collapsed bone.
TEST_F(AnimDataFileTest, FramesOutsideTheTrackLeaveTheBoneAlone)
{
    AnimDataFile::AnimDataRawBoneTrack track;
    ASSERT_TRUE(track.AddFrame(Key(0.0f, 1.0f)));
    AnimDataBone bone;
    EXPECT_FALSE(track.GetBoneAtFrame(1, bone));
    EXPECT_EQ(_Vector3<float>(0, 0, 0), bone.position);
    EXPECT_EQ(_Vector3<float>(0, 0, 0), bone.scale);
    EXPECT_EQ(_Quaternion(0, 0, 0, 1), bone.rotation);
}

TEST_F(AnimDataFileTest, KeysWithinTheToleranceShareATableEntry)
{
    struct Case
    {
        float difference;
        std::size_t entries;
    };
    // The tolerance lies between 0.00005 and 0.0002. Both signs are tried because a comparison
    // without the absolute value would accept any smaller number.
    Case const cases[] = {{0.0f, 1}, {0.00005f, 1}, {-0.00005f, 1}, {0.0002f, 2}, {-0.0002f, 2}};
    for (Case const& item : cases)
    {
        SCOPED_TRACE(item.difference);
        AnimDataFile::AnimDataRawBoneTrack track;
        ASSERT_TRUE(track.AddFrame(Key(0.5f, 0.5f)));
        ASSERT_TRUE(track.AddFrame(Key(0.5f + item.difference, 0.5f + item.difference)));
        EXPECT_EQ(item.entries, track.m_rotations.size());
        EXPECT_EQ(item.entries, track.m_positions.size());
        EXPECT_EQ((std::vector<u16>{0, u16(item.entries - 1)}), track.m_rotationIndices);
    }
}

TEST_F(AnimDataFileTest, TheNewestNearValueIsReused)
{
    AnimDataFile::AnimDataRawBoneTrack track;
    ASSERT_TRUE(track.AddFrame(Key(0.0f, 0.0f)));
    ASSERT_TRUE(track.AddFrame(Key(0.0f, 0.00015f)));
    // 0.00015 is too far from 0 to share, so the table holds two entries by now. 0.00008 lies
    // 0.00008 from entry 0 and 0.00007 from entry 1; a search from the front that settled for
    // entry 0 would give index 0.
    ASSERT_TRUE(track.AddFrame(Key(0.0f, 0.00008f)));
    EXPECT_EQ((std::vector<u16>{0, 1, 1}), track.m_positionIndices);
}

TEST_F(AnimDataFileTest, ATableHoldsNoMoreValuesThanItsIndicesName)
{
    AnimDataFile::AnimDataRawBoneTrack track;
    // Fills the table by hand with 65536 values, as many as a u16 can name. No index is pushed, so
    // the track still has no frames.
    for (u32 i = 0; i < 0x10000; ++i)
    {
        track.m_positions.push_back(_Vector3<float>(float(i), 0.0f, 0.0f));
    }
    // 1e9 is near none of the held values, and its index 65536 would wrap to 0 in a u16. The
    // rotation is new as well, so it would be left behind if tables were changed before the
    // position was known to fit.
    EXPECT_FALSE(track.AddFrame(Key(0.5f, 1e9f)));
    EXPECT_EQ(0u, track.GetFrameCount());
    // A refused key leaves every table as it was.
    EXPECT_EQ(0u, track.m_rotations.size());
    EXPECT_EQ(0u, track.m_scales.size());
    // A value already held still fits.
    EXPECT_TRUE(track.AddFrame(Key(0.0f, 7.0f)));
    EXPECT_EQ(7u, track.m_positionIndices.back());
}

TEST_F(AnimDataFileTest, NoFramesReadsNoKeys)
{
    ModelFileWriter writer = Header();
    WriteBones(writer, {{"Hips", "-sceneroot-"}});
    writer.WriteKey("FrameCount");
    writer.WriteU32(0);
    SmartPtr<AnimDataFile> const file = Load(writer);
    ASSERT_TRUE(file);
    EXPECT_EQ(0u, file->GetNumFrames());
    EXPECT_EQ(0u, file->GetBoneDefinitions()[1].m_track.GetFrameCount());
}

TEST_F(AnimDataFileTest, FramesOfASkeletonWithoutBonesReadNoKeys)
{
    ModelFileWriter writer = Header();
    WriteBones(writer, {});
    writer.WriteKey("FrameCount");
    // With no bones written the keys take 0 bytes whatever the frame count, so even the largest
    // u32 is accepted and reported unchanged.
    writer.WriteU32(0xFFFFFFFFu);
    // A chunk after the count shows that reading went on at the right byte, with no key taken.
    writer.WriteKey("Compressed");
    writer.WriteFloat(1.0f);
    SmartPtr<AnimDataFile> const file = Load(writer);
    ASSERT_TRUE(file);
    EXPECT_EQ(0xFFFFFFFFu, file->GetNumFrames());
    EXPECT_EQ(1u, file->GetBoneDefinitions().size());
}

TEST_F(AnimDataFileTest, OtherVersionsUnknownKeysAndMissingFilesGiveNothing)
{
    EXPECT_FALSE(Load(Header(2.0f)));
    ModelFileWriter unknown = Header();
    unknown.WriteKey("verts");
    EXPECT_FALSE(Load(unknown));
    EXPECT_FALSE(AnimDataFile::LoadAnimDataFile(AsciiString("anims/missing.animdata")));
}

TEST_F(AnimDataFileTest, BonesKeyMatchesInCapitals)
{
    ModelFileWriter writer = Header();
    writer.WriteKey("BONES");
    writer.WriteU32(1);
    writer.WriteU32(0);
    writer.WriteString("Hips");
    writer.WriteString("-sceneroot-");
    SmartPtr<AnimDataFile> const file = Load(writer);
    ASSERT_TRUE(file);
    EXPECT_EQ(2u, file->GetBoneDefinitions().size());
}

TEST_F(AnimDataFileTest, MaterialFramesBuildOnTheFrameBefore)
{
    ModelFileWriter writer = Header();
    writer.WriteKey("MaterialAnim");
    // The material count comes first, then the frame count. Blocks follow by material, not by
    // frame: both frames of material 0, then both of material 1. Each is a name, a float, tagged
    // values and a closing MatEnd.
    writer.WriteU32(2);
    writer.WriteU32(2);
    // Material 0 fades; material 1 repeats itself.
    writer.WriteString("glow");
    writer.WriteFloat(0.0f);
    writer.WriteString("s_Matname");
    writer.WriteString("glow");
    writer.WriteString("rgb_diffuseColourMod");
    writer.WriteColour(255, 0, 0);
    writer.WriteString("MatEnd");
    // The second frame of glow names only its alpha; its red must come from the frame before.
    writer.WriteString("glow");
    writer.WriteFloat(0.0f);
    writer.WriteString("f_alphaLevelMod");
    writer.WriteFloat(0.5f);
    writer.WriteString("MatEnd");
    for (int frame = 0; frame < 2; ++frame)
    {
        writer.WriteString("steady");
        writer.WriteFloat(0.0f);
        writer.WriteString("s_Matname");
        writer.WriteString("steady");
        writer.WriteString("f_specularLevelMod");
        writer.WriteFloat(0.25f);
        writer.WriteString("MatEnd");
    }
    SmartPtr<AnimDataFile> const file = Load(writer);
    ASSERT_TRUE(file);
    auto const& animations = file->GetMaterialAnimations();
    ASSERT_EQ(2u, animations.size());
    EXPECT_STREQ("glow", animations[0].GetName()._GetPtr());
    EXPECT_TRUE(animations[0].Animates());
    ASSERT_EQ(2u, animations[0].GetFrames().size());
    Vantle::RendererMaterial const& second = animations[0].GetFrames()[1];
    EXPECT_EQ(_Vector3<float>(1, 0, 0), second.GetDiffuseColour());
    EXPECT_EQ(0.5f, second.GetAlpha());
    EXPECT_TRUE(second.GetUseMaterialAlpha());
    EXPECT_EQ(1.0f, animations[0].GetFrames()[0].GetAlpha());
    EXPECT_STREQ("steady", animations[1].GetName()._GetPtr());
    EXPECT_FALSE(animations[1].Animates());
}

// Counts that promise more than the file holds are refused before anything is sized by them.
TEST_F(AnimDataFileTest, CountsBeyondTheFileAreRejected)
{
    struct Case
    {
        char const* name;
        ModelFileWriter writer;
    };
    std::vector<Case> cases;

    ModelFileWriter bones = Header();
    bones.WriteKey("Bones");
    bones.WriteU32(0xFFFFFFFFu);
    bones.WriteU32(0);
    bones.WriteString("Hips");
    bones.WriteString("-sceneroot-");
    cases.push_back({"bone count", bones});

    ModelFileWriter frames = Header();
    WriteBones(frames, {{"Hips", "-sceneroot-"}, {"Spine", "Hips"}});
    frames.WriteKey("FrameCount");
    // 0x80000000 frames of 2 bones are 2^32 keys, which is 0 in 32 bits, so a u32 product would
    // pass a size check. The material case below wraps in the same way.
    frames.WriteU32(0x80000000u);
    WriteKey(frames, Key(0, 0));
    WriteKey(frames, Key(0, 0));
    cases.push_back({"frame count", frames});

    ModelFileWriter materials = Header();
    materials.WriteKey("MaterialAnim");
    materials.WriteU32(0x10000);
    materials.WriteU32(0x10000);
    materials.WriteString("m");
    materials.WriteFloat(0);
    materials.WriteString("MatEnd");
    cases.push_back({"material frames", materials});

    ModelFileWriter emptyMaterials = Header();
    emptyMaterials.WriteKey("MaterialAnim");
    // With 0 frames the product is 0 without any wrapping, so the material count needs a check of
    // its own.
    emptyMaterials.WriteU32(0xFFFFFFFFu);
    emptyMaterials.WriteU32(0);
    cases.push_back({"materials without frames", emptyMaterials});

    ModelFileWriter cutKeys = Header();
    WriteBones(cutKeys, {{"Hips", "-sceneroot-"}});
    cutKeys.WriteKey("FrameCount");
    // Two frames of one bone need 80 bytes; the file has 40 and then just a colour.
    cutKeys.WriteU32(2);
    WriteKey(cutKeys, Key(0, 0));
    cutKeys.WriteColour(0, 0, 0);
    cases.push_back({"keys cut short", cutKeys});

    for (Case const& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_FALSE(Load(item.writer));
    }
}

} // namespace
