/*
 * Models web views as records in two lists of raw pointers: the live views and the stacking order.
 * Views belong to whoever holds the pointer from CreateView, so each one adds itself to the host
 * on construction and removes itself on destruction. A URL load passes the delegate's check, waits
 * in m_pendingLoad and is reported by the host's Update; an HTML load skips the check.
 */
#include "platform/linux/webview/SimulatedWebViewHost.h"

#include "platform/linux/web/UrlOpener.h"

#include <algorithm>

namespace
{
namespace SimulatedWebViewHostLocal
{
const char* const kHtmlPage = "about:blank";
} // namespace SimulatedWebViewHostLocal
} // namespace

namespace Vantle
{

SimulatedWebViewHost::SimulatedWebViewHost() : m_views(), m_stack() {}

SimulatedWebViewHost::~SimulatedWebViewHost()
{
    // Views can outlive the host; a null m_host makes their later destruction and stacking calls
    // leave the freed lists alone.
    for (View* view : m_views)
        view->m_host = nullptr;
}

std::unique_ptr<AppleWebView> SimulatedWebViewHost::CreateView(AppleWebView::Delegate& delegate, i32 width,
                                                               i32 height)
{
    return std::make_unique<View>(*this, delegate, width, height);
}

void SimulatedWebViewHost::Update()
{
    // A copy: a listener told of a finished load may remove its session.
    const std::vector<View*> views = m_views;
    for (View* view : views)
    {
        // The search must come first: it compares only the pointer, so a view destroyed by an
        // earlier callback is not dereferenced.
        if (std::find(m_views.begin(), m_views.end(), view) == m_views.end() || view->m_pendingLoad.empty())
            continue;
        std::string url;
        // Emptied before the callback, so a load this view starts there stays pending for the next
        // Update.
        url.swap(view->m_pendingLoad);
        view->m_delegate.DidFinishLoad(url);
    }
}

void SimulatedWebViewHost::Navigate(View& view, const std::string& url)
{
    view.LoadUrl(url);
}

SimulatedWebViewHost::View::View(SimulatedWebViewHost& host, AppleWebView::Delegate& delegate, i32 width, i32 height)
    : m_host(&host), m_delegate(delegate)
{
    m_frame[2] = static_cast<float>(width);
    m_frame[3] = static_cast<float>(height);
    host.m_views.push_back(this);
}

SimulatedWebViewHost::View::~View()
{
    if (m_host == nullptr)
        return;
    std::vector<View*>& views = m_host->m_views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    std::vector<View*>& stack = m_host->m_stack;
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void SimulatedWebViewHost::View::LoadUrl(const std::string& url)
{
    if (!m_delegate.ShouldStartLoad(url))
    {
        m_refusedUrls.push_back(url);
        return;
    }
    m_loadedUrls.push_back(url);
    // There is one slot: loading A then B before an Update reports just B, though m_loadedUrls
    // keeps both.
    m_pendingLoad = url;
    // A view on screen shows the page: here the system opener shows the link in a window, or
    // records it when there is no desktop.
    if (m_onScreen)
    {
        UrlOpener::GetInstance().Open(url.c_str());
        m_openedUrls.push_back(url);
    }
}

void SimulatedWebViewHost::View::LoadHtml(const std::string& html)
{
    m_htmlTexts.push_back(html);
    m_pendingLoad = SimulatedWebViewHostLocal::kHtmlPage;
}

void SimulatedWebViewHost::View::SetOnScreen(bool onScreen)
{
    m_onScreen = onScreen;
    if (m_host == nullptr)
        return;
    std::vector<View*>& stack = m_host->m_stack;
    // Showing a view already in the stack keeps its place instead of raising it.
    const bool stacked = std::find(stack.begin(), stack.end(), this) != stack.end();
    if (!onScreen)
        stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    else if (!stacked)
        stack.push_back(this);
}

void SimulatedWebViewHost::View::SetFrame(float x, float y, float width, float height)
{
    m_frame[0] = x;
    m_frame[1] = y;
    m_frame[2] = width;
    m_frame[3] = height;
}

void SimulatedWebViewHost::View::BringToFront()
{
    if (m_host == nullptr)
        return;
    std::vector<View*>& stack = m_host->m_stack;
    // Removing first avoids a duplicate entry: with A, B, C stacked, raising A gives B, C, A.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    stack.push_back(this);
}

void SimulatedWebViewHost::View::ShowCloseButton(const std::string& imageName, float, float, float, float)
{
    m_closeButtonShown = true;
    m_closeButtonImage = imageName;
}

bool SimulatedWebViewHost::View::PressCloseButton()
{
    if (!m_closeButtonShown)
        return false;
    // Nothing of the view is touched after this call, so the delegate may destroy it.
    m_delegate.CloseButtonPressed();
    return true;
}

} // namespace Vantle
