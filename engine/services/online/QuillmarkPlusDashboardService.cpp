/*
 * Opens, steers and closes the account dashboard and forwards authentication results to its
 * screens. Each way of opening ends in DoLaunch, which loads the UI screen, builds the account
 * screens through the installed factory, lets ChooseFirstScreen pick one from the page and the
 * state of the account, and then calls the launch delegates. Dismiss undoes this in a fixed order,
 * and retires the screens instead of destroying them. The UI screen and the account screens can
 * each be absent, so the code tests for both separately. The end of the code holds the password
 * rules, the password hash and the e-mail checks.
 */
#include "services/online/QuillmarkPlusDashboardService.h"

#include "core/device/UserDeviceSettings.h"
#include "core/streams/Base64.h"
#include "services/ServiceManager.h"
#include "services/interfaces/DashboardLaunchContext.h"
#include "services/online/FireCppAuthenticationService.h"
#include "services/online/FirebaseUser.h"
#include "services/online/IQuillmarkPlusScreens.h"
#include "services/online/Provider_QuillmarkPlus.h"
#include "services/online/QMP_AnalyticEvents.h"
#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/UICallbackGeneric.h"
#include "ui/components/Component.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/text/ComponentText.h"

#include <json/value.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>

namespace
{
namespace DashboardServiceLocal
{
const char kLaunch[] = "launch";
const char kDismiss[] = "dismiss";
const char kBackPressed[] = "back_button.button_back.triggers.pressed";
const char kSetLandscape[] = "triggers.set_landscape";
const char kSetPortrait[] = "triggers.set_portrait";
const char kErrorText[] = "popup_error.popup.desc";
const char kErrorShow[] = "popup_error.triggers.set_enabled";
const char kLandscapeSetting[] = "landscape";
const char kGateCountKey[] = "gate_shown_count";
const char kBackAction[] = "BackAction";
// Searched as a plain list of characters, not as a pattern, so the outer brackets are members too.
// Quotes, the backslash and the tilde are not in it and do not count as special.
const char kSpecialCharacters[] = "[!@#$%^&*()_+=[{]};:<>|./?,-]";
// Compared with the string's size in bytes, so a character that takes several bytes in UTF-8
// counts more than once.
const unsigned int kMinPasswordBytes = 8;
const unsigned int kRuleCount = 4;
// Indexed by rule number minus one, in step with kRuleOff and with the rules array in
// CheckPassword.
const char* const kRuleOn[kRuleCount] = {
    "login.show_signup.bullets.triggers.set_enable_rule_1", "login.show_signup.bullets.triggers.set_enable_rule_2",
    "login.show_signup.bullets.triggers.set_enable_rule_3", "login.show_signup.bullets.triggers.set_enable_rule_4"};
const char* const kRuleOff[kRuleCount] = {
    "login.show_signup.bullets.triggers.set_disable_rule_1", "login.show_signup.bullets.triggers.set_disable_rule_2",
    "login.show_signup.bullets.triggers.set_disable_rule_3", "login.show_signup.bullets.triggers.set_disable_rule_4"};
/// The screen names "ShowQMPScreen" takes, in the order of their screens' slots.
const char* const kScreenNames[] = {"Landing",  "Gate",    "SignIn",  "SignOut", "SignUp",
                                    "Feedback", "EmailVerification", "ForgottenPassword", "News"};
/// The string-table key of each error code, indexed by the code: every error the backend can
/// answer reads as itself, never as another one's text.
const char* const kErrorKeys[] = {"EMAIL_ALREADY_USED_PROMPT",  "Error_WrongPassword",       "Error_InvalidEmail",
                                  "Error_UserNotFound",         "Error_MissingPassword",     "Error_MissingEmail",
                                  "Error_NetworkRequestFailed", "Error_TooManyRequests",     "Error_UserDisabled",
                                  "Error_EmailNotVerified",     "Error_Unknown",             "Error_WeakPassword",
                                  "Error_CredentialInUse",      "Error_InvalidCredential",   "Error_SessionExpired"};

// The static is built on first use, so a factory can be installed before any service exists,
// whatever the order of static initialisation.
Vantle::QuillmarkPlusDashboardService::ScreensFactory& Factory()
{
    static Vantle::QuillmarkPlusDashboardService::ScreensFactory s_factory;
    return s_factory;
}

// The UI callbacks look the service up on each call instead of keeping a pointer to it. The answer
// is null without a manager, without a registered service, or when the service is of another type.
Vantle::QuillmarkPlusDashboardService* FindService()
{
    Vantle::ServiceManager* manager = Vantle::ServiceManager::GetInstance();
    Vantle::IDashboardService* service =
        manager != nullptr ? manager->GetService<Vantle::IDashboardService>(Vantle::Provider_QuillmarkPlus::kProviderName) : nullptr;
    return dynamic_cast<Vantle::QuillmarkPlusDashboardService*>(service);
}

/// One of the three callbacks through which the screens' data and the game steer the dashboard.
class DashboardCallback : public Vantle::UICallbackGeneric
{
public:
    enum Kind
    {
        KIND_SHOW_SCREEN,
        KIND_LAUNCH,
        KIND_SCREEN_INIT,
    };

    DashboardCallback(const char* name, Kind kind)
        : UICallbackGeneric(Vantle::AsciiString(name),
                            kind == KIND_SCREEN_INIT ? Vantle::UICallbackParamTypes()
                                                     : Vantle::UICallbackParamTypes(0, Vantle::AsciiString(PARAM_TYPE_STRING)),
                            Vantle::AsciiString()),
          m_kind(kind)
    {
    }

    Vantle::UIMessageResponse::UIMessageResponse Call(Vantle::Component*, std::vector<Parameter> const& parameters) override
    {
        // Guards the reads of parameters[0] below; only the screen-init callback takes no
        // argument.
        if (m_kind != KIND_SCREEN_INIT && parameters.empty())
        {
            return Vantle::UIMessageResponse::Abort;
        }
        Vantle::QuillmarkPlusDashboardService* service = FindService();
        // With no service there is nothing to steer, but the UI message still goes on; only a
        // missing argument aborts it.
        if (service == nullptr)
        {
            return Vantle::UIMessageResponse::Continue;
        }
        switch (m_kind)
        {
        case KIND_SHOW_SCREEN:
            service->ShowScreen(parameters[0].GetValue());
            break;
        case KIND_LAUNCH:
            // CreateLaunchContext puts the context among the waiting ones and Launch takes it out
            // again at once, so none stays behind.
            service->Launch(service->CreateLaunchContext(parameters[0].GetValue()._GetPtr()));
            break;
        case KIND_SCREEN_INIT:
            service->Launch(service->CreateLaunchContext(Vantle::QuillmarkPlusDashboardService::NewsPage));
            break;
        }
        return Vantle::UIMessageResponse::Continue;
    }

private:
    Kind m_kind;
};

void RegisterCallback(const char* name, DashboardCallback::Kind kind)
{
    Vantle::QuoinUI::AddUICallbackOrDelete(Vantle::QuoinUI::GetUserInterfaceHost(), std::make_unique<DashboardCallback>(name, kind));
}

// Plain ranges keep the answer independent of the locale and well defined for bytes above 127,
// which may be negative as char.
bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace DashboardServiceLocal
} // namespace

namespace Vantle
{

const char* const QuillmarkPlusDashboardService::FeedbackPage = "Feedback";
const char* const QuillmarkPlusDashboardService::NewsPage = "News";
const char* const QuillmarkPlusDashboardService::kScreenName = "qmplus_login";
const char* const QuillmarkPlusDashboardService::kStringTableName = "QuillmarkPlus";
const char* const QuillmarkPlusDashboardService::kIsForcedKey = "IsForced";

// Read when an opening builds its screens; a dashboard already open with screens keeps the ones it
// has.
void QuillmarkPlusDashboardService::SetScreensFactory(const ScreensFactory& factory)
{
    DashboardServiceLocal::Factory() = factory;
}

QuillmarkPlusDashboardService::QuillmarkPlusDashboardService(Provider_QuillmarkPlus* provider)
    : m_provider(provider), m_screen(nullptr), m_showing(false), m_passwordValid(false), m_passwordFailure(0),
      m_openFeedbackAfterwards(false), m_launchCount(0), m_screens(), m_retiredScreens(), m_launched(), m_contexts(), m_listeningTo(nullptr)
{
    LoadStringTable();
}

// May be called repeatedly: it does nothing without a UI manager or once the table is there. The
// constructor tries first, and DoLaunch tries again in case the UI was not up then.
void QuillmarkPlusDashboardService::LoadStringTable()
{
    UserInterfaceManager* ui = UserInterfaceManager::GetInstance();
    if (ui != nullptr && ui->GetStringTable(kStringTableName) == nullptr)
    {
        ui->LoadStringTable(AsciiString(kStringTableName));
    }
}

void QuillmarkPlusDashboardService::RegisterUICallbacks()
{
    using DashboardServiceLocal::DashboardCallback;
    DashboardServiceLocal::RegisterCallback("ShowQMPScreen", DashboardCallback::KIND_SHOW_SCREEN);
    DashboardServiceLocal::RegisterCallback("LaunchQuillmarkPlus", DashboardCallback::KIND_LAUNCH);
    DashboardServiceLocal::RegisterCallback("QMPScreenInit", DashboardCallback::KIND_SCREEN_INIT);
}

QuillmarkPlusDashboardService::~QuillmarkPlusDashboardService()
{
    // Another listener may have been set since, and that one must stay; only our own registration
    // is removed.
    if (m_listeningTo != nullptr && m_listeningTo->GetCallback() == this)
    {
        m_listeningTo->SetCallback(nullptr);
    }
    // The screens were given a pointer to this service, so they go while its other members still
    // exist.
    m_contexts.clear();
    m_launched.reset();
    m_screens.reset();
    m_retiredScreens.clear();
}

bool QuillmarkPlusDashboardService::Initialise()
{
    if (!IService::Initialise())
    {
        return false;
    }
    RegisterUICallbacks();
    return true;
}

// Only the current screens are updated; retired ones are merely kept alive.
void QuillmarkPlusDashboardService::Update()
{
    if (m_screens != nullptr)
    {
        m_screens->UpdateScreens();
    }
}

AsciiString QuillmarkPlusDashboardService::GetProviderName() const
{
    return AsciiString(Provider_QuillmarkPlus::kProviderName);
}

// Remembers the authentication service so that the destructor can detach from it. Without a
// provider or its authentication service nothing changes.
void QuillmarkPlusDashboardService::InitialiseAuthenticationCallback()
{
    FireCppAuthenticationService* authentication = m_provider != nullptr ? m_provider->GetAuthenticationService() : nullptr;
    if (authentication != nullptr)
    {
        authentication->SetCallback(this);
        m_listeningTo = authentication;
    }
}

// Forgetting the pointer keeps the destructor from calling into a service that is gone.
void QuillmarkPlusDashboardService::OnServiceDestroyed()
{
    m_listeningTo = nullptr;
}

// This and the three handlers below pass the result on at once. After a dismissal there are no
// current screens, and a late result is dropped.
void QuillmarkPlusDashboardService::OnSignInResult(SignInType type, FirebaseErrorCodes code, const char* message)
{
    if (m_screens != nullptr)
    {
        m_screens->OnSignInResult(type, code, message);
    }
}

void QuillmarkPlusDashboardService::OnCreatedUser(FirebaseErrorCodes code, const char* message)
{
    if (m_screens != nullptr)
    {
        m_screens->OnCreatedUser(code, message);
    }
}

void QuillmarkPlusDashboardService::OnDeleteUserResult(FirebaseErrorCodes code, const char* message)
{
    if (m_screens != nullptr)
    {
        m_screens->OnDeleteUserResult(code, message);
    }
}

void QuillmarkPlusDashboardService::OnRefreshUserResult(FirebaseErrorCodes code, const char* message)
{
    if (m_screens != nullptr)
    {
        m_screens->OnRefreshUserResult(code, message);
    }
}

IDashboardLaunchContext* QuillmarkPlusDashboardService::GetLaunchedContext() const
{
    return m_launched.get();
}

// A launch by page name sets no context, so it counts as forced only while the context of an
// earlier launch of the same opening is still held.
bool QuillmarkPlusDashboardService::IsLaunchForced() const
{
    return m_showing && m_launched != nullptr && m_launched->GetBoolValue(kIsForcedKey);
}

// The service keeps ownership and the caller gets a plain pointer, which stays valid when the
// vector grows because each context is allocated on its own. A context that is never launched
// waits here until the service is destroyed.
IDashboardLaunchContext* QuillmarkPlusDashboardService::CreateLaunchContext(const char* screenName)
{
    m_contexts.push_back(std::make_unique<DashboardLaunchContext>(screenName != nullptr ? screenName : ""));
    return m_contexts.back().get();
}

void QuillmarkPlusDashboardService::Launch(const AsciiString& page, const AsciiString&)
{
    DoLaunch(kScreenName, page._GetPtr());
}

// The empty name matches neither the News nor the Feedback page, so the state of the account alone
// decides the screen.
void QuillmarkPlusDashboardService::LaunchAtLastScreen()
{
    DoLaunch(kScreenName, "");
}

bool QuillmarkPlusDashboardService::Launch(IDashboardLaunchContext* context)
{
    if (context == nullptr)
    {
        return false;
    }
    // Take ownership out of the waiting set; a context made elsewhere is not ours to own.
    std::unique_ptr<DashboardLaunchContext> owned;
    for (auto it = m_contexts.begin(); it != m_contexts.end(); ++it)
    {
        if (it->get() == context)
        {
            owned = std::move(*it);
            m_contexts.erase(it);
            break;
        }
    }
    // Not among the waiting contexts: it was made elsewhere or has been launched already. Nothing
    // opens, and the current context is kept.
    if (owned == nullptr)
    {
        return false;
    }
    // A context replaced by a second launch is done with: it is destroyed here.
    m_launched = std::move(owned);
    // m_launched has to be set before this call, because CallDelegate looks up the context's
    // launch delegate in it at the end of DoLaunch.
    DoLaunch(kScreenName, m_launched->GetScreenName());
    return true;
}

void QuillmarkPlusDashboardService::DoLaunch(const char* screenFile, const char* page)
{
    // ChooseFirstScreen writes this flag on only some of its paths, so a value left from an
    // earlier launch would otherwise survive.
    m_openFeedbackAfterwards = false;
    // Counts each launch, including one that only changes the page of an open dashboard.
    ++m_launchCount;
    // The services start before the game's UI: what the UI did not take then, it takes now (a
    // name already registered keeps its callback).
    LoadStringTable();
    RegisterUICallbacks();
    if (m_screen != nullptr && m_screens != nullptr)
    {
        // A launch while open shows its page in the open screen. The UI keeps one screen of a
        // name, so loading it again answers the open one, and removing that by name (at the end
        // of the frame) would destroy the screen this launch goes on using.
        m_showing = true;
        ChooseFirstScreen(page != nullptr ? page : "");
        CallDelegate(DashboardServiceLocal::kLaunch);
        return;
    }
    UserInterfaceManager* ui = UserInterfaceManager::GetInstance();
    m_screen = ui != nullptr && screenFile != nullptr ? ui->LoadScreen(AsciiString(screenFile)) : nullptr;
    if (m_screen != nullptr)
    {
        m_screen->FinalLoad();
    }
    // Set even if the UI screen failed to load. The account screens are still built and the
    // delegates still called, while FindComponent and FireTrigger answer null and false.
    m_showing = true;
    // Screens can remain here when the previous opening had no UI screen. They are retired, not
    // destroyed, since this launch may come from one of their own handlers.
    if (m_screens != nullptr)
    {
        m_retiredScreens.push_back(std::move(m_screens));
    }
    if (DashboardServiceLocal::Factory())
    {
        m_screens = DashboardServiceLocal::Factory()(this);
    }
    // A launch that returned early above does not get here, so it adds no second handler to the
    // open screen's button.
    BindBackButton();
    if (m_screen != nullptr)
    {
        m_screen->SetEnabled(true);
        m_screen->SetIsInputEnabled(true);
        // The setting is text: exactly "true" gives landscape; any other value, or no provider,
        // gives portrait.
        const bool landscape = m_provider != nullptr && m_provider->GetSetting(DashboardServiceLocal::kLandscapeSetting) == "true";
        FireTrigger(landscape ? DashboardServiceLocal::kSetLandscape : DashboardServiceLocal::kSetPortrait);
    }
    ChooseFirstScreen(page != nullptr ? page : "");
    // Comes last so that the launch delegates find the first screen already chosen.
    CallDelegate(DashboardServiceLocal::kLaunch);
}

void QuillmarkPlusDashboardService::BindBackButton()
{
    ComponentTrigger* back = dynamic_cast<ComponentTrigger*>(FindComponent(DashboardServiceLocal::kBackPressed));
    if (back != nullptr)
    {
        back->GetListeners().Add(
            ComponentTrigger::Listeners::DelegateType(this, &QuillmarkPlusDashboardService::BackButtonPressedHandler));
    }
}

// News needs no account and is tested first. Otherwise a verified user gets the feedback or
// sign-out screen, a signed-in but unverified one the e-mail verification, and anyone else the
// gate or landing screen. For example, "Feedback" with an unverified user shows the verification
// screen and sets m_openFeedbackAfterwards, while a verified user goes straight to feedback. The
// page must not be null; DoLaunch passes an empty string instead.
void QuillmarkPlusDashboardService::ChooseFirstScreen(const char* page)
{
    FirebaseUser* user = m_provider != nullptr ? m_provider->GetUser() : nullptr;
    const bool signedIn = user != nullptr && user->IsSignedIn();
    const bool verified = signedIn && user->IsVerified();
    const bool feedback = std::strcmp(page, FeedbackPage) == 0;
    int first = IQuillmarkPlusScreens::SCREEN_NEWS;
    if (std::strcmp(page, NewsPage) == 0)
    {
        first = IQuillmarkPlusScreens::SCREEN_NEWS;
    }
    else if (verified)
    {
        first = feedback ? IQuillmarkPlusScreens::SCREEN_FEEDBACK : IQuillmarkPlusScreens::SCREEN_SIGNOUT;
    }
    else if (signedIn)
    {
        first = IQuillmarkPlusScreens::SCREEN_EMAILVERIFICATION;
        // Feedback has to wait for the account, so the wish is kept and can be read through
        // GetOpenFeedbackAfterwards.
        m_openFeedbackAfterwards = feedback;
    }
    else
    {
        const bool gate = m_provider != nullptr && m_provider->IsGateActive();
        first = gate ? IQuillmarkPlusScreens::SCREEN_GATE : IQuillmarkPlusScreens::SCREEN_LANDING;
        m_openFeedbackAfterwards = feedback;
        // Counted for the landing screen as well as the gate; the event itself says whether the
        // gate was active.
        CountGate(user != nullptr && user->IsVerified());
    }
    if (m_screens != nullptr)
    {
        m_screens->ChangeScreen(first, false);
    }
}

void QuillmarkPlusDashboardService::CountGate(bool verified)
{
    UserDeviceSettings* settings = UserDeviceSettings::GetInstance();
    const Json::Value& current = settings->GetSettings(Provider_QuillmarkPlus::kDeviceSettingsGroup);
    // Works on a copy, so the group's other settings are written back unchanged. A group that is
    // not a JSON object is replaced by an empty one, since members can only be set on an object.
    Json::Value group = current.isObject() ? current : Json::Value(Json::objectValue);
    const Json::Value& stored = group[DashboardServiceLocal::kGateCountKey];
    // A missing or non-integer count reads as 0, so the first showing stores 1 and the next one 2.
    const int count = (stored.isInt() ? stored.asInt() : 0) + 1;
    group[DashboardServiceLocal::kGateCountKey] = count;
    settings->SetSettings(Provider_QuillmarkPlus::kDeviceSettingsGroup, group);
    if (m_provider != nullptr && m_provider->GetAnalyticEvents() != nullptr)
    {
        m_provider->GetAnalyticEvents()->SendGateShown(m_provider->IsGateActive(), count, 1, verified);
    }
}

void QuillmarkPlusDashboardService::Dismiss()
{
    FirebaseUser* user = m_provider != nullptr ? m_provider->GetUser() : nullptr;
    // A non-null user implies a non-null provider, which is why m_provider is used here without a
    // test of its own.
    if (user != nullptr && user->IsSignedIn() && user->IsVerified() && m_provider->GetAnalyticEvents() != nullptr)
    {
        m_provider->GetAnalyticEvents()->SendLoginFunnel();
    }
    ComponentScreen* screen = dynamic_cast<ComponentScreen*>(m_screen);
    if (screen != nullptr)
    {
        screen->TransitionOut(true);
    }
    // From here on ShowError, FindComponent and FireTrigger do nothing, even though the UI screen
    // may still be transitioning out.
    m_screen = nullptr;
    // Remembered before the flag is cleared, so a second Dismiss does not call the dismiss
    // delegates again.
    const bool wasShowing = m_showing;
    m_showing = false;
    // A screen may dismiss from its own handler, and the closing UI screen's triggers still call
    // the screens' handlers while it transitions out: the screens live on, retired, until the
    // service goes.
    std::unique_ptr<IQuillmarkPlusScreens> screens = std::move(m_screens);
    // The delegates see a closed dashboard: IsShowing is false and GetScreens is null. The local
    // pointer keeps the screens alive meanwhile, as one of them may be the caller.
    if (wasShowing)
    {
        CallDelegate(DashboardServiceLocal::kDismiss);
    }
    if (screens != nullptr)
    {
        m_retiredScreens.push_back(std::move(screens));
    }
}

// The game's delegate runs first, then the one the current context holds under the same name. A
// name other than "launch" or "dismiss" reaches only the context.
void QuillmarkPlusDashboardService::CallDelegate(const char* name)
{
    if (name == nullptr)
    {
        return;
    }
    const bool dismiss = std::strcmp(name, DashboardServiceLocal::kDismiss) == 0;
    if (std::strcmp(name, DashboardServiceLocal::kLaunch) == 0)
    {
        m_onLaunch();
    }
    else if (dismiss)
    {
        m_onDismiss();
    }
    if (m_launched != nullptr)
    {
        const IDashboardLaunchContext::ContextDelegate& delegate = m_launched->GetDelegate(name);
        delegate(m_launched.get());
    }
    // The context ends with its dismissal, but only after its own delegate has run, because that
    // delegate is handed the context.
    if (dismiss)
    {
        m_launched.reset();
    }
}

void QuillmarkPlusDashboardService::BackButtonPressedHandler(ComponentTrigger*, Component*)
{
    // When PopScreen answers true the press has been dealt with inside the screens; only a false
    // answer closes the dashboard.
    if (m_screens == nullptr || m_screens->PopScreen())
    {
        return;
    }
    if (m_provider != nullptr && m_provider->GetAnalyticEvents() != nullptr)
    {
        m_provider->GetAnalyticEvents()->SendProfileClosed(DashboardServiceLocal::kBackAction);
    }
    Dismiss();
}

// The position of the name in kScreenNames is the slot: "Landing" is 0, "Gate" 1 and "News" 8.
// Reordering that table would therefore open the wrong screens. The comparison is exact, including
// case.
void QuillmarkPlusDashboardService::ShowScreen(AsciiString name)
{
    if (m_screens == nullptr)
    {
        return;
    }
    int slot = 0;
    for (const char* screenName : DashboardServiceLocal::kScreenNames)
    {
        if (std::strcmp(name._GetPtr(), screenName) == 0)
        {
            m_screens->ChangeScreen(slot, false);
            return;
        }
        ++slot;
    }
}

const char* QuillmarkPlusDashboardService::GetErrorKey(FirebaseErrorCodes code)
{
    // Taken from the table itself, so the range check follows when a key is added. With 15 keys,
    // codes 0 to 14 have a text; FIREBASEERROR_NONE is -1 and falls outside.
    const int count = static_cast<int>(sizeof(DashboardServiceLocal::kErrorKeys) / sizeof(DashboardServiceLocal::kErrorKeys[0]));
    return code >= 0 && code < count ? DashboardServiceLocal::kErrorKeys[code] : nullptr;
}

void QuillmarkPlusDashboardService::ShowError(FirebaseErrorCodes code)
{
    if (code == FIREBASEERROR_NONE || m_screen == nullptr)
    {
        return;
    }
    ComponentText* text = dynamic_cast<ComponentText*>(FindComponent(DashboardServiceLocal::kErrorText));
    // A code without a text of its own still replaces the last error's text.
    const char* key = GetErrorKey(code) != nullptr ? GetErrorKey(code) : GetErrorKey(FIREBASEERROR_UNKNOWN);
    if (text != nullptr && key != nullptr)
    {
        UIPropertyMapEntryGeneric* entry = text->GetPropertyPtr(AsciiString("text"));
        if (entry != nullptr)
        {
            entry->SetValueFromString(key);
        }
    }
    // Fired after the text is set, so the popup does not come up with the previous error. It is
    // shown even when the text component is missing.
    FireTrigger(DashboardServiceLocal::kErrorShow);
}

// Answers null while the dashboard is closed, as FireTrigger answers false, so callers need not
// test m_screen first.
Component* QuillmarkPlusDashboardService::FindComponent(const char* path) const
{
    return m_screen != nullptr && path != nullptr ? m_screen->GetComponent(AsciiString(path)) : nullptr;
}

bool QuillmarkPlusDashboardService::FireTrigger(const char* path)
{
    return m_screen != nullptr && path != nullptr && m_screen->InvokeTrigger(AsciiString(path));
}

void QuillmarkPlusDashboardService::CheckPassword(std::string password)
{
    using namespace DashboardServiceLocal;
    bool digit = false;
    bool letter = false;
    bool upper = false;
    bool lower = false;
    bool special = false;
    bool space = false;
    for (char c : password)
    {
        digit = digit || (c >= '0' && c <= '9');
        letter = letter || IsAsciiLetter(c);
        upper = upper || (c >= 'A' && c <= 'Z');
        lower = lower || (c >= 'a' && c <= 'z');
        // strchr also finds the terminating zero of the list, so a zero byte in the password has
        // to be excluded explicitly.
        special = special || (c != '\0' && std::strchr(kSpecialCharacters, c) != nullptr);
        space = space || c == ' ';
    }
    // In the order of the four marks on the sign-up panel: length, digit with letter, upper with
    // lower case, special character.
    const bool rules[kRuleCount] = {password.size() >= kMinPasswordBytes, digit && letter, upper && lower, special};
    // Only the first two rules and the absence of spaces decide validity; the other two rules just
    // drive their marks.
    m_passwordValid = rules[0] && rules[1] && !space;
    // Holds the first failure found, and can be set for a valid password. "abcdefg1" is valid yet
    // gives 4 for the missing special character; "abc 1234" is invalid and gives 3 for the space.
    // Missing upper or lower case has no code of its own.
    m_passwordFailure = !rules[0] ? 1 : !rules[1] ? 2 : space ? 3 : !rules[3] ? 4 : 0;
    // The results above are stored first, so they are up to date even without a screen to show the
    // marks on.
    if (m_screen == nullptr)
    {
        return;
    }
    for (unsigned int rule = 0; rule < kRuleCount; ++rule)
    {
        FireTrigger(rules[rule] ? kRuleOn[rule] : kRuleOff[rule]);
    }
}

// The e-mail is the HMAC key and the password the message. Changing the key, its casing or the
// encoding changes what is sent as the password, so accounts made with the old value would no
// longer match. An empty result means that hashing or encoding failed.
std::string QuillmarkPlusDashboardService::HashPassword(const char* email, const char* password)
{
    std::string key(email != nullptr ? email : "");
    for (char& c : key)
    {
        // Lower-casing makes the same address typed in different case give the same hash. Only A
        // to Z are changed; other bytes stay as they are.
        if (c >= 'A' && c <= 'Z')
        {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const char* text = password != nullptr ? password : "";
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text),
             std::strlen(text), mac, &macLength) == nullptr)
    {
        return std::string();
    }
    // The extra zeroed byte ends the text for the std::string built from it below. macLength is 32
    // for SHA-256.
    std::vector<char> encoded(Base64::GetRequiredEncodeBufferSize(macLength) + 1, '\0');
    if (!Base64::Encode(mac, macLength, encoded.data(), static_cast<unsigned long>(encoded.size())))
    {
        return std::string();
    }
    return std::string(encoded.data());
}

namespace QMPlus
{

bool IsValidEmail(std::string email)
{
    if (email.empty() || !DashboardServiceLocal::IsAsciiLetter(email[0]))
    {
        return false;
    }
    const std::string::size_type at = email.find('@');
    if (at == std::string::npos || email.find('@', at + 1) != std::string::npos)
    {
        return false;
    }
    const std::string::size_type dot = email.rfind('.');
    return dot != std::string::npos && dot > at && dot + 1 < email.size();
}

int PrecheckLogin(std::string email, QuillmarkPlusDashboardService* service)
{
    // Emptiness is tested first, as IsValidEmail would also reject an empty address and the player
    // would see the wrong error.
    const FirebaseErrorCodes code =
        email.empty() ? FIREBASEERROR_MISSING_EMAIL : !IsValidEmail(email) ? FIREBASEERROR_INVALID_EMAIL : FIREBASEERROR_NONE;
    if (code != FIREBASEERROR_NONE && service != nullptr)
    {
        service->ShowError(code);
    }
    return code;
}

int PrecheckPassword(std::string password, QuillmarkPlusDashboardService* service)
{
    if (!password.empty())
    {
        return FIREBASEERROR_NONE;
    }
    if (service != nullptr)
    {
        service->ShowError(FIREBASEERROR_MISSING_PASSWORD);
    }
    return FIREBASEERROR_MISSING_PASSWORD;
}

} // namespace QMPlus

} // namespace Vantle
