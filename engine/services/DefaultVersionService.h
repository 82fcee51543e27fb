#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "services/interfaces/IVersionService.h"

#include <memory>
#include <string>

namespace Vantle
{

class Event;
class ServiceManager;

/// Decides from the version update state whether the installed application may keep using
/// online services, and asks the player to update from the store with native dialogs. Checks
/// run on the events "OnMainMenu" and "OnInGameCheck", and on a return from the background
/// after more than five minutes; a soft prompt is shown at most once a day.
class DefaultVersionService : public IVersionService
{
public:
    /// Seconds since the epoch.
    typedef Delegate<u64()> Clock;

    static const char* const kStringTableName;
    static const char* const kStringNotFound;
    /// A return from the background after more than this many seconds runs the check.
    static constexpr u64 kBackgroundCheckSeconds = 300;
    /// Soft prompts wait this long after one was shown or put off.
    static constexpr i64 kSoftPromptInterval = 86400;

    /// Listens for the check events and the application's background changes. The manager is
    /// not owned: it owns the provider that owns this service.
    explicit DefaultVersionService(ServiceManager* manager);
    ~DefaultVersionService() override;

    /// True, without reading the configuration.
    bool Initialise() override;
    AsciiString GetProviderName() const override;
    /// Does nothing.
    void Sync() override;
    /// The configuration's version update state; 4 without a configuration.
    i32 GetVersionUpdate() override;
    /// The store page of this build's local version answer, or null.
    const char* GetStoreUrl() override;

    void OnMainMenu(const Event& event);
    void OnInGameCheck(const Event& event);
    void AppWasForegrounded();
    void AppWasBackgrounded();
    /// Makes every other service and every provider available again.
    void EnableServices();
    /// Makes every other service and every provider unavailable; version services stay.
    void DisableServices();
    void ShowSoftUpdateDialog();
    void ShowSoftUpdateOfflineDialog();
    void ShowForceUpdateDialog();
    /// Button 0 downloads (and reopens the force dialog for a mandatory update); any other puts
    /// the soft prompt off for a day.
    void DialogButtonClicked(int button);
    /// The key's text in the string table "quoinnet", or "STRING_NOT_FOUND".
    std::string GetStringTableString(const char* key) const;

    /// Replaces the wall clock (an empty delegate restores it), so tests can move time.
    void SetClock(const Clock& clock) { m_clock = clock; }
    bool IsDialogShowing() const { return m_dialogShowing; }
    bool AreServicesEnabled() const { return m_servicesEnabled; }
    i64 GetNextSoftPromptTime() const { return m_nextSoftPromptTime; }

private:
    i64 Now() const;
    void SetServicesAvailable(bool available);
    void ShowSoftDialog(const char* messageKey);
    /// The delegate the dialog buttons call; it does nothing once this service is gone.
    Delegate1<void, int> ButtonDelegate();

    ServiceManager* m_manager;
    std::string m_storeUrl;
    i64 m_nextSoftPromptTime;
    bool m_dialogShowing;
    bool m_servicesEnabled;
    i64 m_backgroundTime;
    Clock m_clock;
    /// Points at this service until it is destroyed; dialogs still queued then hold a copy.
    std::shared_ptr<DefaultVersionService*> m_self;
};

} // namespace Vantle
