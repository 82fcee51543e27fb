#pragma once

#include "services/apple/AppleSystemPlatform.h"

#include <set>
#include <string>
#include <vector>

namespace Vantle
{

/// The application frameworks the platform provider's services use, on this platform: a root
/// view of the window's size, other applications known by the URL schemes a test (or the
/// developer) installs, and a share sheet that records what is shared and finishes when told.
/// Nothing leaves the process: opened URLs, product sheets and shares are recorded.
class SimulatedSystemPlatform : public AppleSystemPlatform
{
public:
    struct Share
    {
        std::string m_text;
        std::string m_subject;
        std::vector<u8> m_png;
        bool m_hasImage = false;
    };

    SimulatedSystemPlatform();

    bool HasRootViewController() const override { return m_hasRootView; }
    bool GetRootViewSize(i32& width, i32& height) const override;
    bool CanOpenUrl(const char* url) override;
    bool OpenUrl(const char* url) override;
    void ShowProductSheet(const char* storeId) override;
    bool CanShare() const override { return m_canShare; }
    bool PresentShareSheet(const char* text, const char* subject, const std::vector<u8>* png,
                           const Delegate<void(bool)>& completion) override;
    void Update() override;

    /// Test control: the root view and its size (width and height as shown), or none.
    void SetRootView(bool present, i32 width, i32 height);
    /// Test control: an application answering "scheme:" URLs.
    void InstallScheme(const std::string& scheme) { m_installedSchemes.insert(scheme); }
    void SetCanShare(bool canShare) { m_canShare = canShare; }
    /// Test control: the open share sheet finishes at the next Update; false when none is open.
    bool FinishShare(bool completed);
    const std::vector<Share>& GetShares() const { return m_shares; }
    const std::vector<std::string>& GetOpenedUrls() const { return m_openedUrls; }
    const std::vector<std::string>& GetProductSheets() const { return m_productSheets; }
    bool IsShareSheetOpen() const { return static_cast<bool>(m_shareCompletion); }

private:
    /// The scheme of a "scheme:" URL; empty when it has none.
    static std::string SchemeOf(const char* url);

    bool m_hasRootView;
    i32 m_width;
    i32 m_height;
    bool m_canShare;
    std::set<std::string> m_installedSchemes;
    std::vector<std::string> m_openedUrls;
    std::vector<std::string> m_productSheets;
    std::vector<Share> m_shares;
    Delegate<void(bool)> m_shareCompletion;
    /// Set when the open sheet has finished; told at the next Update.
    bool m_shareFinished;
    bool m_shareCompleted;
};

} // namespace Vantle
