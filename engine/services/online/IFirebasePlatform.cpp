/*
 * Holds the one client that the online services reach through GetInstance, with a do-nothing
 * client behind it. SetInstance stores a pointer in the slot kept by Installed, and GetInstance
 * reads that slot on each call and falls back to AbsentPlatform when it is null. Callers therefore
 * get a usable reference at any time, whether or not a client has been installed.
 */
#include "services/online/IFirebasePlatform.h"

namespace
{
namespace FirebasePlatformLocal
{
/// What answers when no client is installed: it makes no app, so no service of the backend
/// exists, and drops every request.
class AbsentPlatform : public Vantle::IFirebasePlatform
{
public:
    bool CreateApp(const std::string&, const Vantle::FirebaseAppOptions*) override { return false; }
    bool HasApp(const std::string&) const override { return false; }
    Vantle::FirebaseAuthUser GetCurrentUser(const std::string&) const override { return Vantle::FirebaseAuthUser(); }
    // This and the other empty requests never invoke their completion, so a caller must not wait
    // for one as its only way forward.
    void SignInAnonymously(const std::string&, const Completion&) override {}
    void SignInWithCredential(const std::string&, const Vantle::FirebaseCredential&, const Completion&) override {}
    void LinkWithCredential(const std::string&, const Vantle::FirebaseCredential&, const Completion&) override {}
    void GetGameCenterCredential(const std::string&, const CredentialCompletion&) override {}
    void CreateUser(const std::string&, const std::string&, const std::string&, const Completion&) override {}
    void SignOut(const std::string&) override {}
    void DeleteUser(const std::string&, const Completion&) override {}
    void ReloadUser(const std::string&, const Completion&) override {}
    void GetIdToken(const std::string&, const TextCompletion&) override {}
    void GetInstallationToken(const std::string&, const TextCompletion&) override {}
    void RemoteConfigEnsureInitialized(const std::string&, const Completion&) override {}
    void RemoteConfigFetch(const std::string&, u32, const Completion&) override {}
    void RemoteConfigActivate(const std::string&, const Completion&) override {}
    std::string RemoteConfigGetString(const std::string&, const std::string&) const override { return std::string(); }
    void InitializeAnalytics(const std::string&, u32) override {}
    void LogEvent(const std::string&, const std::vector<Vantle::FirebaseAnalyticsParameter>&) override {}
    bool HasFunctions(const std::string&) const override { return false; }
    bool IsCallable(const std::string&, const std::string&) const override { return false; }
    void CallFunction(const std::string&, const std::string&, const Vantle::FirebaseVariant&,
                      const FunctionCompletion&) override
    {
    }
    void CrashLog(const std::string&) override {}
    void Update() override {}
};

// Returns the slot by reference so that SetInstance can assign through it. Being a function-local
// static, it is initialised on first use, whichever source file calls first during start-up.
Vantle::IFirebasePlatform*& Installed()
{
    static Vantle::IFirebasePlatform* s_installed = nullptr;
    return s_installed;
}
} // namespace FirebasePlatformLocal
} // namespace

namespace Vantle
{

IFirebasePlatform& IFirebasePlatform::GetInstance()
{
    static FirebasePlatformLocal::AbsentPlatform s_absent;
    IFirebasePlatform* installed = FirebasePlatformLocal::Installed();
    // The choice is made anew on each call, so a reference kept across SetInstance still names the
    // earlier client.
    return installed != nullptr ? *installed : s_absent;
}

// Only the pointer is stored. The owner must install another client or null before destroying this
// one, or GetInstance would return a dangling reference.
void IFirebasePlatform::SetInstance(IFirebasePlatform* platform)
{
    FirebasePlatformLocal::Installed() = platform;
}

} // namespace Vantle
