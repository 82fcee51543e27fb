/*
 * Turns a version state into two effects: switching the other services on or off, and putting up
 * an update dialog. Events and a long stay in the background lead to the check handlers, which
 * read the state afresh, set availability first and then ask for a dialog. Two pieces of state
 * hold this together: m_dialogShowing blocks further checks until a button is pressed, and
 * m_nextSoftPromptTime spaces the soft prompts. Button presses come back through a delegate that
 * can outlive the service, and end in DialogButtonClicked.
 */
#include "services/DefaultVersionService.h"

#include "core/base/MissingNames.h"

#include "core/device/DialogManager.h"
#include "core/device/Web.h"
#include "core/runtime/AppEvents.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "core/runtime/Timing.h"
#include "services/Provider_Default.h"
#include "services/ServiceConfiguration.h"
#include "services/ServiceManager.h"
#include "text/StringTable.h"
#include "text/TranslatedString.h"
#include "ui/UserInterfaceManager.h"

namespace
{
namespace DefaultVersionServiceLocal
{
// These names are the keys for both adding and removing the listeners, so the two sides must keep
// using the same constants.
const char* const kMainMenuEvent = "OnMainMenu";
const char* const kInGameCheckEvent = "OnInGameCheck";
const char* const kTitleKey = "UPDATE";
const char* const kSoftMessageKey = "UPGRADE_NOT_MANDATORY";
const char* const kSoftOfflineMessageKey = "UPGRADE_NOT_MANDATORY_OFFLINE";
const char* const kForceMessageKey = "UPGRADE_MANDATORY";
const char* const kDownloadButtonKey = "UPGRADE_DOWNLOAD";
const char* const kAskLaterButtonKey = "UPGRADE_ASKLATER";
const int kDownloadButton = 0;
} // namespace DefaultVersionServiceLocal
} // namespace

namespace Vantle
{

const char* const DefaultVersionService::kStringTableName = "quoinnet";
const char* const DefaultVersionService::kStringNotFound = "STRING_NOT_FOUND";

// Services are assumed to be on at the start, so a first EnableServices changes nothing and a
// first DisableServices takes effect. The next prompt time of 0 lets the first soft prompt through
// at once.
DefaultVersionService::DefaultVersionService(ServiceManager* manager)
    : m_manager(manager), m_storeUrl(), m_nextSoftPromptTime(0), m_dialogShowing(false), m_servicesEnabled(true),
      m_backgroundTime(0), m_clock(), m_self(std::make_shared<DefaultVersionService*>(this))
{
    using namespace DefaultVersionServiceLocal;
    EventManager* events = EventManager::GetInstance();
    events->AddListener(kMainMenuEvent, EventManager::ListenerDelegate(this, &DefaultVersionService::OnMainMenu));
    events->AddListener(kInGameCheckEvent,
                        EventManager::ListenerDelegate(this, &DefaultVersionService::OnInGameCheck));
    AppEvents* app = AppEvents::GetInstance();
    app->GetWillEnterForegroundList().Add(
        AppEvents::PlainList::DelegateType(this, &DefaultVersionService::AppWasForegrounded));
    app->GetEnteredBackgroundList().Add(
        AppEvents::PlainList::DelegateType(this, &DefaultVersionService::AppWasBackgrounded));
}

// Clears the shared cell first, so a dialog button pressed later finds null and does nothing. Each
// listener added in the constructor is then removed with the same key or list and the same method;
// a new registration there needs its counterpart here.
DefaultVersionService::~DefaultVersionService()
{
    using namespace DefaultVersionServiceLocal;
    *m_self = nullptr;
    EventManager* events = EventManager::GetInstance();
    events->RemoveListener(kMainMenuEvent, EventManager::ListenerDelegate(this, &DefaultVersionService::OnMainMenu));
    events->RemoveListener(kInGameCheckEvent,
                           EventManager::ListenerDelegate(this, &DefaultVersionService::OnInGameCheck));
    AppEvents* app = AppEvents::GetInstance();
    app->GetWillEnterForegroundList().Remove(
        AppEvents::PlainList::DelegateType(this, &DefaultVersionService::AppWasForegrounded));
    app->GetEnteredBackgroundList().Remove(
        AppEvents::PlainList::DelegateType(this, &DefaultVersionService::AppWasBackgrounded));
}

bool DefaultVersionService::Initialise()
{
    return true;
}

AsciiString DefaultVersionService::GetProviderName() const
{
    return AsciiString(Provider_Default::kProviderName);
}

void DefaultVersionService::Sync() {}

i32 DefaultVersionService::GetVersionUpdate()
{
    // A missing manager or configuration gives VERSIONUPDATE_NO_ANSWER, which the check handlers
    // send to their default case: availability stays as it was and no dialog opens.
    const ServiceConfiguration* configuration = m_manager != nullptr ? m_manager->GetConfiguration() : nullptr;
    return configuration != nullptr ? configuration->GetVersionUpdateState() : VERSIONUPDATE_NO_ANSWER;
}

const char* DefaultVersionService::GetStoreUrl()
{
    const ServiceConfiguration* configuration = m_manager != nullptr ? m_manager->GetConfiguration() : nullptr;
    if (configuration == nullptr || configuration->GetLocalStoreUrl().empty())
    {
        return nullptr;
    }
    // The returned pointer refers to this member's own copy, so it holds until the next call that
    // refills it or until the service is destroyed.
    m_storeUrl = configuration->GetLocalStoreUrl();
    return m_storeUrl.c_str();
}

void DefaultVersionService::OnMainMenu(const Event&)
{
    // While a dialog is open the check is skipped whole, so availability does not change either
    // until a button is pressed and another check runs.
    if (m_dialogShowing)
    {
        return;
    }
    switch (GetVersionUpdate())
    {
    case VERSIONUPDATE_NONE:
        EnableServices();
        break;
    case VERSIONUPDATE_OPTIONAL:
        EnableServices();
        ShowSoftUpdateDialog();
        break;
    case VERSIONUPDATE_OPTIONAL_OFFLINE:
        // Services go off before the prompt is tried, so they are disabled even when the soft
        // prompt is still held back by its interval.
        DisableServices();
        ShowSoftUpdateOfflineDialog();
        break;
    case VERSIONUPDATE_MANDATORY:
        DisableServices();
        ShowForceUpdateDialog();
        break;
    default:
        // No answer: nothing to decide.
        break;
    }
}

void DefaultVersionService::OnInGameCheck(const Event&)
{
    if (m_dialogShowing)
    {
        return;
    }
    switch (GetVersionUpdate())
    {
    case VERSIONUPDATE_NONE:
        EnableServices();
        break;
    case VERSIONUPDATE_OPTIONAL:
        EnableServices();
        ShowSoftUpdateDialog();
        break;
    case VERSIONUPDATE_OPTIONAL_OFFLINE:
    case VERSIONUPDATE_MANDATORY:
        // During play a mandatory update waits for the main menu's force dialog.
        DisableServices();
        ShowSoftUpdateOfflineDialog();
        break;
    default:
        break;
    }
}

void DefaultVersionService::AppWasForegrounded()
{
    // Unsigned: a clock that went back past the background time counts as a long absence.
    const u64 away = static_cast<u64>(Now()) - static_cast<u64>(m_backgroundTime);
    if (away > kBackgroundCheckSeconds)
    {
        // The handler ignores its argument, so a placeholder event is enough.
        OnMainMenu(Event(""));
    }
}

void DefaultVersionService::AppWasBackgrounded()
{
    m_backgroundTime = Now();
}

void DefaultVersionService::EnableServices()
{
    if (m_servicesEnabled)
    {
        return;
    }
    // The flag makes repeated checks with the same outcome cheap: the walk over services and
    // providers happens on a change of state.
    m_servicesEnabled = true;
    SetServicesAvailable(true);
}

void DefaultVersionService::DisableServices()
{
    if (!m_servicesEnabled)
    {
        return;
    }
    m_servicesEnabled = false;
    SetServicesAvailable(false);
}

void DefaultVersionService::SetServicesAvailable(bool available)
{
    if (m_manager == nullptr)
    {
        return;
    }
    for (const std::pair<const AsciiString, IService*>& entry : m_manager->GetAggregates())
    {
        // The version aggregate is left out, so switching services off does not reach the version
        // services that have to decide when to switch them on again.
        if (entry.first.Equals(IVersionServiceAggregate::GetServiceName()))
        {
            continue;
        }
        const i32 count = entry.second->GetServiceCount();
        for (i32 index = 0; index < count; ++index)
        {
            IService* service = entry.second->GetServiceAt(index);
            if (service != nullptr)
            {
                service->SetAvailable(available);
            }
        }
    }
    for (const std::pair<const AsciiString, IProvider*>& entry : m_manager->GetProviders())
    {
        entry.second->SetAvailable(available);
    }
}

void DefaultVersionService::ShowSoftUpdateDialog()
{
    ShowSoftDialog(DefaultVersionServiceLocal::kSoftMessageKey);
}

void DefaultVersionService::ShowSoftUpdateOfflineDialog()
{
    ShowSoftDialog(DefaultVersionServiceLocal::kSoftOfflineMessageKey);
}

// Both soft wordings share one timer, so showing either holds back the other too. A prompt that
// comes too early returns before m_dialogShowing is set, leaving later checks free to run.
void DefaultVersionService::ShowSoftDialog(const char* messageKey)
{
    using namespace DefaultVersionServiceLocal;
    const i64 now = Now();
    if (now < m_nextSoftPromptTime)
    {
        return;
    }
    const std::string title = GetStringTableString(kTitleKey);
    const std::string message = GetStringTableString(messageKey);
    const std::string download = GetStringTableString(kDownloadButtonKey);
    const std::string askLater = GetStringTableString(kAskLaterButtonKey);
    // Set before the dialog is created, so a button callback, which clears the flag, cannot be
    // overwritten afterwards.
    m_dialogShowing = true;
    // Shown at 1000, the next prompt is due from 87400. Asking later at 1600 moves that to 88000;
    // choosing the download leaves 87400.
    m_nextSoftPromptTime = now + kSoftPromptInterval;
    DialogManager::GetInstance().NewDialogWithText(title.c_str(), message.c_str(), download.c_str(), ButtonDelegate(),
                                                   askLater.c_str(), ButtonDelegate(), true);
}

// Ignores the soft prompt timer and offers a single button, so it can reopen as often as it is
// asked for.
void DefaultVersionService::ShowForceUpdateDialog()
{
    using namespace DefaultVersionServiceLocal;
    const std::string title = GetStringTableString(kTitleKey);
    const std::string message = GetStringTableString(kForceMessageKey);
    const std::string download = GetStringTableString(kDownloadButtonKey);
    m_dialogShowing = true;
    DialogManager::GetInstance().NewDialogWithText(title.c_str(), message.c_str(), download.c_str(), ButtonDelegate(),
                                                   true);
}

Delegate1<void, int> DefaultVersionService::ButtonDelegate()
{
    // The lambda captures this local copy, not the service itself, which keeps the shared cell
    // alive for as long as the dialog holds the delegate.
    const std::shared_ptr<DefaultVersionService*> self = m_self;
    return Delegate1<void, int>(
        [self](int button)
        {
            if (*self != nullptr)
            {
                (*self)->DialogButtonClicked(button);
            }
        });
}

void DefaultVersionService::DialogButtonClicked(int button)
{
    m_dialogShowing = false;
    if (button != DefaultVersionServiceLocal::kDownloadButton)
    {
        m_nextSoftPromptTime = Now() + kSoftPromptInterval;
        return;
    }
    // The state is read again at the press, not remembered from when the dialog opened. Reopening
    // the force dialog sets m_dialogShowing again before the store page opens.
    if (GetVersionUpdate() == VERSIONUPDATE_MANDATORY)
    {
        ShowForceUpdateDialog();
    }
    const char* url = GetStoreUrl();
    if (url != nullptr)
    {
        Web::OpenUrl(url);
    }
}

std::string DefaultVersionService::GetStringTableString(const char* key) const
{
    if (key == nullptr)
    {
        return kStringNotFound;
    }
    StringTable* table = UserInterfaceManager::GetInstance()->GetStringTable(kStringTableName);
    // A missing table and a missing key both end as a null entry and share the fallback below.
    const StringTableData::StringEntry* entry = table != nullptr ? TranslatedString(table, key).GetValue() : nullptr;
    if (entry == nullptr || entry->m_text == nullptr)
    {
        // The dialog would show the placeholder in place of its text.
        MissingNames::Report(MissingNames::kString, std::string(kStringTableName) + ":" + key, MissingNames::Where());
        return kStringNotFound;
    }
    return std::string(entry->m_text, entry->m_byteLength);
}

i64 DefaultVersionService::Now() const
{
    // An installed clock takes precedence over the system time. The signed result matches the
    // stored times it is compared with.
    return static_cast<i64>(m_clock.IsEmpty() ? Timing::GetSecondsSinceEpoch() : m_clock());
}

} // namespace Vantle
