#pragma once

#include "core/base/Delegate.h"
#include "game/entities/Entity.h"
#include "game/entities/Path.h"
#include "game/entities/TypedEntityBuilder.h"

class TrailProperties;

/// The pooled entity that draws a textured ribbon behind something that moves. Its owner feeds
/// it positions with time stamps; the trail keeps them in a path relative to its own position,
/// lets the points drift, widens and fades them with age, cuts off what is older than its fade
/// end, and destroys itself once no position has come for that long.
class Trail : public Entity
{
public:
    /// Whether an entity is held by a touch (or was re-created by a loose combination): a held
    /// segment is no longer followed. The robot layer answers it.
    typedef Vantle::Delegate<bool(IEntity*)> HeldQuery;

    static const char* const kTypeName;
    static constexpr int kPoolSize = 128;
    /// Points drawn at most, however long the path.
    static constexpr int kMaxDrawnPoints = 63;
    /// The shared strip buffer: two vertices per drawn point, and room to spare.
    static constexpr int kStripCapacity = 128;
    /// How strongly the ribbon's oldest end is pulled to an attached source.
    static constexpr int kAttachFollowFactor = 4;

    /// How a trail moves besides what its owner feeds it.
    enum Mode : int
    {
        /// Its points stay where they were laid (the city's trails).
        MODE_PLAIN = 0,
        /// It lies in a scene that streams past (space): the owner pushes its points with the
        /// scene each frame, and a trail no longer pushed drifts on at the last pushed speed,
        /// head and all, instead of hanging still while the scene moves.
        MODE_STREAMED = 2,
    };

    Trail();
    ~Trail() override;

    /// Moves, ages, lets go of a source that is going, drifts and follows, then fades out.
    void Update(float dt) override;
    /// One triangle strip from the newest point to the oldest still visible.
    void Draw() override;
    /// Keeps the template as a trail template when it is one, else keeps none.
    void SetProperty(_GamePropertyPtr<GamePropertyContainer> property) override;
    /// Position from the spawn information; an empty path set up from the template; no source.
    void Init(EntitySpawnInfo* info) override;
    /// Clears the path and forgets the source.
    void Destroy() override;

    /// Adds a position (world coordinates) with a time stamp in seconds.
    virtual void AddPos(_Vector2<float> const& position, float time);
    /// Empties the path and restarts the age; points added after it get no drift until the next Init.
    virtual void ClearPoints();

    /// Moves every stored point (not the path's head) by amount * direction.
    void PushPointsInDirection(float amount, _Vector2<float> const& direction);
    /// Plain after Init.
    void SetMode(Mode mode) { m_mode = mode; }
    Mode GetMode() const { return m_mode; }

    /// Not owned: the entity the trail belongs to, set by its creator right after creation.
    void SetSource(IEntity* source) { m_source = source; }
    IEntity* GetSource() const { return m_source; }
    Path const& GetPath() const { return m_path; }
    /// Seconds since the last added position.
    float GetAge() const { return m_age; }
    int GetDrawLayer() const { return m_drawLayer; }
    TrailProperties* GetTrailTemplate() const { return m_template.Get(); }

    /// Set by the robot layer; without one no source counts as held.
    static void SetHeldQuery(HeldQuery const& query);
    /// The robot has lent its held-segment query.
    static bool HasHeldQuery();

    class Builder;

private:
    /// One point of the ribbon as drawn.
    struct DrawPoint
    {
        _Vector2<float> m_position;
        float m_age;
        float m_heading;
        float m_distance;
    };

    /// True when the source should no longer be followed.
    bool IsSourceLost() const;
    /// A streamed trail learns the scene's speed from its owner's pushes and keeps it once they stop.
    void UpdateStream(float dt);
    /// Writes the two vertices of a point into the strip buffer at `index`.
    void WritePointVertices(DrawPoint const& point, int index) const;

    _GamePropertyPtr<TrailProperties> m_template;
    /// Relative to the trail's position, newest first; the path's head is the newest position.
    Path m_path;
    float m_age;
    int m_drawLayer;
    /// Not owned; may be null.
    IEntity* m_source;
    Mode m_mode;
    /// The pushes since the last update, and the speed they last gave the scene.
    _Vector2<float> m_pushed;
    _Vector2<float> m_streamVelocity;
};

/// The trails' builder: a fixed pool of 128 that never grows or recycles.
class Trail::Builder : public TypedEntityBuilder<Trail>
{
public:
    Builder();
};
