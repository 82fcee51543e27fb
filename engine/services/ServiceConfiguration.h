#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

#include <tinyxml.h>

namespace Json
{
class Value;
}

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Vantle
{

/// The XML files that configure the service layer: the manager file "ServiceManager.xml" and one
/// file per provider (its name and ".xml"), both read from the configuration folder through the
/// file manager. Conditional filter blocks stay or go by the filter defines; provider files may
/// include other files and repeat service elements that are merged. Main thread only.
class ServiceConfiguration
{
public:
    typedef std::map<AsciiString, AsciiString> FilterMap;

    /// The manager file's name inside the configuration folder.
    static const char* const kManagerFileName;
    /// The device-settings group that holds this build's local version answer.
    static const char* const kVersionSettingsGroup;

    /// Reads the manager file from the folder (backslashes become slashes, a slash is appended)
    /// with the given filter defines (may be null). A missing manager file leaves an empty
    /// document and the default settings.
    ServiceConfiguration(const char* folder, const FilterMap* filters);
    ~ServiceConfiguration();
    ServiceConfiguration(const ServiceConfiguration&) = delete;
    ServiceConfiguration& operator=(const ServiceConfiguration&) = delete;

    /// The serviceManager element of the manager file, or null.
    const TiXmlElement* GetManagerConfig() const;
    /// The processed provider element of that provider's file, or null. A file that could not
    /// be read is tried again on the next request.
    const TiXmlElement* GetProviderConfig(const char* providerName);
    /// The first child element with the interface name of the provider's element, or null.
    const TiXmlElement* GetServiceConfig(const char* providerName, const char* interfaceName);
    /// Forgets the cached document of the provider, so its file is read again.
    void ForgetProviderConfig(const char* providerName);

    /// Defines or replaces a filter; nothing when either text is null.
    void SetFilter(const char* name, const char* value);
    /// The filterDefine children of the manager document's first element.
    void LoadFilters();
    /// Keeps or removes the element's filter children and moves the contents of those that
    /// stay to the end of the element.
    void ApplyFilters(TiXmlElement* element) const;
    /// True when the two comma-separated lists share an item, ignoring ASCII case.
    static bool TestFilter(const char* definedValue, const char* attributeValue);
    /// Resolves include elements below the element, relative to the base folder; paths in
    /// openPaths are skipped, which stops include cycles.
    void ApplyIncludes(TiXmlElement* element, const std::string& baseFolder, std::set<std::string>& openPaths);
    /// Merges repeated attribute-less service elements of the first child's name into it.
    static void MergeServiceElements(TiXmlElement* provider);
    /// Splits the text at every separator into its non-empty parts.
    static void Explode(const std::string& text, char separator, std::list<std::string>& parts);
    static void Explode(const std::string& text, char separator, std::set<std::string>& parts);

    void LoadRemoteConfigAddress();
    void LoadLocalKeyStoreSetting();
    void LoadLocalUserStorePath();
    /// Does nothing.
    void Update();

    const std::string& GetFolder() const { return m_folder; }
    const FilterMap& GetFilters() const { return m_filters; }
    const std::string& GetRemoteConfigAddress() const { return m_remoteConfigAddress; }
    bool UseLocalKeyStoreOnly() const { return m_useLocalKeyStoreOnly; }
    const std::string& GetLocalUserStorePath() const { return m_localUserStorePath; }

    /// The version update state the version services read (0 to 3).
    i32 GetVersionUpdateState() const { return m_versionUpdateState; }
    void SetVersionUpdateState(i32 state) { m_versionUpdateState = state; }
    /// The store page this build's local version answer names; empty when none.
    const std::string& GetLocalStoreUrl() const { return m_localStoreUrl; }
    /// Reads the local version answer: the device-settings group "VersionService" with an
    /// integer "update" (0 to 3; anything else counts as 0) and a text "storeUrl".
    void LoadLocalVersionAnswer();

    /// The key-store key of the signed, encrypted override.
    static const char* const kOverrideKey;
    /// Reads the override from the key store; a missing value drops the override, a bad one is
    /// ignored.
    void LoadLocalConfig();
    /// Reads the cache pair (the base name with ".dat" and ".sig") from the "save" file system;
    /// a missing, unsigned or unreadable pair is ignored.
    void LoadRemoteConfigCache(const char* baseName);
    /// Rebuilds the configuration and tells the version services and the providers.
    void OnRemoteConfig();
    /// The cache with the override merged over it; nothing without a cache.
    void BuildConfig();
    /// Merges the source into the target: objects member by member at every depth, anything
    /// else replaced; members only the target has stay.
    static void DeepMerge(Json::Value& target, const Json::Value& source);
    /// True when a verified cache is held.
    bool HasRemoteConfig() const;
    /// The built configuration's member of that name; null without a cache or such a member.
    const Json::Value* GetRemoteConfig(const char* name) const;

private:
    /// The first child of the manager's serviceManager element with that name, or null.
    const TiXmlElement* FirstManagerSetting(const char* name) const;

    std::string m_folder;
    TiXmlDocument m_managerDocument;
    FilterMap m_filters;
    std::map<std::string, std::unique_ptr<TiXmlDocument>> m_providerDocuments;
    std::string m_remoteConfigAddress;
    bool m_useLocalKeyStoreOnly;
    std::string m_localUserStorePath;
    i32 m_versionUpdateState;
    std::string m_localStoreUrl;
    /// Include reads left for the provider file being processed.
    u32 m_includeBudget;
    std::unique_ptr<Json::Value> m_cachedRemoteConfig;
    std::unique_ptr<Json::Value> m_override;
    std::unique_ptr<Json::Value> m_builtConfig;
};

} // namespace Vantle
