#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "renderer/FragmentCounter.h"
#include "renderer/Texture2D.h"
#include "renderer/shaders/DefineList.h"
#include "scene/RendererMaterial.h"

#include <cstddef>
#include <map>
#include <vector>

namespace Vantle
{

class GLES2Program;
class GLES2Uniform;

namespace Renderer
{
class Scenegraph;
class DrawSurface_Ref;
} // namespace Renderer

/// What every scene shader material shares: one shader program per render pass, each built from
/// the scene shader with the defines the material's settings call for, the named uniforms of
/// each program, the textures bound for the current draw and the depth and blend state of each
/// pass, and the GL buffers of the mesh a model material draws. The skinned and static model
/// materials and the crowd material derive from it.
class HazelandMaterial : public RendererMaterial
{
public:
    /// The uniforms and attributes the scene materials feed, in table order.
    enum Uniform : int
    {
        Uniform_TextureDiffuse = 0,
        Uniform_TextureSecondDiffuse,
        Uniform_TextureSkymapSpecular,
        Uniform_TextureGlossMap,
        Uniform_TextureNormalMap,
        Uniform_TextureToon,
        Uniform_SceneSunlightDir,
        Uniform_SceneSunlightColour,
        Uniform_SceneSunlightBrightness,
        Uniform_SceneSunlightSpecularColour,
        Uniform_MaterialSpecPow,
        Uniform_MaterialSpecLevel,
        Uniform_MaterialSpecColour,
        Uniform_MaterialSpecDir,
        Uniform_MaterialAmbientScale,
        Uniform_MaterialAmbientColour,
        Uniform_MaterialColour,
        Uniform_MaterialUVOffset,
        Uniform_MaterialModelOrigin,
        Uniform_MaterialRimColour,
        Uniform_MaterialRimPower,
        Uniform_MaterialRimScale,
        Uniform_OmniLightColour,
        Uniform_OmniLightRadius,
        Uniform_OmniLightPos,
        Uniform_SceneEyePos,
        Uniform_SceneEyeDir,
        Uniform_SceneAmbientScale,
        Uniform_SceneLerp,
        Uniform_ToonDir,
        Uniform_BoneMats,
        Uniform_BonePos0,
        Uniform_BoneNorm0,
        Uniform_BonePos1,
        Uniform_BoneNorm1,
        Uniform_DiffuseL00,
        Uniform_DiffuseL1m1,
        Uniform_DiffuseL10,
        Uniform_DiffuseL11,
        Uniform_DiffuseL2m2,
        Uniform_DiffuseL2m1,
        Uniform_DiffuseL20,
        Uniform_DiffuseL21,
        Uniform_DiffuseL22,
        Uniform_Count
    };

    /// One program of one render pass: its defines, the program once loaded and where each
    /// named uniform lives in it.
    struct ShaderVariant
    {
        ShaderVariant();
        ShaderVariant(ShaderVariant const&) = delete;
        ShaderVariant& operator=(ShaderVariant const&) = delete;

        /// The program's declaration of a name, or null when it has none.
        GLES2Uniform const* Get(Uniform which) const { return uniforms[which]; }
        /// True when the program declares the name and the linker kept it.
        bool HasLocation(Uniform which) const;
        /// Where the program keeps the name (an attribute's index), or -1 when it lacks it.
        int GetLocation(Uniform which) const;
        /// Forgets the program and every uniform of it.
        void Forget();
        /// Points every slot at the program's declaration of its name, or at nothing.
        void FillUniforms();

        DefineList defines;
        /// Null until loaded; the shader manager owns it.
        GLES2Program* program;
        /// Declarations inside program, null for names it lacks.
        GLES2Uniform const* uniforms[Uniform_Count];
    };

    /// The slot of each table name; one table serves every variant of every material.
    typedef std::map<AsciiString, Uniform, AsciiString::HashCompare> SlotMap;
    static SlotMap const& GetSlots();

    static const int kPassCount = 3;
    /// Forward programs are built for at most this many omni lights.
    static const int kMaxCompiledOmniLights = 3;
    /// The scene shader's sources, under the shader folders.
    static char const* const kProgramName;

    HazelandMaterial();
    ~HazelandMaterial() override;

    /// The name of a table entry.
    static char const* GetUniformName(Uniform which);

    /// Loads the diffuse, toon, second diffuse and gloss-map textures through the scene (each
    /// only while empty, or every one with reloadTextures), then refreshes the shaders; with
    /// deferPrograms only the defines are made and the programs wait for the first draw.
    void Load(Renderer::Scenegraph* scenegraph, bool deferPrograms, bool reloadTextures) override;
    /// True for a diffuse texture with an alpha channel when texture alpha is on (and alpha test
    /// off), for material alpha below 0.99, or for vertex alpha.
    bool NeedsAlphaThisFrame() override;
    bool CanUseDepthWritesThisFrame() override;
    /// Every model kind draws in the forward and depth-map passes.
    bool UsedInRenderPass(RenderPass pass) override;
    /// When dirty or forced: the defines anew, then each pass's program for its defines (not with
    /// deferPrograms). False when nothing was to do.
    bool RefreshShaders(bool force, bool deferPrograms) override;
    /// Deletes the mesh's vertex and index buffers (when made) and its wireframe line indices (when
    /// made), and marks both as not made.
    void DeleteVBO() override;
    /// The omni lights the scenegraph last gave the surface; a change marks the material dirty.
    int GetNumOmniLights() override;
    void SetNumOmniLights(int count) override;
    /// The omni-light count the forward program was built for.
    int GetNumCompiledOmniLights() override;
    void SetNumCompiledOmniLights(int count) override;

    /// Culling, depth test, depth writes and blending of the pass on the display manager.
    virtual void SetDepthAndBlending(RenderPass pass);

    /// Unbinds every texture bound for this draw and leaves unit 0 active.
    void ClearTextureBinds();
    /// Binds the texture (the scene's default texture when empty) to the next texture unit and
    /// points the sampler uniform at it; nothing for a missing uniform or one without location.
    void AddTextureBind(SmartPtr<Texture2D> const& texture, GLES2Uniform const* uniform, Renderer::Scenegraph* scenegraph);

    ShaderVariant const& GetVariant(RenderPass pass) const { return m_variants[pass]; }
    /// Textures bound for the current draw, by texture unit.
    std::vector<SmartPtr<Texture2D>> const& GetTextureBinds() const { return m_textureBinds; }
    bool AreBuffersCreated() const { return m_buffersCreated; }
    bool AreLinesCreated() const { return m_linesCreated; }

    /// The wireframe lines of triangle (a, b, c): two of its edges, leaving out the longest (a
    /// quad's diagonal).
    static void AppendTriangleLines(u16 a, u16 b, u16 c, _Vector3<float> const& pa, _Vector3<float> const& pb,
                                    _Vector3<float> const& pc, std::vector<u16>& lines);
    /// Each UV scroll component reduced to its fractional part in [0, 1).
    static _Vector2<float> WrapUVOffset(_Vector2<float> const& scroll);

protected:
    /// The forward pass's shading defines that follow the model kind's own: image-based
    /// lighting, specular, UV animation, rim, toon, alpha test, terrain blending and gloss map.
    void AddSurfaceShadingDefines(DefineList& defines);
    /// The forward pass's omni-light defines; sets the compiled omni-light count.
    void AddOmniLightDefines(DefineList& defines);
    /// The pass's textures: diffuse, second diffuse, gloss map, the scene's reflection map, toon.
    void BindMaterialTextures(ShaderVariant const& variant, Renderer::Scenegraph* scenegraph);
    /// The scene, eye, specular, toon, rim, omni-light, colour, UV and irradiance uniforms of
    /// the pass's program, then SetExtraUniforms.
    void SetMaterialUniforms(ShaderVariant const& variant, Renderer::Scenegraph* scenegraph,
                             Renderer::DrawSurface_Ref* surface);
    /// For derived materials that feed uniforms of their own; the base feeds none.
    virtual void SetExtraUniforms(ShaderVariant const& variant, Renderer::Scenegraph* scenegraph,
                                  Renderer::DrawSurface_Ref* surface);
    /// The value of "IN_material_uvoffset".
    virtual _Vector2<float> GetUVOffset() const;
    /// Forgets every pass's program, as after a lost device.
    void ForgetPrograms();
    /// Loads each pass's program for its defines (not with deferPrograms); answers true.
    bool LoadPrograms(bool deferPrograms);

    /// The start of every draw: false for a pass outside the variant table; otherwise the programs
    /// are first rebuilt when the omni-light count they were built for is out of date.
    bool BeginRender(RenderPass pass);
    /// The pass's depth and blending, the scenegraph's projection and view and the surface's world
    /// matrix and a white draw colour; then, when the pass has a program, binds it (a switch of
    /// programs counts in the statistics), its textures and its uniforms. The pass's variant, or
    /// null when it has no program and nothing is to be drawn.
    ShaderVariant const* BeginPassDraw(RenderPass pass, Renderer::Scenegraph* scenegraph, Renderer::DrawSurface_Ref* surface);
    /// Unbinds both buffer targets and every texture bound for the draw.
    void EndPassDraw();
    /// The winding the display's face culling drops, for the fragment counter.
    static FragmentCounter::Culled CulledWinding();
    /// Generates the vertex and index buffers and fills them (static draw); with null indices the
    /// index buffer only gets its size, to be filled afterwards. Leaves both targets unbound and
    /// counts one upload of each.
    void CreateMeshBuffers(Renderer::Scenegraph* scenegraph, void const* vertices, std::size_t vertexBytes,
                           void const* indices, std::size_t indexBytes);
    /// Generates the wireframe line index buffer and fills it with lines (static draw).
    void CreateLineIndexBuffer(std::vector<u16> const& lines);

    /// Packs every model vertex into its GPU form with the GPU vertex's Eat.
    template <typename TGPUVertex, typename TModelVertex>
    static void PackVertices(std::vector<TModelVertex> const& vertices, std::vector<TGPUVertex>& packed)
    {
        packed.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i)
        {
            packed[i].Eat(vertices[i]);
        }
    }
    /// Points an attribute of the bound program at floats of the bound vertex buffer (not
    /// normalised) and enables it; nothing for an attribute the program lacks (location -1).
    static void EnableVertexAttribute(int location, int size, int stride, std::size_t offset);
    /// Disables an attribute's array; nothing for location -1.
    static void DisableVertexAttribute(int location);
    /// A byte offset into the bound buffer in the form the GL takes it.
    static void const* BufferOffset(std::size_t bytes);
    /// One draw call of indices (a third as many triangles) in the scenegraph's statistics.
    static void CountDraw(Renderer::Scenegraph* scenegraph, u32 indices);

    std::vector<SmartPtr<Texture2D>> m_textureBinds;
    ShaderVariant m_variants[kPassCount];
    i32 m_numCompiledOmniLights;
    i32 m_numOmniLights;
    /// The GL names of the mesh's vertex, index and wireframe line index buffers; the crowd
    /// material keeps pairs of its own and uses only the flag that its buffers were made.
    unsigned int m_vertexBuffer;
    unsigned int m_indexBuffer;
    unsigned int m_lineIndexBuffer;
    bool m_buffersCreated;
    bool m_linesCreated;
};

} // namespace Vantle
