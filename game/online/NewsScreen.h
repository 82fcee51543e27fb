#pragma once

#include "game/online/QuillmarkPlusScreenState.h"

#include <map>

namespace QMPInbox
{
class HtmlInbox;
}

namespace Vantle
{

class ComponentButton;
class ComponentSwipie;

/// The news inbox of the dashboard: one list page per message (subject, type, date, icon, read
/// state) and the selected message's content pages (type and date, subject, image, text, link
/// button). Selecting a message marks it read; the link button opens the message's http or
/// https link in the browser, and never a deep link of the game.
class NewsScreen : public QuillmarkPlusScreenState
{
public:
    /// Links with this prefix stay inside the game.
    static const char* const kDeepLinkPrefix;

    explicit NewsScreen(QuillmarkPlusDashboardService* service);

    void Begin(int previousState) override;
    void End(int) override {}
    void Update() override;

    void CloseButtonPressedHandler(ComponentTrigger*, Component*);
    /// A list button: selects its message.
    void MsgSubjectPressedHandler(Component* component, bool& handled);
    /// The link button: opens the message's link.
    void LinkButtonPressedHandler(Component* component, bool& handled);
    void StateOpenedUpdate(float seconds);

    int GetSelectedIndex() const { return m_selectedIndex; }
    bool IsImagePending() const { return m_imagePending; }
    ComponentSwipie* GetListView() const { return m_list; }
    ComponentSwipie* GetContentView() const { return m_content; }

private:
    void InitNewsInboxSwipie();
    void FillContentSwipie();
    void FitHeights();
    void UpdateIcons();
    Component* ContentPart(const char* path) const;
    /// Replaces the button's "OnButtonPressed" script and listeners by the handler.
    void ReplacePressed(Component* button, void (NewsScreen::*handler)(Component*, bool&));

    ComponentSwipie* m_list;
    ComponentButton* m_selected;
    ComponentSwipie* m_content;
    bool m_fitting;
    int m_selectedIndex;
    bool m_contentDirty;
    bool m_imagePending;
    float m_fitTimer;
    /// Not owned: the account provider's.
    QMPInbox::HtmlInbox* m_inbox;
    /// The message index of each list button.
    std::map<Component*, int> m_buttonIndex;
};

} // namespace Vantle
