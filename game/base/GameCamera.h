#pragma once

#include "core/math/Matrix44.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"
#include "renderer/VantleCamera.h"

class GamePropertyContainer;

/// Visible or world area in world units.
struct GameCameraBounds
{
    float m_minX = 0.0f;
    float m_minY = 0.0f;
    float m_maxX = 0.0f;
    float m_maxY = 0.0f;
};

/// The game's camera over the engine camera: tunable projection values from the property tree,
/// fixed virtual heights for game and UI drawing, visible bounds, conversions between screen,
/// camera and world positions, a diagonal view, a random shake, a decaying nudge, smooth zoom
/// and a developer fly mode.
class GameCamera : public Vantle::VantleCamera
{
public:
    /// A random shake: the offset steps between random targets at a fixed interval.
    struct CameraShakeInfo
    {
        enum Mode
        {
            MODE_CONSTANT = 0,
            MODE_GROWING = 1,
            MODE_FADING = 2,
        };

        /// Taken only when the duration is longer than the running shake's.
        void Start(int mode, float amplitude, float frequency, float duration);
        void Update(float seconds);

        _Vector3<float> m_previousOffset;
        _Vector3<float> m_targetOffset;
        _Vector3<float> m_currentOffset;
        float m_elapsed = 0.0f;
        float m_duration = 0.0f;
        float m_stepTime = 0.0f;
        float m_interval = 0.0f;
        float m_amplitude = 0.0f;
        _Vector3<float> m_axisScale{1.0f, 1.0f, 0.0f};
        int m_mode = MODE_CONSTANT;
    };

    /// A swinging push that fades out over its duration.
    struct CameraNudgeInfo
    {
        /// Starts a nudge along the direction (normalised here).
        void Start(_Vector3<float> const& direction, float duration, float amplitude, float swings);
        _Vector3<float> GetNudgeOffset() const;

        _Vector3<float> m_direction;
        float m_duration = 0.0f;
        float m_elapsed = 0.0f;
        float m_amplitude = 0.0f;
        float m_swings = 0.0f;
    };

    /// Edges for RandomEdgePosition, as the map names its directions.
    enum Edge
    {
        EDGE_NORTH = 1,
        EDGE_EAST = 2,
        EDGE_SOUTH = 4,
        EDGE_WEST = 8,
        EDGE_ALL = 15,
    };

    /// The camera's tunables live in a container of its name under `root` (the game's root
    /// properties), so the property file can set them per camera; without a root the camera
    /// keeps a container of its own.
    explicit GameCamera(Vantle::AsciiString const& name, GamePropertyContainer* root = nullptr);
    ~GameCamera() override;

    /// The engine's orthographic set-up with the debug zoom applied for it alone.
    void SetupOrtho() override;
    /// The eye, or the fly position while flying.
    const _Vector3<float>& GetPosition() const override;

    /// The game rectangle for the current screen size, then the bounds.
    void ChangeResolution();
    /// The menus' view: 640 units high, orthographic or in perspective from the camera distance.
    void SetupCameraUI(bool perspective);
    /// The game's view: the game rectangle, rebuilt only when its size changed, its moves kept on
    /// whole pixels (SnapViewToPixels).
    void SetupCameraGame();
    /// The visible area (orthographic only).
    void CalcBounds();
    /// Whether the point lies in the bounds scaled about their centre by the margin factor (0
    /// means the bounds themselves).
    bool InBounds(_Vector2<float> const& point, float margin);
    /// InBounds after turning the point about the eye by the up vector.
    bool InBoundsRotatedOrtho(_Vector2<float> const& point, float margin);
    /// Turns a point placed against the unrotated view rectangle into the world.
    void PointCameraToWorld(_Vector2<float> const& point, _Vector2<float>& out) const;
    /// Camera-relative position over the view scale.
    _Vector2<float> ScreenPos(_Vector3<float> const& world) const;
    /// Pixels from the screen centre, y up, through view and projection.
    _Vector2<float> ScreenPos3D(_Vector3<float> const& world) const;
    _Vector3<float> WorldPos(_Vector2<float> const& screen) const;
    /// The ground-plane point (z = 0) under pixels from the screen centre.
    _Vector3<float> WorldPos3D(_Vector2<float> const& screen) const;
    float GetDepth(_Vector3<float> const& point) const { return point.z; }
    _Matrix44<float> GetBillboardMatrix(_Vector3<float> const& position) const;
    /// Pulls the eye back by the rate times how far the view shows past the world bounds.
    void ReignInToWorldBounds(float rate);
    /// Projection changes, zoom easing, fly mode, shake and nudge, then the bounds.
    void Update(float seconds);
    /// A point just outside the visible area on one of the edges: west, east, north, south
    /// tested in that order.
    _Vector2<float> RandomEdgePosition(unsigned edges);

    /// The virtual height of the game view for the current display.
    static float GetVirtualHeight();

    void SetTargetZoom(float zoom) { m_targetZoom = zoom; }
    float GetTargetZoom() const { return m_targetZoom; }
    void SetZoomRate(float rate) { m_zoomRate = rate; }
    float GetZoomRate() const { return m_zoomRate; }
    GameCameraBounds const& GetBounds() const { return m_bounds; }
    GameCameraBounds const& GetWorldBounds() const { return m_worldBounds; }
    void SetWorldBounds(GameCameraBounds const& bounds) { m_worldBounds = bounds; }
    CameraShakeInfo& GetShake() { return m_shake; }
    CameraNudgeInfo& GetNudge() { return m_nudge; }
    GamePropertyContainer* GetProperties() const { return m_properties.Get(); }

    float m_defaultZoom;
    float m_debugZoom;
    float m_fovy;
    float m_nearClip;
    float m_farClip;
    float m_cameraDistance;
    bool m_debugFly;

private:
    static Vantle::VantleRectangleT<float> GameRectangle();
    /// Moves the view by less than half a pixel so that the world's origin lands on a whole
    /// pixel: what stands still in the world then shows the same pixels from frame to frame,
    /// only shifted, so the ground can be copied rather than drawn as the view follows the robot.
    void SnapViewToPixels();

    GameCameraBounds m_worldBounds;
    float m_zoomRate;
    float m_targetZoom;
    CameraShakeInfo m_shake;
    CameraNudgeInfo m_nudge;
    _Vector3<float> m_flyPosition;
    GameCameraBounds m_bounds;
    _GamePropertyPtr<GamePropertyContainer> m_properties;
};
