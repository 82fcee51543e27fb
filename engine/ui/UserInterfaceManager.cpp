#include "ui/UserInterfaceManager.h"

#include "core/io/File.h"
#include "core/streams/XmlDocumentLoader.h"
#include "core/threads/WorkGroup.h"
#include "definitions/ComponentBuilderManager.h"
#include "definitions/IEntityBuilder.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCorePrefabReference.h"
#include "gamecore/SceneRootType.h"
#include "ui/callbacks/CRUDScript.h"
#include "ui/callbacks/UICallback.h"
#include "ui/callbacks/UIEventBase.h"
#include "ui/components/Component.h"
#include "ui/definitions/ComponentDefinition.h"
#include "ui/definitions/ComponentInstantiationDefinition.h"
#include "ui/definitions/UIDataNames.h"

#include <tinyxml.h>

#include <algorithm>

namespace Vantle
{

static char const* const kDefaultUIRootPath = "ui";
static char const* const kComponentFolder = "/components/";
static char const* const kStyleFolder = "/styles/";
static char const* const kStyleExtension = ".uistyle";
static char const* const kFallbackTypeName = "Component";
static const u32 kParamCountMask = 0xFFFFu;
static const u32 kParamMaxShift = 16;

UserInterfaceManager::UserInterfaceManager()
    : m_applicationUpdateMask(UIUpdateMask::UIUPDATEMASK_GAME), m_sceneUpdateInProgress(false), m_frameIndex(0),
      m_root(nullptr), m_uiRootPath(kDefaultUIRootPath), m_primarySku(nullptr), m_currentSku(&m_defaultSku)
{
    // The manager destroys its components at exit, which detaches them through the entity layer;
    // statics that detaching reads must be made first so that they are destroyed after it.
    GameCore::GameCorePrefabReference::GetEmptyInstance();
    QuoinUI::SetUserInterfaceHost(this);
    QuoinUI::SetSkuProvider(this);
    GameCore::Internal::SetDeferEntityDeletesQueries(Delegate0<bool>(),
                                                     Delegate0<bool>(this, &UserInterfaceManager::ShouldDeferDeletes));
    GameCore::Internal::UILayerHooks hooks;
    hooks.m_updateSceneLock = &m_updateSceneLock;
    hooks.m_componentType = &Component::GetTypeInfoStatic();
    hooks.m_createComponent = Delegate3<GameCore::GameCoreEntity*, GameCore::GameCoreEntity*, AsciiString const&,
                                        AsciiString const&>([this](GameCore::GameCoreEntity* parent, AsciiString const& type,
                                                                   AsciiString const& id) -> GameCore::GameCoreEntity* {
        Component* component =
            parent != nullptr && parent->IsInstanceOf(Component::GetTypeInfoStatic()) ? static_cast<Component*>(parent) : nullptr;
        return CreateComponent(component, type, id);
    });
    GameCore::Internal::SetUILayerHooks(hooks);
}

UserInterfaceManager::~UserInterfaceManager()
{
    GameCore::DestroyEntity(m_root);
    m_root = nullptr;
    for (auto& entry : m_templates)
        GameCore::DestroyEntity(entry.second);
    m_templates.clear();
    m_styles.clear();
    m_definitions.clear();
    GameCore::Internal::SetUILayerHooks(GameCore::Internal::UILayerHooks());
    GameCore::Internal::SetDeferEntityDeletesQueries(Delegate0<bool>(), Delegate0<bool>());
    QuoinUI::SetSkuProvider(nullptr);
    if (QuoinUI::GetUserInterfaceHost() == this)
        QuoinUI::SetUserInterfaceHost(nullptr);
}

UserInterfaceManager* UserInterfaceManager::GetInstance()
{
    static UserInterfaceManager s_instance;
    return &s_instance;
}

// ---------------------------------------------------------------------------------------------
// Update.

void UserInterfaceManager::Update(float frameTime)
{
    RunInvokeLaterQueue();
    UpdateScene(frameTime);
}

void UserInterfaceManager::RunInvokeLaterQueue()
{
    std::vector<Delegate0<void>> queued;
    {
        ScopedCriticalSection lock(m_invokeLaterLock);
        queued.swap(m_invokeLater);
    }
    for (Delegate0<void>& delegate : queued)
        delegate();
}

void UserInterfaceManager::InvokeLater(Delegate0<void> const& delegate)
{
    ScopedCriticalSection lock(m_invokeLaterLock);
    m_invokeLater.push_back(delegate);
}

SmartPtr<QuoinUI::Async::InvokeJob> UserInterfaceManager::InvokeAsync(
    QuoinUI::Async::InvokeJob::WorkDelegate const& work, QuoinUI::Async::InvokeJob::FinishedDelegate const& onFinished)
{
    SmartPtr<QuoinUI::Async::InvokeJob> job(new QuoinUI::Async::InvokeJob(work, onFinished));
    WorkGroup::GetInstance()->QueueJob(SmartPtr<Job>(job.Get()), false);
    return job;
}

void UserInterfaceManager::UpdateScene(float frameTime)
{
    {
        ScopedCriticalSection lock(m_updateSceneLock);
        ++m_frameIndex;
        m_sceneUpdateInProgress = true;
        Component* root = GetRootComponent();
        root->UpdateChangeTags();
        for (Component* screen = root->GetFirstChild(); screen != nullptr;)
        {
            Component* next = screen->GetNextSibling();
            UpdateComponent(screen, frameTime);
            screen = next;
        }
        m_sceneUpdateInProgress = false;
    }
    std::vector<Component*> bringToFront;
    bringToFront.swap(m_bringToFront);
    for (Component* component : bringToFront)
    {
        if (component->GetParent() != nullptr)
            component->GetParent()->MoveChildTo(component, Component::kNoIndex);
    }
    GameCore::Internal::FlushEntityDeleteQueue();
}

void UserInterfaceManager::UpdateComponent(Component* component, float frameTime)
{
    if (component->IsMarkedForDeletion() || !component->IsEnabled() || !component->HeapCheck())
        return;
    // A subtree being rebuilt under a modify ticket is left alone until the ticket is dropped.
    if (component->HoldsModifyTicket())
        return;
    if (!component->GetFinishedLoading())
        component->FinishLoading(true);
    if (component->IsUpdating())
        component->Update(frameTime);
    for (Component* child = component->GetFirstChild(); child != nullptr;)
    {
        Component* next = child->GetNextSibling();
        UpdateComponent(child, frameTime);
        child = next;
    }
}

void UserInterfaceManager::DrawSocialOverlay()
{
}

void UserInterfaceManager::DrawComponentBounds()
{
}

// ---------------------------------------------------------------------------------------------
// Components.

Component* UserInterfaceManager::GetRootComponent()
{
    if (m_root == nullptr)
    {
        m_root = GameCore::Internal::CreateEntity<Component>(Component::GetTypeInfoStatic());
        m_root->SetId(AsciiString(GameCore::SceneRootType::ToRootNodeIdString(GameCore::SceneRootType::SCENEROOTTYPE_SCREEN).c_str()));
        // Input reaches a component only when every ancestor takes it.
        m_root->SetIsInputEnabled(true);
    }
    return m_root;
}

bool UserInterfaceManager::ShouldDeferDeletes() const
{
    return m_sceneUpdateInProgress || UIEventBase::s_callingDepth > 0 || QuoinUI::CRUDScript::s_stackDepth > 0;
}

void UserInterfaceManager::DeleteComponent(Component* component)
{
    if (component == nullptr || component == m_root)
        return;
    GameCore::DestroyEntity(component);
}

void UserInterfaceManager::ComponentDeleting(Component* component)
{
    m_bringToFront.erase(std::remove(m_bringToFront.begin(), m_bringToFront.end(), component), m_bringToFront.end());
}

void UserInterfaceManager::RequestBringToFront(Component* component)
{
    if (component == nullptr)
        return;
    ComponentDeleting(component);
    m_bringToFront.push_back(component);
}

i32 UserInterfaceManager::GetLayerNumber(AsciiString const&)
{
    // The project's draw layers arrive with the project file; until then every name inherits.
    return -1;
}

bool UserInterfaceManager::GetLayerName(i32, AsciiString&)
{
    return false;
}

Component* UserInterfaceManager::FindComponent(Component* from, AsciiString const& path)
{
    return from != nullptr ? from->GetComponent(path) : nullptr;
}

GameCore::Entities::IEntityBuilder* UserInterfaceManager::GetBuilderForComponentType(AsciiString const& typeName)
{
    GameCore::Entities::IEntityBuilder* builder = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(typeName);
    if (builder != nullptr)
        return builder;
    ComponentDefinition* definition = LoadComponentDefinitionXML(typeName);
    for (ComponentDefinition* base = definition != nullptr ? definition->GetParent() : nullptr; base != nullptr;
         base = base->GetParent())
    {
        builder = QuoinUI::ComponentBuilderManager::GetInstance().GetBuilder(base->GetName().GetValue());
        if (builder != nullptr)
            return builder;
    }
    return nullptr;
}

Component* UserInterfaceManager::GetOrCreateTemplate(AsciiString const& typeName)
{
    ScopedCriticalSection lock(m_templateLock);
    TypeName key(typeName);
    for (auto const& entry : m_templates)
    {
        if (entry.first.Equals(key))
            return entry.second;
    }
    GameCore::Entities::IEntityBuilder* builder = GetBuilderForComponentType(typeName);
    if (builder == nullptr)
        return nullptr;
    GameCore::GameCoreEntity* entity = builder->Create();
    if (entity == nullptr || !entity->IsInstanceOf(Component::GetTypeInfoStatic()))
    {
        GameCore::DestroyEntity(entity);
        return nullptr;
    }
    Component* created = static_cast<Component*>(entity);
    // Listed before its definition applies: a definition whose inner components are of its own
    // type then gets this unfinished template instead of building templates without end.
    m_templates.emplace_back(key, created);
    created->SetDefinition(LoadComponentDefinitionXML(typeName));
    return created;
}

Component* UserInterfaceManager::CreateComponent(AsciiString const& typeName)
{
    Component* source = GetOrCreateTemplate(typeName);
    if (source == nullptr)
        source = GetOrCreateTemplate(AsciiString(kFallbackTypeName));
    return source != nullptr ? source->CloneComponent() : nullptr;
}

Component* UserInterfaceManager::CreateComponent(Component* parent, AsciiString const& typeName, AsciiString const& id)
{
    if (GetBuilderForComponentType(typeName) == nullptr)
        return nullptr;
    Component* component = CreateComponent(typeName);
    if (component == nullptr)
        return nullptr;
    component->SetId(id);
    if (parent != nullptr)
        parent->AddChild(component, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    return component;
}

Component* UserInterfaceManager::CreateComponent_Internal(Component* parent, ComponentInstantiationDefinition* node)
{
    if (node == nullptr)
        return nullptr;
    Component* component = CreateComponent(node->GetTypeName().GetValue());
    if (component == nullptr)
        return nullptr;
    component->SetIsDefinitionChild(node->IsTemplateChild());
    component->SetId(node->GetId().GetValue());
    for (ComponentInstantiationDefinition* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        CreateComponent_Internal(component, child);
    component->SetLoadedData(node);
    component->SetPropertyValuesFromLoadedData(false, true);
    component->PostCreate();
    component->SetLoadedData(nullptr);
    if (parent != nullptr)
        parent->AddChild(component, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    return component;
}

void UserInterfaceManager::AddUICallback(UICallback* callback)
{
    if (callback == nullptr)
        return;
    std::unique_ptr<UICallback> owned(callback);
    AsciiString name = callback->GetName();
    for (auto const& existing : m_callbacks)
    {
        if (existing->GetName().Equals(name))
            return;
    }
    m_callbacks.push_back(std::move(owned));
}

UIMessageResponse::UIMessageResponse UserInterfaceManager::TriggerUICallback(
    Component*caller, AsciiString const& name, std::vector<UICallback::Parameter> const& parameters)
{
    for (auto const& callback : m_callbacks)
    {
        if (!callback->GetName().Equals(name))
            continue;
        u32 bounds = callback->NumParams();
        u32 minimum = bounds & kParamCountMask;
        u32 maximum = (bounds >> kParamMaxShift) & kParamCountMask;
        u32 count = static_cast<u32>(parameters.size());
        if ((minimum != kParamCountMask && count < minimum) || (maximum != kParamCountMask && count > maximum))
            return UIMessageResponse::Abort;
        return callback->Call(caller, parameters);
    }
    return UIMessageResponse::Abort;
}

// ---------------------------------------------------------------------------------------------
// Definitions and styles.

AsciiString UserInterfaceManager::GetComponentDirectory()
{
    AsciiString directory(m_uiRootPath);
    directory.Append(kComponentFolder);
    return directory;
}

ComponentDefinition* UserInterfaceManager::RegisterComponentDefinition(TypeName const& typeName)
{
    ScopedCriticalSection lock(m_componentDefinitionLock);
    for (auto const& entry : m_definitions)
    {
        if (entry.first.Equals(typeName))
            return entry.second.get();
    }
    ComponentDefinition* definition = new ComponentDefinition();
    definition->SetName(typeName);
    m_definitions.emplace_back(typeName, std::unique_ptr<ComponentDefinition>(definition));
    return definition;
}

ComponentDefinition* UserInterfaceManager::GetDefinition(AsciiString const& typeName)
{
    ScopedCriticalSection lock(m_componentDefinitionLock);
    TypeName key(typeName);
    for (auto const& entry : m_definitions)
    {
        if (entry.first.Equals(key))
            return entry.second.get();
    }
    return nullptr;
}

u32 UserInterfaceManager::GetDefinitionCount()
{
    ScopedCriticalSection lock(m_componentDefinitionLock);
    return static_cast<u32>(m_definitions.size());
}

ComponentDefinition* UserInterfaceManager::LoadComponentDefinitionXML(AsciiString const& typeName)
{
    if (typeName.IsEmpty())
        return nullptr;
    ScopedCriticalSection lock(m_componentDefinitionLock);
    ComponentDefinition* definition = RegisterComponentDefinition(TypeName(typeName));
    if (!definition->IsLoaded() && !definition->IsLoading())
        definition->LoadFromXML();
    return definition;
}

ComponentInstantiationDefinition* UserInterfaceManager::GetOrLoadStyle(AsciiString const& styleName)
{
    if (!QuoinUI::UIDataNames::IsPlainFileName(styleName))
        return nullptr;
    ScopedCriticalSection lock(m_styleLock);
    QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> key(styleName);
    for (auto const& entry : m_styles)
    {
        if (entry.first.Equals(key))
            return entry.second.get();
    }
    AsciiString path(m_uiRootPath);
    path.Append(kStyleFolder);
    path.Append(styleName);
    path.Append(kStyleExtension);
    TiXmlDocument document;
    if (!File::Exists(path._GetPtr()) || !XmlDocumentLoader::LoadFile(document, path._GetPtr()))
        return nullptr;
    std::unique_ptr<ComponentInstantiationDefinition> style(ComponentInstantiationDefinition::New());
    if (!style->LoadFromXml(document.FirstChildElement(), false))
        return nullptr;
    m_styles.emplace_back(key, std::move(style));
    return m_styles.back().second.get();
}

// ---------------------------------------------------------------------------------------------
// SKUs.

void UserInterfaceManager::SetSkus(std::vector<SkuDefinition> const& skus, AsciiString const& primaryName,
                                   AsciiString const& currentName)
{
    m_skus.clear();
    for (SkuDefinition const& sku : skus)
    {
        m_skus.emplace_back(new SkuDefinition(sku));
        m_skus.back()->SetIndex(static_cast<i32>(m_skus.size() - 1));
    }
    for (auto& sku : m_skus)
    {
        AsciiString const& fallback = sku->GetFallbackName();
        SkuDefinition* resolved = nullptr;
        if (fallback.EqualsI(m_defaultSku.GetName()))
            resolved = &m_defaultSku;
        for (auto& other : m_skus)
        {
            if (resolved == nullptr && other->GetName().EqualsI(fallback))
                resolved = other.get();
        }
        sku->SetFallback(resolved);
    }
    m_primarySku = nullptr;
    for (auto& sku : m_skus)
    {
        if (!primaryName.IsEmpty() && sku->GetName().EqualsI(primaryName))
            m_primarySku = sku.get();
    }
    m_currentSku = GetSkuDefinition(currentName);
}

bool UserInterfaceManager::SkuExists(AsciiString const& name)
{
    if (name.EqualsI(m_defaultSku.GetName()))
        return true;
    for (auto const& sku : m_skus)
    {
        if (sku->GetName().EqualsI(name))
            return true;
    }
    return false;
}

SkuDefinition* UserInterfaceManager::GetSkuDefinition(AsciiString const& name)
{
    for (auto const& sku : m_skus)
    {
        if (sku->GetName().EqualsI(name))
            return sku.get();
    }
    return &m_defaultSku;
}

void UserInterfaceManager::AddStringTable(const char* name, StringTable* table)
{
    if (name == nullptr || table == nullptr)
    {
        return;
    }
    m_stringTables.emplace(name, table);
}

StringTable* UserInterfaceManager::GetStringTable(const char* name) const
{
    if (name == nullptr)
    {
        return nullptr;
    }
    const std::map<std::string, StringTable*>::const_iterator found = m_stringTables.find(name);
    return found != m_stringTables.end() ? found->second : nullptr;
}

void UserInterfaceManager::RemoveStringTable(const char* name)
{
    if (name != nullptr)
    {
        m_stringTables.erase(name);
    }
}

} // namespace Vantle
