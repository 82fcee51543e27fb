/*
 * Turns the contents of a crowd batch into GL buffers and a draw. Render asks the batch to update
 * itself, uploads its arrays when they were rebuilt, refreshes the shaders and then goes on to
 * RenderVantleMaterial, which picks the indexed or the plain draw by the kind of surfaces the
 * batch holds. The upload flips the current buffer index, and the draw binds by the same index, so
 * the update has to come before the draw. DeleteVBO and DeviceLost both zero the buffer names, the
 * first after freeing them, the second without touching GL.
 */
#include "scene/crowd/GameScene_Hazeland_CoreMaterial_Crowd.h"

#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/GLES2Uniform.h"
#include "scene/BinModelFile.h"
#include "scene/Scenegraph.h"
#include "scene/crowd/SkinModelBatchBase.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <set>
#include <string>

namespace
{
namespace CrowdMaterialLocal
{
using Vantle::SkinnedCrowdVertex;
using Vantle::StaticCrowdVertex;

// Thresholds of the material values that switch shader features; compared in double precision.
const double kSelfIlluminationThreshold = 0.01;
const double kSpecularThreshold = 0.01;
const char* const kTechniqueFacetedSpecular = "imagebasedperpixel_faceted";
const char* const kTechniqueMathSpecular = "mathbasedperpixel";

typedef Vantle::BinModelFile::BinModelFileMesh::Vertex MeshVertex;
// Attribute offsets of the static crowd vertex: the mesh vertex leads it unchanged.
const std::size_t kStaticPosition = offsetof(StaticCrowdVertex, vertex) + offsetof(MeshVertex, position);
// These offsets come from the structs themselves, so a change of layout moves them along. The
// normal, for instance, lies at 0 + 12 = 12 bytes, because the mesh vertex leads the crowd vertex.
const std::size_t kStaticNormal = offsetof(StaticCrowdVertex, vertex) + offsetof(MeshVertex, normal);
// Only the offset of u is needed: the draw reads two floats from here, so v has to follow u
// directly. The colour works the same way with four floats from r.
const std::size_t kStaticUV = offsetof(StaticCrowdVertex, vertex) + offsetof(MeshVertex, u);
const std::size_t kStaticColour = offsetof(StaticCrowdVertex, vertex) + offsetof(MeshVertex, r);
const int kSkinnedStride = int(sizeof(SkinnedCrowdVertex));
const int kStaticStride = int(sizeof(StaticCrowdVertex));

// The sorted set of defines one pass is built with: each define once.
class SortedDefines
{
public:
    void Add(char const* define) { m_defines.insert(define); }
    // Copies by explicit length, so the text does not have to end in a null character.
    void Add(Vantle::AsciiString const& define) { m_defines.insert(std::string(define._GetPtr(), define.GetLength())); }
    void AddAll(Vantle::DefineList const& defines)
    {
        for (Vantle::AsciiString const& define : defines)
        {
            Add(define);
        }
    }
    void WriteTo(Vantle::DefineList& out) const
    {
        // Starts from an empty list, so defines left from an earlier calculation do not survive in
        // the variant.
        out = Vantle::DefineList();
        for (std::string const& define : m_defines)
        {
            out.Add(Vantle::AsciiString(define.c_str()));
        }
    }

private:
    std::set<std::string> m_defines;
};

// The part after the decimal point without its sign: 2.25 gives 0.25, and -1.25 truncates to -1,
// leaving -0.25, which becomes 0.25.
float AbsoluteFraction(float value)
{
    return std::fabs(value - std::trunc(value));
}
} // namespace CrowdMaterialLocal
} // namespace

namespace Vantle
{

char const* const GameScene_Hazeland_CoreMaterial_Crowd::kCrowdDefine = "USE_CROWD_RENDERING";
char const* const GameScene_Hazeland_CoreMaterial_Crowd::kCrowdSimpleDefine = "USE_CROWD_RENDERING_SIMPLE";

GameScene_Hazeland_CoreMaterial_Crowd::GameScene_Hazeland_CoreMaterial_Crowd(RendererMaterial const& source)
    : GameScene_Hazeland_CoreMaterial_Skinmodel(source, 1),
      m_batch(nullptr),
      m_vertexBuffers{0, 0},
      m_indexBuffers{0, 0},
      m_currentBuffer(0),
      m_vertexBufferBytes{0, 0},
      m_indexBufferBytes{0, 0}
{
    Register();
}

GameScene_Hazeland_CoreMaterial_Crowd::~GameScene_Hazeland_CoreMaterial_Crowd()
{
    // A virtual call inside a destructor runs this class's own version, so both buffer pairs are
    // released here while their names are still held.
    DeleteVBO();
}

void GameScene_Hazeland_CoreMaterial_Crowd::UploadBatch(Renderer::Scenegraph* scenegraph)
{
    // Flips between 0 and 1. The index starts at 0, so the first upload goes to buffer 1, the
    // second to buffer 0, and so on. Everything below must use the flipped value.
    m_currentBuffer ^= 1u;
    if (!m_buffersCreated)
    {
        // Both names are made at once, though only one buffer is filled now; the other gets its
        // storage at the next rebuild.
        glGenBuffers(2, m_vertexBuffers);
    }
    bool const skinned = m_batch->IsSkinned();
    // The whole array is uploaded, including room set aside for surfaces that wrote nothing. The
    // draws use the batch's written counts, so that unused tail is never drawn.
    std::size_t const vertexBytes = skinned ? m_batch->m_skinVertices.size() * sizeof(SkinnedCrowdVertex)
                                            : m_batch->m_staticVertices.size() * sizeof(StaticCrowdVertex);
    void const* vertices = skinned ? static_cast<void const*>(m_batch->m_skinVertices.data())
                                   : static_cast<void const*>(m_batch->m_staticVertices.data());
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffers[m_currentBuffer]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_vertexBufferBytes[m_currentBuffer] = u32(vertexBytes);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexDataUploadCount, 1);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexDataUploadBytes, u32(vertexBytes));
    if (skinned)
    {
        // Index buffers have their own test because a static batch has no use for them. They are
        // made when the first skinned batch data arrives, which can be later than the vertex
        // buffers.
        if (m_indexBuffers[0] == 0)
        {
            glGenBuffers(2, m_indexBuffers);
        }
        std::size_t const indexBytes = m_batch->m_indices.size() * sizeof(u16);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffers[m_currentBuffer]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes), m_batch->m_indices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_indexBufferBytes[m_currentBuffer] = u32(indexBytes);
        scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_IndexDataUploadCount, 1);
        scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_IndexDataUploadBytes, u32(indexBytes));
    }
    m_buffersCreated = true;
}

void GameScene_Hazeland_CoreMaterial_Crowd::Render(RenderPass pass, Renderer::Scenegraph* scenegraph,
                                                   Renderer::DrawSurface_Ref* surface)
{
    // Update clears the batch's dirty flag, so one change leads to one upload even when several
    // passes call Render. It is also needed when it answers false, since it refreshes the instance
    // matrices on that path too.
    if (m_batch != nullptr && m_batch->Update())
    {
        UploadBatch(scenegraph);
        // A rebuild can follow a change of members, and the crowd define depends on whether those
        // are skinned or static.
        RefreshShaders(true, false);
    }
    // Both buffers of a pair count, since the one not being drawn keeps its storage as well.
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_TotalVertexData,
                             m_vertexBufferBytes[0] + m_vertexBufferBytes[1]);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_TotalIndexData, m_indexBufferBytes[0] + m_indexBufferBytes[1]);
    RenderVantleMaterial(pass, scenegraph, surface);
}

void GameScene_Hazeland_CoreMaterial_Crowd::DeleteVBO()
{
    // The flag and the zeroed names make a second call harmless, such as the destructor's after an
    // explicit delete. Testing one index name is enough, because the two are generated together.
    if (m_buffersCreated)
    {
        glDeleteBuffers(2, m_vertexBuffers);
        if (m_indexBuffers[0] != 0)
        {
            glDeleteBuffers(2, m_indexBuffers);
        }
    }
    m_vertexBuffers[0] = m_vertexBuffers[1] = 0;
    m_indexBuffers[0] = m_indexBuffers[1] = 0;
    m_buffersCreated = false;
}

void GameScene_Hazeland_CoreMaterial_Crowd::CalculateShaderDefines()
{
    using CrowdMaterialLocal::SortedDefines;
    char maxBones[32];
    // The longest result fits: 16 characters of text with the space, at most 11 for the number and
    // the terminator make 28 of the 32 bytes.
    std::snprintf(maxBones, sizeof(maxBones), "MAX_BONES_TOTAL %d", GLES2ShaderManager::GetInstance()->GetMaximumBoneCount());
    // Without a batch, or with an empty one, the skinned define is chosen.
    char const* const crowd = m_batch != nullptr && m_batch->IsStatic() ? kCrowdSimpleDefine : kCrowdDefine;

    SortedDefines forward;
    forward.Add(maxBones);
    if (m_diffuseTexture)
    {
        forward.Add("USE_DIFFUSE_TEXTURE");
    }
    // The double comparison decides the borderline: 0.01f is slightly less than 0.01, so a
    // material set to exactly 0.01f still gets image based lighting. For the same reason a
    // specular scale of 0.01f gets no specular below.
    if (double(m_selfIllumination) < CrowdMaterialLocal::kSelfIlluminationThreshold)
    {
        forward.Add("USE_IMAGE_BASED_LIGHTING");
    }
    if (double(m_specularScale) > CrowdMaterialLocal::kSpecularThreshold)
    {
        forward.Add("USE_SPECULAR");
        // The technique matters only once specular is on, and it can equal at most one of the two
        // names, so at most one of these defines joins USE_SPECULAR.
        if (m_specularTechnique == CrowdMaterialLocal::kTechniqueFacetedSpecular)
        {
            forward.Add("USE_SPECULAR_SKIPPING");
        }
        if (m_specularTechnique == CrowdMaterialLocal::kTechniqueMathSpecular)
        {
            forward.Add("USE_SPECULAR_MATH");
        }
    }
    if (NeedsRimShadingThisFrame())
    {
        forward.Add("USE_RIM_SHADING");
    }
    if (m_toonTexture)
    {
        forward.Add("USE_TOON_SHADING");
    }
    if (m_useAlphaTest)
    {
        forward.Add("USE_ALPHA_TEST");
    }
    if (m_secondDiffuseTexture)
    {
        forward.Add("USE_TERRAIN_BLENDING");
    }
    if (m_glossMapTexture)
    {
        forward.Add("USE_GLOSS_MAP");
    }
    forward.Add(crowd);
    // The light defines are collected in a list of their own and then merged, so they are sorted
    // among the others and duplicates fall away.
    DefineList lights;
    AddOmniLightDefines(lights);
    forward.AddAll(lights);
    forward.WriteTo(m_variants[RenderPass_ForwardLit].defines);

    // The depth variant takes no lighting, specular, rim or toon define, whatever the material
    // holds. It keeps the bone count and the crowd define, as the vertices are placed the same way
    // in this pass.
    SortedDefines depth;
    depth.Add(maxBones);
    if (m_useAlphaTest)
    {
        depth.Add("USE_ALPHA_TEST");
    }
    depth.Add("USE_DEPTH_RENDERING");
    if (m_diffuseTexture)
    {
        depth.Add("USE_DIFFUSE_TEXTURE");
    }
    depth.Add(crowd);
    depth.WriteTo(m_variants[RenderPass_DepthMap].defines);

    SortedDefines wireframe;
    wireframe.Add(maxBones);
    wireframe.Add(crowd);
    wireframe.Add("USE_WIREFRAME");
    wireframe.WriteTo(m_variants[RenderPass_Wireframe].defines);
}

void GameScene_Hazeland_CoreMaterial_Crowd::RenderVantleMaterial(RenderPass pass, Renderer::Scenegraph* scenegraph,
                                                                 Renderer::DrawSurface_Ref* surface)
{
    if (!BeginRender(pass) || !m_buffersCreated || m_batch == nullptr)
    {
        return;
    }
    bool const skinned = m_batch->IsSkinned();
    // A skinned batch whose surfaces are all hidden has written no indices and stops here. A batch
    // that has lost all its surfaces is neither skinned nor static and stops here too.
    if (skinned ? m_batch->m_writtenIndexCount == 0 : !m_batch->IsStatic())
    {
        return;
    }
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_CrowdSurfaces, 1);
    ShaderVariant const* prepared = BeginPassDraw(pass, scenegraph, surface);
    if (prepared == nullptr)
    {
        return;
    }
    ShaderVariant const& variant = *prepared;
    // Must precede both draw methods: GL ties each attribute pointer to the array buffer bound
    // when the pointer is set.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffers[m_currentBuffer]);
    if (skinned)
    {
        DrawSkinned(variant, scenegraph);
    }
    else
    {
        DrawStatic(variant, scenegraph);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ClearTextureBinds();
    // Enabled attribute arrays are context state and would otherwise stay on for the next draw.
    // The list covers the skinned layout, which includes all that the static one enables.
    Uniform const attributes[] = {Uniform_BonePos0, Uniform_BoneNorm0, Uniform_BonePos1, Uniform_BoneNorm1};
    for (Uniform attribute : attributes)
    {
        DisableVertexAttribute(variant.GetLocation(attribute));
    }
    GLES2Program::FixedLocation const fixed[] = {GLES2Program::FIXED_UV, GLES2Program::FIXED_VERTEXCOLOUR,
                                                GLES2Program::FIXED_BONEWEIGHTS};
    for (GLES2Program::FixedLocation attribute : fixed)
    {
        DisableVertexAttribute(variant.program->GetFixedLocation(attribute));
    }
}

bool GameScene_Hazeland_CoreMaterial_Crowd::UploadInstanceMatrices(ShaderVariant const& variant)
{
    GLES2Uniform const* matrices = variant.Get(Uniform_BoneMats);
    // A program without the matrix array cannot place the instances, and the caller learns this
    // from the false result.
    if (matrices == nullptr || matrices->m_location < 0)
    {
        return false;
    }
    if (!m_batch->m_instanceMatrices.empty())
    {
        // One call sends all matrices from the first one's address, as a vector stores them
        // contiguously. The transpose argument has to be GL_FALSE in OpenGL ES 2.0.
        GLES2Uniform::SetGLUniformCheckedMatrix4fv(matrices, static_cast<unsigned long>(m_batch->m_instanceMatrices.size()),
                                                   GL_FALSE, m_batch->m_instanceMatrices[0].m);
    }
    return true;
}

void GameScene_Hazeland_CoreMaterial_Crowd::DrawSkinned(ShaderVariant const& variant, Renderer::Scenegraph* scenegraph)
{
    auto const attribute = [](int location, int size, std::size_t offset) {
        EnableVertexAttribute(location, size, CrowdMaterialLocal::kSkinnedStride, offset);
    };
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffers[m_currentBuffer]);
    // Each frame's attributes are set only if the program has that frame's position; the normal
    // goes along with it.
    if (variant.Get(Uniform_BonePos1) != nullptr)
    {
        attribute(variant.GetLocation(Uniform_BonePos1), 3, offsetof(SkinnedCrowdVertex, position1));
        attribute(variant.GetLocation(Uniform_BoneNorm1), 3, offsetof(SkinnedCrowdVertex, normal1));
    }
    if (variant.Get(Uniform_BonePos0) != nullptr)
    {
        attribute(variant.GetLocation(Uniform_BonePos0), 3, offsetof(SkinnedCrowdVertex, position0));
        attribute(variant.GetLocation(Uniform_BoneNorm0), 3, offsetof(SkinnedCrowdVertex, normal0));
    }
    GLES2Program const& program = *variant.program;
    attribute(program.GetFixedLocation(GLES2Program::FIXED_UV), 2, offsetof(SkinnedCrowdVertex, uv));
    attribute(program.GetFixedLocation(GLES2Program::FIXED_VERTEXCOLOUR), 4, offsetof(SkinnedCrowdVertex, colour));
    // The bone weight slot carries a single float here, the instance index that selects the
    // matrix.
    attribute(program.GetFixedLocation(GLES2Program::FIXED_BONEWEIGHTS), 1, offsetof(SkinnedCrowdVertex, instance));
    if (UploadInstanceMatrices(variant))
    {
        u32 const count = m_batch->m_writtenIndexCount;
        // With an element buffer bound, the pointer argument is a byte offset into it, so drawing
        // starts at the first index. The count is what the last rebuild wrote, not the size of the
        // buffer.
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_SHORT, BufferOffset(0));
        CountDraw(scenegraph, count);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GameScene_Hazeland_CoreMaterial_Crowd::DrawStatic(ShaderVariant const& variant, Renderer::Scenegraph* scenegraph)
{
    using namespace CrowdMaterialLocal;
    auto const attribute = [](int location, int size, std::size_t offset) {
        EnableVertexAttribute(location, size, kStaticStride, offset);
    };
    // Static vertices have one pose, so only the first frame's position and normal are supplied.
    if (variant.Get(Uniform_BonePos0) != nullptr)
    {
        attribute(variant.GetLocation(Uniform_BonePos0), 3, kStaticPosition);
        attribute(variant.GetLocation(Uniform_BoneNorm0), 3, kStaticNormal);
    }
    GLES2Program const& program = *variant.program;
    attribute(program.GetFixedLocation(GLES2Program::FIXED_UV), 2, kStaticUV);
    attribute(program.GetFixedLocation(GLES2Program::FIXED_VERTEXCOLOUR), 4, kStaticColour);
    attribute(program.GetFixedLocation(GLES2Program::FIXED_BONEWEIGHTS), 1, offsetof(StaticCrowdVertex, instance));
    u32 const count = m_batch->m_writtenVertexCount;
    if (UploadInstanceMatrices(variant))
    {
        CountDraw(scenegraph, count);
    }
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
}

void GameScene_Hazeland_CoreMaterial_Crowd::DeviceLost(DisplayManager*)
{
    // The buffer names are dropped without glDeleteBuffers, because they belonged to the lost
    // context and the same numbers may name other buffers in a new one. Marking the batch dirty
    // makes its next Update rebuild, which is what leads Render to upload again.
    m_dirty = true;
    m_buffersCreated = false;
    m_vertexBuffers[0] = m_vertexBuffers[1] = 0;
    m_indexBuffers[0] = m_indexBuffers[1] = 0;
    if (m_batch != nullptr)
    {
        m_batch->m_dirty = true;
    }
    ForgetPrograms();
}

void GameScene_Hazeland_CoreMaterial_Crowd::SetExtraUniforms(ShaderVariant const& variant, Renderer::Scenegraph*,
                                                             Renderer::DrawSurface_Ref*)
{
    // Without a batch the fraction is 0.
    GLES2Uniform::SetGLUniformChecked1f(variant.Get(Uniform_SceneLerp), m_batch != nullptr ? m_batch->m_frameFraction : 0.0f);
}

_Vector2<float> GameScene_Hazeland_CoreMaterial_Crowd::GetUVOffset() const
{
    // Whole texture repeats are dropped on each axis separately: a scroll of (2.25, -1.25) gives
    // (0.25, 0.25).
    return _Vector2<float>(CrowdMaterialLocal::AbsoluteFraction(m_uvScroll.x),
                           CrowdMaterialLocal::AbsoluteFraction(m_uvScroll.y));
}

} // namespace Vantle
