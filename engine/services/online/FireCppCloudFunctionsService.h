#pragma once

#include "core/base/Delegate.h"
#include "services/online/FirebaseVariant.h"

#include <memory>
#include <string>

namespace Json
{
class Value;
}

namespace Vantle
{

class FireCppAppService;

/// Calls the callable functions of a project: parameters go as a flat map of "/"-joined keys,
/// the result comes back as JSON. Each call answers its own delegate, so overlapping calls
/// never mix their results. Main thread only.
class FireCppCloudFunctionsService
{
public:
    /// (error: 0 on success, message: null on success, result: null JSON on failure).
    typedef Delegate<void(int, const char*, const Json::Value&)> ResultDelegate;

    /// The app service is not owned.
    explicit FireCppCloudFunctionsService(FireCppAppService* appService);
    /// Forgets every resolved function name of every service.
    virtual ~FireCppCloudFunctionsService();

    bool Initialise(const char* projectName);
    /// Calls the function; the delegate hears the result once, later. Without functions, or
    /// for a name that cannot be called, the call is dropped and the delegate never called.
    void CallFunction(const char* name, const Json::Value& params, const ResultDelegate& onResult);

    /// Adds the value's entries under the key to the map: the value itself when it is a
    /// scalar, then every member ("___index<n>" for array elements), keys joined with "/".
    static void add_value_variant(std::map<std::string, FirebaseVariant>& map, const std::string& key,
                                  const Json::Value& value);
    /// Converts a result into JSON: integers keep their low 32 bits; null, vectors and blobs
    /// leave the target as it was.
    static void Variant_generateJson(const FirebaseVariant& variant, Json::Value& target);

private:
    /// Not owned.
    FireCppAppService* m_appService;
    std::string m_app;
    bool m_hasFunctions;
    std::shared_ptr<FireCppCloudFunctionsService*> m_self;
};

} // namespace Vantle
