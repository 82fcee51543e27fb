#pragma once

#include "services/apple/AppleWebViewHost.h"
#include "services/interfaces/IWebViewSession.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vantle
{

/// One named web view over the game, with its overlay state: whether it is on screen, whether a
/// page has loaded, whether it takes touches, and the URLs whose loading it refuses (exact texts,
/// and prefixes given with a "*" that match only at a host's or path's end, so "https://a.com*"
/// refuses "https://a.com/x" but not "https://a.com.evil.net/").
class AppleWebViewSession : public IWebViewSession, private AppleWebView::Delegate
{
public:
    AppleWebViewSession(const char* name, i32 layer, i32 order);
    ~AppleWebViewSession() override;
    AppleWebViewSession(const AppleWebViewSession&) = delete;
    AppleWebViewSession& operator=(const AppleWebViewSession&) = delete;

    const char* GetName() const override { return m_name.c_str(); }
    i32 GetLayer() const override { return m_layer; }
    i32 GetOrder() const override { return m_order; }
    void LoadURL(const char* url) override;
    const char* GetURL() const override { return m_url.c_str(); }
    void LoadHTML(const char* html) override;
    void SetSize(float width, float height) override;
    bool GetSize(float& width, float& height) const override;
    void SetPosition(float x, float y) override;
    bool GetPosition(float& x, float& y) const override;
    void ShowCloseButton(const char* imageName, const Delegate0<void>& closeCallback, float x, float y, float width,
                         float height) override;
    void HideCloseButton() override;
    void SetHorizontalScrollEnabled(bool enabled) override;
    bool IsHorizontalScrollEnabled() const override { return m_horizontalScroll; }
    void SetVerticalScrollEnabled(bool enabled) override;
    bool IsVerticalScrollEnabled() const override { return m_verticalScroll; }
    void SetBackgroundColour(u32 red, u32 green, u32 blue, u32 alpha) override;
    bool Enable() override;
    bool Disable() override;
    bool IsEnabled() const override { return m_enabled; }
    void SetInputEnabled(bool enabled) override { m_inputEnabled = enabled; }
    bool IsInputEnabled() const override { return m_inputEnabled; }
    void AddURLLoadListener(const UrlDelegate& listener) override;
    void RemoveURLLoadListener(const UrlDelegate& listener) override;
    void AddLoadFinishedListener(const UrlDelegate& listener) override;
    void RemoveLoadFinishedListener(const UrlDelegate& listener) override;
    void AddURLToCancelLoad(const char* url) override;
    void RemoveURLToCancelLoad(const char* url) override;
    void RunJavascript(const char* script) override;

    /// Whether a page has finished loading since the last LoadURL.
    bool IsLoaded() const { return m_loaded; }
    /// Brings the view to the front of the root view.
    void BringToFront();
    /// Whether loading the URL is refused by the cancel lists.
    bool IsRefused(const std::string& url) const;
    /// Null when there was no root view when the session was made.
    AppleWebView* GetView() const { return m_view.get(); }

private:
    bool ShouldStartLoad(const std::string& url) override;
    void DidFinishLoad(const std::string& url) override;
    void CloseButtonPressed() override;
    void SetViewEnabled(bool enabled);
    static void RemoveAll(std::vector<UrlDelegate>& listeners, const UrlDelegate& listener);

    std::string m_name;
    i32 m_layer;
    i32 m_order;
    std::string m_url;
    float m_x;
    float m_y;
    float m_width;
    float m_height;
    bool m_horizontalScroll;
    bool m_verticalScroll;
    bool m_enabled;
    Delegate0<void> m_closeCallback;
    std::vector<UrlDelegate> m_urlLoadListeners;
    std::vector<UrlDelegate> m_loadFinishedListeners;
    std::unique_ptr<AppleWebView> m_view;
    bool m_loaded;
    bool m_viewEnabled;
    bool m_inputEnabled;
    std::set<std::string> m_urlsToCancelLoad;
    std::vector<std::string> m_wildcardUrlsToCancelLoad;
};

} // namespace Vantle
