/*
 * Stands in for the system's root view, installed applications and share sheet with plain member
 * state that a caller sets and reads back. A share runs in three steps: PresentShareSheet stores
 * the completion, FinishShare latches the result, and the next Update delivers it. The stored
 * completion doubles as the mark of an open sheet.
 */
#include "platform/linux/system/SimulatedSystemPlatform.h"

#include <cstring>

namespace
{
namespace SimulatedSystemPlatformLocal
{
const i32 kDefaultWidth = 1280;
const i32 kDefaultHeight = 720;
} // namespace SimulatedSystemPlatformLocal
} // namespace

namespace Vantle
{

SimulatedSystemPlatform::SimulatedSystemPlatform()
    : m_hasRootView(true), m_width(SimulatedSystemPlatformLocal::kDefaultWidth),
      m_height(SimulatedSystemPlatformLocal::kDefaultHeight), m_canShare(true), m_installedSchemes(), m_openedUrls(),
      m_productSheets(), m_shares(), m_shareCompletion(), m_shareFinished(false), m_shareCompleted(false)
{
}

void SimulatedSystemPlatform::SetRootView(bool present, i32 width, i32 height)
{
    m_hasRootView = present;
    m_width = width;
    m_height = height;
}

bool SimulatedSystemPlatform::GetRootViewSize(i32& width, i32& height) const
{
    // Without a root view both outputs keep the caller's values.
    if (!m_hasRootView)
        return false;
    width = m_width;
    height = m_height;
    return true;
}

std::string SimulatedSystemPlatform::SchemeOf(const char* url)
{
    if (url == nullptr)
        return std::string();
    const char* colon = std::strchr(url, ':');
    return colon != nullptr ? std::string(url, colon) : std::string();
}

bool SimulatedSystemPlatform::CanOpenUrl(const char* url)
{
    return m_installedSchemes.count(SchemeOf(url)) != 0;
}

bool SimulatedSystemPlatform::OpenUrl(const char* url)
{
    if (!CanOpenUrl(url))
        return false;
    m_openedUrls.push_back(url);
    return true;
}

void SimulatedSystemPlatform::ShowProductSheet(const char* storeId)
{
    m_productSheets.push_back(storeId != nullptr ? storeId : "");
}

bool SimulatedSystemPlatform::PresentShareSheet(const char* text, const char* subject, const std::vector<u8>* png,
                                                const Delegate<void(bool)>& completion)
{
    Share share;
    share.m_text = text != nullptr ? text : "";
    share.m_subject = subject != nullptr ? subject : "";
    // Tells a null image from one that is present but has no bytes.
    share.m_hasImage = png != nullptr;
    if (png != nullptr)
        share.m_png = *png;
    m_shares.push_back(share);
    m_shareCompletion = completion;
    m_shareFinished = false;
    return true;
}

bool SimulatedSystemPlatform::FinishShare(bool completed)
{
    // A second call before Update is refused, so after FinishShare(true) a FinishShare(false)
    // leaves the result true.
    if (!m_shareCompletion || m_shareFinished)
        return false;
    m_shareFinished = true;
    m_shareCompleted = completed;
    return true;
}

void SimulatedSystemPlatform::Update()
{
    if (!m_shareFinished)
        return;
    // Copied and cleared before the call, so the callback sees no open sheet and can present
    // another without this Update wiping it.
    const Delegate<void(bool)> completion = m_shareCompletion;
    m_shareCompletion.Reset();
    m_shareFinished = false;
    completion(m_shareCompleted);
}

} // namespace Vantle
