/*
 * Converts data source paths between text and fragments, and follows the fragments through a JSON
 * document. Deserialize scans the text once, gathering characters into a fragment until a
 * separator or bracket ends it; Serialize writes the fragments back, escaped so that they parse to
 * the same path. Resolve starts at the given root and does not use the source name, so the caller
 * must pick the matching document first.
 */
#include "definitions/datasources/DataSourcePath.h"

#include <cstring>

namespace
{
namespace DataSourcePathLocal
{
// The parser gives no special meaning to some of these, such as ! and #, but an escaped character
// reads back as itself either way.
const char kEscapedCharacters[] = "!#$%&()*,.@[\\]";
const char kEscape = '\\';
const char kSeparator = '.';
const char kNameOpen[] = "@(";
const char kNameClose[] = ").";

bool IsLeadingSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Empty fragments are dropped, so "a..b" gives a and b, and the dot in "b[2].c" adds nothing after
// the bracket has ended 2.
void EndFragment(Vantle::AsciiString& fragment, std::vector<Vantle::AsciiString>& fragments)
{
    if (!fragment.IsEmpty())
    {
        fragments.push_back(fragment);
        fragment = Vantle::AsciiString();
    }
}

/// Only the digits 0 to 9, at least one; the index saturates rather than overflowing.
bool ParseIndex(Vantle::AsciiString const& fragment, Json::ArrayIndex& index)
{
    if (fragment.IsEmpty())
    {
        return false;
    }
    unsigned long long value = 0;
    const unsigned long long limit = 0xFFFFFFFFull;
    for (char const* c = fragment._GetPtr(); *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
        {
            return false;
        }
        value = value * 10 + static_cast<unsigned long long>(*c - '0');
        // Clamping at every digit keeps the next multiplication far inside 64 bits. "4294967296"
        // becomes 4294967295, which Resolve rejects because no array size exceeds that number.
        value = value > limit ? limit : value;
    }
    index = static_cast<Json::ArrayIndex>(value);
    return true;
}
} // namespace DataSourcePathLocal
} // namespace

namespace Vantle
{
namespace QuoinUI
{

void DataSourcePath::EscapeFragment(AsciiString& output, AsciiString const& text)
{
    char const* const begin = text._GetPtr();
    for (u32 index = 0; index < text.GetLength(); ++index)
    {
        const char c = begin[index];
        // strchr also matches the terminating zero of the list, so a zero character in the text
        // has to be excluded first.
        if (c != '\0' && std::strchr(DataSourcePathLocal::kEscapedCharacters, c) != nullptr)
        {
            output.Append(DataSourcePathLocal::kEscape);
        }
        output.Append(c);
    }
}

// With no fragments the result is the root itself. The reference points into the root's document
// or at the static null, so it must not be used after that document changes.
Json::Value const& DataSourcePath::Resolve(Json::Value const& root) const
{
    static const Json::Value s_null;
    Json::Value const* current = &root;
    for (AsciiString const& fragment : m_fragments)
    {
        if (fragment.IsEmpty())
        {
            return s_null;
        }
        // The type picks the meaning of a fragment: "2" is a member name in an object and an index
        // in an array. JsonCpp's find accepts only objects and null, hence the check before the
        // call.
        if (current->isObject() || current->isNull())
        {
            Json::Value const* member = current->find(fragment._GetPtr(), fragment._GetPtr() + fragment.GetLength());
            if (member == nullptr)
            {
                return s_null;
            }
            current = member;
            continue;
        }
        if (!current->isArray())
        {
            return s_null;
        }
        Json::ArrayIndex index = 0;
        if (!DataSourcePathLocal::ParseIndex(fragment, index) || index >= current->size())
        {
            return s_null;
        }
        current = &(*current)[index];
    }
    return *current;
}

bool DataSourcePath::operator==(DataSourcePath const& other) const
{
    if (!m_sourceName.Equals(other.m_sourceName) || m_fragments.size() != other.m_fragments.size())
    {
        return false;
    }
    for (std::size_t index = 0; index < m_fragments.size(); ++index)
    {
        if (!m_fragments[index].Equals(other.m_fragments[index]))
        {
            return false;
        }
    }
    return true;
}

} // namespace QuoinUI

// For "@(src).a.b[2]" the name is src and the fragments are a, b and 2. Brackets only end
// fragments, so "a[2]" and "a.2" give equal paths.
template <>
QuoinUI::DataSourcePath Deserialize<QuoinUI::DataSourcePath>(char const* text)
{
    if (text == nullptr)
    {
        return QuoinUI::DataSourcePath();
    }
    AsciiString sourceName;
    AsciiString fragment;
    std::vector<AsciiString> fragments;
    bool atStart = true;
    bool nameOpened = false;
    for (char const* c = text;; ++c)
    {
        switch (*c)
        {
        case '\0':
            DataSourcePathLocal::EndFragment(fragment, fragments);
            return QuoinUI::DataSourcePath(sourceName, fragments);
        case '@':
            // A name can open only while atStart holds and a '(' follows, which is then skipped. A
            // literal @ needs a backslash.
            if (!atStart || nameOpened || c[1] != '(')
            {
                return QuoinUI::DataSourcePath();
            }
            nameOpened = true;
            atStart = false;
            ++c;
            break;
        // The '(' of a name was consumed with its @, so one met here is unescaped and makes the
        // text invalid.
        case '(':
            return QuoinUI::DataSourcePath();
        case ')':
            if (!nameOpened)
            {
                return QuoinUI::DataSourcePath();
            }
            sourceName = fragment;
            // Without this reset the name would also run into the first fragment.
            fragment = AsciiString();
            if (c[1] == DataSourcePathLocal::kSeparator)
            {
                ++c;
            }
            break;
        case '.':
            DataSourcePathLocal::EndFragment(fragment, fragments);
            atStart = false;
            break;
        case '[':
        case ']':
            DataSourcePathLocal::EndFragment(fragment, fragments);
            break;
        case '\\':
            // The escaped character is taken as it is and stepped over, so the switch does not
            // interpret it. A backslash at the very end is ignored, which keeps the loop from
            // passing the terminator.
            if (c[1] != '\0')
            {
                ++c;
                fragment.Append(*c);
            }
            atStart = false;
            break;
        default:
            // Only blanks before the first content are skipped: " a b " gives the fragment "a b "
            // with its last blank kept.
            if (atStart && DataSourcePathLocal::IsLeadingSpace(*c))
            {
                break;
            }
            fragment.Append(*c);
            atStart = false;
            break;
        }
    }
}

// Indices are written like names, after a dot: name src with fragments "a.b" and "2" becomes
// "@(src).a\.b.2".
template <>
AsciiString Serialize<QuoinUI::DataSourcePath>(QuoinUI::DataSourcePath const& path)
{
    AsciiString text;
    if (!path.GetSourceName().IsEmpty())
    {
        text.Append(DataSourcePathLocal::kNameOpen);
        // A dot inside the name must be escaped, since the parser would otherwise end a fragment
        // there.
        QuoinUI::DataSourcePath::EscapeFragment(text, path.GetSourceName());
        text.Append(DataSourcePathLocal::kNameClose);
    }
    bool first = true;
    for (AsciiString const& fragment : path.GetFragments())
    {
        if (!first)
        {
            text.Append(DataSourcePathLocal::kSeparator);
        }
        // Leading blanks of the whole text are skipped when it is read back: keep this one.
        if (text.IsEmpty() && DataSourcePathLocal::IsLeadingSpace(fragment._GetPtr()[0]))
        {
            text.Append(DataSourcePathLocal::kEscape);
        }
        QuoinUI::DataSourcePath::EscapeFragment(text, fragment);
        first = false;
    }
    return text;
}

} // namespace Vantle
