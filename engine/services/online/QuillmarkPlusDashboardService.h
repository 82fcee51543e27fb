#pragma once

#include "services/interfaces/IDashboardService.h"
#include "services/online/FireCppAuthenticationServiceCallback.h"
#include "services/online/IQuillmarkPlusScreens.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantle
{

class AsciiString;
class Component;
class ComponentTrigger;
class DashboardLaunchContext;
class FireCppAuthenticationService;
class Provider_QuillmarkPlus;

/// The account dashboard: the dashboard service of the account provider and the listener of the
/// account project's authentication. Opening it loads the "qmplus_login" screen, whose panels are
/// the nine account screens; the service picks the first screen from the page asked for and the
/// state of the account, and owns what the screens share: the error popup, the password rules,
/// the e-mail checks, the password hashing, the busy indicator, the back button and the game's
/// launch and dismiss delegates. Main thread, apart from the authentication results, which it
/// forwards at once.
class QuillmarkPlusDashboardService : public IDashboardService, public FireCppAuthenticationServiceCallback
{
public:
    static const char* const FeedbackPage;
    static const char* const NewsPage;
    /// The one UI screen every launch loads, and the string table of its error texts.
    static const char* const kScreenName;
    static const char* const kStringTableName;
    /// The launch context's bool that marks an opening the player did not ask for.
    static const char* const kIsForcedKey;
    /// Builds the nine screens of an opening; the game installs it (the screens live above this
    /// layer). Without one an opening has no screens.
    typedef std::function<std::unique_ptr<IQuillmarkPlusScreens>(QuillmarkPlusDashboardService*)> ScreensFactory;
    static void SetScreensFactory(const ScreensFactory& factory);

    /// The provider is not owned: it owns this service. Loads the error texts' string table.
    explicit QuillmarkPlusDashboardService(Provider_QuillmarkPlus* provider);
    /// Stops listening, destroys the contexts and the screens.
    ~QuillmarkPlusDashboardService() override;

    /// The base's, then the three UI callbacks "ShowQMPScreen", "LaunchQuillmarkPlus" and
    /// "QMPScreenInit" are registered.
    bool Initialise() override;
    void Update() override;
    AsciiString GetProviderName() const override;
    /// Becomes the listener of the account project's authentication service.
    void InitialiseAuthenticationCallback();

    void SetLaunchDelegate(const Delegate0<void>& launch) override { m_onLaunch = launch; }
    void SetDismissDelegate(const Delegate0<void>& dismiss) override { m_onDismiss = dismiss; }
    bool HasDashboard(const AsciiString&) override { return true; }
    /// Opens at the named page; the second argument is not used.
    void Launch(const AsciiString& page, const AsciiString& unused) override;
    void LaunchAtLastScreen() override;
    /// A context for the named page (null: an empty name), kept until it is launched.
    IDashboardLaunchContext* CreateLaunchContext(const char* screenName) override;
    /// Opens at the context's page; false (nothing opens) for a null context.
    bool Launch(IDashboardLaunchContext* context) override;
    void Dismiss() override;
    bool IsShowing() const override { return m_showing; }
    /// While open from a context that carries "IsForced".
    bool IsLaunchForced() const override;
    /// From an opening to its dismissal.
    bool IsDashboardShowing() const { return m_showing; }
    void SetSupportEmailCallback(const Delegate1<void, std::string&>& callback) override { m_supportEmail = callback; }

    void OnSignInResult(SignInType type, FirebaseErrorCodes code, const char* message) override;
    void OnCreatedUser(FirebaseErrorCodes code, const char* message) override;
    void OnDeleteUserResult(FirebaseErrorCodes code, const char* message) override;
    void OnRefreshUserResult(FirebaseErrorCodes code, const char* message) override;
    void OnServiceDestroyed() override;

    /// The opening itself: loads the screen, builds the screens and shows the first one.
    void DoLaunch(const char* screenFile, const char* page);
    /// Makes the named screen current ("Landing" ... "News"); other names do nothing.
    void ShowScreen(AsciiString name);
    /// Shows the error popup with the code's text; -1 does nothing.
    void ShowError(FirebaseErrorCodes code);
    /// "launch" or "dismiss": the game's delegate and the current context's.
    void CallDelegate(const char* name);
    void BackButtonPressedHandler(ComponentTrigger* trigger, Component* instigator);
    /// Judges the password against the four rules and drives their marks.
    void CheckPassword(std::string password);
    /// What is sent as the password: Base64 of HMAC-SHA-256 of the password keyed with the
    /// e-mail in lower case.
    static std::string HashPassword(const char* email, const char* password);

    /// Fires the trigger at the path under the dashboard's screen; false when it is absent.
    bool FireTrigger(const char* path);
    /// The component at the path under the dashboard's screen, or null.
    Component* FindComponent(const char* path) const;
    /// The error key of a code, or null when it has none.
    static const char* GetErrorKey(FirebaseErrorCodes code);

    /// The root of the loaded dashboard screen, or null while closed.
    Component* GetDashboardScreen() const { return m_screen; }
    IQuillmarkPlusScreens* GetScreens() const { return m_screens.get(); }
    Provider_QuillmarkPlus* GetProvider() const { return m_provider; }
    bool IsPasswordValid() const { return m_passwordValid; }
    int GetPasswordFailureCode() const { return m_passwordFailure; }
    bool GetOpenFeedbackAfterwards() const { return m_openFeedbackAfterwards; }
    /// The context of the last context launch, until its "dismiss", or null.
    IDashboardLaunchContext* GetLaunchedContext() const;
    u32 GetLaunchCount() const { return m_launchCount; }

private:
    void LoadStringTable();
    void RegisterUICallbacks();
    void ChooseFirstScreen(const char* page);
    void CountGate(bool verified);
    void BindBackButton();

    /// Not owned.
    Provider_QuillmarkPlus* m_provider;
    /// The loaded screen's root, owned by the UI manager; null while closed.
    Component* m_screen;
    bool m_showing;
    bool m_passwordValid;
    int m_passwordFailure;
    bool m_openFeedbackAfterwards;
    u32 m_launchCount;
    Delegate0<void> m_onLaunch;
    Delegate0<void> m_onDismiss;
    /// Kept for the game; nothing calls it.
    Delegate1<void, std::string&> m_supportEmail;
    std::unique_ptr<IQuillmarkPlusScreens> m_screens;
    /// Screens of earlier openings: handlers of a closing UI screen may still reach them.
    std::vector<std::unique_ptr<IQuillmarkPlusScreens>> m_retiredScreens;
    std::unique_ptr<DashboardLaunchContext> m_launched;
    std::vector<std::unique_ptr<DashboardLaunchContext>> m_contexts;
    /// The authentication service this dashboard listens to (not owned), or null; forgotten
    /// when that service is destroyed.
    FireCppAuthenticationService* m_listeningTo;
};

namespace QMPlus
{
bool IsValidEmail(std::string email);
/// 5 for an empty e-mail, 2 for a malformed one (each shown by the service when given), else -1.
int PrecheckLogin(std::string email, QuillmarkPlusDashboardService* service);
/// 4 for an empty password (shown by the service when given), else -1.
int PrecheckPassword(std::string password, QuillmarkPlusDashboardService* service);
} // namespace QMPlus

} // namespace Vantle
