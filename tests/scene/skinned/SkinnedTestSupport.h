#pragma once

#include "scene/SceneTestSupport.h"

#include "core/base/SmartPtr.h"
#include "scene/AnimDataFile.h"
#include "scene/skinned/SkinModelFile.h"
#include "tools/modeltool/AnimDataWriter.h"
#include "tools/modeltool/ObjMeshReader.h"
#include "tools/modeltool/SkinModelWriter.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <cmath>
#include <string>
#include <vector>

namespace VantleSkinnedTest
{

/// A vertex at a position with a normal along +z, u and v 0 and white.
inline Vantle::ObjMeshReader::Vertex ObjVertex(float x, float y, float z)
{
    return Vantle::ObjMeshReader::Vertex{{x, y, z, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f}};
}

/// A rectangle in the z = 0 plane as two triangles.
inline std::vector<Vantle::ObjMeshReader::Vertex> Quad(float x0, float y0, float x1, float y1)
{
    return {ObjVertex(x0, y0, 0), ObjVertex(x1, y0, 0), ObjVertex(x1, y1, 0),
            ObjVertex(x0, y0, 0), ObjVertex(x1, y1, 0), ObjVertex(x0, y1, 0)};
}

/// A bone record of a skinned model or animation description.
inline Json::Value Bone(char const* name, char const* parent, float x = 0.0f)
{
    Json::Value bone(Json::objectValue);
    bone["name"] = name;
    bone["parent"] = parent;
    Json::Value position(Json::arrayValue);
    position.append(x);
    position.append(0.0f);
    position.append(0.0f);
    bone["position"] = position;
    return bone;
}

inline Json::Value Numbers(std::vector<float> const& values)
{
    Json::Value array(Json::arrayValue);
    for (float value : values)
    {
        array.append(value);
    }
    return array;
}

/// A key rotating by angle (radians) about z, at a position.
inline Json::Value Key(float angle, float x, float y = 0.0f)
{
    Json::Value key(Json::objectValue);
    key["rotation"] = Numbers({0.0f, 0.0f, std::sin(angle / 2.0f), std::cos(angle / 2.0f)});
    key["position"] = Numbers({x, y, 0.0f});
    return key;
}

/// The arm's meshes: "upper" (x 0..1, material "skin") and "lower" (x 1..2, material "glove"),
/// each a quad from y = -0.25 to 0.25.
inline std::vector<Vantle::ObjMeshReader::Mesh> ArmMeshes()
{
    std::vector<Vantle::ObjMeshReader::Mesh> meshes(2);
    meshes[0].name = "upper";
    meshes[0].material = "skin";
    meshes[0].vertices = Quad(0.0f, -0.25f, 1.0f, 0.25f);
    meshes[1].name = "lower";
    meshes[1].material = "glove";
    meshes[1].vertices = Quad(1.0f, -0.25f, 2.0f, 0.25f);
    return meshes;
}

/// The arm's skeleton and skinning: bone "Arm" at the origin, bone "Hand" (child of "Arm")
/// resting at x = 1. Mesh "upper" moves with "Arm"; mesh "lower" blends from "Arm" at x = 1 to
/// "Hand" at x = 2.
inline Json::Value ArmDescription()
{
    Json::Value description(Json::objectValue);
    description["bones"].append(Bone("Arm", "-sceneroot-"));
    description["bones"].append(Bone("Hand", "Arm", 1.0f));
    description["meshes"]["upper"]["bone"] = "Arm";
    Json::Value& blend = description["meshes"]["lower"]["blend"];
    blend["from"] = "Arm";
    blend["to"] = "Hand";
    blend["axis"] = 0;
    blend["start"] = 1.0f;
    blend["end"] = 2.0f;
    return description;
}

/// frames × keys of the arm's two bones: "Arm" at x = armStep × frame, "Hand" at x = 1 turned by
/// handAngle × frame radians about z.
inline Json::Value ArmAnimation(int frames, float handAngle, float armStep = 1.0f)
{
    Json::Value description(Json::objectValue);
    description["bones"].append(Bone("Arm", "-sceneroot-"));
    description["bones"].append(Bone("Hand", "Arm"));
    for (int f = 0; f < frames; ++f)
    {
        Json::Value frame(Json::arrayValue);
        frame.append(Key(0.0f, armStep * float(f)));
        frame.append(Key(handAngle * float(f), 1.0f));
        description["frames"].append(frame);
    }
    return description;
}

/// Skinned models and animations written by the model tool into a memory file system and read
/// back by the engine's loaders.
class SkinnedFilesTest : public VantleSceneTest::ModelFilesTest
{
protected:
    /// The arm (ArmMeshes, ArmDescription) written and loaded.
    Vantle::SmartPtr<Vantle::SkinModelFile> LoadArm() { return LoadSkinned("models/arm.skin", ArmMeshes(), ArmDescription()); }

    Vantle::SmartPtr<Vantle::SkinModelFile> LoadSkinned(char const* path, std::vector<Vantle::ObjMeshReader::Mesh> const& meshes,
                                                        Json::Value const& description)
    {
        std::vector<u8> bytes;
        std::string error;
        EXPECT_TRUE(Vantle::SkinModelWriter::Write(meshes, description, bytes, error)) << error;
        Put(path, bytes);
        return Vantle::SmartPtr<Vantle::SkinModelFile>(
            Vantle::SkinModelFile::LoadSkinModelFile(Vantle::AsciiString(path), true));
    }

    /// frames × keys of the arm's two bones: "Arm" at x = frame, "Hand" at x = 1 turned by
    /// handAngle × frame radians about z.
    Vantle::SmartPtr<Vantle::AnimDataFile> LoadArmAnimation(char const* path, int frames, float handAngle = 0.0f)
    {
        return LoadAnimation(path, ArmAnimation(frames, handAngle));
    }

    Vantle::SmartPtr<Vantle::AnimDataFile> LoadAnimation(char const* path, Json::Value const& description)
    {
        std::vector<u8> bytes;
        std::string error;
        EXPECT_TRUE(Vantle::AnimDataWriter::Write(description, bytes, error)) << error;
        Put(path, bytes);
        return Vantle::SmartPtr<Vantle::AnimDataFile>(Vantle::AnimDataFile::LoadAnimDataFile(Vantle::AsciiString(path)));
    }
};

} // namespace VantleSkinnedTest
