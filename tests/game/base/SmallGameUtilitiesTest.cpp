/*
 * Covers three small helpers: a time factor that recovers to 1, a transform built from scale,
 * quaternion and position, and a mesh set described in XML. The first two are pure calculations
 * checked against tables of worked values. The mesh set reads through the global FileManager, so
 * its fixture registers a temporary folder as a file system and clears the manager's systems
 * afterwards.
 */
#include "game/base/AnimatedMeshSet.h"
#include "game/base/TimeModifier.h"
#include "game/base/WorldTransformsQuaternion.h"

#include "core/io/FileManager.h"
#include "scene/AnimDataFile.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/StringHash.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace SmallGameUtilitiesTestLocal
{
TEST(TimeModifierTest, RecoversAlongItsCurveAndThenHoldsOne)
{
    struct Case
    {
        float m_start;
        float m_duration;
        float m_exponent;
        float m_step;
        std::vector<float> m_factors;
    };
    // The expected values fit start + (1 - start) * (elapsed / duration) ^ exponent: with start 0
    // and exponent 2, half the duration gives 0.25. The step is added before the factor is worked
    // out, so a first update of 0.0625 over 0.125 already gives 0.5. Exponent -1 behaves like 0:
    // the start value still holds when elapsed equals the duration, and 1 follows only past it.
    Case const cases[] = {
        // Exponent 0 holds the start value for the whole duration, then jumps to 1.
        {0.05f, 0.3f, 0.0f, 0.1f, {0.05f, 0.05f, 0.05f, 1.0f, 1.0f}},
        {0.0f, 0.125f, 1.0f, 0.0625f, {0.5f, 1.0f, 1.0f}},
        {0.0f, 1.0f, 2.0f, 0.5f, {0.25f, 1.0f, 1.0f}},
        {0.5f, 1.0f, -1.0f, 0.5f, {0.5f, 0.5f, 1.0f}},
    };
    for (Case const& entry : cases)
    {
        TimeModifier modifier;
        modifier.m_start = entry.m_start;
        modifier.m_duration = entry.m_duration;
        modifier.m_exponent = entry.m_exponent;
        modifier.m_elapsed = 0.0f;
        for (size_t index = 0; index < entry.m_factors.size(); ++index)
        {
            EXPECT_FLOAT_EQ(entry.m_factors[index], modifier.Update(entry.m_step))
                << "start " << entry.m_start << " exponent " << entry.m_exponent << " update " << index;
            EXPECT_EQ(modifier.m_factor, modifier.m_factor);
        }
    }
}

// Compares with a tolerance, because the rotations use a rounded square root and do not land on
// exact whole numbers.
void ExpectPoint(_Vector3<float> const& expected, _Vector3<float> const& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

TEST(WorldTransformsQuaternionTest, WorldIsScaleRotationAndPositionOnTopOfTheBase)
{
    // Sine and cosine of 45 degrees, half the angle of a quarter turn, as a unit quaternion needs
    // them.
    float const half = std::sqrt(0.5f);
    struct Case
    {
        _Vector3<float> m_scale;
        _Quaternion m_rotation;
        _Vector3<float> m_position;
        _Vector3<float> m_point;
        _Vector3<float> m_expected;
    };
    // Row vectors: a point is scaled, then rotated, then moved.
    Case const cases[] = {
        {{1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
        {{2, 2, 2}, {0, 0, 0, 1}, {1, 0, 0}, {1, 2, 3}, {3, 4, 6}},
        // The matrix's rows are the quaternion's rotation rows, so a row vector turns the other
        // way: the quarter turn about z takes x to -y.
        {{1, 1, 1}, {0, 0, half, half}, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}},
        // A rotation of length 2 is normalised before use.
        {{1, 1, 1}, {0, 0, 2 * half, 2 * half}, {0, 0, 5}, {1, 0, 0}, {0, -1, 5}},
    };
    // The second row shows the order: (1,2,3) scaled by 2 is (2,4,6), and moving by 1 along x
    // gives (3,4,6). Moving first would have given (4,4,6).
    for (Case const& entry : cases)
    {
        WorldTransformsQuaternion transform;
        transform.m_scale = entry.m_scale;
        transform.m_rotation = entry.m_rotation;
        transform.m_position = entry.m_position;
        ExpectPoint(entry.m_expected, transform.GetTransform().TransformPoint(entry.m_point));
    }

    WorldTransformsQuaternion based;
    based.SetBaseTransform(_Vector3<float>(10, 0, 0), _Vector3<float>(1, 1, 1), _Quaternion(0, 0, half, half));
    based.m_position = _Vector3<float>(1, 0, 0);
    // Base times world: the base acts first on a row vector, (1,0,0) turned to (0,-1,0) and moved
    // by 10, then the world's position adds 1.
    ExpectPoint(_Vector3<float>(11, -1, 0), based.GetTransform().TransformPoint(_Vector3<float>(1, 0, 0)));
    // Reading the transform is not expected to clear this flag.
    EXPECT_TRUE(based.m_dirty);
}

class AnimatedMeshSetTest : public ::testing::Test
{
protected:
    // Registers the folder with the global manager, so paths given to Load are resolved inside it.
    // The fixture never deletes the file system itself.
    void SetUp() override
    {
        auto* system = new Vantle::FileSystem_Direct();
        system->Initialise(m_folder.Path().c_str(), true);
        FileManager::GetInstance()->AddSystem(system, StringHash("test", 4), 1);
    }
    // Runs before m_folder is destroyed, so no file system still points at the folder once it is
    // gone. Without it, the registration would also carry over into later tests.
    void TearDown() override { FileManager::GetInstance()->ClearSystems(); }
    // The stream is a temporary that closes at the end of the statement, so the text is complete
    // on disk before a test loads it.
    void Write(std::string const& name, std::string const& text) { std::ofstream(m_folder / name) << text; }

    VantleTestSupport::TemporaryFolder m_folder{"animset"};
};

TEST_F(AnimatedMeshSetTest, DescriptionsLoadOnlyWithTheirRootAndWithoutAModelLoadNoAnimations)
{
    struct Case
    {
        char const* m_text;
        bool m_loaded;
    };
    // Null text stands for no file at all. A wrong root element or broken XML makes the load fail,
    // but a missing model does not: the set counts as loaded, only without model, instance or
    // animations.
    Case const cases[] = {
        {nullptr, false},
        {"<notASet model=\"missing.skinmodel\"/>", false},
        {"<animSet", false},
        {"<animSet/>", true},
        {"<animSet model=\"missing.skinmodel\"><anim file=\"missing.anim\"/></animSet>", true},
    };
    for (Case const& entry : cases)
    {
        std::string const name = "set.xml";
        // All cases share one file name, so what an earlier case wrote is removed first. A failure
        // here, when there is nothing to remove, does not matter.
        std::remove((m_folder / name).c_str());
        if (entry.m_text != nullptr)
        {
            Write(name, entry.m_text);
        }
        AnimatedMeshSet set;
        EXPECT_EQ(entry.m_loaded, set.Load(Vantle::AsciiString(name.c_str()))) << (entry.m_text ? entry.m_text : "none");
        EXPECT_TRUE(set.GetAnimations().empty());
        EXPECT_FALSE(set.GetModel());
        EXPECT_FALSE(set.GetModelInstance());
        // The hash of the file name is set only by a successful load; after a failed one it stays
        // 0.
        EXPECT_EQ(entry.m_loaded ? Vantle::AsciiString(name.c_str()).Hash() : 0u, set.GetNameHash());
    }
}
} // namespace SmallGameUtilitiesTestLocal
} // namespace
