/*
 * Connects the news service to the menus' news page. Each frame the signed-in user is compared
 * with the last one synced, and a change starts a sync whose completion triggers the notification
 * event. When the UI asks for a page, a post is chosen, its marked-up text is split into body,
 * label and address, the prompt is filled and the post is marked read. The address stays in the
 * controller until the link callback opens it or another page replaces it. The UI callbacks and
 * the service's sync callback are bound to the controller's address, so it must outlive their use.
 */
#include "game/ui/NewsControl.h"

#include "core/base/Delegate.h"
#include "core/base/MissingNames.h"
#include "core/device/Web.h"
#include "core/runtime/Event.h"
#include "definitions/properties/UIPropertyMapEntryGeneric.h"
#include "services/ServiceManager.h"
#include "services/interfaces/INews.h"
#include "services/interfaces/INewsService.h"
#include "services/interfaces/IUser.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UICallbackGeneric.h"
#include "ui/components/Component.h"
#include "ui/widgets/text/ComponentText.h"

#include <cstring>

namespace
{
namespace NewsControlLocal
{
const char* const kUserProvider = "Provider_Quoinnet";
const char* const kNotificationsEvent = "UpdateUINotifications";
const char* const kPromptPath = "news.prompt.fader";
const char* const kOpeningTag = "[url=";
const char* const kClosingTag = "[/url]";
// Both tags advance by the opening tag's length; the closing tag's "]" is then read as the end of
// a part, which ends the link.
const unsigned int kTagAdvance = 5;
// The post kind that counts as unread and is preferred when a page is chosen; other kinds are
// reached only by the fallback in FindNextPost.
const int kShownFirstKind = 1;

typedef Vantle::Delegate<unsigned int(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const&)> Handler;

/// A named callback without parameters that calls a member of the controller.
class BoundCallback : public Vantle::UICallbackGeneric
{
public:
    BoundCallback(char const* name, Handler const& handler) : UICallbackGeneric(Vantle::AsciiString(name)), m_handler(handler) {}

    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component* caller,
                                                      std::vector<Parameter> const& parameters) override
    {
        // The controller's handlers return a plain number, which is taken here as the response
        // value, so whatever they return has to be a valid response.
        return static_cast<Vantle::UIMessageResponse::UIMessageResponse>(m_handler(caller, parameters));
    }

private:
    Handler m_handler;
};

Vantle::INewsService* NewsService()
{
    return Vantle::ServiceManager::GetInstance()->GetService<Vantle::INewsService>(nullptr);
}

/// True when the text from here starts with the tag, its letters A to Z taken in lower case.
bool StartsWithTag(char const* text, char const* tag)
{
    // Only the text is folded to lower case, so the tag itself must be written in lower case:
    // "[URL=" matches "[url=". A text that ends early stops the loop safely within bounds, because
    // its terminating zero differs from the tag's next character.
    for (; *tag != '\0'; ++text, ++tag)
    {
        char character = *text;
        if (character >= 'A' && character <= 'Z')
        {
            character = static_cast<char>(character - 'A' + 'a');
        }
        if (character != *tag)
        {
            return false;
        }
    }
    return true;
}

void SetTextProperties(Vantle::Component* text, Vantle::AsciiString const& value)
{
    // The kind is checked because the child was found by name only, and a screen may have no such
    // child or one of another kind.
    if (text == nullptr || !text->IsInstanceOf(Vantle::ComponentText::GetTypeInfoStatic()))
    {
        return;
    }
    if (Vantle::UIPropertyMapEntryGeneric* entry = text->GetPropertyPtr(Vantle::AsciiString("text")))
    {
        entry->SetValueFromString(value._GetPtr());
    }
    // Switched off along with the new value, since a post brings its own wording and is not an
    // entry to be localised.
    if (Vantle::UIPropertyMapEntryGeneric* entry = text->GetPropertyPtr(Vantle::AsciiString("localiseText")))
    {
        entry->SetValueFromString("false");
    }
}
} // namespace NewsControlLocal
} // namespace

// Walks the text once with a state that says where characters go: 0 body, 1 address, 2 label, 3
// and up finished. For "Hi [url=a.b]Go[/url] x", "Hi " goes to the body, the opening tag gives
// state 1, "a.b" is the address, "]" gives 2, "Go" is the label, "[/url" gives 3 and its "]" gives
// 4. The following space then ends the parse. Outputs are appended to, so pass them in empty.
void ParseNews(char const* text, Vantle::AsciiString& body, Vantle::AsciiString& label, Vantle::AsciiString& address)
{
    using namespace NewsControlLocal;
    if (text == nullptr)
    {
        return;
    }
    int state = 0;
    while (*text != '\0')
    {
        // Only the opening tag is looked for in the body, and only the closing tag after it. A "["
        // that starts neither is kept as an ordinary character of the current part.
        if (*text == '[' && StartsWithTag(text, state == 0 ? kOpeningTag : kClosingTag))
        {
            text += kTagAdvance;
            ++state;
            continue;
        }
        if (*text == ']')
        {
            ++state;
            ++text;
            continue;
        }
        switch (state)
        {
        case 0:
            body.Append(*text);
            break;
        case 1:
            address.Append(*text);
            break;
        case 2:
            label.Append(*text);
            break;
        default:
            // The first ordinary character after the link ends the parse, so a second link in the
            // same post is not read.
            return;
        }
        ++text;
    }
}

NewsControl::NewsControl() = default;

NewsControl::~NewsControl() = default;

void NewsControl::AddToUserInterfaceCallbacks()
{
    using namespace NewsControlLocal;
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    // Allocated with plain new because ownership passes to the manager on success; the loop below
    // deals with the ones it refuses.
    BoundCallback* const callbacks[] = {
        new BoundCallback("UpdateNewsPage", Handler(this, &NewsControl::UpdateNewsPage)),
        new BoundCallback("OpenNewsLink", Handler(this, &NewsControl::OpenNewsLink)),
    };
    for (BoundCallback* callback : callbacks)
    {
        // The manager owns what it stores; a name it holds already leaves ours to be freed.
        if (!ui->AddUICallback(callback))
        {
            delete callback;
        }
    }
}

void NewsControl::Initialise(Vantle::IUser*)
{
    if (Vantle::INewsService* news = NewsControlLocal::NewsService())
    {
        news->SetNewsSyncedCallback(Vantle::Delegate2<void, char const*, Vantle::IUser*>(this, &NewsControl::NewsSyncedCallback));
    }
}

void NewsControl::Update()
{
    Vantle::IUser* user = Vantle::ServiceManager::GetDefaultUser(NewsControlLocal::kUserProvider);
    char const* identifier = user != nullptr ? user->GetIdentifier(0) : nullptr;
    // Null is tested first, since comparing a std::string with a null pointer is undefined. An
    // empty identifier equals the initial empty value, so it starts no sync before the first user
    // is recorded. Signing out keeps the last identifier, and the same user coming back does not
    // sync again.
    if (identifier == nullptr || m_lastUserIdentifier == identifier)
    {
        return;
    }
    Vantle::INewsService* news = NewsControlLocal::NewsService();
    if (news == nullptr)
    {
        return;
    }
    news->SyncNews(user);
    // Recorded only once a sync has been requested; set any earlier, a frame without a news
    // service would use up the user's one attempt. It does not wait for the outcome, so a sync
    // that ends in an error is not repeated from here.
    m_lastUserIdentifier = identifier;
}

unsigned int NewsControl::UpdateNewsPage(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const&)
{
    // Cleared before the search, so that a page without a post cannot open the previous post's
    // link.
    m_link = Vantle::AsciiString();
    if (Vantle::IUser* user = Vantle::ServiceManager::GetDefaultUser(NewsControlLocal::kUserProvider))
    {
        if (Vantle::INews* post = FindNextPost(user))
        {
            FillOutNewsPost(post);
            // Marking comes after filling and before the event below, so listeners that count
            // unread posts see this one as read. It also moves the sequence on: with three visible
            // unread posts of kind 1 at indices 0 to 2, successive calls show 2, 1 and 0, and
            // later calls stay at 0 through the fallback.
            post->MarkRead();
        }
    }
    UpdateNotificationIcons(0);
    return 0;
}

unsigned int NewsControl::OpenNewsLink(Vantle::Component*, std::vector<Vantle::UICallback::Parameter> const&)
{
    Vantle::Web::OpenUrl(m_link._GetPtr());
    return 0;
}

void NewsControl::NewsSyncedCallback(char const* error, Vantle::IUser*)
{
    if (error == nullptr)
    {
        UpdateNotificationIcons(0);
    }
}

void NewsControl::UpdateNotificationIcons(unsigned int)
{
    Vantle::Event(NewsControlLocal::kNotificationsEvent).Trigger();
}

unsigned int NewsControl::GetNumberUnread(Vantle::IUser* user)
{
    Vantle::INewsService* news = NewsControlLocal::NewsService();
    if (news == nullptr)
    {
        return 0;
    }
    unsigned int unread = 0;
    // Uses the same test as the first loop of FindNextPost. Keep the two in step, or the count
    // will announce posts that the page does not show first.
    for (i32 index = 0; index < news->GetNewsCount(user); ++index)
    {
        Vantle::INews* post = news->GetNews(user, index);
        if (post != nullptr && post->GetKind() == NewsControlLocal::kShownFirstKind && !post->IsHidden() && !post->IsRead())
        {
            ++unread;
        }
    }
    return unread;
}

Vantle::INews* NewsControl::FindNextPost(Vantle::IUser* user)
{
    Vantle::INewsService* news = NewsControlLocal::NewsService();
    // Without a service the count is 0, so neither loop runs and the null pointer is never used.
    i32 const count = news != nullptr ? news->GetNewsCount(user) : 0;
    for (i32 index = count - 1; index >= 0; --index)
    {
        Vantle::INews* post = news->GetNews(user, index);
        if (post != nullptr && post->GetKind() == NewsControlLocal::kShownFirstKind && !post->IsHidden() && !post->IsRead())
        {
            return post;
        }
    }
    // Nothing unread is left, so the page shows an earlier post again instead of staying empty;
    // kind and read state no longer matter here.
    for (i32 index = 0; index < count; ++index)
    {
        Vantle::INews* post = news->GetNews(user, index);
        if (post != nullptr && !post->IsHidden())
        {
            return post;
        }
    }
    return nullptr;
}

void NewsControl::FillOutNewsPost(Vantle::INews* post)
{
    m_link = Vantle::AsciiString();
    Vantle::AsciiString body;
    Vantle::AsciiString label;
    // Parsing writes straight into the link, which is why it was emptied above. This happens
    // before the prompt is looked up, so the link is set even when there is no prompt to show the
    // post on.
    ParseNews(post->GetText(), body, label, m_link);
    Vantle::Component* prompt =
        Vantle::UserInterfaceManager::GetInstance()->FindComponent(Vantle::AsciiString(NewsControlLocal::kPromptPath));
    if (prompt == nullptr)
    {
        // A post read with no page to show it on is lost to the player.
        Vantle::MissingNames::Report(Vantle::MissingNames::kWidget, NewsControlLocal::kPromptPath, Vantle::MissingNames::Where());
        return;
    }
    NewsControlLocal::SetTextProperties(prompt->FindChildComponent(Vantle::AsciiString("infoText")), body);
    Vantle::Component* link = prompt->FindChildComponent(Vantle::AsciiString("linkButton"));
    if (link == nullptr || m_link.IsEmpty())
    {
        return;
    }
    link->SetEnabled(true);
    // A link without a label keeps the text the button already has.
    if (!label.IsEmpty())
    {
        NewsControlLocal::SetTextProperties(link->GetComponent(Vantle::AsciiString("texture.text")), label);
    }
}
