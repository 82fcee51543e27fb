/*
 * Keeps the game view's position, zoom, shake and nudge, builds its projections and converts
 * points between world and screen. Update advances that state and marks the camera dirty;
 * SetupCameraGame or SetupCameraUI then applies it for drawing. Both set-ups write the same
 * projection, so the game one first checks what the other left behind. The tuning values are
 * members linked to properties, and the destructor has to undo those links. Visibility tests and
 * edge positions rest on m_bounds, which CalcBounds derives from the eye, the rectangle and the
 * zoom.
 */
#include "GameCamera.h"

#include "GameScreen.h"

#include "core/math/Random.h"
#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyContainer.h"
#include "renderer/DisplayManager.h"
#include "renderer/MatrixManager.h"
#include "ui/input/InputManager.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace GameCameraLocal
{
const float kLargeVirtualHeight = 720.0f;
const float kVirtualHeight = 640.0f;
/// The menus always draw against 640 units of height.
const float kUIVirtualHeight = 640.0f;
const float kHalf = 0.5f;
const float kTwo = 2.0f;
const float kDegreesToRadians = 3.14159265358979f / 180.0f;
const float kHalfTurnDegrees = 180.0f;
const float kFullTurnDegrees = 360.0f;

const _Vector3<float> kStartEye(0.0f, 0.0f, 50.0f);
const _Vector3<float> kStartTarget(0.0f, 0.0f, 0.0f);
// The world's diagonal points up on the screen.
const _Vector3<float> kStartUp(1.0f, 1.0f, 0.0f);
const GameCameraBounds kStartWorldBounds{-3.5f, -0.5f, 3.5f, 12.0f};
const float kStartZoomRate = 0.3f;

const char* const kFovyKey = "FOVY";
const char* const kNearClipKey = "NearClip";
const char* const kFarClipKey = "FarClip";
const char* const kDefaultZoomKey = "DefaultZoom";
const char* const kDebugFlyKey = "DebugFly";
const char* const kDebugZoomKey = "DebugZoom";
const char* const kCameraDistanceKey = "CameraDistance";
const float kDefaultFovy = 22.5f;
const float kDefaultNearClip = 10.0f;
const float kDefaultFarClip = 10000.0f;
const float kDefaultZoom = 1.0f;
const float kDefaultDebugZoom = 1.0f;
const float kDefaultCameraDistance = 1000.0f;

// Fly mode's keys and its step per update.
const unsigned kFlyRightKey = 98;
const unsigned kFlyLeftKey = 97;
const unsigned kFlyUpKey = 95;
const unsigned kFlyDownKey = 100;
const float kFlyStep = 20.0f;

/// Each expanded edge lies this factor of the half-extent away from the centre.
const float kEdgeExpansion = 1.2f;
// Shifting a 32-bit draw right by 30 leaves its top two bits, a number from 0 to 3, which
// RandomEdgePosition turns into one of the masks 1, 2, 4 and 8.
const unsigned kEdgeChoiceShift = 30;

// Gives 1 or 0 so that Update can subtract opposite keys: holding both cancels out. Without an
// input manager each key counts as released.
float KeyValue(unsigned key)
{
    Vantle::InputManager* input = Vantle::InputManager::GetInstance();
    return input != nullptr && input->IsKeyDown(key) ? 1.0f : 0.0f;
}

// Takes the member's address off the property's links. A child that isn't a float property is left
// alone, which is why the destructor handles the bool switch separately.
void Unlink(GamePropertyContainer* container, char const* key, float* member)
{
    GameProperty* property = container->GetChild(key).Get();
    auto* typed = static_cast<GamePropertyBaseType<float>*>(
        GameProperty::TryCastTo(property, &GamePropertyBaseType<float>::TypeInfo));
    if (typed != nullptr)
    {
        typed->RemoveLink(member);
    }
}

/// A point times a row-vector matrix, with its w.
void Transform4(_Matrix44<float> const& m, float x, float y, float z, float w, float out[4])
{
    for (int column = 0; column < 4; ++column)
    {
        out[column] = x * m.At(0, column) + y * m.At(1, column) + z * m.At(2, column) + w * m.At(3, column);
    }
}
} // namespace GameCameraLocal
} // namespace

// A request replaces the running shake only if its full duration is longer; the time already
// elapsed doesn't count. During a 1 s shake, a request for 0.5 s is dropped even at 0.9 s. Update
// zeroes the duration when a shake ends, so that shorter ones are accepted again.
void GameCamera::CameraShakeInfo::Start(int mode, float amplitude, float frequency, float duration)
{
    if (duration <= m_duration)
    {
        return;
    }
    m_mode = mode;
    // The interval is the time between random targets: frequency 4 gives 0.25 s. Frequency zero
    // can't be divided by, so the whole duration becomes one interval.
    m_interval = frequency != 0.0f ? 1.0f / frequency : duration;
    m_amplitude = amplitude;
    m_duration = duration;
    m_elapsed = 0.0f;
    m_stepTime = 0.0f;
    // With both ends of the blend at zero, the shake starts from rest and the offset stays zero
    // until the first target is drawn.
    m_previousOffset = _Vector3<float>(0.0f, 0.0f, 0.0f);
    m_targetOffset = _Vector3<float>(0.0f, 0.0f, 0.0f);
    m_currentOffset = _Vector3<float>(0.0f, 0.0f, 0.0f);
}

void GameCamera::CameraShakeInfo::Update(float seconds)
{
    // Clearing the duration here is what lets the next Start through. The test also guards the
    // divisions below, since past this point the duration is above zero.
    if (m_elapsed >= m_duration)
    {
        m_elapsed = 0.0f;
        m_duration = 0.0f;
        m_currentOffset = _Vector3<float>(0.0f, 0.0f, 0.0f);
        return;
    }
    m_elapsed += seconds;
    m_stepTime += seconds;
    if (m_stepTime > m_interval)
    {
        m_stepTime = 0.0f;
        // The old target becomes the new starting point as the step time returns to zero, so the
        // offset moves on from where it was heading and doesn't jump.
        m_previousOffset = m_targetOffset;
        float amplitude = m_amplitude;
        if (m_mode == MODE_GROWING)
        {
            // Grows linearly with time: a quarter of the way through, the amplitude is a quarter
            // of its full value.
            amplitude = m_amplitude * m_elapsed / m_duration;
        }
        else if (m_mode == MODE_FADING)
        {
            // Half a cosine wave takes the amplitude from full to nothing: at the start (1 + 1) /
            // 2 = 1, halfway (0 + 1) / 2 = 0.5, at the end (-1 + 1) / 2 = 0.
            float const angle = GameCameraLocal::kHalfTurnDegrees * m_elapsed / m_duration;
            amplitude = m_amplitude * (std::cos(angle * GameCameraLocal::kDegreesToRadians) + 1.0f) *
                        GameCameraLocal::kHalf;
        }
        // Centres the draws on zero: with amplitude 2, a draw of 0.75 gives 4 * 0.75 - 2 = 1. The
        // axis scale then weights each direction.
        float const spread = GameCameraLocal::kTwo * amplitude;
        float const x = spread * Math::g_random.NextUnit() - amplitude;
        float const y = spread * Math::g_random.NextUnit() - amplitude;
        float const z = spread * Math::g_random.NextUnit() - amplitude;
        m_targetOffset = _Vector3<float>(m_axisScale.x * x, m_axisScale.y * y, m_axisScale.z * z);
    }
    // A zero interval has no steps to blend between: the target is taken at once.
    float const blend = m_interval > 0.0f ? m_stepTime / m_interval : 1.0f;
    m_currentOffset = m_previousOffset + (m_targetOffset - m_previousOffset) * blend;
}

// Unlike a shake, a new nudge replaces the current one whatever its length. The direction is
// normalised so that the amplitude alone sets the distance.
void GameCamera::CameraNudgeInfo::Start(_Vector3<float> const& direction, float duration, float amplitude,
                                        float swings)
{
    m_direction = direction;
    m_direction.Normalise();
    m_duration = duration;
    m_elapsed = 0.0f;
    m_amplitude = amplitude;
    m_swings = swings;
}

_Vector3<float> GameCamera::CameraNudgeInfo::GetNudgeOffset() const
{
    // Covers a finished nudge as well as a zero duration, which would otherwise be divided by
    // below.
    if (!(m_elapsed < m_duration))
    {
        return _Vector3<float>(0.0f, 0.0f, 0.0f);
    }
    float const fraction = m_elapsed / m_duration;
    float const angle = fraction * m_swings * GameCameraLocal::kFullTurnDegrees * GameCameraLocal::kDegreesToRadians;
    // A sine that fades linearly to zero. With one swing and amplitude 10, a quarter of the way
    // through gives 0.75 * sin(90 degrees) * 10 = 7.5 units along the direction.
    float const swing = (1.0f - fraction) * std::sin(angle);
    return m_direction * (m_amplitude * swing);
}

GameCamera::GameCamera(Vantle::AsciiString const& name, GamePropertyContainer* root)
    : m_defaultZoom(GameCameraLocal::kDefaultZoom),
      m_debugZoom(GameCameraLocal::kDefaultDebugZoom),
      m_fovy(GameCameraLocal::kDefaultFovy),
      m_nearClip(GameCameraLocal::kDefaultNearClip),
      m_farClip(GameCameraLocal::kDefaultFarClip),
      m_cameraDistance(GameCameraLocal::kDefaultCameraDistance),
      m_debugFly(false),
      m_worldBounds(GameCameraLocal::kStartWorldBounds),
      m_zoomRate(GameCameraLocal::kStartZoomRate),
      m_targetZoom(GameCameraLocal::kDefaultZoom)
{
    m_position = GameCameraLocal::kStartEye;
    m_target = GameCameraLocal::kStartTarget;
    m_up = GameCameraLocal::kStartUp;
    m_up.Normalise();
    m_displacement = _Vector3<float>(0.0f, 0.0f, 0.0f);
    m_flyPosition = m_position;

    // With a root, the container hangs below it and can outlive the camera; without one, the
    // camera makes a container that stands alone.
    m_properties = root != nullptr ? root->AddContainer(name) : GamePropertyContainer::NewContainer(name);
    if (m_properties)
    {
        GamePropertyContainer* container = m_properties.Get();
        container->MakeProperty(m_fovy, GameCameraLocal::kFovyKey, GameCameraLocal::kDefaultFovy);
        container->MakeProperty(m_nearClip, GameCameraLocal::kNearClipKey, GameCameraLocal::kDefaultNearClip);
        container->MakeProperty(m_farClip, GameCameraLocal::kFarClipKey, GameCameraLocal::kDefaultFarClip);
        container->MakeProperty(m_defaultZoom, GameCameraLocal::kDefaultZoomKey, GameCameraLocal::kDefaultZoom);
        container->MakeProperty(m_debugFly, GameCameraLocal::kDebugFlyKey, false);
        container->MakeProperty(m_debugZoom, GameCameraLocal::kDebugZoomKey, GameCameraLocal::kDefaultDebugZoom);
        container->MakeProperty(m_cameraDistance, GameCameraLocal::kCameraDistanceKey,
                                GameCameraLocal::kDefaultCameraDistance);
    }
    // Read only after the properties are made, since they can change the default zoom. Target and
    // view scale start equal, so the first Update has no zoom to blend.
    m_targetZoom = m_defaultZoom;
    InitOrtho(m_nearClip, m_farClip, GameRectangle());
    m_viewScale = m_defaultZoom;
    // Fly mode starts off whatever the file says.
    m_debugFly = false;
}

// The properties hold the addresses of this camera's members. They can live on under the root, so
// each link has to go before the members do.
GameCamera::~GameCamera()
{
    if (!m_properties)
    {
        return;
    }
    GamePropertyContainer* container = m_properties.Get();
    GameCameraLocal::Unlink(container, GameCameraLocal::kFovyKey, &m_fovy);
    GameCameraLocal::Unlink(container, GameCameraLocal::kNearClipKey, &m_nearClip);
    GameCameraLocal::Unlink(container, GameCameraLocal::kFarClipKey, &m_farClip);
    GameCameraLocal::Unlink(container, GameCameraLocal::kDefaultZoomKey, &m_defaultZoom);
    GameCameraLocal::Unlink(container, GameCameraLocal::kDebugZoomKey, &m_debugZoom);
    GameCameraLocal::Unlink(container, GameCameraLocal::kCameraDistanceKey, &m_cameraDistance);
    GameProperty* fly = container->GetChild(GameCameraLocal::kDebugFlyKey).Get();
    auto* typedFly = static_cast<GamePropertyBaseType<bool>*>(
        GameProperty::TryCastTo(fly, &GamePropertyBaseType<bool>::TypeInfo));
    if (typedFly != nullptr)
    {
        typedFly->RemoveLink(&m_debugFly);
    }
}

float GameCamera::GetVirtualHeight()
{
    return GameScreen::GetDeviceDisplaySize() == GameScreen::kLargeDisplaySize ? GameCameraLocal::kLargeVirtualHeight
                                                                                : GameCameraLocal::kVirtualHeight;
}

// A rectangle centred on the origin, with its height fixed and its width following the aspect. At
// height 640 and aspect 1.5 it runs from -480 to 480 across and from -320 to 320 down.
Vantle::VantleRectangleT<float> GameCamera::GameRectangle()
{
    float const height = GetVirtualHeight();
    float const halfWidth = GameScreen::GetAspect() * height * GameCameraLocal::kHalf;
    float const halfHeight = height * GameCameraLocal::kHalf;
    return Vantle::VantleRectangleT<float>(-halfWidth, -halfHeight, halfWidth, halfHeight);
}

// Applies the debug zoom only while the base class builds the projection. Restoring the scale
// keeps the factor from compounding on each call and from reaching CalcBounds, so the bounds still
// describe the normal zoom.
void GameCamera::SetupOrtho()
{
    float const scale = m_viewScale;
    m_viewScale = scale * m_debugZoom;
    VantleCamera::SetupOrtho();
    m_viewScale = scale;
}

// Code that needs the eye goes through here, so that bounds and conversions follow the fly
// position in fly mode.
const _Vector3<float>& GameCamera::GetPosition() const
{
    return m_debugFly ? m_flyPosition : m_position;
}

void GameCamera::ChangeResolution()
{
    float const scale = m_viewScale;
    InitOrtho(m_nearClip, m_farClip, GameRectangle());
    // The zoom is the camera's own state, not the rectangle's: a new screen keeps it.
    m_viewScale = scale;
    CalcBounds();
}

void GameCamera::SetupCameraUI(bool perspective)
{
    float const aspect = GameScreen::GetAspect();
    float const halfHeight = GameCameraLocal::kUIVirtualHeight * GameCameraLocal::kHalf;
    if (perspective)
    {
        _Vector3<float> const& position = GetPosition();
        // Moves the camera itself to the perspective distance and keeps x and y. The new z stays
        // in m_position after the call.
        m_position = _Vector3<float>(position.x, position.y, m_cameraDistance);
        // The horizontal angle is the vertical one times the aspect: 22.5 degrees at aspect 1.5
        // gives 33.75.
        InitPerspective(m_nearClip, m_farClip, aspect * m_fovy, m_fovy);
    }
    else
    {
        InitOrtho(m_nearClip, m_farClip,
                  Vantle::VantleRectangleT<float>(-halfHeight * aspect, -halfHeight, halfHeight * aspect, halfHeight));
    }
    SetupCamera();
}

void GameCamera::SetupCameraGame()
{
    Vantle::VantleRectangleT<float> const game = GameRectangle();
    // Rebuilds the projection only when a perspective or a rectangle of another size is in place,
    // as after a UI set-up with a different virtual height. The scale is saved around InitOrtho so
    // that the current zoom survives.
    if (m_projectionType != PROJECTIONTYPE_ORTHOGRAPHIC || m_orthoRect.Width() != game.Width() ||
        m_orthoRect.Height() != game.Height())
    {
        float const scale = m_viewScale;
        InitOrtho(m_nearClip, m_farClip, game);
        m_viewScale = scale;
    }
    SetupCamera();
    // Has to follow SetupCamera, because it corrects the view matrix set up there.
    SnapViewToPixels();
}

// Shifts the view by less than a pixel so that the world's origin falls on a whole pixel. It
// returns early where a zero projection scale or an empty viewport would make it divide by zero.
void GameCamera::SnapViewToPixels()
{
    Vantle::DisplayManager const* display = Vantle::DisplayManager::GetInstance();
    if (display == nullptr || m_projectionMatrix.m[0] == 0.0f || m_projectionMatrix.m[5] == 0.0f)
    {
        return;
    }
    float const halfWidth = static_cast<float>(display->GetViewportWidth()) * GameCameraLocal::kHalf;
    float const halfHeight = static_cast<float>(display->GetViewportHeight()) * GameCameraLocal::kHalf;
    if (!(halfWidth > 0.0f && halfHeight > 0.0f))
    {
        return;
    }
    // Where the world's origin lands in clip space, moved to the nearest whole pixel.
    _Matrix44<float> const viewProjection = m_viewMatrix * m_projectionMatrix;
    // With an 800-pixel viewport the half width is 400: a clip x of 0.1012 is 40.48 pixels, rounds
    // to 40 and becomes 0.1.
    float const snappedX = std::round(viewProjection.m[12] * halfWidth) / halfWidth;
    float const snappedY = std::round(viewProjection.m[13] * halfHeight) / halfHeight;
    // The correction is in clip units, so dividing by the projection's scale turns it into view
    // units before it is added to the translation.
    m_viewMatrix.m[12] += (snappedX - viewProjection.m[12]) / m_projectionMatrix.m[0];
    m_viewMatrix.m[13] += (snappedY - viewProjection.m[13]) / m_projectionMatrix.m[5];
    // Until now the shift exists only in the camera's own matrix; these calls pass it on to the
    // matrices used for drawing.
    MatrixManager::SetCurrentMatrix(MatrixManager::MATRIXSTACK_VIEW, m_viewMatrix);
    MatrixManager::_UploadCurrentMatrices(false);
}

// Finds the visible area around the eye, without the camera's rotation. A perspective camera or a
// zero scale leaves the previous bounds as they are.
void GameCamera::CalcBounds()
{
    if (m_projectionType != PROJECTIONTYPE_ORTHOGRAPHIC || m_viewScale == 0.0f)
    {
        return;
    }
    _Vector3<float> const& eye = GetPosition();
    // A larger zoom shows less of the world: a half width of 480 at scale 2 with the eye at x 100
    // spans -140 to 340.
    float const left = m_orthoRect.left / m_viewScale + eye.x;
    float const right = m_orthoRect.right / m_viewScale + eye.x;
    float const top = m_orthoRect.top / m_viewScale + eye.y;
    float const bottom = m_orthoRect.bottom / m_viewScale + eye.y;
    // Sorting each pair keeps minimum below maximum whichever way up the rectangle is or whatever
    // the scale's sign.
    m_bounds.m_minX = std::min(left, right);
    m_bounds.m_maxX = std::max(left, right);
    m_bounds.m_minY = std::min(top, bottom);
    m_bounds.m_maxY = std::max(top, bottom);
}

// Refreshes the bounds, then scales them about their centre by the margin, which is a factor and
// not a distance. Bounds 0 to 10 with margin 1.2 become -1 to 11. A margin of 0 means no scaling,
// and points on the edge count as inside.
bool GameCamera::InBounds(_Vector2<float> const& point, float margin)
{
    CalcBounds();
    float const factor = margin == 0.0f ? 1.0f : margin;
    float const centreX = (m_bounds.m_minX + m_bounds.m_maxX) * GameCameraLocal::kHalf;
    float const centreY = (m_bounds.m_minY + m_bounds.m_maxY) * GameCameraLocal::kHalf;
    float const minX = centreX + (m_bounds.m_minX - centreX) * factor;
    float const maxX = centreX + (m_bounds.m_maxX - centreX) * factor;
    float const minY = centreY + (m_bounds.m_minY - centreY) * factor;
    float const maxY = centreY + (m_bounds.m_maxY - centreY) * factor;
    return minX <= point.x && point.x <= maxX && minY <= point.y && point.y <= maxY;
}

bool GameCamera::InBoundsRotatedOrtho(_Vector2<float> const& point, float margin)
{
    _Vector3<float> const& eye = GetPosition();
    float const dx = point.x - eye.x;
    float const dy = point.y - eye.y;
    // Turns the point about the eye by the angle of m_up, using its x as cosine and y as sine, so
    // m_up must have length 1. With the starting 45 degrees, an offset of (1, 0) becomes about
    // (0.71, 0.71).
    _Vector2<float> const turned(m_up.x * dx - m_up.y * dy + eye.x, m_up.y * dx + m_up.x * dy + eye.y);
    return InBounds(turned, margin);
}

// Reverses the turn in InBoundsRotatedOrtho by rotating about the eye through the negative angle:
// at 45 degrees, an offset of (0.71, 0.71) returns to about (1, 0).
void GameCamera::PointCameraToWorld(_Vector2<float> const& point, _Vector2<float>& out) const
{
    float const theta = std::atan2(m_up.y, m_up.x);
    float const cosine = std::cos(-theta);
    float const sine = std::sin(-theta);
    _Vector3<float> const& eye = GetPosition();
    float const dx = point.x - eye.x;
    float const dy = point.y - eye.y;
    out = _Vector2<float>(eye.x + dx * cosine - dy * sine, eye.y + dx * sine + dy * cosine);
}

_Vector2<float> GameCamera::ScreenPos(_Vector3<float> const& world) const
{
    _Vector3<float> const& eye = GetPosition();
    float const scale = m_viewScale != 0.0f ? m_viewScale : 1.0f;
    return _Vector2<float>((world.x - eye.x) / scale, (world.y - eye.y) / scale);
}

// Projects through the current matrices to units measured from the screen's centre: on a screen
// 800 wide, 0.5 after the division by w gives x 200. A w of zero can't be divided by and yields
// the centre.
_Vector2<float> GameCamera::ScreenPos3D(_Vector3<float> const& world) const
{
    _Matrix44<float> const viewProjection = m_viewMatrix * m_projectionMatrix;
    float clip[4];
    GameCameraLocal::Transform4(viewProjection, world.x, world.y, world.z, 1.0f, clip);
    if (clip[3] == 0.0f)
    {
        return _Vector2<float>(0.0f, 0.0f);
    }
    _Vector2<float> const& size = GameScreen::GetSize();
    return _Vector2<float>(clip[0] / clip[3] * size.x * GameCameraLocal::kHalf,
                           clip[1] / clip[3] * size.y * GameCameraLocal::kHalf);
}

_Vector3<float> GameCamera::WorldPos(_Vector2<float> const& screen) const
{
    _Vector3<float> const moved = m_viewMatrix.TransformPoint(_Vector3<float>(screen.x, screen.y, 0.0f));
    return _Vector3<float>(moved.x, moved.y, 0.0f);
}

// Casts a ray through the screen point and returns where it meets the ground plane z = 0. A matrix
// without an inverse, or a w of zero, gives the world's origin, which callers can't tell from a
// real hit there.
_Vector3<float> GameCamera::WorldPos3D(_Vector2<float> const& screen) const
{
    _Matrix44<float> inverse;
    if (!_Matrix44<float>::Invert(m_viewMatrix * m_projectionMatrix, inverse))
    {
        return _Vector3<float>(0.0f, 0.0f, 0.0f);
    }
    _Vector2<float> const& size = GameScreen::GetSize();
    // Undoes the scaling in ScreenPos3D: x 200 on a screen 800 wide becomes 0.5.
    float const x = size.x != 0.0f ? GameCameraLocal::kTwo * screen.x / size.x : 0.0f;
    float const y = size.y != 0.0f ? GameCameraLocal::kTwo * screen.y / size.y : 0.0f;
    float nearPoint[4];
    float farPoint[4];
    // Two depths at the same screen position give two points on one ray, enough to fix its start
    // and direction.
    GameCameraLocal::Transform4(inverse, x, y, 0.0f, 1.0f, nearPoint);
    GameCameraLocal::Transform4(inverse, x, y, 1.0f, 1.0f, farPoint);
    if (nearPoint[3] == 0.0f || farPoint[3] == 0.0f)
    {
        return _Vector3<float>(0.0f, 0.0f, 0.0f);
    }
    _Vector3<float> const start(nearPoint[0] / nearPoint[3], nearPoint[1] / nearPoint[3], nearPoint[2] / nearPoint[3]);
    _Vector3<float> direction(farPoint[0] / farPoint[3] - start.x, farPoint[1] / farPoint[3] - start.y,
                              farPoint[2] / farPoint[3] - start.z);
    direction.Normalise();
    // A ray along the ground never meets it: its start is the nearest answer.
    if (direction.z == 0.0f)
    {
        return _Vector3<float>(start.x, start.y, 0.0f);
    }
    // Solves start.z + direction.z * distance = 0: from height 50 with direction z -0.5, the
    // distance is 100.
    float const distance = -start.z / direction.z;
    return _Vector3<float>(start.x + direction.x * distance, start.y + direction.y * distance, 0.0f);
}

_Matrix44<float> GameCamera::GetBillboardMatrix(_Vector3<float> const& position) const
{
    _Matrix44<float> result = _Matrix44<float>::Identity;
    result.At(3, 0) = position.x;
    result.At(3, 1) = position.y;
    result.At(3, 2) = position.z;
    return result;
}

// Pulls the view back by a share of its overshoot. If its left edge is at -5 and the world's at
// -3.5, the overshoot is -1.5, and rate 0.5 moves the camera 0.75 to the right. When the view
// sticks out on both sides, the two overshoots offset each other.
void GameCamera::ReignInToWorldBounds(float rate)
{
    CalcBounds();
    float const overX = std::min(m_bounds.m_minX - m_worldBounds.m_minX, 0.0f) +
                        std::max(m_bounds.m_maxX - m_worldBounds.m_maxX, 0.0f);
    float const overY = std::min(m_bounds.m_minY - m_worldBounds.m_minY, 0.0f) +
                        std::max(m_bounds.m_maxY - m_worldBounds.m_maxY, 0.0f);
    SetPosition(_Vector3<float>(m_position.x - rate * overX, m_position.y - rate * overY, m_position.z));
}

void GameCamera::Update(float seconds)
{
    // The linked members can change at any time through their properties, so they are compared
    // with the values the base camera last took and copied over on a difference.
    if (m_near != m_nearClip || m_far != m_farClip || m_perspectiveHeight != m_fovy)
    {
        m_near = m_nearClip;
        m_far = m_farClip;
        m_perspectiveHeight = m_fovy;
        m_perspectiveWidth = m_fovy * GameScreen::GetAspect();
        m_dirty = true;
    }
    if (m_viewScale != m_targetZoom)
    {
        // Closes a fixed share of the gap per call, regardless of the frame time: from 1 towards 2
        // at rate 0.3, the scale goes to 1.3 and then 1.51.
        m_viewScale += (m_targetZoom - m_viewScale) * m_zoomRate;
        m_dirty = true;
    }
    if (m_debugFly)
    {
        float const dx = GameCameraLocal::kFlyStep *
                         (GameCameraLocal::KeyValue(GameCameraLocal::kFlyRightKey) -
                          GameCameraLocal::KeyValue(GameCameraLocal::kFlyLeftKey));
        float const dy = GameCameraLocal::kFlyStep *
                         (GameCameraLocal::KeyValue(GameCameraLocal::kFlyUpKey) -
                          GameCameraLocal::KeyValue(GameCameraLocal::kFlyDownKey));
        m_flyPosition = _Vector3<float>(m_flyPosition.x + dx, m_flyPosition.y + dy, m_flyPosition.z);
        // Eye and target move by the same step, so the viewing direction stays the same.
        m_target = _Vector3<float>(m_target.x + dx, m_target.y + dy, m_target.z);
        // Overwrites the normal position on each update in fly mode, so the camera stays where it
        // was flown when the mode ends.
        m_position = m_flyPosition;
        m_dirty = true;
    }
    else
    {
        // Follows the normal position so that fly mode begins where the camera already is.
        m_flyPosition = m_position;
    }
    m_shake.Update(seconds);
    m_nudge.m_elapsed += seconds;
    // Shake and nudge add up in a displacement that is set anew each time, so they never build up
    // in the position itself.
    SetDisplacement(m_shake.m_currentOffset + m_nudge.GetNudgeOffset());
    // Comes last so that the bounds include this update's zoom and movement.
    CalcBounds();
}

// Picks a random point on a rectangle 1.2 times the size of the view, so it lies just outside:
// bounds -100 to 100 give edges at -120 and 120. If a mask names several edges, the first match in
// the order west, east, north, south wins; if it names none of them, the centre is used.
_Vector2<float> GameCamera::RandomEdgePosition(unsigned edges)
{
    CalcBounds();
    float const centreX = (m_bounds.m_minX + m_bounds.m_maxX) * GameCameraLocal::kHalf;
    float const centreY = (m_bounds.m_minY + m_bounds.m_maxY) * GameCameraLocal::kHalf;
    float const minX = centreX + (m_bounds.m_minX - centreX) * GameCameraLocal::kEdgeExpansion;
    float const maxX = centreX + (m_bounds.m_maxX - centreX) * GameCameraLocal::kEdgeExpansion;
    float const minY = centreY + (m_bounds.m_minY - centreY) * GameCameraLocal::kEdgeExpansion;
    float const maxY = centreY + (m_bounds.m_maxY - centreY) * GameCameraLocal::kEdgeExpansion;
    if (edges == EDGE_ALL)
    {
        edges = 1u << (Math::g_random.NextU32() >> GameCameraLocal::kEdgeChoiceShift);
    }
    _Vector2<float> point(centreX, centreY);
    if ((edges & EDGE_WEST) != 0)
    {
        point = _Vector2<float>(minX, minY + (maxY - minY) * Math::g_random.NextUnit());
    }
    else if ((edges & EDGE_EAST) != 0)
    {
        point = _Vector2<float>(maxX, minY + (maxY - minY) * Math::g_random.NextUnit());
    }
    else if ((edges & EDGE_NORTH) != 0)
    {
        point = _Vector2<float>(minX + (maxX - minX) * Math::g_random.NextUnit(), minY);
    }
    else if ((edges & EDGE_SOUTH) != 0)
    {
        point = _Vector2<float>(minX + (maxX - minX) * Math::g_random.NextUnit(), maxY);
    }
    _Vector2<float> world;
    // The point was chosen in the unrotated bounds, so it is turned about the eye to match the
    // camera's rotation in the world.
    PointCameraToWorld(point, world);
    return world;
}
