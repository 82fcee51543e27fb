#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"

namespace Vantle
{

class IUser;

/// The friends of one user of a provider.
class IFriendList
{
public:
    /// (list).
    typedef Delegate1<void, IFriendList*> RefreshDelegate;

    virtual ~IFriendList() = default;

    /// Asks the provider for the current friends; the completion hears when it is done.
    virtual void Refresh(const RefreshDelegate& completion) = 0;
    virtual i32 GetFriendCount() const = 0;
    /// The friend at the index, or null outside the list.
    virtual IUser* GetFriend(i32 index) const = 0;
    /// The first friend whose value under the key equals the text exactly, or null.
    virtual IUser* FindFriend(const char* key, const char* value) const = 0;
    /// The user whose friends these are.
    virtual IUser* GetUser() const = 0;
    /// Empties the list.
    virtual void Clear() = 0;
};

} // namespace Vantle
