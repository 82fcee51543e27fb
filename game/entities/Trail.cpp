/*
 * Simulates and draws a fading ribbon along a path of timed points. AddPos stores points relative
 * to the trail's position and resets its age; Update moves the trail, lets go of a lost source,
 * trims old points and destroys the trail once it has gone too long without a new point. Draw
 * rebuilds the ribbon from the path on each call, two vertices per point, in one strip buffer
 * shared by all trails. Trails come from a pool, so Init has to reset what the last use left.
 */
#include "Trail.h"

#include "game/base/LinkCheck.h"

#include "AngleIndex.h"
#include "EntityBuilderSetup.h"
#include "EntityGameLinks.h"
#include "EntitySpawnInfo.h"
#include "EntityTypes.h"
#include "TrailProperties.h"
#include "TypedTemplate.h"

#include "core/base/FreeList.h"
#include "core/math/Matrix44.h"
#include "game/base/GamePropertyEnums.h"
#include "game/base/GamePropertyTexture.h"
#include "renderer/2D/VertBatchBase.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/2D/vertex/VertBatchVertex.h"

#include <algorithm>

const char* const Trail::kTypeName = "Trail";

namespace
{
namespace TrailLocal
{
const char* const kSnakeSegmentType = "SnakeSegment";
const float kQuarterTurn = 90.0f;
const float kMaxChannel = 255.0f;

// Nothing refers to this object by name: its constructor passes on the order, type name and
// factory during static initialisation.
EntityBuilderSetup::Entry s_setupEntry(BUILDER_ORDER_TRAIL, Trail::kTypeName, &MakeEntityBuilder<Trail::Builder>);

Trail::HeldQuery& HeldQueryOf()
{
    // Built on first use, so the query can be set even from another file's static initialisation.
    static Trail::HeldQuery s_query;
    return s_query;
}

/// The point storage of every trail's path. Never freed: trails in pools that static objects
/// own may clear their paths late in shutdown.
Vantle::FreeList* PointStorage()
{
    static Vantle::FreeList* s_storage = new Vantle::FreeList(sizeof(Path::NodeList::Node));
    return s_storage;
}

/// The strip every trail writes before handing it to the batch; drawing is main-thread only.
Vantle::VertBatchVertex s_strip[Trail::kStripCapacity];

float Clamp01(float value)
{
    // Written as a negated test so that NaN also gives 0.
    if (!(value > 0.0f))
    {
        return 0.0f;
    }
    return value > 1.0f ? 1.0f : value;
}

/// fade + factor * (colour - fade), truncated into 0..255.
float Channel(float fade, float colour, float factor)
{
    // From fade 0 to colour 255 with factor 0.5 the value is 127.5, which becomes 127.
    const float value = fade + factor * (colour - fade);
    return static_cast<float>(static_cast<int>(std::clamp(value, 0.0f, kMaxChannel)));
}
} // namespace TrailLocal
} // namespace

Trail::Trail() : m_age(0.0f), m_drawLayer(DRAWLAYER_FLOATING_SEGMENTS), m_source(nullptr), m_mode(MODE_PLAIN)
{
    m_path.AttachFreeList(TrailLocal::PointStorage());
}

Trail::~Trail()
{
    m_path.Clear();
}

void Trail::SetHeldQuery(HeldQuery const& query)
{
    TrailLocal::HeldQueryOf() = query;
}

bool Trail::HasHeldQuery()
{
    return !TrailLocal::HeldQueryOf().IsEmpty();
}

void Trail::SetProperty(_GamePropertyPtr<GamePropertyContainer> property)
{
    Entity::SetProperty(property);
    // The result may be null, which is why Init, Update and Draw each test m_template before using
    // it.
    m_template = TypedTemplate<TrailProperties>(property, TrailProperties::kTypeName);
}

void Trail::Init(EntitySpawnInfo* info)
{
    m_position = info != nullptr ? info->m_position : _Vector2<float>(0.0f, 0.0f);
    m_velocity = _Vector2<float>(0.0f, 0.0f);
    m_angle = 0.0f;
    m_age = 0.0f;
    m_source = nullptr;
    m_mode = MODE_PLAIN;
    m_pushed = _Vector2<float>(0.0f, 0.0f);
    m_streamVelocity = _Vector2<float>(0.0f, 0.0f);
    m_path.Clear();
    m_path.SetTotalLength(0.0f);
    // Without a template the layer and path settings stay as they were; Draw stops early in that
    // case too.
    if (!m_template)
    {
        return;
    }
    m_drawLayer = m_template->m_drawDepth;
    m_path.SetSegmentLength(m_template->m_pathSegmentLength);
    m_path.SetDrift(m_template->m_nodeRandomWanderSpeed, m_template->m_nodeAngleWanderSpeed, m_template->m_nodeWanderDamp);
}

void Trail::Destroy()
{
    m_path.Clear();
    m_source = nullptr;
}

void Trail::AddPos(_Vector2<float> const& position, float time)
{
    // Points are relative to the trail, so moving m_position carries the whole ribbon along. With
    // the trail at (100, 50), a point at (103, 54) is stored as (3, 4).
    m_path.AddPosition(position - m_position, time);
    // The fade countdown starts over, so a trail lives on for as long as points keep coming.
    m_age = 0.0f;
}

void Trail::ClearPoints()
{
    m_path.Clear();
    m_age = 0.0f;
}

void Trail::PushPointsInDirection(float amount, _Vector2<float> const& direction)
{
    m_path.PushNodesAway(amount, direction);
    // Adds up the pushes between two updates; UpdateStream turns the sum into a velocity.
    m_pushed += direction * amount;
}

void Trail::UpdateStream(float dt)
{
    bool const pushed = m_pushed.x != 0.0f || m_pushed.y != 0.0f;
    if (pushed && dt > 0.0f)
    {
        // A push of (3, 0) over 0.1 seconds gives (30, 0) per second. Later updates without a push
        // move the trail on at that speed, so the ribbon keeps drifting after the pushing ends. A
        // push with a dt of 0 keeps the old velocity and avoids the division.
        m_streamVelocity = m_pushed * (1.0f / dt);
    }
    else if (!pushed)
    {
        m_position += m_streamVelocity * dt;
    }
    m_pushed = _Vector2<float>(0.0f, 0.0f);
}

bool Trail::IsSourceLost() const
{
    // The source must not be null; Update checks that before calling.
    if (m_source->IsSetToDestroy())
    {
        return true;
    }
    if (!m_source->GetType().Equals(Vantle::AsciiString(TrailLocal::kSnakeSegmentType)))
    {
        return false;
    }
    if (!HasHeldQuery())
    {
        // Without the robot's answer a held segment would keep dragging its trail along.
        LinkCheck::Skipped("Trail.HeldQuery");
        return false;
    }
    return TrailLocal::HeldQueryOf()(m_source);
}

void Trail::Update(float dt)
{
    m_position += m_velocity * dt;
    m_age += dt;
    if (m_mode == MODE_STREAMED)
    {
        UpdateStream(dt);
    }
    // Has to come before the source's position is read below. Once let go, the trail stays where
    // it is or drifts, and fades out unless new points arrive.
    if (m_source != nullptr && IsSourceLost())
    {
        m_source = nullptr;
    }
    if (!m_template)
    {
        return;
    }
    m_path.UpdateNodeShift(dt);
    // Attaching wins when both flags are set. It moves only the start of the path, in
    // trail-relative coordinates, while the relative mode moves the trail and with it every point.
    if (m_template->m_attachToSource && m_source != nullptr)
    {
        m_path.SetStartPos(m_source->GetPos() - m_position, kAttachFollowFactor);
    }
    else if (m_template->m_relativeToSource && m_source != nullptr)
    {
        m_position = m_source->GetPos();
    }
    const float fadeEnd = m_template->GetFadeEnd();
    if (m_age > fadeEnd)
    {
        SetToDestroy();
        return;
    }
    // A point's age is its time behind the head plus m_age. With a fade end of 2 and an age of
    // 0.5, points more than 1.5 behind the head have faded out.
    m_path.TrimPathByTime(fadeEnd - m_age);
}

// Writes the point's left and right vertices at index and index + 1. Needs a template, and room
// for both in the strip.
void Trail::WritePointVertices(DrawPoint const& point, int index) const
{
    using namespace TrailLocal;
    TrailProperties const& properties = *m_template;
    // This is the distance from the centre line to each edge: a start width of 4 growing by 2 per
    // second is 7 at age 1.5, so the ribbon is 14 across.
    const float halfWidth = properties.m_trailStartWidth + properties.m_trailExpandRate * point.m_age;
    const _Vector2<float> across = AngleIndex::UnitVector(point.m_heading + kQuarterTurn) * halfWidth;

    float fadeRatio = 0.0f;
    // With a fade start of 1 and a fade time of 2, a point aged 2 is half faded. A fade time of 0
    // would divide by zero, so it becomes a sudden switch just after the start time.
    if (properties.m_trailFadeTime > 0.0f)
    {
        fadeRatio = (point.m_age - properties.m_trailFadeStartTime) / properties.m_trailFadeTime;
    }
    else if (point.m_age > properties.m_trailFadeStartTime)
    {
        fadeRatio = 1.0f;
    }
    float fade = 1.0f - Clamp01(fadeRatio);
    float colourFactor = fade;
    if (point.m_distance < properties.m_trailFadeLength)
    {
        // Near the newest end the ribbon fades in: alpha by the distance, colour by its square.
        fade *= point.m_distance / properties.m_trailFadeLength;
        // At distance 10 of a fade length of 40, an otherwise unfaded point gets 0.25 for alpha
        // and 0.0625 for colour.
        colourFactor = fade * fade;
    }
    Colour const& colour = properties.m_trailColour;
    Colour const& faded = properties.m_trailFadeColour;
    const float r = Channel(faded.GetRed(), colour.GetRed(), colourFactor);
    const float g = Channel(faded.GetGreen(), colour.GetGreen(), colourFactor);
    const float b = Channel(faded.GetBlue(), colour.GetBlue(), colourFactor);
    const float a = Channel(faded.GetAlpha(), colour.GetAlpha(), fade);

    const float length = properties.m_stretchUVs ? m_path.GetTotalLength() : properties.m_trailMaxLength;
    // Runs the texture along the ribbon: distance 50 of length 200 gives 0.25, and anything past
    // 200 stays at 1. A length of 0 picks 0 or 1 without dividing.
    const float v = length > 0.0f ? Clamp01(point.m_distance / length) : (point.m_distance > 0.0f ? 1.0f : 0.0f);

    const _Vector2<float> left = point.m_position + across;
    const _Vector2<float> right = point.m_position - across;
    // Every pair is written left then right, with 0 and 1 across the texture; swapping the order
    // for one point would twist the strip.
    s_strip[index] = Vantle::VertBatchVertex{left.x, left.y, 0.0f, 0.0f, v, r, g, b, a, 0.0f, 0.0f, 0.0f};
    s_strip[index + 1] = Vantle::VertBatchVertex{right.x, right.y, 0.0f, 1.0f, v, r, g, b, a, 0.0f, 0.0f, 0.0f};
}

void Trail::Draw()
{
    Vantle::VertBatchBase* batch = EntityGameLinks::GetVertBatch();
    Vantle::VertBatchLayer* layer = batch != nullptr ? batch->GetLayer(m_drawLayer) : nullptr;
    if (layer == nullptr || !m_template)
    {
        return;
    }
    Vantle::GameTextureContainer const* texture = m_template->m_texture ? m_template->m_texture->GetTextureContainer() : nullptr;
    _Matrix44<float> transform;
    // The transform adds the trail's position back, so the vertices can stay in path coordinates.
    transform.At(3, 0) = m_position.x;
    transform.At(3, 1) = m_position.y;
    const float fadeEnd = m_template->GetFadeEnd();
    int vertexCount = 0;
    // With the head alone there is no ribbon; and a head already past its fade end (the trail is
    // set to destroy) shows nothing.
    if (!m_path.GetNodes().IsEmpty() && !(m_age > fadeEnd))
    {
        // The head is not among the nodes, so it is written first as its own point, aged by the
        // time since the last AddPos.
        DrawPoint previous{m_path.GetHeadPosition(), m_age, m_path.GetHeadAngle(), m_path.GetTotalLength()};
        WritePointVertices(previous, 0);
        vertexCount = 2;
        // The head counts as drawn, so at most kMaxDrawnPoints points, with two vertices each, go
        // into the strip.
        int drawn = 1;
        for (Path::NodeList::Iterator it = m_path.GetNodes().Begin(); it.IsValid() && drawn < kMaxDrawnPoints && previous.m_age < fadeEnd;
             ++it, ++drawn)
        {
            // With a head time of 10, a node time of 9.2 and a trail age of 0.3, the point is 1.1
            // old.
            DrawPoint point{it->m_position, (m_path.GetHeadTime() - it->m_time) + m_age, it->m_angle, it->m_distance};
            if (point.m_age > fadeEnd)
            {
                // The ribbon ends, fully faded, where the age reaches the fade end between the two points.
                const float along = (fadeEnd - previous.m_age) / (point.m_age - previous.m_age);
                point.m_position = previous.m_position + (point.m_position - previous.m_position) * along;
                point.m_distance = previous.m_distance + (point.m_distance - previous.m_distance) * along;
                // Headings wrap at 360, so the wrapped difference is blended: mixing 350 and 10 as
                // plain numbers would give 180 halfway instead of 0.
                point.m_heading = WrappingElement<float, 360>::Wrap(
                    previous.m_heading + WrappingElement<float, 360>::Difference(point.m_heading, previous.m_heading) * along);
                // Also ends the loop, because the next test finds the previous age no longer below
                // the fade end.
                point.m_age = fadeEnd;
            }
            WritePointVertices(point, vertexCount);
            vertexCount += 2;
            previous = point;
        }
    }
    layer->AddTriStrip(TrailLocal::s_strip, vertexCount, texture, nullptr, &transform,
                       Vantle::VERTBATCHBLENDMODE_USETEXTUREBLEND, 0);
}

// Pairs the trail type with its template type and sets the pool size; the setup entry near the top
// names this class as the builder to make.
Trail::Builder::Builder()
    : TypedEntityBuilder<Trail>(Vantle::AsciiString(Trail::kTypeName), Vantle::AsciiString(TrailProperties::kTypeName),
                                kPoolSize, 0)
{
}
