// The UI manager's screens: load records, synchronous and asynchronous loads from the binary
// screen files, internal screens, display and removal.
#include "ui/UserInterfaceManager.h"

#include "core/base/ConsoleLog.h"
#include "core/io/File.h"
#include "core/text/VersionParser.h"
#include "core/threads/WorkGroup.h"
#include "gamecore/EntityRegistry.h"
#include "ui/DebuggerScreen.h"
#include "ui/LoadScreenJob.h"
#include "ui/UIPropertyValue.h"
#include "ui/UIScreen.h"
#include "ui/callbacks/CRUDScript.h"
#include "ui/callbacks/UIEventBase.h"
#include "ui/components/Component.h"
#include "ui/components/InvokeTarget1.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/UIDataNames.h"
#include "ui/project/QuoinUIProjectConfiguration.h"
#include "ui/screenfiles/SerializedScreenFileLoader.h"
#include "ui/widgets/ComponentScreen.h"


namespace Vantle
{

// Loads screens from files, or makes empty ones in code, puts them under the root component and
// takes them down again. A record in m_screens follows a screen from requested to loading and then
// to loaded or failed: BeginLoadScreen finds or makes the record, and PerformLoadScreen reads the
// file, builds the component tree and inserts it disabled. FireScreenLoadedEvent, queued with
// InvokeLater, later finishes the screen and calls the waiting listeners. m_updateSceneLock guards
// the record list and the insertions and removals of screens, while m_inCallback marks listener
// passes during which removals are only queued by name.
static char const* const kScreenFolder = "screens/";
static char const* const kScreenExtension = ".uiscreen";
static char const* const kScreenPriorityProperty = "screenPriority";
static char const* const kStringTableProperty = "stringtable";
static char const* const kTableNameUseDefault = "< use default >";
static char const* const kTableNameUseParent = "< use parent screen >";

char const* const UserInterfaceManager::kProfilingReportsScreenName = "Vantle_ProfilingReportingScreen";
// UpdateUIDebugger compares these two flags and acts when they differ. Both start false, so
// nothing is shown until something sets s_enabled.
bool UserInterfaceManager::UIDebug::s_enabled = false;
bool UserInterfaceManager::UIDebug::s_previouslyEnabled = false;
char UserInterfaceManager::UIDebug::s_watchPath[1024] = {};
i32 UserInterfaceManager::UIDebug::s_layerNumber = -1;
AsciiString UserInterfaceManager::UIDebug::s_layerName;

// ---------------------------------------------------------------------------------------------
// Names and records.

AsciiString UserInterfaceManager::ResolveScreenFileName(AsciiString const& name)
{
    // The name "hud" gives "screens/hud.uiscreen". The name is used as it stands, so callers check
    // it with IsPlainFileName before they open the result.
    AsciiString file(kScreenFolder);
    file.Append(name);
    file.Append(kScreenExtension);
    return file;
}

AsciiString UserInterfaceManager::ResolveScreenCartPath(AsciiString const& name) const
{
    AsciiString path(m_uiRootPath);
    path.Append("/");
    path.Append(ResolveScreenFileName(name));
    return path;
}

bool UserInterfaceManager::CheckScreensFileExists(AsciiString const& name) const
{
    // The name is checked first, so the disk is not touched for a name that is not a plain file
    // name.
    return QuoinUI::UIDataNames::IsPlainFileName(name) && File::Exists(ResolveScreenCartPath(name)._GetPtr());
}

// Takes no lock itself: its callers hold m_updateSceneLock while it walks the list. Names match
// without regard to case, so "HUD" and "hud" share one record.
QuoinUI::ScreenXmlData* UserInterfaceManager::FindScreenRecord(AsciiString const& name)
{
    for (auto const& entry : m_screens)
    {
        if (entry.first.EqualsI(name))
            return entry.second.get();
    }
    return nullptr;
}

// The lock covers only the lookup. The returned record stays valid until DeleteScreenInternal
// takes it out of the list, so it must not be kept across a removal.
QuoinUI::ScreenXmlData* UserInterfaceManager::GetLoadedScreenData(AsciiString const& name)
{
    ScopedCriticalSection lock(m_updateSceneLock);
    return FindScreenRecord(name);
}

// Null both for an unknown name and for a record whose screen has not been built yet or failed to
// load.
ComponentScreen* UserInterfaceManager::GetLoadedScreen(AsciiString const& name)
{
    ScopedCriticalSection lock(m_updateSceneLock);
    QuoinUI::ScreenXmlData* record = FindScreenRecord(name);
    return record != nullptr ? record->m_screen : nullptr;
}

// The callers hold m_updateSceneLock, so listeners run with it held, and the calls they make back
// into the manager take it again on the same thread.
void UserInterfaceManager::CallRecordListeners(QuoinUI::ScreenXmlData::Listeners& listeners, QuoinUI::ScreenXmlData& record)
{
    // Each listener is called once: the list is emptied after the pass (or, inside a pass of the
    // same list, its entries are marked removed).
    listeners.Dispatch(record);
    listeners.Clear();
}

// ---------------------------------------------------------------------------------------------
// Loading.

QuoinUI::ScreenXmlData* UserInterfaceManager::BeginLoadScreen(AsciiString const& name, bool enableOnLoad, bool async,
                                                              QuoinUI::ScreenXmlData::Listener const& onLoaded,
                                                              QuoinUI::ScreenXmlData::Listener const& onTransitionIn)
{
    // A screen name from data is a plain file name: never a path that leaves the screens folder.
    if (name.Trim().IsEmpty() || !QuoinUI::UIDataNames::IsPlainFileName(name))
        return nullptr;
    // Asynchronous loading needs both the caller's wish and the manager's setting; otherwise the
    // load is complete, or has failed, before this method returns.
    bool asynchronous = async && m_asyncScreenLoading != 0;
    QuoinUI::ScreenXmlData* record = nullptr;
    {
        // The search and the insertion share one lock, so two threads that ask for the same name
        // cannot both add a record.
        ScopedCriticalSection lock(m_updateSceneLock);
        record = FindScreenRecord(name);
        if (record != nullptr)
        {
            // A wish to enable is only ever added: a later request that passes false does not
            // cancel an earlier one that passed true. FireScreenLoadedEvent reads the flag at the
            // end, so a request made during the load still counts.
            record->m_enableOnLoad |= enableOnLoad ? 1u : 0u;
            switch (record->m_state)
            {
            // An internal screen was made in code by DisplayInternalScreen and has no file to
            // load, so the request is refused.
            case QuoinUI::ScreenXmlData::STATE_INTERNAL:
                return nullptr;
            // The load is already under way; starting it again would build the screen twice.
            case QuoinUI::ScreenXmlData::STATE_REQUESTED:
            case QuoinUI::ScreenXmlData::STATE_LOADING:
                return record;
            case QuoinUI::ScreenXmlData::STATE_LOADED:
                // A screen that is already there answers at once: the listeners are called from
                // here, inside the lock, and no loaded event is queued for them.
                if (record->m_screen != nullptr)
                {
                    if (onLoaded)
                        onLoaded(*record);
                    if (onTransitionIn)
                    {
                        // While the transition state is 1 the listener is stored, and
                        // OnScreenTransitionInComplete calls it later. In any other state it is
                        // called now.
                        if (record->m_screen->GetTransitionState() == 1)
                            record->m_transitionInListeners.Add(onTransitionIn);
                        else
                            onTransitionIn(*record);
                    }
                    if (record->m_enableOnLoad != 0)
                        record->m_screen->SetEnabled(true);
                    return record;
                }
                break;
            default:
                break;
            }
            // Reached after a failed load, or for a loaded record without a screen.
            // PerformLoadScreen ignores a record that is not in the requested state, so without
            // this reset a retry would do nothing.
            record->m_state = QuoinUI::ScreenXmlData::STATE_REQUESTED;
        }
        else
        {
            // The list holds the record through a unique_ptr, so the raw pointer given to the job
            // and to the caller stays good when the list grows.
            m_screens.emplace_back(name, std::unique_ptr<QuoinUI::ScreenXmlData>(new QuoinUI::ScreenXmlData()));
            record = m_screens.back().second.get();
            record->m_name = name;
            record->m_enableOnLoad = enableOnLoad ? 1 : 0;
            record->m_fileName = ResolveScreenFileName(name);
            record->m_cartPath = ResolveScreenCartPath(name);
        }
        // A retry of a failed load gets a fresh job: a job runs once.
        if (asynchronous)
            record->m_job = SmartPtr<QuoinUI::Async::LoadScreenJob>(new QuoinUI::Async::LoadScreenJob(this, record));
        if (onLoaded)
        {
            // A failed load leaves its listeners on the record. Removing the listener before
            // adding it keeps a retry with the same listener from calling it twice.
            record->m_loadedListeners.Remove(onLoaded);
            record->m_loadedListeners.Add(onLoaded);
        }
        if (onTransitionIn)
        {
            record->m_transitionInListeners.Remove(onTransitionIn);
            record->m_transitionInListeners.Add(onTransitionIn);
        }
    }
    // The work starts after the lock above is released, so reading and building a screen does not
    // hold up other threads that look up records.
    if (asynchronous)
        WorkGroup::GetInstance()->QueueJob(SmartPtr<Job>(record->m_job.Get()), true);
    else
        PerformLoadScreen(*record);
    return record;
}

// Runs one load from start to end and leaves the record loaded or failed. It takes the lock only
// for the final step, so the file is read and the components are built outside it.
void UserInterfaceManager::PerformLoadScreen(QuoinUI::ScreenXmlData& record)
{
    // The state moves on at once, so a second call for the same request returns here instead of
    // building another screen.
    if (record.m_state != QuoinUI::ScreenXmlData::STATE_REQUESTED)
        return;
    record.m_state = QuoinUI::ScreenXmlData::STATE_LOADING;
    AsciiString error;
    ComponentScreen* screen = nullptr;
    if (!File::Exists(record.m_cartPath._GetPtr()))
    {
        error = record.m_cartPath;
        error.Append(": no such file");
    }
    else
    {
        record.m_definition.reset(QuoinUI::Serialization::SerializedScreenFileLoader::LoadScreenFile(record.m_cartPath, error));
        // Without a definition the loader's own error text is kept. With one, a null result from
        // BuildScreen means that no component was created or that the root is of another type.
        if (record.m_definition != nullptr && (screen = BuildScreen(*record.m_definition)) == nullptr)
        {
            error = record.m_cartPath;
            error.Append(": its root is not a screen");
        }
    }
    // No loaded event is queued on failure: the listeners stay on the record and are called only
    // if a later retry succeeds.
    if (screen == nullptr)
    {
        record.m_definition.reset();
        // Named once per failed load; the rest of the UI goes on without the screen.
        Vantle::ConsoleLog::WriteLine(std::string("Screen \"") + record.m_name._GetPtr() + "\" not loaded: " + error._GetPtr());
        record.m_state = QuoinUI::ScreenXmlData::STATE_FAILED;
        return;
    }
    // The screen joins the tree disabled and under its record's name, and the record learns of it
    // in the same step, so the main thread never sees one without the other.
    screen->SetEnabled(false);
    // The transition handlers find the record by the screen's id, so the id must match the
    // record's name. The comparison ignores case as the lookup does: a file that says "HUD" for
    // the record "hud" keeps its spelling.
    if (!screen->GetId().EqualsI(record.m_name))
    {
        screen->SetCanRename(true);
        screen->SetId(record.m_name);
    }
    // From here on the id is fixed, because a renamed screen could no longer be traced back to its
    // record.
    screen->SetCanRename(false);
    record.m_definition->SetSaved();
    record.m_definition.reset();
    {
        ScopedCriticalSection lock(m_updateSceneLock);
        InsertScreen(screen);
        record.m_screen = screen;
        record.m_state = QuoinUI::ScreenXmlData::STATE_LOADED;
    }
    // The loaded event always runs on the UI thread at the end of an update, also after a
    // synchronous load.
    SmartPtr<QuoinUI::InvokeTarget1<AsciiString, AsciiString>> target(new QuoinUI::InvokeTarget1<AsciiString, AsciiString>(
        Delegate<void(AsciiString)>(this, &UserInterfaceManager::FireScreenLoadedEvent), record.m_name));
    // The lambda holds its own reference to the target, which keeps it alive until the queue runs.
    // The event carries the name, not the record, so a screen removed in the meantime is simply
    // not found.
    InvokeLater(Delegate0<void>([target]() { target->Invoke(); }));
}

// Creates the component tree and gives the screen its workspace size, version and string table,
// but does not put it under the root. The caller must do that with InsertScreen; on null nothing
// is left to clean up.
ComponentScreen* UserInterfaceManager::BuildScreen(ComponentInstantiationDefinition& definition)
{
    Component* created = CreateComponent_Internal(nullptr, &definition);
    if (created == nullptr)
        return nullptr;
    // A definition file may have any component as its root. The one just created belongs to nobody
    // yet, so it is destroyed here rather than leaked.
    if (!created->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()))
    {
        GameCore::DestroyEntity(created);
        return nullptr;
    }
    ComponentScreen* screen = static_cast<ComponentScreen*>(created);
    _Point2D<int> workspace = definition.GetWorkspaceSize();
    // Both sides must be at least 1: a size of 1280 by 0 counts as not set, and the manager's own
    // workspace size is used instead.
    if (workspace.x >= 1 && workspace.y >= 1)
        screen->SetWorkspaceSize(_Vector2<float>(static_cast<float>(workspace.x), static_cast<float>(workspace.y)));
    else
        screen->SetWorkspaceSize(GetWorkspaceSize());
    Version version;
    // A version text that cannot be parsed does not stop the load; the default version takes its
    // place.
    if (!VersionParser::TryParse(definition.GetVersion().GetValue()._GetPtr(), version))
        version = m_defaultScreenVersion;
    screen->SetVersion(version);
    // The screen's own string table loads with it; the two special words name other tables.
    AsciiString table = QuoinUI::Internal::PropertyValue<AsciiString>(screen, kStringTableProperty, AsciiString());
    if (!table.IsEmpty() && !table.EqualsI(AsciiString(kTableNameUseDefault)) && !table.EqualsI(AsciiString(kTableNameUseParent)))
        LoadStringTable(table);
    return screen;
}

// Keeps the root's children sorted by rising priority. PerformLoadScreen and DisplayInternalScreen
// already hold the lock when they get here, so it must allow the same thread to enter twice.
void UserInterfaceManager::InsertScreen(ComponentScreen* screen)
{
    ScopedCriticalSection lock(m_updateSceneLock);
    Component* root = GetRootComponent();
    // Before the first screen of a greater priority: equal priorities keep their creation order.
    i32 priority = QuoinUI::Internal::PropertyValue<int>(screen, kScreenPriorityProperty, 0);
    // With children of priority 0, 5, 5 and 10, a new screen of priority 5 stops at the 10 and
    // goes in at index 3, behind the older fives. A child without the property counts as 0.
    u32 index = 0;
    for (Component* child = root->GetFirstChild(); child != nullptr; child = child->GetNextSibling(), ++index)
    {
        if (QuoinUI::Internal::PropertyValue<int>(child, kScreenPriorityProperty, 0) > priority)
        {
            root->InsertChildAt(screen, index, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
            return;
        }
    }
    root->AddChild(screen, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
}

// Builds and inserts without touching m_screens; a caller that wants a record must link it to the
// screen itself.
ComponentScreen* UserInterfaceManager::CreateScreen_Internal(ComponentInstantiationDefinition& definition)
{
    ComponentScreen* screen = BuildScreen(definition);
    if (screen != nullptr)
        InsertScreen(screen);
    return screen;
}

// LoadScreen may have finished the screen already, before the queued event came round, so the flag
// is checked to avoid finishing it twice.
void UserInterfaceManager::ScreenLoaded(QuoinUI::ScreenXmlData& record)
{
    if (record.m_screen != nullptr && !record.m_screen->GetFinishedLoading())
        record.m_screen->FinishLoading(true);
}

void UserInterfaceManager::FireScreenLoadedEvent(AsciiString name)
{
    QuoinUI::ScreenXmlData* record = GetLoadedScreenData(name);
    if (record == nullptr)
        return;
    // Deletions asked for by the listeners wait for the update: the record they run from must
    // outlive them.
    u32 wasInCallback = m_inCallback;
    // The old value is restored afterwards instead of clearing the flag, so a pass nested in
    // another callback does not end the outer one's protection.
    m_inCallback = 1;
    ScreenLoaded(*record);
    {
        ScopedCriticalSection lock(m_updateSceneLock);
        CallRecordListeners(record->m_loadedListeners, *record);
    }
    m_inCallback = wasInCallback;
    // Enabling comes last, so the listeners can still set up a screen that nobody else has
    // enabled.
    if (record->m_enableOnLoad != 0 && record->m_screen != nullptr)
        record->m_screen->SetEnabled(true);
}

// Finishes a loaded screen at once instead of waiting for the queued event, so the caller can use
// it immediately. The result is null for a refused name, an internal screen or a failed load.
ComponentScreen* UserInterfaceManager::LoadScreen(AsciiString const& name)
{
    QuoinUI::ScreenXmlData* record = BeginLoadScreen(name, false);
    if (record == nullptr)
        return nullptr;
    if (record->m_state == QuoinUI::ScreenXmlData::STATE_LOADED && record->m_screen != nullptr &&
        !record->m_screen->GetFinishedLoading())
        record->m_screen->FinishLoading(true);
    return record->m_screen;
}

ComponentScreen* UserInterfaceManager::DisplayScreen(AsciiString const& name)
{
    ComponentScreen* screen = LoadScreen(name);
    if (screen != nullptr)
        screen->SetEnabled(true);
    return screen;
}

// Unlike the listeners on a record, this list is not emptied here, so its members hear of later
// screens too.
void UserInterfaceManager::OnScreenFinishedLoading(ComponentScreen* screen)
{
    m_screenLoadedListeners.Dispatch(screen);
}

void UserInterfaceManager::OnScreenTransitionInComplete(ComponentScreen* screen)
{
    ScopedCriticalSection lock(m_updateSceneLock);
    QuoinUI::ScreenXmlData* record = FindScreenRecord(screen->GetId());
    // The id alone is not enough: another screen may carry the same one, and only the screen this
    // record owns may set off its listeners.
    if (record != nullptr && record->m_screen == screen)
        CallRecordListeners(record->m_transitionInListeners, *record);
}

void UserInterfaceManager::RemoveScreenOfTransition(ComponentScreen* screen)
{
    RemoveActiveScreen(screen->GetId());
}

void UserInterfaceManager::OnScreenTransitionOutComplete(ComponentScreen* screen)
{
    // Each listener fires once: a later out-transition fires none of them. Deletions the
    // listeners ask for wait for the update: the record they run from must outlive them.
    u32 wasInCallback = m_inCallback;
    m_inCallback = 1;
    {
        ScopedCriticalSection lock(m_updateSceneLock);
        QuoinUI::ScreenXmlData* record = FindScreenRecord(screen->GetId());
        if (record != nullptr && record->m_screen == screen)
            CallRecordListeners(record->m_transitionOutListeners, *record);
    }
    m_inCallback = wasInCallback;
}

// ---------------------------------------------------------------------------------------------
// Internal screens.

ComponentScreen* UserInterfaceManager::DisplayInternalScreen(AsciiString const& name)
{
    if (!QuoinUI::UIDataNames::IsPlainFileName(name))
        return nullptr;
    ComponentScreen* screen = GetLoadedScreen(name);
    if (screen != nullptr)
    {
        if (!screen->IsEnabled())
            screen->SetEnabled(true);
        return screen;
    }
    // A file of that name wins over a screen made in code, so an internal screen can be laid out
    // as data. Only without a file is an empty one created.
    if (CheckScreensFileExists(name))
    {
        screen = LoadScreen(name);
    }
    else
    {
        ScopedCriticalSection lock(m_updateSceneLock);
        QuoinUI::ScreenXmlData* record = FindScreenRecord(name);
        if (record == nullptr)
        {
            m_screens.emplace_back(name, std::unique_ptr<QuoinUI::ScreenXmlData>(new QuoinUI::ScreenXmlData()));
            record = m_screens.back().second.get();
        }
        // This state makes BeginLoadScreen refuse the name from now on.
        record->m_state = QuoinUI::ScreenXmlData::STATE_INTERNAL;
        record->m_fileName = ResolveScreenFileName(name);
        record->m_definition.reset(ComponentInstantiationDefinition::NewScreen());
        record->m_definition->SetId(name);
        screen = CreateScreen_Internal(*record->m_definition);
        if (screen != nullptr)
        {
            screen->SetVersion(m_defaultScreenVersion);
            record->m_screen = screen;
            // No loaded event is queued on this path, so the screen is finished here.
            screen->FinishLoading(true);
        }
        else
        {
            // The record itself stays, and the next call finds it without a screen and tries
            // again.
            record->m_definition.reset();
        }
    }
    if (screen == nullptr)
        return nullptr;
    screen->SetEnabled(true);
    return screen;
}

void UserInterfaceManager::DisplayUIDebuggerScreen()
{
    DisplayInternalScreen(AsciiString(QuoinUI::DebuggerScreen::kScreenName));
    // The flag is raised only once a debugger screen exists and is enabled.
    if (m_debuggerScreen != nullptr && m_debuggerScreen->IsEnabled())
        UIDebug::s_enabled = true;
}

void UserInterfaceManager::RemoveUIDebuggerScreen()
{
    // This only queues the name, so the debugger screen is still there for the check below.
    RemoveScreenDelayed(AsciiString(QuoinUI::DebuggerScreen::kScreenName));
    if (m_debuggerScreen != nullptr && m_debuggerScreen->IsEnabled())
        UIDebug::s_enabled = false;
}

void UserInterfaceManager::RemoveProfilingReportsScreen()
{
    RemoveScreenDelayed(AsciiString(kProfilingReportsScreenName));
}

void UserInterfaceManager::UpdateUIDebugger()
{
    if (UIDebug::s_enabled == UIDebug::s_previouslyEnabled)
        return;
    // The new value is stored before acting, so one change of s_enabled leads to one attempt; a
    // display that fails is not repeated in each update.
    UIDebug::s_previouslyEnabled = UIDebug::s_enabled;
    if (UIDebug::s_enabled)
        DisplayUIDebuggerScreen();
    else
        RemoveUIDebuggerScreen();
}

// ---------------------------------------------------------------------------------------------
// Removal.

bool UserInterfaceManager::RemoveActiveScreen(AsciiString const& name)
{
    // Returns false when the removal is only queued: true means that the screen is gone now.
    if (GetShouldDeferComponentDeletes())
    {
        RemoveScreenDelayed(name);
        return false;
    }
    if (name.IsEmpty())
        return false;
    Component* found = GetRootComponent()->GetComponent(name);
    if (found == nullptr || !found->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()))
        return false;
    ComponentScreen* screen = static_cast<ComponentScreen*>(found);
    DeleteScreenInternal(screen);
    return true;
}

void UserInterfaceManager::RemoveActiveScreen(ComponentScreen*& screen)
{
    if (screen == nullptr)
        return;
    // The id is copied first, because the screen may be destroyed by the time it would be needed
    // again.
    AsciiString id = screen->GetId();
    if (GetShouldDeferComponentDeletes())
    {
        // The overload by name returns false both for a queued removal and for an unknown screen.
        // Looking the screen up here tells the two apart, so the caller's pointer is cleared only
        // when a removal was queued.
        Component* found = GetRootComponent()->GetComponent(id);
        if (found != nullptr && found->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()))
        {
            RemoveScreenDelayed(id);
            screen = nullptr;
        }
        return;
    }
    if (RemoveActiveScreen(id))
        screen = nullptr;
}

void UserInterfaceManager::RemoveScreenDelayed(AsciiString const& name)
{
    // Queuing a name twice has no further effect. This comparison heeds case, so "Hud" and "hud"
    // would be two entries.
    for (AsciiString const& queued : m_delayedScreenRemovals)
    {
        if (queued.Equals(name))
            return;
    }
    m_delayedScreenRemovals.push_back(name);
}

void UserInterfaceManager::DeleteScreenInternal(ComponentScreen*& screen)
{
    if (screen == nullptr || GetShouldDeferComponentDeletes())
        return;
    ComponentScreen* doomed = screen;
    ScopedCriticalSection lock(m_updateSceneLock);
    doomed->DetachFromParent(GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    // Keeps the record alive until this method returns, although it leaves the list before the
    // listeners run. A screen without a record is removed all the same.
    std::unique_ptr<QuoinUI::ScreenXmlData> record;
    for (auto it = m_screens.begin(); it != m_screens.end(); ++it)
    {
        if (it->second->m_screen == doomed)
        {
            record = std::move(it->second);
            m_screens.erase(it);
            break;
        }
    }
    // The listeners get a screen that is detached and no longer found by name, but still alive;
    // destroying it must remain the last step.
    m_screenRemovedListeners.Dispatch(doomed);
    doomed->GetOnScreenRemovedEvent().Invoke();
    GameCore::DestroyEntity(doomed);
}

} // namespace Vantle
