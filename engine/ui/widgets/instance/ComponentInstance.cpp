/*
 * Loads a screen by name, clones one component out of it and hangs the clone under this component.
 * Loading and property changes only set m_rebuildPending; PostUpdate does the work through
 * UpdatedRootComponentPath and clears the flag. Deleting is the exception, since disabling can
 * remove the clone at once. The clone is held weakly, so each use starts by asking whether it
 * still exists.
 */
#include "ui/widgets/instance/ComponentInstance.h"

#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/ComponentScreen.h"

using namespace Vantle;

static const u32 kInstanceCategoryBits = 1;

UIComponentTypeInfo& ComponentInstance::GetTypeInfoStatic()
{
    // Updates, and is never queued for drawing itself: its clone is.
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentInstance"), QuoinUI::GenerateCustomTypeId(), kInstanceCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{1, 0}, &Component::GetContracts,
                                          &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_instanceTypeRegistration = ComponentInstance::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentInstance::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentInstance>(ComponentInstance::GetTypeInfoStatic());
}

ComponentInstance::ComponentInstance()
{
    SetTypeInfo(&GetTypeInfoStatic());
    RegisterProperty(m_rootComponentPath, "rootComponentPath", AsciiString());
    RegisterProperty(m_playAnimationOnInstance, "playAnimationOnInstance", AsciiString());
    RegisterProperty(m_unloadSourceAfterClone, "unloadSourceAfterClone", false);
    RegisterProperty(m_onlyInstanceWhenEnabled, "onlyInstanceWhenEnabled", false);
}

void ComponentInstance::OnFinishedLoading()
{
    ComponentVisual::OnFinishedLoading();
    if (!m_onlyInstanceWhenEnabled.first->GetValue())
        m_rebuildPending = true;
}

void ComponentInstance::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    if (entry == m_rootComponentPath.first)
    {
        m_rebuildPending = true;
        return;
    }
    // Past this point the enabled state or the option itself has changed. Without the option, a
    // change of the enabled state asks for a rebuild in both directions, disabling included.
    if (entry != GetEnabledEntry() && entry != m_onlyInstanceWhenEnabled.first)
        return;
    if (m_onlyInstanceWhenEnabled.first->GetValue() && !IsEnabled())
        DeleteClone();
    else
        m_rebuildPending = true;
}

void ComponentInstance::PostUpdate()
{
    ComponentVisual::PostUpdate();
    if (!m_rebuildPending)
        return;
    UpdatedRootComponentPath();
    // Cleared after the rebuild, so a request raised while it runs counts as served and does not
    // cause another one.
    m_rebuildPending = false;
}

void ComponentInstance::DeleteClone()
{
    Component* clone = m_clone.Get();
    // The pointer is dropped before the delete call, so code that runs during deletion already
    // sees no clone.
    m_clone = nullptr;
    if (clone != nullptr)
        UserInterfaceManager::GetInstance()->DeleteComponent(clone);
}

AsciiString ComponentInstance::GetSourceScreenName() const
{
    AsciiString const& path = m_rootComponentPath.first->GetValue();
    int const dot = path.IndexOf('.');
    // "@menu.panel.icon" has its first dot at 5, which leaves "@menu" and then "menu". A path
    // without a dot is taken whole as the screen name.
    AsciiString name = dot < 0 ? path : path.Substring(0, static_cast<unsigned int>(dot));
    if (name.BeginsWith("@", 1))
        name = name.Substring(1, name.GetLength());
    return name;
}

void ComponentInstance::UpdatedRootComponentPath()
{
    // The old clone goes first, so when the path finds nothing this component ends up with no
    // clone rather than a stale one.
    DeleteClone();
    UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
    AsciiString const screenName = GetSourceScreenName();
    AsciiString const path = m_rootComponentPath.first->GetValue();
    manager->LoadScreen(screenName);
    // The screen has to be loaded before this lookup can find anything in it. If the manager finds
    // nothing, the path is tried again relative to this component.
    Component* source = manager->FindComponent(path);
    if (source == nullptr)
        source = GetComponent(path);
    // A whole screen is never copied into another.
    Component* clone = source != nullptr && !source->IsInstanceOf(ComponentScreen::GetTypeInfoStatic()) ? source->CloneComponent()
                                                                                                        : nullptr;
    if (clone != nullptr)
    {
        // The clone is switched on whatever the state of its source.
        clone->SetEnabled(true);
        clone->SetIsIncludedInSave(false);
        AddChild(clone, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        m_clone = clone;
        // The animation is started on this component, not on the clone, and only once the clone is
        // a child.
        PlayAnimation(m_playAnimationOnInstance.first->GetValue(), true);
    }
    // This waits until the cloning is over, because the source may belong to that screen. It also
    // runs when nothing was cloned.
    if (m_unloadSourceAfterClone.first->GetValue())
        manager->RemoveScreenDelayed(screenName);
}
