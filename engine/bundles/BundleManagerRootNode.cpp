/*
 * Describes the bundle tree's root to the entity type system: one shared type record carries the
 * child contract and a Builder, and each node constructed points back to that record.
 */
#include "bundles/BundleManagerRootNode.h"

#include "gamecore/EntityRegistry.h"

namespace Vantle
{
namespace Bundle
{

static const u32 kRootCategoryBits = 1;
static char const* const kRootChildContract = "BundleEntity";

UIComponentTypeInfo& BundleManagerRootNode::GetTypeInfoStatic()
{
    static UIComponentTypeInfo s_typeInfo(AsciiString("BundleManagerRootNode"), QuoinUI::GenerateCustomTypeId(),
                                          kRootCategoryBits, UIComponentTypeInfo::TypeCapabilities{1, 1},
                                          &BundleManagerRootNode::GetContracts,
                                          &GameCore::SceneRoot::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Calling the getter here builds the record during static initialisation instead of waiting for
// the first node. Because the record is a function-local static, a caller from another file that
// initialises earlier still gets a complete one.
static UIComponentTypeInfo& s_bundleManagerRootNodeTypeRegistration = BundleManagerRootNode::GetTypeInfoStatic();

void BundleManagerRootNode::GetContracts(UIComponentTypeInfo::EntityContractSets& sets)
{
    sets.m_second.insert(UIComponentTypeInfo::ContractName(kRootChildContract));
}

GameCore::GameCoreEntity* BundleManagerRootNode::Builder::Create()
{
    return GameCore::Internal::CreateEntity<BundleManagerRootNode>(BundleManagerRootNode::GetTypeInfoStatic());
}

BundleManagerRootNode::BundleManagerRootNode() : SceneRoot(GameCore::SceneRootType::SCENEROOTTYPE_UNKNOWN)
{
    SetTypeInfo(&GetTypeInfoStatic());
}

} // namespace Bundle
} // namespace Vantle
