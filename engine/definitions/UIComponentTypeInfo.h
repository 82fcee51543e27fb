#pragma once

#include "core/base/Types.h"
#include "definitions/ComponentTypeNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"

#include <atomic>
#include <functional>
#include <set>

namespace Vantle
{

namespace GameCore
{
class GameCoreEntity;
namespace Entities
{
class IEntityBuilder;
} // namespace Entities
} // namespace GameCore

namespace QuoinUI
{
/// The next component type id: 1, 2, 3... in static-initialisation order (not stable between builds).
u32 GenerateCustomTypeId();
} // namespace QuoinUI

/// The static type record of one entity class: name, id, parent, builder and the precomputed
/// ancestor ids that make the is-a test one array read.
class UIComponentTypeInfo
{
public:
    static constexpr u32 kMaxInheritanceDepth = 40;
    static constexpr u32 kUninitialised = 0xFFFFFFFFu;
    /// Capability values: 1 yes, 3 the parent type decides, anything else no.
    static constexpr u32 kCapabilityYes = 1;
    static constexpr u32 kCapabilityFromParent = 3;

    typedef QuoinUI::Internal::IDString<QuoinUI::Internal::IDStringTableDefault> ContractName;

    /// Orders contract names by their interned string (equal names are one string).
    struct ContractNameLess
    {
        bool operator()(ContractName const& left, ContractName const& right) const
        {
            return std::less<void const*>()(&left.GetValue(), &right.GetValue());
        }
    };

    /// The contract names a class declares, in two sets; filled once by the class's callback.
    struct EntityContractSets
    {
        std::set<ContractName, ContractNameLess> m_first;
        std::set<ContractName, ContractNameLess> m_second;
    };

    struct TypeCapabilities
    {
        u32 m_doesUpdate;
        u32 m_doesDraw;
    };

    typedef void (*ContractsCallback)(EntityContractSets& sets);

    /// Registers the record with `ComponentBuilderManager`. Takes ownership of `builder`; a null
    /// builder makes the type abstract. `parent` is null for a root type.
    UIComponentTypeInfo(AsciiString const& typeName, u32 typeId, u32 ownTypeBits, TypeCapabilities capabilities,
                        ContractsCallback contracts, UIComponentTypeInfo* parent,
                        GameCore::Entities::IEntityBuilder* builder);
    ~UIComponentTypeInfo();
    UIComponentTypeInfo(UIComponentTypeInfo const&) = delete;
    UIComponentTypeInfo& operator=(UIComponentTypeInfo const&) = delete;

    /// Hands the record to the registry again; a no-op once it is registered.
    void Register();
    /// Computes depth, ancestor ids and bit field on first use; returns the depth.
    u32 InitInheritanceDepth();
    /// True when this type is `other` or derives from it (within the 40 stored levels).
    bool GetInheritsFrom(UIComponentTypeInfo& other);
    u32 GetInheritanceBitfield();
    /// A new entity from the builder; null for an abstract type.
    GameCore::GameCoreEntity* CreateNew() const;
    bool IsAbstract() const { return m_builder == nullptr; }
    bool DoesUpdate() const;
    bool DoesDraw() const;

    u32 GetTypeId() const { return m_typeId; }
    AsciiString const& GetTypeName() const { return m_typeName.GetValue(); }
    u32 GetOwnTypeBits() const { return m_ownTypeBits; }
    UIComponentTypeInfo* GetParent() const { return m_parent; }
    GameCore::Entities::IEntityBuilder* GetBuilder() const { return m_builder; }
    EntityContractSets const& GetContractSets() const { return m_contractSets; }
    /// The id stored at `depthIndex` (0 is the root type); 0 past the depth.
    u32 GetAncestorId(u32 depthIndex) const { return depthIndex < kMaxInheritanceDepth ? m_ancestorIds[depthIndex] : 0; }

private:
    u32 m_typeId;
    /// Published last, after the ancestor ids and bit field, so a reader that sees it initialised
    /// sees them too.
    std::atomic<u32> m_inheritanceDepth;
    u32 m_ancestorIds[kMaxInheritanceDepth];
    u32 m_inheritanceBitfield;
    QuoinUI::Internal::IDString<QuoinUI::Internal::ComponentTypeNameTable> m_typeName;
    u32 m_ownTypeBits;
    /// Not owning: records are statics that live until process exit.
    UIComponentTypeInfo* m_parent;
    GameCore::Entities::IEntityBuilder* m_builder;
    EntityContractSets m_contractSets;
    TypeCapabilities m_capabilities;
};

} // namespace Vantle
