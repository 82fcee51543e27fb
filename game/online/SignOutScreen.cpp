/*
 * Shows the signed-in account and ends its session by logout or by deletion. The two finish
 * differently: a logout raises m_loggingOut and Update polls until the user is no longer signed
 * in, while a deletion raises m_deleting and finishes in OnDeleteUserResult. Both clear the stored
 * credentials as soon as the button is pressed and turn the busy indicator on until they finish.
 * Afterwards an active gate leads to the gate screen; otherwise a logout leads to sign-in and a
 * deletion to the landing screen.
 */
#include "game/online/SignOutScreen.h"

#include "game/online/QuillmarkPlusScreenManager.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/FirebaseUser.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QMP_AnalyticEvents.h"
#include "services/online/QuillmarkPlusDashboardService.h"
#include "ui/components/Component.h"

namespace
{
namespace SignOutLocal
{
const char kDeletePressed[] = "popup_delete.popup.buttons.button_ok.triggers.pressed";
const char kLogoutPressed[] = "logout.center.button_logout.triggers.pressed";
const char kSupportPressed[] = "logout.center.button_customer.triggers.pressed";
const char kNewsButton[] = "logout.newsButton_1";
const char kAccountText[] = "logout.account";
const char kEnabled[] = "triggers.profile_enabled";
const char kEnableBack[] = "back_button.triggers.set_enable_back";
const char kLoadingOn[] = "loading.triggers.set_enabled";
const char kLoadingOff[] = "loading.triggers.set_disabled";
const char kSupportUrl[] = "supportUrl";
const char kClosedLogout[] = "Logout";
const char kClosedDeleted[] = "UserDeleted";
const char kUserDeleted[] = "user deleted";
const char kNoAccount[] = "no signed-in account to delete";
} // namespace SignOutLocal
} // namespace

namespace Vantle
{

SignOutScreen::SignOutScreen(QuillmarkPlusDashboardService* service)
    : QuillmarkPlusScreenState(service), m_loggingOut(false), m_deleting(false)
{
    using namespace SignOutLocal;
    // Bound once for the life of the screen; the delete handler hangs on the OK button of the
    // popup, so it runs on the confirmation and not on the request to delete.
    BindPressed(kDeletePressed, &SignOutScreen::DeleteProfileButtonPressedHandler);
    BindPressed(kLogoutPressed, &SignOutScreen::LogoutButtonPressedHandler);
    BindPressed(kSupportPressed, &SignOutScreen::SupportButtonPressedHandler);
}

void SignOutScreen::Begin(int)
{
    if (m_service != nullptr && m_service->GetDashboardScreen() != nullptr)
    {
        Fire(SignOutLocal::kEnabled);
        Fire(SignOutLocal::kEnableBack);
    }
    // Disabled again at each entry, and only if the component is found.
    if (Component* news = Find(SignOutLocal::kNewsButton))
    {
        news->SetEnabled(false);
    }
    // The profile names the account that is signed in.
    Provider_QuillmarkPlus* provider = GetProvider();
    // Refreshed at each entry, since another account may have signed in since the last one.
    // Without a provider the text is blanked, so no earlier address stays visible.
    SetText(Find(SignOutLocal::kAccountText), provider != nullptr ? provider->GetEmail() : std::string());
}

void SignOutScreen::LogoutButtonPressedHandler(ComponentTrigger*, Component*)
{
    // Only marks the logout as under way; the events and the screen change wait for Update to see
    // the user signed out.
    m_loggingOut = true;
    if (Provider_QuillmarkPlus* provider = GetProvider())
    {
        // Both strings are emptied before SignOut is called, so the provider no longer holds the
        // account's credentials while the logout runs.
        provider->SetCredentials(std::string(), std::string());
    }
    Fire(SignOutLocal::kLoadingOn);
    if (FireCppAuthenticationService* authentication = GetAuthentication())
    {
        authentication->SignOut();
    }
}

void SignOutScreen::Update()
{
    Provider_QuillmarkPlus* provider = GetProvider();
    FirebaseUser* user = provider != nullptr ? provider->GetUser() : nullptr;
    // A null user counts as signed out, so a logout also completes when the provider or its user
    // is gone. With m_loggingOut down, Update does nothing, whatever the user's state.
    if (!m_loggingOut || (user != nullptr && user->IsSignedIn()))
    {
        return;
    }
    // Lowered before the events are sent, so the completion runs once per logout and not again in
    // the next frame.
    m_loggingOut = false;
    Fire(SignOutLocal::kLoadingOff);
    if (QMP_AnalyticEvents* events = GetEvents())
    {
        events->SendProfileClosed(SignOutLocal::kClosedLogout);
        events->SendLogout(false, true, "");
    }
    const bool gate = provider != nullptr && provider->IsGateActive();
    ChangeTo(gate ? QuillmarkPlusScreenManager::SCREENSTATE_GATE : QuillmarkPlusScreenManager::SCREENSTATE_SIGNIN);
}

void SignOutScreen::DeleteProfileButtonPressedHandler(ComponentTrigger*, Component*)
{
    FireCppAuthenticationService* authentication = GetAuthentication();
    FirebaseUser* user = authentication != nullptr ? authentication->GetCurrentUser() : nullptr;
    // Remembers whether a request really goes out, as the end of this handler depends on it.
    const bool sent = user != nullptr && user->IsSignedIn();
    if (sent)
    {
        authentication->DeleteUser();
    }
    // Must be up before the direct call at the end of this handler, because OnDeleteUserResult
    // returns at once while it is down and the loading indicator would stay on.
    m_deleting = true;
    if (Provider_QuillmarkPlus* provider = GetProvider())
    {
        provider->SetCredentials(std::string(), std::string());
    }
    Fire(SignOutLocal::kLoadingOn);
    // Without a signed-in account the service sends no request and would never answer: the
    // deletion fails here, so that the busy indicator does not stay on for good.
    if (!sent)
    {
        OnDeleteUserResult(FIREBASEERROR_USER_NOT_FOUND, SignOutLocal::kNoAccount);
    }
}

void SignOutScreen::OnDeleteUserResult(FirebaseErrorCodes code, const char*)
{
    // Drops results that belong to no deletion started from this screen.
    if (!m_deleting)
    {
        return;
    }
    Fire(SignOutLocal::kLoadingOff);
    m_deleting = false;
    QMP_AnalyticEvents* events = GetEvents();
    if (events != nullptr)
    {
        // Sent for success and failure alike, before the early return below, so a failed deletion
        // is recorded too.
        events->SendDeletingUser(code == FIREBASEERROR_NONE);
    }
    Provider_QuillmarkPlus* provider = GetProvider();
    FirebaseUser* user = provider != nullptr ? provider->GetUser() : nullptr;
    // As long as the account is still signed in the player stays on the profile, where the
    // deletion can be tried again.
    if (user != nullptr && user->IsSignedIn())
    {
        return;
    }
    // Reaching this point does not mean success. With FIREBASEERROR_USER_NOT_FOUND and nobody
    // signed in, for example, these two events are skipped but the screen is still left.
    if (code == FIREBASEERROR_NONE && events != nullptr)
    {
        events->SendProfileClosed(SignOutLocal::kClosedDeleted);
        events->SendLogout(false, true, SignOutLocal::kUserDeleted);
    }
    const bool gate = provider != nullptr && provider->IsGateActive();
    ChangeTo(gate ? QuillmarkPlusScreenManager::SCREENSTATE_GATE : QuillmarkPlusScreenManager::SCREENSTATE_LANDING);
}

void SignOutScreen::SupportButtonPressedHandler(ComponentTrigger*, Component*)
{
    OpenSettingLink(SignOutLocal::kSupportUrl);
}

} // namespace Vantle
