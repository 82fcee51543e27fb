#pragma once

#include "core/base/Types.h"
#include "ui/input/PointerInputDevice.h"

namespace Vantle
{

/// The touch screen: 16 touch slots filled as the platform reports touches, snapshotted once per
/// frame and turned into per-touch button, axis and pointer events ("Touch1" is slot 0).
class TouchInputDevice : public PointerInputDevice
{
public:
    static constexpr u32 kSlotCount = 16;
    static constexpr unsigned kDeviceType = 13;

    TouchInputDevice();
    /// Clears the process-wide device when it is this one.
    ~TouchInputDevice() override;

    /// The process-wide touch device, or null.
    static TouchInputDevice* GetInstance() { return s_instance; }
    static void SetInstance(TouchInputDevice* device) { s_instance = device; }

    void Init() override {}
    void Update(float dt) override;
    void Reset() override { Clear(); }
    unsigned GetDeviceType() const override { return kDeviceType; }

    unsigned ActivePointerCount() const override { return m_activePointerCount; }
    PointerStateEnumerator GetEnumerator() const override { return PointerStateEnumerator(m_current, kSlotCount); }
    void TouchEventRecieved(u64 handle, bool down, float x, float y, float force) override;

    /// Frees every incoming slot; the current slots follow at the next update.
    void Clear();
    /// The position of the touch with that id; answers whether it is down (false, outputs
    /// unchanged, when no slot has it).
    bool GetTouchPos(u32 pointerId, float& x, float& y) const;
    /// Previous position minus position (0 on the frame of the press); answers whether it is down.
    bool GetTouchDelta(u32 pointerId, float& dx, float& dy) const;
    /// The largest pointer id of the touches that are down; 0 when none is.
    u32 GetMostRecentActiveTouch() const;

    /// The slot's state for this frame.
    PointerState const& GetCurrentSlot(u32 slot) const { return m_current[slot]; }

    /// Takes the frame's snapshot of the incoming slots.
    void UpdateVolatileData(float dt);
    /// Sends each current slot's events.
    void SendIndividualTouchCallbacks();

private:
    PointerState const* FindCurrent(u32 pointerId) const;

    static TouchInputDevice* s_instance;
    /// Where the next search for a free slot starts; shared by every touch device.
    static u32 s_startSlot;

    PointerState m_current[kSlotCount];
    PointerState m_incoming[kSlotCount];
    u32 m_activePointerCount;
};

} // namespace Vantle
