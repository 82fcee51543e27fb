#pragma once

#include "core/runtime/Reporter.h"

namespace Vantle
{
namespace Bundle
{

class BundleManager;

/// The bundle manager's figures for a profiling viewer: how many textures, sounds, models and
/// animations its registries hold and whether the start-up loads are done. Gathered only while
/// a viewer watches, once per frame at the frame's end, on the main thread.
class BundleStatisticReporter : public Profiling::Reporter
{
public:
    /// The manager is not owned: it owns this reporter.
    explicit BundleStatisticReporter(BundleManager& manager);

    /// Submits "Assets" and "Loads".
    void OnFrameEnd() override;

private:
    BundleManager& m_manager;
};

} // namespace Bundle
} // namespace Vantle
