#pragma once

#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "definitions/ComponentTypeNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/properties/SkuDefinition.h"
#include "definitions/properties/SkuLookup.h"
#include "ui/UIUpdateMask.h"
#include "ui/callbacks/IUserInterfaceHost.h"
#include "ui/components/InvokeJob.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantle
{

class Component;
class ComponentDefinition;
class ComponentInstantiationDefinition;
class StringTable;
class UICallback;

namespace GameCore
{
namespace Entities
{
class IEntityBuilder;
} // namespace Entities
} // namespace GameCore

/// The UI manager: the root of every screen, the component definitions, type templates and style
/// sets components are made from, the SKUs in force, the scene update and the invoke-later queue.
/// Main thread, except where a method says otherwise.
class UserInterfaceManager : public QuoinUI::IUserInterfaceHost, public QuoinUI::ISkuProvider
{
public:
    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentTypeNameTable> TypeName;

    UserInterfaceManager();
    ~UserInterfaceManager() override;
    UserInterfaceManager(UserInterfaceManager const&) = delete;
    UserInterfaceManager& operator=(UserInterfaceManager const&) = delete;

    /// The one instance, made on first use.
    static UserInterfaceManager* GetInstance();

    /// Which layers update and draw: 1 while the game runs, 2 in the overlay mode.
    void SetApplicationUpdateMask(UIUpdateMask::Type mask) { m_applicationUpdateMask = mask; }
    UIUpdateMask::Type GetApplicationUpdateMask() const { return m_applicationUpdateMask; }

    /// Runs the queued main-thread steps, then the scene update, then the deferred deletions.
    void Update(float frameTime);
    /// Walks the screens depth first, parent before children, finishing and updating the enabled
    /// components; deletions asked for meanwhile wait until it ends.
    void UpdateScene(float frameTime);
    /// Draws the overlay's social layer.
    void DrawSocialOverlay();
    /// Draws the bounds of the UI components.
    void DrawComponentBounds();
    i64 GetFrameIndex() const { return m_frameIndex; }

    // Project settings.

    /// The folder under which "components/" and "styles/" lie; a relative path of the bundle.
    void SetUIRootPath(AsciiString const& path) { m_uiRootPath = path; }
    AsciiString const& GetUIRootPath() const { return m_uiRootPath; }
    /// Replaces the project's SKUs; fallbacks are resolved by name, the primary and current SKUs
    /// are found by name (the default SKU when unknown).
    void SetSkus(std::vector<SkuDefinition> const& skus, AsciiString const& primaryName, AsciiString const& currentName);

    // Components.

    /// A clone of the type's cached template (the fallback type "Component" for an unknown type);
    /// null when no template can be made.
    Component* CreateComponent(AsciiString const& typeName);
    /// Creates a component of a registered type with the id under the parent; null for an
    /// unregistered type.
    Component* CreateComponent(Component* parent, AsciiString const& typeName, AsciiString const& id);
    /// The builder of the type, else of the nearest base definition that has one.
    GameCore::Entities::IEntityBuilder* GetBuilderForComponentType(AsciiString const& typeName);
    /// Registers a global callback, owned by the manager; a name already registered keeps its
    /// first callback (the new one is deleted).
    void AddUICallback(UICallback* callback);
    /// Queues slow work on the work group; its finished step runs here during an update.
    SmartPtr<QuoinUI::Async::InvokeJob> InvokeAsync(QuoinUI::Async::InvokeJob::WorkDelegate const& work,
                                                    QuoinUI::Async::InvokeJob::FinishedDelegate const& onFinished);
    /// The component the path names from the component; null when nothing matches.
    Component* FindComponent(Component* from, AsciiString const& path);

    // Definitions.

    /// The definition registered for the name, registering an empty one when there is none. Any thread.
    ComponentDefinition* RegisterComponentDefinition(TypeName const& typeName);
    /// The registered definition, or null. Any thread.
    ComponentDefinition* GetDefinition(AsciiString const& typeName);
    /// How many definitions are registered. Any thread.
    u32 GetDefinitionCount();

    // The host interface.

    UIMessageResponse::UIMessageResponse TriggerUICallback(Component* caller, AsciiString const& name,
                                                           std::vector<UICallback::Parameter> const& parameters) override;
    CriticalSection& GetUpdateSceneCriticalSection() override { return m_updateSceneLock; }
    bool IsSceneUpdateInProgress() const override { return m_sceneUpdateInProgress; }
    Component* GetRootComponent() override;
    void DeleteComponent(Component* component) override;
    void ComponentDeleting(Component* component) override;
    void OnSceneGraphChanged() override {}
    void RequestBringToFront(Component* component) override;
    i32 GetLayerNumber(AsciiString const& name) override;
    bool GetLayerName(i32 number, AsciiString& name) override;
    /// Any thread.
    void InvokeLater(Delegate0<void> const& delegate) override;
    Component* CreateComponent_Internal(Component* parent, ComponentInstantiationDefinition* node) override;
    AsciiString GetComponentDirectory() override;
    /// Any thread.
    ComponentDefinition* LoadComponentDefinitionXML(AsciiString const& typeName) override;
    /// Any thread.
    ComponentInstantiationDefinition* GetOrLoadStyle(AsciiString const& styleName) override;
    bool SkuExists(AsciiString const& name) override;
    SkuDefinition* GetSkuDefinition(AsciiString const& name) override;
    u32 GetSkuCount() override { return static_cast<u32>(m_skus.size()); }

    // The SKU provider.

    SkuDefinition* GetDefaultSkuDefinition() override { return &m_defaultSku; }
    SkuDefinition* GetCurrentSkuDefinition() override { return m_currentSku; }
    SkuDefinition* GetPrimarySkuDefinition() override { return m_primarySku; }

    /// Registers a table (not owned; it outlives its registration) under a name; a name
    /// already registered keeps its first table.
    void AddStringTable(const char* name, StringTable* table);
    /// The table registered under the name, or null; never loads.
    StringTable* GetStringTable(const char* name) const;
    /// Forgets the table of that name.
    void RemoveStringTable(const char* name);

private:
    void UpdateComponent(Component* component, float frameTime);
    bool ShouldDeferDeletes() const;
    Component* GetOrCreateTemplate(AsciiString const& typeName);
    void RunInvokeLaterQueue();

    UIUpdateMask::Type m_applicationUpdateMask;
    /// Held while the scene updates and while event listeners run; taken after the entity lock.
    CriticalSection m_updateSceneLock;
    bool m_sceneUpdateInProgress;
    i64 m_frameIndex;
    /// Owned; destroyed with the manager.
    Component* m_root;
    AsciiString m_uiRootPath;
    SkuDefinition m_defaultSku;
    std::vector<std::unique_ptr<SkuDefinition>> m_skus;
    /// Not owned: entries of m_skus, or the default SKU.
    SkuDefinition* m_primarySku;
    SkuDefinition* m_currentSku;
    /// Guards the definition registry; recursive, because loading a definition loads its base.
    CriticalSection m_componentDefinitionLock;
    std::vector<std::pair<TypeName, std::unique_ptr<ComponentDefinition>>> m_definitions;
    /// Guards the type templates.
    CriticalSection m_templateLock;
    /// Owned: destroyed with the manager.
    std::vector<std::pair<TypeName, Component*>> m_templates;
    /// Guards the style cache; screens loading on workers read styles.
    CriticalSection m_styleLock;
    std::vector<std::pair<QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault>,
                          std::unique_ptr<ComponentInstantiationDefinition>>>
        m_styles;
    std::vector<std::unique_ptr<UICallback>> m_callbacks;
    /// Guards the invoke-later queue, which worker threads append to.
    CriticalSection m_invokeLaterLock;
    std::vector<Delegate0<void>> m_invokeLater;
    /// Not owned: a component leaves the queue when it is deleted.
    std::vector<Component*> m_bringToFront;
    /// Not owned: each table outlives its registration.
    std::map<std::string, StringTable*> m_stringTables;
};

} // namespace Vantle
