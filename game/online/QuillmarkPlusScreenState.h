#pragma once

#include "services/online/FirebaseErrorCodes.h"

namespace Vantle
{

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

protected:
    /// Not owned.
    QuillmarkPlusDashboardService* m_service;
    /// Not owned: the manager owns this screen.
    QuillmarkPlusScreenManager* m_manager;
};

} // namespace Vantle
