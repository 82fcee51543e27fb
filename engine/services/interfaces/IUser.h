#pragma once

namespace Vantle
{

/// A user of a provider. The providers that sign users in give the full behaviour.
class IUser
{
public:
    virtual ~IUser() = default;

    /// The user's display name.
    virtual const char* GetDisplayName() const = 0;
    /// A yes/no status; the game publishes the display name only when it is false.
    virtual bool GetStatusFlag() const = 0;
    /// The user's identifier of the given kind (0: the main one), or null when it has none.
    virtual const char* GetIdentifier(int kind) const = 0;
};

} // namespace Vantle
