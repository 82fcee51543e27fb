#include "scene/materials/GameScene_Hazeland_CoreMaterial_Skinmodel.h"

#include "core/math/Colour.h"
#include "renderer/DisplayManager.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/GLES2Uniform.h"
#include "scene/DrawSurface_Ref.h"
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

const int kInfluences = 3;
const float kWireframeColour[4] = {0.5f, 0.8f, 0.7f, 1.0f};
const GLsizei kStride = GLsizei(sizeof(GPUVertex));

const void* Offset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

// Points an attribute of the bound program at the bound vertex buffer and enables it.
void SetAttribute(int location, GLint size, std::size_t offset)
{
    if (location < 0)
    {
        return;
    }
    glEnableVertexAttribArray(GLuint(location));
    glVertexAttribPointer(GLuint(location), size, GL_FLOAT, GL_FALSE, kStride, Offset(offset));
}

int AttributeLocation(Vantle::GLES2Uniform const* attribute)
{
    return attribute != nullptr ? attribute->m_location : -1;
}

void AddNumberedDefine(Vantle::DefineList& defines, char const* prefix, long value)
{
    char line[64];
    std::snprintf(line, sizeof(line), "%s%ld", prefix, value);
    defines.Add(line);
}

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

GameScene_Hazeland_CoreMaterial_Skinmodel::GameScene_Hazeland_CoreMaterial_Skinmodel(RendererMaterial const& source,
                                                                                     unsigned levelsBelow)
    : DeviceResource<DisplayManager>(int(levelsBelow) + 1), m_drawSurface(nullptr), m_vertexBuffer(0),
      m_indexBuffer(0), m_lineIndexBuffer(0), m_bonesUsed(0), m_buffersCreated(false), m_linesCreated(false)
{
    Register();
    source.MemberCopyTo(*this, true);
}

GameScene_Hazeland_CoreMaterial_Skinmodel::~GameScene_Hazeland_CoreMaterial_Skinmodel()
{
    // Buffers outlive nothing that drew them: a removed model's surfaces must not leak GPU memory.
    DeleteVBO();
}

void GameScene_Hazeland_CoreMaterial_Skinmodel::Render(RenderPass pass, Renderer::Scenegraph* scenegraph,
                                                       Renderer::DrawSurface_Ref* surface)
{
    if (scenegraph->drawSkinModels)
    {
        RenderVantleMaterial(pass, scenegraph, surface);
    }
}

bool GameScene_Hazeland_CoreMaterial_Skinmodel::RefreshShaders(bool force, bool deferPrograms)
{
    return RefreshDirtyShaders(force, deferPrograms);
}

void GameScene_Hazeland_CoreMaterial_Skinmodel::DeleteVBO()
{
    DeleteMeshBuffers(m_vertexBuffer, m_indexBuffer, m_lineIndexBuffer, m_buffersCreated, m_linesCreated);
}

void GameScene_Hazeland_CoreMaterial_Skinmodel::CalculateShaderDefines()
{
    for (int pass = 0; pass < kPassCount; ++pass)
    {
        DefineList defines;
        BuildPassDefines(RenderPass(pass), defines);
        m_variants[pass].defines = defines;
    }
}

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

SkinModelFile::SkinModelFileMesh* GameScene_Hazeland_CoreMaterial_Skinmodel::GetMesh() const
{
    if (m_drawSurface == nullptr || m_drawSurface->m_owner == nullptr)
    {
        return nullptr;
    }
    SmartPtr<SkinModelFile> const& file = m_drawSurface->m_owner->GetModelFile();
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
        m_buffersCreated = true;
        if (mesh != nullptr)
        {
            m_stagedVertices.resize(mesh->m_vertices.size());
            for (std::size_t i = 0; i < mesh->m_vertices.size(); ++i)
            {
                m_stagedVertices[i].Eat(mesh->m_vertices[i]);
            }
            GLsizeiptr const vertexBytes = GLsizeiptr(m_stagedVertices.size() * sizeof(VertexFormat));
            GLsizeiptr const indexBytes = GLsizeiptr(mesh->m_indices.size() * sizeof(u16));
            glGenBuffers(1, &m_vertexBuffer);
            glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
            glBufferData(GL_ARRAY_BUFFER, vertexBytes, m_stagedVertices.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &m_indexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, mesh->m_indices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexDataUploadCount, 1);
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_IndexDataUploadCount, 1);
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexDataUploadBytes, u32(vertexBytes));
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_IndexDataUploadBytes, u32(indexBytes));
        }
        // Materials prepared off the render thread get their programs here.
        RefreshShaders(true, false);
    }
    if (pass == RenderPass_Wireframe && !m_linesCreated)
    {
        m_linesCreated = true;
        std::vector<u16> lines;
        if (mesh != nullptr)
        {
            for (std::unique_ptr<BoneBatch>& batch : mesh->m_batches)
            {
                batch->lineFirstIndex = u32(lines.size());
                u32 const end = batch->firstIndex + batch->indexCount;
                for (u32 i = batch->firstIndex; i + 3 <= end && i + 3 <= mesh->m_indices.size(); i += 3)
                {
                    u16 const a = mesh->m_indices[i];
                    u16 const b = mesh->m_indices[i + 1];
                    u16 const c = mesh->m_indices[i + 2];
                    AppendTriangleLines(a, b, c, SkinmodelMaterialLocal::Position(*mesh, a),
                                        SkinmodelMaterialLocal::Position(*mesh, b),
                                        SkinmodelMaterialLocal::Position(*mesh, c), lines);
                }
                batch->lineIndexCount = u32(lines.size()) - batch->lineFirstIndex;
            }
        }
        glGenBuffers(1, &m_lineIndexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_lineIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(lines.size() * sizeof(u16)), lines.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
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
    if (pass < 0 || pass >= kPassCount)
    {
        return;
    }
    if (GetNumCompiledOmniLights() != GetNumOmniLights())
    {
        RefreshShaders(false, false);
    }
    CreateBuffers(scenegraph, pass);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_SkinModelSurfs, 1);

    SetDepthAndBlending(pass);
    GLES2ShaderManager* manager = GLES2ShaderManager::GetInstance();
    manager->SetProjectionMatrix(&scenegraph->GetProjection());
    manager->SetViewMatrix(&scenegraph->GetView());
    manager->SetWorldMatrix(&surface->world);
    DisplayManager::GetInstance()->SetDrawColour(Colour::White);

    ShaderVariant const& variant = m_variants[pass];
    if (variant.program == nullptr)
    {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    if (manager->BindProgram(PROGRAM_INDEX(variant.program->GetIndex())))
    {
        scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_Shaders, 1);
    }
    BindMaterialTextures(variant, scenegraph);
    SetMaterialUniforms(variant, scenegraph, surface);

    GLES2Program const& program = *variant.program;
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_UV), 2, offsetof(VertexFormat, uv));
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_VERTEXCOLOUR), 4, offsetof(VertexFormat, colour));
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_BONEINDEXS), 3, offsetof(VertexFormat, bones));
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_BONEWEIGHTS), 3, offsetof(VertexFormat, weights));
    // A program asking for tangents gets the normal: the skinned vertex carries no tangent frame.
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_TANGENT), 3, offsetof(VertexFormat, normal));
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_BITANGENT), 3, offsetof(VertexFormat, normal));
    int const positionLocation = AttributeLocation(variant.Get(Uniform_BonePos0));
    int const normalLocation = AttributeLocation(variant.Get(Uniform_BoneNorm0));
    SetAttribute(positionLocation, 3, offsetof(VertexFormat, position));
    SetAttribute(normalLocation, 3, offsetof(VertexFormat, normal));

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
        for (std::unique_ptr<BoneBatch> const& batch : mesh->m_batches)
        {
            pose->GenerateSubset(batch->palette);
            if (!pose->m_subset.empty())
            {
                GLES2Uniform::SetGLUniformCheckedMatrix4fv(bones, static_cast<unsigned long>(pose->m_subset.size()),
                                                           GL_FALSE, pose->m_subset[0].m);
            }
            u32 const first = lines ? batch->lineFirstIndex : batch->firstIndex;
            u32 const count = lines ? batch->lineIndexCount : batch->indexCount;
            glDrawElements(lines ? GL_LINES : GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_SHORT,
                           Offset(std::size_t(first) * sizeof(u16)));
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_DrawCalls, 1);
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexCount, count);
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_Triangles, count / 3);
        }
    }
    if (positionLocation >= 0)
    {
        glDisableVertexAttribArray(GLuint(positionLocation));
    }
    if (normalLocation >= 0)
    {
        glDisableVertexAttribArray(GLuint(normalLocation));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ClearTextureBinds();
}

void GameScene_Hazeland_CoreMaterial_Skinmodel::DeviceLost(DisplayManager*)
{
    m_dirty = true;
    ForgetPrograms();
    DeleteVBO();
}

void GameScene_Hazeland_CoreMaterial_Skinmodel::DeviceReset(DisplayManager*) {}

float GameScene_Hazeland_CoreMaterial_Skinmodel::DeviceResetGetTimeEstimate()
{
    return 0.0f;
}

} // namespace Vantle
