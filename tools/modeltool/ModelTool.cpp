/*
 * Runs the tool's commands: it picks one by the first argument, reads its inputs, has a writer
 * class turn them into bytes and stores those as the output file. Nothing is written until the
 * whole input has been read and converted, so bad input leaves an existing output as it was. The
 * dump command goes the other way and prints what the engine's own loaders make of a file. Helpers
 * pass failures up as an error string, which the command turns into one message and an exit code.
 */
#include "tools/modeltool/ModelTool.h"

#include "core/base/SmartPtr.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "scene/AnimDataFile.h"
#include "scene/BinModelFile.h"
#include "scene/skinned/SkinModelFile.h"
#include "tools/common/ToolFiles.h"
#include "tools/modeltool/AnimDataWriter.h"
#include "tools/modeltool/BinModelWriter.h"
#include "tools/modeltool/ObjMeshReader.h"
#include "tools/modeltool/SkinModelWriter.h"

#include <ostream>
#include <string>
#include <vector>

namespace
{
namespace ModelToolLocal
{
char const* const kUsage = "usage: modeltool model OUTPUT.binmodel INPUT.obj [DESCRIPTION.json] | "
                           "modeltool skin OUTPUT INPUT.obj DESCRIPTION.json | modeltool anim OUTPUT INPUT.json | "
                           "modeltool dump FILE";
// Scripts can tell the two apart: 1 means the command was understood but failed, 2 that the
// command line itself was wrong.
const int kExitFailure = 1;
const int kExitUsage = 2;
// The folder the dump reads through: searched before every other system, an id no other uses.
const unsigned int kDumpSystemId = 0x30DE;
const int kDumpSystemPriority = 1000;

// Returns the exit code, so that a command can report and leave in one statement.
int Fail(std::ostream& err, std::string const& message)
{
    err << "modeltool: " << message << "\n";
    return kExitFailure;
}

int Usage(std::ostream& err)
{
    err << "modeltool: " << kUsage << "\n";
    return kExitUsage;
}

// Only the parse error gets the path put in front here; the message from Read is passed on as it
// is.
bool ReadDescription(std::string const& path, Json::Value& description, std::string& error)
{
    std::string text;
    if (!Vantle::ToolFiles::Read(path, text, error))
    {
        return false;
    }
    if (!Vantle::ToolFiles::ParseJsonObject(text, description, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Static models take an optional description; skinned ones need one for their skeleton.
int Model(std::vector<std::string> const& args, bool skinned, std::ostream& out, std::ostream& err)
{
    // The command word is already gone, so args holds OUTPUT, INPUT.obj and perhaps
    // DESCRIPTION.json: two or three for a static model, exactly three for a skinned one.
    if (args.size() < (skinned ? 3u : 2u) || args.size() > 3)
    {
        return Usage(err);
    }
    std::string text;
    std::string error;
    if (!Vantle::ToolFiles::Read(args[1], text, error))
    {
        return Fail(err, error);
    }
    std::vector<Vantle::ObjMeshReader::Mesh> meshes;
    if (!Vantle::ObjMeshReader::Read(text, meshes, error))
    {
        return Fail(err, args[1] + ": " + error);
    }
    // The reader skips statements it does not know, so a file that is no mesh at all reads as
    // one without faces: a model of nothing is never written.
    if (meshes.empty())
    {
        return Fail(err, args[1] + ": no faces: not an OBJ mesh");
    }
    // Starts as an empty object rather than null, so that a model without a description still
    // hands its writer an object with no entries.
    Json::Value description(Json::objectValue);
    if (args.size() == 3 && !ReadDescription(args[2], description, error))
    {
        return Fail(err, error);
    }
    std::vector<u8> bytes;
    bool const written = skinned ? Vantle::SkinModelWriter::Write(meshes, description, bytes, error)
                                 : Vantle::BinModelWriter::Write(meshes, description, bytes, error);
    if (!written)
    {
        // A writer's complaint is mostly about the description, so that file is named when there
        // is one, otherwise the OBJ.
        return Fail(err, (args.size() == 3 ? args[2] : args[1]) + ": " + error);
    }
    if (!Vantle::ToolFiles::Write(args[0], bytes, error))
    {
        return Fail(err, error);
    }
    // Counts the meshes read from the OBJ. BinModelWriter splits large ones, so a static file can
    // hold more than this number.
    out << args[0] << ": " << meshes.size() << " meshes, " << bytes.size() << " bytes\n";
    return 0;
}

int Animation(std::vector<std::string> const& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2)
    {
        return Usage(err);
    }
    // Unlike a model, an animation has no other source than this file, so the description is
    // required and its path goes in front of the writer's errors.
    Json::Value description;
    std::string error;
    if (!ReadDescription(args[1], description, error))
    {
        return Fail(err, error);
    }
    std::vector<u8> bytes;
    if (!Vantle::AnimDataWriter::Write(description, bytes, error))
    {
        return Fail(err, args[1] + ": " + error);
    }
    if (!Vantle::ToolFiles::Write(args[0], bytes, error))
    {
        return Fail(err, error);
    }
    out << args[0] << ": " << bytes.size() << " bytes\n";
    return 0;
}

void PrintVector(std::ostream& out, _Vector3<float> const& v)
{
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// Shared by the static and the skinned dump. Flags print only when set, so a material with none of
// them ends after its uv scroll.
void PrintMaterial(std::ostream& out, Vantle::RendererMaterial const& material)
{
    out << "  material \"" << material.GetName()._GetPtr() << "\": diffuse texture \""
        << material.GetDiffuseTextureName()._GetPtr() << "\", diffuse ";
    PrintVector(out, material.GetDiffuseColour());
    out << ", alpha " << material.GetAlpha() << ", uv scroll (" << material.GetUVScroll().x << ", "
        << material.GetUVScroll().y << ")";
    out << (material.IsTwoSided() ? ", two-sided" : "") << (material.GetUseTextureAlpha() ? ", texture alpha" : "")
        << (material.GetUseMaterialAlpha() ? ", material alpha" : "")
        << (material.GetUseVertexAlpha() ? ", vertex alpha" : "") << (material.GetUseAlphaTest() ? ", alpha test" : "")
        << "\n";
}

void DumpModel(std::ostream& out, Vantle::BinModelFile const& model)
{
    out << "static model, " << model.GetMeshCount() << " meshes\n";
    for (u32 i = 0; i < model.GetMeshCount(); ++i)
    {
        Vantle::BinModelFile::BinModelFileMesh const& mesh = *model.GetMesh(i);
        out << "mesh " << i << " \"" << mesh.m_name._GetPtr() << "\": " << mesh.m_vertices.size() << " vertices, "
            << mesh.GetTriangleCount() << " triangles, bounds ";
        PrintVector(out, mesh.m_localBounds.m_localMin);
        out << " - ";
        PrintVector(out, mesh.m_localBounds.m_localMax);
        out << ", translation ";
        // The matrix in memory has rows of four, which puts the translation row at 12 to 14; in
        // the file, with rows of three, it starts at 9.
        PrintVector(out, _Vector3<float>(mesh.m_sceneMatrix[12], mesh.m_sceneMatrix[13], mesh.m_sceneMatrix[14]));
        out << "\n";
        PrintMaterial(out, mesh.m_material);
    }
}

void DumpSkinnedModel(std::ostream& out, Vantle::SkinModelFile const& model)
{
    out << "skinned model, " << model.GetMeshCount() << " meshes, " << model.GetBones().size() << " bones\n";
    for (Vantle::SkinModelFile::SkinModelBone const& bone : model.GetBones())
    {
        // Prints the parent as the index the loader holds, not as a name; the animation dump
        // prints both.
        out << "bone \"" << bone.name._GetPtr() << "\", parent " << bone.parentIndex << "\n";
    }
    for (u32 i = 0; i < model.GetMeshCount(); ++i)
    {
        Vantle::SkinModelFile::SkinModelFileMesh const& mesh = *model.GetMesh(i);
        // Skinned meshes are indexed, so triangles come from the index count, not from the
        // vertices: 36 indices are 12 triangles.
        out << "mesh " << i << " \"" << mesh.m_name._GetPtr() << "\": " << mesh.m_vertices.size() << " vertices, "
            << mesh.m_indices.size() / 3 << " triangles, " << mesh.m_batches.size() << " batches, "
            << mesh.m_bonesPerVertex << " bones per vertex\n";
        PrintMaterial(out, mesh.m_material);
    }
}

void DumpAnimation(std::ostream& out, Vantle::AnimDataFile const& animation)
{
    auto const& bones = animation.GetBoneDefinitions();
    // Entry 0 is left out of the count and of the loop below, so five definitions print as 4 bones
    // numbered 1 to 4. The test for an empty list keeps the unsigned size - 1 from wrapping round
    // to a huge number.
    out << "animation, " << (bones.empty() ? 0 : bones.size() - 1) << " bones, " << animation.GetNumFrames()
        << " frames\n";
    for (std::size_t i = 1; i < bones.size(); ++i)
    {
        auto const& track = bones[i].m_track;
        out << "bone " << i << " \"" << bones[i].m_name._GetPtr() << "\", parent " << bones[i].m_parentIndex << " \""
            << bones[i].m_parentName._GetPtr() << "\": " << track.m_rotations.size() << " rotations, "
            << track.m_scales.size() << " scales, " << track.m_positions.size() << " positions\n";
    }
    for (Vantle::AnimatedRendererMaterial const& material : animation.GetMaterialAnimations())
    {
        out << "material animation \"" << material.GetName()._GetPtr() << "\": " << material.GetFrames().size()
            << " frames" << (material.Animates() ? ", varies" : "") << "\n";
    }
}

// Reads the file as the engine does, through a folder mounted on the file manager for the call.
int Dump(std::string const& path, std::ostream& out, std::ostream& err)
{
    // The engine's loaders do not tell a missing file from a bad one.
    std::string text;
    std::string error;
    if (!Vantle::ToolFiles::Read(path, text, error))
    {
        return Fail(err, error);
    }
    // The mount has to be in place before the first load and stay until the last. It is taken off
    // again before anything is printed, so every return below leaves the file manager without it.
    Vantle::FileSystem_Direct* folder = new Vantle::FileSystem_Direct();
    folder->Initialise(nullptr, true);
    ::FileManager::GetInstance()->AddSystem(folder, kDumpSystemId, kDumpSystemPriority);
    Vantle::AsciiString const name(path.c_str());
    Vantle::SmartPtr<Vantle::BinModelFile> model(Vantle::BinModelFile::LoadBinModelFile(name));
    Vantle::SmartPtr<Vantle::SkinModelFile> skinned;
    Vantle::SmartPtr<Vantle::AnimDataFile> animation;
    // The file's kind is found by trial: static model first, then skinned model, then animation.
    // Each loader runs only if those before it returned null, so at most one of the three pointers
    // is set.
    if (!model)
    {
        skinned = Vantle::SkinModelFile::LoadSkinModelFile(name, true);
    }
    if (!model && !skinned)
    {
        animation = Vantle::AnimDataFile::LoadAnimDataFile(name);
    }
    ::FileManager::GetInstance()->RemoveSystem(folder);
    if (model)
    {
        DumpModel(out, *model);
        return 0;
    }
    if (skinned)
    {
        DumpSkinnedModel(out, *skinned);
        return 0;
    }
    if (animation)
    {
        DumpAnimation(out, *animation);
        return 0;
    }
    // Reached only for a file that could be read, since Read at the top has already reported a
    // missing one.
    return Fail(err, path + ": not a model or animation file the engine reads");
}
} // namespace ModelToolLocal
} // namespace

namespace Vantle
{

int ModelTool::Run(int argc, char const* const* argv, std::ostream& out, std::ostream& err)
{
    using namespace ModelToolLocal;
    // Skips the program name, so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Both cases print the same usage, but a missing command is an error (to err, exit code 2),
    // while a request for help succeeds (to out, exit code 0).
    if (args.empty() || args[0] == "--help")
    {
        (args.empty() ? err << "modeltool: " : out) << kUsage << "\n";
        return args.empty() ? kExitUsage : 0;
    }
    std::string const command = args[0];
    // From here on args[0] is the command's own first argument, which is what the commands'
    // argument counts rely on.
    args.erase(args.begin());
    if (command == "model" || command == "skin")
    {
        return Model(args, command == "skin", out, err);
    }
    if (command == "anim")
    {
        return Animation(args, out, err);
    }
    // The argument count is tested here because Dump takes a bare path; "dump" with none or with
    // two falls through to the usage message, like an unknown command.
    if (command == "dump" && args.size() == 1)
    {
        return Dump(args[0], out, err);
    }
    return Usage(err);
}

} // namespace Vantle
