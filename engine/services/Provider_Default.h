#pragma once

#include "services/interfaces/IProvider.h"

#include <memory>

namespace Vantle
{

class DefaultVersionService;

/// The provider every run has, registered first by the service manager. It offers the default
/// version service.
class Provider_Default : public IProvider
{
public:
    static const char* const kProviderName;

    explicit Provider_Default(ServiceManager* manager);
    ~Provider_Default() override;

    /// Creates the version service, registers it for "IVersionService" and enables it.
    bool Initialise() override;
    AsciiString GetProviderName() const override;
    /// Does nothing.
    void Update() override;

    /// Null until Initialise.
    DefaultVersionService* GetVersionService() const { return m_versionService.get(); }

private:
    std::unique_ptr<DefaultVersionService> m_versionService;
};

} // namespace Vantle
