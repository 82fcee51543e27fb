/*
 * Creates the document store service, leaving the app service argument unused.
 */
#include "services/online/FireCppFirestoreService.h"

namespace Vantle
{

std::unique_ptr<FireCppFirestoreService> FireCppFirestoreService::Create(FireCppAppService*)
{
    return std::make_unique<FireCppFirestoreService>();
}

} // namespace Vantle
