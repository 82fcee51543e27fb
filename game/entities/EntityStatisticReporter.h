#pragma once

#include "core/runtime/Reporter.h"

class EntityManager;

/// The entity manager's figures for a profiling viewer: the active entities of every type that
/// has any, and their total. Gathered only while a viewer watches, at the end of each frame.
class EntityStatisticReporter : public Vantle::Profiling::Reporter
{
public:
    /// The manager is not owned: it owns this reporter.
    explicit EntityStatisticReporter(EntityManager& manager);

    /// Submits "Active" (count per type) and "Total".
    void OnFrameEnd() override;

private:
    EntityManager& m_manager;
};
