#pragma once

#include "core/base/Delegate.h"
#include "core/text/AsciiString.h"

#include <map>

namespace Vantle
{

/// The common base of providers and services: named callbacks that a provider or service keeps
/// for its own requests, released with it.
class ProviderServiceDelegate
{
public:
    ProviderServiceDelegate();
    virtual ~ProviderServiceDelegate();
    ProviderServiceDelegate(const ProviderServiceDelegate&) = delete;
    ProviderServiceDelegate& operator=(const ProviderServiceDelegate&) = delete;

protected:
    std::map<AsciiString, Delegate0<void>> m_delegates;
};

} // namespace Vantle
