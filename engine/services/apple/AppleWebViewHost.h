#pragma once

#include "core/base/Types.h"

#include <memory>
#include <string>

namespace Vantle
{

/// One web view of the platform, shown over the game while it is on screen.
class AppleWebView
{
public:
    /// Told of the view's loads, on the main thread.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        /// Whether the view may load the URL.
        virtual bool ShouldStartLoad(const std::string& url) = 0;
        virtual void DidFinishLoad(const std::string& url) = 0;
        virtual void CloseButtonPressed() = 0;
    };

    virtual ~AppleWebView() = default;
    virtual void LoadUrl(const std::string& url) = 0;
    /// Shows the text; never runs scripts it holds.
    virtual void LoadHtml(const std::string& html) = 0;
    virtual void SetOnScreen(bool onScreen) = 0;
    virtual void SetWebViewVisible(bool visible) = 0;
    virtual void SetFrame(float x, float y, float width, float height) = 0;
    virtual void BringToFront() = 0;
    virtual void ShowCloseButton(const std::string& imageName, float x, float y, float width, float height) = 0;
    virtual void HideCloseButton() = 0;
    virtual void SetScrollEnabled(bool enabled) = 0;
    virtual void SetBackgroundColour(float red, float green, float blue, float alpha) = 0;
    /// Scripts are handed over only; whether the platform runs them is its own decision.
    virtual void RunJavascript(const std::string& script) = 0;
};

/// Makes web views over the root view.
class AppleWebViewHost
{
public:
    virtual ~AppleWebViewHost() = default;

    /// The installed host, or null. Not owned.
    static AppleWebViewHost* GetInstance();
    static void SetInstance(AppleWebViewHost* host);

    /// A new view of the given size telling the delegate (not owned; it outlives the view).
    virtual std::unique_ptr<AppleWebView> CreateView(AppleWebView::Delegate& delegate, i32 width, i32 height) = 0;
    virtual void Update() = 0;
};

} // namespace Vantle
