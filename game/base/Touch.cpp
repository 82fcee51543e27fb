/*
 * Projects a touch's current position through a camera, tolerating a null one.
 */
#include "Touch.h"

#include "game/base/GameCamera.h"

_Vector3<float> Touch::WorldPos(GameCamera const* camera) const
{
    return camera != nullptr ? camera->WorldPos3D(m_currentPos) : _Vector3<float>();
}
