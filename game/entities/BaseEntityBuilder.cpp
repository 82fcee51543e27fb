#include "BaseEntityBuilder.h"

#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/IEntity.h"
#include "gamecore/shapes/ABCollision2D.h"
#include "properties/GamePropertyManager.h"

#include <algorithm>
#include <string>

char const* const BaseEntityBuilder::kCommonPropertiesName = "CommonProperties";
char const* const BaseEntityBuilder::kDefaultTemplateName = "Default";

namespace
{
namespace BaseEntityBuilderLocal
{
char const* const kPropertyFolder = "properties/";
char const* const kPropertyFileExtension = ".xml";

GamePropertyContainer* AsContainer(GameProperty* property)
{
    return static_cast<GamePropertyContainer*>(GameProperty::TryCastTo(property, &GamePropertyContainer::TypeInfo));
}
} // namespace BaseEntityBuilderLocal
} // namespace

BaseEntityBuilder::BaseEntityBuilder(Vantle::AsciiString const& typeName, Vantle::AsciiString const& propertyTypeName,
                                     int poolSize, int growth)
    : m_propertyTypeName(propertyTypeName), m_collisionLists{&m_active}, m_initialising(false), m_typeName(typeName),
      m_loaded(false), m_manager(nullptr), m_growth(growth), m_poolSize(poolSize), m_updateEnabled(true),
      m_preUpdateEnabled(true), m_postUpdateEnabled(true), m_drawEnabled(true), m_preDrawEnabled(true),
      m_postDrawEnabled(true)
{
}

BaseEntityBuilder::~BaseEntityBuilder() = default;

void BaseEntityBuilder::DestroyAllEntities()
{
    for (IEntity* entity = m_active.GetFirst(); entity != m_active.GetLast(); entity = m_active.GetNext(entity))
    {
        entity->SetToDestroy();
    }
    RemoveDeadEntities();
}

void BaseEntityBuilder::LoadContent()
{
    m_loaded = true;
    LoadProperty();
    m_commonProperties = m_templates->AddContainer(Vantle::AsciiString(kCommonPropertiesName));
    GamePropertyManager* properties = GamePropertyManager::GetInstance();
    if (properties == nullptr || properties->GetBuilder(m_propertyTypeName._GetPtr()) == nullptr)
    {
        return;
    }
    m_templates->SetCreateChildrenOfType(m_propertyTypeName);
    if (GetPropertyTemplateCount() > 0)
    {
        return;
    }
    _GamePropertyPtr<GameProperty> fallback = properties->CreateGamePropertyOfType(m_propertyTypeName._GetPtr());
    if (!fallback)
    {
        return;
    }
    fallback->SetID(Vantle::AsciiString(kDefaultTemplateName));
    m_templates->AddProperty(fallback, false, -1);
}

void BaseEntityBuilder::UnLoadContent()
{
    m_loaded = false;
    m_commonProperties = nullptr;
    m_templates = nullptr;
}

void BaseEntityBuilder::Draw()
{
    if (!m_drawEnabled)
    {
        return;
    }
    for (IEntity* entity = m_active.GetFirst(); entity != m_active.GetLast(); entity = m_active.GetNext(entity))
    {
        entity->Draw();
        Vantle::ABCollision2D* shape = entity->GetCollisionShape();
        if (shape != nullptr)
        {
            shape->DrawDebug();
        }
    }
}

IEntity* BaseEntityBuilder::Create(EntitySpawnInfo* info)
{
    return Create(_GamePropertyPtr<GamePropertyContainer>(), info);
}

IEntity* BaseEntityBuilder::Create(EntitySpawnInfo* info, Vantle::AsciiString const& templateName)
{
    GamePropertyContainer* named = GetPropertyTemplate(templateName);
    // The common properties ask the main Create to choose a template.
    return Create(_GamePropertyPtr<GamePropertyContainer>(named != nullptr ? named : m_commonProperties.Get()), info);
}

IEntity* BaseEntityBuilder::Create(_GamePropertyPtr<GamePropertyContainer> property, EntitySpawnInfo* info)
{
    _GamePropertyPtr<GamePropertyContainer> const chosen = ChooseTemplate(property, info);
    if (!chosen && GetPropertyTemplateCount() > 0)
    {
        return nullptr;
    }
    IEntity* entity = TakeFromPool();
    if (entity == nullptr)
    {
        return nullptr;
    }
    m_inactive.Remove(entity);
    m_active.Add(entity);
    entity->SetActive();
    entity->PreInit();
    entity->SetProperty(chosen);
    // Restored rather than cleared: an Init may create an entity of this same type.
    bool const wasInitialising = m_initialising;
    m_initialising = true;
    entity->Init(info);
    m_initialising = wasInitialising;
    if (entity->IsSetToDestroy())
    {
        // Its Init decided it cannot live; the request was not queued while initialising.
        ReturnToPool(entity);
        return nullptr;
    }
    return entity;
}

_GamePropertyPtr<GamePropertyContainer> BaseEntityBuilder::ChooseTemplate(_GamePropertyPtr<GamePropertyContainer> property,
                                                                          EntitySpawnInfo* info)
{
    if (property && property != m_commonProperties)
    {
        return property;
    }
    if (GetPropertyTemplateCount() < 1)
    {
        return property;
    }
    GamePropertyContainer* chosen = nullptr;
    if (info != nullptr && !info->m_templateName.IsEmpty())
    {
        chosen = GetPropertyTemplate(info->m_templateName);
    }
    if (chosen == nullptr)
    {
        chosen = GetDefaultPropertyTemplate();
    }
    return _GamePropertyPtr<GamePropertyContainer>(chosen);
}

IEntity* BaseEntityBuilder::TakeFromPool()
{
    if (m_inactive.GetFirst() != nullptr)
    {
        return m_inactive.GetFirst();
    }
    if (m_growth > 0)
    {
        AddToPool(m_growth);
        return m_inactive.GetFirst();
    }
    if (!CanRecycle())
    {
        return nullptr;
    }
    for (IEntity* entity = m_active.GetFirst(); entity != m_active.GetLast(); entity = m_active.GetNext(entity))
    {
        if (!entity->CanBeRecycled())
        {
            continue;
        }
        // A queued request would end the reused entity's new life at the end of the frame, or,
        // once that life queued its own, end it twice and unlink it from the wrong list.
        if (entity->IsSetToDestroy())
        {
            UnRegisterDestroyRequest(entity);
        }
        entity->Destroy();
        m_active.Remove(entity);
        m_inactive.Add(entity);
        entity->SetInactive();
        entity->SetBuilder(this);
        return entity;
    }
    return nullptr;
}

void BaseEntityBuilder::ReturnToPool(IEntity* entity)
{
    entity->Destroy();
    entity->SetProperty(_GamePropertyPtr<GamePropertyContainer>());
    m_active.Remove(entity);
    m_inactive.Add(entity);
    entity->SetInactive();
    entity->SetBuilder(this);
}

void BaseEntityBuilder::RemoveDeadEntities()
{
    // By index: a Destroy may queue further requests for this builder, which this pass carries out too.
    for (size_t index = 0; index < m_destroyRequests.size(); ++index)
    {
        IEntity* entity = m_destroyRequests[index];
        // An entity already back in the pool must not be unlinked from the active list.
        if (!entity->IsActive())
        {
            continue;
        }
        ReturnToPool(entity);
    }
    m_destroyRequests.clear();
}

void BaseEntityBuilder::RegisterDestroyRequest(IEntity* entity)
{
    if (m_initialising)
    {
        return;
    }
    m_destroyRequests.push_back(entity);
}

void BaseEntityBuilder::UnRegisterDestroyRequest(IEntity* entity)
{
    auto const found = std::find(m_destroyRequests.begin(), m_destroyRequests.end(), entity);
    if (found != m_destroyRequests.end())
    {
        m_destroyRequests.erase(found);
    }
}

GamePropertyContainer* BaseEntityBuilder::GetPropertyTemplate(int index)
{
    if (!m_templates || index < 0 || index + 1 >= m_templates->GetSize())
    {
        return nullptr;
    }
    return BaseEntityBuilderLocal::AsContainer(m_templates->GetChild(index + 1).Get());
}

GamePropertyContainer* BaseEntityBuilder::GetPropertyTemplate(Vantle::AsciiString const& name)
{
    if (!m_templates)
    {
        return nullptr;
    }
    int const index = m_templates->FindChildIterator(name);
    if (index >= m_templates->GetSize())
    {
        return nullptr;
    }
    return BaseEntityBuilderLocal::AsContainer(m_templates->GetChild(index).Get());
}

int BaseEntityBuilder::GetPropertyTemplateCount()
{
    if (!m_templates)
    {
        return 0;
    }
    return std::max(m_templates->GetSize() - 1, 0);
}

GamePropertyContainer* BaseEntityBuilder::GetDefaultPropertyTemplate()
{
    GamePropertyContainer* named = GetPropertyTemplate(Vantle::AsciiString(kDefaultTemplateName));
    return named != nullptr ? named : GetPropertyTemplate(0);
}

void BaseEntityBuilder::AddToInactive(IEntity* entity)
{
    m_inactive.Add(entity);
    entity->SetInactive();
    entity->SetBuilder(this);
}

void BaseEntityBuilder::Remove(IEntity* entity)
{
    if (entity->IsActive())
    {
        m_active.Remove(entity);
        return;
    }
    m_inactive.Remove(entity);
}

void BaseEntityBuilder::LoadProperty()
{
    m_templates = GamePropertyContainer::NewContainer(m_typeName);
    m_templates->LoadFromXml(Vantle::AsciiString(GetPropertyFilePath(m_typeName._GetPtr()).c_str()));
}

std::string BaseEntityBuilder::GetPropertyFilePath(char const* typeName)
{
    return std::string(BaseEntityBuilderLocal::kPropertyFolder) + typeName + BaseEntityBuilderLocal::kPropertyFileExtension;
}
