#include "platform/linux/input/AccelerationListener.h"

#include "ui/input/Acceleration.h"

namespace
{
namespace AccelerationListenerLocal
{
/// SDL reports metres per second squared, gravity included; the engine takes units of gravity.
const double kMetresPerGravity = SDL_STANDARD_GRAVITY;
} // namespace AccelerationListenerLocal
} // namespace

namespace Vantle
{

AccelerationListener::AccelerationListener() : m_available(false), m_sensor(nullptr), m_sensorId(kNoSensor)
{
    m_available = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (!m_available)
    {
        return;
    }
    const int sensors = SDL_NumSensors();
    for (int i = 0; i < sensors && m_sensor == nullptr; ++i)
    {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL)
        {
            continue;
        }
        m_sensor = SDL_SensorOpen(i);
        if (m_sensor != nullptr)
        {
            m_sensorId = SDL_SensorGetInstanceID(m_sensor);
        }
    }
}

AccelerationListener::~AccelerationListener()
{
    if (m_sensor != nullptr)
    {
        SDL_SensorClose(m_sensor);
    }
    if (m_available)
    {
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
}

bool AccelerationListener::HandleEvent(SDL_Event const& event)
{
    if (event.type != SDL_SENSORUPDATE || event.sensor.which != m_sensorId)
    {
        return false;
    }
    // SDL's axes point the other way from the engine's: a device held upright reads +1 g on
    // SDL's y and -1 g on the engine's.
    using AccelerationListenerLocal::kMetresPerGravity;
    DidAccelerate(-event.sensor.data[0] / kMetresPerGravity, -event.sensor.data[1] / kMetresPerGravity,
                  -event.sensor.data[2] / kMetresPerGravity);
    return true;
}

void AccelerationListener::DidAccelerate(double x, double y, double z)
{
    Acceleration::GetInstance()->__UpdateInternal(static_cast<float>(x), static_cast<float>(y),
                                                  static_cast<float>(z));
}

bool AccelerationListener::PushSample(float x, float y, float z) const
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_SENSORUPDATE;
    event.sensor.timestamp = SDL_GetTicks();
    event.sensor.which = m_sensorId;
    event.sensor.data[0] = x;
    event.sensor.data[1] = y;
    event.sensor.data[2] = z;
    return SDL_PushEvent(&event) == 1;
}

} // namespace Vantle
