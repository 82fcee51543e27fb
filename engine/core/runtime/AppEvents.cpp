/*
 * Provides the shared AppEvents object as a function-local static.
 */
#include "core/runtime/AppEvents.h"

namespace Vantle
{

AppEvents* AppEvents::GetInstance()
{
    static AppEvents s_instance;
    return &s_instance;
}

} // namespace Vantle
