#pragma once

#include "services/online/FireCppAuthenticationService.h"

#include <functional>
#include <memory>
#include <string>

namespace Vantle
{

struct FirebaseCredential;

/// The authentication service over the backend client installed as IFirebasePlatform.
class FireCppAuthenticationServiceImpl : public FireCppAuthenticationService
{
public:
    explicit FireCppAuthenticationServiceImpl(FireCppAppService* appService);
    /// Tells the listener first, then drops the user.
    ~FireCppAuthenticationServiceImpl() override;

    bool Initialise() override;
    bool Initialise(const char* projectName) override;
    void SetCallback(FireCppAuthenticationServiceCallback* callback) override { m_callback = callback; }
    FireCppAuthenticationServiceCallback* GetCallback() const override { return m_callback; }
    FirebaseUser* GetCurrentUser() const override { return m_user.get(); }
    const std::string* GetAuth() const override { return m_hasAuth ? &m_app : nullptr; }
    std::string GetInstallationToken() const override { return m_installationToken; }
    void CreateUserWithEmailAndPassword(const char* email, const char* password) override;
    void SignInAnonymously() override;
    void SignInGameCenter() override;
    void SignInGGS(const char* serverAuthCode) override;
    void SignInEmail(const char* email, const char* password) override;
    void SignInFacebook(const char* accessToken) override;
    void SignInWithEmailLink(const char* email, const char* link) override;
    void SendEmailSignInLink(const char* email) override;
    void LinkUserWithEmailLink(FirebaseUser* user, const char* email, const char* link) override;
    bool IsSignedIn() const override;
    void SignOut() override;
    void DeleteUser() override;
    bool InitialiseInternal() override { return true; }

    bool GetSignedInFlag() const { return m_signedIn; }
    bool GetForceSignIn() const { return m_forceSignIn; }
    SignInType GetLastSignInType() const { return m_lastSignInType; }

private:
    /// Runs the function with this service when it still exists.
    std::function<void(i32, const std::string&)> Guard(std::function<void(FireCppAuthenticationServiceImpl&, i32,
                                                                         const std::string&)> function);
    void OnCompletionSignIn(SignInType type, i32 error, const std::string& message);
    void OnCompletionLinkCredentials(i32 error, const std::string& message);
    void SignInWithCredential(const FirebaseCredential& credential, SignInType type);
    void LinkCredential(const FirebaseCredential& credential);
    /// Links the credential to the current user or signs in with it, writing the path's lines.
    void LinkOrSignIn(const FirebaseCredential& credential, SignInType type, bool link, const char* tag,
                      bool logForce);
    void Log(unsigned int line, const std::string& text) const;

    /// Not owned; null until set.
    FireCppAuthenticationServiceCallback* m_callback;
    std::unique_ptr<FirebaseUser> m_user;
    /// Not owned.
    FireCppAppService* m_appService;
    std::string m_app;
    bool m_hasAuth;
    bool m_signedIn;
    bool m_forceSignIn;
    SignInType m_lastSignInType;
    std::string m_installationToken;
    /// Completions hold a weak copy, so a result after the service is gone is dropped.
    std::shared_ptr<FireCppAuthenticationServiceImpl*> m_self;
};

} // namespace Vantle
