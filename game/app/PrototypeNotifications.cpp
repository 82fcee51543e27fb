/*
 * Keeps the unread news count in step in three places: the news button, the slide menu and the
 * badge number set through SetBadgeNumber. Updates are driven by an event: ListenToNotifications
 * registers the handler and StopListeningToNotifications removes it. The handler reads the count
 * afresh each time, so whoever triggers the event need not pass it.
 */
#include "game/app/Prototype.h"

#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "game/base/GameTextUtilities.h"
#include "game/ui/NewsControl.h"
#include "services/ServiceManager.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/Component.h"
#include "ui/components/NamedProperty.h"

#include <cstdio>

namespace
{
namespace PrototypeNotificationsLocal
{
const char* const kNotificationsEvent = "UpdateUINotifications";
const char* const kUserProvider = "Provider_Quoinnet";
/// The unread count on the news button, and at the head of the slide menu that holds it.
const char* const kNewsNotification = "topBar.slideMenu.newsButton.notificationNews";
const char* const kMenuNotification = "topBar.slideMenu.notification";
const char* const kNumber = "number";

Vantle::Component* Find(char const* path)
{
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    return ui != nullptr ? ui->FindComponent(Vantle::AsciiString(path)) : nullptr;
}

// A null badge gives a null result, so one test of the number covers a missing badge too.
Vantle::Component* Number(Vantle::Component* badge)
{
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    return ui != nullptr && badge != nullptr ? ui->FindComponent(badge, Vantle::AsciiString(kNumber)) : nullptr;
}
} // namespace PrototypeNotificationsLocal
} // namespace

void Prototype::ListenToNotifications()
{
    Vantle::EventManager::GetInstance()->AddListener(
        PrototypeNotificationsLocal::kNotificationsEvent,
        Vantle::EventManager::ListenerDelegate(this, &Prototype::OnUpdateUINotifications));
    // Triggered after the listener is added, so the badges take the current count at once instead
    // of waiting for the next change.
    Vantle::Event(PrototypeNotificationsLocal::kNotificationsEvent).Trigger();
}

void Prototype::StopListeningToNotifications()
{
    // The delegate is built from the same object and method as in ListenToNotifications; the two
    // must stay alike for the removal to find its listener.
    Vantle::EventManager::GetInstance()->RemoveListener(
        PrototypeNotificationsLocal::kNotificationsEvent,
        Vantle::EventManager::ListenerDelegate(this, &Prototype::OnUpdateUINotifications));
}

void Prototype::OnUpdateUINotifications(Vantle::Event const&)
{
    using namespace PrototypeNotificationsLocal;
    Vantle::IUser* user = Vantle::ServiceManager::GetDefaultUser(kUserProvider);
    // Without a news control the count is 0, which hides the badges.
    unsigned int const unread = GetNewsControl() != nullptr ? GetNewsControl()->GetNumberUnread(user) : 0;
    Vantle::Component* onButton = Find(kNewsNotification);
    Vantle::Component* onMenu = Find(kMenuNotification);
    if (unread == 0)
    {
        if (onButton != nullptr)
        {
            onButton->SetIsEnabled(false);
        }
        if (onMenu != nullptr)
        {
            onMenu->SetIsEnabled(false);
        }
        SetBadgeNumber(0);
        return;
    }
    // Room enough for the largest 32-bit count, 4294967295: ten digits and the terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%u", unread);
    if (onButton != nullptr)
    {
        Vantle::Component* number = Number(onButton);
        if (number != nullptr)
        {
            Vantle::SetNamedProperty(number, "text", Vantle::AsciiString(text));
        }
        // A button badge without its number child is hidden, rather than shown with no figure.
        onButton->SetIsEnabled(number != nullptr);
    }
    // A number found here proves that onMenu is not null. Without one the menu's badge is left as
    // it was.
    if (Vantle::Component* number = Number(onMenu))
    {
        onMenu->SetIsEnabled(true);
        Vantle::SetNamedProperty(number, "text", Vantle::AsciiString(text));
        number->SetIsEnabled(true);
    }
    SetBadgeNumber(unread);
}
