/*
 * Builds the type record for the asset metadata base and gives each instance a path property that
 * the editor shows as read-only. The record and the property definition are function-local
 * statics, made on first use and shared by all instances. The constructor sets the type, enters
 * the property into the entity's own map and then stores the path in that entry.
 */
#include "gamecore/metadata/EntityAssetBase.h"

#include "gamecore/EntityRegistry.h"
#include "gamecore/annotations/PropertyAnnotations.h"
#include "gamecore/metadata/MetaDataProperty.h"

namespace Vantle
{
namespace GameCore
{
namespace MetaData
{

static const u32 kAssetCategoryBits = 1;
static char const* const kAssetPathPropertyName = "AssetPath";
static char const* const kReadOnlyCategory = "ReadOnly";
static char const* const kAssetContract = "EntityAsset";

static MetaDataProperty<AsciiString> const& GetAssetPathProperty()
{
    using namespace PropertyAnnotations;
    Abstract::AbstractAnnotation none;
    static MetaDataProperty<AsciiString> const s_property(
        kAssetPathPropertyName, AsciiString(),
        UIPropertyEditorHeader(Category(kReadOnlyCategory), Editable(false), none, none, none, none, none, none, none,
                               none));
    return s_property;
}

UIComponentTypeInfo& EntityAssetBase::GetTypeInfoStatic()
{
    // Fetching the parent's record through its getter builds that record first, whatever order the
    // source files are initialised in.
    static UIComponentTypeInfo s_typeInfo(AsciiString("EntityAssetBase"), QuoinUI::GenerateCustomTypeId(),
                                          kAssetCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &EntityAssetBase::GetContracts, &GameCoreEntity::GetTypeInfoStatic(),
                                          new Builder());
    return s_typeInfo;
}

// Forces the record to be built during static initialisation instead of at the first instance.
static UIComponentTypeInfo& s_entityAssetBaseTypeRegistration = EntityAssetBase::GetTypeInfoStatic();

void EntityAssetBase::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_first.insert(UIComponentTypeInfo::ContractName(kAssetContract));
    sets.m_second.insert(UIComponentTypeInfo::ContractName(kAssetContract));
}

GameCoreEntity* EntityAssetBase::Builder::Create()
{
    return Internal::CreateEntity<EntityAssetBase>(EntityAssetBase::GetTypeInfoStatic(), AsciiString());
}

EntityAssetBase::EntityAssetBase(AsciiString const& path) : m_assetPath(nullptr)
{
    // A derived constructor sets its own record after this one, so the most derived type wins.
    SetTypeInfo(&GetTypeInfoStatic());
    m_assetPath = GetAssetPathProperty().EnterInto(GetPropertyMap());
    // The default was backed up inside EnterInto, before this call, so a reset goes back to the
    // default and not to this path.
    if (m_assetPath != nullptr)
        m_assetPath->SetValue(path);
}

EntityAssetBase::~EntityAssetBase() = default;

bool EntityAssetBase::HandlesExtension(char const*) const
{
    return false;
}

} // namespace MetaData
} // namespace GameCore
} // namespace Vantle
