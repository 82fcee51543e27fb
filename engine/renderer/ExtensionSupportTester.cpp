/*
 * Splits the GL extension string into words once and answers lookups by binary search. The
 * constructor sorts the words with LessIgnoringCase and IsExtensionSupported searches with the
 * same function, so the two must change together. GetInstance builds the shared tester from the
 * current context's string.
 */
#include "renderer/ExtensionSupportTester.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace
{
namespace ExtensionSupportTesterLocal
{
bool IsSeparator(char character)
{
    return character == ' ' || character == '\t';
}

// Calls each word's first character and length in order.
template <typename TVisitor>
void ForEachWord(const char* text, TVisitor visitor)
{
    const char* cursor = text;
    while (*cursor != '\0')
    {
        while (IsSeparator(*cursor))
        {
            ++cursor;
        }
        const char* wordStart = cursor;
        while (*cursor != '\0' && !IsSeparator(*cursor))
        {
            ++cursor;
        }
        // Separators at the end of the text leave an empty word, which is not reported.
        if (cursor != wordStart)
        {
            visitor(wordStart, static_cast<unsigned int>(cursor - wordStart));
        }
    }
}

bool LessIgnoringCase(const Vantle::AsciiString& left, const Vantle::AsciiString& right)
{
    return left.CompareI(right) < 0;
}
} // namespace ExtensionSupportTesterLocal
} // namespace

namespace Vantle
{
namespace OpenGL
{

ExtensionSupportTester::ExtensionSupportTester(const char* extensions) : m_extensions()
{
    if (extensions == nullptr)
    {
        return;
    }
    unsigned int wordCount = 0;
    // A first pass counts the words so that the vector allocates once.
    ExtensionSupportTesterLocal::ForEachWord(extensions, [&wordCount](const char*, unsigned int) { ++wordCount; });
    m_extensions.reserve(wordCount);
    ExtensionSupportTesterLocal::ForEachWord(extensions, [this](const char* word, unsigned int length) {
        m_extensions.emplace_back(word, length);
    });
    std::sort(m_extensions.begin(), m_extensions.end(), ExtensionSupportTesterLocal::LessIgnoringCase);
}

ExtensionSupportTester& ExtensionSupportTester::GetInstance()
{
    // A null string from glGetString gives an empty tester that stays for the rest of the process.
    static ExtensionSupportTester s_tester(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    return s_tester;
}

bool ExtensionSupportTester::IsExtensionSupported(const AsciiString& name) const
{
    const auto found = std::lower_bound(m_extensions.begin(), m_extensions.end(), name,
                                        ExtensionSupportTesterLocal::LessIgnoringCase);
    // The search ignores case and may also stop at the next larger word; Equals settles both.
    return found != m_extensions.end() && found->Equals(name);
}

} // namespace OpenGL
} // namespace Vantle
