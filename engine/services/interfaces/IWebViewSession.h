#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"

namespace Vantle
{

/// One named web view laid over the game, in a stacking layer (0 to 2) and an order within it.
class IWebViewSession
{
public:
    typedef Delegate<void(IWebViewSession*, const char*)> UrlDelegate;

    virtual ~IWebViewSession() = default;

    virtual const char* GetName() const = 0;
    virtual i32 GetLayer() const = 0;
    virtual i32 GetOrder() const = 0;
    /// Null clears the URL and loads nothing.
    virtual void LoadURL(const char* url) = 0;
    virtual const char* GetURL() const = 0;
    virtual void LoadHTML(const char* html) = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual bool GetSize(float& width, float& height) const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual bool GetPosition(float& x, float& y) const = 0;
    /// Shows a close button (an image by name, or a black "X" without one) calling the callback.
    virtual void ShowCloseButton(const char* imageName, const Delegate0<void>& closeCallback, float x, float y,
                                 float width, float height) = 0;
    virtual void HideCloseButton() = 0;
    virtual void SetHorizontalScrollEnabled(bool enabled) = 0;
    virtual bool IsHorizontalScrollEnabled() const = 0;
    virtual void SetVerticalScrollEnabled(bool enabled) = 0;
    virtual bool IsVerticalScrollEnabled() const = 0;
    /// Channels 0 to 255.
    virtual void SetBackgroundColour(u32 red, u32 green, u32 blue, u32 alpha) = 0;
    virtual bool Enable() = 0;
    virtual bool Disable() = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetInputEnabled(bool enabled) = 0;
    virtual bool IsInputEnabled() const = 0;
    /// Told of every URL the view is about to load, refused or not.
    virtual void AddURLLoadListener(const UrlDelegate& listener) = 0;
    virtual void RemoveURLLoadListener(const UrlDelegate& listener) = 0;
    /// Told of every finished load.
    virtual void AddLoadFinishedListener(const UrlDelegate& listener) = 0;
    virtual void RemoveLoadFinishedListener(const UrlDelegate& listener) = 0;
    /// An exact URL, or a prefix ended by "*", whose loading is refused.
    virtual void AddURLToCancelLoad(const char* url) = 0;
    virtual void RemoveURLToCancelLoad(const char* url) = 0;
    virtual void RunJavascript(const char* script) = 0;
};

} // namespace Vantle
