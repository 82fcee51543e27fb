/*
 * Reads the XML files that configure the service manager and its providers, and holds a JSON
 * configuration made from a cached remote one and a local override. The constructor reads the
 * manager file once: it gathers filters, applies them and only then reads single settings.
 * Provider files are loaded on first request, go through includes, filters and merging in that
 * order, and are kept until forgotten. On the JSON side the cached configuration is the base, and
 * an override has no effect without it. OnRemoteConfig rebuilds the result and then informs the
 * version services and the manager.
 */
#include "services/ServiceConfiguration.h"

#include "core/device/UserDeviceSettings.h"
#include "core/device/KeyStore.h"
#include "core/io/File.h"
#include "core/json/JsonParser.h"
#include "core/streams/XmlDocumentLoader.h"
#include "core/text/StringHash.h"
#include "services/ServiceManager.h"
#include "services/interfaces/IVersionService.h"
#include "services/remoteconfig/RemoteConfigFetcher.h"
#include "services/remoteconfig/RemoteConfigPayload.h"

#include <json/value.h>

#include <cstring>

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
const char* const kSaveSystemName = "save";
const char* const kCacheDataExtension = ".dat";
const char* const kCacheSignatureExtension = ".sig";
const char* const kSignatureMember = "signature";
const char* const kDataMember = "data";

/// The whole file of the "save" file system; empty when it is missing or empty.
std::vector<u8> ReadSaveFile(const std::string& name)
{
    // The file system is selected by the hash of its name, not by the name itself.
    const u32 saveSystem = StringHash(kSaveSystemName, static_cast<int>(std::strlen(kSaveSystemName)));
    Vantle::File file(name.c_str(), Vantle::FileOpenMode::FILEOPENMODE_READ, saveSystem);
    if (!file.Load(nullptr, 0) || file.Data() == nullptr)
        return std::vector<u8>();
    const u8* bytes = static_cast<const u8*>(file.Data());
    // The bytes are copied because the File that holds them ends with this function.
    return std::vector<u8>(bytes, bytes + file.Size());
}

// Paths in the data may use either separator; afterwards splitting at '/' is enough. For example,
// "common\ads.xml" becomes "common/ads.xml".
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
        // InsertEndChild stores a clone, so the source may be destroyed afterwards. Source and
        // target must be different elements, or each copy would become another child to visit.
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
      m_localStoreUrl(), m_includeBudget(0), m_cachedRemoteConfig(), m_override(), m_builtConfig()
{
    // No cached configuration exists yet, so this only stores the override. It takes effect at the
    // end of the constructor, when the cache is loaded and both are merged.
    LoadLocalConfig();
    m_folder = ServiceConfigurationLocal::WithSlashes(m_folder.c_str());
    // Paths are built by plain joining, so the folder must end with a slash: "config\services"
    // becomes "config/services/".
    if (m_folder.empty() || m_folder.back() != '/')
    {
        m_folder.push_back('/');
    }
    if (filters != nullptr)
    {
        for (const std::pair<const AsciiString, AsciiString>& entry : *filters)
        {
            // These filters are set before the manager file is read, so a filterDefine of the same
            // name in that file replaces them.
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
        // The settings are read after filtering, so one that stood inside a staying filter is
        // found as a direct child of the manager element.
        LoadRemoteConfigAddress();
        LoadLocalKeyStoreSetting();
        LoadLocalUserStorePath();
    }
    else
    {
        // Clearing removes whatever a failed load left behind, so GetManagerConfig returns null.
        m_managerDocument.Clear();
    }
    // This comes before the cache because an accepted cache sets the update state back to 0; the
    // local store address is kept.
    LoadLocalVersionAnswer();
    LoadRemoteConfigCache(m_remoteConfigAddress.c_str());
}

ServiceConfiguration::~ServiceConfiguration() = default;

const char* const ServiceConfiguration::kOverrideKey = "configOverride";

const TiXmlElement* ServiceConfiguration::GetManagerConfig() const
{
    return m_managerDocument.FirstChildElement(ServiceConfigurationLocal::kManagerElement);
}

// Returns the prepared provider element, which belongs to the stored document. The pointer is
// valid until ForgetProviderConfig is called for that name or this object is destroyed.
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
        // A failed load is not stored, so the next request tries the file again.
        return nullptr;
    }
    TiXmlElement* provider = document->FirstChildElement(kProviderElement);
    if (provider == nullptr)
    {
        return nullptr;
    }
    std::set<std::string> openPaths;
    // The provider's own file counts as open, so an include that leads back to it is skipped.
    openPaths.insert(path);
    m_includeBudget = kMaxIncludeReads;
    // The order matters: filters brought in by includes must be present before filtering, and
    // merging must see only the elements that stayed.
    ApplyIncludes(provider, m_folder, openPaths);
    ApplyFilters(provider);
    MergeServiceElements(provider);
    // Moving the pointer does not move the document, so the provider element found above is still
    // valid.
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
    // Returns the first element of that name. Later ones without attributes may already have been
    // merged into it.
    return provider != nullptr ? provider->FirstChildElement(interfaceName) : nullptr;
}

void ServiceConfiguration::ForgetProviderConfig(const char* providerName)
{
    if (providerName != nullptr)
    {
        // This destroys the document and with it each element handed out from it. The next request
        // reads the file again with the filters set by then.
        m_providerDocuments.erase(providerName);
    }
}

void ServiceConfiguration::SetFilter(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr)
    {
        return;
    }
    // A later value replaces an earlier one. Documents already filtered do not change: a stored
    // provider must be forgotten and requested again to follow the new value.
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
    // Only direct children of the root are read, and this happens before filtering, so a
    // definition inside a filter element has no effect.
    for (const TiXmlElement* define = first->FirstChildElement(kFilterDefineElement); define != nullptr;
         define = define->NextSiblingElement(kFilterDefineElement))
    {
        SetFilter(define->Attribute(kNameAttribute), define->Attribute(kValueAttribute));
    }
}

// Replaces each filter that is a direct child of the element by its child elements, or removes it
// with its content. Filters deeper inside other children are left alone.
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
        // The verdicts are collected first, because removing a filter during the walk would
        // destroy the node that leads to the next one.
        std::vector<TiXmlElement*> staying;
        std::vector<TiXmlElement*> going;
        for (TiXmlElement* filter = element->FirstChildElement(kFilterElement); filter != nullptr;
             filter = filter->NextSiblingElement(kFilterElement))
        {
            // Without defined filters every filter element is removed. Otherwise it stays unless
            // one of its attributes fails, so a filter without attributes stays.
            bool stays = !m_filters.empty();
            for (const TiXmlAttribute* attribute = filter->FirstAttribute(); stays && attribute != nullptr;
                 attribute = attribute->Next())
            {
                const FilterMap::const_iterator defined = m_filters.find(AsciiString(attribute->Name()));
                // An attribute with no defined counterpart, or with an empty value on either side,
                // does not count. With platform defined as "ios", a filter with
                // platform="ios,android" and region="eu" stays: platform matches and region is
                // unknown.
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
            // The children are copied out before the removal, which deletes the filter and its
            // content. They land at the end, behind the elements already there.
            AppendChildElementCopies(filter, element);
            element->RemoveChild(filter);
        }
    }
}

// Both sides are comma-separated lists, and one common item is enough. "IOS,Android" against
// "android" gives true. Spaces are part of an item, so "a, b" holds "a" and " b".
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
            // Other elements are searched too, so an include inside a service element adds its
            // content to that service element.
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
            // One ".." anywhere in the path is enough to skip the include, even if the path as a
            // whole would stay in the folder.
            leavesFolder = leavesFolder || part == kParentFolder;
        }
        if (parts.empty() || leavesFolder)
        {
            continue;
        }
        // Paths are relative to the folder of the including file. From "cfg/", the file
        // "ads/common.xml" gives the folder "cfg/ads/" and the path "cfg/ads/common.xml".
        std::string includeFolder = baseFolder;
        const std::string fileName = parts.back();
        parts.pop_back();
        for (const std::string& part : parts)
        {
            includeFolder += part + "/";
        }
        const std::string includePath = includeFolder + fileName;
        // The set holds just the chain of files being resolved, compared as text, so it stops
        // circles but lets two places include the same file.
        if (openPaths.count(includePath) != 0 || m_includeBudget == 0)
        {
            continue;
        }
        // The budget is charged before loading, so missing or broken files use it up as well.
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
        // The included file resolves its own includes first, from its own folder, while its path
        // is marked as open.
        ApplyIncludes(root, includeFolder, openPaths);
        openPaths.erase(includePath);
        // Only the children of the included root are taken over; the root's name and attributes
        // are dropped.
        AppendChildElementCopies(root, element);
    }
}

// Joins repeated elements of one service, as includes and filters can leave them. Only siblings
// with the same name as the provider's first child element are considered.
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
        // The next sibling is looked up first, because RemoveChild deletes the current one.
        TiXmlElement* next = sibling->NextSiblingElement(name.c_str());
        // An element without attributes is a continuation: its children move to the target. One
        // with attributes stands for itself and becomes the target of those that follow. For
        // A(x=1), A, A(x=2), A the second joins the first and the fourth joins the third.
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

// Empty parts are left out: "a//b/" split at '/' gives "a" and "b", and an empty text gives none.
// New parts are added to those already in the list.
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
        // After the last part, end is the text size, so start passes it and the loop ends.
        start = end + 1;
    }
}

void ServiceConfiguration::Explode(const std::string& text, char separator, std::set<std::string>& parts)
{
    std::list<std::string> list;
    Explode(text, separator, list);
    // The set drops duplicates and the order of the parts, which suits the membership test in
    // TestFilter.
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
        // Without the element or its value the address stays empty. LoadRemoteConfigCache also
        // uses it as the base name of the cached files.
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
        // Only the exact text "true" switches this on; "True" or "1" gives false.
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
        // A present but empty value also replaces the default path.
        m_localUserStorePath = value;
    }
}

void ServiceConfiguration::Update() {}

void ServiceConfiguration::LoadLocalVersionAnswer()
{
    using namespace ServiceConfigurationLocal;
    // Both values are reset first, so an answer that is missing or has the wrong type leaves 0 and
    // an empty address.
    m_versionUpdateState = 0;
    m_localStoreUrl.clear();
    const Json::Value& group = UserDeviceSettings::GetInstance()->GetSettings(kVersionSettingsGroup);
    if (!group.isObject())
    {
        return;
    }
    const Json::Value& update = group[kUpdateMember];
    // Only whole numbers from 0 to 3 are accepted; a 4 or a text leaves the state at 0.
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

void ServiceConfiguration::LoadLocalConfig()
{
    using namespace ServiceConfigurationLocal;
    std::string text;
    // A missing or empty entry removes the override. An entry that cannot be parsed or opened
    // returns further down and leaves the present override as it is.
    if (!KeyStore::GetValue(kOverrideKey, text) || text.empty())
    {
        m_override.reset();
        return;
    }
    Json::Value stored;
    if (!JsonParser::Parse(text, stored) || !stored.isObject())
        return;
    const Json::Value& signature = stored[kSignatureMember];
    const Json::Value& data = stored[kDataMember];
    if (!signature.isString() || !data.isString())
        return;
    Json::Value parsed;
    // The stored object carries the data and its signature as Base64 texts; the override is
    // replaced only when they open successfully.
    if (!RemoteConfigPayload::OpenBase64(data.asCString(), signature.asCString(), parsed))
        return;
    m_override = std::make_unique<Json::Value>();
    m_override->swap(parsed);
    OnRemoteConfig();
}

void ServiceConfiguration::LoadRemoteConfigCache(const char* baseName)
{
    using namespace ServiceConfigurationLocal;
    // The name comes from data: it may only name a file beside the others.
    if (!RemoteConfigFetcher::IsPlainName(baseName))
        return;
    const std::vector<u8> data = ReadSaveFile(std::string(baseName) + kCacheDataExtension);
    if (data.empty())
        return;
    const std::vector<u8> signature = ReadSaveFile(std::string(baseName) + kCacheSignatureExtension);
    Json::Value parsed;
    // The present cached configuration is replaced only after this succeeds, so a bad file changes
    // nothing.
    if (!RemoteConfigPayload::Open(data.data(), static_cast<u32>(data.size()), signature.data(),
                                   static_cast<u32>(signature.size()), parsed))
    {
        return;
    }
    m_cachedRemoteConfig = std::make_unique<Json::Value>();
    // Swapping hands the parsed tree over without copying it.
    m_cachedRemoteConfig->swap(parsed);
    OnRemoteConfig();
}

void ServiceConfiguration::OnRemoteConfig()
{
    // An override alone is not a configuration: nothing is built or announced until a cached one
    // exists.
    if (m_cachedRemoteConfig == nullptr)
        return;
    // The merged result must be ready before the calls below, so that those who are informed can
    // read the new values.
    BuildConfig();
    m_versionUpdateState = 0;
    ServiceManager* manager = ServiceManager::GetInstance();
    // Looked up in the map, not through GetServiceAggregate: at start-up no version service is
    // registered yet, and that is no missing-service warning.
    const ServiceManager::ServiceMap::const_iterator found =
        manager->GetAggregates().find(IVersionServiceAggregate::GetServiceName());
    IVersionServiceAggregate* versions =
        found != manager->GetAggregates().end() ? dynamic_cast<IVersionServiceAggregate*>(found->second) : nullptr;
    if (versions != nullptr)
        versions->Sync();
    manager->OnRemoteConfigChanged();
}

void ServiceConfiguration::BuildConfig()
{
    if (m_cachedRemoteConfig == nullptr)
        return;
    // Merging works on a copy, so the cached configuration stays unchanged and a later rebuild
    // starts from it again. Replacing the old result invalidates pointers that GetRemoteConfig
    // returned earlier.
    m_builtConfig = std::make_unique<Json::Value>(*m_cachedRemoteConfig);
    if (m_override != nullptr)
        DeepMerge(*m_builtConfig, *m_override);
}

// Lays the source over the target, member by member. {"a":{"x":1,"y":2}} with {"a":{"y":3}} over
// it gives {"a":{"x":1,"y":3}}: "x" survives because both values of "a" are objects.
void ServiceConfiguration::DeepMerge(Json::Value& target, const Json::Value& source)
{
    if (!target.isObject())
    {
        target = source;
        return;
    }
    if (!source.isObject())
    {
        // Only objects have members to merge; an array or a scalar over an object replaces it,
        // as it would one level down.
        target = source;
        return;
    }
    for (Json::Value::const_iterator member = source.begin(); member != source.end(); ++member)
    {
        const std::string key = member.name();
        if (member->isObject())
        {
            // A missing key starts as null, which is no object, so the recursive call simply
            // copies the source member.
            Json::Value merged = target.isMember(key) ? target[key] : Json::Value();
            DeepMerge(merged, *member);
            target[key] = merged;
        }
        else
        {
            // Arrays are replaced as a whole, not joined. A null in the source also overwrites,
            // and GetRemoteConfig then treats that name as absent.
            target[key] = *member;
        }
    }
}

bool ServiceConfiguration::HasRemoteConfig() const
{
    return m_cachedRemoteConfig != nullptr;
}

// Returns a top-level member of the merged configuration, or null if it is missing or holds a JSON
// null. The pointer leads into the built tree, so callers must not keep it across a rebuild.
const Json::Value* ServiceConfiguration::GetRemoteConfig(const char* name) const
{
    if (m_cachedRemoteConfig == nullptr || name == nullptr || m_builtConfig == nullptr || !m_builtConfig->isObject())
        return nullptr;
    const Json::Value* member = m_builtConfig->find(name, name + std::strlen(name));
    return member != nullptr && !member->isNull() ? member : nullptr;
}

} // namespace Vantle
