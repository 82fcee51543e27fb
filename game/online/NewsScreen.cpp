/*
 * Fills the news list from the provider's inbox and shows the selected message in a second view.
 * Begin rebuilds the list, and a press on a list button only records the selection and raises a
 * flag. The next update marks the message read, fills the content pages and starts the height
 * fitting. Further updates wait for image and icon files to appear on the save file system.
 * Indices into the inbox link the list, the selection and the content, so they are checked against
 * the message count before the content is read.
 */
#include "game/online/NewsScreen.h"

#include "core/device/Web.h"
#include "core/io/File.h"
#include "core/text/StringHash.h"
#include "game/online/QuillmarkPlusScreenManager.h"
#include "services/ServiceManager.h"
#include "services/online/InboxFeedLoader.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QMPInbox.h"
#include "services/online/QMP_AnalyticEvents.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/callbacks/UIEvent.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/swipie/ComponentSwipiePage.h"
#include "ui/widgets/texture/ComponentTexture.h"
#include "ui/widgets/window/ComponentButton.h"

#include <strings.h>

#include <cstring>
#include <string>

namespace
{
namespace NewsLocal
{
const char kListView[] = "popup_news.popup.inbox_pane.inbox.list.swipie";
const char kContentView[] = "popup_news.popup.inbox_pane.inbox.content.swipie";
const char kClosePressed[] = "popup_news.popup.inbox_pane.button_close.triggers.pressed";
const char kNoMessages[] = "popup_news.popup.inbox_pane.inbox.content.triggers.set_no_messages";
const char kContentSelect[] = "popup_news.popup.inbox_pane.inbox.content.triggers.set_select";
const char kEnabled[] = "triggers.news_enabled";
const char kDisableBack[] = "back_button.triggers.set_disable_back";
const char kButton[] = "button_message";
const char kTitle[] = "button_message.title";
const char kType[] = "button_message.type";
const char kDate[] = "button_message.date";
const char kIcon[] = "button_message.icon";
const char kSetRead[] = "button_message.triggers.set_read";
const char kSetUnread[] = "button_message.triggers.set_unread";
const char kSelect[] = "triggers.set_select";
const char kUnselect[] = "triggers.set_unselect";
const char kRead[] = "triggers.set_read";
const char kPage0Type[] = "scrollableSpace.SwipiePagesRoot.SwipiePage_0.type";
const char kPage0Date[] = "scrollableSpace.SwipiePagesRoot.SwipiePage_0.date";
const char kPage1[] = "scrollableSpace.SwipiePagesRoot.SwipiePage_1";
const char kPage1Title[] = "scrollableSpace.SwipiePagesRoot.SwipiePage_1.title";
const char kPage2[] = "scrollableSpace.SwipiePagesRoot.SwipiePage_2";
const char kPage2Image[] = "scrollableSpace.SwipiePagesRoot.SwipiePage_2.image";
const char kPage3[] = "scrollableSpace.SwipiePagesRoot.SwipiePage_3";
const char kPage3Text[] = "scrollableSpace.SwipiePagesRoot.SwipiePage_3.text";
const char kLinkButton[] = "scrollableSpace.SwipiePagesRoot.SwipiePage_4.button";
const char kButtonText[] = "text";
const char kLink[] = "link";
const char kMessageId[] = "messageId";
const char kMessageTitle[] = "title";
const char kPressedEvent[] = "OnButtonPressed";
const char kTexture[] = "texture";
const char kTextureAtlas[] = "textureAtlas";
const char kHeight[] = "height";
const char kSaveSystem[] = "save";
/// Heights are copied on the first frame after filling and again after this long.
const float kFitSeconds = 0.5f;
// Slightly below zero, so the timer's first test sees a negative value and copies the heights at
// once.
const float kFitStart = -0.001f;
/// The content image is shown this wide, with this much room below it.
const float kImageWidth = 405.0f;
const float kImagePadding = 10.0f;

unsigned int SaveSystem()
{
    return StringHash(kSaveSystem, static_cast<int>(std::strlen(kSaveSystem)));
}

// The path check comes first and short-circuits, so a path it refuses never reaches the file
// system.
bool ExistsOnSave(const std::string& path)
{
    return Vantle::InboxFeedLoader::IsSafeImagePath(path) && Vantle::File::Exists(path.c_str(), SaveSystem());
}

Vantle::Component* Child(Vantle::Component* parent, const char* path)
{
    return parent != nullptr ? parent->GetComponent(Vantle::AsciiString(path)) : nullptr;
}

} // namespace NewsLocal
} // namespace

namespace Vantle
{

const char* const NewsScreen::kDeepLinkPrefix = "wyrmcrusher://";

// A view that is absent or of another type becomes null through dynamic_cast. Index -1 means that
// no message is selected.
NewsScreen::NewsScreen(QuillmarkPlusDashboardService* service)
    : QuillmarkPlusScreenState(service), m_list(dynamic_cast<ComponentSwipie*>(Find(NewsLocal::kListView))),
      m_selected(nullptr), m_content(dynamic_cast<ComponentSwipie*>(Find(NewsLocal::kContentView))), m_fitting(false),
      m_selectedIndex(-1), m_contentDirty(false), m_imagePending(false), m_fitTimer(NewsLocal::kFitStart),
      m_inbox(GetProvider() != nullptr ? GetProvider()->GetInbox() : nullptr), m_buttonIndex()
{
    BindPressed(NewsLocal::kClosePressed, &NewsScreen::CloseButtonPressedHandler);
}

void NewsScreen::Begin(int)
{
    // The inbox belongs to the provider, so the pointer is fetched again on each visit and may be
    // null.
    m_inbox = GetProvider() != nullptr ? GetProvider()->GetInbox() : nullptr;
    if (m_service != nullptr && m_service->GetDashboardScreen() != nullptr)
    {
        Fire(NewsLocal::kEnabled);
        Fire(NewsLocal::kDisableBack);
    }
    if (m_list != nullptr)
    {
        // Emptying the array first means that the resize in InitNewsInboxSwipie starts from no
        // pages rather than from those of the last visit.
        m_list->ResizePageArray(0);
        InitNewsInboxSwipie();
    }
}

// Makes the handler the only reaction to a press. The old script and listeners are removed first,
// so calling this again on the same button, as happens to the link button with each usable
// message, does not stack handlers. The static_cast is unchecked: the event of this name must be a
// UIEvent<bool&>.
void NewsScreen::ReplacePressed(Component* button, void (NewsScreen::*handler)(Component*, bool&))
{
    UIEventBase* event = button != nullptr ? button->FindEvent(AsciiString(NewsLocal::kPressedEvent)) : nullptr;
    if (event == nullptr)
    {
        return;
    }
    UIEvent<bool&>* pressed = static_cast<UIEvent<bool&>*>(event);
    pressed->GetScript().Clear();
    pressed->RemoveAllListeners();
    pressed->AddListener(UIEvent<bool&>::Listener(this, handler));
}

void NewsScreen::InitNewsInboxSwipie()
{
    using namespace NewsLocal;
    // A missing inbox counts as an empty one. The code below still runs with a count of zero and
    // so resets the selection, the pages and the button map.
    const int count = m_inbox != nullptr ? m_inbox->GetNumMessages() : 0;
    if (count == 0)
    {
        Fire(kNoMessages);
    }
    // The list's pages are made anew, so the button of the message selected on an earlier visit
    // goes with them: forget it, or the next press would unselect a freed button.
    m_selected = nullptr;
    m_selectedIndex = -1;
    m_list->ResizePageArray(static_cast<unsigned long>(count));
    // The keys are buttons of the former pages, so they must go before the new buttons are
    // entered.
    m_buttonIndex.clear();
    for (int index = 0; index < count; ++index)
    {
        Component* page = m_list->GetPageAt(static_cast<unsigned int>(index));
        if (page == nullptr)
        {
            break;
        }
        std::string subject;
        std::string type;
        std::string date;
        m_inbox->GetMessageSubject(subject, index);
        m_inbox->GetMessageType(type, index);
        m_inbox->GetMessageDate(date, index);
        SetText(Child(page, kTitle), subject);
        page->InvokeTrigger(AsciiString(m_inbox->IsMessageRead(index) ? kSetRead : kSetUnread));
        Component* button = Child(page, kButton);
        if (button != nullptr)
        {
            // One handler serves the whole list; this entry is how it finds the message that
            // belongs to the pressed button.
            m_buttonIndex[button] = index;
            ReplacePressed(button, &NewsScreen::MsgSubjectPressedHandler);
        }
        SetText(Child(page, kType), type);
        SetText(Child(page, kDate), date);
    }
    if (m_list->GetNumPages() > 0)
    {
        m_list->SetCurrentPage(0, true);
        m_list->SetCurrentScrollPos(m_list->GetMaxScrollPos());
    }
    // A negative index means that no message asks to be opened.
    const int popup = m_inbox != nullptr ? m_inbox->GetMessageMustPopupInbox() : -1;
    Component* page = popup >= 0 ? m_list->GetPageAt(static_cast<unsigned int>(popup)) : nullptr;
    Component* button = Child(page, kButton);
    if (button != nullptr)
    {
        bool handled = false;
        // Opening the message through the press handler gives it the same treatment as a real
        // press: it is selected, marked read on the next update and reported to analytics.
        MsgSubjectPressedHandler(button, handled);
    }
}

void NewsScreen::MsgSubjectPressedHandler(Component* component, bool& handled)
{
    handled = true;
    const auto found = m_buttonIndex.find(component);
    // A button that is not in the map yields -1.
    const int index = found != m_buttonIndex.end() ? found->second : -1;
    // Pressing the selected message again changes nothing, so it is neither refilled nor reported
    // a second time.
    if (index == m_selectedIndex)
    {
        return;
    }
    m_selectedIndex = index;
    if (m_selected != nullptr)
    {
        // The former button is released before m_selected is overwritten, as this is the last
        // moment its pointer is known.
        m_selected->InvokeTrigger(AsciiString(NewsLocal::kUnselect));
    }
    m_selected = dynamic_cast<ComponentButton*>(component);
    if (m_selected == nullptr)
    {
        return;
    }
    m_selected->InvokeTrigger(AsciiString(NewsLocal::kSelect));
    m_selected->InvokeTrigger(AsciiString(NewsLocal::kRead));
    // Only a flag is raised here; StateOpenedUpdate does the filling. Two presses before the next
    // update therefore cost one fill, for the later message.
    m_contentDirty = true;
    QMP_AnalyticEvents* events = GetEvents();
    if (events != nullptr && m_inbox != nullptr && index >= 0 && index < m_inbox->GetNumMessages())
    {
        std::string id;
        std::string title;
        std::string url;
        m_inbox->GetMessageId(id, index);
        m_inbox->GetTitle(title, index);
        m_inbox->GetBtnUrl(url, index);
        events->SendQMPInboxInteraction(id, title, url, true);
    }
}

void NewsScreen::Update()
{
    ServiceManager* manager = ServiceManager::GetInstance();
    // Without a service manager the step is zero, so the fit timer stands still while the rest of
    // the update still runs.
    StateOpenedUpdate(manager != nullptr ? manager->GetDeltaTime() : 0.0f);
}

Component* NewsScreen::ContentPart(const char* path) const
{
    return NewsLocal::Child(m_content, path);
}

// Gives the text page and the subject page the height of the text inside them, so that long texts
// get the room they need. A pair with a missing part is skipped.
void NewsScreen::FitHeights()
{
    using namespace NewsLocal;
    const std::pair<const char*, const char*> pairs[] = {{kPage3, kPage3Text}, {kPage1, kPage1Title}};
    for (const auto& pair : pairs)
    {
        Component* page = ContentPart(pair.first);
        Component* text = ContentPart(pair.second);
        if (page != nullptr && text != nullptr)
        {
            SetProperty(page, kHeight, GetProperty(text, kHeight));
        }
    }
}

void NewsScreen::StateOpenedUpdate(float seconds)
{
    using namespace NewsLocal;
    // This block stands before the filling below, so the first copy of the heights happens one
    // update after the pages were filled.
    if (m_fitting)
    {
        // Copies twice: at the start and once the time is over. With steps of 0.2 seconds the
        // timer reads -0.001, 0.199, 0.399 and 0.599, so the first and fourth updates copy and the
        // fourth also ends the fitting.
        if (m_fitTimer < 0.0f || m_fitTimer > kFitSeconds)
        {
            m_fitting = m_fitTimer <= kFitSeconds;
            FitHeights();
        }
        m_fitTimer += seconds;
    }
    if (m_contentDirty)
    {
        m_contentDirty = false;
        // Restarting the timer gives a message chosen during a running fit its own two copies.
        m_fitTimer = kFitStart;
        // The inbox is asked for its count again, because the selection was made in an earlier
        // call.
        if (m_inbox != nullptr && m_selectedIndex >= 0 && m_selectedIndex < m_inbox->GetNumMessages())
        {
            m_inbox->SetMessageRead(m_selectedIndex);
        }
        FillContentSwipie();
        Fire(kContentSelect);
        m_fitting = true;
    }
    ComponentTexture* image = dynamic_cast<ComponentTexture*>(ContentPart(kPage2Image));
    // Polls on each update until the image file exists. The flag stays set while the file is
    // missing, so an image that arrives late is still shown.
    if (m_imagePending && image != nullptr && m_inbox != nullptr && m_selectedIndex >= 0)
    {
        std::string location;
        m_inbox->GetMessageImage(location, m_selectedIndex);
        SetProperty(image, kTexture, location);
        if (ExistsOnSave(location))
        {
            image->LoadTexture();
            m_imagePending = false;
            const unsigned int width = image->GetTextureWidth();
            // A width of zero is left out because the scaling divides by it.
            if (width > 0)
            {
                // Keeps the proportions at the fixed width: a texture of 810 by 400 gets 405 / 810
                // * 400 = 200 as its height, and its page gets 210.
                const float height = kImageWidth / static_cast<float>(width) * static_cast<float>(image->GetTextureHeight());
                SetProperty(image, kHeight, std::to_string(height));
                SetProperty(ContentPart(kPage2), kHeight, std::to_string(height + kImagePadding));
            }
        }
    }
    UpdateIcons();
}

void NewsScreen::UpdateIcons()
{
    if (m_list == nullptr || m_inbox == nullptr)
    {
        return;
    }
    // The pages were counted when the list was built and the messages are counted now, so the
    // smaller number keeps the index valid for both.
    const int count = m_list->GetNumPages() < m_inbox->GetNumMessages() ? m_list->GetNumPages() : m_inbox->GetNumMessages();
    for (int index = 0; index < count; ++index)
    {
        Component* page = m_list->GetPageAt(static_cast<unsigned int>(index));
        if (page == nullptr)
        {
            break;
        }
        ComponentTexture* icon = dynamic_cast<ComponentTexture*>(NewsLocal::Child(page, NewsLocal::kIcon));
        if (icon == nullptr)
        {
            continue;
        }
        std::string avatar;
        m_inbox->GetMessageAvatar(avatar, index);
        // The texture property doubles as the record of what was loaded. It changes only once the
        // file exists, so a missing avatar is tried again on the next update and a loaded one is
        // not loaded twice.
        if (GetProperty(icon, NewsLocal::kTexture) != avatar && NewsLocal::ExistsOnSave(avatar))
        {
            SetProperty(icon, NewsLocal::kTextureAtlas, std::string());
            SetProperty(icon, NewsLocal::kTexture, avatar);
            icon->LoadTexture();
        }
    }
}

void NewsScreen::FillContentSwipie()
{
    using namespace NewsLocal;
    // The index must fit the inbox as it is now; otherwise the pages keep their former content.
    if (m_content == nullptr || m_inbox == nullptr || m_selectedIndex < 0 || m_selectedIndex >= m_inbox->GetNumMessages())
    {
        return;
    }
    const int index = m_selectedIndex;
    m_content->SetEnabled(true);
    std::string subject;
    std::string type;
    std::string date;
    std::string body;
    m_inbox->GetMessageSubject(subject, index);
    m_inbox->GetMessageType(type, index);
    m_inbox->GetMessageDate(date, index);
    m_inbox->GetMessageContent(body, index);
    SetText(ContentPart(kPage1Title), subject);
    SetText(ContentPart(kPage0Type), type);
    SetText(ContentPart(kPage0Date), date);
    SetText(ContentPart(kPage3Text), body);
    if (Component* image = ContentPart(kPage2Image))
    {
        // Ends the wait for the former message's image, which matters when the new message has
        // none.
        m_imagePending = false;
        std::string location;
        m_inbox->GetMessageImage(location, index);
        if (Component* page = ContentPart(kPage2))
        {
            // A message without an image hides the whole page, not just the picture on it.
            page->SetEnabled(!location.empty());
        }
        if (!location.empty())
        {
            SetProperty(image, kTexture, location);
            // The path is set here, but loading is left to StateOpenedUpdate, which waits for the
            // file.
            m_imagePending = true;
        }
    }
    if (Component* link = ContentPart(kLinkButton))
    {
        std::string label;
        std::string url;
        std::string id;
        std::string title;
        m_inbox->GetBtnLabel(label, index);
        m_inbox->GetBtnUrl(url, index);
        m_inbox->GetMessageId(id, index);
        m_inbox->GetTitle(title, index);
        // The button needs both a label and an address; with either one empty it is disabled and
        // its old properties stay unused.
        const bool usable = !label.empty() && !url.empty();
        if (usable)
        {
            SetText(Child(link, kButtonText), label);
            // The address travels on the button itself, and LinkButtonPressedHandler reads it back
            // from there.
            SetProperty(link, kLink, url);
            SetProperty(link, kMessageId, id);
            SetProperty(link, kMessageTitle, title);
            ReplacePressed(link, &NewsScreen::LinkButtonPressedHandler);
        }
        link->SetEnabled(usable);
    }
    if (m_content->GetNumPages() > 0)
    {
        m_content->SetCurrentPage(0, true);
        m_content->SetCurrentScrollPos(m_content->GetMaxScrollPos());
    }
}

void NewsScreen::LinkButtonPressedHandler(Component* component, bool& handled)
{
    handled = true;
    std::string link = GetProperty(component, NewsLocal::kLink);
    // A button without the property (the authored data may lack it) opens the message's own link.
    if (link.empty() && m_inbox != nullptr && m_selectedIndex >= 0 && m_selectedIndex < m_inbox->GetNumMessages())
    {
        m_inbox->GetBtnUrl(link, m_selectedIndex);
    }
    if (m_inbox != nullptr && m_selectedIndex >= 0 && m_selectedIndex < m_inbox->GetNumMessages())
    {
        // The click is passed to the inbox before the link is examined, so it counts even when no
        // browser opens.
        m_inbox->ButtonClick(m_selectedIndex);
    }
    if (strncasecmp(link.c_str(), kDeepLinkPrefix, std::strlen(kDeepLinkPrefix)) == 0)
    {
        return;
    }
    // Only web addresses go to the browser: the feed is data from outside.
    if (InboxFeedLoader::IsSafeLink(link))
    {
        Web::OpenUrl(link.c_str());
    }
}

void NewsScreen::CloseButtonPressedHandler(ComponentTrigger*, Component*)
{
    // Returns to the screen the player came from; only when the history is empty does closing the
    // news dismiss the dashboard.
    if (m_manager != nullptr && m_manager->PopState())
    {
        return;
    }
    m_service->Dismiss();
}

} // namespace Vantle
