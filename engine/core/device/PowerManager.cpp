/*
 * Supplies one shared object, built on the first GetInstance call.
 */
#include "core/device/PowerManager.h"

PowerManager* PowerManager::GetInstance()
{
    static PowerManager s_instance;
    return &s_instance;
}

void PowerManager::Update()
{
}
