/*
 * Carries the local player's sign-in from the request to a login state. AuthenticateLocalUser
 * either finishes at once, gives up because of earlier cancels or an existing handler, or installs
 * a handler on the platform. The platform then calls OnAuthenticate, which puts the sign-in view
 * on screen or passes a result to ProcessGameCenterAuth. That method sets the login state, keeps
 * the stored cancel count and, on success, records the user and refreshes the friend list. The
 * handler can run many times, so each step must bear being repeated.
 */
#include "services/gameservices/ProviderGameCenterMainDelegate.h"

#include "core/device/Web.h"
#include "services/ServiceManager.h"
#include "services/gameservices/GameCenterLoginService.h"
#include "services/gameservices/GameCenterProviderDashboardManager.h"
#include "services/gameservices/GameCenterUserService.h"
#include "services/gameservices/IGameCenterPlatform.h"
#include "services/gameservices/Provider_GameCenter.h"
#include "services/interfaces/IFriendList.h"
#include "services/interfaces/IFriendsService.h"
#include "services/interfaces/IUser.h"

namespace
{
namespace MainDelegateLocal
{
const char* const kAppUrl = "gamecenter:";

// The provider's own user service: registered or not, it is the one the provider offers.
Vantle::GameCenterUserService* FindUserService(const Vantle::GameCenterLoginService* login)
{
    // The service is reached through the provider's own slot and not through the manager, so it is
    // found even while the provider has no manager. The slot is empty when the service failed to
    // initialise.
    const Vantle::Provider_GameCenter* provider = login->GetProvider();
    return provider != nullptr ? provider->GetUserService() : nullptr;
}
} // namespace MainDelegateLocal
} // namespace

namespace Vantle
{

const char* const ProviderGameCenterMainDelegate::kCancelCountKey = "GameCenterCancelCount";

void ProviderGameCenterMainDelegate::AuthenticateLocalUser(GameCenterLoginService* login, IUser* user, bool force)
{
    IGameCenterPlatform& platform = IGameCenterPlatform::GetInstance();
    if (platform.IsAuthenticated())
    {
        // Signing in while signed in completes at once: nothing else would end the sign-in.
        InstallLocalUser(login);
        login->SetLoginState(LOGINSTATE_LOGGED_IN);
        return;
    }
    const bool handlerSet = platform.HasAuthenticateHandler();
    const i32 cancels = platform.GetStoredInteger(kCancelCountKey);
    // With a threshold of 3, stored counts of 0, 1 and 2 still let the platform be asked; a count
    // of 3 does not. A handler already in place also ends here, since it is installed once and
    // reports later changes by itself. A forced request then opens the app URL and leaves the
    // login state as it was.
    if (cancels >= kCancelThreshold || handlerSet)
    {
        if (force)
        {
            Web::OpenUrl(MainDelegateLocal::kAppUrl);
        }
        else
        {
            login->SetLoginState(LOGINSTATE_CANCELLED);
        }
        return;
    }
    // The handler holds raw pointers to this object, the login service and the user, and the
    // platform keeps it until Detach. All of them must stay alive until then, which is why the
    // provider detaches the platform before it deletes its services.
    platform.SetAuthenticateHandler(IGameCenterPlatform::AuthenticateHandler(
        [this, login, user](bool hasSignInView, i32 error) { OnAuthenticate(hasSignInView, error, login, user); }));
}

void ProviderGameCenterMainDelegate::OnAuthenticate(bool hasSignInView, i32 error, GameCenterLoginService* login,
                                                    IUser* user)
{
    // Without a view this is a final result. With one, the error is not looked at, and the result
    // comes in a later call of the same handler.
    if (!hasSignInView)
    {
        ProcessGameCenterAuth(error, login, user);
        return;
    }
    // The sign-in view replaces a dashboard screen on screen.
    if (login->IsShowingGameCenterView())
    {
        GameCenterProviderDashboardManager& dashboard = GameCenterProviderDashboardManager::SharedInstance();
        dashboard.RemoveViewController(dashboard.GetCurrentViewController(), false);
    }
    IGameCenterPlatform::GetInstance().PresentSignInView();
    login->SetLoginState(LOGINSTATE_LOGGING_IN);
    // The flag stays set until ProcessGameCenterAuth clears it, whatever the result turns out to
    // be.
    login->SetSignInViewShown(true);
}

void ProviderGameCenterMainDelegate::ProcessGameCenterAuth(i32 error, GameCenterLoginService* login, IUser*)
{
    IGameCenterPlatform& platform = IGameCenterPlatform::GetInstance();
    // Both conditions are needed: a platform that reports a sign-in but gives an empty player id
    // counts as not signed in, as there would be no id to record.
    const bool authenticated = platform.IsAuthenticated() && !platform.GetLocalPlayerId().empty();
    GameCenterUserService* users = MainDelegateLocal::FindUserService(login);
    login->SetSignInViewShown(false);
    if (error != GAMECENTERPLATFORMERROR_NONE)
    {
        // An error does not end a sign-in that the platform still reports. Only the login state is
        // set here; the cancel count, local user and friend list stay as they are.
        if (authenticated)
        {
            login->SetLoginState(LOGINSTATE_LOGGED_IN);
        }
        else if (error == GAMECENTERPLATFORMERROR_CANCELLED)
        {
            // The count is stored on the device, so it carries over to later runs. A stored 2
            // becomes 3 here, which reaches kCancelThreshold, and from then on an unforced request
            // ends as cancelled without asking the platform.
            platform.SetStoredInteger(kCancelCountKey, platform.GetStoredInteger(kCancelCountKey) + 1);
            login->SetLoginState(LOGINSTATE_CANCELLED);
        }
        else
        {
            login->SetLoginState(LOGINSTATE_LOGGED_OUT);
        }
        return;
    }
    // No error and no player means that nobody is signed in, so the user recorded earlier has to
    // go as well.
    if (!authenticated)
    {
        login->SetLoginState(LOGINSTATE_LOGGED_OUT);
        if (users != nullptr)
        {
            users->ClearLocalUser();
        }
        return;
    }
    // A successful sign-in breaks the row of cancels, so the player again has three before sign-in
    // stops being offered.
    platform.SetStoredInteger(kCancelCountKey, 0);
    login->SetLoginState(LOGINSTATE_LOGGED_IN);
    InstallLocalUser(login);
    IFriendsService* friends =
        ServiceManager::GetInstance()->GetService<IFriendsService>(Provider_GameCenter::kProviderName);
    // The provider creates its friends service last and drops it if it fails to initialise, so
    // there may be none. The login stands without the refresh.
    IFriendList* list = friends != nullptr ? friends->GetFriendList() : nullptr;
    if (list != nullptr)
    {
        // The empty delegate means that nothing here waits for the refresh to finish.
        list->Refresh(IFriendList::RefreshDelegate());
    }
}

void ProviderGameCenterMainDelegate::InstallLocalUser(GameCenterLoginService* login)
{
    IGameCenterPlatform& platform = IGameCenterPlatform::GetInstance();
    GameCenterUserService* users = MainDelegateLocal::FindUserService(login);
    if (users == nullptr)
    {
        return;
    }
    // Both texts are returned by value; the locals keep them alive while their character pointers
    // are in use.
    const std::string playerId = platform.GetLocalPlayerId();
    const std::string displayName = platform.GetLocalPlayerDisplayName();
    users->SetLocalUser(playerId.c_str(), displayName.c_str());
}

} // namespace Vantle
