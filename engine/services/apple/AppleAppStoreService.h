#pragma once

#include "services/interfaces/IAppStoreService.h"

namespace Vantle
{

/// The platform provider's app-store service: other applications by their URL scheme, and the
/// store's product sheet by their store identifier.
class AppleAppStoreService : public IAppStoreService
{
public:
    static const char* const kStoreName;

    AsciiString GetProviderName() const override;
    /// True when the system can open the URL made of the scheme and one colon.
    bool IsAppInstalled(const IApplication* application) override;
    /// Asks the system to open that URL; its answer.
    bool OpenInstalledApp(const IApplication* application) override;
    const char* GetStoreName() const override { return kStoreName; }
    /// True once the sheet was requested; false without a store identifier or a root view.
    bool ShowStorePage(const IApplication* application) override;
};

} // namespace Vantle
