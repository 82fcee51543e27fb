/*
 * Fills a provider's settings map from one XML file, chosen from two candidate paths, by walking
 * its top-level elements with TinyXML.
 */
#include "services/online/ProviderSettingsFile.h"

#include "core/io/File.h"
#include "core/streams/XmlDocumentLoader.h"

#include <tinyxml.h>

#include <strings.h>

namespace
{
namespace ProviderSettingsFileLocal
{
const char kProviderElement[] = "provider";
const char kValueAttribute[] = "value";
} // namespace ProviderSettingsFileLocal
} // namespace

namespace Vantle
{

void ProviderSettingsFile::Load(const char* path, const char* fallbackPath, std::map<std::string, std::string>& settings)
{
    using namespace ProviderSettingsFileLocal;
    settings.clear();
    TiXmlDocument document;
    // The choice rests on existence alone: a file at path that exists but fails to load does not
    // lead to the fallback.
    if (!XmlDocumentLoader::LoadFile(document, File::Exists(path) ? path : fallbackPath))
    {
        return;
    }
    for (const TiXmlElement* top = document.FirstChildElement(); top != nullptr; top = top->NextSiblingElement())
    {
        if (strcasecmp(top->Value(), kProviderElement) != 0)
        {
            continue;
        }
        for (const TiXmlElement* child = top->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        {
            const char* value = child->Attribute(kValueAttribute);
            // Attribute gives null when the attribute is missing, and a std::string must not be
            // assigned a null pointer.
            settings[child->Value()] = value != nullptr ? value : "";
        }
    }
}

} // namespace Vantle
