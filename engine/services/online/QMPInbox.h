#pragma once

#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantle
{
class HttpRequest;
class HttpResponse;
}

namespace QMPInbox
{

/// One news message of the account inbox: its texts, its read and must-pop-up flags, and its
/// content document ("msg_items": text paragraphs, images and the link button).
class InboxMessage
{
public:
    InboxMessage();
    virtual ~InboxMessage();
    /// Fills the given (null) value with the content document.
    virtual void GetContent(Json::Value& content) const;

    bool m_read;
    bool m_mustPopUp;
    std::string m_date;
    std::string m_id;
    std::string m_subject;
    std::string m_title;
    /// The location of the small icon image.
    std::string m_avatar;
    std::string m_type;
    /// The loader's own: the content document the message was given.
    Json::Value m_content;
};

/// The ordered list of messages; a slot may be empty.
class InboxCore
{
public:
    InboxCore();
    virtual ~InboxCore();
    InboxCore(const InboxCore&) = delete;
    InboxCore& operator=(const InboxCore&) = delete;

    std::vector<std::unique_ptr<InboxMessage>>& GetMessages() { return m_messages; }
    /// The slot at the index, which must lie in 0..count-1.
    InboxMessage* GetMessageByIndex(int index) const { return m_messages[static_cast<size_t>(index)].get(); }
    int GetNumMessages() const { return static_cast<int>(m_messages.size()); }

protected:
    std::vector<std::unique_ptr<InboxMessage>> m_messages;
};

/// The inbox the account dashboard shows: answers about one message's texts, read state and
/// content. Every index must lie in 0..count-1; an output is left unchanged for an empty slot.
/// Main thread only.
class HtmlInbox : public InboxCore
{
public:
    HtmlInbox();
    ~HtmlInbox() override;

    void GetMessageSubject(std::string& out, int index) const;
    void GetMessageDate(std::string& out, int index) const;
    void GetMessageType(std::string& out, int index) const;
    void GetTitle(std::string& out, int index) const;
    void GetMessageId(std::string& out, int index) const;
    void GetMessageAvatar(std::string& out, int index) const;
    /// The message's text items joined by line breaks.
    void GetMessageContent(std::string& out, int index) const;
    /// The "texture" of the first image item.
    void GetMessageImage(std::string& out, int index) const;
    /// The "caption" and "href" of the first hyperlink item.
    void GetBtnLabel(std::string& out, int index) const;
    void GetBtnUrl(std::string& out, int index) const;
    bool IsMessageRead(int index) const;
    /// Marks an unread message read and tells OnMessageRead.
    void SetMessageRead(int index);
    /// The first unread message that must pop up, or -1.
    int GetMessageMustPopupInbox() const;
    /// The message's link button was pressed; nothing follows here.
    void ButtonClick(int index);

    /// Every frame; the inbox keeps no timers.
    virtual void Update(float seconds);
    /// Takes the loader's messages in place of the current ones.
    virtual void SetMessages(std::vector<std::unique_ptr<InboxMessage>> messages);
    /// A message became read; this inbox keeps no record beyond the flag.
    virtual void OnMessageRead(int index);
    /// The completion of a feed request; the bundle's loader makes none.
    void OnHttpRequestComplete(Vantle::HttpRequest* request, Vantle::HttpResponse* response);

private:
    /// The first item of the type, or null.
    const Json::Value* FindItem(int index, const char* type, Json::Value& content) const;
};

} // namespace QMPInbox
