/*
 * Runs a state machine, one step per Update, that borrows the content of a named screen while the
 * loader is visible. An unloaded loader starts a load, polls the manager's record until the job is
 * done, takes the screen's children over, and plays the in animation. Hiding it plays the out
 * animation and then clears the content; a changed name does the same but starts the next load
 * first. The property holds the wanted name and m_loadingName the one in hand, and their
 * difference drives the reload. Finishing a load raises the finished event and then the one-shot
 * trigger.
 */
#include "ui/widgets/lazyloader/ComponentLazyLoader.h"

#include "core/base/SmartPtr.h"
#include "gamecore/EntityRegistry.h"
#include "ui/LoadScreenJob.h"
#include "ui/ScreenXmlData.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/ComponentModifyTicket.h"
#include "ui/components/ComponentTrigger.h"
#include "ui/widgets/ComponentScreen.h"
#include "ui/widgets/datasource/ComponentDataSource.h"

#include <vector>

namespace Vantle
{

static const u32 kLazyLoaderCategoryBits = 1;
static char const* const kDefaultTransitionIn = "loadedTransitionIn";
static char const* const kDefaultTransitionOut = "unloadTransitionOut";

UIComponentTypeInfo& ComponentLazyLoader::GetTypeInfoStatic()
{
    // Updates, and is never queued for drawing itself: its content is.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentLazyLoader"), QuoinUI::GenerateCustomTypeId(),
                                          kLazyLoaderCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_lazyLoaderTypeRegistration = ComponentLazyLoader::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentLazyLoader::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentLazyLoader>(ComponentLazyLoader::GetTypeInfoStatic());
}

ComponentLazyLoader::ComponentLazyLoader()
    : m_loadingStarted(this, AsciiString("OnLoadingStarted")), m_loadingFailed(this, AsciiString("OnLoadingFailed")),
      m_loadingFinished(this, AsciiString("OnLoadingFinished"))
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_screenName, "screenName", AsciiString());
    RegisterProperty(m_transitionInAnimation, "transitionInAnimation", AsciiString(kDefaultTransitionIn));
    RegisterProperty(m_transitionOutAnimation, "transitionOutAnimation", AsciiString(kDefaultTransitionOut));
    RegisterDerivedEvent(m_loadingStarted);
    RegisterDerivedEvent(m_loadingFailed);
    RegisterDerivedEvent(m_loadingFinished);
}

void ComponentLazyLoader::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    if (entry != &m_screenName.second || !GetFinishedLoading())
        return;
    // Compared with the name in hand, not the previous property value, so setting the name back
    // before the reload starts cancels it. The comparison ignores case. Changes made before
    // loading has finished are not flagged, since the unloaded state reads the property afresh.
    m_nameChanged = !m_screenName.second.GetValue().EqualsI(m_loadingName);
}

void ComponentLazyLoader::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    switch (m_state)
    {
    case STATE_UNLOADED:
        if (!IsVisible())
            break;
        // The name is fixed here for the whole load. A later change to the property only raises
        // m_nameChanged, which is acted on once the loaded state is reached.
        m_loadingName = m_screenName.second.GetValue();
        m_nameChanged = false;
        BeginLoad();
        break;
    case STATE_LOADING:
        UpdateStateLoading();
        break;
    case STATE_TRANSITIONING_IN:
        if (AnimationDone(seconds))
            m_state = STATE_LOADED;
        break;
    case STATE_LOADED:
        // Hiding is checked before a changed name, so a hidden loader unloads instead of fetching
        // a screen nobody sees.
        if (!IsVisible())
        {
            StartAnimation(m_transitionOutAnimation.second.GetValue());
            m_state = STATE_TRANSITIONING_OUT;
        }
        else if (m_nameChanged)
        {
            m_loadingName = m_screenName.second.GetValue();
            m_nameChanged = false;
            // The load is started before the out animation so that both run at the same time.
            // BeginLoad may set STATE_LOADING, so the reload state has to be assigned after it, or
            // the old content would skip its exit.
            BeginLoad();
            StartAnimation(m_transitionOutAnimation.second.GetValue());
            m_state = STATE_TRANSITIONING_OUT_FOR_RELOAD;
        }
        break;
    case STATE_TRANSITIONING_OUT:
        if (AnimationDone(seconds))
            m_state = STATE_UNLOADING;
        break;
    case STATE_UNLOADING:
        ClearContentInternal();
        m_state = STATE_UNLOADED;
        // After a failed load the loader is still visible here. Hiding it stops the unloaded state
        // from asking for the same screen again on the next update; with a new name waiting it
        // stays visible and loads that one.
        if (IsVisible() && !m_nameChanged)
            SetVisible(false);
        break;
    case STATE_TRANSITIONING_OUT_FOR_RELOAD:
        if (AnimationDone(seconds))
            m_state = STATE_RELOADING;
        break;
    case STATE_RELOADING:
        ClearContentInternal();
        // The new load was already requested when the out animation began, so this goes straight
        // to polling. If the loader was hidden meanwhile it falls back to unloaded and asks again
        // when shown.
        m_state = IsVisible() ? STATE_LOADING : STATE_UNLOADED;
        break;
    }
}

void ComponentLazyLoader::StartAnimation(AsciiString const& name)
{
    m_elapsed = 0.0f;
    // The returned length is what AnimationDone counts against, so each transition state must be
    // entered together with this call.
    m_animationLength = PlayAnimation(name, true);
}

bool ComponentLazyLoader::AnimationDone(float seconds)
{
    m_elapsed += seconds;
    // Strictly greater: with a length of 0.5 and frames of 0.25 the clock reads 0.25, 0.5 and
    // 0.75, and the third frame ends the animation. A length of 0 ends on the first frame that
    // takes any time.
    return m_elapsed > m_animationLength;
}

void ComponentLazyLoader::BeginLoad()
{
    if (m_loadingName.IsEmpty())
        return;
    UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
    // Looked up before BeginLoadScreen, because afterwards the record could no longer tell whether
    // the screen was there before this loader asked. The answer decides between moving and copying
    // the content.
    QuoinUI::ScreenXmlData const* existing = manager->GetLoadedScreenData(m_loadingName);
    bool const alreadyLoaded = existing != nullptr && existing->m_screen != nullptr &&
                               existing->m_state == QuoinUI::ScreenXmlData::STATE_LOADED;
    m_startedLoad = !alreadyLoaded;
    // A name the manager refuses leaves the state as it is: an unloaded loader asks again.
    if (manager->BeginLoadScreen(m_loadingName, false, true) == nullptr)
        return;
    m_state = STATE_LOADING;
    m_loadingStarted.Invoke(this);
}

void ComponentLazyLoader::UpdateStateLoading()
{
    QuoinUI::ScreenXmlData* record = UserInterfaceManager::GetInstance()->GetLoadedScreenData(m_loadingName);
    // The record is gone, so there is nothing to wait for. From the unloaded state a visible
    // loader requests the screen again on its next update.
    if (record == nullptr)
    {
        m_state = STATE_UNLOADED;
        return;
    }
    // A worker still loading writes the record: it is read only once the job has finished.
    if (record->m_job && !record->m_job->IsFinished())
        return;
    if (record->m_state == QuoinUI::ScreenXmlData::STATE_FAILED)
    {
        // Goes through unloading, not straight to unloaded, so that leftover content is cleared
        // and the loader hides itself. The state is set before the event so that handlers already
        // see it.
        m_state = STATE_UNLOADING;
        m_loadingFailed.Invoke(this);
        return;
    }
    if (record->m_state == QuoinUI::ScreenXmlData::STATE_LOADED && record->m_screen != nullptr)
        OnScreenLoadFinished(*record);
}

void ComponentLazyLoader::OnScreenLoadFinished(QuoinUI::ScreenXmlData& record)
{
    ComponentScreen* screen = record.m_screen;
    if (screen == nullptr)
    {
        m_state = STATE_UNLOADING;
        m_loadingFailed.Invoke(this);
        return;
    }
    // A screen this loader did not load stays whole for whoever shows it: its content is copied.
    bool const copy = !m_startedLoad;
    // Collected first and attached later: moving a child while walking the screen's sibling chain
    // would make GetNextSibling continue from its new place.
    std::vector<Component*> content;
    for (Component* child = screen->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // Data sources answer their own screen's lookups: they stay with it.
        if (child->IsInstanceOf(QuoinUI::ComponentDataSource::GetTypeInfoStatic()))
            continue;
        Component* taken = copy ? child->CloneComponent() : child;
        if (taken != nullptr)
            content.push_back(taken);
    }
    if (GetFirstChild() != nullptr)
        ClearContentInternal();
    {
        // Covers the loop that takes children from the screen. The inner block drops this
        // reference before the screen itself may be removed below.
        SmartPtr<QuoinUI::Internal::ComponentModifyTicket> ticket = screen->RequestModifyDescendantTree();
        for (Component* component : content)
        {
            AddChild(component, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
            component->SetIsIncludedInSave(false);
        }
    }
    // Only a screen whose children were moved out is removed; a copied one still has its content
    // and stays active.
    if (!copy)
    {
        ComponentScreen* emptied = screen;
        UserInterfaceManager::GetInstance()->RemoveActiveScreen(emptied);
    }
    m_state = STATE_TRANSITIONING_IN;
    StartAnimation(m_transitionInAnimation.second.GetValue());
    // Listeners hear of the finished load before the waiting trigger fires, and both run with the
    // content attached and the in animation started.
    m_loadingFinished.Invoke(this);
    InvokeOnFinishedTrigger();
}

void ComponentLazyLoader::ClearContentInternal()
{
    // Lifts the rename and delete locks on the direct children before they are cleared; deeper
    // descendants are left as they are.
    for (Component* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        child->SetCanRename(true);
        child->SetCanDelete(true);
    }
    ClearChildren();
}

void ComponentLazyLoader::SetScreenName(AsciiString const& screenName, Component* caller, AsciiString const& triggerPath)
{
    if (caller != nullptr)
    {
        m_hasFinishedTrigger = true;
        m_triggerStart = caller;
        m_triggerPath = triggerPath;
        // Setting the same name would cause no reload, so no later finish would fire the trigger.
        // In any other state it stays armed until OnScreenLoadFinished.
        if (screenName.EqualsI(m_screenName.second.GetValue()) && m_state == STATE_LOADED)
        {
            InvokeOnFinishedTrigger();
            return;
        }
    }
    else
    {
        m_hasFinishedTrigger = false;
        m_triggerStart = nullptr;
        m_triggerPath = AsciiString();
    }
    m_screenName.second.SetValue(screenName);
}

void ComponentLazyLoader::InvokeOnFinishedTrigger()
{
    if (!m_hasFinishedTrigger)
        return;
    // The start is held weakly and may be null by now, in which case the trigger is dropped
    // silently.
    Component* start = m_triggerStart.Get();
    Component* found = start != nullptr ? UserInterfaceManager::GetInstance()->FindComponent(start, m_triggerPath) : nullptr;
    // Forgotten before firing, since the trigger may call SetScreenName again and arm a new one,
    // which clearing afterwards would wipe out.
    m_hasFinishedTrigger = false;
    m_triggerStart = nullptr;
    m_triggerPath = AsciiString();
    if (found != nullptr && found->IsInstanceOf(ComponentTrigger::GetTypeInfoStatic()))
        static_cast<ComponentTrigger*>(found)->Fire(start);
}

} // namespace Vantle
