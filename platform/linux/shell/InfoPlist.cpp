/*
 * Loads an XML property list into a map of its string entries, which GetString then looks up. Load
 * reads the whole file and hands the text to Parse, then puts the path in front of any reason
 * Parse gives.
 */
#include "platform/linux/shell/InfoPlist.h"

#include <tinyxml.h>

#include <fstream>
#include <sstream>

namespace Vantle
{

bool InfoPlist::Load(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // Streaming a buffer that yields no characters sets the fail bit, so an empty file is also
    // reported as unreadable.
    if (!file || !(text << file.rdbuf()))
    {
        error = "cannot read " + path;
        return false;
    }
    if (!Parse(text.str(), error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool InfoPlist::Parse(const std::string& text, std::string& error)
{
    // Cleared before parsing, so a failed parse leaves no entries from an earlier one.
    m_strings.clear();
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error())
    {
        error = std::string("not valid XML (") + document.ErrorDesc() + ")";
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
        const TiXmlElement* value = key->NextSiblingElement();
        if (value == nullptr || value->ValueStr() != "string")
        {
            continue;
        }
        // GetText answers null for an empty element, and a std::string must not be built from
        // null.
        const char* keyText = key->GetText();
        const char* valueText = value->GetText();
        // emplace does not overwrite, so the first of two equal keys wins.
        m_strings.emplace(keyText != nullptr ? keyText : "", valueText != nullptr ? valueText : "");
    }
    return true;
}

std::string InfoPlist::GetString(const char* key) const
{
    const auto found = m_strings.find(key);
    return found != m_strings.end() ? found->second : std::string();
}

} // namespace Vantle
