#pragma once

#include "services/interfaces/IProvider.h"

#include <memory>

namespace Vantle
{

class QuoinnetNewsService;
class QuoinnetUserService;

/// The game network's local stand-in: the player of this machine as its one user, and the
/// account inbox's messages as that player's news. It owns its two services.
class Provider_Quoinnet : public IProvider
{
public:
    static const char* const kProviderName;

    explicit Provider_Quoinnet(ServiceManager* manager);
    /// Takes the services out of the manager and deletes them.
    ~Provider_Quoinnet() override;

    /// Creates the user and news services, registers them and enables them.
    bool Initialise() override;
    AsciiString GetProviderName() const override;

    QuoinnetUserService* GetUserService() const { return m_userService.get(); }
    QuoinnetNewsService* GetNewsService() const { return m_newsService.get(); }

private:
    std::unique_ptr<QuoinnetUserService> m_userService;
    std::unique_ptr<QuoinnetNewsService> m_newsService;
};

} // namespace Vantle
