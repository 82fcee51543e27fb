/*
 * Holds the one shared table as a function-local static, so it is constructed at the first call,
 * once even with several threads.
 */
#include "properties/SharedStringTableGamePropertyContainer.h"

GamePropertyContainer::SharedStringTableGamePropertyContainer&
GamePropertyContainer::SharedStringTableGamePropertyContainer::GetInstance()
{
    static SharedStringTableGamePropertyContainer s_instance;
    return s_instance;
}
