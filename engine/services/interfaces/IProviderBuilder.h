#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{

class IProvider;
class ServiceManager;

/// The factory of one provider kind. Each provider has one function-static builder that its
/// registration function hands to the service manager.
class IProviderBuilder
{
public:
    virtual ~IProviderBuilder() = default;

    /// A new provider, disabled and available, holding the manager; null when none can be made.
    virtual IProvider* Create(ServiceManager* manager) const = 0;
    /// The name that the manager file's disableProvider elements are compared with.
    virtual AsciiString GetProviderName() const = 0;
};

} // namespace Vantle
