#pragma once

#include "core/text/AsciiString.h"

#include <vector>

namespace Vantle
{
namespace OpenGL
{

/// Answers whether the GL implementation lists an extension. Built once from the extension
/// string and read-only afterwards, so any thread may ask.
class ExtensionSupportTester
{
public:
    /// Splits a space- or tab-separated extension list; null gives an empty tester.
    explicit ExtensionSupportTester(const char* extensions);

    /// The process-wide tester, built from the current GL context's extension string on the first
    /// call, which must come from a thread where a context is current.
    static ExtensionSupportTester& GetInstance();

    /// True when the name is listed, compared exactly (case matters).
    bool IsExtensionSupported(const AsciiString& name) const;

    /// The number of listed extensions.
    unsigned int GetExtensionCount() const { return static_cast<unsigned int>(m_extensions.size()); }

private:
    /// Sorted without regard to case.
    std::vector<AsciiString> m_extensions;
};

} // namespace OpenGL
} // namespace Vantle
