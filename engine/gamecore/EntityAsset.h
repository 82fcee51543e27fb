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

    /// One shared empty asset, never changed.
    static EntityAsset const& GetEmptyInstance();

    /// Stores the path normalised ("." elements dropped, ".." folded into the element before it);
    /// the unsaved mark stays as it was.
    void SetAssetFilePath(AsciiString const& path);
    AsciiString const& GetAssetFilePath() const { return m_assetFilePath; }
    bool IsEmpty() const { return m_assetFilePath.IsEmpty(); }
    /// Marks the asset unsaved; only assigning another asset clears the mark.
    void SetUnsaved() { m_unsaved = true; }
    bool IsUnsaved() const { return m_unsaved; }
    /// The same path byte for byte (case counts) and the same unsaved mark.
    bool operator==(EntityAsset const& other) const
    {
        return m_unsaved == other.m_unsaved && m_assetFilePath == other.m_assetFilePath;
    }
    bool operator!=(EntityAsset const& other) const { return !(*this == other); }

private:
    AsciiString m_assetFilePath;
    bool m_unsaved;
};

} // namespace Assets
} // namespace GameCore
} // namespace Vantle
