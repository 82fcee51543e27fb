#include "core/runtime/SystemManager.h"

#include "core/device/DeviceProperties.h"
#include "core/runtime/Timing.h"

#include <cstring>

SystemManager::SystemManager()
    : m_running(true), m_failed(false), m_quitState(QUITSTATE_NONE), m_totalTime(0.0f), m_frameTime(0.0f), m_deviceId{},
      m_idleTimerDisabled(false)
{
}

SystemManager::~SystemManager() = default;

SystemManager* SystemManager::GetInstance()
{
    // Never freed: the shell still asks for it while the process is ending.
    static SystemManager* s_instance = new SystemManager();
    return s_instance;
}

void SystemManager::Init()
{
    m_running = true;
    m_failed = false;
    m_totalTime = 0.0f;
    m_frameTime = 0.0f;
    _RetrieveDeviceID();
}

void SystemManager::Destroy()
{
    // Init creates nothing that outlives the run in this build.
}

bool SystemManager::Update(float* frameTime)
{
    const float delta = static_cast<float>(Vantle::Timing::GetTimeDeltaSeconds());
    if (frameTime != nullptr)
    {
        *frameTime = delta;
    }
    m_totalTime += delta;
    m_frameTime = delta;
    return m_running;
}

void SystemManager::QuitGame()
{
    m_running = false;
}

void SystemManager::RequestQuit()
{
    m_quitState = QUITSTATE_REQUESTED;
}

void SystemManager::QuitWithFailure()
{
    m_failed = true;
    QuitGame();
}

bool SystemManager::_RetrieveDeviceID()
{
    // The platform's identifier provider never has an identifier here, so the id comes from
    // the device properties, which the shell creates before the game's system start-up.
    const Vantle::DeviceProperties* properties = Vantle::DeviceProperties::m_instance;
    if (properties == nullptr)
    {
        return false;
    }
    const char* id = properties->GetProperty(Vantle::DeviceProperties::DEVICE_ID);
    if (id == nullptr || id[0] == '\0')
    {
        return false;
    }
    std::strncpy(m_deviceId, id, kMaxDeviceIdLength);
    m_deviceId[kMaxDeviceIdLength] = '\0';
    return true;
}

void SystemManager::SetAllowDeviceToSleep(bool allow)
{
    SetAllowSleep(!allow);
}

void SystemManager::SetAllowSleep(bool disableIdleTimer)
{
    m_idleTimerDisabled = disableIdleTimer;
}

u64 SystemManager::GetSecondsSinceEpoch()
{
    return Vantle::Timing::GetSecondsSinceEpoch();
}
