// Posing a crowd: every frame, 200 instances of a skinned model with a 30-bone skeleton (the root
// and a chain of 29) advance their time and build their final pose with its render bones, the
// work the 3D scene does per skinned instance before drawing. One iteration is one frame.

#include "core/base/SmartPtr.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "scene/AnimDataFile.h"
#include "scene/skinned/AnimationPose.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"
#include "tools/modeltool/AnimDataWriter.h"
#include "tools/modeltool/SkinModelWriter.h"

#include <benchmark/benchmark.h>
#include <json/value.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace SkinnedPoseBenchmarkLocal
{
const int kInstances = 200;
const int kChainBones = 29;
const int kFrames = 60;
const float kFrameSeconds = 1.0f / 60.0f;
const unsigned int kFileSystemId = 0xBE7E;
char const* const kModelName = "crowd/walker.skin";
char const* const kAnimationName = "crowd/walk.anim";

std::string BoneName(int bone)
{
    return bone == 0 ? std::string("-sceneroot-") : "Bone" + std::to_string(bone);
}

Json::Value Triple(float x, float y, float z)
{
    Json::Value value(Json::arrayValue);
    value.append(x);
    value.append(y);
    value.append(z);
    return value;
}

// A quad per bone, each moving rigidly with its bone, along a chain up the y axis.
std::vector<u8> Model()
{
    Json::Value description(Json::objectValue);
    std::vector<Vantle::ObjMeshReader::Mesh> meshes;
    for (int bone = 1; bone <= kChainBones; ++bone)
    {
        float const y = float(bone - 1);
        Json::Value record(Json::objectValue);
        record["name"] = BoneName(bone);
        record["parent"] = BoneName(bone - 1);
        record["position"] = Triple(0.0f, y, 0.0f);
        description["bones"].append(record);
        Vantle::ObjMeshReader::Mesh mesh;
        mesh.name = "part" + std::to_string(bone);
        mesh.material = "body";
        float const corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (auto const& corner : corners)
        {
            mesh.vertices.push_back({{corner[0] - 0.5f, y + corner[1], 0, 0, 0, 1, corner[0], corner[1], 1, 1, 1, 1}});
        }
        description["meshes"][mesh.name]["bone"] = BoneName(bone);
        meshes.push_back(mesh);
    }
    std::vector<u8> bytes;
    std::string error;
    Vantle::SkinModelWriter::Write(meshes, description, bytes, error);
    return bytes;
}

// Every bone sways about z, each a little behind its parent.
std::vector<u8> Animation()
{
    Json::Value description(Json::objectValue);
    for (int bone = 1; bone <= kChainBones; ++bone)
    {
        Json::Value record(Json::objectValue);
        record["name"] = BoneName(bone);
        record["parent"] = BoneName(bone - 1);
        description["bones"].append(record);
    }
    for (int f = 0; f < kFrames; ++f)
    {
        Json::Value frame(Json::arrayValue);
        for (int bone = 1; bone <= kChainBones; ++bone)
        {
            float const angle = 0.1f * std::sin(float(f) * 0.2f + float(bone) * 0.3f);
            Json::Value key(Json::objectValue);
            Json::Value rotation = Triple(0.0f, 0.0f, std::sin(angle / 2.0f));
            rotation.append(std::cos(angle / 2.0f));
            key["rotation"] = rotation;
            key["position"] = Triple(0.0f, bone == 1 ? 0.0f : 1.0f, 0.0f);
            frame.append(key);
        }
        description["frames"].append(frame);
    }
    std::vector<u8> bytes;
    std::string error;
    Vantle::AnimDataWriter::Write(description, bytes, error);
    return bytes;
}

// The files in a memory file system mounted on the file manager for the benchmark's run.
class Files
{
public:
    Files() : m_system(new Vantle::FileSystem_BasicMemFS)
    {
        Put(kModelName, Model());
        Put(kAnimationName, Animation());
        FileManager::GetInstance()->AddSystem(m_system, kFileSystemId, 0);
    }
    ~Files() { FileManager::GetInstance()->RemoveSystem(m_system); }

private:
    void Put(char const* name, std::vector<u8> const& bytes)
    {
        std::memcpy(m_system->CreateFile(name, int(bytes.size())), bytes.data(), bytes.size());
    }

    /// Owned by the file manager once added.
    Vantle::FileSystem_BasicMemFS* m_system;
};

void PoseSkinnedInstances(benchmark::State& state)
{
    Files const files;
    Vantle::SmartPtr<Vantle::SkinModelFile> model(Vantle::SkinModelFile::LoadSkinModelFile(Vantle::AsciiString(kModelName), true));
    Vantle::SmartPtr<Vantle::AnimDataFile> walk(Vantle::AnimDataFile::LoadAnimDataFile(Vantle::AsciiString(kAnimationName)));
    if (!model || !walk || model->AddAnimationFromAnimDataFile(walk.Get(), false) == nullptr)
    {
        state.SkipWithError("the crowd's model or animation did not load");
        return;
    }
    std::vector<Vantle::SmartPtr<Vantle::GameSkinModel>> instances;
    for (int i = 0; i < kInstances; ++i)
    {
        instances.push_back(model->CreateGameSkinModel());
        // Spread the crowd over the animation so frames and blends differ between instances.
        instances.back()->AddTime(float(i) * 0.013f);
    }
    for (auto _ : state)
    {
        for (Vantle::SmartPtr<Vantle::GameSkinModel> const& instance : instances)
        {
            instance->AddTime(kFrameSeconds);
            instance->BuildFinalPose();
            benchmark::DoNotOptimize(instance->m_finalPose->m_renderBones.data());
        }
    }
    state.counters["bones"] = double(model->GetBones().size());
    state.counters["instances"] = double(instances.size());
}
BENCHMARK(PoseSkinnedInstances)->Unit(benchmark::kMicrosecond);

} // namespace SkinnedPoseBenchmarkLocal
