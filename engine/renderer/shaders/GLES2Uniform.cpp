/*
 * Holds the uniform declaration record in two roles: as a cache entry that Write emits and Read
 * takes back field by field in the same order, and as a checked target for glUniform calls. Each
 * setter goes through one test of the declaration, so callers can pass the result of a failed
 * lookup. OpenGL ES applies glUniform calls to the program current at that moment, so the owning
 * program must be bound before a setter runs.
 */
#include "renderer/shaders/GLES2Uniform.h"

#include "core/streams/DataStreamReader.h"
#include "core/streams/DataStreamWriter.h"

#include <GLES2/gl2.h>

#include <string>

namespace
{
namespace GLES2UniformLocal
{
// Location 0 is a valid GL location, so the test is for negative values and not for zero.
bool IsSettable(const Vantle::GLES2Uniform* uniform)
{
    return uniform != nullptr && uniform->m_location >= 0;
}
} // namespace GLES2UniformLocal
} // namespace

namespace Vantle
{

bool GLES2Uniform::Read(DataStreamReader& reader)
{
    // Everything is read into locals first, so a record cut short leaves the object's members as
    // they were.
    u32 skipped = 0;
    std::string type;
    std::string name;
    i32 location = -1;
    u32 isAttribute = 0;
    reader.Read(skipped);
    reader.Read(type);
    reader.Read(name);
    reader.Read(location);
    reader.Read(isAttribute);
    // One check after the five reads is enough, because nothing read is used before it.
    if (reader.HasError())
    {
        return false;
    }
    m_type = AsciiString(type.c_str(), static_cast<unsigned>(type.size()));
    m_name = AsciiString(name.c_str(), static_cast<unsigned>(name.size()));
    m_location = location;
    m_isAttribute = isAttribute != 0;
    return true;
}

void GLES2Uniform::Write(DataStreamWriter& writer) const
{
    // Read drops this word, but it must be written, or each later field would be taken from the
    // wrong place.
    writer.Write(u32(0));
    writer.Write(m_type);
    writer.Write(m_name);
    writer.Write(static_cast<i32>(m_location));
    writer.Write(u32(m_isAttribute ? 1 : 0));
}

void GLES2Uniform::SetGLUniformChecked1f(const GLES2Uniform* uniform, float value)
{
    if (GLES2UniformLocal::IsSettable(uniform))
    {
        glUniform1f(uniform->m_location, value);
    }
}

// In the vector setters, count is the number of array elements and not of floats: a count of 2
// reads 2 floats here, but 6 in the 3fv form and 8 in the 4fv form.
void GLES2Uniform::SetGLUniformChecked1fv(const GLES2Uniform* uniform, unsigned long count, const float* values)
{
    if (GLES2UniformLocal::IsSettable(uniform))
    {
        glUniform1fv(uniform->m_location, static_cast<GLsizei>(count), values);
    }
}

void GLES2Uniform::SetGLUniformChecked2fv(const GLES2Uniform* uniform, unsigned long count, const float* values)
{
    if (GLES2UniformLocal::IsSettable(uniform))
    {
        glUniform2fv(uniform->m_location, static_cast<GLsizei>(count), values);
    }
}

void GLES2Uniform::SetGLUniformChecked3fv(const GLES2Uniform* uniform, unsigned long count, const float* values)
{
    if (GLES2UniformLocal::IsSettable(uniform))
    {
        glUniform3fv(uniform->m_location, static_cast<GLsizei>(count), values);
    }
}

void GLES2Uniform::SetGLUniformChecked4fv(const GLES2Uniform* uniform, unsigned long count, const float* values)
{
    if (GLES2UniformLocal::IsSettable(uniform))
    {
        glUniform4fv(uniform->m_location, static_cast<GLsizei>(count), values);
    }
}

// Each matrix takes 16 floats from values. OpenGL ES 2 accepts only GL_FALSE for transpose and
// otherwise raises GL_INVALID_VALUE without uploading.
void GLES2Uniform::SetGLUniformCheckedMatrix4fv(const GLES2Uniform* uniform, unsigned long count,
                                                unsigned char transpose, const float* values)
{
    if (GLES2UniformLocal::IsSettable(uniform))
    {
        glUniformMatrix4fv(uniform->m_location, static_cast<GLsizei>(count), transpose, values);
    }
}

} // namespace Vantle
