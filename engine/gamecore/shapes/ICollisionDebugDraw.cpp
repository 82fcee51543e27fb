/*
 * Keeps one shared pointer, null until set, in a function-local static that getter and setter
 * reach through the same reference.
 */
#include "gamecore/shapes/ICollisionDebugDraw.h"

namespace Vantle
{

static ICollisionDebugDraw*& CurrentDebugDraw()
{
    static ICollisionDebugDraw* s_instance = nullptr;
    return s_instance;
}

ICollisionDebugDraw* ICollisionDebugDraw::GetInstance()
{
    return CurrentDebugDraw();
}

void ICollisionDebugDraw::SetInstance(ICollisionDebugDraw* instance)
{
    CurrentDebugDraw() = instance;
}

} // namespace Vantle
