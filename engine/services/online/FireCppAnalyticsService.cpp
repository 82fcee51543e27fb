/*
 * Translates the game's analytics events into the backend's parameter records and logs them
 * through the Firebase platform. Initialise looks up the project's app in the app service and
 * starts analytics for it before the base service is initialised. Purchases take the same path as
 * other events: EmitIAPPurchased extends a copy of the caller's parameters and passes it to Emit,
 * which applies the limit on how many are sent.
 */
#include "services/online/FireCppAnalyticsService.h"

#include "services/online/FireCppAppService.h"
#include "services/online/IFirebasePlatform.h"
#include "services/online/Provider_FirebaseCPP.h"

#include <algorithm>
#include <vector>

namespace
{
namespace FireCppAnalyticsServiceLocal
{
const char kUsd[] = "USD";
const char kValidEvent[] = "iap_complete_valid";
const char kInvalidEvent[] = "iap_complete_invalid";

const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}
} // namespace FireCppAnalyticsServiceLocal
} // namespace

namespace Vantle
{

FireCppAnalyticsService::FireCppAnalyticsService(FireCppAppService* appService)
    : m_appService(appService), m_customName()
{
}

FireCppAnalyticsService::~FireCppAnalyticsService() = default;

bool FireCppAnalyticsService::Initialise()
{
    return Initialise(FireCppAppService::kDefaultProjectName);
}

AsciiString FireCppAnalyticsService::GetProviderName() const
{
    return AsciiString(Provider_FirebaseCPP::kProviderName);
}

bool FireCppAnalyticsService::Initialise(const char* projectName)
{
    // A null project name becomes an empty text: the custom name then ends in the underscore, and
    // the app service looks up its default project.
    const std::string project = projectName != nullptr ? projectName : "";
    m_customName = AsciiString((std::string(Provider_FirebaseCPP::kProviderName) + "_" + project).c_str());
    const std::string* app = m_appService != nullptr ? m_appService->GetFirebaseApp(project) : nullptr;
    // Without an app service or a matching project the app name passed is empty. The session
    // timeout of 1800000 milliseconds is 30 minutes.
    IFirebasePlatform::GetInstance().InitializeAnalytics(app != nullptr ? *app : std::string(),
                                                         kSessionTimeoutMilliseconds);
    if (!IService::Initialise())
    {
        return false;
    }
    return InitialiseInternal();
}

void FireCppAnalyticsService::Emit(const char* eventName, const Params& params)
{
    // Without an app service events are dropped here, though Initialise does not refuse that case.
    if (m_appService == nullptr || eventName == nullptr)
    {
        return;
    }
    // Parameters are cut from the end, so their order decides which are sent: of 30, the last 5
    // are left out.
    const u32 count = std::min(params.GetCount(), kMaxSentParams);
    std::vector<FirebaseAnalyticsParameter> sent(count);
    for (u32 index = 0; index < count; ++index)
    {
        const Params::Param& param = params.GetParam(index);
        FirebaseAnalyticsParameter& out = sent[index];
        out.m_name = param.m_name;
        // Only the member that belongs to the kind is filled, so m_kind has to be set together
        // with it.
        switch (param.m_kind)
        {
        case Params::VALUEKIND_DOUBLE:
            out.m_kind = FirebaseAnalyticsParameter::KIND_DOUBLE;
            out.m_double = param.m_double;
            break;
        case Params::VALUEKIND_TEXT:
            out.m_kind = FirebaseAnalyticsParameter::KIND_TEXT;
            out.m_text = param.m_text;
            break;
        case Params::VALUEKIND_INTEGER:
            out.m_kind = FirebaseAnalyticsParameter::KIND_INTEGER;
            out.m_integer = param.m_integer;
            break;
        default:
            // An unknown kind is sent as the integer 0.
            out.m_kind = FirebaseAnalyticsParameter::KIND_INTEGER;
            out.m_integer = 0;
            break;
        }
    }
    IFirebasePlatform::GetInstance().LogEvent(eventName, sent);
}

void FireCppAnalyticsService::EmitIAPPurchased(bool valid, const char* referenceId, const char* storeId,
                                               double localCost, const char* localCurrency, double usdCost,
                                               const Params& params)
{
    using namespace FireCppAnalyticsServiceLocal;
    // The list ignores additions beyond its capacity, so a full list keeps the caller's entries.
    Params extended = params;
    // These seven entries follow the caller's. With 18 from the caller they make exactly the 25
    // that Emit sends; with more, the last ones added here are the first to be cut.
    extended.Add("reference_id", Text(referenceId));
    extended.Add("store_id", Text(storeId));
    extended.Add("local_cost", localCost);
    extended.Add("local_currency", Text(localCurrency));
    extended.Add("usd_cost", usdCost);
    // The amount is given again as "value", paired with "currency". That currency is fixed to USD
    // because the amount is usdCost and not the local cost.
    extended.Add("value", usdCost);
    extended.Add("currency", kUsd);
    Emit(valid ? kValidEvent : kInvalidEvent, extended);
}

} // namespace Vantle
