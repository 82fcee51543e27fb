/*
 * Creates the authentication service and translates error numbers between the backend and the
 * engine. Both directions scan the same table, so one row serves both. What the table lacks is
 * handled apart: success and the unknown code are tested before the scan, or fall to the return
 * after it.
 */
#include "services/online/FireCppAuthenticationService.h"

#include "services/online/FireCppAuthenticationServiceImpl.h"
#include "services/online/IFirebasePlatform.h"

namespace
{
namespace FireCppAuthenticationServiceLocal
{
struct ErrorMapping
{
    Vantle::FirebaseErrorCodes m_code;
    i32 m_error;
};

/// Every backend error with a code of its own (the unknown code has none: it stands for the rest).
const ErrorMapping kErrorMap[] = {
    {Vantle::FIREBASEERROR_EMAIL_ALREADY_IN_USE, Vantle::FIREBASEAUTHERROR_EMAIL_ALREADY_IN_USE},
    {Vantle::FIREBASEERROR_WRONG_PASSWORD, Vantle::FIREBASEAUTHERROR_WRONG_PASSWORD},
    {Vantle::FIREBASEERROR_INVALID_EMAIL, Vantle::FIREBASEAUTHERROR_INVALID_EMAIL},
    {Vantle::FIREBASEERROR_USER_NOT_FOUND, Vantle::FIREBASEAUTHERROR_USER_NOT_FOUND},
    {Vantle::FIREBASEERROR_MISSING_PASSWORD, Vantle::FIREBASEAUTHERROR_MISSING_PASSWORD},
    {Vantle::FIREBASEERROR_MISSING_EMAIL, Vantle::FIREBASEAUTHERROR_MISSING_EMAIL},
    {Vantle::FIREBASEERROR_NETWORK_REQUEST_FAILED, Vantle::FIREBASEAUTHERROR_NETWORK_REQUEST_FAILED},
    {Vantle::FIREBASEERROR_TOO_MANY_REQUESTS, Vantle::FIREBASEAUTHERROR_TOO_MANY_REQUESTS},
    {Vantle::FIREBASEERROR_USER_DISABLED, Vantle::FIREBASEAUTHERROR_USER_DISABLED},
    {Vantle::FIREBASEERROR_EMAIL_NOT_VERIFIED, Vantle::FIREBASEAUTHERROR_EMAIL_NOT_VERIFIED},
    {Vantle::FIREBASEERROR_WEAK_PASSWORD, Vantle::FIREBASEAUTHERROR_WEAK_PASSWORD},
    {Vantle::FIREBASEERROR_CREDENTIAL_ALREADY_IN_USE, Vantle::FIREBASEAUTHERROR_CREDENTIAL_ALREADY_IN_USE},
    {Vantle::FIREBASEERROR_INVALID_CREDENTIAL, Vantle::FIREBASEAUTHERROR_INVALID_CREDENTIAL},
    {Vantle::FIREBASEERROR_USER_TOKEN_EXPIRED, Vantle::FIREBASEAUTHERROR_USER_TOKEN_EXPIRED},
};
} // namespace FireCppAuthenticationServiceLocal
} // namespace

namespace Vantle
{

std::unique_ptr<FireCppAuthenticationService> FireCppAuthenticationService::Create(FireCppAppService* appService)
{
    // Callers hold the implementation through the interface; its virtual destructor lets the
    // unique_ptr destroy the right type.
    return std::make_unique<FireCppAuthenticationServiceImpl>(appService);
}

FirebaseErrorCodes FireCppAuthenticationService::FirebaseErrToErrorCode(i32 error)
{
    // Success has no row in the table. Without this test it would run through the scan and come
    // out as unknown.
    if (error == FIREBASEAUTHERROR_NONE)
    {
        return FIREBASEERROR_NONE;
    }
    for (const FireCppAuthenticationServiceLocal::ErrorMapping& mapping : FireCppAuthenticationServiceLocal::kErrorMap)
    {
        if (mapping.m_error == error)
        {
            return mapping.m_code;
        }
    }
    // Every other number (a lost request included) is still a failure.
    return FIREBASEERROR_UNKNOWN;
}

i32 FireCppAuthenticationService::ErrorCodeToFirebaseErr(i32 code)
{
    // The way back is not exact: a backend number without a row becomes the unknown code, and that
    // becomes the general failure number, so the original number is lost.
    if (code == FIREBASEERROR_UNKNOWN)
    {
        return FIREBASEAUTHERROR_FAILURE;
    }
    for (const FireCppAuthenticationServiceLocal::ErrorMapping& mapping : FireCppAuthenticationServiceLocal::kErrorMap)
    {
        if (mapping.m_code == code)
        {
            return mapping.m_error;
        }
    }
    // Success ends here, and so does a code without a row. A new engine error code therefore needs
    // a row in the table, or it would turn into the success number.
    return FIREBASEAUTHERROR_NONE;
}

} // namespace Vantle
