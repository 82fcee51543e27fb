#pragma once

#include "core/text/AsciiString.h"

namespace Vantle
{
namespace GameCore
{
namespace Assets
{

/// Names an entity file: a normalised file path and an unsaved mark. Empty exactly when the path
/// is empty.
class EntityAsset
{
public:
    EntityAsset() : m_unsaved(false) {}
    explicit EntityAsset(AsciiString const& path);

    /// Stores the path normalised ("." elements dropped, ".." folded into the element before it).
    void SetAssetFilePath(AsciiString const& path);
    AsciiString const& GetAssetFilePath() const { return m_assetFilePath; }
    bool IsEmpty() const { return m_assetFilePath.IsEmpty(); }
    void SetUnsaved(bool unsaved) { m_unsaved = unsaved; }
    bool IsUnsaved() const { return m_unsaved; }
    /// Same path; the unsaved mark plays no part.
    bool operator==(EntityAsset const& other) const { return m_assetFilePath == other.m_assetFilePath; }
    bool operator!=(EntityAsset const& other) const { return !(*this == other); }

private:
    AsciiString m_assetFilePath;
    bool m_unsaved;
};

} // namespace Assets
} // namespace GameCore
} // namespace Vantle
