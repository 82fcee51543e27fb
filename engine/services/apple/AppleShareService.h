#pragma once

#include "services/interfaces/IShareService.h"

namespace Vantle
{

/// The platform provider's share service: a text, or a text with a picture rendered by the
/// engine, through the system share sheet. The callback of the newest share hears the outcome
/// once: true when the user completed it, false when it was cancelled or could not start.
class AppleShareService : public IShareService
{
public:
    /// Folder of the engine cache that briefly holds a shared picture.
    static const char* const kShareImageFolder;
    /// Appended to the share's name to make the picture's file name.
    static const char* const kShareImageSuffix;

    AppleShareService();
    AsciiString GetProviderName() const override;
    /// Delivers the share sheet's outcome.
    void Update() override;

    /// The name must be a plain file-name part (no folder separator, not ".."); otherwise the
    /// share reports false at once.
    void ShareImage(const SmartPtr<TextureSource>& image, const char* text, const char* name, const char* unused,
                    const Delegate1<void, bool>& callback) override;
    void ShareText(const char* text, const char* subject, const char* unused,
                   const Delegate1<void, bool>& callback) override;

private:
    void Post(const char* text, const char* subject, const std::vector<u8>* png);
    void Report(bool result);

    Delegate1<void, bool> m_shareCallback;
};

} // namespace Vantle
