#pragma once

#include <memory>
#include <string>

namespace Vantle
{

class FireCppAppService;

/// The project's messaging: it only initialises; nothing changes its state after construction.
class FireCppMessagingService
{
public:
    /// The app service is not owned.
    explicit FireCppMessagingService(FireCppAppService* appService);
    ~FireCppMessagingService();

    bool Initialise(const char* projectName);
    int GetState() const { return m_state; }
    FireCppAppService* GetAppService() const { return m_appService; }

private:
    FireCppAppService* m_appService;
    int m_state;
    std::weak_ptr<void> m_shared;
    std::string m_token;
    std::string m_topic;
};

} // namespace Vantle
