/*
 * Draws one mesh of a static model with GLES2 in the lit, depth and wireframe passes. The first
 * draw packs the mesh's vertices, uploads them with all eight triangle orders, and refreshes the
 * shader programs. Later draws just bind those buffers and pick a slice of the index buffer by the
 * surface's octant. Two flags, one for the mesh buffers and one for the line indices, decide what
 * still has to be built, and losing the device clears both. The mesh is looked up anew through the
 * draw surface, so that must be set before the first draw.
 */
#include "scene/materials/Hazeland_CoreMaterial_Static.h"

#include "renderer/DisplayManager.h"
#include "renderer/FragmentCounter.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2Uniform.h"
#include "scene/DrawSurface_Ref.h"
#include "scene/GameBinModel.h"
#include "scene/Scenegraph.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{
namespace StaticMaterialLocal
{
using Vantle::Hazeland_CoreMaterial_Static;
typedef Hazeland_CoreMaterial_Static::VertexFormat GPUVertex;
typedef Vantle::BinModelFile::BinModelFileMesh Mesh;

const float kWireframeColour[4] = {0.5f, 0.8f, 0.6f, 1.0f};
const int kStride = int(sizeof(GPUVertex));
/// Two lines, four indices, stand for each triangle in the wireframe.
const u32 kLineIndicesPerTriangle = 4;

/// Indices in one of the mesh's eight triangle orders.
u32 OrderIndexCount(Mesh const& mesh)
{
    // The first order's length stands for all eight, and upload offsets and draw counts both rest
    // on it.
    return u32(mesh.m_sortedFaces.m_octantLists[0].size());
}
} // namespace StaticMaterialLocal
} // namespace

namespace Vantle
{

// Copies field by field into the packed layout, giving byte offsets of 0 for position, 12 for
// normal, 24 for colour and 40 for uv.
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
    : m_drawSurface(nullptr)
{
    Register();
    source.MemberCopyTo(*this, true);
}

void Hazeland_CoreMaterial_Static::Render(RenderPass pass, Renderer::Scenegraph* scenegraph,
                                          Renderer::DrawSurface_Ref* surface)
{
    if (scenegraph->drawStaticModels)
    {
        RenderVantleMaterial(pass, scenegraph, surface);
    }
}

// Each pass's list is replaced rather than added to, so a repeated call after a texture or setting
// changes leaves no stale or doubled defines.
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

    // Wireframe takes one flat colour, so neither texture nor lights affect its defines.
    m_variants[RenderPass_Wireframe].defines = DefineList{"USE_STATIC", "USE_WIREFRAME"};
}

BinModelFile::BinModelFileMesh* Hazeland_CoreMaterial_Static::GetMesh() const
{
    if (m_drawSurface == nullptr || m_drawSurface->owner == nullptr)
    {
        return nullptr;
    }
    SmartPtr<BinModelFile> const& file = m_drawSurface->owner->m_modelFile;
    // The index is signed: a negative one is refused before the cast to u32 for the upper bound.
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
        // Set even when no mesh is found, so an empty surface is not tried again at every draw.
        m_buffersCreated = true;
        if (mesh != nullptr && !mesh->m_vertices.empty())
        {
            PackVertices(mesh->m_vertices, m_stagedVertices);
            // With 100 triangles an order is 300 indices or 600 bytes, and the whole index buffer
            // 4800 bytes.
            std::size_t const orderBytes = OrderIndexCount(*mesh) * sizeof(u16);
            // The index buffer holds the eight orders one after the other.
            CreateMeshBuffers(scenegraph, m_stagedVertices.data(), m_stagedVertices.size() * sizeof(VertexFormat), nullptr,
                              orderBytes * BinModelFile::BinModelFileMesh::kOctantCount);
            // No index data was passed above, so each order is now written into its own slice;
            // with 600 bytes an order, octant 3 starts at byte 1800.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
            for (int octant = 0; octant < BinModelFile::BinModelFileMesh::kOctantCount; ++octant)
            {
                std::vector<u16> const& order = mesh->m_sortedFaces.m_octantLists[octant];
                // Every order holds the same triangles; a shorter one would leave its tail undefined.
                if (order.size() * sizeof(u16) == orderBytes)
                {
                    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(orderBytes * std::size_t(octant)),
                                    GLsizeiptr(orderBytes), order.data());
                }
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        }
        // Materials prepared off the render thread get their programs here.
        RefreshShaders(true, false);
    }
    // Line indices are built at the first wireframe pass, so a model never shown that way does not
    // pay for them.
    if (pass == RenderPass_Wireframe && !m_linesCreated)
    {
        m_linesCreated = true;
        std::vector<u16> lines;
        if (mesh != nullptr)
        {
            std::vector<BinModelFile::BinModelFileMesh::Vertex> const& vertices = mesh->m_vertices;
            // Takes the vertices three at a time as separate triangles, not through the sorted
            // orders. The line count drawn later comes from an order's length, so both agree only
            // while each triangle has three vertices of its own. Writing the test as i + 3 avoids
            // unsigned wrap on an empty mesh and drops an incomplete last triangle.
            for (std::size_t i = 0; i + 3 <= vertices.size(); i += 3)
            {
                AppendTriangleLines(u16(i), u16(i + 1), u16(i + 2), vertices[i].position, vertices[i + 1].position,
                                    vertices[i + 2].position, lines);
            }
        }
        CreateLineIndexBuffer(lines);
    }
    // Added at every call, not just on upload, so the totals reflect the surfaces drawn.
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
    if (!BeginRender(pass))
    {
        return;
    }
    // Must come before BeginPassDraw, since the first call also refreshes the programs the pass
    // draws with.
    CreateBuffers(scenegraph, pass);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_BinModelSurfs, 1);

    ShaderVariant const* prepared = BeginPassDraw(pass, scenegraph, surface);
    if (prepared == nullptr)
    {
        return;
    }
    ShaderVariant const& variant = *prepared;
    // Bound before the attributes are set, because GL ties each attribute's offset to the array
    // buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    GLES2Program const& program = *variant.program;
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_POSITION), 3, kStride,
                          offsetof(VertexFormat, position));
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_UV), 2, kStride, offsetof(VertexFormat, uv));
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_VERTEXCOLOUR), 4, kStride,
                          offsetof(VertexFormat, colour));
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_NORMAL), 3, kStride,
                          offsetof(VertexFormat, normal));
    // A program asking for tangents gets the normal: the static vertex carries no tangent frame.
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_TANGENT), 3, kStride,
                          offsetof(VertexFormat, normal));
    EnableVertexAttribute(program.GetFixedLocation(GLES2Program::FIXED_BITANGENT), 3, kStride,
                          offsetof(VertexFormat, normal));

    BinModelFile::BinModelFileMesh* mesh = GetMesh();
    // Zero under the same conditions in which CreateBuffers uploads nothing, so the draw calls
    // below then draw nothing.
    u32 const triangleIndices = mesh != nullptr && !mesh->m_vertices.empty() ? OrderIndexCount(*mesh) : 0;
    if (pass == RenderPass_Wireframe && m_linesCreated)
    {
        GLES2Uniform::SetGLUniformChecked4fv(variant.Get(Uniform_MaterialColour), 1, kWireframeColour);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_lineIndexBuffer);
        // 300 triangle indices make 100 triangles and so 400 line indices.
        u32 const lineIndices = triangleIndices / 3 * kLineIndicesPerTriangle;
        glDrawElements(GL_LINES, GLsizei(lineIndices), GL_UNSIGNED_SHORT, BufferOffset(0));
    }
    else
    {
        // Counted in indices, not bytes: octant 2 of a 300-index order starts at index 600, which
        // is byte 1200.
        std::size_t const first = std::size_t(surface->sortOctant) * triangleIndices;
        FragmentCounter& fragments = FragmentCounter::GetInstance();
        // The fragment count works from the vertices and order in memory, which is one reason the
        // staged vertices are kept after the upload.
        if (fragments.IsEnabled() && mesh != nullptr &&
            surface->sortOctant < u32(BinModelFile::BinModelFileMesh::kOctantCount))
        {
            std::vector<u16> const& order = mesh->m_sortedFaces.m_octantLists[surface->sortOctant];
            fragments.AddTriangles(m_stagedVertices.data(), sizeof(VertexFormat), order.data(),
                                   std::min<std::size_t>(order.size(), triangleIndices),
                                   surface->world * scenegraph->GetView() * scenegraph->GetProjection(),
                                   DisplayManager::GetInstance()->GetAlphaBlend(), CulledWinding());
        }
        glDrawElements(GL_TRIANGLES, GLsizei(triangleIndices), GL_UNSIGNED_SHORT, BufferOffset(first * sizeof(u16)));
    }
    // Wireframe draws also report triangle indices here, not line indices.
    CountDraw(scenegraph, triangleIndices);
    EndPassDraw();
}

// Just resets state: the mesh is packed and uploaded again at the next draw, and the lines at the
// next wireframe pass.
void Hazeland_CoreMaterial_Static::DeviceLost(DisplayManager*)
{
    m_dirty = true;
    ForgetPrograms();
    m_buffersCreated = false;
    m_linesCreated = false;
}

} // namespace Vantle
