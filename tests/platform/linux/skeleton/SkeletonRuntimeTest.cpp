/*
 * Tests the skeleton runtime from its text inputs to posed bones. A small atlas and a
 * two-animation skeleton, held as strings below, go through the atlas and JSON readers; the tests
 * then pose a skeleton, apply animations or a fading state to it, and compare bones, vertices and
 * attachments with values worked out by hand. The fixture loads the atlas before each test, since
 * the JSON reader needs it, and afterwards frees skeleton data and atlas and checks that no
 * texture page stays alive. Malformed atlases and inconsistent skeletons must give null, the
 * latter with an exact error text.
 */
#include "SkeletonTestHost.h"

#include "platform/linux/skeleton/AnimationState.h"
#include "platform/linux/skeleton/Skeleton.h"
#include "platform/linux/skeleton/SkeletonAtlas.h"
#include "platform/linux/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// One 64 x 64 page, so a region's texture coordinates are its pixels divided by 64. The region
// names matter: the skeleton's attachments "body", "arm" and "fist" carry the same names.
const char* kAtlas = "figure.png\nsize: 64,64\nformat: RGBA8888\nbody\n  xy: 0, 0\n  size: 32, 32\n"
                     "arm\n  xy: 32, 0\n  size: 16, 32\nfist\n  xy: 32, 32\n  size: 16, 16\n";

// A root, a body bone and an arm on it; the arm swings in "wave", the hand switches in "grab".
const char* kSkeleton = R"({
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "x": 10, "y": 0, "rotation": 90 },
    { "name": "arm", "parent": "body", "x": 5, "y": 0, "scaleX": 2 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body" },
    { "name": "hand", "bone": "arm", "attachment": "arm" }
  ],
  "skins": { "default": {
    "body": { "body": { "width": 4, "height": 2, "color": "ff800000" } },
    "hand": { "arm": { "type": "mesh", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2] },
              "fist": { "width": 2, "height": 2 } }
  } },
  "animations": {
    "wave": { "loop": true, "bones": { "arm": {
      "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ],
      "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 2, "x": 4, "y": -2 } ] } } },
    "grab": { "bones": { "arm": { "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 3, "y": 0.5 } ] } },
              "slots": { "hand": { "attachment": [ { "time": 0.5, "name": "fist" }, { "time": 1, "name": null } ] } } }
  }
})";

// Owns the atlas and the skeleton data. A test stores what it reads in m_data and disposes of its
// own skeletons and states before it ends, because TearDown frees the data those still point to.
class SkeletonRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host serves this text under the path, so the atlas loads without a file on disk.
        SkeletonTestHost::Files()["art/figure.atlas"] = kAtlas;
        m_atlas = spAtlas_createFromFile("art/figure.atlas", nullptr);
        ASSERT_NE(m_atlas, nullptr);
    }

    void TearDown() override
    {
        // Runs with null in tests that keep no skeleton data, so disposing of null must do
        // nothing. The data goes before the atlas it was read against.
        spSkeletonData_dispose(m_data);
        spAtlas_dispose(m_atlas);
        // Counts pages after the atlas is gone: a page left over here is a leaked texture.
        EXPECT_EQ(SkeletonTestHost::LivePages(), 0);
    }

    // Reads a skeleton against the fixture's atlas and leaves the reader's message in m_error. The
    // caller owns the result; storing it in m_data hands it to TearDown. The scale multiplies
    // lengths on reading, so with 2 the body's x of 10 becomes 20.
    spSkeletonData* Read(char const* json, float scale = 1.0f)
    {
        spSkeletonJson* reader = spSkeletonJson_create(m_atlas);
        reader->scale = scale;
        spSkeletonData* data = spSkeletonJson_readSkeletonData(reader, json, static_cast<int>(std::strlen(json)));
        // Copied into the fixture before the reader is disposed of, so a test can still print or
        // compare it.
        m_error = reader->error;
        spSkeletonJson_dispose(reader);
        return data;
    }

    spAtlas* m_atlas = nullptr;
    spSkeletonData* m_data = nullptr;
    std::string m_error;
};

TEST_F(SkeletonRuntimeTest, AtlasPagesAndRegionsMapToTextureCoordinates)
{
    // The page name in the atlas is taken relative to the atlas file's folder: "figure.png" beside
    // "art/figure.atlas" becomes "art/figure.png".
    EXPECT_EQ(SkeletonTestHost::CreatedPages().count("art/figure.png"), 1u);
    // The arm covers pixels 32 to 48 across and 0 to 32 down: 32/64 = 0.5, 48/64 = 0.75 and 32/64
    // = 0.5.
    spAtlasRegion* arm = spAtlas_findRegion(m_atlas, "arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_FLOAT_EQ(arm->u, 0.5f);
    EXPECT_FLOAT_EQ(arm->v, 0.0f);
    EXPECT_FLOAT_EQ(arm->u2, 0.75f);
    EXPECT_FLOAT_EQ(arm->v2, 0.5f);
    EXPECT_EQ(spAtlas_findRegion(m_atlas, "leg"), nullptr);
}

TEST_F(SkeletonRuntimeTest, MalformedAtlasesAreRejectedWithoutMakingTextures)
{
    const char* cases[] = {
        "",
        "page.png\n  xy: 0, 0\n",                  // a region property before any region
        "page.png\nr\n  xy: 0, x\n",               // not a number
        "page.png\nr\n  size: 99999999999, 1\n",   // beyond any page
        "  indented.png\n",
    };
    for (const char* text : cases)
    {
        // The fixture's atlas already holds a page, so the count is compared with the one before
        // the call and not with zero. An equal count means the failed read left no page alive.
        int before = SkeletonTestHost::LivePages();
        EXPECT_EQ(spAtlas_create(text, static_cast<int>(std::strlen(text)), "", nullptr), nullptr) << text;
        EXPECT_EQ(SkeletonTestHost::LivePages(), before) << text;
    }
}

TEST_F(SkeletonRuntimeTest, BoneWorldTransformsComposeParentsAndScaleByTheReaderScale)
{
    m_data = Read(kSkeleton, 2.0f);
    ASSERT_NE(m_data, nullptr) << m_error;
    spSkeleton* skeleton = spSkeleton_create(m_data);
    skeleton->x = 100;
    skeleton->y = 50;
    // World values follow from the skeleton's position and the bones' local values only when this
    // runs, so it comes after setting x and y and again after the flip below.
    spSkeleton_updateWorldTransform(skeleton);
    // body: at (20, 0) on the root, turned 90 degrees; arm: 10 along the body's x, which points up.
    spBone* body = skeleton->bones[1];
    // Bones keep their order in the JSON: root 0, body 1, arm 2.
    spBone* arm = skeleton->bones[2];
    EXPECT_NEAR(body->worldX, 120, 1e-4);
    EXPECT_NEAR(body->worldY, 50, 1e-4);
    EXPECT_NEAR(arm->worldX, 120, 1e-4);
    EXPECT_NEAR(arm->worldY, 60, 1e-4);
    // The arm's x axis, doubled by its scale, points up the world's y.
    EXPECT_NEAR(arm->a, 0, 1e-5);
    EXPECT_NEAR(arm->c, 2, 1e-5);
    // Three mesh vertices as x, y pairs, so indices 2 and 3 hold the second vertex.
    float vertices[6];
    spMeshAttachment_computeWorldVertices(skeleton->slots[1]->attachment, skeleton->slots[1], vertices);
    // Mesh vertex (1, 0) was scaled by 2 on reading, then by the arm's 2 along world y.
    EXPECT_NEAR(vertices[2], 120, 1e-4);
    EXPECT_NEAR(vertices[3], 64, 1e-4);

    // The flip mirrors about the skeleton's own x, not the world's origin: the body's 20 to the
    // right of 100 becomes 20 to the left, at 80.
    skeleton->flipX = 1;
    spSkeleton_updateWorldTransform(skeleton);
    EXPECT_NEAR(body->worldX, 80, 1e-4);
    spSkeleton_dispose(skeleton);
}

TEST_F(SkeletonRuntimeTest, RegionQuadsAreCentredOnTheirBoneWithTheRegionCorners)
{
    m_data = Read(kSkeleton);
    ASSERT_NE(m_data, nullptr) << m_error;
    spSkeleton* skeleton = spSkeleton_create(m_data);
    spSkeleton_updateWorldTransform(skeleton);
    spAttachment* body = skeleton->slots[0]->attachment;
    ASSERT_EQ(body->type, SP_ATTACHMENT_REGION);
    // The colour text "ff800000" starts with red ff, which is 1, and green 80, which is 128 of
    // 255.
    EXPECT_FLOAT_EQ(body->r, 1.0f);
    EXPECT_NEAR(body->g, 128 / 255.0f, 1e-6);
    // Four corners as x, y pairs. Indices 4 and 5 are the corner opposite the first: (2, 1) turned
    // 90 degrees is (-1, 2), and from the bone at (10, 0) that is (9, 2).
    float vertices[8];
    spRegionAttachment_computeWorldVertices(body, skeleton->slots[0]->bone, vertices);
    // 4 wide, 2 high on a bone at (10, 0) turned 90 degrees: the first corner (-2, -1) goes to (11, -2).
    EXPECT_NEAR(vertices[0], 11, 1e-5);
    EXPECT_NEAR(vertices[1], -2, 1e-5);
    EXPECT_NEAR(vertices[4], 9, 1e-5);
    EXPECT_NEAR(vertices[5], 2, 1e-5);
    // Six indices: the quad is drawn as two triangles.
    EXPECT_EQ(body->trianglesCount, 6);
    EXPECT_FLOAT_EQ(body->uvs[4], 0.5f); // top-right u of the body region
    spSkeleton_dispose(skeleton);
}

TEST_F(SkeletonRuntimeTest, InconsistentSkeletonsAreRejected)
{
    struct Case
    {
        // A string rather than a literal, because the deeply nested case is built at run time.
        std::string json;
        const char* why;
    };
    // Deeper than the JSON library's own stack limit, where it throws rather than fails.
    std::string const deep = "{ \"bones\": " + std::string(5000, '[') + std::string(5000, ']') + " }";
    // The index 18446744073709551615 is 2^64 - 1, which turns into -1 when narrowed to a signed
    // type and would then pass a check against the upper bound alone. The later [0,0,1] case is
    // the nearest miss: the mesh has one vertex, so only index 0 is valid.
    const Case cases[] = {
        { "[]", "the file is not a JSON object" },
        { deep, "the file is not JSON" },
        { "{ \"bones\": [ { \"name\": \"a\" } ], \"slots\": [ { \"name\": \"s\", \"bone\": \"a\" } ], \"skins\": { \"default\": "
          "{ \"s\": { \"arm\": { \"type\": \"mesh\", \"vertices\": [0,0], \"uvs\": [0,0], "
          "\"triangles\": [0,0,18446744073709551615] } } } } }",
          "a mesh's triangle names a missing vertex" },
        { "{ \"bones\": [ { \"name\": \"a\", \"parent\": \"b\" }, { \"name\": \"b\" } ] }",
          "a bone's parent is missing or comes after it" },
        { "{ \"bones\": [ { \"name\": \"a\", \"parent\": \"ghost\" } ] }", "a bone's parent is missing or comes after it" },
        { "{ \"bones\": [ { \"name\": \"a\" } ], \"slots\": [ { \"name\": \"s\", \"bone\": \"b\" } ] }",
          "a slot names a missing bone" },
        { "{ \"bones\": [ { \"name\": \"a\" } ], \"animations\": { \"x\": { \"bones\": { \"b\": { \"rotate\": [ { \"time\": 0 } ] } } } } }",
          "a timeline names a missing bone" },
        { "{ \"bones\": [ { \"name\": \"a\" } ], \"slots\": [ { \"name\": \"s\", \"bone\": \"a\" } ], \"skins\": { \"default\": "
          "{ \"s\": { \"arm\": { \"type\": \"mesh\", \"vertices\": [0,0], \"uvs\": [0,0], \"triangles\": [0,0,1] } } } } }",
          "a mesh's triangle names a missing vertex" },
        { "{ \"bones\": [ { \"name\": \"a\" } ], \"slots\": [ { \"name\": \"s\", \"bone\": \"a\", \"attachment\": \"nope\" } ] }",
          "a slot's setup attachment is not in the skin" },
        { "{ \"bones\": [ { \"name\": \"a\" } ], \"animations\": { \"x\": { \"bones\": { \"a\": { \"rotate\": "
          "[ { \"time\": 1 }, { \"time\": 0.5 } ] } } } } }",
          "timeline keys must be in time order" },
        { "{ \"bones\": [ ] }", "bones must be a non-empty array" },
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(Read(c.json.c_str()), nullptr) << c.json.substr(0, 200);
        // The whole message is compared, so rewording an error in the reader means changing it
        // here too.
        EXPECT_EQ(m_error, c.why) << c.json.substr(0, 200);
    }
}

TEST_F(SkeletonRuntimeTest, TimelinesInterpolateBetweenKeysHoldPastTheEndAndLoop)
{
    m_data = Read(kSkeleton);
    ASSERT_NE(m_data, nullptr) << m_error;
    spAnimation* wave = spSkeletonData_findAnimation(m_data, "wave");
    ASSERT_NE(wave, nullptr);
    // The length comes from the last key of the longest timeline: rotation ends at 1 but
    // translation at 2.
    EXPECT_FLOAT_EQ(wave->duration, 2.0f);
    EXPECT_EQ(wave->loop, 1);
    spSkeleton* skeleton = spSkeleton_create(m_data);
    spBone* arm = skeleton->bones[2];
    struct Sample
    {
        float time;
        int loop;
        float rotation, x, y;
    };
    // Translation keys add to the arm's setup position (5, 0): at 1.5 they give (3, -1.5), so x is
    // 8. Past the end, 3.0 without looping holds the last keys, while 2.5 with looping wraps to
    // 0.5 and matches the second sample.
    const Sample samples[] = {
        { 0.0f, 0, 0, 5, 0 }, { 0.5f, 0, 45, 6, -0.5f }, { 1.5f, 0, 90, 8, -1.5f },
        { 3.0f, 0, 90, 9, -2 }, { 2.5f, 1, 45, 6, -0.5f },
    };
    for (Sample const& s : samples)
    {
        // Starts each sample from the setup pose, so nothing left by the previous one can hide a
        // wrong result.
        spSkeleton_setToSetupPose(skeleton);
        spAnimation_apply(wave, skeleton, s.time, s.loop, 1.0f);
        EXPECT_NEAR(arm->rotation, s.rotation, 1e-4) << s.time;
        EXPECT_NEAR(arm->x, s.x, 1e-4) << s.time;
        EXPECT_NEAR(arm->y, s.y, 1e-4) << s.time;
    }
    spAnimation* grab = spSkeletonData_findAnimation(m_data, "grab");
    spSkeleton_setToSetupPose(skeleton);
    spAnimation_apply(grab, skeleton, 0.5f, 0, 1.0f);
    EXPECT_NEAR(arm->scaleX, 2 * 2.0f, 1e-5); // setup scale 2 times the key's 2
    EXPECT_NEAR(arm->scaleY, 0.75f, 1e-5);
    spSkeleton_dispose(skeleton);
}

TEST_F(SkeletonRuntimeTest, AttachmentTimelinesSwitchAndHideAtTheirKeys)
{
    m_data = Read(kSkeleton);
    ASSERT_NE(m_data, nullptr) << m_error;
    spAnimation* grab = spSkeletonData_findAnimation(m_data, "grab");
    EXPECT_EQ(grab->loop, 0);
    spSkeleton* skeleton = spSkeleton_create(m_data);
    spSlot* hand = skeleton->slots[1];
    struct Sample
    {
        float time;
        const char* attachment;
    };
    // Attachment keys switch at once and do not blend. Before the first key, at 0.25, the setup
    // attachment stays; a key counts from its exact time, as at 0.5; and the null name at 1 hides
    // the slot.
    const Sample samples[] = { { 0.25f, "arm" }, { 0.5f, "fist" }, { 0.9f, "fist" }, { 1.0f, nullptr } };
    for (Sample const& s : samples)
    {
        spSkeleton_setToSetupPose(skeleton);
        spAnimation_apply(grab, skeleton, s.time, 0, 1.0f);
        if (s.attachment)
        {
            ASSERT_NE(hand->attachment, nullptr) << s.time;
            EXPECT_EQ(hand->attachment->name, s.attachment) << s.time;
        }
        else
        {
            EXPECT_EQ(hand->attachment, nullptr) << s.time;
        }
    }
    spSkeleton_dispose(skeleton);
}

TEST_F(SkeletonRuntimeTest, StateCrossFadesFromTheAnimationItReplaces)
{
    m_data = Read(kSkeleton);
    ASSERT_NE(m_data, nullptr) << m_error;
    spAnimation* wave = spSkeletonData_findAnimation(m_data, "wave");
    spAnimation* grab = spSkeletonData_findAnimation(m_data, "grab");
    spSkeleton* skeleton = spSkeleton_create(m_data);
    spAnimationStateData* mixes = spAnimationStateData_create(m_data);
    // The mix is set before the switch that uses it: going from wave to grab takes one second.
    spAnimationStateData_setMix(mixes, wave, grab, 1.0f);
    spAnimationState* state = spAnimationState_create(mixes);
    spAnimationState_setAnimation(state, 0, wave, 1);
    spAnimationState_update(state, 1.0f); // wave: arm turned 90
    spAnimationState_setAnimation(state, 0, grab, 0);
    spAnimationState_update(state, 0.25f);
    // The state's updates only advance time; the pose changes on apply, which blends over what the
    // bones hold, here the setup pose.
    spSkeleton_setToSetupPose(skeleton);
    spAnimationState_apply(state, skeleton);
    // A quarter into the fade: wave at 1.25 still holds the arm turned (grab keys no rotation),
    // and grab's scale (2 * 1.5 at 0.25) comes in a quarter of the way from the setup 2.
    EXPECT_NEAR(skeleton->bones[2]->rotation, 90, 1e-3);
    EXPECT_NEAR(skeleton->bones[2]->scaleX, 2.25f, 1e-4);
    // Below half-way the fading-in animation's attachment keys do not show.
    EXPECT_EQ(skeleton->slots[1]->attachment->name, "arm");
    // Brings the fade to 1.25 seconds, past its one-second length, so wave no longer takes part.
    spAnimationState_update(state, 1.0f);
    // Grab keys no rotation, so without this reset the arm would keep the 90 degrees from the
    // apply above.
    spSkeleton_setToSetupPose(skeleton);
    spAnimationState_apply(state, skeleton);
    EXPECT_NEAR(skeleton->bones[2]->rotation, 0, 1e-4);
    EXPECT_EQ(state->current->previous, nullptr);
    // Only track 0 is accepted in these tests; asking for track 1 returns null.
    EXPECT_EQ(spAnimationState_setAnimation(state, 1, wave, 1), nullptr);

    // Disposed of from user to used: the state before its mix times, and the skeleton before the
    // data that TearDown frees.
    spAnimationState_dispose(state);
    spAnimationStateData_dispose(mixes);
    spSkeleton_dispose(skeleton);
}

} // namespace
