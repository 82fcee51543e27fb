/*
 * Gives the account screens shared, null-tolerant access to the dashboard's components, the
 * provider and the manager. Component lookups and triggers pass through m_service, and typed
 * lookups narrow the result of Find with a dynamic_cast, so a missing component and one of the
 * wrong type both come back as null. Analytics and authentication are reached through GetProvider,
 * one null check per step. The result callbacks do nothing here, so a screen overrides just those
 * it waits for. State changes need m_manager, which is null until SetScreenManager is called.
 */
#include "game/online/QuillmarkPlusScreenState.h"

#include "core/device/DeviceProperties.h"
#include "core/device/Web.h"
#include "game/online/QuillmarkPlusScreenManager.h"
#include "services/online/InboxFeedLoader.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/components/Component.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/widgets/textinput/ComponentTextInput.h"

#include <cstring>

namespace
{
namespace ScreenStateLocal
{
const char kText[] = "text";
const char kEmail[] = "email";
const char kLanguageCode[] = "languageCode";
const char kLinkOption[] = "linkOption";
const char kVendorId[] = "vendorId";
} // namespace ScreenStateLocal
} // namespace

namespace Vantle
{

QuillmarkPlusScreenState::QuillmarkPlusScreenState(QuillmarkPlusDashboardService* service)
    : m_service(service), m_manager(nullptr)
{
}

QuillmarkPlusScreenState::~QuillmarkPlusScreenState() = default;

void QuillmarkPlusScreenState::OnSignInResult(SignInType, FirebaseErrorCodes, const char*)
{
}

void QuillmarkPlusScreenState::OnDeleteUserResult(FirebaseErrorCodes, const char*)
{
}

void QuillmarkPlusScreenState::OnCreatedUser(FirebaseErrorCodes, const char*)
{
}

void QuillmarkPlusScreenState::OnRefreshUserResult(FirebaseErrorCodes, const char*)
{
}

Component* QuillmarkPlusScreenState::Find(const char* path) const
{
    return m_service != nullptr ? m_service->FindComponent(path) : nullptr;
}

void QuillmarkPlusScreenState::Fire(const char* path) const
{
    if (m_service != nullptr)
    {
        m_service->FireTrigger(path);
    }
}

ComponentTrigger* QuillmarkPlusScreenState::FindTrigger(const char* path) const
{
    return dynamic_cast<ComponentTrigger*>(Find(path));
}

ComponentTextInput* QuillmarkPlusScreenState::FindTextInput(const char* path) const
{
    return dynamic_cast<ComponentTextInput*>(Find(path));
}

// A text field is asked for its string directly, anything else for its "text" property. A null
// component fails the cast and ends in GetProperty, which returns an empty string for it.
std::string QuillmarkPlusScreenState::GetText(Component* component)
{
    if (ComponentTextInput* input = dynamic_cast<ComponentTextInput*>(component))
    {
        return input->GetString();
    }
    return GetProperty(component, ScreenStateLocal::kText);
}

// Mirrors GetText: a text field takes the text through SetRealText, other components through the
// property. A null component changes nothing, so the result of Find can be passed in unchecked.
void QuillmarkPlusScreenState::SetText(Component* component, const std::string& text)
{
    if (ComponentTextInput* input = dynamic_cast<ComponentTextInput*>(component))
    {
        input->SetRealText(text);
        return;
    }
    SetProperty(component, ScreenStateLocal::kText, text);
}

void QuillmarkPlusScreenState::SetProperty(Component* component, const char* name, const std::string& value)
{
    // The entry is null both for a null component and for a component without this property, so
    // one test below covers both cases.
    UIPropertyMapEntryGeneric* entry = component != nullptr ? component->GetPropertyPtr(AsciiString(name)) : nullptr;
    if (entry != nullptr)
    {
        entry->SetValueFromString(value.c_str());
    }
}

std::string QuillmarkPlusScreenState::GetProperty(Component* component, const char* name)
{
    UIPropertyMapEntryGeneric* entry = component != nullptr ? component->GetPropertyPtr(AsciiString(name)) : nullptr;
    // The characters are copied into the std::string within this expression, so the result does
    // not depend on how long the value from GetValueAsString lives.
    return entry != nullptr ? std::string(entry->GetValueAsString()._GetPtr()) : std::string();
}

std::string QuillmarkPlusScreenState::Without(const std::string& text, const char* characters)
{
    std::string result;
    for (char c : text)
    {
        // strchr also matches the terminator of the list, so without the second test a zero byte
        // inside the text would be dropped although nobody listed it. Example: "a b-c" with " -"
        // keeps a, b and c and gives "abc".
        if (std::strchr(characters, c) == nullptr || c == '\0')
        {
            result += c;
        }
    }
    return result;
}

Provider_QuillmarkPlus* QuillmarkPlusScreenState::GetProvider() const
{
    return m_service != nullptr ? m_service->GetProvider() : nullptr;
}

// Looked up again at each call and not cached, so callers test the pointer each time they fetch
// it.
QMP_AnalyticEvents* QuillmarkPlusScreenState::GetEvents() const
{
    Provider_QuillmarkPlus* provider = GetProvider();
    return provider != nullptr ? provider->GetAnalyticEvents() : nullptr;
}

FireCppAuthenticationService* QuillmarkPlusScreenState::GetAuthentication() const
{
    Provider_QuillmarkPlus* provider = GetProvider();
    return provider != nullptr ? provider->GetAuthenticationService() : nullptr;
}

// All four keys are present in the result whatever is missing: without a provider the vendor id is
// an empty string, and the link option is empty in every request.
Json::Value QuillmarkPlusScreenState::MakeEmailRequest(const std::string& email) const
{
    using namespace ScreenStateLocal;
    const DeviceProperties* properties = DeviceProperties::m_instance;
    const char* locale = properties != nullptr ? properties->GetProperty(DeviceProperties::LOCALE) : nullptr;
    Provider_QuillmarkPlus* provider = GetProvider();
    Json::Value request(Json::objectValue);
    request[kEmail] = email;
    // A null locale is replaced because a Json::Value cannot be built from a null character
    // pointer.
    request[kLanguageCode] = locale != nullptr ? locale : "";
    request[kLinkOption] = "";
    request[kVendorId] = provider != nullptr ? provider->GetVendorID() : std::string();
    return request;
}

void QuillmarkPlusScreenState::OpenSettingLink(const char* setting) const
{
    Provider_QuillmarkPlus* provider = GetProvider();
    const std::string url = provider != nullptr ? provider->GetSetting(setting) : std::string();
    // The setting comes from the provider, so it is checked before it reaches the browser; a
    // rejected link is dropped without any message to the player.
    if (InboxFeedLoader::IsSafeLink(url))
    {
        Web::OpenUrl(url.c_str());
    }
}

// Takes a plain int so that the header can get by with a forward declaration of the manager; the
// value must be one of its ScreenState values, as the cast checks nothing.
void QuillmarkPlusScreenState::ChangeTo(int state) const
{
    if (m_manager != nullptr)
    {
        m_manager->ChangeState(static_cast<QuillmarkPlusScreenManager::ScreenState>(state), false);
    }
}

} // namespace Vantle
