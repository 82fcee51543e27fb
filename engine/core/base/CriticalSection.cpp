/*
 * Implements the lock on a pthread mutex whose type is set through an attributes object.
 */
#include "core/base/CriticalSection.h"

namespace Vantle
{

CriticalSection::CriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attributes);
    // Destroying the attributes does not affect a mutex already initialised from them.
    pthread_mutexattr_destroy(&attributes);
}

CriticalSection::~CriticalSection()
{
    pthread_mutex_destroy(&m_mutex);
}

void CriticalSection::Enter()
{
    pthread_mutex_lock(&m_mutex);
}

void CriticalSection::Leave()
{
    pthread_mutex_unlock(&m_mutex);
}

} // namespace Vantle
