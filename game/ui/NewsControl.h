#pragma once

#include "core/text/AsciiString.h"
#include "ui/callbacks/UICallback.h"

#include <string>
#include <vector>

namespace Vantle
{
class Component;
class INews;
class IUser;
} // namespace Vantle

/// Feeds the menus' news page from the news service: it starts a news sync whenever the signed-in
/// user changes, shows one post at a time in the news prompt (its text and, when the post carries
/// one, a link button), marks shown posts read and tells the menus to refresh their notification
/// icons. The game owns one, updates it every frame and binds it to the services at start-up.
class NewsControl
{
public:
    NewsControl();
    virtual ~NewsControl();
    NewsControl(NewsControl const&) = delete;
    NewsControl& operator=(NewsControl const&) = delete;

    /// Registers "UpdateNewsPage" and "OpenNewsLink", bound to this controller, with the UI.
    void AddToUserInterfaceCallbacks();
    /// Listens to the news service's syncs; the user is not used.
    void Initialise(Vantle::IUser* user);
    /// Starts a news sync for a newly signed-in user; without a user, an identifier or a news
    /// service it tries again the next frame.
    void Update();
    /// Shows the next post and marks it read; the notification event goes out in any case.
    unsigned int UpdateNewsPage(Vantle::Component* component, std::vector<Vantle::UICallback::Parameter> const& parameters);
    /// Opens the link of the post last shown (empty when it had none).
    unsigned int OpenNewsLink(Vantle::Component* component, std::vector<Vantle::UICallback::Parameter> const& parameters);
    /// A finished sync: the icons are refreshed unless it reports an error.
    void NewsSyncedCallback(char const* error, Vantle::IUser* user);
    /// Triggers "UpdateUINotifications"; the count is not used.
    void UpdateNotificationIcons(unsigned int count);
    /// The user's posts of kind 1 that are neither hidden nor read.
    unsigned int GetNumberUnread(Vantle::IUser* user);
    /// The newest unread, visible post of kind 1; else the oldest visible post of any kind; else
    /// null.
    Vantle::INews* FindNextPost(Vantle::IUser* user);
    /// Writes the post's body into the news prompt and arms its link button.
    void FillOutNewsPost(Vantle::INews* post);

    Vantle::AsciiString const& GetLink() const { return m_link; }
    std::string const& GetLastUserIdentifier() const { return m_lastUserIdentifier; }

private:
    Vantle::AsciiString m_link;
    std::string m_lastUserIdentifier;
};

/// Takes a post's text apart: the body, then "[url=" address "]" label "[/url]" (tags in any
/// case); text after the closing tag is dropped. Appends to the three outputs.
void ParseNews(char const* text, Vantle::AsciiString& body, Vantle::AsciiString& label, Vantle::AsciiString& address);
