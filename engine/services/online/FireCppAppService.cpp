/*
 * Creates Firebase apps and keeps a process-wide table that finds them by project name.
 * InitialiseFirebaseInstance reads the optional JSON configuration into options, has the platform
 * create the app, and files a project only when that worked. Lookups by name go through
 * GetProject, and GetFirebaseApp builds on it. The table is shared by all instances of the
 * service, so a project filed through one is found through another.
 */
#include "services/online/FireCppAppService.h"

#include "core/io/File.h"
#include "core/json/JsonParser.h"
#include "services/online/FirebaseProject.h"
#include "services/online/IFirebasePlatform.h"

#include <json/value.h>

namespace
{
namespace FireCppAppServiceLocal
{
/// The configuration files are a few kilobytes; anything far larger is not one.
const unsigned int kMaxConfigBytes = 1024 * 1024;

std::string ReadConfig(const char* path)
{
    // The size is tested before loading, so an oversized file is never read into memory. A file of
    // exactly 1048576 bytes still passes.
    if (!Vantle::File::Exists(path) || Vantle::File::SizeOfFile(path) > kMaxConfigBytes)
    {
        return std::string();
    }
    Vantle::File file(path, Vantle::FileOpenMode::FILEOPENMODE_READ);
    if (!file.Load(nullptr, 0) || file.Data() == nullptr)
    {
        return std::string();
    }
    return std::string(static_cast<const char*>(file.Data()), file.Size());
}

std::string TextAt(const Json::Value& value, const char* name)
{
    // The object test comes first because JsonCpp does not allow a lookup by name on a text,
    // number or array. A missing member reads as null and ends as an empty text.
    if (!value.isObject() || !value[name].isString())
    {
        return std::string();
    }
    return value[name].asString();
}

const Json::Value& FirstOf(const Json::Value& value, const char* name)
{
    // The result is a reference, so the fallback must outlive the call. Otherwise it refers into
    // value, which the caller has to keep alive.
    static const Json::Value s_null;
    if (!value.isObject() || !value[name].isArray() || value[name].empty())
    {
        return s_null;
    }
    // The unsigned suffix picks the array index; a plain 0 could also be taken as a null member
    // name.
    return value[name][0u];
}
} // namespace FireCppAppServiceLocal
} // namespace

namespace Vantle
{

const char* const FireCppAppService::kDefaultProjectName = "default";

FirebaseProjectTable& instanceLookup()
{
    static FirebaseProjectTable s_table;
    return s_table;
}

bool FireCppAppService::LoadOptionsFromJsonConfig(const std::string& text, FirebaseAppOptions& options)
{
    using namespace FireCppAppServiceLocal;
    Json::Value root;
    if (!JsonParser::Parse(text, root) || !root.isObject())
    {
        return false;
    }
    // A missing section yields empty texts and not a failure:
    // {"project_info":{"project_id":"abc"}} sets the project id to "abc", leaves the other two
    // empty and returns true.
    options.m_projectId = TextAt(root["project_info"], "project_id");
    const Json::Value& client = FirstOf(root, "client");
    options.m_appId = TextAt(client.isObject() ? client["client_info"] : client, "mobilesdk_app_id");
    options.m_apiKey = TextAt(FirstOf(client, "api_key"), "current_key");
    return true;
}

void FireCppAppService::ForgetProjects()
{
    instanceLookup().m_byName.clear();
}

bool FireCppAppService::InitialiseFirebaseInstance(const char* configPath, const char* projectName)
{
    // A null and an empty name both mean the default project.
    const std::string name = projectName != nullptr && projectName[0] != '\0' ? projectName : kDefaultProjectName;
    IFirebasePlatform& platform = IFirebasePlatform::GetInstance();
    bool created = false;
    if (configPath != nullptr)
    {
        FirebaseAppOptions options;
        // A file that does not open or parse leaves the options empty; the client decides.
        LoadOptionsFromJsonConfig(FireCppAppServiceLocal::ReadConfig(configPath), options);
        created = platform.CreateApp(name, &options);
    }
    else
    {
        created = platform.CreateApp(name, nullptr);
    }
    // A failed creation returns before the table is touched, so an earlier project of the same
    // name stays in place.
    if (!created)
    {
        return false;
    }
    FirebaseProjectTable& table = instanceLookup();
    // The vector owns the project and the map only points to it. Growth of the vector moves the
    // owning pointers and not the projects, so the pointers in the map stay valid.
    table.m_all.push_back(std::make_unique<FirebaseProject>(this, name, name.c_str()));
    table.m_byName[name] = table.m_all.back().get();
    return true;
}

FirebaseProject* FireCppAppService::GetProject(const std::string& name) const
{
    const FirebaseProjectTable& table = instanceLookup();
    if (name.empty())
    {
        if (table.m_byName.empty())
        {
            return nullptr;
        }
        // Other projects do not stand in for the default: with only "chat" filed, an empty name
        // gives null.
        const std::map<std::string, FirebaseProject*>::const_iterator found = table.m_byName.find(kDefaultProjectName);
        return found != table.m_byName.end() ? found->second : nullptr;
    }
    const std::map<std::string, FirebaseProject*>::const_iterator found = table.m_byName.find(name);
    return found != table.m_byName.end() ? found->second : nullptr;
}

const std::string* FireCppAppService::GetFirebaseApp(const std::string& name) const
{
    const FirebaseProject* project = GetProject(name);
    return project != nullptr ? &project->GetFirebaseInstance() : nullptr;
}

} // namespace Vantle
