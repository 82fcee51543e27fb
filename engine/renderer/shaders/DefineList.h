#pragma once

#include "core/text/AsciiString.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Vantle
{

/// The preprocessor defines a program is compiled with, in order. Each entry is the text that
/// follows "#define " on its own line: a name alone, or a name, a space and a value.
class DefineList
{
public:
    DefineList() = default;
    DefineList(std::initializer_list<AsciiString> defines) : m_defines(defines) {}

    void Add(const AsciiString& define) { m_defines.push_back(define); }
    unsigned int Count() const { return static_cast<unsigned int>(m_defines.size()); }
    bool IsEmpty() const { return m_defines.empty(); }
    const AsciiString& operator[](unsigned int index) const { return m_defines[index]; }

    std::vector<AsciiString>::const_iterator begin() const { return m_defines.begin(); }
    std::vector<AsciiString>::const_iterator end() const { return m_defines.end(); }

    /// Same length and equal entries pairwise, in order: the order of defines matters.
    bool operator==(const DefineList& other) const;
    bool operator!=(const DefineList& other) const { return !(*this == other); }

    /// The entries joined with ", ", or "none": how failure reports name them.
    std::string Describe() const;

private:
    std::vector<AsciiString> m_defines;
};

} // namespace Vantle
