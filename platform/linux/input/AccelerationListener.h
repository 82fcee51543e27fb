#pragma once

#include <SDL.h>

namespace Vantle
{

/// The accelerometer delegate's stand-in: SDL's first accelerometer sensor feeds the engine's
/// acceleration samples. Samples arrive as sensor events in the shell's event queue, so a test
/// (or a machine without a sensor) can push its own into the queue. Main thread only.
class AccelerationListener
{
public:
    /// The sensor id of pushed samples while no sensor is open; SDL's own ids are never negative.
    static const SDL_SensorID kNoSensor = -1;

    /// Starts SDL's sensor subsystem and opens the first accelerometer, when there is one.
    AccelerationListener();
    /// Closes the sensor and stops the subsystem.
    ~AccelerationListener();
    AccelerationListener(AccelerationListener const&) = delete;
    AccelerationListener& operator=(AccelerationListener const&) = delete;

    /// Whether an accelerometer of the machine is open.
    bool HasSensor() const { return m_sensor != nullptr; }
    /// Takes an update of the listener's sensor; false for any other event.
    bool HandleEvent(SDL_Event const& event);
    /// The delegate's message: one sample in units of gravity on the device's axes, as the
    /// engine's acceleration store takes it.
    void DidAccelerate(double x, double y, double z);

    /// Test control: pushes one sensor update into SDL's queue, in SDL's units (metres per second
    /// squared) and axes, as from the listener's sensor.
    bool PushSample(float x, float y, float z) const;

private:
    bool m_available;
    /// Owned; null without an accelerometer.
    SDL_Sensor* m_sensor;
    SDL_SensorID m_sensorId;
};

} // namespace Vantle
