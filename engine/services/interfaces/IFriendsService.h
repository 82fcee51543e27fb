#pragma once

#include "services/interfaces/IService.h"

namespace Vantle
{

class IFriendList;

/// "IFriendsService": no operation is fanned out.
class IFriendsServiceAggregate : public IService
{
public:
    static const AsciiString& GetServiceName()
    {
        static const AsciiString s_name("IFriendsService");
        return s_name;
    }
    AsciiString ServiceName() const override { return GetServiceName(); }
};

/// The friends of a provider's default user.
class IFriendsService : public IFriendsServiceAggregate
{
public:
    /// The friend list of the provider's default user, or null.
    virtual IFriendList* GetFriendList() { return nullptr; }
};

} // namespace Vantle
