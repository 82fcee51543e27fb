#pragma once

#include "gamecore/GameCoreEntity.h"

namespace Vantle
{
namespace GameCore
{
namespace MetaData
{

/// Describes one asset file for an asset editor: the base holds the asset's path; subclasses add
/// what their kind of file carries. A registered entity type, so entity files may hold it.
class EntityAssetBase : public GameCoreEntity
{
public:
    class Builder;

    /// The type record ("EntityAssetBase").
    static UIComponentTypeInfo& GetTypeInfoStatic();
    /// Adds the contract "EntityAsset" to both contract sets.
    static void GetContracts(UIComponentTypeInfo::EntityContractSets& sets);

    explicit EntityAssetBase(AsciiString const& path);
    ~EntityAssetBase() override;

    /// Whether this kind of metadata describes files with the extension (dot included).
    virtual bool HandlesExtension(char const* extension) const;
    /// Fills the metadata's properties from the asset file itself.
    virtual void CreateDefaultProperties() {}

    /// The "AssetPath" entry; the property map owns it.
    UIPropertyMapEntry<AsciiString>* GetAssetPathEntry() const { return m_assetPath; }

private:
    UIPropertyMapEntry<AsciiString>* m_assetPath;
};

class EntityAssetBase::Builder : public Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("EntityAssetBase") {}
    GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &EntityAssetBase::GetTypeInfoStatic(); }
};

} // namespace MetaData
} // namespace GameCore
} // namespace Vantle
