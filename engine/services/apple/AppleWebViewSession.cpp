/*
 * Runs one platform web view for the game and keeps the state that view is meant to show. Setters
 * record their value first and forward it only if a view exists, so the getters answer the same
 * with or without one. Traffic the other way comes through the view's delegate calls:
 * ShouldStartLoad tells the listeners and then applies the cancel lists, and DidFinishLoad marks
 * the page loaded and reveals it. What is visible depends on two flags together, m_loaded and
 * m_viewEnabled.
 */
#include "services/apple/AppleWebViewSession.h"

#include "services/apple/AppleSystemPlatform.h"

#include <algorithm>
#include <string>

namespace
{
namespace AppleWebViewSessionLocal
{
const char kWildcard = '*';
const char* const kSchemeSeparator = "://";
const float kChannelMax = 255.0f;

/// Whether the prefix ends inside the host part of a URL ("https://a.com", "https://a.co").
bool EndsInHost(const std::string& prefix)
{
    const std::string::size_type scheme = prefix.find(kSchemeSeparator);
    if (scheme == std::string::npos)
        return false;
    const std::string::size_type hostStart = scheme + std::char_traits<char>::length(kSchemeSeparator);
    return prefix.find_first_of("/?#", hostStart) == std::string::npos;
}

/// Whether the URL begins with the prefix. A prefix that ends inside a host name matches whole
/// hosts only, so "https://a.com" does not match "https://a.com.evil.net/"; past the host it
/// matches any continuation.
bool MatchesPrefix(const std::string& url, const std::string& prefix)
{
    // The comparison is cut to the URL's length, so a URL shorter than the prefix is unequal. An
    // empty prefix, stored for a lone "*", equals the start of any URL and therefore refuses them
    // all.
    if (url.compare(0, prefix.size(), prefix) != 0)
        return false;
    if (url.size() == prefix.size() || !EndsInHost(prefix))
        return true;
    const char next = url[prefix.size()];
    return next == '/' || next == '?' || next == '#' || next == ':';
}
} // namespace AppleWebViewSessionLocal
} // namespace

namespace Vantle
{

AppleWebViewSession::AppleWebViewSession(const char* name, i32 layer, i32 order)
    : m_name(name != nullptr ? name : ""), m_layer(layer), m_order(order), m_url(), m_x(0.0f), m_y(0.0f),
      m_width(0.0f), m_height(0.0f), m_horizontalScroll(true), m_verticalScroll(true), m_enabled(false),
      m_closeCallback(), m_urlLoadListeners(), m_loadFinishedListeners(), m_view(), m_loaded(false),
      m_viewEnabled(true), m_inputEnabled(true), m_urlsToCancelLoad(), m_wildcardUrlsToCancelLoad()
{
    AppleSystemPlatform* platform = AppleSystemPlatform::GetInstance();
    AppleWebViewHost* host = AppleWebViewHost::GetInstance();
    i32 width = 0;
    i32 height = 0;
    // Without a platform, a host or a root view size the session stays usable but has no view;
    // later calls then only record state.
    if (platform == nullptr || host == nullptr || !platform->GetRootViewSize(width, height))
        return;
    m_view = host->CreateView(*this, width, height);
}

AppleWebViewSession::~AppleWebViewSession()
{
    // The view goes first: it may not call back into a session being destroyed.
    m_view.reset();
}

void AppleWebViewSession::LoadURL(const char* url)
{
    // Null only forgets the remembered address; the page in the view and the loaded mark stay as
    // they are.
    if (url == nullptr)
    {
        m_url.clear();
        return;
    }
    m_url = url;
    // Cleared before the load starts, so that SetViewEnabled does not reveal the web view until
    // DidFinishLoad sets it again.
    m_loaded = false;
    if (m_view != nullptr)
        m_view->LoadUrl(m_url);
}

// Leaves m_url and m_loaded alone: GetURL keeps answering the address of the last LoadURL.
void AppleWebViewSession::LoadHTML(const char* html)
{
    if (html != nullptr && m_view != nullptr)
        m_view->LoadHtml(html);
}

void AppleWebViewSession::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
    // The frame gets whole sizes, cut toward zero: 320.7 becomes 320, while GetSize still answers
    // 320.7. The position is passed uncut.
    if (m_view != nullptr)
        m_view->SetFrame(m_x, m_y, static_cast<float>(static_cast<i32>(width)), static_cast<float>(static_cast<i32>(height)));
}

bool AppleWebViewSession::GetSize(float& width, float& height) const
{
    width = m_width;
    height = m_height;
    return true;
}

void AppleWebViewSession::SetPosition(float x, float y)
{
    m_x = x;
    m_y = y;
    if (m_view != nullptr)
        m_view->SetFrame(x, y, static_cast<float>(static_cast<i32>(m_width)), static_cast<float>(static_cast<i32>(m_height)));
}

bool AppleWebViewSession::GetPosition(float& x, float& y) const
{
    x = m_x;
    y = m_y;
    return true;
}

void AppleWebViewSession::ShowCloseButton(const char* imageName, const Delegate0<void>& closeCallback, float x,
                                          float y, float width, float height)
{
    // Stored even without a view; CloseButtonPressed calls whatever the latest call left here.
    m_closeCallback = closeCallback;
    if (m_view != nullptr)
        m_view->ShowCloseButton(imageName != nullptr ? imageName : "", x, y, width, height);
}

void AppleWebViewSession::HideCloseButton()
{
    if (m_view != nullptr)
        m_view->HideCloseButton();
}

void AppleWebViewSession::SetHorizontalScrollEnabled(bool enabled)
{
    m_horizontalScroll = enabled;
    // One switch scrolls the page: the last of the two calls decides.
    if (m_view != nullptr)
        m_view->SetScrollEnabled(enabled);
}

void AppleWebViewSession::SetVerticalScrollEnabled(bool enabled)
{
    m_verticalScroll = enabled;
    if (m_view != nullptr)
        m_view->SetScrollEnabled(enabled);
}

void AppleWebViewSession::SetBackgroundColour(u32 red, u32 green, u32 blue, u32 alpha)
{
    using AppleWebViewSessionLocal::kChannelMax;
    // Scales channels from 0..255 to 0..1 in floating point: 128 becomes about 0.502.
    if (m_view != nullptr)
        m_view->SetBackgroundColour(red / kChannelMax, green / kChannelMax, blue / kChannelMax, alpha / kChannelMax);
}

void AppleWebViewSession::SetViewEnabled(bool enabled)
{
    // Recorded before the view check because DidFinishLoad reads it to decide whether a finished
    // page may appear.
    m_viewEnabled = enabled;
    if (m_view == nullptr)
        return;
    if (!enabled)
    {
        m_view->SetWebViewVisible(false);
        m_view->SetOnScreen(false);
        return;
    }
    // A page still loading stays hidden here; DidFinishLoad shows it once it is ready.
    if (m_loaded)
        m_view->SetWebViewVisible(true);
    m_view->SetOnScreen(true);
}

bool AppleWebViewSession::Enable()
{
    m_enabled = true;
    SetViewEnabled(true);
    return true;
}

bool AppleWebViewSession::Disable()
{
    m_enabled = false;
    SetViewEnabled(false);
    return true;
}

void AppleWebViewSession::BringToFront()
{
    if (m_view != nullptr)
        m_view->BringToFront();
}

void AppleWebViewSession::RemoveAll(std::vector<UrlDelegate>& listeners, const UrlDelegate& listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void AppleWebViewSession::AddURLLoadListener(const UrlDelegate& listener)
{
    // Removing equal entries first keeps a listener from being told twice; adding it again moves
    // it to the end of the calling order.
    RemoveAll(m_urlLoadListeners, listener);
    m_urlLoadListeners.push_back(listener);
}

void AppleWebViewSession::RemoveURLLoadListener(const UrlDelegate& listener)
{
    RemoveAll(m_urlLoadListeners, listener);
}

void AppleWebViewSession::AddLoadFinishedListener(const UrlDelegate& listener)
{
    RemoveAll(m_loadFinishedListeners, listener);
    m_loadFinishedListeners.push_back(listener);
}

void AppleWebViewSession::RemoveLoadFinishedListener(const UrlDelegate& listener)
{
    RemoveAll(m_loadFinishedListeners, listener);
}

void AppleWebViewSession::AddURLToCancelLoad(const char* url)
{
    if (url == nullptr)
        return;
    const std::string text(url);
    const std::string::size_type wildcard = text.find(AppleWebViewSessionLocal::kWildcard);
    if (wildcard == std::string::npos)
        m_urlsToCancelLoad.insert(text);
    else
        m_wildcardUrlsToCancelLoad.push_back(text.substr(0, wildcard));
}

void AppleWebViewSession::RemoveURLToCancelLoad(const char* url)
{
    if (url == nullptr)
        return;
    const std::string text(url);
    const std::string::size_type wildcard = text.find(AppleWebViewSessionLocal::kWildcard);
    if (wildcard == std::string::npos)
    {
        m_urlsToCancelLoad.erase(text);
        return;
    }
    const std::vector<std::string>::iterator found =
        std::find(m_wildcardUrlsToCancelLoad.begin(), m_wildcardUrlsToCancelLoad.end(), text.substr(0, wildcard));
    // Erases one entry only, so a prefix added twice needs two removals.
    if (found != m_wildcardUrlsToCancelLoad.end())
        m_wildcardUrlsToCancelLoad.erase(found);
}

void AppleWebViewSession::RunJavascript(const char* script)
{
    if (script != nullptr && m_view != nullptr)
        m_view->RunJavascript(script);
}

bool AppleWebViewSession::IsRefused(const std::string& url) const
{
    if (m_urlsToCancelLoad.count(url) != 0)
        return true;
    for (const std::string& prefix : m_wildcardUrlsToCancelLoad)
    {
        if (AppleWebViewSessionLocal::MatchesPrefix(url, prefix))
            return true;
    }
    return false;
}

bool AppleWebViewSession::ShouldStartLoad(const std::string& url)
{
    // A copy: listeners may add or remove listeners while they are told.
    const std::vector<UrlDelegate> listeners = m_urlLoadListeners;
    for (const UrlDelegate& listener : listeners)
        listener(this, url.c_str());
    // Checked after the listeners have run, so a listener can still refuse this very load by
    // adding its URL to the cancel lists. Listeners are told of refused URLs too.
    return !IsRefused(url);
}

void AppleWebViewSession::DidFinishLoad(const std::string& url)
{
    // Set, and the view shown, before the listeners run: they see IsLoaded as true, and a listener
    // that disables the session has the last word.
    m_loaded = true;
    if (m_viewEnabled && m_view != nullptr)
        m_view->SetWebViewVisible(true);
    const std::vector<UrlDelegate> listeners = m_loadFinishedListeners;
    for (const UrlDelegate& listener : listeners)
        listener(this, url.c_str());
}

void AppleWebViewSession::CloseButtonPressed()
{
    m_closeCallback();
}

} // namespace Vantle
