#include "scene/materials/Hazeland_CoreMaterial_Static.h"

#include "core/math/Colour.h"
#include "renderer/DisplayManager.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/GLES2Uniform.h"
#include "scene/DrawSurface_Ref.h"
#include "scene/GameBinModel.h"
#include "scene/Scenegraph.h"

#include <GLES2/gl2.h>

#include <cstddef>

namespace
{
namespace StaticMaterialLocal
{
using Vantle::Hazeland_CoreMaterial_Static;
typedef Hazeland_CoreMaterial_Static::VertexFormat GPUVertex;
typedef Vantle::BinModelFile::BinModelFileMesh Mesh;

const float kWireframeColour[4] = {0.5f, 0.8f, 0.6f, 1.0f};
const GLsizei kStride = GLsizei(sizeof(GPUVertex));
/// Two lines, four indices, stand for each triangle in the wireframe.
const u32 kLineIndicesPerTriangle = 4;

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

/// Indices in one of the mesh's eight triangle orders.
u32 OrderIndexCount(Mesh const& mesh)
{
    return u32(mesh.m_sortedFaces.m_octantLists[0].size());
}
} // namespace StaticMaterialLocal
} // namespace

namespace Vantle
{

void Hazeland_CoreMaterial_Static::VertexFormat::Eat(BinModelFile::BinModelFileMesh::Vertex const& source)
{
    position[0] = source.position.x;
    position[1] = source.position.y;
    position[2] = source.position.z;
    normal[0] = source.normal.x;
    normal[1] = source.normal.y;
    normal[2] = source.normal.z;
    colour[0] = source.r;
    colour[1] = source.g;
    colour[2] = source.b;
    colour[3] = source.a;
    uv[0] = source.u;
    uv[1] = source.v;
}

Hazeland_CoreMaterial_Static::Hazeland_CoreMaterial_Static(RendererMaterial const& source)
    : m_drawSurface(nullptr), m_vertexBuffer(0), m_indexBuffer(0), m_lineIndexBuffer(0), m_buffersCreated(false),
      m_linesCreated(false)
{
    Register();
    source.MemberCopyTo(*this, true);
}

Hazeland_CoreMaterial_Static::~Hazeland_CoreMaterial_Static()
{
    // A removed model's surfaces must not leak GPU memory.
    DeleteVBO();
}

void Hazeland_CoreMaterial_Static::Render(RenderPass pass, Renderer::Scenegraph* scenegraph,
                                          Renderer::DrawSurface_Ref* surface)
{
    if (scenegraph->drawStaticModels)
    {
        RenderVantleMaterial(pass, scenegraph, surface);
    }
}

bool Hazeland_CoreMaterial_Static::RefreshShaders(bool force, bool deferPrograms)
{
    return RefreshDirtyShaders(force, deferPrograms);
}

void Hazeland_CoreMaterial_Static::DeleteVBO()
{
    DeleteMeshBuffers(m_vertexBuffer, m_indexBuffer, m_lineIndexBuffer, m_buffersCreated, m_linesCreated);
}

void Hazeland_CoreMaterial_Static::CalculateShaderDefines()
{
    DefineList& forward = m_variants[RenderPass_ForwardLit].defines;
    forward = DefineList();
    forward.Add("USE_STATIC");
    if (m_diffuseTexture)
    {
        forward.Add("USE_DIFFUSE_TEXTURE");
    }
    AddSurfaceShadingDefines(forward);
    AddOmniLightDefines(forward);

    DefineList& depth = m_variants[RenderPass_DepthMap].defines;
    depth = DefineList();
    depth.Add("USE_STATIC");
    depth.Add("USE_DEPTH_RENDERING");
    if (m_diffuseTexture)
    {
        depth.Add("USE_DIFFUSE_TEXTURE");
    }
    if (m_useAlphaTest)
    {
        depth.Add("USE_ALPHA_TEST");
    }

    m_variants[RenderPass_Wireframe].defines = DefineList{"USE_STATIC", "USE_WIREFRAME"};
}

BinModelFile::BinModelFileMesh* Hazeland_CoreMaterial_Static::GetMesh() const
{
    if (m_drawSurface == nullptr || m_drawSurface->owner == nullptr)
    {
        return nullptr;
    }
    SmartPtr<BinModelFile> const& file = m_drawSurface->owner->m_modelFile;
    if (!file || m_drawSurface->meshIndex < 0 || u32(m_drawSurface->meshIndex) >= file->GetMeshCount())
    {
        return nullptr;
    }
    return file->GetMesh(u32(m_drawSurface->meshIndex));
}

void Hazeland_CoreMaterial_Static::CreateBuffers(Renderer::Scenegraph* scenegraph, RenderPass pass)
{
    using StaticMaterialLocal::OrderIndexCount;
    BinModelFile::BinModelFileMesh* mesh = GetMesh();
    if (!m_buffersCreated)
    {
        m_buffersCreated = true;
        if (mesh != nullptr && !mesh->m_vertices.empty())
        {
            m_stagedVertices.resize(mesh->m_vertices.size());
            for (std::size_t i = 0; i < mesh->m_vertices.size(); ++i)
            {
                m_stagedVertices[i].Eat(mesh->m_vertices[i]);
            }
            GLsizeiptr const vertexBytes = GLsizeiptr(m_stagedVertices.size() * sizeof(VertexFormat));
            GLsizeiptr const orderBytes = GLsizeiptr(OrderIndexCount(*mesh) * sizeof(u16));
            glGenBuffers(1, &m_vertexBuffer);
            glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
            glBufferData(GL_ARRAY_BUFFER, vertexBytes, m_stagedVertices.data(), GL_STATIC_DRAW);
            glGenBuffers(1, &m_indexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, orderBytes * BinModelFile::BinModelFileMesh::kOctantCount, nullptr,
                         GL_STATIC_DRAW);
            for (int octant = 0; octant < BinModelFile::BinModelFileMesh::kOctantCount; ++octant)
            {
                std::vector<u16> const& order = mesh->m_sortedFaces.m_octantLists[octant];
                // Every order holds the same triangles; a shorter one would leave its tail undefined.
                if (GLsizeiptr(order.size() * sizeof(u16)) == orderBytes)
                {
                    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, orderBytes * octant, orderBytes, order.data());
                }
            }
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            u32 const indexBytes = u32(orderBytes) * BinModelFile::BinModelFileMesh::kOctantCount;
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexDataUploadCount, 1);
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_IndexDataUploadCount, 1);
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexDataUploadBytes, u32(vertexBytes));
            scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_IndexDataUploadBytes, indexBytes);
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
            std::vector<BinModelFile::BinModelFileMesh::Vertex> const& vertices = mesh->m_vertices;
            for (std::size_t i = 0; i + 3 <= vertices.size(); i += 3)
            {
                AppendTriangleLines(u16(i), u16(i + 1), u16(i + 2), vertices[i].position, vertices[i + 1].position,
                                    vertices[i + 2].position, lines);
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
        scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_TotalIndexData,
                                 OrderIndexCount(*mesh) * u32(sizeof(u16)) * BinModelFile::BinModelFileMesh::kOctantCount);
    }
}

void Hazeland_CoreMaterial_Static::RenderVantleMaterial(RenderPass pass, Renderer::Scenegraph* scenegraph,
                                                        Renderer::DrawSurface_Ref* surface)
{
    using namespace StaticMaterialLocal;
    if (pass < 0 || pass >= kPassCount)
    {
        return;
    }
    if (GetNumCompiledOmniLights() != GetNumOmniLights())
    {
        RefreshShaders(false, false);
    }
    CreateBuffers(scenegraph, pass);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_BinModelSurfs, 1);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);

    SetDepthAndBlending(pass);
    GLES2ShaderManager* manager = GLES2ShaderManager::GetInstance();
    manager->SetProjectionMatrix(&scenegraph->GetProjection());
    manager->SetViewMatrix(&scenegraph->GetView());
    manager->SetWorldMatrix(&surface->world);
    DisplayManager::GetInstance()->SetDrawColour(Colour::White);

    ShaderVariant const& variant = m_variants[pass];
    if (variant.program == nullptr)
    {
        // Drawing that follows may use client-side arrays: no buffer stays bound.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        return;
    }
    if (manager->BindProgram(PROGRAM_INDEX(variant.program->GetIndex())))
    {
        scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_Shaders, 1);
    }
    BindMaterialTextures(variant, scenegraph);
    SetMaterialUniforms(variant, scenegraph, surface);

    GLES2Program const& program = *variant.program;
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_POSITION), 3, offsetof(VertexFormat, position));
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_UV), 2, offsetof(VertexFormat, uv));
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_VERTEXCOLOUR), 4, offsetof(VertexFormat, colour));
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_NORMAL), 3, offsetof(VertexFormat, normal));
    // A program asking for tangents gets the normal: the static vertex carries no tangent frame.
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_TANGENT), 3, offsetof(VertexFormat, normal));
    SetAttribute(program.GetFixedLocation(GLES2Program::FIXED_BITANGENT), 3, offsetof(VertexFormat, normal));

    BinModelFile::BinModelFileMesh* mesh = GetMesh();
    u32 const triangleIndices = mesh != nullptr && !mesh->m_vertices.empty() ? OrderIndexCount(*mesh) : 0;
    if (pass == RenderPass_Wireframe && m_linesCreated)
    {
        GLES2Uniform::SetGLUniformChecked4fv(variant.Get(Uniform_MaterialColour), 1, kWireframeColour);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_lineIndexBuffer);
        u32 const lineIndices = triangleIndices / 3 * kLineIndicesPerTriangle;
        glDrawElements(GL_LINES, GLsizei(lineIndices), GL_UNSIGNED_SHORT, Offset(0));
    }
    else
    {
        std::size_t const first = std::size_t(surface->sortOctant) * triangleIndices;
        glDrawElements(GL_TRIANGLES, GLsizei(triangleIndices), GL_UNSIGNED_SHORT, Offset(first * sizeof(u16)));
    }
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_DrawCalls, 1);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexCount, triangleIndices);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_Triangles, triangleIndices / 3);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ClearTextureBinds();
}

void Hazeland_CoreMaterial_Static::DeviceLost(DisplayManager*)
{
    m_dirty = true;
    ForgetPrograms();
    m_buffersCreated = false;
    m_linesCreated = false;
}

void Hazeland_CoreMaterial_Static::DeviceReset(DisplayManager*) {}

float Hazeland_CoreMaterial_Static::DeviceResetGetTimeEstimate()
{
    return 0.0f;
}

} // namespace Vantle
