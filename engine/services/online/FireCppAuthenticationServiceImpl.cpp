/*
 * Runs the sign-in, linking, account and sign-out requests of one project against the Firebase
 * platform. Initialise finds the project's app; until it has, requests that need the backend
 * return at once. The credential sign-ins meet in LinkOrSignIn, which either links the credential
 * to the current user or signs in with it. m_forceSignIn ties attempts together: a link refused
 * because the credential is already in use sets it, and a later attempt may then skip linking.
 * Completions reach the service through a weak handle, so late ones do nothing.
 */
#include "services/online/FireCppAuthenticationServiceImpl.h"

#include "core/text/StringFormat.h"
#include "services/online/CrashLog.h"
#include "services/online/FireCppAppService.h"
#include "services/online/FireCppAuthenticationServiceCallback.h"
#include "services/online/FirebaseUser.h"
#include "services/online/IFirebasePlatform.h"

namespace
{
namespace FireCppAuthenticationServiceImplLocal
{
const char kNotSupported[] = "Not supported!";
// The message fills the first place and the number the second, the order in which the arguments
// are passed.
const char kLinkFailedPattern[] = "link with credential failed with error '{0},{1}'\n";
// These are Firebase's own provider ids, so their spelling is fixed.
const char kPasswordProvider[] = "password";
const char kPlayGamesProvider[] = "playgames.google.com";
const char kFacebookProvider[] = "facebook.com";
/// How each path names itself in its diagnostic lines (the platform game-services path shares
/// the play-games path's).
const char kPlayGamesTag[] = "AuthGGSSignIn";
const char kEmailTag[] = "AuthEmail";
const char kFacebookTag[] = "AuthFacebookSignIn";

std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}
} // namespace FireCppAuthenticationServiceImplLocal
} // namespace

namespace Vantle
{

// m_self is a shared cell holding this object's address. Pending completions keep only weak
// references to it, and so can tell whether the service still exists.
FireCppAuthenticationServiceImpl::FireCppAuthenticationServiceImpl(FireCppAppService* appService)
    : m_callback(nullptr), m_user(), m_appService(appService), m_app(), m_hasAuth(false), m_signedIn(false),
      m_forceSignIn(false), m_lastSignInType(SIGNINTYPE_ANONYMOUS), m_installationToken(),
      m_self(std::make_shared<FireCppAuthenticationServiceImpl*>(this))
{
}

FireCppAuthenticationServiceImpl::~FireCppAuthenticationServiceImpl()
{
    // The listener is told first, while the service is still whole. The cell is then emptied
    // before the user goes, so a completion that runs during the rest of the destruction finds
    // null and stops.
    if (m_callback != nullptr)
    {
        m_callback->OnServiceDestroyed();
    }
    *m_self = nullptr;
    m_user.reset();
}

bool FireCppAuthenticationServiceImpl::Initialise()
{
    return Initialise(FireCppAppService::kDefaultProjectName);
}

bool FireCppAuthenticationServiceImpl::Initialise(const char* projectName)
{
    // Without an app service no user object is made and m_hasAuth stays false, so the requests
    // that test it do nothing.
    if (m_appService == nullptr)
    {
        return InitialiseInternal();
    }
    // A null name is passed as an empty one, which the app service resolves to the default
    // project.
    const std::string* app = m_appService->GetFirebaseApp(projectName != nullptr ? projectName : "");
    m_hasAuth = app != nullptr;
    m_app = app != nullptr ? *app : std::string();
    m_user = FirebaseUser::Create(this);
    if (m_hasAuth)
    {
        // The token arrives later, so m_installationToken stays as it was until then, and also
        // when the request fails. The handle is checked by hand because this completion carries a
        // third argument that Guard's form lacks.
        IFirebasePlatform::GetInstance().GetInstallationToken(
            m_app, [weak = std::weak_ptr<FireCppAuthenticationServiceImpl*>(m_self)](i32 error, const std::string&,
                                                                                   const std::string& token) {
                const std::shared_ptr<FireCppAuthenticationServiceImpl*> self = weak.lock();
                if (self != nullptr && *self != nullptr && error == 0)
                {
                    (*self)->m_installationToken = token;
                }
            });
    }
    return InitialiseInternal();
}

std::function<void(i32, const std::string&)> FireCppAuthenticationServiceImpl::Guard(
    std::function<void(FireCppAuthenticationServiceImpl&, i32, const std::string&)> function)
{
    // The weak reference fails to lock once the service and its cell are gone; the null test
    // covers a service that is just being destroyed. The check does not keep the service alive
    // while function runs, so it relies on completions and destruction sharing one thread.
    return [weak = std::weak_ptr<FireCppAuthenticationServiceImpl*>(m_self), function](i32 error,
                                                                                      const std::string& message) {
        const std::shared_ptr<FireCppAuthenticationServiceImpl*> self = weak.lock();
        if (self != nullptr && *self != nullptr)
        {
            function(**self, error, message);
        }
    };
}

void FireCppAuthenticationServiceImpl::Log(unsigned int line, const std::string& text) const
{
    // __FILE__ names this file, so the line has to come from the caller's own __LINE__.
    CrashLog::Log(CrashLog::LOGLEVEL_INFO, __FILE__, line, text.c_str());
}

void FireCppAuthenticationServiceImpl::OnCompletionSignIn(SignInType type, i32 error, const std::string& message)
{
    // A failed attempt leaves the signed-in flag and the last type as they were, since an earlier
    // user may still be signed in.
    if (error == 0)
    {
        m_signedIn = true;
        m_lastSignInType = type;
    }
    // The forced sign-in is used up by one completed sign-in, whether it worked or not. It is
    // cleared before the listener is called, so a new attempt started from there is not affected
    // by the old flag.
    m_forceSignIn = false;
    if (m_callback != nullptr)
    {
        m_callback->OnSignInResult(type, FirebaseErrToErrorCode(error), error == 0 ? nullptr : message.c_str());
    }
}

void FireCppAuthenticationServiceImpl::OnCompletionLinkCredentials(i32 error, const std::string& message)
{
    if (error == 0)
    {
        Log(__LINE__, "link with credential succeed!!");
        m_signedIn = true;
        return;
    }
    std::string line;
    FormatIndexed(line, FireCppAuthenticationServiceImplLocal::kLinkFailedPattern, message, error);
    Log(__LINE__, line);
    // The credential already belongs to another account, so linking cannot succeed. Nothing is
    // retried here: the flag only makes the next Game Center, play-games or Facebook attempt sign
    // in directly.
    if (error == FIREBASEAUTHERROR_CREDENTIAL_ALREADY_IN_USE)
    {
        Log(__LINE__, "link with credential force resign");
        m_forceSignIn = true;
        return;
    }
    Log(__LINE__, "link with credential anonymous sign in");
    // After other errors this makes sure there is some user. If the anonymous one still exists,
    // SignInAnonymously only sets the flag and sends no request.
    SignInAnonymously();
}

void FireCppAuthenticationServiceImpl::SignInWithCredential(const FirebaseCredential& credential, SignInType type)
{
    // The type is captured by value because the completion runs after this call has returned.
    IFirebasePlatform::GetInstance().SignInWithCredential(
        m_app, credential, Guard([type](FireCppAuthenticationServiceImpl& self, i32 error, const std::string& message) {
            self.OnCompletionSignIn(type, error, message);
        }));
}

void FireCppAuthenticationServiceImpl::LinkOrSignIn(const FirebaseCredential& credential, SignInType type, bool link,
                                                    const char* tag, bool logForce)
{
    // The caller decides whether to link, because the rule differs between providers. The type is
    // used only for a direct sign-in; a link leaves m_lastSignInType unchanged.
    if (link)
    {
        Log(__LINE__, std::string(tag) + " user is anonymous LinkWithCredential");
        LinkCredential(credential);
        return;
    }
    std::string line = std::string(tag) + " SignInWithCredential";
    // With the play-games tag and the flag set, the line reads "AuthGGSSignIn SignInWithCredential
    // force SignIn:1". The credential itself stays out of the log.
    if (logForce)
    {
        line += std::string(" force SignIn:") + (m_forceSignIn ? "1" : "0");
    }
    Log(__LINE__, line);
    SignInWithCredential(credential, type);
}

void FireCppAuthenticationServiceImpl::LinkCredential(const FirebaseCredential& credential)
{
    IFirebasePlatform::GetInstance().LinkWithCredential(
        m_app, credential, Guard([](FireCppAuthenticationServiceImpl& self, i32 error, const std::string& message) {
            self.OnCompletionLinkCredentials(error, message);
        }));
}

void FireCppAuthenticationServiceImpl::CreateUserWithEmailAndPassword(const char* email, const char* password)
{
    using namespace FireCppAuthenticationServiceImplLocal;
    if (!m_hasAuth)
    {
        return;
    }
    IFirebasePlatform::GetInstance().CreateUser(
        m_app, Text(email), Text(password),
        Guard([](FireCppAuthenticationServiceImpl& self, i32 error, const std::string& message) {
            // Firebase signs a newly created account in, hence the flag. The last sign-in type is
            // not changed here.
            if (error == 0)
            {
                self.m_signedIn = true;
            }
            if (self.m_callback != nullptr)
            {
                self.m_callback->OnCreatedUser(FirebaseErrToErrorCode(error), error == 0 ? nullptr : message.c_str());
            }
        }));
}

void FireCppAuthenticationServiceImpl::SignInAnonymously()
{
    if (!m_hasAuth)
    {
        return;
    }
    IFirebasePlatform& platform = IFirebasePlatform::GetInstance();
    // An existing user of any kind is kept, so the call can be repeated without replacing an
    // account by an anonymous one.
    if (platform.GetCurrentUser(m_app).m_valid)
    {
        m_signedIn = true;
        return;
    }
    platform.SignInAnonymously(m_app, Guard([](FireCppAuthenticationServiceImpl& self, i32 error,
                                               const std::string& message) {
                                   self.OnCompletionSignIn(SIGNINTYPE_ANONYMOUS, error, message);
                               }));
}

void FireCppAuthenticationServiceImpl::SignInGameCenter()
{
    if (!m_hasAuth)
    {
        return;
    }
    // This takes two steps: the platform first delivers a credential, and only then is it linked
    // or used to sign in. The service may be gone in between, so the handle is checked by hand as
    // in Initialise.
    IFirebasePlatform::GetInstance().GetGameCenterCredential(
        m_app, [weak = std::weak_ptr<FireCppAuthenticationServiceImpl*>(m_self)](
                   i32 error, const std::string&, const FirebaseCredential& credential) {
            using FireCppAuthenticationServiceImplLocal::kPlayGamesTag;
            const std::shared_ptr<FireCppAuthenticationServiceImpl*> self = weak.lock();
            if (self == nullptr || *self == nullptr)
            {
                return;
            }
            FireCppAuthenticationServiceImpl& service = **self;
            // Without a credential the player still gets an anonymous user, and a result of that
            // request carries the anonymous type.
            if (error != 0)
            {
                service.SignInAnonymously();
                return;
            }
            // The user is read now and not when the request was made, because it may have changed
            // while the credential was on its way.
            const FirebaseAuthUser user = IFirebasePlatform::GetInstance().GetCurrentUser(service.m_app);
            service.LinkOrSignIn(credential, SIGNINTYPE_GAMECENTER,
                                 !service.m_forceSignIn && user.m_valid && user.m_anonymous, kPlayGamesTag, true);
        });
}

void FireCppAuthenticationServiceImpl::SignInGGS(const char* serverAuthCode)
{
    using namespace FireCppAuthenticationServiceImplLocal;
    if (!m_hasAuth)
    {
        return;
    }
    Log(__LINE__, "firebase AuthGGSSignIn");
    FirebaseCredential credential;
    credential.m_provider = kPlayGamesProvider;
    credential.m_secret = Text(serverAuthCode);
    const FirebaseAuthUser user = IFirebasePlatform::GetInstance().GetCurrentUser(m_app);
    // Linking needs an existing anonymous user and no forced sign-in. A player with a full
    // account, or none at all, signs in with the credential directly.
    LinkOrSignIn(credential, SIGNINTYPE_GGS, !m_forceSignIn && user.m_valid && user.m_anonymous, kPlayGamesTag, true);
}

void FireCppAuthenticationServiceImpl::SignInEmail(const char* email, const char* password)
{
    using namespace FireCppAuthenticationServiceImplLocal;
    if (!m_hasAuth)
    {
        return;
    }
    Log(__LINE__, "firebase AuthEmail");
    FirebaseCredential credential;
    credential.m_provider = kPasswordProvider;
    credential.m_email = Text(email);
    credential.m_secret = Text(password);
    // The password travels in m_secret, the same member that carries the server code or access
    // token of the other providers.
    const FirebaseAuthUser user = IFirebasePlatform::GetInstance().GetCurrentUser(m_app);
    // The e-mail path links to an anonymous user even when a forced sign-in is armed.
    LinkOrSignIn(credential, SIGNINTYPE_EMAIL, user.m_valid && user.m_anonymous, kEmailTag, false);
}

void FireCppAuthenticationServiceImpl::SignInFacebook(const char* accessToken)
{
    using namespace FireCppAuthenticationServiceImplLocal;
    if (!m_hasAuth)
    {
        return;
    }
    Log(__LINE__, "firebase AuthFacebookSignIn");
    FirebaseCredential credential;
    credential.m_provider = kFacebookProvider;
    credential.m_secret = Text(accessToken);
    const FirebaseAuthUser user = IFirebasePlatform::GetInstance().GetCurrentUser(m_app);
    // Any signed-in user without the provider gets it linked; anonymity is not asked.
    const bool link = !m_forceSignIn && user.m_valid && !m_user->IsFacebookAuthProvider();
    // m_user can be used above because m_hasAuth is set only by the Initialise that also creates
    // it.
    LinkOrSignIn(credential, SIGNINTYPE_FACEBOOK, link, kFacebookTag, true);
    // The flag is cleared after the call because LinkOrSignIn writes it to the log. This uses it
    // up at once, without waiting for the completion.
    if (!link)
    {
        m_forceSignIn = false;
    }
}

void FireCppAuthenticationServiceImpl::SignInWithEmailLink(const char*, const char*)
{
    // The answer comes within the call itself, so the listener must be ready for it before the
    // request returns.
    if (m_callback != nullptr)
    {
        m_callback->OnSignInWithEmailLinkResult(-1, FireCppAuthenticationServiceImplLocal::kNotSupported);
    }
}

void FireCppAuthenticationServiceImpl::SendEmailSignInLink(const char* email)
{
    if (m_callback != nullptr)
    {
        // The e-mail pointer goes back to the listener as it came in, null included.
        m_callback->OnSendEmailSignInLinkResult(email, -1, FireCppAuthenticationServiceImplLocal::kNotSupported);
    }
}

void FireCppAuthenticationServiceImpl::LinkUserWithEmailLink(FirebaseUser*, const char*, const char*)
{
    if (m_callback != nullptr)
    {
        m_callback->OnLinkUserWithEmailLinkResult(-1, FireCppAuthenticationServiceImplLocal::kNotSupported);
    }
}

bool FireCppAuthenticationServiceImpl::IsSignedIn() const
{
    // The answer comes from the user object and not from m_signedIn. Before Initialise there is no
    // user object, which counts as signed out.
    return m_user != nullptr && m_user->IsSignedIn();
}

void FireCppAuthenticationServiceImpl::SignOut()
{
    if (!m_hasAuth)
    {
        return;
    }
    // The user object stays in place, so pointers obtained from GetCurrentUser are not invalidated
    // by signing out.
    IFirebasePlatform::GetInstance().SignOut(m_app);
    m_signedIn = false;
}

void FireCppAuthenticationServiceImpl::DeleteUser()
{
    // Without a current user there is nothing to delete, and the call returns without telling the
    // listener.
    if (!m_hasAuth || !IFirebasePlatform::GetInstance().GetCurrentUser(m_app).m_valid)
    {
        return;
    }
    IFirebasePlatform::GetInstance().DeleteUser(
        m_app, Guard([](FireCppAuthenticationServiceImpl& self, i32 error, const std::string& message) {
            // The flag falls only after the backend confirms the deletion; after a failure the
            // account still exists and the flag keeps its value.
            if (error == 0)
            {
                self.m_signedIn = false;
            }
            if (self.m_callback != nullptr)
            {
                self.m_callback->OnDeleteUserResult(FirebaseErrToErrorCode(error),
                                                    error == 0 ? nullptr : message.c_str());
            }
        }));
}

} // namespace Vantle
