/*
 * Sends a batch's geometry to OpenGL ES 2 and draws it call by call. BeginRenderingDrawLayer
 * uploads through RebuildVBO if the batch is dirty and binds the current buffer pair;
 * DrawADrawCall then passes offsets into those bound buffers, so it has to run before
 * EndRenderingDrawLayer unbinds them. RebuildVBO gives each call its place in the shared index
 * buffer, which DrawADrawCall reads back. An upload, a deletion and the end of a layer clear
 * m_buffersBound, so that the next BeginRenderingDrawLayer binds afresh.
 */
#include "renderer/2D/VertBatch_GLES2.h"

#include "core/runtime/Timing.h"
#include "renderer/2D/GameTextureContainer.h"
#include "renderer/DisplayManager.h"
#include "renderer/FragmentCounter.h"
#include "renderer/Texture.h"
#include "renderer/Texture2D.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "renderer/shaders/Effect.h"
#include "renderer/shaders/EffectProperty.h"
#include "renderer/shaders/EffectPropertyList.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstring>

namespace Vantle
{

static const int kVertexStride = static_cast<int>(sizeof(VertBatchVertex));
// Byte offsets into VertBatchVertex at four bytes a float: x, y, z take 12 bytes, u and v bring
// the colour to 20, and its four channels bring the normal to 36. The static_assert on the struct
// checks only its total size, so reordering its fields means changing these by hand.
static const size_t kPositionOffset = 0;
static const size_t kUVOffset = 12;
static const size_t kColourOffset = 20;
static const size_t kNormalOffset = 36;
// BindEffect gives the sampler of this name the draw call's texture instead of the property's own
// value.
static const char kDiffuseMapName[] = "DiffuseMap";

VertBatch_GLES2::VertBatch_GLES2(u16 atlasWidth, u16 atlasHeight, int maxVertices, unsigned int atlasMultiplier,
                                 unsigned int atlasPadding)
    : VertBatchBase(atlasWidth, atlasHeight, maxVertices, atlasMultiplier, atlasPadding), m_vertexBuffers{0, 0},
      m_indexBuffers{0, 0}, m_vertexBufferSizes{0, 0}, m_indexBufferSizes{0, 0}, m_currentPair(0),
      m_buffersCreated(false), m_buffersBound(false), m_lastUploadFrame(0)
{
}

VertBatch_GLES2::~VertBatch_GLES2()
{
    // A virtual call inside a destructor runs this class's version. It needs the GL context to be
    // current, unless no buffers were made.
    DeleteVBOS();
}

void VertBatch_GLES2::DeviceLost(DisplayManager*)
{
    DeleteVBOS();
}

void VertBatch_GLES2::DeleteVBOS()
{
    if (!m_buffersCreated)
    {
        return;
    }
    glDeleteBuffers(2, m_vertexBuffers);
    glDeleteBuffers(2, m_indexBuffers);
    // Zero is GL's name for no buffer. Clearing the sizes as well lets the next RebuildVBO report
    // the right byte totals.
    std::memset(m_vertexBuffers, 0, sizeof(m_vertexBuffers));
    std::memset(m_indexBuffers, 0, sizeof(m_indexBuffers));
    std::memset(m_vertexBufferSizes, 0, sizeof(m_vertexBufferSizes));
    std::memset(m_indexBufferSizes, 0, sizeof(m_indexBufferSizes));
    m_buffersCreated = false;
    m_buffersBound = false;
}

void VertBatch_GLES2::RebuildVBO()
{
    if (m_dirty)
    {
        // What opaque quads hide need not be shaded; the cut pieces join the upload.
        CutHiddenQuads();
        m_lastUploadFrame = Timing::GetCurrentFrameCount();
        m_buffersBound = false;
        // Cleared after the cut, so that a dirty mark set while cutting is covered by this same
        // upload.
        m_dirty = false;
        if (!m_buffersCreated)
        {
            glGenBuffers(2, m_vertexBuffers);
            glGenBuffers(2, m_indexBuffers);
            m_buffersCreated = true;
        }
        // The other pair: the GPU may still be reading the previous upload.
        m_currentPair = 1 - m_currentPair;
        m_indexArray.clear();
        // Indices are laid out in creation order, not drawing order; that works because each call
        // remembers its own start. Calls with 6, 12 and 6 indices get first indices 0, 6 and 18.
        for (std::unique_ptr<VertBatchLayer>& layer : m_layers)
        {
            for (unsigned int i = 0; i < layer->GetDrawCallCount(); ++i)
            {
                VertBatchLayer::DrawCall* call = layer->GetDrawCall(i);
                call->m_firstIndex = static_cast<u32>(m_indexArray.size());
                m_indexArray.insert(m_indexArray.end(), call->m_indices.begin(), call->m_indices.end());
            }
        }
        // Covers the used vertices only, not the batch's capacity: 100 vertices make 4800 bytes.
        // It is computed after the cut, which may have added some.
        u32 const vertexBytes = static_cast<u32>(m_usedVertices) * static_cast<u32>(sizeof(VertBatchVertex));
        u32 const indexBytes = static_cast<u32>(m_indexArray.size() * sizeof(u16));
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffers[m_currentPair]);
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, m_vertices.get(), GL_STREAM_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffers[m_currentPair]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, m_indexArray.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_vertexBufferSizes[m_currentPair] = vertexBytes;
        m_indexBufferSizes[m_currentPair] = indexBytes;
        m_vertexBytesUploaded += static_cast<int>(vertexBytes);
        m_indexBytesUploaded += static_cast<int>(indexBytes);
        ++m_vertexUploads;
        ++m_indexUploads;
    }
    // Both pairs count, since the idle one keeps its storage. Done even without an upload, so the
    // totals also drop after DeleteVBOS has zeroed the sizes.
    m_vertexBufferBytes = static_cast<int>(m_vertexBufferSizes[0] + m_vertexBufferSizes[1]);
    m_indexBufferBytes = static_cast<int>(m_indexBufferSizes[0] + m_indexBufferSizes[1]);
}

void VertBatch_GLES2::BeginRenderingDrawLayer()
{
    // Has to come before the bound check: an upload switches pairs and leaves both targets
    // unbound, and it clears the flag so that the new pair gets bound below.
    RebuildVBO();
    if (m_buffersBound)
    {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffers[m_currentPair]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffers[m_currentPair]);
    m_buffersBound = true;
}

void VertBatch_GLES2::EndRenderingDrawLayer()
{
    // With a buffer bound, GL reads vertex and index pointers as offsets into it, so later drawing
    // from client memory would go wrong without this.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_buffersBound = false;
}

void VertBatch_GLES2::BindEffect(DrawEffectContainer* effect, Texture* texture, std::vector<int>& units)
{
    GLES2ShaderManager* const shaders = GLES2ShaderManager::GetInstance();
    // The program has to be current before the uniforms below are set, because glUniform calls act
    // on the program in use.
    if (shaders->BindProgram(static_cast<PROGRAM_INDEX>(effect->GetCurrentEffect()->GetProgramIndex())))
    {
        ++m_programSwitches;
    }
    GLES2Program* const program = shaders->GetCurrentProgram();
    EffectPropertyList* const properties = effect->GetProperties();
    if (program == nullptr || properties == nullptr)
    {
        return;
    }
    for (EffectProperty const& listed : properties->GetProperties())
    {
        // The loop sees the property as const; looking it up by name gives a writable pointer,
        // which caching the location needs.
        EffectProperty* property = properties->GetProperty(listed.Name().c_str());
        if (property == nullptr)
        {
            continue;
        }
        // The lookup by name runs once per property. A negative location is remembered too, so a
        // uniform that was not found is skipped from then on.
        if (!property->m_locationKnown)
        {
            property->m_location = program->GetUniform(property->Name().c_str());
            property->m_locationKnown = true;
        }
        int const location = property->m_location;
        if (location < 0)
        {
            continue;
        }
        switch (property->m_type)
        {
        case EffectDataTypes::FLOAT:
            glUniform1f(location, property->Value<float>());
            break;
        case EffectDataTypes::VEC3:
        {
            _Vector3<float> const& value = property->Value<_Vector3<float> >();
            glUniform3f(location, value.x, value.y, value.z);
            break;
        }
        case EffectDataTypes::VEC4:
        {
            _Vector4<float> const& value = property->Value<_Vector4<float> >();
            glUniform4f(location, value.x, value.y, value.z, value.w);
            break;
        }
        case EffectDataTypes::SAMPLER2D:
        {
            Texture* const bound = property->Name() == kDiffuseMapName
                                       ? texture
                                       : static_cast<Texture*>(property->Value<SmartPtr<Texture2D> >().Get());
            // A sampler without a texture takes no unit and leaves its uniform as it was.
            if (bound == nullptr)
            {
                break;
            }
            // Units are handed out in the order textures are found: the first gets 0, the next 1.
            // Unit 0 is not selected explicitly, which relies on it being the active one on entry.
            int const unit = static_cast<int>(units.size());
            if (unit != 0)
            {
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            }
            glBindTexture(GL_TEXTURE_2D, bound->GetGLTextureName());
            glUniform1i(location, unit);
            units.push_back(unit);
            break;
        }
        default:
            break;
        }
    }
    program->RefreshConstants(false);
}

void VertBatch_GLES2::DrawADrawCall(VertBatchLayer::DrawCall* call, Texture* texture)
{
    GLES2ShaderManager* const shaders = GLES2ShaderManager::GetInstance();
    std::vector<int> units;
    if (call->m_effect != nullptr && call->m_effect->GetCurrentEffect() != nullptr)
    {
        BindEffect(call->m_effect, texture, units);
    }
    else
    {
        if (shaders->BindProgram(texture != nullptr ? PROGRAM_INDEX_UNLIT : PROGRAM_INDEX_UNLIT_NOTEXTURE))
        {
            ++m_programSwitches;
        }
        if (texture != nullptr)
        {
            texture->Set(nullptr);
        }
    }
    GLES2Program* const program = shaders->GetCurrentProgram();
    if (program != nullptr)
    {
        // The call's vertex numbers count from its base vertex.
        uintptr_t const base = static_cast<uintptr_t>(call->m_baseVertex) * sizeof(VertBatchVertex);
        struct Attribute
        {
            GLES2Program::FixedLocation m_location;
            int m_size;
            size_t m_offset;
        };
        Attribute const attributes[] = {{GLES2Program::FIXED_POSITION, 3, kPositionOffset},
                                        {GLES2Program::FIXED_NORMAL, 3, kNormalOffset},
                                        {GLES2Program::FIXED_UV, 2, kUVOffset},
                                        {GLES2Program::FIXED_VERTEXCOLOUR, 4, kColourOffset}};
        for (Attribute const& attribute : attributes)
        {
            int const location = program->GetFixedLocation(attribute.m_location);
            // A program that does not use an attribute reports -1, and there is nothing to point
            // at.
            if (location != -1)
            {
                // OpenGL ES 2 draws have no base vertex argument, so the base goes into the
                // pointers, which are therefore set again for each call. With base vertex 100, the
                // texture coordinate starts at byte 4812, and index 0 reads vertex 100.
                glVertexAttribPointer(static_cast<GLuint>(location), attribute.m_size, GL_FLOAT, GL_FALSE,
                                      kVertexStride, reinterpret_cast<void const*>(base + attribute.m_offset));
            }
        }
        GLsizei const count = static_cast<GLsizei>(call->m_indices.size());
        FragmentCounter& fragments = FragmentCounter::GetInstance();
        // Counting works on the batch's own copy of the vertices, starting at the base vertex as
        // the indices expect. Line calls are left out because their indices do not form triangles.
        // Without a display manager the triangles are passed as blended.
        if (fragments.IsEnabled() && !call->m_lines)
        {
            DisplayManager* const display = DisplayManager::GetInstance();
            fragments.AddTriangles(m_vertices.get() + call->m_baseVertex, sizeof(VertBatchVertex), call->m_indices.data(),
                                   call->m_indices.size(),
                                   shaders->GetWorldMatrix() * shaders->GetViewMatrix() * shaders->GetProjectionMatrix(),
                                   display == nullptr || display->GetAlphaBlend());
        }
        // With an index buffer bound, the last argument is a byte offset: first index 18 becomes
        // byte 36, at two bytes an index.
        glDrawElements(call->m_lines ? GL_LINES : GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                       reinterpret_cast<void const*>(static_cast<uintptr_t>(call->m_firstIndex) * sizeof(u16)));
        ++m_drawCallsMade;
        m_indicesDrawn += count;
        m_trianglesDrawn += count / 3;
        ++call->m_drawCount;
        call->m_triangleCount += count / 3;
    }
    for (int unit : units)
    {
        if (unit != 0)
        {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (!units.empty())
    {
        // Makes unit 0 active again, as the next BindEffect binds its first texture without
        // selecting a unit.
        glActiveTexture(GL_TEXTURE0);
    }
    if (texture != nullptr)
    {
        texture->UnSet(true);
    }
}

} // namespace Vantle
