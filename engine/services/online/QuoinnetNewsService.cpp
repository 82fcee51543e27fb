/*
 * Turns the messages of an inbox into news items for one user at a time. SyncNews builds the list
 * at once, but its outcome is reported by the next Update through the synced callback.
 * GetNewsCount and GetNews then serve that list to the same user only. An item keeps its text from
 * the sync, while its read state is looked up in the inbox on each call.
 */
#include "services/online/QuoinnetNewsService.h"

#include "services/online/Provider_Quoinnet.h"
#include "services/online/QMPInbox.h"

namespace
{
namespace QuoinnetNewsLocal
{
// Handed to the synced callback as the error; a null pointer there means success.
const char* const kNoInbox = "no inbox";
const char* const kNewsType = "News";
const int kNewsKind = 1;
const int kOtherKind = 2;

/// The feed's text with the brackets of the link markup turned into parentheses, so that a
/// message can neither end the body early nor forge a link.
std::string WithoutMarkup(std::string text)
{
    for (char& character : text)
    {
        if (character == '[')
            character = '(';
        else if (character == ']')
            character = ')';
    }
    return text;
}

// Only the link tags added here keep square brackets. Subject "Hi", content "Day [1]", label "Go"
// and address "u" give "Hi", a line break, then "Day (1)[url=u]Go[/url]". Without an address the
// label is left out.
std::string PostText(QMPInbox::HtmlInbox const& inbox, int index)
{
    std::string subject;
    std::string content;
    std::string label;
    std::string address;
    inbox.GetMessageSubject(subject, index);
    inbox.GetMessageContent(content, index);
    inbox.GetBtnLabel(label, index);
    inbox.GetBtnUrl(address, index);
    std::string text = WithoutMarkup(subject);
    if (!content.empty())
        text += (text.empty() ? "" : "\n") + WithoutMarkup(content);
    if (!address.empty())
        text += "[url=" + WithoutMarkup(address) + "]" + WithoutMarkup(label) + "[/url]";
    return text;
}
} // namespace QuoinnetNewsLocal
} // namespace

namespace Vantle
{

QuoinnetNews::QuoinnetNews(QuoinnetNewsService& service, int index, std::string const& messageId,
                           std::string const& text, int kind)
    : m_service(service), m_index(index), m_messageId(messageId), m_text(text), m_kind(kind)
{
}

// Points into the item, so it is valid only until the next SyncNews destroys the item.
const char* QuoinnetNews::GetText() const
{
    return m_text.c_str();
}

int QuoinnetNews::GetKind() const
{
    return m_kind;
}

bool QuoinnetNews::IsHidden() const
{
    return false;
}

// Messages may have moved since the sync, so the index is trusted only if the message there still
// has the remembered id. Otherwise the answer is null, MarkRead does nothing and IsRead answers
// true.
QMPInbox::HtmlInbox* QuoinnetNews::GetMessageInbox() const
{
    QMPInbox::HtmlInbox* inbox = m_service.GetInbox();
    if (inbox == nullptr || m_index >= inbox->GetNumMessages())
        return nullptr;
    std::string id;
    inbox->GetMessageId(id, m_index);
    return id == m_messageId ? inbox : nullptr;
}

void QuoinnetNews::MarkRead()
{
    if (QMPInbox::HtmlInbox* inbox = GetMessageInbox())
        inbox->SetMessageRead(m_index);
}

bool QuoinnetNews::IsRead() const
{
    QMPInbox::HtmlInbox* inbox = GetMessageInbox();
    // A message gone from the inbox counts as read: it is no longer news.
    return inbox == nullptr || inbox->IsMessageRead(m_index);
}

QuoinnetNewsService::QuoinnetNewsService(InboxSource const& inboxSource)
    : m_inboxSource(inboxSource), m_syncedCallback(), m_user(nullptr), m_syncPending(false), m_syncFailed(false),
      m_news()
{
}

QuoinnetNewsService::~QuoinnetNewsService() = default;

bool QuoinnetNewsService::Initialise()
{
    return true;
}

AsciiString QuoinnetNewsService::GetProviderName() const
{
    return AsciiString(Provider_Quoinnet::kProviderName);
}

// The source is asked each time, so an inbox that appears or goes away later is noticed. An empty
// source gives null.
QMPInbox::HtmlInbox* QuoinnetNewsService::GetInbox() const
{
    return m_inboxSource ? m_inboxSource() : nullptr;
}

void QuoinnetNewsService::SetNewsSyncedCallback(SyncedCallback const& callback)
{
    m_syncedCallback = callback;
}

void QuoinnetNewsService::SyncNews(IUser* user)
{
    using namespace QuoinnetNewsLocal;
    // Destroys the items of the last sync; pointers from GetNews must not be used after this.
    m_news.clear();
    m_user = user;
    // Set before the inbox is tested, so a failed sync is reported too. Two syncs before one
    // Update give a single report, for the later user.
    m_syncPending = true;
    QMPInbox::HtmlInbox* inbox = GetInbox();
    m_syncFailed = inbox == nullptr;
    if (inbox == nullptr)
        return;
    for (int index = 0; index < inbox->GetNumMessages(); ++index)
    {
        std::string id;
        std::string type;
        inbox->GetMessageId(id, index);
        inbox->GetMessageType(type, index);
        int const kind = type == kNewsType ? kNewsKind : kOtherKind;
        m_news.push_back(std::make_unique<QuoinnetNews>(*this, index, id, PostText(*inbox, index), kind));
    }
}

void QuoinnetNewsService::Update()
{
    if (!m_syncPending)
        return;
    // Cleared before the callback runs, so a sync started from inside it stays pending for the
    // next Update.
    m_syncPending = false;
    if (m_syncedCallback)
        m_syncedCallback(m_syncFailed ? QuoinnetNewsLocal::kNoInbox : nullptr, m_user);
}

// Users are compared by pointer; for null or a user other than the last synced one the count is 0,
// which also makes GetNews answer null.
i32 QuoinnetNewsService::GetNewsCount(IUser* user)
{
    return user != nullptr && user == m_user ? static_cast<i32>(m_news.size()) : 0;
}

INews* QuoinnetNewsService::GetNews(IUser* user, i32 index)
{
    if (index < 0 || index >= GetNewsCount(user))
        return nullptr;
    return m_news[static_cast<size_t>(index)].get();
}

} // namespace Vantle
