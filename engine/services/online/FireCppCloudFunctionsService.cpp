/*
 * Calls callable backend functions, turning JSON parameters into a flat map of variants and the
 * variant that comes back into JSON. Initialise comes first: until it finds an app with functions,
 * CallFunction drops what it is given. A call looks up the app for its name in a table shared by
 * the services, asks the platform whether the name can be called there, flattens the parameters
 * and hands over a completion. That completion converts the result and passes it to the caller's
 * delegate.
 */
#include "services/online/FireCppCloudFunctionsService.h"

#include "core/text/StringFormat.h"
#include "services/online/FireCppAppService.h"
#include "services/online/IFirebasePlatform.h"

#include <json/value.h>

#include <unordered_map>

namespace
{
namespace FireCppCloudFunctionsServiceLocal
{
// Stands in for a member name in arrays: {"a":[5,true]} becomes "a/___index0" = 5 and
// "a/___index1" = true.
const char kIndexPrefix[] = "___index";
const char kKeySeparator[] = "/";

/// Function names resolved so far, shared by every service: the app each was resolved on. Never
/// destroyed: it is first used at the first call of a function, after the services' own table was
/// made, so a static would go before that table at exit, and a service the table destroys then
/// would clear freed memory.
std::unordered_map<std::string, std::string>& FunctionLookup()
{
    static std::unordered_map<std::string, std::string>* const s_lookup = new std::unordered_map<std::string, std::string>();
    return *s_lookup;
}

/// The value's own entry, when it is a scalar.
bool ScalarVariant(const Json::Value& value, Vantle::FirebaseVariant& out)
{
    using Vantle::FirebaseVariant;
    // The order of the tests decides the kind. JsonCpp's isInt also accepts a real with a whole
    // value in int range, so 3.0 is sent as integer 3, while 2.5 reaches the real branch. A parsed
    // 3000000000 is too big for int and is caught by isUInt, but 3000000000.0 stops at the real
    // test and stays a double.
    if (value.isInt())
    {
        out = FirebaseVariant::Integer(value.asInt());
    }
    else if (value.isBool())
    {
        out = FirebaseVariant::Bool(value.asBool());
    }
    else if (value.isString())
    {
        out = FirebaseVariant::Text(value.asString());
    }
    else if (value.type() == Json::realValue)
    {
        out = FirebaseVariant::Double(value.asDouble());
    }
    else if (value.isUInt())
    {
        out = FirebaseVariant::Integer(static_cast<i64>(value.asUInt()));
    }
    else if (value.isInt64())
    {
        out = FirebaseVariant::Integer(value.asInt64());
    }
    else
    {
        return false;
    }
    return true;
}
} // namespace FireCppCloudFunctionsServiceLocal
} // namespace

namespace Vantle
{

FireCppCloudFunctionsService::FireCppCloudFunctionsService(FireCppAppService* appService)
    : m_appService(appService), m_app(), m_hasFunctions(false),
      m_self(std::make_shared<FireCppCloudFunctionsService*>(this))
{
}

FireCppCloudFunctionsService::~FireCppCloudFunctionsService()
{
    *m_self = nullptr;
    // The next call of a name, from whichever service, stores that caller's app again.
    FireCppCloudFunctionsServiceLocal::FunctionLookup().clear();
}

bool FireCppCloudFunctionsService::Initialise(const char* projectName)
{
    const std::string* app = m_appService != nullptr ? m_appService->GetFirebaseApp(projectName != nullptr ? projectName : "")
                                                     : nullptr;
    m_app = app != nullptr ? *app : std::string();
    // Without an app the platform is not asked at all. The method still returns true, so a missing
    // app shows only as dropped calls.
    m_hasFunctions = app != nullptr && IFirebasePlatform::GetInstance().HasFunctions(m_app);
    return true;
}

void FireCppCloudFunctionsService::add_value_variant(std::map<std::string, FirebaseVariant>& map,
                                                     const std::string& key, const Json::Value& value)
{
    using namespace FireCppCloudFunctionsServiceLocal;
    FirebaseVariant own;
    if (ScalarVariant(value, own))
    {
        map[key] = own;
    }
    // Null ends here without an entry, so a null parameter is absent from the map. Empty arrays
    // and objects vanish too, as the loop below finds no members.
    if (!value.isObject() && !value.isArray())
    {
        return;
    }
    Json::ArrayIndex index = 0;
    for (Json::Value::const_iterator member = value.begin(); member != value.end(); ++member, ++index)
    {
        std::string memberName;
        if (value.isArray())
        {
            StringFormat(memberName, "{0}{1}", kIndexPrefix, static_cast<int>(index));
        }
        else
        {
            memberName = member.name();
        }
        // The root is passed with an empty key, which keeps a leading "/" out: {"a":{"b":1}} goes
        // down as "a", then "a/b", and stores 1 there.
        add_value_variant(map, key.empty() ? memberName : key + kKeySeparator + memberName, *member);
    }
}

void FireCppCloudFunctionsService::Variant_generateJson(const FirebaseVariant& variant, Json::Value& target)
{
    switch (variant.m_kind)
    {
    case FirebaseVariant::KIND_INT64:
        // Going through unsigned types drops the high half by well-defined steps: 4294967297
        // becomes 1.
        target = Json::Value(static_cast<Json::Int>(static_cast<u32>(static_cast<u64>(variant.m_integer))));
        break;
    case FirebaseVariant::KIND_DOUBLE:
        target = Json::Value(variant.m_double);
        break;
    case FirebaseVariant::KIND_BOOL:
        target = Json::Value(variant.m_bool);
        break;
    case FirebaseVariant::KIND_STRING:
        target = Json::Value(variant.m_string);
        break;
    case FirebaseVariant::KIND_MAP:
        for (const std::pair<const std::string, FirebaseVariant>& entry : variant.m_map)
        {
            // Indexing creates the member as null before the recursive call, so an entry whose
            // kind writes nothing still appears, as null.
            Variant_generateJson(entry.second, target[entry.first]);
        }
        break;
    default:
        break;
    }
}

void FireCppCloudFunctionsService::CallFunction(const char* name, const Json::Value& params,
                                                const ResultDelegate& onResult)
{
    using namespace FireCppCloudFunctionsServiceLocal;
    if (!m_hasFunctions || name == nullptr)
    {
        return;
    }
    IFirebasePlatform& platform = IFirebasePlatform::GetInstance();
    std::unordered_map<std::string, std::string>& lookup = FunctionLookup();
    // The first caller's app is kept for a name, and later calls use it from any service until the
    // table is cleared.
    if (lookup.find(name) == lookup.end())
    {
        lookup[name] = m_app;
    }
    const std::string resolvedApp = lookup[name];
    if (!platform.IsCallable(resolvedApp, name))
    {
        return;
    }
    FirebaseVariant data = FirebaseVariant::Map();
    add_value_variant(data.m_map, std::string(), params);
    // The delegate travels with its own call, so overlapping calls answer their own callers.
    platform.CallFunction(resolvedApp, name, data,
                          [onResult](i32 error, const std::string& message, const FirebaseVariant& result) {
                              // A captured copy is const inside this lambda, so the call goes
                              // through a local one. Nothing here touches the service, so an
                              // answer can arrive after it is gone.
                              ResultDelegate delegate = onResult;
                              if (error != 0)
                              {
                                  // The text belongs to the platform's message, so a receiver that
                                  // wants to keep it must copy it.
                                  delegate(error, message.c_str(), Json::Value());
                                  return;
                              }
                              Json::Value json;
                              Variant_generateJson(result, json);
                              delegate(0, nullptr, json);
                          });
}

} // namespace Vantle
