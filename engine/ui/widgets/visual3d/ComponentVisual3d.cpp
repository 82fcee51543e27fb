/*
 * Places a visual by a game entity's transforms instead of by its parent in the screen, and pushes
 * the visual's world properties out to that entity. One transform query serves all instances,
 * while LinkWorldEntity gives a single instance its entity and target entries. From then on data
 * flows two ways: OnPropertyChanged copies a changed property outward, and Update marks the
 * transform dirty so that CalculateAbsoluteTransform asks the query again. The entity is held
 * weakly, and both directions check it before use.
 */
#include "ui/widgets/visual3d/ComponentVisual3d.h"

#include "definitions/properties/UIPropertyMapEntry.h"
#include "gamecore/EntityRegistry.h"
#include "ui/UserInterfaceManager.h"

namespace Vantle
{

static const u32 kVisual3dCategoryBits = 1;

// A function-local static is built on first use, so a query can be installed even during the
// static initialisation of another file.
static ComponentVisual3d::EntityTransformQuery& EntityTransformQueryStorage()
{
    static ComponentVisual3d::EntityTransformQuery s_query;
    return s_query;
}

UIComponentTypeInfo& ComponentVisual3d::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("ComponentVisual3d"), QuoinUI::GenerateCustomTypeId(),
                                          kVisual3dCategoryBits,
                                          UIComponentTypeInfo::TypeCapabilities{UIComponentTypeInfo::kCapabilityYes, 0},
                                          &Component::GetContracts, &ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, as every component class does.
static UIComponentTypeInfo& s_componentVisual3dTypeRegistration = ComponentVisual3d::GetTypeInfoStatic();

GameCore::GameCoreEntity* ComponentVisual3d::Builder::Create()
{
    return GameCore::Internal::CreateEntity<ComponentVisual3d>(ComponentVisual3d::GetTypeInfoStatic());
}

ComponentVisual3d::ComponentVisual3d()
    : m_linkedPosition(nullptr)
    , m_linkedAngles(nullptr)
    , m_linkedScale(nullptr)
{
    RegisterProperty(m_worldEntityPosition, "worldEntityPosition", _Vector3<float>(0.0f, 0.0f, 0.0f));
    RegisterProperty(m_worldEntityAngles, "worldEntityAngles", _Vector3<float>(0.0f, 0.0f, 0.0f));
    RegisterProperty(m_worldEntityScale, "worldEntityScale", _Vector3<float>(1.0f, 1.0f, 1.0f));
    SetTypeInfo(&GetTypeInfoStatic());
}

ComponentVisual3d::~ComponentVisual3d() = default;

void ComponentVisual3d::SetEntityTransformQuery(EntityTransformQuery const& query)
{
    // Replaces the query for every instance at once; an empty function puts them back on the plain
    // visual calculation.
    EntityTransformQueryStorage() = query;
}

void ComponentVisual3d::LinkWorldEntity(GameCore::GameCoreEntity* entity, UIPropertyMapEntry<_Vector3<float>>* position,
                                        UIPropertyMapEntry<_Vector3<float>>* angles,
                                        UIPropertyMapEntry<_Vector3<float>>* scale)
{
    // Linking only stores the targets. The current property values are not pushed here; each one
    // reaches the entity with its next change.
    m_linkedEntity = entity;
    m_linkedPosition = position;
    m_linkedAngles = angles;
    m_linkedScale = scale;
}

void ComponentVisual3d::OnPropertyChanged(UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    // The entries belong to the entity: once it is gone they are not touched.
    if (entry == nullptr || m_linkedEntity.Get() == nullptr)
        return;
    // Entries are told apart by address, and a null target simply leaves that one property
    // unmirrored.
    if (entry == m_worldEntityPosition.first && m_linkedPosition != nullptr)
        m_linkedPosition->SetValue(m_worldEntityPosition.first->GetCachedValue());
    else if (entry == m_worldEntityAngles.first && m_linkedAngles != nullptr)
        m_linkedAngles->SetValue(m_worldEntityAngles.first->GetCachedValue());
    else if (entry == m_worldEntityScale.first && m_linkedScale != nullptr)
        m_linkedScale->SetValue(m_worldEntityScale.first->GetCachedValue());
}

void ComponentVisual3d::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    // The entity may move without the UI knowing: the transform is recomputed every frame.
    MarkTransformDirty(false);
}

void ComponentVisual3d::CalculateAbsoluteTransform(UIComponentTransform const& parent,
                                                   UIComponentTransform const& local, UIComponentTransform& out)
{
    GameCore::GameCoreEntity* entity = m_linkedEntity.Get();
    EntityTransformQuery const& query = EntityTransformQueryStorage();
    UIComponentTransform first, second, third, fourth;
    // The order of the tests matters: calling an empty std::function throws, so the query is
    // tested before it is called.
    if (entity == nullptr || !query || !query(entity, first, second, third, fourth))
    {
        ComponentVisual::CalculateAbsoluteTransform(parent, local, out);
        return;
    }
    // Scaling by (1, -1, 1) flips only the vertical axis: a height of 5 becomes -5.
    UIComponentTransform const mirrorY(_Vector3<float>(0.0f, 0.0f, 0.0f), 0.0f, _Vector3<float>(1.0f, -1.0f, 1.0f));
    UIComponentTransform viewProjectionInverse;
    // Without a manager the inverse keeps its default-constructed value.
    if (UserInterfaceManager::IsInstanceValid())
        UserInterfaceManager::GetInstance()->GetViewProjectionInverse(viewProjectionInverse);
    // The parent transform is left out of this product; only the fallback above uses it.
    out = local * mirrorY * second * third * fourth * viewProjectionInverse;
}

} // namespace Vantle
