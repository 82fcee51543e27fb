/*
 * Keeps an asset's file path in normalised form: the path constructor and the setter share one
 * normalising step, which leaves an empty path empty.
 */
#include "gamecore/EntityAsset.h"

#include "core/io/PathFunctions.h"

namespace Vantle
{
namespace GameCore
{
namespace Assets
{

EntityAsset::EntityAsset(AsciiString const& path) : m_unsaved(false)
{
    SetAssetFilePath(path);
}

EntityAsset const& EntityAsset::GetEmptyInstance()
{
    static EntityAsset const s_empty;
    return s_empty;
}

void EntityAsset::SetAssetFilePath(AsciiString const& path)
{
    m_assetFilePath = path.IsEmpty() ? AsciiString() : PathNormalize(path);
}

} // namespace Assets
} // namespace GameCore
} // namespace Vantle
