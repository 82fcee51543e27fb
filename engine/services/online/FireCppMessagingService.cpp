/*
 * Sets up the messaging service in its one fixed state and keeps the app service pointer;
 * initialising succeeds for any project name, which is not read.
 */
#include "services/online/FireCppMessagingService.h"

namespace
{
namespace FireCppMessagingServiceLocal
{
const int kConstructedState = 1;
} // namespace FireCppMessagingServiceLocal
} // namespace

namespace Vantle
{

FireCppMessagingService::FireCppMessagingService(FireCppAppService* appService)
    : m_appService(appService), m_state(FireCppMessagingServiceLocal::kConstructedState), m_shared(), m_token(), m_topic()
{
}

FireCppMessagingService::~FireCppMessagingService() = default;

bool FireCppMessagingService::Initialise(const char*)
{
    return true;
}

} // namespace Vantle
