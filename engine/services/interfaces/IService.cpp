/*
 * Holds the default behaviour of services: a configuration check at initialisation, the enabled
 * and available flags, and empty answers for the operations on contained services. Initialise asks
 * one lookup, shared by all services, for the service's element and only reports whether the
 * service may run; changing the enabled flag is left to SetEnabled.
 */
#include "services/interfaces/IService.h"

#include <tinyxml.h>

namespace
{
namespace IServiceLocal
{
const char* const kEnabledAttribute = "enabled";
const char* const kDisabledValue = "false";

bool EqualsIgnoringCase(const char* left, const char* right)
{
    for (; *left != '\0' && *right != '\0'; ++left, ++right)
    {
        const char a = (*left >= 'A' && *left <= 'Z') ? static_cast<char>(*left - 'A' + 'a') : *left;
        const char b = (*right >= 'A' && *right <= 'Z') ? static_cast<char>(*right - 'A' + 'a') : *right;
        if (a != b)
        {
            return false;
        }
    }
    // At least one text has ended here, and they match only when both have: "fals" against "false"
    // compares the terminator with 'e' and fails.
    return *left == *right;
}
} // namespace IServiceLocal
} // namespace

namespace Vantle
{

IService::IService() : m_enabled(false), m_available(true) {}

IService::~IService() = default;

IService::ConfigLookup& IService::GetConfigLookup()
{
    static ConfigLookup s_lookup;
    return s_lookup;
}

void IService::SetConfigLookup(const ConfigLookup& lookup)
{
    GetConfigLookup() = lookup;
}

bool IService::Initialise()
{
    const TiXmlElement* element = GetConfigLookup()(GetProviderName(), ServiceName());
    if (element == nullptr)
    {
        return true;
    }
    const char* enabled = element->Attribute(IServiceLocal::kEnabledAttribute);
    // Only "false", in whatever letter case, switches the service off: "False" makes the result
    // false, while a missing attribute, "0" or "no" leaves it true.
    return enabled == nullptr || !IServiceLocal::EqualsIgnoringCase(enabled, IServiceLocal::kDisabledValue);
}

void IService::PostInitialise() {}

void IService::Update() {}

AsciiString IService::GetCustomName() const
{
    return AsciiString();
}

void IService::OnEnabled() {}

void IService::OnDisabled() {}

void IService::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
    {
        return;
    }
    m_enabled = enabled;
    if (enabled)
    {
        OnEnabled();
    }
    else
    {
        OnDisabled();
    }
}

bool IService::IsEnabled() const
{
    return m_enabled;
}

void IService::SetAvailable(bool available)
{
    m_available = available;
}

bool IService::IsAvailable() const
{
    return m_enabled && m_available;
}

i32 IService::GetServiceCount() const
{
    return 0;
}

IService* IService::GetServiceAt(i32) const
{
    return nullptr;
}

const IService::ServiceList& IService::GetServices() const
{
    // Static because the method returns a reference, which has to stay valid after the call.
    static const ServiceList s_empty;
    return s_empty;
}

AsciiString IService::GetLogData() const
{
    return AsciiString();
}

bool IService::AppendService(IService*)
{
    return false;
}

bool IService::RemoveService(IService*)
{
    return false;
}

} // namespace Vantle
