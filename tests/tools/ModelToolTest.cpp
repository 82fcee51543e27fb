/*
 * Builds models and animations with the model tool from small text sources and reads them back
 * through the engine's loaders. The fixture mounts its temporary folder on the file manager, so a
 * file the tool writes by full path can be loaded by its bare name. A second, in-memory file
 * system takes damaged copies of good files, which lets the cut and bit-flip tests try a great
 * many variants without touching the disk. The remaining tests check field values, mesh splitting,
 * the dump text and the messages for bad sources.
 */
#include "core/io/FileManager.h"
#include "core/io/FileSystem_BasicMemFS.h"
#include "core/io/FileSystem_Direct.h"
#include "scene/AnimDataFile.h"
#include "scene/BinModelFile.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"
#include "tools/modeltool/BinModelWriter.h"
#include "tools/modeltool/ModelTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace ModelToolTestLocal
{
using Vantle::AnimDataFile;
using Vantle::AsciiString;
using Vantle::BinModelFile;
using Vantle::SmartPtr;
using VantleTestSupport::ReadFile;
using VantleTestSupport::WriteFile;
typedef BinModelFile::BinModelFileMesh Mesh;

const unsigned int kFolderSystemId = 0x30D1;
const unsigned int kMemorySystemId = 0x30D2;

// A square in two triangles, facing +z, with texture coordinates and one red corner.
char const* const kSquareObj = R"(# a square
o panel
usemtl paint
v 0 0 0 1 0 0
v 2 0 0
v 2 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f 1/1/1 2/2/1 3/3/1 4/4/1
)";

// Colours run from 0 to 255 and the levels are percentages, so 127.5 reads back as 0.5 and a
// specularLevel of 25 as 0.25. The matrix has four groups of three numbers, the last of which is
// the translation 5, 6, 7.
char const* const kSquareDescription = R"({
  "materials": {
    "paint": {
      "diffuseTexture": "textures/paint.tex",
      "diffuse": [255, 127.5, 0],
      "opacity": 50,
      "specularLevel": 25,
      "twoSided": true,
      "data": { "f_U_uvScrollMod": 0.25, "f_alphaLevelMod": 0.75, "s_specularMethodMod": "mathbasedperpixel" }
    }
  },
  "meshes": { "panel": { "matrix": [1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7] } }
})";

// Keys leave out members on purpose to exercise the defaults, frame 2 repeats frame 0 to exercise
// the sharing of equal keys, and the last material frame is empty to show what it takes over from
// the frame before.
char const* const kWalk = R"({
  "bones": [ { "name": "Hips", "parent": "-sceneroot-" }, { "name": "Spine", "parent": "Hips" } ],
  "frames": [
    [ { "position": [0, 1, 0] }, { "rotation": [0, 0, 0, 1] } ],
    [ { "position": [0, 1.5, 0] }, { "rotation": [0, 0.5, 0, 0.866], "scale": [2, 2, 2] } ],
    [ { "position": [0, 1, 0] }, { "rotation": [0, 0, 0, 1] } ]
  ],
  "materials": [ { "name": "visor", "frames": [ { "s_Matname": "visor" }, { "f_alphaLevelMod": 0.5 }, {} ] } ]
})";

/// Runs the tool in a temporary folder that is also mounted on the file manager, so the engine's
/// loaders read what the tool wrote by the names the tool was given.
class ModelToolTest : public ::testing::Test
{
protected:
    // Runs anew for each test. The file systems are created with new and handed to the file
    // manager, so the fixture keeps plain pointers for later use and must not delete them.
    void SetUp() override
    {
        m_folderSystem = new Vantle::FileSystem_Direct();
        m_folderSystem->Initialise(m_folder.Path().c_str(), true);
        ::FileManager::GetInstance()->AddSystem(m_folderSystem, kFolderSystemId, 0);
        m_memory = new Vantle::FileSystem_BasicMemFS();
        ::FileManager::GetInstance()->AddSystem(m_memory, kMemorySystemId, 0);
    }

    // GoogleTest calls this before the fixture's members are destroyed, so the mount on m_folder
    // is taken away while m_folder still exists.
    void TearDown() override
    {
        ::FileManager::GetInstance()->RemoveSystem(m_folderSystem);
        ::FileManager::GetInstance()->RemoveSystem(m_memory);
    }

    int Run(std::vector<std::string> const& args)
    {
        std::vector<char const*> argv = {"modeltool"};
        for (std::string const& arg : args)
        {
            argv.push_back(arg.c_str());
        }
        // Messages of an earlier run are cleared, so a test that runs the tool twice must read the
        // streams in between.
        m_out.str("");
        m_err.str("");
        return Vantle::ModelTool::Run(int(argv.size()), argv.data(), m_out, m_err);
    }

    // Writes the sources into the folder and runs "model"; returns the exit code.
    int MakeModel(std::string const& obj, std::string const& description, char const* output = "model.binmodel")
    {
        WriteFile(m_folder / "model.obj", obj);
        std::vector<std::string> args = {"model", m_folder / output, m_folder / "model.obj"};
        // An empty description leaves the third path off the command line altogether, which is how
        // a test asks for a model without a description.
        if (!description.empty())
        {
            WriteFile(m_folder / "model.json", description);
            args.push_back(m_folder / "model.json");
        }
        return Run(args);
    }

    int MakeAnimation(std::string const& description)
    {
        WriteFile(m_folder / "anim.json", description);
        return Run({"anim", m_folder / "walk.animdata", m_folder / "anim.json"});
    }

    // Takes a name relative to the mounted file systems, not a full path. The result tests false
    // when the loader refuses the file.
    static SmartPtr<BinModelFile> LoadModel(char const* name)
    {
        return SmartPtr<BinModelFile>(BinModelFile::LoadBinModelFile(AsciiString(name)));
    }

    static SmartPtr<AnimDataFile> LoadAnimation(char const* name)
    {
        return SmartPtr<AnimDataFile>(AnimDataFile::LoadAnimDataFile(AsciiString(name)));
    }

    // CreateFile hands back a buffer of the requested size, which is filled in place. An empty
    // file is created without a copy, so target is not used for it. The tests call this repeatedly
    // with one name and rely on the latest bytes being the ones loaded.
    void PutInMemory(char const* name, std::string const& bytes)
    {
        u8* target = m_memory->CreateFile(name, int(bytes.size()));
        if (!bytes.empty())
        {
            std::memcpy(target, bytes.data(), bytes.size());
        }
    }

    // Loads every file made from `bytes` by `change` for each position; the reader must reject
    // or accept each without reading or writing outside its buffers (the sanitizer build checks).
    // Returns how many loaded.
    std::size_t LoadEveryChange(std::string const& bytes, std::size_t changes,
                                std::function<std::string(std::string const&, std::size_t)> const& change,
                                std::function<bool(char const*)> const& load)
    {
        std::size_t loaded = 0;
        for (std::size_t i = 0; i < changes; ++i)
        {
            PutInMemory("changed.file", change(bytes, i));
            // A refused file is a normal outcome here and only lowers the count; the caller
            // decides how many successes are plausible.
            loaded += load("changed.file") ? 1 : 0;
        }
        return loaded;
    }

    VantleTestSupport::TemporaryFolder m_folder;
    /// Both owned by the file manager once added.
    Vantle::FileSystem_Direct* m_folderSystem = nullptr;
    Vantle::FileSystem_BasicMemFS* m_memory = nullptr;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(ModelToolTest, StaticModelReadsBackWithItsMeshAndMaterial)
{
    ASSERT_EQ(0, MakeModel(kSquareObj, kSquareDescription)) << m_err.str();
    SmartPtr<BinModelFile> const model = LoadModel("model.binmodel");
    ASSERT_TRUE(model);
    ASSERT_EQ(1u, model->GetMeshCount());
    Mesh const& mesh = *model->GetMesh(0);
    EXPECT_STREQ("panel", mesh.m_name._GetPtr());
    // The four-cornered face becomes two triangles with three vertices each. Corners are not
    // shared, so corners 1 and 3 are stored twice.
    ASSERT_EQ(6u, mesh.m_vertices.size());
    EXPECT_EQ(2u, mesh.GetTriangleCount());
    // The fan of the square: corners 1 2 3, then 1 3 4; v is flipped on reading.
    EXPECT_EQ(_Vector3<float>(2, 1, 0), mesh.m_vertices[2].position);
    EXPECT_EQ(_Vector3<float>(0, 0, 1), mesh.m_vertices[2].normal);
    // Corner 3 has texture coordinates 1 1 and reads back as u 1, v 0. Corner 2 has 1 0 and reads
    // back with v 1.
    EXPECT_EQ(1.0f, mesh.m_vertices[2].u);
    EXPECT_EQ(0.0f, mesh.m_vertices[2].v);
    EXPECT_EQ(1.0f, mesh.m_vertices[1].v);
    // Only the first source vertex carries a colour, 1 0 0, which becomes 255, 0, 0. A vertex
    // without a colour becomes white, which is why the green of vertex 1 is 255.
    EXPECT_EQ(255.0f, mesh.m_vertices[0].r);
    EXPECT_EQ(0.0f, mesh.m_vertices[0].g);
    EXPECT_EQ(255.0f, mesh.m_vertices[1].g);
    EXPECT_EQ(_Vector3<float>(2, 1, 0), mesh.m_localBounds.m_localMax);
    // The 12 numbers of the description fill the first three columns of a 4 by 4 matrix, so the
    // translation 5, 6, 7 lands at indices 12 to 14.
    EXPECT_EQ(7.0f, mesh.m_sceneMatrix[14]);

    Vantle::RendererMaterial const& material = mesh.m_material;
    EXPECT_STREQ("paint", material.GetName()._GetPtr());
    EXPECT_STREQ("textures/paint.tex", material.GetDiffuseTextureName()._GetPtr());
    EXPECT_EQ(_Vector3<float>(1, 0.5f, 0), material.GetDiffuseColour());
    EXPECT_FLOAT_EQ(0.25f, material.GetSpecularScale());
    // The description sets no specular power, so this is the value a material gets when it has
    // only a level.
    EXPECT_FLOAT_EQ(22.0f, material.GetSpecularPower());
    EXPECT_TRUE(material.IsTwoSided());
    // The data block comes after the levels, so its alpha wins over the opacity.
    EXPECT_EQ(0.75f, material.GetAlpha());
    EXPECT_TRUE(material.GetUseMaterialAlpha());
    // The scroll changes sign on the way: 0.25 in the description is read back as -0.25.
    EXPECT_EQ(-0.25f, material.GetUVScroll().x);
    EXPECT_STREQ("mathbasedperpixel", material.GetSpecularTechnique()._GetPtr());
    EXPECT_FALSE(material.GetUseVertexAlpha());

    // The vertices are changed in place, so the mesh reference taken earlier shows the result: (2,
    // 1, 0) + (5, 6, 7) = (7, 7, 7).
    model->TranslateVertsBySceneMatrix();
    EXPECT_EQ(_Vector3<float>(7, 7, 7), mesh.m_vertices[2].position);
}

TEST_F(ModelToolTest, ModelWithoutDescriptionGetsPlainMaterials)
{
    ASSERT_EQ(0, MakeModel(kSquareObj, "")) << m_err.str();
    SmartPtr<BinModelFile> const model = LoadModel("model.binmodel");
    ASSERT_TRUE(model);
    Vantle::RendererMaterial const& material = model->GetMesh(0)->m_material;
    EXPECT_TRUE(material.GetDiffuseTextureName().IsEmpty());
    EXPECT_EQ(1.0f, material.GetAlpha());
    EXPECT_EQ(_Vector3<float>(1, 1, 1), material.GetDiffuseColour());
    // Compares the material as a whole with a default one, which catches stray settings that the
    // single checks above do not name.
    EXPECT_TRUE(material == Vantle::RendererMaterial());
}

TEST_F(ModelToolTest, GroupsAndMaterialChangesMakeMeshes)
{
    // A change of material starts a new mesh, and so does a new object or group. The object named
    // empty has no faces and yields no mesh, which leaves three. The face -1 -2 -3 counts back
    // from the latest vertex and so means vertices 4, 3 and 2.
    std::string const obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                            "o first\nusemtl a\nf 1 2 3\nusemtl b\nf 1 3 4\nf -1 -2 -3\n"
                            "g second\nf 1 2 4\no empty\n";
    ASSERT_EQ(0, MakeModel(obj, "")) << m_err.str();
    SmartPtr<BinModelFile> const model = LoadModel("model.binmodel");
    ASSERT_TRUE(model);
    ASSERT_EQ(3u, model->GetMeshCount());
    EXPECT_STREQ("first", model->GetMesh(0)->m_name._GetPtr());
    // The first mesh of an object keeps the plain name, and a later one with another material gets
    // that material's name appended.
    EXPECT_STREQ("first.b", model->GetMesh(1)->m_name._GetPtr());
    // Two faces with three corners each. The normal checked next belongs to face 1 3 4, whose
    // edges (0, 1, 0) and (0, 0, 1) have the cross product (1, 0, 0).
    EXPECT_EQ(6u, model->GetMesh(1)->m_vertices.size());
    // A face without normals gets the face's own.
    EXPECT_EQ(_Vector3<float>(1, 0, 0), model->GetMesh(1)->m_vertices[0].normal);
    EXPECT_STREQ("second", model->GetMesh(2)->m_name._GetPtr());
}

TEST_F(ModelToolTest, LargeMeshesAreSplitWithinTheEnginesVertexLimit)
{
    // Makes 66000 vertices, more than one mesh may hold and fewer than two full ones, so exactly
    // two meshes are expected. Keep it in that range if the limit changes.
    u32 const triangles = 22000;
    std::ostringstream obj;
    obj << "o big\n";
    for (u32 i = 0; i < 3; ++i)
    {
        // The comparison prints as 0 or 1, giving the points (0, 0, 0), (1, 0, 0) and (2, 1, 0),
        // which do not lie on one line and so span a real triangle.
        obj << "v " << i << " " << (i == 2) << " 0\n";
    }
    for (u32 t = 0; t < triangles; ++t)
    {
        obj << "f 1 2 3\n";
    }
    ASSERT_EQ(0, MakeModel(obj.str(), "")) << m_err.str();
    SmartPtr<BinModelFile> const model = LoadModel("model.binmodel");
    ASSERT_TRUE(model);
    ASSERT_EQ(2u, model->GetMeshCount());
    EXPECT_STREQ("big", model->GetMesh(0)->m_name._GetPtr());
    EXPECT_EQ(Vantle::BinModelWriter::kMaxVerticesPerMesh, model->GetMesh(0)->m_vertices.size());
    EXPECT_STREQ("big.1", model->GetMesh(1)->m_name._GetPtr());
    // The first mesh is filled to the limit and the second takes the rest, so no vertex is lost or
    // repeated at the split.
    EXPECT_EQ(triangles * 3 - Vantle::BinModelWriter::kMaxVerticesPerMesh, model->GetMesh(1)->m_vertices.size());
}

TEST_F(ModelToolTest, AnimationReadsBackWithBonesKeysAndMaterialFrames)
{
    ASSERT_EQ(0, MakeAnimation(kWalk)) << m_err.str();
    SmartPtr<AnimDataFile> const file = LoadAnimation("walk.animdata");
    ASSERT_TRUE(file);
    EXPECT_EQ(3u, file->GetNumFrames());
    auto const& bones = file->GetBoneDefinitions();
    // The source lists two bones, yet three are read back: the scene root takes index 0, which
    // moves Hips to 1 and Spine to 2.
    ASSERT_EQ(3u, bones.size());
    EXPECT_STREQ("Spine", bones[2].m_name._GetPtr());
    EXPECT_EQ(1, bones[2].m_parentIndex);
    // Frames 0 and 2 repeat the same key, so each table holds two values.
    EXPECT_EQ(2u, bones[1].m_track.m_positions.size());
    EXPECT_EQ(2u, bones[2].m_track.m_rotations.size());
    // The same object is filled by both lookups below, so each group of checks refers to the call
    // just before it.
    Vantle::AnimDataBone key;
    ASSERT_TRUE(bones[2].m_track.GetBoneAtFrame(1, key));
    EXPECT_EQ(_Quaternion(0, 0.5f, 0, 0.866f), key.rotation);
    EXPECT_EQ(_Vector3<float>(2, 2, 2), key.scale);
    ASSERT_TRUE(bones[1].m_track.GetBoneAtFrame(2, key));
    EXPECT_EQ(_Vector3<float>(0, 1, 0), key.position);
    // The source gives Hips no scale in any frame, and a missing scale reads back as 1 on each
    // axis.
    EXPECT_EQ(_Vector3<float>(1, 1, 1), key.scale);

    ASSERT_EQ(1u, file->GetMaterialAnimations().size());
    Vantle::AnimatedRendererMaterial const& visor = file->GetMaterialAnimations()[0];
    EXPECT_STREQ("visor", visor.GetName()._GetPtr());
    EXPECT_TRUE(visor.Animates());
    // The source's last frame is empty, so the alpha of 0.5 set in the frame before has to carry
    // over.
    EXPECT_EQ(0.5f, visor.GetMaterial(2)->GetAlpha());
}

TEST_F(ModelToolTest, DumpPrintsWhatTheEngineReads)
{
    ASSERT_EQ(0, MakeModel(kSquareObj, kSquareDescription)) << m_err.str();
    ASSERT_EQ(0, Run({"dump", m_folder / "model.binmodel"})) << m_err.str();
    std::string const modelDump = m_out.str();
    EXPECT_NE(std::string::npos, modelDump.find("static model, 1 meshes")) << modelDump;
    EXPECT_NE(std::string::npos, modelDump.find("mesh 0 \"panel\": 6 vertices, 2 triangles")) << modelDump;
    EXPECT_NE(std::string::npos, modelDump.find("diffuse texture \"textures/paint.tex\"")) << modelDump;
    EXPECT_NE(std::string::npos, modelDump.find("two-sided")) << modelDump;

    ASSERT_EQ(0, MakeAnimation(kWalk)) << m_err.str();
    ASSERT_EQ(0, Run({"dump", m_folder / "walk.animdata"})) << m_err.str();
    std::string const animationDump = m_out.str();
    // The count in the heading leaves out the scene root, while the bone lines keep the engine's
    // indices. That is why Spine is bone 2 in an animation of 2 bones.
    EXPECT_NE(std::string::npos, animationDump.find("animation, 2 bones, 3 frames")) << animationDump;
    EXPECT_NE(std::string::npos, animationDump.find("bone 2 \"Spine\", parent 1 \"Hips\"")) << animationDump;
    EXPECT_NE(std::string::npos, animationDump.find("material animation \"visor\": 3 frames, varies")) << animationDump;

    // This file is readable but is neither format, so the failure must come from its content and
    // not from a missing path.
    WriteFile(m_folder / "garbage.bin", "not a model at all");
    EXPECT_EQ(1, Run({"dump", m_folder / "garbage.bin"}));
    EXPECT_NE(std::string::npos, m_err.str().find("not a model or animation file")) << m_err.str();
}

TEST_F(ModelToolTest, EveryCutOfAModelIsRejectedOrReadWithinItsBytes)
{
    ASSERT_EQ(0, MakeModel(kSquareObj, kSquareDescription)) << m_err.str();
    std::string const bytes = ReadFile(m_folder / "model.binmodel");
    // The position is the length that is kept, running from 0 to one byte short of the full size.
    // The undamaged file is therefore not among the cuts counted here.
    std::size_t const loaded = LoadEveryChange(
        bytes, bytes.size(), [](std::string const& full, std::size_t size) { return full.substr(0, size); },
        [](char const* name) { return bool(LoadModel(name)); });
    // Only cuts at (or up to four bytes past) a chunk's end load; most cuts fall inside a chunk.
    EXPECT_LT(loaded, bytes.size() / 4);
    // A cut inside the vertex records is refused, not read past the end.
    std::size_t const vertices = bytes.find("verts");
    ASSERT_NE(std::string::npos, vertices);
    PutInMemory("changed.file", bytes.substr(0, vertices + 6 + 8 + 100));
    EXPECT_FALSE(LoadModel("changed.file"));
    // Loading the full bytes by the same route shows that the refusal above was due to the cut and
    // not to the in-memory file.
    PutInMemory("changed.file", bytes);
    EXPECT_TRUE(LoadModel("changed.file"));
}

TEST_F(ModelToolTest, EveryBitFlipOfAModelIsRejectedOrReadWithinItsBytes)
{
    ASSERT_EQ(0, MakeModel(kSquareObj, kSquareDescription)) << m_err.str();
    std::string const bytes = ReadFile(m_folder / "model.binmodel");
    std::size_t const loaded = LoadEveryChange(
        bytes, bytes.size() * 8,
        [](std::string const& full, std::size_t bit) {
            std::string changed = full;
            // Flips one bit per variant. Bit 13, for example, is in byte 13 / 8 = 1 and has the
            // mask 1 << (13 % 8) = 0x20.
            changed[bit / 8] = char(changed[bit / 8] ^ (1 << (bit % 8)));
            return changed;
        },
        [](char const* name) {
            SmartPtr<BinModelFile> const model = LoadModel(name);
            if (model)
            {
                // Walks the vertices of a model that loaded despite its damage, so that wrong
                // counts or sizes would show up in use and not just while loading.
                model->TranslateVertsBySceneMatrix();
            }
            return bool(model);
        });
    // Flips inside float values still load; flips in keys, lengths and counts do not.
    EXPECT_GT(loaded, 0u);
    // The exact number depends on the layout of the file, so the test only asks that some flips
    // load and some are refused.
    EXPECT_LT(loaded, bytes.size() * 8);
}

TEST_F(ModelToolTest, EveryCutAndBitFlipOfAnAnimationIsRejectedOrReadWithinItsBytes)
{
    ASSERT_EQ(0, MakeAnimation(kWalk)) << m_err.str();
    std::string const bytes = ReadFile(m_folder / "walk.animdata");
    auto const load = [](char const* name) {
        SmartPtr<AnimDataFile> const file = LoadAnimation(name);
        if (file)
        {
            for (auto const& material : file->GetMaterialAnimations())
            {
                // The result is dropped on purpose. The call makes the loaded animation look up a
                // frame from data that may be damaged.
                material.GetMaterial(0);
            }
        }
        return bool(file);
    };
    // The count is ignored here: this pass only has to get through each cut without a bad memory
    // access.
    LoadEveryChange(
        bytes, bytes.size(), [](std::string const& full, std::size_t size) { return full.substr(0, size); }, load);
    std::size_t const flipped = LoadEveryChange(
        bytes, bytes.size() * 8,
        [](std::string const& full, std::size_t bit) {
            std::string changed = full;
            changed[bit / 8] = char(changed[bit / 8] ^ (1 << (bit % 8)));
            return changed;
        },
        load);
    EXPECT_LT(flipped, bytes.size() * 8);
    // Puts the undamaged bytes back under the same name, which proves that this route can load a
    // good animation.
    PutInMemory("changed.file", bytes);
    EXPECT_TRUE(LoadAnimation("changed.file"));
}

TEST_F(ModelToolTest, BundleModelSourcesMakeModelsTheEngineLoads)
{
    struct Source
    {
        char const* name;
        u32 meshes;
    };
    // Each entry pairs the shared base name of an .obj and a .json source with the number of
    // meshes its model must have, so a source that gains or loses a mesh needs its number changed
    // here.
    for (Source const& source : {Source{"mapBase0", 2}, Source{"robotSegment", 2}, Source{"building", 2}})
    {
        SCOPED_TRACE(source.name);
        std::string const base = std::string(VANTLE_DATA_DIR) + "/models/sources/" + source.name;
        std::string const output = std::string(source.name) + ".binmodel";
        ASSERT_EQ(0, Run({"model", m_folder / output, base + ".obj", base + ".json"})) << m_err.str();
        SmartPtr<BinModelFile> const model = LoadModel(output.c_str());
        ASSERT_TRUE(model);
        EXPECT_EQ(source.meshes, model->GetMeshCount());
        for (u32 i = 0; i < model->GetMeshCount(); ++i)
        {
            // A mesh without triangles would still be counted above, so each one is checked for
            // content too.
            EXPECT_GT(model->GetMesh(i)->GetTriangleCount(), 0u);
        }
    }
}

TEST_F(ModelToolTest, BadSourcesFailWithAMessage)
{
    struct Case
    {
        char const* name;
        char const* obj;
        char const* description;
        char const* message;
    };
    // Messages give line numbers counted from 1. Face indices also start at 1, so 0 names nothing,
    // and neither does 3 when only two vertices exist. The long index does not fit an integer and
    // must be refused instead of wrapping round to a valid one, and 1e99 is too large for a float.
    // The rows with a description use the good square mesh, so the description alone is at fault.
    Case const cases[] = {
        {"index past the vertices", "v 0 0 0\nv 1 0 0\nf 1 2 3\n", "", "line 3: \"3\" names no vertex"},
        {"zero index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "", "line 4"},
        {"huge index", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 99999999999999999999999\n", "", "names no vertex"},
        {"not a number", "v 0 zero 0\n", "", "line 1: \"zero\" is not a number"},
        {"overflowing number", "v 1e99 0 0\n", "", "is not a number"},
        {"two corners", "v 0 0 0\nv 1 0 0\nf 1 2\n", "", "a face needs three corners"},
        {"material of the wrong shape", kSquareObj, R"({"materials": {"paint": {"diffuse": 3}}})", "\"diffuse\" needs"},
        {"data key without a prefix", kSquareObj, R"({"materials": {"paint": {"data": {"alpha": 1}}}})", "has no value prefix"},
        {"matrix of eleven numbers", kSquareObj, R"({"meshes": {"panel": {"matrix": [1,2,3,4,5,6,7,8,9,10,11]}}})",
         "needs 12 numbers"},
        {"not JSON", kSquareObj, "{", "not a JSON object"},
        {"no faces", "this is not a mesh\nv 0 0 0\n", "", "no faces: not an OBJ mesh"},
    };
    for (Case const& item : cases)
    {
        SCOPED_TRACE(item.name);
        // The exit code is the same for each row, so the message is what shows that the intended
        // check refused the source.
        EXPECT_EQ(1, MakeModel(item.obj, item.description));
        EXPECT_NE(std::string::npos, m_err.str().find(item.message)) << m_err.str();
    }
    // This bone has a name but no parent. The second animation is complete in that respect but
    // gives two keys in a frame for its single bone.
    EXPECT_EQ(1, MakeAnimation(R"({"bones": [{"name": "Hips"}]})"));
    EXPECT_NE(std::string::npos, m_err.str().find("a bone needs")) << m_err.str();
    EXPECT_EQ(1, MakeAnimation(R"({"bones": [{"name": "Hips", "parent": "-sceneroot-"}], "frames": [[{}, {}]]})"));
    EXPECT_NE(std::string::npos, m_err.str().find("frame 0 needs one key per bone")) << m_err.str();
}

TEST_F(ModelToolTest, HelpPrintsTheUsageAndUnknownCommandsFail)
{
    EXPECT_EQ(0, Run({"--help"}));
    EXPECT_NE(std::string::npos, m_out.str().find("usage: modeltool model")) << m_out.str();
    // A missing or unknown command ends with 2, while a correct command whose source does not
    // exist ends with 1.
    EXPECT_EQ(2, Run({}));
    EXPECT_EQ(2, Run({"convert", "a", "b"}));
    EXPECT_EQ(1, Run({"model", m_folder / "x.binmodel", m_folder / "missing.obj"}));
    EXPECT_NE(std::string::npos, m_err.str().find("missing.obj: no such file")) << m_err.str();
}

} // namespace ModelToolTestLocal
} // namespace
