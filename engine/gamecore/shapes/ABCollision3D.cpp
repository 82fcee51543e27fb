/*
 * Defines the debug colours that the collision shapes share, changeable at run time.
 */
#include "gamecore/shapes/ABCollision3D.h"

namespace Vantle
{

u32 ABCollision3D::normalColour = 0x64007D7Du;
u32 ABCollision3D::collideColour = 0x64FF0000u;

} // namespace Vantle
