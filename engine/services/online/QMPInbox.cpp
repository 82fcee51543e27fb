/*
 * Answers questions about a list of news messages, each addressed by its index. Plain texts and
 * flags come straight from the message, while body text, image and link button are picked out of a
 * JSON content document, which is copied and searched anew on each call. Reading never changes the
 * stored document, and malformed content counts as having no items. Replacing the list destroys
 * the old messages, so indexes and message pointers obtained earlier no longer apply.
 */
#include "services/online/QMPInbox.h"

#include <cstring>

namespace
{
namespace QMPInboxLocal
{
const char kItems[] = "msg_items";
const char kType[] = "type";
// Serves twice: as the type value that marks a text item and as the name of the member holding its
// text.
const char kText[] = "text";
const char kImage[] = "image";
const char kTexture[] = "texture";
const char kHyperlink[] = "hyperlink";
const char kCaption[] = "caption";
const char kHref[] = "href";
const char kLineBreak[] = "\n";

std::string TextMember(const Json::Value& item, const char* name)
{
    // The object test comes first because jsoncpp allows lookup by name only on objects and null.
    // A missing member reads as null, so it gives an empty text just like a member of another
    // type.
    return item.isObject() && item[name].isString() ? item[name].asString() : std::string();
}
} // namespace QMPInboxLocal
} // namespace

namespace QMPInbox
{

InboxMessage::InboxMessage() : m_read(false), m_mustPopUp(false), m_content(Json::nullValue)
{
}

InboxMessage::~InboxMessage() = default;

void InboxMessage::GetContent(Json::Value& content) const
{
    content = m_content;
}

InboxCore::InboxCore() : m_messages()
{
}

InboxCore::~InboxCore() = default;

HtmlInbox::HtmlInbox() = default;

HtmlInbox::~HtmlInbox() = default;

// A message whose subject is empty still overwrites the output; only an empty slot leaves it
// alone. The plain text getters below follow the same pattern.
void HtmlInbox::GetMessageSubject(std::string& out, int index) const
{
    if (const InboxMessage* message = GetMessageByIndex(index))
    {
        out = message->m_subject;
    }
}

void HtmlInbox::GetMessageDate(std::string& out, int index) const
{
    if (const InboxMessage* message = GetMessageByIndex(index))
    {
        out = message->m_date;
    }
}

void HtmlInbox::GetMessageType(std::string& out, int index) const
{
    if (const InboxMessage* message = GetMessageByIndex(index))
    {
        out = message->m_type;
    }
}

void HtmlInbox::GetTitle(std::string& out, int index) const
{
    if (const InboxMessage* message = GetMessageByIndex(index))
    {
        out = message->m_title;
    }
}

void HtmlInbox::GetMessageId(std::string& out, int index) const
{
    if (const InboxMessage* message = GetMessageByIndex(index))
    {
        out = message->m_id;
    }
}

void HtmlInbox::GetMessageAvatar(std::string& out, int index) const
{
    if (const InboxMessage* message = GetMessageByIndex(index))
    {
        out = message->m_avatar;
    }
}

// Unlike an empty slot, a message without usable text items sets the output to an empty text.
void HtmlInbox::GetMessageContent(std::string& out, int index) const
{
    using namespace QMPInboxLocal;
    const InboxMessage* message = GetMessageByIndex(index);
    if (message == nullptr)
    {
        return;
    }
    Json::Value content;
    message->GetContent(content);
    std::string result;
    // Looking up a missing key in a non-const value adds a null member, but only to this local
    // copy. Null is no array, so the loop is skipped.
    const Json::Value& items = content.isObject() ? content[kItems] : Json::Value::nullSingleton();
    if (items.isArray())
    {
        for (const Json::Value& item : items)
        {
            if (TextMember(item, kType) != kText)
            {
                continue;
            }
            const std::string text = TextMember(item, kText);
            if (text.empty())
            {
                continue;
            }
            // A paragraph that is itself a line break gets no separator of its own.
            if (!result.empty() && text != kLineBreak)
            {
                // Items "A", "\n" and "B" give "A\n\nB": the break item is appended alone, then
                // "B" brings its own separator, leaving one blank line between the paragraphs.
                result += kLineBreak;
            }
            result += text;
        }
    }
    out = result;
}

// The result points into the content value supplied by the caller, so that value must outlive the
// pointer and stay unmodified. This is why each caller declares its own local document before
// searching.
const Json::Value* HtmlInbox::FindItem(int index, const char* type, Json::Value& content) const
{
    using namespace QMPInboxLocal;
    const InboxMessage* message = GetMessageByIndex(index);
    if (message == nullptr)
    {
        return nullptr;
    }
    message->GetContent(content);
    if (!content.isObject() || !content[kItems].isArray())
    {
        return nullptr;
    }
    for (const Json::Value& item : content[kItems])
    {
        if (TextMember(item, kType) == type)
        {
            return &item;
        }
    }
    return nullptr;
}

void HtmlInbox::GetMessageImage(std::string& out, int index) const
{
    Json::Value content;
    if (const Json::Value* item = FindItem(index, QMPInboxLocal::kImage, content))
    {
        // An image item without a texture text empties the output, whereas a message without an
        // image item leaves it unchanged.
        out = QMPInboxLocal::TextMember(*item, QMPInboxLocal::kTexture);
    }
}

void HtmlInbox::GetBtnLabel(std::string& out, int index) const
{
    Json::Value content;
    if (const Json::Value* item = FindItem(index, QMPInboxLocal::kHyperlink, content))
    {
        out = QMPInboxLocal::TextMember(*item, QMPInboxLocal::kCaption);
    }
}

void HtmlInbox::GetBtnUrl(std::string& out, int index) const
{
    Json::Value content;
    if (const Json::Value* item = FindItem(index, QMPInboxLocal::kHyperlink, content))
    {
        out = QMPInboxLocal::TextMember(*item, QMPInboxLocal::kHref);
    }
}

bool HtmlInbox::IsMessageRead(int index) const
{
    const InboxMessage* message = GetMessageByIndex(index);
    return message != nullptr && message->m_read;
}

void HtmlInbox::SetMessageRead(int index)
{
    InboxMessage* message = GetMessageByIndex(index);
    if (message == nullptr || message->m_read)
    {
        return;
    }
    // The flag is set before the hook runs, so an override of OnMessageRead sees the message as
    // read. A repeated call returns above, so the hook runs once per change to read.
    message->m_read = true;
    OnMessageRead(index);
}

int HtmlInbox::GetMessageMustPopupInbox() const
{
    // The lowest index wins. With message 0 read, 1 unread without the pop-up flag and 2 unread
    // with it, the answer is 2; once 2 is marked read, the answer is -1 unless a later message
    // qualifies.
    for (int index = 0; index < GetNumMessages(); ++index)
    {
        const InboxMessage* message = GetMessageByIndex(index);
        if (message != nullptr && !message->m_read && message->m_mustPopUp)
        {
            return index;
        }
    }
    return -1;
}

void HtmlInbox::ButtonClick(int)
{
}

void HtmlInbox::Update(float)
{
}

void HtmlInbox::SetMessages(std::vector<std::unique_ptr<InboxMessage>> messages)
{
    // The move hands over ownership and destroys the previous messages; read flags are those the
    // new messages bring.
    m_messages = std::move(messages);
}

void HtmlInbox::OnMessageRead(int)
{
}

void HtmlInbox::OnHttpRequestComplete(Vantle::HttpRequest*, Vantle::HttpResponse*)
{
}

} // namespace QMPInbox
