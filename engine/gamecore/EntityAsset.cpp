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

void EntityAsset::SetAssetFilePath(AsciiString const& path)
{
    m_assetFilePath = path.IsEmpty() ? AsciiString() : PathNormalize(path);
}

} // namespace Assets
} // namespace GameCore
} // namespace Vantle
