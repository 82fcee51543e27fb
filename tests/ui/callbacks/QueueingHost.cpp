/*
 * Answers UI callbacks from canned responses or test code, logs them, and holds queued script and
 * deferred events until a test asks for them to run. Construction installs the object as the UI
 * host and destruction gives that role back to the manager. Queued items arrive through the inline
 * methods of the class and wait for `RunQueues`, which takes scripts first. A callback triggered
 * by a running script comes in through `TriggerUICallback`. The remaining calls go on unchanged to
 * the manager.
 */
#include "ui/callbacks/QueueingHost.h"

namespace UITestSupport
{

using namespace Vantle;

// Bounds `RunQueues`: a script that queues itself again on each run would otherwise keep it
// looping forever.
static const int kMaxQueuePasses = 16;

QueueingHost::QueueingHost() : m_manager(UserInterfaceManager::GetInstance())
{
    QuoinUI::SetUserInterfaceHost(this);
}

QueueingHost::~QueueingHost()
{
    // The role goes to the manager, not to whichever host was installed before, so two of these
    // objects must not be nested.
    QuoinUI::SetUserInterfaceHost(m_manager);
}

int QueueingHost::RunQueues()
{
    int passes = 0;
    while (!m_scriptEvents.empty() && passes < kMaxQueuePasses)
    {
        std::vector<ScriptEventPair> working;
        // Swapping first lets a script queue further events while this batch is being walked: they
        // land in the emptied member and form the next pass. A script that requeues itself once
        // per run makes 16 passes and leaves one event waiting.
        working.swap(m_scriptEvents);
        for (ScriptEventPair& pair : working)
        {
            pair.Call();
            pair.Clear();
        }
        ++passes;
    }
    // Deferred events get a single round after the scripts. Whatever they queue in turn, of either
    // kind, stays for the next call.
    std::vector<std::unique_ptr<UIDeferredEvent>> events;
    events.swap(m_deferredEvents);
    for (auto& event : events)
        event->Invoke();
    return passes;
}

UIMessageResponse::UIMessageResponse QueueingHost::TriggerUICallback(Component*, AsciiString const& name,
                                                                     std::vector<UICallback::Parameter> const& parameters)
{
    std::string call = name._GetPtr();
    call += "(";
    for (std::size_t index = 0; index < parameters.size(); ++index)
        call += (index != 0 ? "," : "") + std::string(parameters[index].GetValue()._GetPtr());
    call += ")";
    // Logging comes before the action runs, so a nested script's calls follow the call that
    // started it, as in "Nest()" and then "B()".
    m_calls.push_back(call);
    auto action = m_actions.find(name._GetPtr());
    // An action wins over a canned response for the same name. It runs from its place in the map,
    // so it must not replace its own entry.
    if (action != m_actions.end())
        return action->second();
    auto found = m_responses.find(name._GetPtr());
    return found != m_responses.end() ? found->second : UIMessageResponse::Abort;
}

CriticalSection& QueueingHost::GetUpdateSceneCriticalSection()
{
    return m_manager->GetUpdateSceneCriticalSection();
}

bool QueueingHost::IsSceneUpdateInProgress() const
{
    return m_manager->IsSceneUpdateInProgress();
}

Component* QueueingHost::GetRootComponent()
{
    return m_manager->GetRootComponent();
}

Component* QueueingHost::FindComponent(Component* from, AsciiString const& path)
{
    return m_manager->FindComponent(from, path);
}

void QueueingHost::DeleteComponent(Component* component)
{
    m_manager->DeleteComponent(component);
}

void QueueingHost::ComponentDeleting(Component* component)
{
    m_manager->ComponentDeleting(component);
}

void QueueingHost::OnSceneGraphChanged()
{
    m_manager->OnSceneGraphChanged();
}

void QueueingHost::RequestBringToFront(Component* component)
{
    m_manager->RequestBringToFront(component);
}

i32 QueueingHost::GetLayerNumber(AsciiString const& name)
{
    return m_manager->GetLayerNumber(name);
}

bool QueueingHost::GetLayerName(i32 number, AsciiString& name)
{
    return m_manager->GetLayerName(number, name);
}

void QueueingHost::InvokeLater(Delegate0<void> const& delegate)
{
    m_manager->InvokeLater(delegate);
}

Component* QueueingHost::CreateComponent_Internal(Component* parent, ComponentInstantiationDefinition* node)
{
    return m_manager->CreateComponent_Internal(parent, node);
}

AsciiString QueueingHost::GetComponentDirectory()
{
    return m_manager->GetComponentDirectory();
}

ComponentDefinition* QueueingHost::LoadComponentDefinitionXML(AsciiString const& typeName)
{
    return m_manager->LoadComponentDefinitionXML(typeName);
}

ComponentInstantiationDefinition* QueueingHost::GetOrLoadStyle(AsciiString const& styleName)
{
    return m_manager->GetOrLoadStyle(styleName);
}

bool QueueingHost::SkuExists(AsciiString const& name)
{
    return m_manager->SkuExists(name);
}

SkuDefinition* QueueingHost::GetSkuDefinition(AsciiString const& name)
{
    return m_manager->GetSkuDefinition(name);
}

u32 QueueingHost::GetSkuCount()
{
    return m_manager->GetSkuCount();
}

} // namespace UITestSupport
