#pragma once

#include "ui/UserInterfaceManager.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/callbacks/ScriptEventPair.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UITestSupport
{

/// Stands in for the UI manager as host while it lives: keeps the keyframe-script and deferred
/// event queues (run by `RunQueues`, the way the manager runs them at the end of its scene
/// update), answers named callbacks from a table of canned responses and logs the calls; passes
/// everything else to the real manager.
class QueueingHost : public Vantle::QuoinUI::IUserInterfaceHost
{
public:
    QueueingHost();
    ~QueueingHost() override;

    /// The response of a callback name; names without one are unknown (Abort).
    void SetResponse(char const* name, Vantle::UIMessageResponse::UIMessageResponse response)
    {
        m_responses[name] = response;
    }
    /// Code to run for a callback name; its result is the callback's.
    void SetAction(char const* name, std::function<Vantle::UIMessageResponse::UIMessageResponse()> const& action)
    {
        m_actions[name] = action;
    }
    /// Each call as "name(p1,p2)".
    std::vector<std::string> const& Calls() const { return m_calls; }
    std::vector<Vantle::ScriptEventPair> const& ScriptEvents() const { return m_scriptEvents; }
    std::size_t DeferredEventCount() const { return m_deferredEvents.size(); }
    /// Keyframe scripts in passes (at most 16), then the deferred events; returns the passes made.
    int RunQueues();

    Vantle::UIMessageResponse::UIMessageResponse TriggerUICallback(
        Vantle::Component* caller, Vantle::AsciiString const& name,
        std::vector<Vantle::UICallback::Parameter> const& parameters) override;
    /// Keeps the callback (owned) and its name, in order.
    bool AddUICallback(Vantle::UICallback* callback) override
    {
        m_registered.emplace_back(callback);
        return true;
    }
    std::vector<std::unique_ptr<Vantle::UICallback>> const& Registered() const { return m_registered; }
    void AddScriptEventToQueue(Vantle::ScriptEventPair const& pair) override { m_scriptEvents.push_back(pair); }
    void AddTemporaryEventToQueue(std::unique_ptr<Vantle::UIDeferredEvent> event) override
    {
        m_deferredEvents.push_back(std::move(event));
    }

    Vantle::CriticalSection& GetUpdateSceneCriticalSection() override;
    bool IsSceneUpdateInProgress() const override;
    Vantle::Component* GetRootComponent() override;
    Vantle::Component* FindComponent(Vantle::Component* from, Vantle::AsciiString const& path) override;
    void DeleteComponent(Vantle::Component* component) override;
    void ComponentDeleting(Vantle::Component* component) override;
    void OnSceneGraphChanged() override;
    void RequestBringToFront(Vantle::Component* component) override;
    i32 GetLayerNumber(Vantle::AsciiString const& name) override;
    bool GetLayerName(i32 number, Vantle::AsciiString& name) override;
    void InvokeLater(Vantle::Delegate0<void> const& delegate) override;
    Vantle::Component* CreateComponent_Internal(Vantle::Component* parent,
                                                Vantle::ComponentInstantiationDefinition* node) override;
    Vantle::AsciiString GetComponentDirectory() override;
    Vantle::ComponentDefinition* LoadComponentDefinitionXML(Vantle::AsciiString const& typeName) override;
    Vantle::ComponentInstantiationDefinition* GetOrLoadStyle(Vantle::AsciiString const& styleName) override;
    bool SkuExists(Vantle::AsciiString const& name) override;
    Vantle::SkuDefinition* GetSkuDefinition(Vantle::AsciiString const& name) override;
    u32 GetSkuCount() override;

private:
    Vantle::UserInterfaceManager* m_manager;
    std::map<std::string, Vantle::UIMessageResponse::UIMessageResponse> m_responses;
    std::map<std::string, std::function<Vantle::UIMessageResponse::UIMessageResponse()>> m_actions;
    std::vector<std::string> m_calls;
    std::vector<Vantle::ScriptEventPair> m_scriptEvents;
    std::vector<std::unique_ptr<Vantle::UIDeferredEvent>> m_deferredEvents;
    std::vector<std::unique_ptr<Vantle::UICallback>> m_registered;
};

} // namespace UITestSupport
