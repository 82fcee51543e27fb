#include "ui/widgets/ComponentScreen.h"

#include "gamecore/EntityRegistry.h"
#include "ui/callbacks/UICallback.h"

namespace Vantle
{

static const u32 kVisualCategoryBits = 2;
static char const* const kTransitionInAnimation = "TransitionIn";

namespace
{

ComponentScreen::ManagerHooks& Hooks()
{
    static ComponentScreen::ManagerHooks s_hooks;
    return s_hooks;
}

} // namespace

UIComponentTypeInfo& ComponentScreen::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentScreen"), QuoinUI::GenerateCustomTypeId(),
                                          kVisualCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityFromParent,
                                                                                UIComponentTypeInfo::kCapabilityFromParent},
                                          &ComponentScreen::GetContracts, &Component::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentScreenTypeRegistration = ComponentScreen::GetTypeInfoStatic();

void ComponentScreen::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName("ComponentScreen"));
    sets.m_second.insert(UIComponentTypeInfo::ContractName("ComponentScreen"));
}

GameCore::GameCoreEntity* ComponentScreen::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentScreen>(ComponentScreen::GetTypeInfoStatic());
}

void ComponentScreen::SetManagerHooks(ManagerHooks const& hooks)
{
    Hooks() = hooks;
}

ComponentScreen::ComponentScreen()
    : m_screenInterface(nullptr), m_gameTask(nullptr), m_workspaceSize(-1.0f, -1.0f), m_transitioningIn(false),
      m_transitionElapsed(0.0f), m_transitionInEnd(0.0f), m_onScreenLoadedEvent(this, AsciiString("OnScreenLoaded")),
      m_onScreenRemovedEvent(this, AsciiString("OnScreenRemoved")),
      m_onScreenTransitionInCompleteEvent(this, AsciiString("OnScreenTransitionInComplete"))
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterDerivedEvent(m_onScreenLoadedEvent);
    RegisterDerivedEvent(m_onScreenRemovedEvent);
    RegisterDerivedEvent(m_onScreenTransitionInCompleteEvent);
}

ComponentScreen::~ComponentScreen()
{
    // The handle takes its own callbacks back before the screen deletes the ones left.
    if (m_screenInterface != nullptr)
        m_screenInterface->OnScreenDeleted(this);
    m_screenInterface = nullptr;
    MemberCallbackMap callbacks;
    callbacks.swap(m_memberCallbacks);
    for (auto& entry : callbacks)
        delete entry.second;
}

void ComponentScreen::OnFinishedLoading()
{
    Component::OnFinishedLoading();
    if (Hooks().m_screenLoaded)
        Hooks().m_screenLoaded(this);
    m_onScreenLoadedEvent.Invoke();
    FireScreenEnableChangedEvent();
}

void ComponentScreen::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    Component::OnPropertyChanged(entry);
    if (GetFinishedLoading() && entry != nullptr && entry == GetEnabledEntry())
        FireScreenEnableChangedEvent();
}

void ComponentScreen::FireScreenEnableChangedEvent()
{
    if (IsEnabled())
        TransitionIn();
}

void ComponentScreen::TransitionIn()
{
    SetEnabled(true);
    if (m_transitioningIn)
        return;
    float played = PlayAnimation(AsciiString(kTransitionInAnimation), true);
    m_transitioningIn = true;
    m_transitionElapsed = 0.0f;
    m_transitionInEnd = played > 0.0f ? played : 0.0f;
}

void ComponentScreen::Update(float seconds)
{
    Component::Update(seconds);
    if (m_transitioningIn)
    {
        m_transitionElapsed += seconds;
        // Strictly past the end: a transition without animation completes at the first update
        // that advances time.
        if (m_transitionElapsed > m_transitionInEnd)
        {
            m_transitioningIn = false;
            FireTransitionInCompleteEvent();
        }
    }
    if (m_screenInterface != nullptr)
        m_screenInterface->Update(seconds);
}

void ComponentScreen::FireTransitionInCompleteEvent()
{
    m_onScreenTransitionInCompleteEvent.Invoke();
    if (Hooks().m_transitionInComplete)
        Hooks().m_transitionInComplete(this);
}

void ComponentScreen::AddUICallback(UICallback* callback)
{
    if (callback == nullptr || FindMemberCallback(callback->GetName()) != nullptr)
        return;
    m_memberCallbacks.emplace_back(callback->GetName(), callback);
    callback->SetOwner(this);
}

void ComponentScreen::RemoveUICallback(UICallback* callback)
{
    if (callback == nullptr)
        return;
    AsciiString name = callback->GetName();
    for (auto it = m_memberCallbacks.begin(); it != m_memberCallbacks.end(); ++it)
    {
        if (it->first.Equals(name))
        {
            it->second->SetOwner(nullptr);
            m_memberCallbacks.erase(it);
            return;
        }
    }
}

UICallback* ComponentScreen::FindMemberCallback(AsciiString const& name) const
{
    for (auto const& entry : m_memberCallbacks)
    {
        if (entry.first.Equals(name))
            return entry.second;
    }
    return nullptr;
}

} // namespace Vantle
