/*
 * Keeps the runtime record of an entity class and answers is-a, capability and creation queries
 * from it. A record registers itself with ComponentBuilderManager during construction, while its
 * ancestor data waits for the first inheritance query, which walks the parent pointers under one
 * lock shared by all records. Later is-a tests read the stored ids, whereas DoesUpdate and
 * DoesDraw walk the parents on each call.
 */
#include "definitions/UIComponentTypeInfo.h"

#include "core/base/CriticalSection.h"
#include "definitions/ComponentBuilderManager.h"
#include "definitions/IEntityBuilder.h"

namespace
{
namespace UIComponentTypeInfoLocal
{
// Starting at 1 leaves 0 free to mark an unused ancestor slot.
const u32 kFirstCustomTypeId = 1;

Vantle::CriticalSection& InheritanceLock()
{
    static Vantle::CriticalSection s_lock;
    return s_lock;
}
} // namespace UIComponentTypeInfoLocal
} // namespace

namespace Vantle
{

namespace QuoinUI
{
u32 GenerateCustomTypeId()
{
    static std::atomic<u32> customTypeId(UIComponentTypeInfoLocal::kFirstCustomTypeId);
    return customTypeId.fetch_add(1);
}
} // namespace QuoinUI

UIComponentTypeInfo::UIComponentTypeInfo(AsciiString const& typeName, u32 typeId, u32 ownTypeBits,
                                         TypeCapabilities capabilities, ContractsCallback contracts,
                                         UIComponentTypeInfo* parent, GameCore::Entities::IEntityBuilder* builder)
    : m_typeId(typeId),
      m_inheritanceDepth(kUninitialised),
      m_ancestorIds{},
      m_inheritanceBitfield(kUninitialised),
      m_typeName(typeName),
      m_ownTypeBits(ownTypeBits),
      m_parent(parent),
      m_builder(builder),
      m_capabilities(capabilities)
{
    if (contracts != nullptr)
    {
        contracts(m_contractSets);
    }
    // Registration comes last, so the manager receives a record whose name, parent and contract
    // sets are already filled.
    QuoinUI::ComponentBuilderManager::GetInstance().RegisterType(this);
}

UIComponentTypeInfo::~UIComponentTypeInfo()
{
    delete m_builder;
}

void UIComponentTypeInfo::Register()
{
    QuoinUI::ComponentBuilderManager::GetInstance().RegisterType(this);
}

u32 UIComponentTypeInfo::InitInheritanceDepth()
{
    // The marker 0xFFFFFFFF lies above 40, so one comparison recognises a finished record. This
    // acquire read pairs with the release store at the end, which lets the plain fields be read
    // without the lock.
    u32 depth = m_inheritanceDepth.load(std::memory_order_acquire);
    if (depth <= kMaxInheritanceDepth)
    {
        return depth;
    }
    ScopedCriticalSection guard(UIComponentTypeInfoLocal::InheritanceLock());
    // Another thread may have finished the work while this one waited for the lock.
    depth = m_inheritanceDepth.load(std::memory_order_relaxed);
    if (depth <= kMaxInheritanceDepth)
    {
        return depth;
    }

    // The root-most 40 types of the chain are kept when it is longer.
    u32 chainIds[kMaxInheritanceDepth];
    u32 chainLength = 0;
    u32 bitfield = 0;
    for (UIComponentTypeInfo const* type = this; type != nullptr; type = type->m_parent)
    {
        bitfield |= type->m_ownTypeBits;
        ++chainLength;
    }
    // Fill the slots root first by walking again and storing each id at its distance from the root.
    u32 stored = 0;
    // For root 1, middle 5 and leaf 9, position starts at 3 and the walk fills slot 2 with 9, slot
    // 1 with 5 and slot 0 with 1. In a chain of 42, the leaf and its parent get positions 41 and
    // 40 and are skipped.
    u32 position = chainLength;
    for (UIComponentTypeInfo const* type = this; type != nullptr; type = type->m_parent)
    {
        --position;
        if (position < kMaxInheritanceDepth)
        {
            chainIds[position] = type->m_typeId;
            ++stored;
        }
    }
    for (u32 slot = 0; slot < kMaxInheritanceDepth; ++slot)
    {
        m_ancestorIds[slot] = slot < stored ? chainIds[slot] : 0;
    }
    m_inheritanceBitfield = bitfield;
    m_inheritanceDepth.store(stored, std::memory_order_release);
    return stored;
}

bool UIComponentTypeInfo::GetInheritsFrom(UIComponentTypeInfo& other)
{
    // Both records must be initialised for the slot test; doing it here costs one read when they are.
    InitInheritanceDepth();
    const u32 otherDepth = other.InitInheritanceDepth();
    if (otherDepth == 0 || otherDepth > kMaxInheritanceDepth)
    {
        return false;
    }
    // A type at depth 2 with id 5 is an ancestor exactly when slot 1 holds 5; a shallower record
    // has 0 there and fails.
    return m_ancestorIds[otherDepth - 1] == other.m_typeId;
}

u32 UIComponentTypeInfo::GetInheritanceBitfield()
{
    InitInheritanceDepth();
    return m_inheritanceBitfield;
}

GameCore::GameCoreEntity* UIComponentTypeInfo::CreateNew() const
{
    return m_builder != nullptr ? m_builder->Create() : nullptr;
}

// The nearest type whose value is not 3 decides, so 3, 3, 1 going upwards gives true; a chain of
// only 3s gives false.
bool UIComponentTypeInfo::DoesUpdate() const
{
    for (UIComponentTypeInfo const* type = this; type != nullptr; type = type->m_parent)
    {
        if (type->m_capabilities.m_doesUpdate != kCapabilityFromParent)
        {
            return type->m_capabilities.m_doesUpdate == kCapabilityYes;
        }
    }
    return false;
}

bool UIComponentTypeInfo::DoesDraw() const
{
    for (UIComponentTypeInfo const* type = this; type != nullptr; type = type->m_parent)
    {
        if (type->m_capabilities.m_doesDraw != kCapabilityFromParent)
        {
            return type->m_capabilities.m_doesDraw == kCapabilityYes;
        }
    }
    return false;
}

} // namespace Vantle
