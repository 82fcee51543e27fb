#include "game/online/QuillmarkPlusScreenState.h"

namespace Vantle
{

QuillmarkPlusScreenState::QuillmarkPlusScreenState(QuillmarkPlusDashboardService* service)
    : m_service(service), m_manager(nullptr)
{
}

QuillmarkPlusScreenState::~QuillmarkPlusScreenState() = default;

void QuillmarkPlusScreenState::OnSignInResult(SignInType, FirebaseErrorCodes, const char*)
{
}

void QuillmarkPlusScreenState::OnDeleteUserResult(FirebaseErrorCodes, const char*)
{
}

void QuillmarkPlusScreenState::OnCreatedUser(FirebaseErrorCodes, const char*)
{
}

void QuillmarkPlusScreenState::OnRefreshUserResult(FirebaseErrorCodes, const char*)
{
}

} // namespace Vantle
