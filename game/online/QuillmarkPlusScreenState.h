#pragma once

#include "services/online/FirebaseErrorCodes.h"
#include "ui/components/ComponentTrigger.h"

#include <json/value.h>

#include <string>

namespace Vantle
{

class Component;
class ComponentTextInput;
class FireCppAuthenticationService;
class Provider_QuillmarkPlus;
class QMP_AnalyticEvents;
class QuillmarkPlusDashboardService;
class QuillmarkPlusScreenManager;

/// The base of every account screen: the controller of one panel of the dashboard's screen.
/// The screen manager makes it current (Begin) and leaves it (End), updates it every frame
/// while it is current, and the dashboard hands it the authentication results of its slot.
class QuillmarkPlusScreenState
{
public:
    /// The dashboard service is not owned: it owns the manager that owns this screen.
    explicit QuillmarkPlusScreenState(QuillmarkPlusDashboardService* service);
    virtual ~QuillmarkPlusScreenState();

    /// The screen becomes current; previousState is the state current before (-1 at first).
    virtual void Begin(int previousState) = 0;
    /// The screen stops being current; nextState becomes current.
    virtual void End(int nextState) = 0;
    /// Once per frame while the screen is current.
    virtual void Update() = 0;
    virtual void OnSignInResult(SignInType type, FirebaseErrorCodes code, const char* message);
    virtual void OnDeleteUserResult(FirebaseErrorCodes code, const char* message);
    virtual void OnCreatedUser(FirebaseErrorCodes code, const char* message);
    virtual void OnRefreshUserResult(FirebaseErrorCodes code, const char* message);

    QuillmarkPlusDashboardService* GetDashboardService() const { return m_service; }
    /// Null until the manager takes the screen in (InitState).
    QuillmarkPlusScreenManager* GetScreenManager() const { return m_manager; }
    void SetScreenManager(QuillmarkPlusScreenManager* manager) { m_manager = manager; }

    // What the screens share, each answering null or doing nothing without what it needs.

    /// The component at the path under the dashboard's screen.
    Component* Find(const char* path) const;
    /// Fires the trigger at the path when the dashboard's screen is loaded.
    void Fire(const char* path) const;
    /// The trigger at the path, or null when it is missing or not a trigger.
    ComponentTrigger* FindTrigger(const char* path) const;
    ComponentTextInput* FindTextInput(const char* path) const;
    /// The text of a text field or text component ("text" property); empty when missing.
    static std::string GetText(Component* component);
    /// Sets a text component's "text", or a text field's entered text.
    static void SetText(Component* component, const std::string& text);
    /// Sets the property from its text form when the component has it.
    static void SetProperty(Component* component, const char* name, const std::string& value);
    static std::string GetProperty(Component* component, const char* name);
    /// A filter's result: the text without the characters listed.
    static std::string Without(const std::string& text, const char* characters);

    Provider_QuillmarkPlus* GetProvider() const;
    /// The provider's analytics events, or null.
    QMP_AnalyticEvents* GetEvents() const;
    FireCppAuthenticationService* GetAuthentication() const;
    /// The account e-mail request the cloud functions take.
    Json::Value MakeEmailRequest(const std::string& email) const;
    /// Opens the provider setting's link, when it is an http or https address.
    void OpenSettingLink(const char* setting) const;
    /// Moves the manager to the state.
    void ChangeTo(int state) const;
    /// Adds the screen's handler to the pressed listeners of the trigger at the path, when it is one.
    template <typename TScreen>
    void BindPressed(const char* path, void (TScreen::*handler)(ComponentTrigger*, Component*))
    {
        if (ComponentTrigger* trigger = FindTrigger(path))
        {
            trigger->GetListeners().Add(ComponentTrigger::Listeners::DelegateType(static_cast<TScreen*>(this), handler));
        }
    }

protected:
    /// Not owned.
    QuillmarkPlusDashboardService* m_service;
    /// Not owned: the manager owns this screen.
    QuillmarkPlusScreenManager* m_manager;
};

} // namespace Vantle
