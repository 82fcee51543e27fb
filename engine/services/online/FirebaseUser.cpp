/*
 * Answers questions about the signed-in user of an authentication service and runs two requests
 * for it, a reload and an id token fetch. Queries go through CurrentUser, which asks the platform
 * client for the user of the service's app each time, so an answer can change between two calls.
 * Requests complete later through lambdas that reach this object by a weak pointer to m_self,
 * update m_requestState and then tell the service's callback, if one is set.
 */
#include "services/online/FirebaseUser.h"

#include "services/online/FireCppAuthenticationService.h"
#include "services/online/FireCppAuthenticationServiceCallback.h"
#include "services/online/IFirebasePlatform.h"

#include <algorithm>

namespace
{
namespace FirebaseUserLocal
{
const char kUserId[] = "firebase_user";
const char kNoToken[] = "none";
const char kGameCenterProvider[] = "gc.apple.com";
const char kPlayGamesProvider[] = "playgames.google.com";
const char kFacebookProvider[] = "facebook.com";

// Without a service, or while the service has no app name to give, the result is a default
// FirebaseAuthUser whose m_valid is false. Callers therefore test m_valid and need no null checks
// of their own.
Vantle::FirebaseAuthUser CurrentUser(const Vantle::FireCppAuthenticationService* service)
{
    const std::string* app = service != nullptr ? service->GetAuth() : nullptr;
    return app != nullptr ? Vantle::IFirebasePlatform::GetInstance().GetCurrentUser(*app) : Vantle::FirebaseAuthUser();
}
} // namespace FirebaseUserLocal
} // namespace

namespace Vantle
{

std::unique_ptr<FirebaseUser> FirebaseUser::Create(FireCppAuthenticationService* service)
{
    return std::make_unique<FirebaseUser>(service);
}

// m_self is a shared slot holding this object's address. Completions keep only a weak pointer to
// it, so a pending request does not prolong the user's life.
FirebaseUser::FirebaseUser(FireCppAuthenticationService* service)
    : m_service(service), m_requestState(REQUESTSTATE_IDLE), m_self(std::make_shared<FirebaseUser*>(this))
{
}

// Emptying the slot also covers a completion that has already locked it: the lock keeps the slot
// alive, but not the user it points to.
FirebaseUser::~FirebaseUser()
{
    *m_self = nullptr;
}

std::string FirebaseUser::GetId() const
{
    return FirebaseUserLocal::kUserId;
}

bool FirebaseUser::IsSignedIn() const
{
    return FirebaseUserLocal::CurrentUser(m_service).m_valid;
}

bool FirebaseUser::IsAnonymous() const
{
    const FirebaseAuthUser user = FirebaseUserLocal::CurrentUser(m_service);
    return user.m_valid && user.m_anonymous;
}

bool FirebaseUser::IsVerified() const
{
    const FirebaseAuthUser user = FirebaseUserLocal::CurrentUser(m_service);
    return user.m_valid && user.m_verified;
}

bool FirebaseUser::HasProvider(const char* providerId) const
{
    const FirebaseAuthUser user = FirebaseUserLocal::CurrentUser(m_service);
    return user.m_valid && std::find(user.m_providers.begin(), user.m_providers.end(), providerId) != user.m_providers.end();
}

bool FirebaseUser::IsGameCenterAuthProvider() const
{
    return HasProvider(FirebaseUserLocal::kGameCenterProvider);
}

bool FirebaseUser::IsPlayGamesAuthProvider() const
{
    return HasProvider(FirebaseUserLocal::kPlayGamesProvider);
}

bool FirebaseUser::IsFacebookAuthProvider() const
{
    return HasProvider(FirebaseUserLocal::kFacebookProvider);
}

std::string FirebaseUser::GetUserEmail() const
{
    const FirebaseAuthUser user = FirebaseUserLocal::CurrentUser(m_service);
    return user.m_valid ? user.m_email : std::string();
}

void FirebaseUser::ResetEmailPassword(const char*)
{
}

void FirebaseUser::RefreshUser()
{
    if (!IsSignedIn())
    {
        return;
    }
    // A signed-in user implies that m_service and its GetAuth() are not null, because CurrentUser
    // gives a valid user only then. The check above is what makes this dereference possible.
    IFirebasePlatform::GetInstance().ReloadUser(
        *m_service->GetAuth(),
        [weak = std::weak_ptr<FirebaseUser*>(m_self)](i32 error, const std::string&) {
            const std::shared_ptr<FirebaseUser*> self = weak.lock();
            if (self == nullptr || *self == nullptr)
            {
                return;
            }
            FirebaseUser& user = **self;
            if (error != 0)
            {
                user.m_requestState = REQUESTSTATE_FAILED;
            }
            FireCppAuthenticationServiceCallback* callback = user.m_service->GetCallback();
            if (callback != nullptr)
            {
                callback->OnRefreshUserResult(FireCppAuthenticationService::FirebaseErrToErrorCode(error), nullptr);
            }
        });
}

void FirebaseUser::FetchIdToken()
{
    // A call during a running fetch is dropped without a callback of its own; the listener hears
    // the running fetch's result once. Without a signed-in user nothing is reported either.
    if (m_requestState == REQUESTSTATE_FETCHING_TOKEN || !IsSignedIn())
    {
        return;
    }
    // Set before the request goes out, so that the completion's state is the last one written even
    // if it arrives during the call.
    m_requestState = REQUESTSTATE_FETCHING_TOKEN;
    IFirebasePlatform::GetInstance().GetIdToken(
        *m_service->GetAuth(),
        [weak = std::weak_ptr<FirebaseUser*>(m_self)](i32 error, const std::string&, const std::string& token) {
            const std::shared_ptr<FirebaseUser*> self = weak.lock();
            if (self == nullptr || *self == nullptr)
            {
                return;
            }
            FirebaseUser& user = **self;
            // The state changes before the callback runs, so a listener may read the outcome or
            // start another fetch from inside it.
            user.m_requestState = error == 0 ? REQUESTSTATE_TOKEN_FETCHED : REQUESTSTATE_FAILED;
            FireCppAuthenticationServiceCallback* callback = user.m_service->GetCallback();
            if (callback != nullptr)
            {
                // The pointer refers to the completion's own string, so a listener that needs the
                // token after the callback must copy it.
                callback->OnFetchIdTokenResult(error == 0 ? token.c_str() : FirebaseUserLocal::kNoToken);
            }
        });
}

} // namespace Vantle
