#pragma once

#include "core/base/WeakPtr.h"
#include "core/text/AsciiString.h"
#include "core/threads/Job.h"
#include "gamecore/GameCoreEntityWeakPtr.h"

namespace Vantle
{
namespace GameCore
{
class GameCoreEntity;
} // namespace GameCore
} // namespace Vantle

namespace Vantle
{
namespace Bundle
{

class BundleAsset;
class BundleAssetReference;

/// The part every asset kind's worker job shares: the requesting reference, the asset's name and
/// the asset. The asset is held weakly and locked for the run, so a job whose asset is destroyed
/// meanwhile does nothing instead of touching freed memory.
class BundleAssetWorkerJob : public Job
{
public:
    BundleAssetWorkerJob(AsciiString const& name, BundleAsset* asset);

    /// The requesting reference; empty when there is none.
    void SetOwnerReference(GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> const& owner) { m_owner = owner; }
    AsciiString const& GetName() const { return m_name; }
    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> const& GetOwnerReference() const { return m_owner; }

protected:
    /// Worker thread: the kind's work while the asset is still loading, then the asset's
    /// finished-loading callbacks in every case.
    void Begin() override;
    /// The kind's loading work; writes only the job's own result fields.
    virtual void DoWork() = 0;

private:
    GameCore::GameCoreEntityWeakPtr<GameCore::GameCoreEntity> m_owner;
    AsciiString m_name;
    WeakPtr<BundleAsset> m_asset;
};

} // namespace Bundle
} // namespace Vantle
