#include "ui/InputManager.h"

namespace Vantle
{

InputManager* InputManager::GetInstance()
{
    static InputManager s_instance;
    return &s_instance;
}

void InputManager::Update(float)
{
    // No input device is created in this build.
}

} // namespace Vantle
