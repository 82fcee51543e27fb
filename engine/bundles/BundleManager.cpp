#include "bundles/BundleManager.h"

#include "core/text/AsciiString.h"

namespace Vantle
{
namespace Bundle
{

BundleManager* BundleManager::GetInstance()
{
    static BundleManager s_instance;
    return &s_instance;
}

void BundleManager::Update(float)
{
    // No bundle list is loaded in this build, so no load is pending.
}

GameCore::GameCoreEntity* BundleManager::FindEntity(const AsciiString&)
{
    // Without a loaded bundle list there is no root node to search.
    return nullptr;
}

} // namespace Bundle
} // namespace Vantle
