#include "services/ServiceConfiguration.h"

#include "core/device/UserDeviceSettings.h"
#include "core/streams/XmlDocumentLoader.h"

#include <json/value.h>

#include <vector>

namespace
{
namespace ServiceConfigurationLocal
{
const char* const kManagerElement = "serviceManager";
const char* const kProviderElement = "provider";
const char* const kFilterElement = "filter";
const char* const kFilterDefineElement = "filterDefine";
const char* const kIncludeElement = "include";
const char* const kRemoteConfigElement = "remoteConfig";
const char* const kLocalKeyStoreElement = "useLocalKeyStoreOnly";
const char* const kLocalUserStoreElement = "localUserStorePath";
const char* const kNameAttribute = "name";
const char* const kValueAttribute = "value";
const char* const kFileAttribute = "file";
const char* const kTrueText = "true";
const char* const kProviderFileExtension = ".xml";
const char* const kDefaultLocalUserStorePath = "LocalUsers";
const char* const kUpdateMember = "update";
const char* const kStoreUrlMember = "storeUrl";
const char* const kParentFolder = "..";
const i32 kHighestVersionUpdate = 3;
// A file copied in by an include may itself hold an include that the outer walk resolves
// again; with a file that includes itself that would never end. Every provider file gets this
// many include reads at most.
const u32 kMaxIncludeReads = 64;

std::string WithSlashes(const char* text)
{
    std::string result(text != nullptr ? text : "");
    for (char& character : result)
    {
        if (character == '\\')
        {
            character = '/';
        }
    }
    return result;
}

std::string LowerAscii(const char* text)
{
    std::string result(text != nullptr ? text : "");
    for (char& character : result)
    {
        if (character >= 'A' && character <= 'Z')
        {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return result;
}

bool IsNamed(const TiXmlElement* element, const char* name)
{
    return element != nullptr && element->ValueStr() == name;
}

/// Appends copies of the source's child elements, in order, at the end of the target.
void AppendChildElementCopies(const TiXmlElement* source, TiXmlElement* target)
{
    for (const TiXmlElement* child = source->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        target->InsertEndChild(*child);
    }
}

/// A provider name is joined to the folder: it may not leave it or name a sub-folder.
bool IsPlainName(const char* name)
{
    if (name == nullptr || *name == '\0')
    {
        return false;
    }
    const std::string text(name);
    return text.find('/') == std::string::npos && text.find('\\') == std::string::npos && text != kParentFolder &&
           text != ".";
}
} // namespace ServiceConfigurationLocal
} // namespace

namespace Vantle
{

const char* const ServiceConfiguration::kManagerFileName = "ServiceManager.xml";
const char* const ServiceConfiguration::kVersionSettingsGroup = "VersionService";

ServiceConfiguration::ServiceConfiguration(const char* folder, const FilterMap* filters)
    : m_folder(folder != nullptr ? folder : ""), m_managerDocument(), m_filters(), m_providerDocuments(),
      m_remoteConfigAddress(), m_useLocalKeyStoreOnly(false),
      m_localUserStorePath(ServiceConfigurationLocal::kDefaultLocalUserStorePath), m_versionUpdateState(0),
      m_localStoreUrl(), m_includeBudget(0)
{
    m_folder = ServiceConfigurationLocal::WithSlashes(m_folder.c_str());
    if (m_folder.empty() || m_folder.back() != '/')
    {
        m_folder.push_back('/');
    }
    if (filters != nullptr)
    {
        for (const std::pair<const AsciiString, AsciiString>& entry : *filters)
        {
            SetFilter(entry.first._GetPtr(), entry.second._GetPtr());
        }
    }
    const std::string managerPath = m_folder + kManagerFileName;
    if (XmlDocumentLoader::LoadFile(m_managerDocument, managerPath.c_str()))
    {
        LoadFilters();
        TiXmlElement* manager = m_managerDocument.FirstChildElement(ServiceConfigurationLocal::kManagerElement);
        if (manager != nullptr)
        {
            ApplyFilters(manager);
        }
        LoadRemoteConfigAddress();
        LoadLocalKeyStoreSetting();
        LoadLocalUserStorePath();
    }
    else
    {
        m_managerDocument.Clear();
    }
    LoadLocalVersionAnswer();
}

ServiceConfiguration::~ServiceConfiguration() = default;

const TiXmlElement* ServiceConfiguration::GetManagerConfig() const
{
    return m_managerDocument.FirstChildElement(ServiceConfigurationLocal::kManagerElement);
}

const TiXmlElement* ServiceConfiguration::GetProviderConfig(const char* providerName)
{
    using namespace ServiceConfigurationLocal;
    if (!IsPlainName(providerName))
    {
        return nullptr;
    }
    const std::map<std::string, std::unique_ptr<TiXmlDocument>>::const_iterator cached =
        m_providerDocuments.find(providerName);
    if (cached != m_providerDocuments.end())
    {
        return cached->second->FirstChildElement(kProviderElement);
    }
    const std::string path = m_folder + providerName + kProviderFileExtension;
    std::unique_ptr<TiXmlDocument> document = std::make_unique<TiXmlDocument>();
    if (!XmlDocumentLoader::LoadFile(*document, path.c_str()))
    {
        return nullptr;
    }
    TiXmlElement* provider = document->FirstChildElement(kProviderElement);
    if (provider == nullptr)
    {
        return nullptr;
    }
    std::set<std::string> openPaths;
    openPaths.insert(path);
    m_includeBudget = kMaxIncludeReads;
    ApplyIncludes(provider, m_folder, openPaths);
    ApplyFilters(provider);
    MergeServiceElements(provider);
    m_providerDocuments[providerName] = std::move(document);
    return provider;
}

const TiXmlElement* ServiceConfiguration::GetServiceConfig(const char* providerName, const char* interfaceName)
{
    if (interfaceName == nullptr)
    {
        return nullptr;
    }
    const TiXmlElement* provider = GetProviderConfig(providerName);
    return provider != nullptr ? provider->FirstChildElement(interfaceName) : nullptr;
}

void ServiceConfiguration::ForgetProviderConfig(const char* providerName)
{
    if (providerName != nullptr)
    {
        m_providerDocuments.erase(providerName);
    }
}

void ServiceConfiguration::SetFilter(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr)
    {
        return;
    }
    m_filters[AsciiString(name)] = AsciiString(value);
}

void ServiceConfiguration::LoadFilters()
{
    using namespace ServiceConfigurationLocal;
    const TiXmlElement* first = m_managerDocument.FirstChildElement();
    if (first == nullptr)
    {
        return;
    }
    for (const TiXmlElement* define = first->FirstChildElement(kFilterDefineElement); define != nullptr;
         define = define->NextSiblingElement(kFilterDefineElement))
    {
        SetFilter(define->Attribute(kNameAttribute), define->Attribute(kValueAttribute));
    }
}

void ServiceConfiguration::ApplyFilters(TiXmlElement* element) const
{
    using namespace ServiceConfigurationLocal;
    if (element == nullptr)
    {
        return;
    }
    // A staying filter may hold filters of its own; they arrive as new children and are judged
    // by the next pass. Every pass removes the filters it judged, so the passes end.
    while (element->FirstChildElement(kFilterElement) != nullptr)
    {
        std::vector<TiXmlElement*> staying;
        std::vector<TiXmlElement*> going;
        for (TiXmlElement* filter = element->FirstChildElement(kFilterElement); filter != nullptr;
             filter = filter->NextSiblingElement(kFilterElement))
        {
            bool stays = !m_filters.empty();
            for (const TiXmlAttribute* attribute = filter->FirstAttribute(); stays && attribute != nullptr;
                 attribute = attribute->Next())
            {
                const FilterMap::const_iterator defined = m_filters.find(AsciiString(attribute->Name()));
                if (defined == m_filters.end() || defined->second.IsEmpty() || attribute->ValueStr().empty())
                {
                    continue;
                }
                stays = TestFilter(defined->second._GetPtr(), attribute->Value());
            }
            (stays ? staying : going).push_back(filter);
        }
        for (TiXmlElement* filter : going)
        {
            element->RemoveChild(filter);
        }
        for (TiXmlElement* filter : staying)
        {
            AppendChildElementCopies(filter, element);
            element->RemoveChild(filter);
        }
    }
}

bool ServiceConfiguration::TestFilter(const char* definedValue, const char* attributeValue)
{
    using namespace ServiceConfigurationLocal;
    std::set<std::string> defined;
    std::set<std::string> listed;
    Explode(LowerAscii(definedValue), ',', defined);
    Explode(LowerAscii(attributeValue), ',', listed);
    for (const std::string& item : defined)
    {
        if (listed.count(item) != 0)
        {
            return true;
        }
    }
    return false;
}

void ServiceConfiguration::ApplyIncludes(TiXmlElement* element, const std::string& baseFolder,
                                         std::set<std::string>& openPaths)
{
    using namespace ServiceConfigurationLocal;
    // The walk also visits the elements that includes append to this element.
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        if (!IsNamed(child, kIncludeElement))
        {
            ApplyIncludes(child, baseFolder, openPaths);
            continue;
        }
        const char* file = child->Attribute(kFileAttribute);
        if (file == nullptr)
        {
            continue;
        }
        std::list<std::string> parts;
        Explode(WithSlashes(file), '/', parts);
        bool leavesFolder = false;
        for (const std::string& part : parts)
        {
            leavesFolder = leavesFolder || part == kParentFolder;
        }
        if (parts.empty() || leavesFolder)
        {
            continue;
        }
        std::string includeFolder = baseFolder;
        const std::string fileName = parts.back();
        parts.pop_back();
        for (const std::string& part : parts)
        {
            includeFolder += part + "/";
        }
        const std::string includePath = includeFolder + fileName;
        if (openPaths.count(includePath) != 0 || m_includeBudget == 0)
        {
            continue;
        }
        --m_includeBudget;
        TiXmlDocument included;
        if (!XmlDocumentLoader::LoadFile(included, includePath.c_str()))
        {
            continue;
        }
        TiXmlElement* root = included.FirstChildElement();
        if (root == nullptr)
        {
            continue;
        }
        openPaths.insert(includePath);
        ApplyIncludes(root, includeFolder, openPaths);
        openPaths.erase(includePath);
        AppendChildElementCopies(root, element);
    }
}

void ServiceConfiguration::MergeServiceElements(TiXmlElement* provider)
{
    if (provider == nullptr)
    {
        return;
    }
    TiXmlElement* target = provider->FirstChildElement();
    if (target == nullptr)
    {
        return;
    }
    const std::string name = target->ValueStr();
    TiXmlElement* sibling = target->NextSiblingElement(name.c_str());
    while (sibling != nullptr)
    {
        TiXmlElement* next = sibling->NextSiblingElement(name.c_str());
        if (sibling->FirstAttribute() == nullptr)
        {
            ServiceConfigurationLocal::AppendChildElementCopies(sibling, target);
            provider->RemoveChild(sibling);
        }
        else
        {
            target = sibling;
        }
        sibling = next;
    }
}

void ServiceConfiguration::Explode(const std::string& text, char separator, std::list<std::string>& parts)
{
    std::string::size_type start = 0;
    while (start <= text.size())
    {
        std::string::size_type end = text.find(separator, start);
        if (end == std::string::npos)
        {
            end = text.size();
        }
        if (end > start)
        {
            parts.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
}

void ServiceConfiguration::Explode(const std::string& text, char separator, std::set<std::string>& parts)
{
    std::list<std::string> list;
    Explode(text, separator, list);
    parts.insert(list.begin(), list.end());
}

const TiXmlElement* ServiceConfiguration::FirstManagerSetting(const char* name) const
{
    const TiXmlElement* manager = GetManagerConfig();
    return manager != nullptr ? manager->FirstChildElement(name) : nullptr;
}

void ServiceConfiguration::LoadRemoteConfigAddress()
{
    using namespace ServiceConfigurationLocal;
    const TiXmlElement* setting = FirstManagerSetting(kRemoteConfigElement);
    const char* value = setting != nullptr ? setting->Attribute(kValueAttribute) : nullptr;
    if (value != nullptr)
    {
        m_remoteConfigAddress = value;
    }
}

void ServiceConfiguration::LoadLocalKeyStoreSetting()
{
    using namespace ServiceConfigurationLocal;
    const TiXmlElement* setting = FirstManagerSetting(kLocalKeyStoreElement);
    const char* value = setting != nullptr ? setting->Attribute(kValueAttribute) : nullptr;
    if (value != nullptr)
    {
        m_useLocalKeyStoreOnly = std::string(value) == kTrueText;
    }
}

void ServiceConfiguration::LoadLocalUserStorePath()
{
    using namespace ServiceConfigurationLocal;
    const TiXmlElement* setting = FirstManagerSetting(kLocalUserStoreElement);
    const char* value = setting != nullptr ? setting->Attribute(kValueAttribute) : nullptr;
    if (value != nullptr)
    {
        m_localUserStorePath = value;
    }
}

void ServiceConfiguration::Update() {}

void ServiceConfiguration::LoadLocalVersionAnswer()
{
    using namespace ServiceConfigurationLocal;
    m_versionUpdateState = 0;
    m_localStoreUrl.clear();
    const Json::Value& group = UserDeviceSettings::GetInstance()->GetSettings(kVersionSettingsGroup);
    if (!group.isObject())
    {
        return;
    }
    const Json::Value& update = group[kUpdateMember];
    if (update.isInt() && update.asInt() >= 0 && update.asInt() <= kHighestVersionUpdate)
    {
        m_versionUpdateState = update.asInt();
    }
    const Json::Value& storeUrl = group[kStoreUrlMember];
    if (storeUrl.isString())
    {
        m_localStoreUrl = storeUrl.asString();
    }
}

} // namespace Vantle
