#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"

#include <string>
#include <vector>

namespace Vantle
{

/// What the platform provider's services need of the application frameworks: the root view,
/// other applications' URLs, the store's product sheet and the share sheet. The platform layer
/// installs one; with none installed every question answers as a device without a root view.
/// Main thread only; completions arrive from Update.
class AppleSystemPlatform
{
public:
    virtual ~AppleSystemPlatform() = default;

    /// The installed platform, or null. Not owned.
    static AppleSystemPlatform* GetInstance();
    static void SetInstance(AppleSystemPlatform* platform);

    virtual bool HasRootViewController() const = 0;
    /// The root view's width and height as the current orientation shows them; false without a
    /// root view.
    virtual bool GetRootViewSize(i32& width, i32& height) const = 0;
    virtual bool CanOpenUrl(const char* url) = 0;
    virtual bool OpenUrl(const char* url) = 0;
    /// Loads and presents the product sheet of a store identifier; nothing is reported back.
    virtual void ShowProductSheet(const char* storeId) = 0;
    /// Whether the share sheet exists on this device.
    virtual bool CanShare() const = 0;
    /// Presents the share sheet with the text, subject and an optional PNG picture (null: none);
    /// the completion receives whether the user completed an activity. False when no sheet could
    /// be made; the completion is then never called.
    virtual bool PresentShareSheet(const char* text, const char* subject, const std::vector<u8>* png,
                                   const Delegate<void(bool)>& completion) = 0;
    /// Delivers completions that became due.
    virtual void Update() = 0;
};

} // namespace Vantle
