#pragma once

#include "core/text/AsciiString.h"
#include "definitions/textforms/Serialization.h"

#include <json/value.h>

#include <vector>

namespace Vantle
{
namespace QuoinUI
{

/// A path into a data source's JSON: an optional source name and the member names or array
/// indices to follow. Text form: "@(name).a.b[2]", with a backslash escaping any character.
class DataSourcePath
{
public:
    DataSourcePath() {}
    DataSourcePath(AsciiString const& sourceName, std::vector<AsciiString> const& fragments)
        : m_sourceName(sourceName), m_fragments(fragments)
    {
    }

    AsciiString const& GetSourceName() const { return m_sourceName; }
    std::vector<AsciiString> const& GetFragments() const { return m_fragments; }
    /// No name and no fragment: what an invalid text gives.
    bool IsEmpty() const { return m_sourceName.IsEmpty() && m_fragments.empty(); }

    /// Appends the text, with a backslash before each of ! # $ % & ( ) * , . @ [ \ ].
    static void EscapeFragment(AsciiString& output, AsciiString const& text);
    /// The value the fragments reach from `root`, or the shared null value.
    Json::Value const& Resolve(Json::Value const& root) const;

    bool operator==(DataSourcePath const& other) const;

private:
    AsciiString m_sourceName;
    /// Never empty strings.
    std::vector<AsciiString> m_fragments;
};

} // namespace QuoinUI

/// Parses the text form; an invalid text gives the empty path.
template <>
QuoinUI::DataSourcePath Deserialize<QuoinUI::DataSourcePath>(char const* text);
/// Writes a text that parses back to an equal path.
template <>
AsciiString Serialize<QuoinUI::DataSourcePath>(QuoinUI::DataSourcePath const& path);

} // namespace Vantle
