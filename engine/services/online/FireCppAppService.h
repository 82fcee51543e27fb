#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

class FirebaseProject;

/// The projects of the process, by name. A project stays alive until the process ends, also
/// when a later project of the same name replaces it (services made for it may still be
/// referenced), so the table keeps replaced projects too.
struct FirebaseProjectTable
{
    std::map<std::string, FirebaseProject*> m_byName;
    std::vector<std::unique_ptr<FirebaseProject>> m_all;
};
/// The one table of every app service.
FirebaseProjectTable& instanceLookup();

/// Creates the backend's apps and files each as a named project. Keeps no state of its own.
class FireCppAppService
{
public:
    /// The name of the application's own project.
    static const char* const kDefaultProjectName;

    /// Creates an app from the JSON service configuration at the path (read through the file
    /// manager; empty options when it does not open) or, without a path, from the platform's
    /// default configuration; files it as a project under the name (the default project
    /// without one), replacing a project of that name. True when an app was made.
    bool InitialiseFirebaseInstance(const char* configPath, const char* projectName);
    /// The project of that name, or null; an empty name gives the default project when any
    /// project exists.
    FirebaseProject* GetProject(const std::string& name) const;
    /// The app of the project (its name in the backend's client), or null.
    const std::string* GetFirebaseApp(const std::string& name) const;

    /// Reads the options of the platform's JSON service configuration; missing members stay
    /// empty. False when the text is not a JSON object.
    static bool LoadOptionsFromJsonConfig(const std::string& text, struct FirebaseAppOptions& options);
    /// Test control: no name finds a project any more (the projects themselves stay alive).
    static void ForgetProjects();
};

} // namespace Vantle
