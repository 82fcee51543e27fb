/*
 * Passes application life-cycle events, links and notifications on to the game. Life-cycle calls
 * go to the view controller's main instance, which is looked up on each call and may be null.
 * Links and notifications become messages queued on the MessagingSystem. While the application is
 * in the background, PollBackgroundTimer drives the game's updates, and it has to be given times
 * from the same clock as ApplicationDidEnterBackground.
 */
#include "platform/linux/shell/VantleAppDelegate.h"

#include "application/VantleGame.h"
#include "audio/output/OpenALMixerOut.h"
#include "core/runtime/AppEvents.h"
#include "core/runtime/Message.h"
#include "core/runtime/MessagingSystem.h"
#include "core/text/DebugPrint.h"
#include "core/text/StringFunctions.h"
#include "platform/linux/shell/OrientationSupport.h"
#include "platform/linux/shell/VantleViewController.h"

#include <cctype>
#include <vector>

namespace
{
namespace AppDelegateLocal
{
const char* const kDefaultRedirectHost = "redirect.wyrmcrusher.invalid";
const char* const kRedirectKey = "af_dp";
// About 30 frames a second. This sets only when frames are due; the time step the game is given is
// kBackgroundFrameSeconds, so the two have to be changed together.
const i64 kMicrosecondsPerBackgroundFrame = 33333;

/// The parts of a link that messages carry.
struct UrlParts
{
    std::string m_scheme;
    std::string m_host;
    std::string m_path;
    bool m_hasQuery = false;
    std::string m_query;
};

/// Percent-decodes the text; false on a broken escape.
bool PercentDecode(const std::string& text, std::string& out)
{
    // "a%20b" gives "a b", and a '+' stays a '+'. After a failure out holds the part decoded so
    // far, so callers use it only on true.
    out.clear();
    for (size_t index = 0; index < text.size(); ++index)
    {
        if (text[index] != '%')
        {
            out += text[index];
            continue;
        }
        // Both digits have to lie inside the text: "%41" passes with its last digit at index 2,
        // "%4" fails.
        if (index + 2 >= text.size())
        {
            return false;
        }
        const int high = HexDigitValue(text[index + 1]);
        const int low = HexDigitValue(text[index + 2]);
        if (high < 0 || low < 0)
        {
            return false;
        }
        // "%41" gives 4 * 16 + 1 = 65, the letter 'A'. The loop's own step then passes the second
        // digit.
        out += static_cast<char>(high * 16 + low);
        index += 2;
    }
    return true;
}

// Cuts the link down piece by piece: scheme, fragment, query, host, and what remains is the path.
// The query is left encoded, because decoding it before it is split would turn a %26 inside a
// value into a separator.
UrlParts SplitUrl(const std::string& url)
{
    UrlParts parts;
    std::string rest = url;
    const size_t colon = rest.find(':');
    const size_t firstDelimiter = rest.find_first_of("/?#");
    // A colon ends a scheme only when it comes before the first '/', '?' or '#' and the text
    // starts with a letter, so "/a:b" is all path.
    if (colon != std::string::npos && colon > 0 && (firstDelimiter == std::string::npos || colon < firstDelimiter) &&
        std::isalpha(static_cast<unsigned char>(rest[0])))
    {
        parts.m_scheme = rest.substr(0, colon);
        rest = rest.substr(colon + 1);
    }
    // The fragment has to go before the query is looked for, since a '?' behind the '#' belongs to
    // the fragment.
    const size_t fragment = rest.find('#');
    if (fragment != std::string::npos)
    {
        rest.resize(fragment);
    }
    const size_t question = rest.find('?');
    if (question != std::string::npos)
    {
        parts.m_hasQuery = true;
        parts.m_query = rest.substr(question + 1);
        rest.resize(question);
    }
    // Without the two slashes there is no host and the rest is all path.
    if (rest.compare(0, 2, "//") == 0)
    {
        const size_t pathStart = rest.find('/', 2);
        std::string authority = rest.substr(2, pathStart == std::string::npos ? std::string::npos : pathStart - 2);
        rest = pathStart == std::string::npos ? std::string() : rest.substr(pathStart);
        // Drops a user name and password in front of the host.
        const size_t at = authority.rfind('@');
        if (at != std::string::npos)
        {
            authority = authority.substr(at + 1);
        }
        const size_t port = authority.rfind(':');
        // A ']' behind the last colon means that the colon is part of a bracketed IPv6 address:
        // "[::1]" stays whole, while "[::1]:80" loses its port.
        if (port != std::string::npos && authority.find(']', port) == std::string::npos)
        {
            authority.resize(port);
        }
        parts.m_host = authority;
    }
    std::string decodedPath;
    // A path with a broken escape is kept as it came.
    parts.m_path = PercentDecode(rest, decodedPath) ? decodedPath : rest;
    return parts;
}

// Gives at least one piece, even for an empty text, so callers may use front() and back() without
// a check. Empty pieces are kept: "a=" gives "a" and "".
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true)
    {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
        {
            return pieces;
        }
        start = end + 1;
    }
}

// Both texts have to end together, so a mere prefix does not match. The casts are needed because
// tolower is undefined for negative char values.
bool EqualsIgnoringCase(const std::string& a, const char* b)
{
    size_t index = 0;
    for (; index < a.size() && b[index] != '\0'; ++index)
    {
        if (std::tolower(static_cast<unsigned char>(a[index])) != std::tolower(static_cast<unsigned char>(b[index])))
        {
            return false;
        }
    }
    return index == a.size() && b[index] == '\0';
}
} // namespace AppDelegateLocal
} // namespace

namespace Vantle
{

VantleAppDelegate* VantleAppDelegate::s_sharedInstance = nullptr;
std::string VantleAppDelegate::s_deepLinkRedirectHost = AppDelegateLocal::kDefaultRedirectHost;

VantleAppDelegate::VantleAppDelegate() : m_launchFinished(false), m_backgroundTimerRunning(false), m_nextBackgroundFrame(0)
{
    // The object made last is the shared one.
    s_sharedInstance = this;
}

VantleAppDelegate::~VantleAppDelegate()
{
    // An older object that goes away must not unregister a newer one.
    if (s_sharedInstance == this)
    {
        s_sharedInstance = nullptr;
    }
}

VantleAppDelegate* VantleAppDelegate::SharedInstance()
{
    return s_sharedInstance;
}

VantleViewController* VantleAppDelegate::GetViewController() const
{
    return VantleViewController::MainInstance();
}

VantleGame* VantleAppDelegate::GetGame() const
{
    VantleViewController* controller = GetViewController();
    return controller != nullptr ? controller->GetGame() : nullptr;
}

bool VantleAppDelegate::IsGameInitialised() const
{
    VantleViewController* controller = GetViewController();
    return controller != nullptr && controller->IsGameInitialised();
}

bool VantleAppDelegate::DidFinishLaunchingWithOptions()
{
    return true;
}

void VantleAppDelegate::DelayedLaunchFinish()
{
    // The URL cache and the optional outside integrations do not exist here; only the
    // once-per-process guard remains.
    m_launchFinished = true;
}

void VantleAppDelegate::ApplicationWillResignActive()
{
    if (VantleViewController* controller = GetViewController())
    {
        controller->ResignActive();
    }
}

// Does nothing until the game is initialised. The listeners run before the game is asked about
// background updates, so what they change can still affect the answer. The first background frame
// is due one interval from now.
void VantleAppDelegate::ApplicationDidEnterBackground(i64 nowMicroseconds)
{
    VantleGame* game = GetGame();
    if (game == nullptr || !IsGameInitialised())
    {
        return;
    }
    AppEvents::GetInstance()->GetEnteredBackgroundList().Dispatch();
    if (game->ShouldUpdateInBackground())
    {
        m_backgroundTimerRunning = true;
        m_nextBackgroundFrame = nowMicroseconds + AppDelegateLocal::kMicrosecondsPerBackgroundFrame;
    }
}

void VantleAppDelegate::DoBackgroundFrame()
{
    VantleGame* game = GetGame();
    if (game == nullptr)
    {
        return;
    }
    // The step is fixed, however late the frame runs. The game is asked again after the update, so
    // the frame that finishes its work is also the last.
    game->Update(static_cast<float>(kBackgroundFrameSeconds));
    if (!game->ShouldUpdateInBackground())
    {
        m_backgroundTimerRunning = false;
    }
}

void VantleAppDelegate::PollBackgroundTimer(i64 nowMicroseconds)
{
    // Catches up with one frame for each interval missed: with a frame due at 33333 and the time
    // at 100000, three frames run and the next is due at 133332. The flag is read again each round
    // because DoBackgroundFrame may clear it.
    while (m_backgroundTimerRunning && nowMicroseconds >= m_nextBackgroundFrame)
    {
        m_nextBackgroundFrame += AppDelegateLocal::kMicrosecondsPerBackgroundFrame;
        DoBackgroundFrame();
    }
}

void VantleAppDelegate::ApplicationWillEnterForeground()
{
    // Cleared whether or not the game is initialised, so that no background frame runs beside the
    // normal ones.
    m_backgroundTimerRunning = false;
    if (IsGameInitialised())
    {
        AppEvents::GetInstance()->GetWillEnterForegroundList().Dispatch();
    }
}

void VantleAppDelegate::ApplicationDidBecomeActive()
{
    if (VantleViewController* controller = GetViewController())
    {
        controller->BecameActive();
    }
    // An output suspended for an interruption resumes when the application is active again.
    Audio::GameBecameActive();
}

void VantleAppDelegate::ApplicationWillTerminate()
{
    DebugPrint("terminating\n");
    if (VantleViewController* controller = GetViewController())
    {
        controller->DestroyGame();
    }
}

unsigned int VantleAppDelegate::SupportedInterfaceOrientations() const
{
    return GetSupportedOrientations();
}

bool VantleAppDelegate::OpenUrl(const std::string& url)
{
    // The 0 becomes the message's received_on_open parameter. The caller gets true whatever the
    // link holds, even when no message is queued.
    HandleUrl(url, 0);
    return true;
}

bool VantleAppDelegate::ContinueUserActivity(const std::string& webPageUrl)
{
    HandleUrl(webPageUrl, 0);
    return true;
}

void VantleAppDelegate::DidReceiveRemoteNotification(const NotificationInfo& userInfo)
{
    DebugPrint("VantleAppDelegate::didReceiveRemoteNotification\n");
    HandleNotification(userInfo, true, 0);
}

void VantleAppDelegate::DidReceiveLocalNotification(const NotificationInfo& userInfo)
{
    DebugPrint("VantleAppDelegate::didReceiveLocalNotification\n");
    HandleNotification(userInfo, false, 0);
}

// Queues one "uri" message with the link's parts and a parameter for each query pair that decodes.
// A link to the redirect host is replaced by the link in its af_dp parameter, which goes through
// this method again.
void VantleAppDelegate::HandleUrl(const std::string& url, int receivedOnOpen)
{
    using namespace AppDelegateLocal;
    const UrlParts parts = SplitUrl(url);
    Message message("uri", parts.m_scheme, std::string());
    message.AddParameter("received_on_open", MessageParameter(static_cast<i64>(receivedOnOpen)));
    message.AddParameter("uri_scheme", MessageParameter(parts.m_scheme.c_str()));
    message.AddParameter("uri", MessageParameter(url.c_str()));
    message.AddParameter("uri_host", MessageParameter(parts.m_host.c_str()));

    const std::vector<std::string> queryParts =
        parts.m_hasQuery ? Split(parts.m_query, '&') : std::vector<std::string>();
    // The host only has to contain the redirect host, so subdomains match too. An empty redirect
    // host turns redirects off, and it needs its own test because find reports an empty text in
    // every host.
    if (!s_deepLinkRedirectHost.empty() && parts.m_host.find(s_deepLinkRedirectHost) != std::string::npos)
    {
        // The redirect link itself is never queued; only the real link it carries is.
        for (const std::string& part : queryParts)
        {
            const std::vector<std::string> pieces = Split(part, '=');
            std::string key;
            std::string value;
            if (PercentDecode(pieces.front(), key) && EqualsIgnoringCase(key, kRedirectKey) &&
                PercentDecode(pieces.back(), value))
            {
                // The carried link arrives with its own '&' and '=' percent-encoded, so it
                // survives the splitting. It may be a redirect again, but each one is shorter than
                // the link around it, so the recursion ends.
                HandleUrl(value, receivedOnOpen);
                return;
            }
        }
        // A redirect link without a usable target is dropped.
        return;
    }

    message.AddParameter("uri_path", MessageParameter(parts.m_path.c_str()));
    for (const std::string& part : queryParts)
    {
        const std::vector<std::string> pieces = Split(part, '=');
        std::string key;
        std::string value;
        // A pair with a broken escape is left out and the others are kept. A piece without '=' has
        // the same front and back, so "flag" gets the value "flag".
        if (PercentDecode(pieces.front(), key) && PercentDecode(pieces.back(), value))
        {
            message.AddParameter(key, MessageParameter(value.c_str()));
        }
    }
    // A desktop window presents no view controllers over the game, so the user-data-diffs host
    // has nothing to dismiss.
    MessagingSystem::GetInstance()->QueueMessage(std::move(message));
}

// The "from" and "to" entries also go into the message's constructor, as empty strings when they
// are absent or not text. Text, integer and real values become parameters; other kinds are passed
// over.
void VantleAppDelegate::HandleNotification(const NotificationInfo& userInfo, bool remote, int receivedOnOpen)
{
    const auto textOf = [&userInfo](const char* key) {
        const auto found = userInfo.find(key);
        if (found != userInfo.end() && std::holds_alternative<std::string>(found->second))
        {
            return std::get<std::string>(found->second);
        }
        return std::string();
    };
    Message message(remote ? "remote_notification" : "local_notification", textOf("from"), textOf("to"));
    message.AddParameter("received_on_open", MessageParameter(static_cast<i64>(receivedOnOpen)));
    for (const auto& [key, value] : userInfo)
    {
        if (const std::string* text = std::get_if<std::string>(&value))
        {
            message.AddParameter(key, MessageParameter(text->c_str()));
        }
        else if (const i64* integer = std::get_if<i64>(&value))
        {
            // Numbers arrive as their 32-bit integer value, sign-extended.
            const i32 truncated = static_cast<i32>(static_cast<u32>(static_cast<u64>(*integer)));
            // 4294967295 arrives as -1, and 4294967301 as 5.
            message.AddParameter(key, MessageParameter(static_cast<i64>(truncated)));
        }
        else if (const double* real = std::get_if<double>(&value))
        {
            message.AddParameter(key, MessageParameter(*real));
        }
    }
    MessagingSystem::GetInstance()->QueueMessage(std::move(message));
}

// Shared by all instances, and used from the next link on.
void VantleAppDelegate::SetDeepLinkRedirectHost(const std::string& host)
{
    s_deepLinkRedirectHost = host;
}

const std::string& VantleAppDelegate::GetDeepLinkRedirectHost()
{
    return s_deepLinkRedirectHost;
}

} // namespace Vantle
