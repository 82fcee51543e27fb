#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{

class DataStreamReader;
class DataStreamWriter;

/// One uniform or attribute declaration found in a program's sources, with the checked setters
/// that do nothing for a missing declaration or one the linker dropped.
class GLES2Uniform
{
public:
    GLES2Uniform() = default;
    GLES2Uniform(const AsciiString& type, const AsciiString& name, int location, bool isAttribute)
        : m_type(type), m_name(name), m_location(location), m_isAttribute(isAttribute)
    {
    }

    /// Reads one record of a program-binary cache file after its key: a word that is skipped,
    /// the type, the name, the location and the attribute flag. False when the bytes run out.
    bool Read(DataStreamReader& reader);
    /// Writes the record Read reads, with 0 as the skipped word.
    void Write(DataStreamWriter& writer) const;

    static void SetGLUniformChecked1f(const GLES2Uniform* uniform, float value);
    static void SetGLUniformChecked1fv(const GLES2Uniform* uniform, unsigned long count, const float* values);
    static void SetGLUniformChecked2fv(const GLES2Uniform* uniform, unsigned long count, const float* values);
    static void SetGLUniformChecked3fv(const GLES2Uniform* uniform, unsigned long count, const float* values);
    static void SetGLUniformChecked4fv(const GLES2Uniform* uniform, unsigned long count, const float* values);
    static void SetGLUniformCheckedMatrix4fv(const GLES2Uniform* uniform, unsigned long count,
                                            unsigned char transpose, const float* values);

    /// The GLSL type word of the declaration ("vec4", "mat4", "sampler2D"...).
    AsciiString m_type;
    /// The declared name, without an array's brackets and size.
    AsciiString m_name;
    /// -1 until resolved, and when the linker dropped the name.
    int m_location = -1;
    /// An "attribute" declaration rather than a "uniform".
    bool m_isAttribute = false;
};

} // namespace Vantle
