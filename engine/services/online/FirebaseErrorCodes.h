#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// The authentication errors the account screens tell apart, each shown with its own text. A
/// success reports FIREBASEERROR_NONE; an error of the backend that has no code of its own here
/// reports FIREBASEERROR_UNKNOWN, so a failure is never read as a success.
enum FirebaseErrorCodes : i32
{
    FIREBASEERROR_NONE = -1,
    FIREBASEERROR_EMAIL_ALREADY_IN_USE = 0,
    FIREBASEERROR_WRONG_PASSWORD = 1,
    FIREBASEERROR_INVALID_EMAIL = 2,
    FIREBASEERROR_USER_NOT_FOUND = 3,
    FIREBASEERROR_MISSING_PASSWORD = 4,
    FIREBASEERROR_MISSING_EMAIL = 5,
    FIREBASEERROR_NETWORK_REQUEST_FAILED = 6,
    FIREBASEERROR_TOO_MANY_REQUESTS = 7,
    FIREBASEERROR_USER_DISABLED = 8,
    FIREBASEERROR_EMAIL_NOT_VERIFIED = 9,
    FIREBASEERROR_UNKNOWN = 10,
    /// A new account's password too weak to be taken.
    FIREBASEERROR_WEAK_PASSWORD = 11,
    /// A provider's credential that already belongs to another account.
    FIREBASEERROR_CREDENTIAL_ALREADY_IN_USE = 12,
    /// A provider's credential that cannot be read.
    FIREBASEERROR_INVALID_CREDENTIAL = 13,
    /// A session the backend no longer accepts: the player signs in again.
    FIREBASEERROR_USER_TOKEN_EXPIRED = 14,
};

/// How a sign-in was made, reported with its result.
enum SignInType : i32
{
    SIGNINTYPE_ANONYMOUS = 0,
    SIGNINTYPE_FACEBOOK = 1,
    SIGNINTYPE_GGS = 2,
    SIGNINTYPE_GAMECENTER = 3,
    SIGNINTYPE_EMAIL = 4,
};

} // namespace Vantle
