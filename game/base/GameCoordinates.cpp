/*
 * The workspace conversions reduce a position to a share of its source size, scale that by the
 * target size, and on the way move the origin between centre and top left and flip y.
 * ScreenToUIAbsolute only shifts and flips, because both of its sides are in screen pixels. The
 * world conversions chain these steps with the camera's ScreenPos3D or WorldPos3D. No state is
 * kept here, so a result depends on the sizes passed and the camera's view at the time of the
 * call.
 */
#include "GameCoordinates.h"

#include "GameCamera.h"

#include <cmath>

namespace
{
namespace GameCoordinatesLocal
{
const float kHalf = 0.5f;

/// Division that answers 0 for a size of 0: no workspace or screen has no position in it.
float Share(float value, float size)
{
    return size != 0.0f ? value / size : 0.0f;
}
} // namespace GameCoordinatesLocal
} // namespace

namespace GameCoordinates
{
_Vector3<float> ScreenToUI(_Vector2<float> const& screen, _Vector2<float> const& screenSize,
                           _Vector2<float> const& workspaceSize)
{
    float const x = GameCoordinatesLocal::Share(screen.x, screenSize.x);
    float const y = GameCoordinatesLocal::Share(screen.y, screenSize.y);
    // A width of 1280.5 counts as 1280 here but as 1280.5 in UIToScreen, so a round trip can move
    // a point slightly.
    float const width = std::trunc(workspaceSize.x);
    float const height = std::trunc(workspaceSize.y);
    // On an 800 by 600 screen with a 1280 by 720 workspace, (200, 150) has shares 0.25 and 0.25
    // and becomes (960, 180).
    return _Vector3<float>((x + GameCoordinatesLocal::kHalf) * width, (GameCoordinatesLocal::kHalf - y) * height, 0.0f);
}

_Vector3<float> ScreenToUIAbsolute(_Vector2<float> const& screen, _Vector2<float> const& screenSize)
{
    return _Vector3<float>(screenSize.x * GameCoordinatesLocal::kHalf + screen.x,
                           screenSize.y * GameCoordinatesLocal::kHalf - screen.y, 0.0f);
}

_Vector2<float> UIToScreen(_Vector3<float> const& ui, _Vector2<float> const& screenSize,
                           _Vector2<float> const& workspaceSize)
{
    // A workspace size of 0 gives share 0, which comes out as the left or top edge of the screen,
    // not its centre.
    float const x = GameCoordinatesLocal::Share(ui.x, workspaceSize.x);
    float const y = GameCoordinatesLocal::Share(ui.y, workspaceSize.y);
    return _Vector2<float>((x - GameCoordinatesLocal::kHalf) * screenSize.x,
                           (GameCoordinatesLocal::kHalf - y) * screenSize.y);
}

_Vector2<float> UIAbsoluteToScreen(_Vector3<float> const& ui, _Vector2<float> const& screenSize,
                                   _Vector2<float> const& uiScreenSize)
{
    return UIToScreen(ui, screenSize, uiScreenSize);
}

_Vector3<float> WorldToUI(GameCamera const& camera, _Vector3<float> const& world, _Vector2<float> const& screenSize,
                          _Vector2<float> const& workspaceSize)
{
    return ScreenToUI(camera.ScreenPos3D(world), screenSize, workspaceSize);
}

_Vector3<float> UIToWorld(GameCamera const& camera, _Vector3<float> const& ui, _Vector2<float> const& screenSize,
                          _Vector2<float> const& workspaceSize)
{
    // The result lies on the ground plane, so the height of a point sent through WorldToUI does
    // not come back.
    return camera.WorldPos3D(UIToScreen(ui, screenSize, workspaceSize));
}

_Vector3<float> UIAbsoluteToWorld(GameCamera const& camera, _Vector3<float> const& ui,
                                  _Vector2<float> const& screenSize, _Vector2<float> const& uiScreenSize)
{
    return camera.WorldPos3D(UIAbsoluteToScreen(ui, screenSize, uiScreenSize));
}
} // namespace GameCoordinates
