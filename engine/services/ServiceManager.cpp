#include "services/ServiceManager.h"

namespace Vantle
{

ServiceManager* ServiceManager::GetInstance()
{
    static ServiceManager s_instance;
    return &s_instance;
}

void ServiceManager::Update(float)
{
    // No provider is configured in this build, so no service has work to do.
}

} // namespace Vantle
