/*
 * Draws vertex lists and textured quads through OpenGL ES 2, streaming the vertices into a shared
 * ring of buffers. The quad and atlas page entry points all end in the DrawTris overload that
 * takes a texture, which either draws with an unlit program or hands over to DrawTrisWithEffect.
 * That path relies on global state: the texture in g_CurrentlySetOpenGLTexture, the bound program
 * and the uploaded matrices. Textures and matrices therefore have to be set before the draw, and a
 * draw may leave the texture unset.
 */
#include "renderer/mesh/Mesh.h"

#include "core/math/Math.h"
#include "renderer/DisplayManager.h"
#include "renderer/GPUDebugging.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture.h"
#include "renderer/Texture2D.h"
#include "renderer/Texture2D_iPhone.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/mesh/MeshBufferRing.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "renderer/shaders/Effect.h"
#include "renderer/shaders/EffectProperty.h"
#include "renderer/shaders/EffectPropertyList.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
namespace MeshLocal
{
using Vantle::IIndexBufferDefinition;
using Vantle::QUADCUSTOMVERTEX;

const u32 kDebugGroupColour = 0;
const GLsizei kVertexStride = static_cast<GLsizei>(sizeof(QUADCUSTOMVERTEX));
// Byte offsets into QUADCUSTOMVERTEX, which must follow its layout: 3 position floats end at 12, 3
// normal floats at 24, 4 colour floats at 40, and the 2 UV floats come last.
const uintptr_t kPositionOffset = 0;
const uintptr_t kNormalOffset = 12;
const uintptr_t kColourOffset = 24;
const uintptr_t kUVOffset = 40;
// Degrees to the sine table's binary angle: 65536 per turn, so 182 per degree (a little short).
const float kBinaryAnglePerDegree = 182.0f;
const float kBinaryAngleTurn = 65536.0f;
const unsigned int kBinaryAngleMask = 0xFFFF;

/// The unit quad as a triangle strip: top-left, bottom-left, top-right, bottom-right.
const QUADCUSTOMVERTEX kUnitQuad[4] = {
    {-0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 255.0f, 255.0f, 255.0f, 255.0f, 0.0f, 0.0f},
    {-0.5f, -0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 255.0f, 255.0f, 255.0f, 255.0f, 0.0f, 0.0f},
    {0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 255.0f, 255.0f, 255.0f, 255.0f, 0.0f, 0.0f},
    {0.5f, -0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 255.0f, 255.0f, 255.0f, 255.0f, 0.0f, 0.0f},
};

/// The GL primitive of a type; false for a type that draws nothing.
bool GLMode(IIndexBufferDefinition::PrimType type, GLenum& mode)
{
    switch (type)
    {
    case IIndexBufferDefinition::PRIMTYPE_LINES:
        mode = GL_LINES;
        return true;
    case IIndexBufferDefinition::PRIMTYPE_LINESTRIP:
        mode = GL_LINE_STRIP;
        return true;
    case IIndexBufferDefinition::PRIMTYPE_TRIANGLES:
        mode = GL_TRIANGLES;
        return true;
    case IIndexBufferDefinition::PRIMTYPE_TRIANGLESTRIP:
        mode = GL_TRIANGLE_STRIP;
        return true;
    case IIndexBufferDefinition::PRIMTYPE_TRIANGLEFAN:
        mode = GL_TRIANGLE_FAN;
        return true;
    }
    return false;
}

/// The sine table's angle of a rotation in degrees. The product wraps a whole number of turns
/// first, so no rotation overflows the integer conversion; not-a-number is no rotation.
unsigned short BinaryAngle(float degrees)
{
    // For example, 400 degrees gives 72800, which wraps to 7264. An infinite product also becomes
    // not-a-number here and is caught by the test below.
    const float product = std::fmod(degrees * kBinaryAnglePerDegree, kBinaryAngleTurn);
    if (!std::isfinite(product))
    {
        return 0;
    }
    // Goes through int because converting a negative float straight to unsigned is undefined. The
    // mask then turns negative angles into positive ones: -90 degrees is -16380, which becomes
    // 49156.
    return static_cast<unsigned short>(static_cast<unsigned int>(static_cast<int>(product)) & kBinaryAngleMask);
}

// One vertex attribute to feed: its place in the program, its number of floats and its byte offset
// in the vertex.
struct Attribute
{
    Vantle::GLES2Program::FixedLocation m_location;
    GLint m_size;
    uintptr_t m_offset;
};

/// Uploads the vertices into the ring's current buffer, points the program's attributes at it,
/// draws and moves the ring on. The array buffer is left unbound.
void UploadAndDraw(Vantle::MeshBufferRing& ring, const Vantle::GLES2Program& program, const QUADCUSTOMVERTEX* vertices,
                   int count, GLenum mode, const Attribute* attributes, int attributeCount)
{
    // Must be bound before the attribute pointers are set, because GL ties each pointer to the
    // buffer bound at that moment and reads the pointer argument as an offset into it.
    glBindBuffer(GL_ARRAY_BUFFER, ring.GetCurrentBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * kVertexStride, vertices, GL_STREAM_DRAW);
    for (int i = 0; i < attributeCount; ++i)
    {
        const int location = program.GetFixedLocation(attributes[i].m_location);
        // -1 means the program has no such attribute, so one table can serve programs that use
        // only part of the vertex.
        if (location != -1)
        {
            glVertexAttribPointer(static_cast<GLuint>(location), attributes[i].m_size, GL_FLOAT, GL_FALSE, kVertexStride,
                                  reinterpret_cast<const void*>(attributes[i].m_offset));
        }
    }
    glDrawArrays(mode, 0, count);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ring.Advance();
}

/// Hands the effect's property values to the bound program, each texture property with its own
/// texture; returns the texture units taken, in order.
std::vector<int> SetEffectProperties(Vantle::GLES2Program& program, Vantle::EffectPropertyList& properties)
{
    std::vector<int> units;
    for (const Vantle::EffectProperty& listed : properties.GetProperties())
    {
        // The listed property is const here; looking it up by name gives the modifiable one that
        // can remember its location.
        Vantle::EffectProperty* property = properties.GetProperty(listed.Name().c_str());
        if (property == nullptr)
        {
            continue;
        }
        // Asked once per property. A result of -1 is remembered too, so a uniform the program
        // lacks is not searched for again on each draw.
        if (!property->m_locationKnown)
        {
            property->m_location = program.GetUniform(property->Name().c_str());
            property->m_locationKnown = true;
        }
        const int location = property->m_location;
        if (location < 0)
        {
            continue;
        }
        switch (property->m_type)
        {
        case Vantle::EffectDataTypes::FLOAT:
            glUniform1f(location, property->Value<float>());
            break;
        case Vantle::EffectDataTypes::VEC3:
        {
            const _Vector3<float>& value = property->Value<_Vector3<float>>();
            glUniform3f(location, value.x, value.y, value.z);
            break;
        }
        case Vantle::EffectDataTypes::VEC4:
        {
            const _Vector4<float>& value = property->Value<_Vector4<float>>();
            glUniform4f(location, value.x, value.y, value.z, value.w);
            break;
        }
        case Vantle::EffectDataTypes::SAMPLER2D:
        {
            Vantle::Texture2D* texture = property->Value<Vantle::SmartPtr<Vantle::Texture2D>>().Get();
            // A null texture takes no unit: with three samplers of which the second is null, the
            // third gets unit 1.
            if (texture == nullptr)
            {
                break;
            }
            const int unit = static_cast<int>(units.size());
            // Unit 0 is expected to be active on entry. With more than one texture, the last unit
            // used is still active when this returns.
            if (unit != 0)
            {
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            }
            glBindTexture(GL_TEXTURE_2D, texture->GetGLTextureName());
            glUniform1i(location, unit);
            units.push_back(unit);
            break;
        }
        default:
            break;
        }
    }
    return units;
}

void UnbindTextureUnits(const std::vector<int>& units)
{
    for (int unit : units)
    {
        if (unit != 0)
        {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Code that binds without choosing a unit expects unit 0 to be active. An empty list means no
    // unit was chosen, so nothing needs restoring.
    if (!units.empty())
    {
        glActiveTexture(GL_TEXTURE0);
    }
}

// Made by a static initialiser so that it is on the device-resource list from the start.
Vantle::MeshBufferRing s_bufferRing;
} // namespace MeshLocal
} // namespace

namespace Vantle
{

MeshBufferRing& Mesh::GetBufferRing()
{
    return MeshLocal::s_bufferRing;
}

void Mesh::DrawTris(const QUADCUSTOMVERTEX* vertices, int count, IIndexBufferDefinition::PrimType type,
                    bool forceAlphaBlend, DrawEffectContainer* effect, const SmartPtr<Texture>& texture)
{
    MeshBufferRing& ring = GetBufferRing();
    // Done before the branch because DrawTrisWithEffect uses the ring without creating its
    // buffers.
    ring.EnsureCreated();
    if (effect != nullptr)
    {
        // The effect path does not receive forceAlphaBlend and leaves the blend state as it finds
        // it.
        DrawTrisWithEffect(vertices, count, type, effect, texture);
        return;
    }
    GPUDebugging::BeginEventGroup(MeshLocal::kDebugGroupColour, "Vantle::Mesh::DrawTris");
    GLenum mode = GL_TRIANGLES;
    if (MeshLocal::GLMode(type, mode) && count >= 0)
    {
        // A null texture means drawing with whatever is current, and one that is already current
        // is not set again.
        if (texture && texture.Get() != g_CurrentlySetOpenGLTexture)
        {
            texture->Set(nullptr);
        }
        DisplayManager* display = DisplayManager::GetInstance();
        display->SetDrawColour(Colour::White);
        // Read after Set, since the program and the blending follow from what is current now.
        // Without a texture the untextured program is used and blending is on; with an opaque
        // texture it is on only when forced.
        const Texture2D* current = g_CurrentlySetOpenGLTexture;
        GLES2ShaderManager* shaders = GLES2ShaderManager::GetInstance();
        shaders->BindProgram(current != nullptr ? PROGRAM_INDEX_UNLIT : PROGRAM_INDEX_UNLIT_NOTEXTURE);
        display->SetAlphaBlend(forceAlphaBlend || current == nullptr || current->HasAlpha());
        const GLES2Program* program = shaders->GetCurrentProgram();
        if (program != nullptr)
        {
            const MeshLocal::Attribute attributes[] = {
                {GLES2Program::FIXED_POSITION, 3, MeshLocal::kPositionOffset},
                {GLES2Program::FIXED_UV, 2, MeshLocal::kUVOffset},
                {GLES2Program::FIXED_VERTEXCOLOUR, 4, MeshLocal::kColourOffset},
            };
            MeshLocal::UploadAndDraw(ring, *program, vertices, count, mode, attributes, 3);
        }
        // Runs even if there was no program to draw with, and also for a texture that was already
        // current on entry, so callers cannot count on it staying set.
        if (texture)
        {
            texture->UnSet(true);
        }
    }
    GPUDebugging::EndEventGroup();
}

// Draws with the effect's selected program, whose textures come from the effect's own sampler
// properties. The texture argument is not bound here; it is only unset after a draw. The effect
// must not be null.
void Mesh::DrawTrisWithEffect(const QUADCUSTOMVERTEX* vertices, int count, IIndexBufferDefinition::PrimType type,
                              DrawEffectContainer* effect, const SmartPtr<Texture>& texture)
{
    GPUDebugging::BeginEventGroup(MeshLocal::kDebugGroupColour, "Vantle::Mesh::DrawTrisWithEffect");
    // A container without a selected effect is not to be drawn.
    const Effect* selected = effect->GetCurrentEffect();
    GLES2ShaderManager* shaders = GLES2ShaderManager::GetInstance();
    if (selected != nullptr)
    {
        // Bound before the properties are handed over, because glUniform calls act on the program
        // in use.
        shaders->BindProgram(static_cast<PROGRAM_INDEX>(selected->GetProgramIndex()));
    }
    GLES2Program* program = selected != nullptr ? shaders->GetCurrentProgram() : nullptr;
    std::vector<int> units;
    if (program != nullptr && effect->GetProperties() != nullptr)
    {
        units = MeshLocal::SetEffectProperties(*program, *effect->GetProperties());
    }
    GLenum mode = GL_TRIANGLES;
    // A negative count or an unknown type skips only the drawing; the effect's properties have
    // been applied by then, and the clean-up below still runs.
    if (program != nullptr && MeshLocal::GLMode(type, mode) && count >= 0)
    {
        program->RefreshConstants(false);
        const MeshLocal::Attribute attributes[] = {
            {GLES2Program::FIXED_POSITION, 3, MeshLocal::kPositionOffset},
            {GLES2Program::FIXED_NORMAL, 3, MeshLocal::kNormalOffset},
            {GLES2Program::FIXED_UV, 2, MeshLocal::kUVOffset},
            {GLES2Program::FIXED_VERTEXCOLOUR, 4, MeshLocal::kColourOffset},
        };
        MeshLocal::UploadAndDraw(GetBufferRing(), *program, vertices, count, mode, attributes, 4);
        if (texture && texture->GetInfo().type == TextureInfo::TEXTURE_TYPE_2D)
        {
            texture->UnSet(true);
        }
    }
    MeshLocal::UnbindTextureUnits(units);
    GPUDebugging::EndEventGroup();
}

void Mesh::DrawTris(const QUADCUSTOMVERTEX* vertices, int count, IIndexBufferDefinition::PrimType type,
                    TextureAtlasPage* page, bool forceAlphaBlend, DrawEffectContainer* effect)
{
    if (page == nullptr)
    {
        return;
    }
    // A page whose texture is null still draws, using the texture that is current.
    DrawTris(vertices, count, type, forceAlphaBlend, effect, SmartPtr<Texture>(page->GetTexture().Get()));
}

void Mesh::DrawTriList(const QUADCUSTOMVERTEX* vertices, int count, TextureAtlasPage* page, bool forceAlphaBlend,
                       DrawEffectContainer* effect)
{
    DrawTris(vertices, count, IIndexBufferDefinition::PRIMTYPE_TRIANGLES, page, forceAlphaBlend, effect);
}

// Uses the matrices already uploaded and the texture already current; DrawQuad prepares both
// before calling it.
void Mesh::DrawQuadUnCached(Colour colour, float uLeft, float uRight, float vTop, float vBottom,
                            DrawEffectContainer* effect)
{
    QUADCUSTOMVERTEX quad[4] = {MeshLocal::kUnitQuad[0], MeshLocal::kUnitQuad[1], MeshLocal::kUnitQuad[2],
                                MeshLocal::kUnitQuad[3]};
    // Listed in the strip's corner order, so corner 2, the top-right one, gets uRight and vTop.
    const float us[4] = {uLeft, uLeft, uRight, uRight};
    const float vs[4] = {vTop, vBottom, vTop, vBottom};
    for (int corner = 0; corner < 4; ++corner)
    {
        quad[corner].u = us[corner];
        quad[corner].v = vs[corner];
        // Passed on without dividing by 255, on the same scale as the unit quad's white.
        quad[corner].r = static_cast<float>(colour.GetRed());
        quad[corner].g = static_cast<float>(colour.GetGreen());
        quad[corner].b = static_cast<float>(colour.GetBlue());
        quad[corner].a = static_cast<float>(colour.GetAlpha());
    }
    // Passing the current texture makes DrawTris skip setting it but still unset it afterwards.
    // With no current texture the quad is drawn untextured.
    DrawTris(quad, 4, IIndexBufferDefinition::PRIMTYPE_TRIANGLESTRIP, false, effect,
             SmartPtr<Texture>(g_CurrentlySetOpenGLTexture));
}

// Builds the world matrix as scale, then rotation, then translation, so the position is neither
// scaled nor turned. From an identity matrix, scale (100, 50), about 90 degrees and position (200,
// 100) take the corner (0.5, 0.5) to (50, 25), then about (-25, 50), then about (175, 150). The
// world matrix is not restored afterwards.
void Mesh::DrawQuad(Colour colour, const SmartPtr<Texture>& texture, const _Vector3<float>& position,
                    const _Vector3<float>& scale, float rotationDegrees, float uLeft, float uRight, float vTop,
                    float vBottom, DrawEffectContainer* effect)
{
    MatrixStack& world = MatrixManager::GetStack(MatrixManager::MATRIXSTACK_WORLD);
    world.Reset();
    _Matrix44<float>& matrix = world.GetCurrentForChange();
    for (int row = 0; row < 4; ++row)
    {
        matrix.At(row, 0) *= scale.x;
        matrix.At(row, 1) *= scale.y;
        matrix.At(row, 2) *= scale.z;
    }
    // The matrix is edited through a reference, so the stack is told of each change explicitly.
    world.CountChange();

    const unsigned short angle = MeshLocal::BinaryAngle(rotationDegrees);
    const float sine = Math::SinIdx(angle);
    const float cosine = Math::CosIdx(angle);
    for (int row = 0; row < 4; ++row)
    {
        // Both old values are read first, as each new one depends on both.
        const float x = matrix.At(row, 0);
        const float y = matrix.At(row, 1);
        matrix.At(row, 0) = x * cosine - y * sine;
        matrix.At(row, 1) = x * sine + y * cosine;
    }
    world.CountChange();

    // Row 3 holds the translation, since vectors are treated as rows.
    matrix.At(3, 0) += position.x;
    matrix.At(3, 1) += position.y;
    matrix.At(3, 2) += position.z;
    world.CountChange();
    // Has to come after the last matrix change and before the draw, or the quad would be drawn
    // with the earlier transform.
    MatrixManager::_UploadCurrentMatrices(true);

    if (texture)
    {
        // Must come before DrawQuadUnCached, which takes its texture from the current one. With a
        // null texture, whatever is current is used.
        texture->Set(nullptr);
    }
    DrawQuadUnCached(colour, uLeft, uRight, vTop, vBottom, effect);
    if (texture)
    {
        // DrawTris may have unset it already, but an effect that has no program to draw with
        // leaves it set.
        texture->UnSet(true);
    }
}

void Mesh::DrawLine(const _Vector3<float>&, const _Vector3<float>&, float, Colour, const _Vector3<float>&,
                    DrawEffectContainer*)
{
}

void Mesh::DrawSphere(float, Colour, DrawEffectContainer*)
{
}

} // namespace Vantle
