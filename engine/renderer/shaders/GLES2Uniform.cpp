#include "renderer/shaders/GLES2Uniform.h"

#include <GLES2/gl2.h>

namespace
{
namespace GLES2UniformLocal
{
bool IsSettable(const Vantle::GLES2Uniform* uniform)
{
    return uniform != nullptr && uniform->m_location >= 0;
}
} // namespace GLES2UniformLocal
} // namespace

namespace Vantle
{

void GLES2Uniform::SetGLUniformChecked1f(const GLES2Uniform* uniform, float value)
{
    if (GLES2UniformLocal::IsSettable(uniform))
    {
        glUniform1f(uniform->m_location, value);
    }
}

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

void GLES2Uniform::SetGLUniformCheckedMatrix4fv(const GLES2Uniform* uniform, unsigned long count,
                                                unsigned char transpose, const float* values)
{
    if (GLES2UniformLocal::IsSettable(uniform))
    {
        glUniformMatrix4fv(uniform->m_location, static_cast<GLsizei>(count), transpose, values);
    }
}

} // namespace Vantle
