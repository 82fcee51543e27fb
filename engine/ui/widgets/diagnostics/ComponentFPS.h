#pragma once

#include "definitions/EntityBuilderGeneric.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "ui/visual/ComponentVisual.h"

#include <deque>

namespace Vantle
{

/// Counts the frames of the last second and shows the count in a child text every frame; an
/// optional second text shows the count sampled once a second.
class ComponentFPS : public ComponentVisual
{
public:
    static UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    /// One frame seen.
    struct FrameRecord
    {
        u64 m_frame = 0;
        /// Microseconds of the engine clock.
        u64 m_time = 0;
        float m_frameTime = 0.0f;
    };

    ComponentFPS();
    ~ComponentFPS() override;

    /// Finds the count text ("@fpsText", made as the child "fpsText" when missing) and the
    /// interval text ("@fpsIntervalText", optional).
    void OnFinishedLoading() override;
    /// Counts this frame with the engine's frame number and clock.
    void Update(float seconds) override;

    /// Counts a frame with the given frame number and time (microseconds) and shows the counts.
    void CountFrame(u64 frame, u64 microseconds, float seconds);
    /// Adds a record; a frame number that does not grow starts the queue again.
    void PushNewFrameRecord(FrameRecord const& record);

    u32 GetWindowCount() const { return m_windowCount; }
    u64 GetWindowSpan() const { return m_windowSpan; }
    u32 GetSampledCount() const { return m_sampledCount; }

private:
    std::deque<FrameRecord> m_records;
    u64 m_windowSpan;
    u32 m_windowCount;
    /// 0 until the first count.
    u64 m_lastSampleTime;
    u32 m_sampledCount;
    GameCore::GameCoreEntityWeakPtr<Component> m_countText;
    GameCore::GameCoreEntityWeakPtr<Component> m_intervalText;
};

class ComponentFPS::Builder : public GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentFPS") {}
    GameCore::GameCoreEntity* Create() override;
    UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentFPS::GetTypeInfoStatic(); }
};

} // namespace Vantle
