#pragma once

#include "services/apple/AppleWebViewHost.h"

#include <string>
#include <vector>

namespace Vantle
{

/// Web views on this platform: each view records what it is asked to show. A URL load asks the
/// view's delegate first and finishes at the next Update; a view on screen hands an allowed link
/// to the system opener (which opens it in a window on a desktop, and records it headless). HTML
/// text is recorded and scripts are recorded, never run.
class SimulatedWebViewHost : public AppleWebViewHost
{
public:
    class View;

    SimulatedWebViewHost();
    ~SimulatedWebViewHost() override;

    std::unique_ptr<AppleWebView> CreateView(AppleWebView::Delegate& delegate, i32 width, i32 height) override;
    void Update() override;

    /// Test control: the live views, oldest first.
    const std::vector<View*>& GetViews() const { return m_views; }
    /// Test control: the views in stacking order, bottom first.
    const std::vector<View*>& GetStack() const { return m_stack; }
    /// Test control: a link followed inside the view's page; asks the delegate at once and, when
    /// allowed, loads it.
    void Navigate(View& view, const std::string& url);

private:
    friend class View;

    std::vector<View*> m_views;
    std::vector<View*> m_stack;
};

class SimulatedWebViewHost::View : public AppleWebView
{
public:
    View(SimulatedWebViewHost& host, AppleWebView::Delegate& delegate, i32 width, i32 height);
    ~View() override;

    void LoadUrl(const std::string& url) override;
    void LoadHtml(const std::string& html) override;
    void SetOnScreen(bool onScreen) override;
    void SetWebViewVisible(bool visible) override { m_webViewVisible = visible; }
    void SetFrame(float x, float y, float width, float height) override;
    void BringToFront() override;
    void ShowCloseButton(const std::string& imageName, float x, float y, float width, float height) override;
    void HideCloseButton() override { m_closeButtonShown = false; }
    void SetScrollEnabled(bool enabled) override { m_scrollEnabled = enabled; }
    void SetBackgroundColour(float, float, float, float) override {}
    void RunJavascript(const std::string& script) override { m_scripts.push_back(script); }

    /// Test control: presses the close button; false when it is not shown.
    bool PressCloseButton();

    /// Cleared when the host goes first.
    SimulatedWebViewHost* m_host;
    AppleWebView::Delegate& m_delegate;
    bool m_onScreen = false;
    bool m_webViewVisible = false;
    bool m_scrollEnabled = true;
    bool m_closeButtonShown = false;
    /// The close button's image name; empty for the plain "X".
    std::string m_closeButtonImage;
    float m_frame[4] = {};
    std::vector<std::string> m_loadedUrls;
    std::vector<std::string> m_refusedUrls;
    std::vector<std::string> m_htmlTexts;
    std::vector<std::string> m_scripts;
    /// Links handed to the system opener.
    std::vector<std::string> m_openedUrls;
    /// A load waiting to finish at the next Update; empty when none.
    std::string m_pendingLoad;
};

} // namespace Vantle
