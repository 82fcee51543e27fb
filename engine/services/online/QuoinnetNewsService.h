#pragma once

#include "core/base/Delegate.h"
#include "services/interfaces/INews.h"
#include "services/interfaces/INewsService.h"

#include <memory>
#include <string>
#include <vector>

namespace QMPInbox
{
class HtmlInbox;
}

namespace Vantle
{

class QuoinnetNewsService;

/// One message of the account inbox as a news post. Its text is the message's subject and text,
/// then its link as "[url=" address "]" label "[/url]" when it has one; its read state is the
/// inbox message's.
class QuoinnetNews : public INews
{
public:
    /// The service is not owned: it owns the post.
    QuoinnetNews(QuoinnetNewsService& service, int index, std::string const& messageId, std::string const& text,
                 int kind);

    const char* GetText() const override;
    /// 1 for the inbox's news, 2 for its other messages.
    int GetKind() const override;
    /// False: the inbox holds only messages meant for this platform.
    bool IsHidden() const override;
    void MarkRead() override;
    bool IsRead() const override;

private:
    /// The inbox, when its message at the post's index is still the post's message.
    QMPInbox::HtmlInbox* GetMessageInbox() const;

    QuoinnetNewsService& m_service;
    int m_index;
    std::string m_messageId;
    std::string m_text;
    int m_kind;
};

/// The game network's news: the account inbox's messages, taken at every sync for the user
/// synced. A sync's end is reported at the service's next update, on the main thread.
class QuoinnetNewsService : public INewsService
{
public:
    typedef Delegate<QMPInbox::HtmlInbox*()> InboxSource;
    typedef Delegate2<void, const char*, IUser*> SyncedCallback;

    /// The source gives the inbox to read at each sync and each read-state question (null:
    /// none).
    explicit QuoinnetNewsService(InboxSource const& inboxSource);
    ~QuoinnetNewsService() override;

    /// True: the service does not consult its configuration element.
    bool Initialise() override;
    AsciiString GetProviderName() const override;
    /// Reports the sync started since the last update.
    void Update() override;

    void SetNewsSyncedCallback(SyncedCallback const& callback) override;
    /// Takes the inbox's messages as the user's news; the synced callback follows at the next
    /// update, with an error text when there is no inbox.
    void SyncNews(IUser* user) override;
    /// The posts of the user last synced; 0 for anybody else.
    i32 GetNewsCount(IUser* user) override;
    /// Null outside the count.
    INews* GetNews(IUser* user, i32 index) override;

    QMPInbox::HtmlInbox* GetInbox() const;

private:
    InboxSource m_inboxSource;
    SyncedCallback m_syncedCallback;
    /// Compared only, never followed: the user whose news are held.
    IUser* m_user;
    bool m_syncPending;
    bool m_syncFailed;
    std::vector<std::unique_ptr<QuoinnetNews>> m_news;
};

} // namespace Vantle
