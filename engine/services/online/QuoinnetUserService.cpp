/*
 * Presents the game network as having one fixed local user. The service creates that user in its
 * constructor and owns it until destruction. Both lookups hand out the same raw pointer, so a
 * caller must neither delete it nor keep it past the service. The user's answers are constants, so
 * nothing is loaded and no call has to come before another.
 */
#include "services/online/QuoinnetUserService.h"

#include "services/online/Provider_Quoinnet.h"

namespace
{
namespace QuoinnetUserLocal
{
const char* const kDisplayName = "Player";
const char* const kProviderKey = "quoinnet";
const int kMainIdentifier = 0;
} // namespace QuoinnetUserLocal
} // namespace

namespace Vantle
{

const char* const QuoinnetUser::kLocalIdentifier = "local-player";

const char* QuoinnetUser::GetDisplayName() const
{
    return QuoinnetUserLocal::kDisplayName;
}

bool QuoinnetUser::GetStatusFlag() const
{
    return false;
}

const char* QuoinnetUser::GetIdentifier(int kind) const
{
    return kind == QuoinnetUserLocal::kMainIdentifier ? kLocalIdentifier : nullptr;
}

const char* QuoinnetUser::GetProviderKey() const
{
    return QuoinnetUserLocal::kProviderKey;
}

QuoinnetUserService::QuoinnetUserService() : m_localUser(std::make_unique<QuoinnetUser>()) {}

QuoinnetUserService::~QuoinnetUserService() = default;

bool QuoinnetUserService::Initialise()
{
    return true;
}

AsciiString QuoinnetUserService::GetProviderName() const
{
    return AsciiString(Provider_Quoinnet::kProviderName);
}

IUser* QuoinnetUserService::GetDefaultUser() const
{
    return m_localUser.get();
}

i32 QuoinnetUserService::GetUserCount() const
{
    return 1;
}

IUser* QuoinnetUserService::GetUser(i32 index) const
{
    return index == 0 ? m_localUser.get() : nullptr;
}

} // namespace Vantle
