/*
 * A function-local thread_local gives each thread its own object without locking.
 */
#include "core/threads/ThreadLocalStorage.h"

namespace Vantle
{

ThreadLocalStorage& ThreadLocalStorage::GetInstance()
{
    static thread_local ThreadLocalStorage s_storage;
    return s_storage;
}

} // namespace Vantle
