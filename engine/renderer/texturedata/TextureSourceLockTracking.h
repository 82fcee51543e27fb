#pragma once

#include "renderer/texturedata/TextureSource.h"

namespace Vantle
{

/// Base of sources that build their block on the first lock and drop it at the last unlock.
/// The lock count is a plain integer: a derived source that may be locked from
/// several threads serialises its own first lock and last unlock.
class TextureSourceLockTracking : public TextureSource
{
public:
    TextureSourceLockTracking() = default;
    ~TextureSourceLockTracking() override = default;

    Data const* LockLayers() override;
    /// Ignored unless `data` is the current block.
    void UnlockLayers(Data const* data) override;

    /// Number of locks not yet matched by an unlock.
    int GetLockCount() const { return m_lockCount; }

protected:
    /// Builds the block for the first lock; null when there are no pixels.
    virtual Data const* GenerateData() = 0;
    /// Disposes of a block GenerateData returned, at the last unlock.
    virtual void DestroyData(Data const* data) = 0;

private:
    int m_lockCount = 0;
    Data const* m_currentData = nullptr;
};

} // namespace Vantle
