/*
 * Draws a skinned model's surface with OpenGL ES 2, one indexed draw per bone batch. The first
 * draw packs the mesh into GPU vertices, uploads them and has the programs built from the defines
 * made for each pass; the first wireframe draw adds a line index buffer. Each draw then binds the
 * vertex layout, and for every batch asks the owner's final pose for that batch's matrices,
 * uploads them and draws. The packed vertices stay in memory, because the statistics and the
 * fragment count, which repeats the skinning on the CPU, read them later.
 */
#include "scene/materials/GameScene_Hazeland_CoreMaterial_Skinmodel.h"

#include "renderer/DisplayManager.h"
#include "renderer/FragmentCounter.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/GLES2Uniform.h"
#include "scene/Scenegraph.h"
#include "scene/skinned/AnimationPose.h"
#include "scene/skinned/GameSkinModel.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdio>
#include <memory>

namespace
{
namespace SkinmodelMaterialLocal
{
using Vantle::GameScene_Hazeland_CoreMaterial_Skinmodel;
typedef GameScene_Hazeland_CoreMaterial_Skinmodel::VertexFormat GPUVertex;

// Tied to the three-element weights and bones arrays of VertexFormat and to the component counts
// given to the bone attributes, so these have to change together.
const int kInfluences = 3;
const float kWireframeColour[4] = {0.5f, 0.8f, 0.7f, 1.0f};
const int kStride = int(sizeof(GPUVertex));

// The prefix brings its own separator: "MAX_BONES_TOTAL " with 64 gives a name and a value, while
// "BONEWEIGHTS_USED_" with 3 gives the single name BONEWEIGHTS_USED_3. The longest prefix used
// here has 17 characters, so any long fits in the buffer.
void AddNumberedDefine(Vantle::DefineList& defines, char const* prefix, long value)
{
    char line[64];
    std::snprintf(line, sizeof(line), "%s%ld", prefix, value);
    defines.Add(line);
}

// The index is not checked, so it must be below the mesh's vertex count.
_Vector3<float> Position(Vantle::SkinModelFile::SkinModelFileMesh const& mesh, u16 index)
{
    float const* p = mesh.m_vertices[index].position;
    return _Vector3<float>(p[0], p[1], p[2]);
}
} // namespace SkinmodelMaterialLocal
} // namespace

namespace Vantle
{

void GameScene_Hazeland_CoreMaterial_Skinmodel::VertexFormat::Eat(
    SkinModelFile::SkinModelFileMesh::SkinModelVertex const& source)
{
    *this = VertexFormat();
    for (int i = 0; i < 3; ++i)
    {
        position[i] = source.position[i];
        normal[i] = source.normal[i];
    }
    std::size_t const influences = source.influences.size();
    // Influences past the third are left out and the kept weights are copied as they stand. A
    // vertex with fewer keeps the zeros from the reset above, and a zero weight adds nothing to
    // the skinned position.
    for (std::size_t i = 0; i < influences && i < std::size_t(SkinmodelMaterialLocal::kInfluences); ++i)
    {
        weights[i] = source.influences[i].weight;
        bones[i] = float(source.influences[i].bone);
    }
    colour[0] = source.r;
    colour[1] = source.g;
    colour[2] = source.b;
    colour[3] = source.a;
    uv[0] = source.u;
    uv[1] = source.v;
}

GameScene_Hazeland_CoreMaterial_Skinmodel::GameScene_Hazeland_CoreMaterial_Skinmodel(RendererMaterial const& source)
    : GameScene_Hazeland_CoreMaterial_Skinmodel(source, 0)
{
}

// The base is given the number of construction levels, this one included: a class deriving
// directly with levelsBelow 1 makes it 2.
GameScene_Hazeland_CoreMaterial_Skinmodel::GameScene_Hazeland_CoreMaterial_Skinmodel(RendererMaterial const& source,
                                                                                     unsigned levelsBelow)
    : DeviceResource<DisplayManager>(int(levelsBelow) + 1), m_drawSurface(nullptr), m_bonesUsed(0)
{
    Register();
    source.MemberCopyTo(*this, true);
}

// RenderVantleMaterial is virtual, so a derived material that replaces the drawing still obeys
// this switch.
void GameScene_Hazeland_CoreMaterial_Skinmodel::Render(RenderPass pass, Renderer::Scenegraph* scenegraph,
                                                       Renderer::DrawSurface_Ref* surface)
{
    if (scenegraph->drawSkinModels)
    {
        RenderVantleMaterial(pass, scenegraph, surface);
    }
}

void GameScene_Hazeland_CoreMaterial_Skinmodel::CalculateShaderDefines()
{
    for (int pass = 0; pass < kPassCount; ++pass)
    {
        // A fresh list for each pass, so calculating again replaces the old defines instead of
        // adding to them.
        DefineList defines;
        BuildPassDefines(RenderPass(pass), defines);
        m_variants[pass].defines = defines;
    }
}

// Reads the bone count, textures and alpha test as they are now. SetBonesUsed only stores its
// number, so a change made afterwards shows up in the defines only when they are calculated again.
void GameScene_Hazeland_CoreMaterial_Skinmodel::BuildPassDefines(RenderPass pass, DefineList& defines)
{
    using SkinmodelMaterialLocal::AddNumberedDefine;
    long const maxBones = GLES2ShaderManager::GetInstance()->GetMaximumBoneCount();
    switch (pass)
    {
    case RenderPass_ForwardLit:
        if (m_bonesUsed != 0)
        {
            defines.Add("USE_SKINNING");
            AddNumberedDefine(defines, "BONEWEIGHTS_USED_", long(m_bonesUsed));
        }
        if (m_diffuseTexture)
        {
            defines.Add("USE_DIFFUSE_TEXTURE");
        }
        AddNumberedDefine(defines, "MAX_BONES_TOTAL ", maxBones);
        AddSurfaceShadingDefines(defines);
        AddOmniLightDefines(defines);
        break;
    // Leaves out the shading and light defines of the lit pass, but keeps skinning so that the
    // depth matches the deformed shape.
    case RenderPass_DepthMap:
        AddNumberedDefine(defines, "MAX_BONES_TOTAL ", maxBones);
        if (m_useAlphaTest)
        {
            defines.Add("USE_ALPHA_TEST");
        }
        if (m_bonesUsed != 0)
        {
            defines.Add("USE_SKINNING");
            AddNumberedDefine(defines, "BONEWEIGHTS_USED_", long(m_bonesUsed));
        }
        defines.Add("USE_DEPTH_RENDERING");
        if (m_diffuseTexture)
        {
            defines.Add("USE_DIFFUSE_TEXTURE");
        }
        break;
    // Takes no texture define: the lines get one fixed colour, set as a uniform in
    // RenderVantleMaterial.
    case RenderPass_Wireframe:
        AddNumberedDefine(defines, "MAX_BONES_TOTAL ", maxBones);
        if (m_bonesUsed != 0)
        {
            defines.Add("USE_SKINNING");
            AddNumberedDefine(defines, "BONEWEIGHTS_USED_", long(m_bonesUsed));
        }
        defines.Add("USE_WIREFRAME");
        break;
    }
}

// Null also covers a surface without an owner, an owner without a model file and a mesh index out
// of range. CreateBuffers then uploads no mesh, and RenderVantleMaterial issues no draw.
SkinModelFile::SkinModelFileMesh* GameScene_Hazeland_CoreMaterial_Skinmodel::GetMesh() const
{
    if (m_drawSurface == nullptr || m_drawSurface->m_owner == nullptr)
    {
        return nullptr;
    }
    SmartPtr<SkinModelFile> const& file = m_drawSurface->m_owner->GetModelFile();
    // The index is signed, so negative values are ruled out before it is converted to unsigned for
    // the comparison.
    if (!file || m_drawSurface->m_meshIndex < 0 || u32(m_drawSurface->m_meshIndex) >= file->GetMeshCount())
    {
        return nullptr;
    }
    return file->GetMesh(u32(m_drawSurface->m_meshIndex));
}

void GameScene_Hazeland_CoreMaterial_Skinmodel::CreateBuffers(Renderer::Scenegraph* scenegraph, RenderPass pass)
{
    SkinModelFile::SkinModelFileMesh* mesh = GetMesh();
    if (!m_buffersCreated)
    {
        // Set even when there is no mesh, so the attempt is not repeated at each draw; the
        // programs are still built in that case.
        m_buffersCreated = true;
        if (mesh != nullptr)
        {
            PackVertices(mesh->m_vertices, m_stagedVertices);
            CreateMeshBuffers(scenegraph, m_stagedVertices.data(), m_stagedVertices.size() * sizeof(VertexFormat),
                              mesh->m_indices.data(), mesh->m_indices.size() * sizeof(u16));
        }
        // Materials prepared off the render thread get their programs here.
        RefreshShaders(true, false);
    }
    // Line indices are built only once a wireframe pass asks for them, so other draws never pay
    // for them.
    if (pass == RenderPass_Wireframe && !m_linesCreated)
    {
        m_linesCreated = true;
        std::vector<u16> lines;
        if (mesh != nullptr)
        {
            for (std::unique_ptr<BoneBatch>& batch : mesh->m_batches)
            {
                // Each batch gets its own range in the one shared line list. The range is stored
                // in the model file's batch, not in this material.
                batch->lineFirstIndex = u32(lines.size());
                u32 const end = batch->firstIndex + batch->indexCount;
                // Stops before an incomplete triangle and before the end of the index list. With
                // firstIndex 6 and indexCount 7 the end is 13: triangles start at 6 and 9, and the
                // index at 12 is left over.
                for (u32 i = batch->firstIndex; i + 3 <= end && i + 3 <= mesh->m_indices.size(); i += 3)
                {
                    u16 const a = mesh->m_indices[i];
                    u16 const b = mesh->m_indices[i + 1];
                    u16 const c = mesh->m_indices[i + 2];
                    AppendTriangleLines(a, b, c, SkinmodelMaterialLocal::Position(*mesh, a),
                                        SkinmodelMaterialLocal::Position(*mesh, b),
                                        SkinmodelMaterialLocal::Position(*mesh, c), lines);
                }
                // Measured by how much the list grew, so it is right however many lines
                // AppendTriangleLines adds for a triangle.
                batch->lineIndexCount = u32(lines.size()) - batch->lineFirstIndex;
            }
        }
        CreateLineIndexBuffer(lines);
    }
    // Counted at every draw, not just at the upload, so the totals reflect the data used by the
    // surfaces drawn.
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_TotalVertexData,
                             u32(m_stagedVertices.size() * sizeof(VertexFormat)));
    if (mesh != nullptr)
    {
        scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_TotalIndexData, u32(mesh->m_indices.size() * sizeof(u16)));
    }
}

void GameScene_Hazeland_CoreMaterial_Skinmodel::RenderVantleMaterial(RenderPass pass, Renderer::Scenegraph* scenegraph,
                                                                     Renderer::DrawSurface_Ref* surface)
{
    using namespace SkinmodelMaterialLocal;
    if (!BeginRender(pass))
    {
        return;
    }
    // Has to come before BeginPassDraw, which hands back the variant whose program this call may
    // just have built.
    CreateBuffers(scenegraph, pass);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_SkinModelSurfs, 1);

    ShaderVariant const* prepared = BeginPassDraw(pass, scenegraph, surface);
    if (prepared == nullptr)
    {
        return;
    }
    ShaderVariant const& variant = *prepared;
    // OpenGL ES ties an attribute pointer to the array buffer bound at the moment it is set, so
    // this binding must precede the attribute calls below.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    GLES2Program const& program = *variant.program;
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_UV), 2, kStride, offsetof(VertexFormat, uv));
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_VERTEXCOLOUR), 4, kStride,
                          offsetof(VertexFormat, colour));
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_BONEINDEXS), 3, kStride,
                          offsetof(VertexFormat, bones));
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_BONEWEIGHTS), 3, kStride,
                          offsetof(VertexFormat, weights));
    // A program asking for tangents gets the normal: the skinned vertex carries no tangent frame.
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_TANGENT), 3, kStride,
                          offsetof(VertexFormat, normal));
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_BITANGENT), 3, kStride,
                          offsetof(VertexFormat, normal));
    // Position and normal are looked up in the variant rather than in the program's fixed slots,
    // so their locations can differ between variants.
    int const positionLocation = variant.GetLocation(Uniform_BonePos0);
    int const normalLocation = variant.GetLocation(Uniform_BoneNorm0);
    EnableVertexAttribute(positionLocation, 3, kStride, offsetof(VertexFormat, position));
    EnableVertexAttribute(normalLocation, 3, kStride, offsetof(VertexFormat, normal));

    SkinModelFile::SkinModelFileMesh* mesh = GetMesh();
    AnimationPose* pose = m_drawSurface != nullptr && m_drawSurface->m_owner != nullptr
                              ? m_drawSurface->m_owner->m_finalPose.Get()
                              : nullptr;
    GLES2Uniform const* bones = variant.Get(Uniform_BoneMats);
    // Palettes come from the render bones of this frame's final pose: without them nothing is drawn.
    if (mesh != nullptr && pose != nullptr && pose->m_renderBuilt && bones != nullptr && bones->m_location >= 0)
    {
        bool const lines = pass == RenderPass_Wireframe && m_linesCreated;
        if (lines)
        {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_lineIndexBuffer);
            GLES2Uniform::SetGLUniformChecked4fv(variant.Get(Uniform_MaterialColour), 1, kWireframeColour);
        }
        else
        {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
        }
        // The subset lives in the pose and is replaced for each batch, so generating, uploading
        // and drawing must finish for one batch before the next begins. The bone numbers in the
        // vertices index this small palette, not the whole skeleton.
        for (std::unique_ptr<BoneBatch> const& batch : mesh->m_batches)
        {
            pose->GenerateSubset(batch->palette);
            // An empty subset has no first matrix to point at, so the upload is left out.
            if (!pose->m_subset.empty())
            {
                GLES2Uniform::SetGLUniformCheckedMatrix4fv(bones, static_cast<unsigned long>(pose->m_subset.size()),
                                                           GL_FALSE, pose->m_subset[0].m);
            }
            u32 const first = lines ? batch->lineFirstIndex : batch->firstIndex;
            u32 const count = lines ? batch->lineIndexCount : batch->indexCount;
            // Only triangles are counted: CountFragments reads the batch's triangle range, which
            // does not describe the wireframe lines.
            if (!lines)
            {
                CountFragments(*mesh, *batch, pose->m_subset.empty() ? nullptr : &pose->m_subset[0],
                               pose->m_subset.size(), surface->world, scenegraph);
            }
            // The last argument is a byte offset into the bound index buffer: a first index of 300
            // becomes 600, since each index takes two bytes.
            glDrawElements(lines ? GL_LINES : GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_SHORT,
                           BufferOffset(std::size_t(first) * sizeof(u16)));
            CountDraw(scenegraph, count);
        }
    }
    // Reached also when nothing was drawn, so the two arrays enabled above do not stay on for
    // whatever is drawn next.
    DisableVertexAttribute(positionLocation);
    DisableVertexAttribute(normalLocation);
    EndPassDraw();
}

void GameScene_Hazeland_CoreMaterial_Skinmodel::CountFragments(SkinModelFile::SkinModelFileMesh const& mesh,
                                                                BoneBatch const& batch,
                                                                _Matrix44<float> const* palette,
                                                                std::size_t paletteSize,
                                                                _Matrix44<float> const& world,
                                                                Renderer::Scenegraph* scenegraph)
{
    FragmentCounter& fragments = FragmentCounter::GetInstance();
    // Leaves before any skinning while the counter is off, as this work is done on the CPU for
    // each batch. The range test keeps the iterators below inside the index list.
    if (!fragments.IsEnabled() || batch.firstIndex + batch.indexCount > mesh.m_indices.size())
    {
        return;
    }
    // The batch's vertices skinned as the vertex program skins them: the weighted sum of their
    // bones' matrices from the palette.
    std::vector<u16> indices(mesh.m_indices.begin() + batch.firstIndex,
                             mesh.m_indices.begin() + batch.firstIndex + batch.indexCount);
    // Sized for the whole mesh although only this batch's vertices are filled, so the mesh's own
    // indices can be passed on without renumbering. Being a member, it can reuse its storage from
    // one batch to the next.
    m_skinnedPositions.assign(m_stagedVertices.size() * 3, 0.0f);
    for (u16 index : indices)
    {
        // One index outside the staged vertices drops the count for the whole batch, since nothing
        // has been handed to the counter yet.
        if (index >= m_stagedVertices.size())
        {
            return;
        }
        VertexFormat const& vertex = m_stagedVertices[index];
        float* out = &m_skinnedPositions[std::size_t(index) * 3];
        // A vertex shared by several triangles comes up once for each of them. Starting again from
        // zero makes every visit give the same position instead of adding to the last one.
        out[0] = out[1] = out[2] = 0.0f;
        for (int influence = 0; influence < 3; ++influence)
        {
            // Bone numbers are stored as floats, so adding a half before truncating rounds to the
            // nearest: 2.9999 gives 3, not 2.
            std::size_t const bone = std::size_t(vertex.bones[influence] + 0.5f);
            float const weight = vertex.weights[influence];
            if (weight == 0.0f || bone >= paletteSize)
            {
                continue;
            }
            float const* m = palette[bone].m;
            float const* p = vertex.position;
            for (int k = 0; k < 3; ++k)
            {
                // The position is a row vector with the translation in elements 12 to 14. For x =
                // 2 and two bones of weight 0.5, one the identity and the other moving x by 4, the
                // sum is 0.5 * 2 + 0.5 * 6 = 4.
                out[k] += weight * (p[0] * m[k] + p[1] * m[4 + k] + p[2] * m[8 + k] + m[12 + k]);
            }
        }
    }
    // With row vectors the leftmost matrix applies first: world, then view, then projection. The
    // blend state is read as it stands now, so the count belongs inside the pass, before
    // EndPassDraw.
    fragments.AddTriangles(m_skinnedPositions.data(), 3 * sizeof(float), indices.data(), indices.size(),
                           world * scenegraph->GetView() * scenegraph->GetProjection(),
                           DisplayManager::GetInstance()->GetAlphaBlend(), CulledWinding());
}

// Programs and buffers made on the lost device are of no use on the next one. The mesh itself
// stays in the model file, and CreateBuffers can pack and upload it again from there.
void GameScene_Hazeland_CoreMaterial_Skinmodel::DeviceLost(DisplayManager*)
{
    m_dirty = true;
    ForgetPrograms();
    DeleteVBO();
}

} // namespace Vantle
