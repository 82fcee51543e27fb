/*
 * Turns an XML property list into a map of its string entries. Loading from a path reads the
 * bytes, hands them to the parser and puts the path in front of its error; callers that already
 * hold the text parse it directly. Each attempt discards the earlier contents first, so after a
 * failure the map is empty and lookups find nothing.
 */
#include "platform/linux/device/InfoPlist.h"

#include "core/streams/XmlTextParser.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace InfoPlistLocal
{
const size_t kReadChunkBytes = 4096;

/// Reads the whole file into text; false with a short reason: "missing", "a folder, not a file",
/// or "unreadable" with the system's words.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& reason)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
    {
        reason = errno == ENOENT ? std::string("missing") : std::string("unreadable (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat status;
    // Opening a folder read-only succeeds and only the read would fail, so it is caught here to
    // give a clearer reason.
    if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode))
    {
        reason = "a folder, not a file";
        close(descriptor);
        return false;
    }
    char chunk[kReadChunkBytes];
    for (;;)
    {
        // A read may return fewer bytes than asked, so the loop runs until it returns 0. One
        // interrupted by a signal is simply retried.
        const ssize_t count = read(descriptor, chunk, sizeof(chunk));
        if (count < 0 && errno == EINTR)
        {
            continue;
        }
        if (count < 0)
        {
            // The reason is built before close, which may overwrite errno.
            reason = std::string("unreadable (") + std::strerror(errno) + ")";
            close(descriptor);
            return false;
        }
        if (count == 0)
        {
            break;
        }
        text.append(chunk, static_cast<size_t>(count));
    }
    close(descriptor);
    return true;
}
} // namespace InfoPlistLocal
} // namespace

namespace Vantle
{

bool InfoPlist::Load(const std::string& path, std::string& error)
{
    std::string text;
    std::string reason;
    if (!InfoPlistLocal::ReadWholeFile(path, text, reason))
    {
        m_strings.clear();
        error = path + ": " + reason;
        return false;
    }
    if (!Parse(text, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool InfoPlist::Parse(const std::string& text, std::string& error)
{
    m_strings.clear();
    if (text.empty())
    {
        error = "empty";
        return false;
    }
    // TinyXML reads up to the first zero byte and would take what precedes it for the whole file.
    if (text.find('\0') != std::string::npos)
    {
        error = "not XML";
        return false;
    }
    TiXmlDocument document;
    if (!XmlTextParser::Parse(document, text.data(), text.size()))
    {
        error = "not XML";
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* dictionary = root != nullptr ? root->FirstChildElement("dict") : nullptr;
    if (root == nullptr || root->ValueStr() != "plist" || dictionary == nullptr)
    {
        error = "not a property list with a dictionary";
        return false;
    }
    // Keys and values alternate; a key followed by anything but a string is skipped with its value.
    for (const TiXmlElement* key = dictionary->FirstChildElement("key"); key != nullptr;
         key = key->NextSiblingElement("key"))
    {
        // Takes the next element of whatever name. In
        // <key>A</key><true/><key>B</key><string>x</string>, A is skipped and only B is stored.
        const TiXmlElement* value = key->NextSiblingElement();
        if (value == nullptr || value->ValueStr() != "string")
        {
            continue;
        }
        const char* keyText = key->GetText();
        const char* valueText = value->GetText();
        // emplace keeps the first of two entries with the same key. An empty element has null text
        // and is stored as "", so HasString still reports it.
        m_strings.emplace(keyText != nullptr ? keyText : "", valueText != nullptr ? valueText : "");
    }
    return true;
}

std::string InfoPlist::GetString(const char* key) const
{
    // The key is converted to a std::string for the search, so it must not be null.
    const auto found = m_strings.find(key);
    return found != m_strings.end() ? found->second : std::string();
}

bool InfoPlist::HasString(const char* key) const
{
    return m_strings.count(key) != 0;
}

} // namespace Vantle
