#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "ui/callbacks/UICallback.h"
#include "ui/callbacks/UIDeferredEvent.h"
#include "uimath/UIMessageResponse.h"

#include <memory>
#include <vector>

namespace Vantle
{

class Component;
class ComponentDefinition;
class ComponentInstantiationDefinition;
class CriticalSection;
class ScriptEventPair;
class SkuDefinition;
class UIMessage;

namespace QuoinUI
{

/// What the component tree, its events and its definitions ask of the UI manager, which sits
/// above them. The UI manager installs itself with `SetUserInterfaceHost`; without a host the
/// callers behave as the UI manager's absence asks (no root, nothing deferred, nothing loaded).
class IUserInterfaceHost
{
public:
    virtual ~IUserInterfaceHost() {}

    /// Runs the named callback for the caller: Abort when it is unknown or the parameter count
    /// is out of bounds.
    virtual UIMessageResponse::UIMessageResponse TriggerUICallback(Component* caller, AsciiString const& name,
                                                                   std::vector<UICallback::Parameter> const& parameters) = 0;
    /// Held while the scene updates and while event listeners run.
    virtual CriticalSection& GetUpdateSceneCriticalSection() = 0;
    virtual bool IsSceneUpdateInProgress() const = 0;
    /// The root of every screen ("$ROOT_Screen$").
    virtual Component* GetRootComponent() = 0;
    /// The component the path names from `from` ("this", "parent", "parentscreen", "parentRoot",
    /// else below `from`, then below the root); null when nothing matches.
    virtual Component* FindComponent(Component* from, AsciiString const& path) = 0;
    /// Detaches and destroys the component, or marks it and defers while updates, drawing,
    /// events or scripts run.
    virtual void DeleteComponent(Component* component) = 0;
    /// Forgets the component in the focus, touch and deferred-call bookkeeping.
    virtual void ComponentDeleting(Component* component) = 0;
    virtual void OnSceneGraphChanged() = 0;
    virtual void RequestBringToFront(Component* component) = 0;
    /// -1 for "< use parent >" and unknown names.
    virtual i32 GetLayerNumber(AsciiString const& name) = 0;
    /// Whether a layer of that number exists, and its name.
    virtual bool GetLayerName(i32 number, AsciiString& name) = 0;
    /// Runs the delegate on the main thread during the next UI update.
    virtual void InvokeLater(Delegate0<void> const& delegate) = 0;
    /// Creates the component of the node and its children under the parent; null when the
    /// node's type cannot be built.
    virtual Component* CreateComponent_Internal(Component* parent, ComponentInstantiationDefinition* node) = 0;
    /// The UI root path followed by "/components/".
    virtual AsciiString GetComponentDirectory() = 0;
    /// The registered definition of the type, loaded when it can be; null only for an empty name.
    virtual ComponentDefinition* LoadComponentDefinitionXML(AsciiString const& typeName) = 0;
    /// The style set of that name, loaded on first use; null when it cannot be read.
    virtual ComponentInstantiationDefinition* GetOrLoadStyle(AsciiString const& styleName) = 0;
    /// The name is the default SKU's (ignoring case) or a project SKU's.
    virtual bool SkuExists(AsciiString const& name) = 0;
    /// The SKU of that name; the default SKU for an unknown name.
    virtual SkuDefinition* GetSkuDefinition(AsciiString const& name) = 0;
    /// The number of project SKUs, the default SKU not counted.
    virtual u32 GetSkuCount() = 0;
    /// Registers a global callback, owned by the host from then on; true when stored. A name
    /// already registered keeps its first callback and the new object stays the caller's.
    virtual bool AddUICallback(UICallback* callback) = 0;
    /// Queues a keyframe event's script to run at the end of the scene update (`ScriptEventPair::
    /// Call`, at most 16 passes per update). A host without the queue drops it.
    virtual void AddScriptEventToQueue(ScriptEventPair const&) {}
    /// Queues an event to raise at the end of the scene update, after the keyframe scripts, and to
    /// delete afterwards. A host without the queue deletes it unrun.
    virtual void AddTemporaryEventToQueue(std::unique_ptr<UIDeferredEvent>) {}
    /// Broadcasts the message to the UI's message listeners: false when one of them stopped it. A
    /// host without listeners lets every message through.
    virtual bool PostUIMessage(UIMessage const&) { return true; }
    /// And-ed with each component's effective update mask; input reaches only components that
    /// share a bit with it. A host without masks passes every component.
    virtual u32 GetUpdateMask() const { return 0xFFFFFFFFu; }
    /// Whether the screen is left out of this frame's update (and so of input and focus).
    virtual bool ShouldSkipUpdateScreen(Component*) const { return false; }
    /// Gives the component the input focus (null drops it), as the focus rules allow. A host
    /// without focus keeps none.
    virtual void RequestComponentFocus(Component*) {}
    /// Drops the focus when the component holds it.
    virtual void RequestComponentDropFocus(Component*) {}
    /// The component holding the input focus, or null.
    virtual Component* GetFocusedComponent() const { return nullptr; }
    /// The size of the screen in UI units; zero without a screen.
    virtual _Vector2<float> GetScreenSize() const { return _Vector2<float>(0.0f, 0.0f); }
    /// Plays a UI sound on the host's voices. A host without sounds plays nothing.
    virtual void PlayUISound(AsciiString const&) {}
    /// Stops the first playing UI sound of that name, or every one with stopAll.
    virtual void StopUISound(AsciiString const&, bool) {}
};

/// Installs (or, with null, removes) the host.
void SetUserInterfaceHost(IUserInterfaceHost* host);
/// The installed host, or null.
IUserInterfaceHost* GetUserInterfaceHost();
/// Hands a callback the caller does not keep to the host; deletes it when there is no host or
/// the name is taken. True when stored.
bool AddUICallbackOrDelete(IUserInterfaceHost* host, std::unique_ptr<UICallback> callback);

} // namespace QuoinUI
} // namespace Vantle
