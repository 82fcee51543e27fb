/*
 * Runs a globe the player can spin by finger, with one marker per capital, and keeps track of
 * which capital is selected. The constructor loads the asset files; Init then makes the models and
 * markers, puts them in the scene and turns the globe to the starting capital. In each Update the
 * globe and markers are placed first, and then touch, leftover spin or a timed turn changes the
 * rotation that the next placement uses. Drags build up a spin that decays, and once it is slow
 * enough the globe turns to the closest capital. Taps, named sequences and leaving full screen
 * start the same kind of turn. Destroy drops models and markers but keeps the loaded files, so
 * Init can follow it again.
 */
#include "WorldMap.h"

#include "game/entities/EntityGameLinks.h"
#include "game/world/ContinentProperties.h"
#include "game/world/WorldMapCity.h"
#include "scene/AnimDataFile.h"
#include "scene/BinModelFile.h"
#include "scene/GameBinModel.h"
#include "scene/skinned/AnimationPose.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"
#include "scene/world/GameScene_Hazeland.h"

#include <cfloat>
#include <cmath>

namespace
{
namespace WorldMapLocal
{
const char* const kGlowFile = "UI/globeGlow.binmodel";
const char* const kContinentsFile = "UI/continents.binmodel";
const char* const kGlobeFile = "UI/globe.skinmodel";
const char* const kGlobeAnimationFile = "UI/globe.animdata";
const char* const kCapitalCityFile = "UI/capitalCity.xml";
// Draw surfaces are found by name: a continent's id alone is its normal surface, and the id with
// one of these suffixes is its outline or its destroyed look.
const char* const kOutlineSuffix = "Outline";
const char* const kDestroyedSuffix = "Destroyed";
const char* const kSelectCue = "uiCitySelect";
const char* const kSpinCue = "uiGlobeSpin";

/// The globe's radius in model units at scale 1.
const float kRadiusPerScale = 100.0f;
/// Seconds the globe waits after the spin slows before it turns to the nearest capital.
const float kAutoSelectDelay = 0.0f;
/// Squared distance within which a tap picks a capital outright.
const float kPickRadiusSquared = 3600.0f;
// Durations in seconds, handed to StartSlerpToSelected.
const float kFullScreenTurnTime = 0.5f;
const float kGotoCurrentTurnTime = 2.0f;
/// The small step that settles the markers' positions around an instant turn.
const float kInstantTurnStep = 0.001f;
/// Two directions closer than this cosine need no turn.
const float kSameDirectionCosine = 0.9999999f;
/// Rotations closer than this dot product blend linearly.
const float kLinearSlerpDot = 0.9999f;
/// One full turn as a binary angle, and binary-angle units per degree.
const float kBinaryHalfTurn = 32768.0f;
// Rounded from 32768 / 180 = 182.04, so a half turn reads as 32768 / 182 = 180.04 degrees.
const float kBinaryPerDegree = 182.0f;
const float kPi = 3.14159265358979f;
const float kPulseStart = 0.25f;
const float kPulseRate = 4.0f;
const float kPulseAmplitude = 0.4f;
const float kPulseBase = 0.6f;
const _Vector3<float> kLockedColour(0.2f, 0.2f, 0.2f);
const _Vector3<float> kUnlockedColour(1.0f, 1.0f, 1.0f);

float Dot(_Vector3<float> const& a, _Vector3<float> const& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Gives zero for parallel vectors, which RotationTo uses to detect opposite directions.
_Vector3<float> Cross(_Vector3<float> const& a, _Vector3<float> const& b)
{
    return _Vector3<float>(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

/// The vector scaled to length 1; zero stays zero.
_Vector3<float> Normalised(_Vector3<float> const& v)
{
    float const length = std::sqrt(Dot(v, v));
    return length > 0.0f ? _Vector3<float>(v.x / length, v.y / length, v.z / length) : v;
}

// A zero quaternion becomes the default one, which the map uses as "no turn".
_Quaternion Normalised(_Quaternion const& q)
{
    float const length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return length > 0.0f ? _Quaternion(q.x / length, q.y / length, q.z / length, q.w / length) : _Quaternion();
}

// Works on the bare components, so the result is no longer of unit length; Slerp weights its two
// ends with it.
_Quaternion Scaled(_Quaternion const& q, float s)
{
    return _Quaternion(q.x * s, q.y * s, q.z * s, q.w * s);
}

_Quaternion Sum(_Quaternion const& a, _Quaternion const& b)
{
    return _Quaternion(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}

// A static object, because GetInput returns a reference that must outlive the call.
WorldProperties::WorldMapInput const& DefaultInput()
{
    static WorldProperties::WorldMapInput const s_input;
    return s_input;
}

// The previous value is where the map opens and the current one is where "gotoCurrent" turns to,
// so a newly reached capital is shown as a journey. Without a world both are 0.
int CapitalProgression(WorldManager const* world, bool previous)
{
    if (world == nullptr)
    {
        return 0;
    }
    return previous ? world->GetProgress().m_previousCapitalProgression : world->GetProgress().m_capitalProgression;
}
} // namespace WorldMapLocal
} // namespace

// A touch id of -1 means no finger is down. The owning map fills in the host afterwards; without a
// host no touch is ever picked up.
WorldMap::WorldFinger::WorldFinger()
    : m_host(nullptr), m_touchId(-1), m_moved(false), m_position(0.0f, 0.0f), m_previousPosition(0.0f, 0.0f)
{
}

// Copies the host's touch into the finger. The previous position is left alone during a touch,
// because GetTouchForce moves it on once it has turned the movement into spin.
void WorldMap::WorldFinger::Update(float, bool touching)
{
    WorldMapTouch touch;
    if (touching && m_host != nullptr && m_host->GetDownTouch(touch))
    {
        // A new finger starts with both positions equal; otherwise the distance from the last
        // finger's position would count as a drag and jerk the globe.
        if (m_touchId < 0 || m_touchId != touch.m_id)
        {
            m_position = touch.m_position;
            m_previousPosition = touch.m_position;
        }
        if (touch.m_position.x != m_position.x || touch.m_position.y != m_position.y)
        {
            m_position = touch.m_position;
        }
        m_touchId = touch.m_id;
        m_moved = touch.m_moved;
        return;
    }
    // Without a touch everything returns to the start state, so the next touch is treated as new
    // whatever its id.
    m_position = _Vector2<float>(0.0f, 0.0f);
    m_previousPosition = m_position;
    m_touchId = -1;
    m_moved = false;
}

// Changes `spin` by one frame of drag and finger movement and returns whether the finger counts as
// moved. The result is not normalised; UpdateInput does that before applying it.
bool WorldMap::WorldFinger::GetTouchForce(_Quaternion& spin, float, WorldProperties::WorldMapInput const& input)
{
    if (!HasTouch())
    {
        // Dividing w shrinks the angle at the next normalisation: the spin decays per frame.
        spin.w = spin.w / input.m_rotationDrag;
        return false;
    }
    // While a finger is down its own drag factor applies. A factor below 1 slows the spin: with w
    // = 0.8 and a vector part of length 0.6, a factor of 0.5 makes w 1.6, which normalises to
    // about 0.94, so the turn drops from about 74 to 41 degrees per frame.
    spin.w = spin.w / input.m_fingerDrag;
    if ((m_position.x != m_previousPosition.x || m_position.y != m_previousPosition.y) && m_host != nullptr)
    {
        _Vector3<float> const current = m_host->ScreenToWorld3D(m_position);
        _Vector3<float> const previous = m_host->ScreenToWorld3D(m_previousPosition);
        _Quaternion drag;
        // The movement is read as a tilt away from the z axis, with the touch radius as the long
        // side. With a radius of 100, a movement of 10 units turns by atan(10 / 100), about 5.7
        // degrees; a larger radius makes the globe feel heavier.
        RotationTo(_Vector3<float>(0.0f, 0.0f, 1.0f),
                   _Vector3<float>(previous.x - current.x, previous.y - current.y, input.m_touchRadius), drag);
        spin = Multiply(spin, drag);
        // Marks this movement as used, so a finger that then rests adds no more spin.
        m_previousPosition = m_position;
    }
    return m_moved;
}

// Loads the files only. Models, markers and a selection exist once Init has run.
WorldMap::WorldMap(IWorldMapHost* host, Vantle::GameScene_Hazeland* scene, WorldManager* world)
    : m_host(host),
      m_scene(scene),
      m_world(world),
      m_selectedCity(nullptr),
      m_selectedIndex(-1),
      m_settledCity(nullptr),
      m_prevCapitalIndex(-1),
      m_spinAngle(0.0f),
      m_idleTimer(0.0f),
      m_slerpActive(false),
      m_slerpInterruptible(false),
      m_slerpElapsed(0.0f),
      m_slerpDuration(0.0f),
      m_selectionDirection(0.0f, 0.0f, 1.0f),
      m_radius(0.0f),
      m_pulseIndex(-1),
      m_pulseTimer(0.0f),
      m_fullScreen(false)
{
    m_finger.m_host = host;
    LoadAssets();
}

WorldMap::~WorldMap()
{
    Destroy();
}

// Looked up afresh at each call, so changed world properties take effect at once.
WorldProperties::WorldMapInput const& WorldMap::GetInput() const
{
    WorldProperties const* properties = m_world != nullptr ? m_world->GetWorldProperties() : nullptr;
    return properties != nullptr ? properties->m_worldMapInput : WorldMapLocal::DefaultInput();
}

// A file that fails to load leaves an empty pointer, and the code that uses it tests for that, so
// the map runs with whatever parts it has.
void WorldMap::LoadAssets()
{
    using namespace WorldMapLocal;
    m_glowFile = Vantle::SmartPtr<Vantle::BinModelFile>(Vantle::BinModelFile::LoadBinModelFile(Vantle::AsciiString(kGlowFile)));
    m_continentsFile =
        Vantle::SmartPtr<Vantle::BinModelFile>(Vantle::BinModelFile::LoadBinModelFile(Vantle::AsciiString(kContinentsFile)));
    m_globeFile = Vantle::SmartPtr<Vantle::SkinModelFile>(
        Vantle::SkinModelFile::LoadSkinModelFile(Vantle::AsciiString(kGlobeFile), true));
    m_globeAnimation = Vantle::SmartPtr<Vantle::AnimDataFile>(
        Vantle::AnimDataFile::LoadAnimDataFile(Vantle::AsciiString(kGlobeAnimationFile)));
    // The animation must be part of the model file before Init creates the globe from it and
    // selects the animation by name.
    if (m_globeFile && m_globeAnimation)
    {
        m_globeFile->AddAnimationFromAnimDataFile(m_globeAnimation.Get(), false);
    }
    m_capitalCity.Load(Vantle::AsciiString(kCapitalCityFile));
}

// Call Destroy before a second Init: markers are appended to the list, and models already in the
// scene are not taken out here. The transform has to be ready before SetUpCities, which places the
// markers relative to it.
void WorldMap::Init(_Vector3<float> const& position)
{
    m_selectedCity = nullptr;
    m_settledCity = nullptr;
    m_selectedIndex = -1;
    m_pulseIndex = -1;
    m_idleTimer = 0.0f;
    m_spinAngle = 0.0f;
    m_slerpActive = false;
    m_spin = _Quaternion();
    m_selectionDirection = WorldMapLocal::Normalised(GetInput().m_selectionDirection);

    Vantle::GameScene_Hazeland* scene = m_scene;
    m_glow = m_glowFile ? m_glowFile->CreateGameBinModel() : Vantle::SmartPtr<Vantle::GameBinModel>();
    m_continents = m_continentsFile ? m_continentsFile->CreateGameBinModel() : Vantle::SmartPtr<Vantle::GameBinModel>();
    m_globe = m_globeFile ? m_globeFile->CreateGameSkinModel() : Vantle::SmartPtr<Vantle::GameSkinModel>();
    if (m_globe && m_globeAnimation)
    {
        // The globe's own animation gives the pose its markers are placed on.
        m_globe->SetAnimation(Vantle::SkinModelFile::TranslateFilenameToAnimName(
                                  Vantle::AsciiString(WorldMapLocal::kGlobeAnimationFile)),
                              0.0f, -1.0f, true, 0, false);
    }
    if (scene != nullptr)
    {
        if (m_globe)
        {
            scene->AddGameSkinModel(m_globe);
        }
        for (Vantle::SmartPtr<Vantle::GameBinModel> const& model : {m_glow, m_continents})
        {
            if (model)
            {
                scene->AddGameBinModel(model);
            }
        }
    }

    float const worldScale = GetInput().m_worldScale;
    m_transform = WorldTransformsQuaternion();
    // The world scale goes into the base transform, while Update writes its own scale to m_scale,
    // so the two stay separate.
    m_transform.SetBaseTransform(_Vector3<float>(0.0f, 0.0f, 0.0f), _Vector3<float>(worldScale, worldScale, worldScale),
                                 _Quaternion());
    m_transform.m_position = position;
    m_transform.m_dirty = true;
    UpdateTransforms(0.0f);
    m_radius = worldScale * WorldMapLocal::kRadiusPerScale;

    SetUpCities();
    SetUpContinents();
    // SetUpCities may have selected nothing, for example when the saved progression lies beyond
    // the last capital. The first capital then stands in; with no capitals at all this does
    // nothing.
    if (m_selectedIndex < 0)
    {
        SetSelected(0, true);
    }
    // A zero duration finishes the turn inside the call, so the map opens already facing the
    // selected capital.
    StartSlerpToSelected(0.0f);
}

// Markers are created in capital order, so an index into m_cities is also the capital's index in
// the world manager; the progression values rely on this. Without a globe there is no pose to
// place markers on, and none are made.
void WorldMap::SetUpCities()
{
    if (!m_globe)
    {
        return;
    }
    WorldManager* world = m_world;
    int const count = world != nullptr ? world->GetNumCapitals() : 0;
    for (int i = 0; i < count; ++i)
    {
        m_cities.push_back(std::make_unique<WorldMapCity>(i, world->GetCapital(i), this));
    }
    Vantle::SmartPtr<Vantle::AnimationPose> pose = m_globe->GetEditablePose();
    if (pose)
    {
        // The worldspace pose has to be built first, as the markers take their base transforms
        // from it.
        pose->BuildWorldspacePose();
        for (std::unique_ptr<WorldMapCity> const& city : m_cities)
        {
            city->SetBaseTransform(m_transform, *pose, GetInput().m_cityScale);
        }
    }
    // The map opens on the capital of the previous progression, unless the world manager has a
    // selected capital, which takes precedence.
    int selected = WorldMapLocal::CapitalProgression(m_world, true);
    if (world != nullptr && world->GetSelectedCapital() != nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            if (m_cities[static_cast<size_t>(i)]->GetCapital() == world->GetSelectedCapital())
            {
                selected = i;
            }
        }
    }
    SetSelected(selected, true);
    m_prevCapitalIndex = selected;
    m_globe->SetEditablePose(pose, false);
}

// Brings the continent surfaces in line with the markers' states, so it needs the markers and the
// selection from SetUpCities.
void WorldMap::SetUpContinents()
{
    for (size_t i = 0; i < m_cities.size(); ++i)
    {
        Vantle::AsciiString const continent = m_cities[i]->GetContinentId();
        SetContinentLocked(continent, m_cities[i]->GetState() == WorldMapCity::STATE_LOCKED);
        SetContinentSelected(continent, static_cast<int>(i) == m_selectedIndex);
    }
}

// Call once per frame. `touching` says whether touches may be read at all; with false the finger
// is released and a turn in progress gets its extra step.
void WorldMap::Update(float dt, _Vector3<float> const& position, float scale, bool touching)
{
    WorldProperties::WorldMapInput const& input = GetInput();
    m_transform.m_scale = _Vector3<float>(scale, scale, scale);
    // The depth comes from the world properties; `position.z` is not used.
    m_transform.m_position = _Vector3<float>(position.x, position.y, input.m_worldPos.z);
    m_transform.m_dirty = true;
    // Placed before the input is handled, so SelectClosestCity measures markers that match the
    // rotation the frame began with, and the turn made below shows at the next placement.
    UpdateTransforms(dt);
    UpdateContinentAnims(dt);
    _Vector3<float> const direction = WorldMapLocal::Normalised(input.m_selectionDirection);
    if (direction.x != m_selectionDirection.x || direction.y != m_selectionDirection.y ||
        direction.z != m_selectionDirection.z)
    {
        m_selectionDirection = direction;
    }
    UpdateInput(dt, touching);
    // A turn no finger holds back steps once more: the input step has already moved it by this
    // frame's time when the globe rests, so such a turn plays out in half its duration.
    if (!touching && m_slerpActive)
    {
        SlerpToSelectedCity(dt);
    }
    m_spin = WorldMapLocal::Normalised(m_spin);
    // Rounding can leave w slightly outside -1 to 1 even after normalising, and acos would then
    // return NaN, which would fail the speed test in UpdateInput.
    float const w = m_spin.w > 1.0f ? 1.0f : (m_spin.w < -1.0f ? -1.0f : m_spin.w);
    // The rotation angle is twice acos(w), rounded down to whole units. A spin of 10 degrees per
    // frame has acos(w) = 5 degrees, or 910 units; doubled to 1820 and divided by 182 that is 10
    // again. The value is used by the next frame's UpdateInput.
    float const binaryAngle = 2.0f * std::floor(std::acos(w) * WorldMapLocal::kBinaryHalfTurn / WorldMapLocal::kPi);
    m_spinAngle = binaryAngle / WorldMapLocal::kBinaryPerDegree;
    if (!m_finger.HasTouch())
    {
        // Turns slowly about the selection direction itself, so a capital resting on that point
        // stays there while the globe rolls around it. Half the angle is taken because a
        // quaternion holds the sine and cosine of the half angle.
        float const half = input.m_idleRotation * dt * 0.5f;
        float const s = std::sin(half);
        _Quaternion const idle(m_selectionDirection.x * s, m_selectionDirection.y * s, m_selectionDirection.z * s,
                               std::cos(half));
        m_transform.m_rotation = Multiply(m_transform.m_rotation, idle);
        m_transform.m_dirty = true;
    }
}

// Picks one of two modes. With no finger down and little spin, the globe rests: it steps a running
// turn or starts one to the closest capital. Otherwise the spin drives the globe. The speed tested
// is the one measured at the end of the previous Update.
void WorldMap::UpdateInput(float dt, bool touching)
{
    WorldProperties::WorldMapInput const& input = GetInput();
    m_finger.Update(dt, touching);
    // A moving finger cancels any turn, even one that taps cannot interrupt. A finger that merely
    // rests leaves the turn active but holds it up.
    if (m_slerpActive && m_finger.HasTouch() && m_finger.HasMoved())
    {
        m_slerpActive = false;
    }
    // The selection is the target of a running turn, so it may follow the closest capital only
    // while no turn runs.
    if (!m_slerpActive)
    {
        SelectClosestCity();
    }
    if (m_selectedCity != nullptr && !m_finger.HasTouch() && m_spinAngle < input.m_minSpeedForAutoSelect)
    {
        m_idleTimer += dt;
        if (m_slerpActive)
        {
            // First of up to two steps in a frame; Update makes the other when `touching` is
            // false.
            SlerpToSelectedCity(dt);
        }
        else if (m_selectedCity != m_settledCity && m_idleTimer > WorldMapLocal::kAutoSelectDelay)
        {
            SelectClosestCity();
            StartSlerpToSelected(input.m_slerpToCityTime);
            // Must come after StartSlerpToSelected, which clears the flag.
            m_slerpInterruptible = true;
            // A turn of zero duration is already finished here and needs no step.
            if (m_slerpActive)
            {
                SlerpToSelectedCity(dt);
            }
        }
        return;
    }
    m_idleTimer = 0.0f;
    if (m_finger.GetTouchForce(m_spin, dt, input))
    {
        // Once the finger has moved, no capital counts as settled, so the globe turns to one again
        // after it slows, even if that is the same one.
        m_settledCity = nullptr;
    }
    m_spin = WorldMapLocal::Normalised(m_spin);
    m_transform.m_rotation = Multiply(m_transform.m_rotation, m_spin);
    m_transform.m_dirty = true;
}

// Hands the current transform to the models and markers. Changing m_transform moves nothing on
// screen until this runs, and m_dirty must be set after a change.
void WorldMap::UpdateTransforms(float dt)
{
    _Matrix44<float> const& matrix = m_transform.GetTransform();
    if (m_globe)
    {
        m_globe->m_transform = matrix;
    }
    if (m_continents)
    {
        m_continents->m_transform = matrix;
    }
    if (m_glow)
    {
        // The glow follows position and scale but never turns.
        WorldTransformsQuaternion still = m_transform;
        still.m_rotation = _Quaternion();
        still.m_dirty = true;
        m_glow->m_transform = still.GetTransform();
    }
    for (std::unique_ptr<WorldMapCity> const& city : m_cities)
    {
        city->Update(dt);
        city->UpdateTransform(m_transform);
    }
}

// The timer runs on even when nothing pulses; SetContinentSelected resets it when a pulse begins.
void WorldMap::UpdateContinentAnims(float dt)
{
    m_pulseTimer += dt;
    if (m_continents && m_pulseIndex >= 0 && static_cast<size_t>(m_pulseIndex) < m_continents->m_drawSurfaces.size())
    {
        m_continents->m_drawSurfaces[static_cast<size_t>(m_pulseIndex)].material.SetAlpha(
            std::sin(WorldMapLocal::kPulseRate * m_pulseTimer) * WorldMapLocal::kPulseAmplitude + WorldMapLocal::kPulseBase);
    }
}

void WorldMap::OnTapped(WorldMapTouch const& touch)
{
    // A turn to a tapped capital or a sequence's turn plays out; an auto-select turn gives way.
    if (m_slerpActive && !m_slerpInterruptible)
    {
        return;
    }
    int nearest = -1;
    int const picked = PickCity(touch.m_worldPosMenu, nearest);
    // PickCity reports the nearest capital even when it is out of pick range, so a tap far from
    // the markers still goes to the nearest selectable one. Nothing happens only when none is
    // selectable.
    int const index = picked >= 0 ? picked : nearest;
    if (index < 0)
    {
        return;
    }
    // Left-over spin would go on turning the globe against the new turn.
    m_spin = _Quaternion();
    SetSelected(index, false);
    StartSlerpToSelected(GetInput().m_slerpToCityTimeClicked);
}

// Ignores an index out of range and the index already selected, so a repeat gives neither sound
// nor notification. `silent` drops just the sound; listeners are still called.
void WorldMap::SetSelected(int index, bool silent)
{
    if (index < 0 || index == m_selectedIndex || index >= GetNumCities())
    {
        return;
    }
    if (!silent)
    {
        EntityGameLinks::PlayCue(Vantle::AsciiString(WorldMapLocal::kSelectCue));
    }
    if (m_selectedCity != nullptr)
    {
        m_selectedCity->SetSelected(false);
    }
    m_selectedCity = m_cities[static_cast<size_t>(index)].get();
    m_selectedCity->SetSelected(true);
    m_selectedIndex = index;
    // Comes last, so that listeners already see the new selection.
    CallCityChanged();
}

void WorldMap::CallCityChanged()
{
    // A listener added by a listener hears the next change, not this one.
    size_t const count = m_cityChanged.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Copied because a listener may subscribe another one, which can move the vector's storage
        // during the call.
        CityChangedDelegate const listener = m_cityChanged[i];
        if (listener)
        {
            listener();
        }
    }
}

// Selects the capital whose marker lies closest to the point where the selection direction meets
// the globe's surface. Locked capitals count too, and on a tie the lower index wins. With no
// markers, index 0 is out of range and SetSelected ignores it.
void WorldMap::SelectClosestCity()
{
    int best = 0;
    float bestDistance = FLT_MAX;
    _Vector3<float> const target(m_selectionDirection.x * m_radius, m_selectionDirection.y * m_radius,
                                 m_selectionDirection.z * m_radius);
    for (size_t i = 0; i < m_cities.size(); ++i)
    {
        _Vector3<float> position;
        m_cities[i]->GetWorldPosition(position);
        // Both points are taken relative to the globe's centre, so moving the globe does not
        // affect the choice.
        _Vector3<float> const e(target.x - (position.x - m_transform.m_position.x),
                                target.y - (position.y - m_transform.m_position.y),
                                target.z - (position.z - m_transform.m_position.z));
        float const distance = WorldMapLocal::Dot(e, e);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    SetSelected(best, false);
}

// Selects without turning the globe. Unless a turn is active, the next UpdateInput selects the
// closest capital again.
void WorldMap::SelectPrevCity()
{
    SetSelected(m_prevCapitalIndex, true);
}

// Compares x and y only, among the capitals that pass IsSelectable. Returns the nearest if it lies
// less than 60 units away, else -1, while `nearest` is filled in either way. A tap 30 and 40 units
// off gives 2500, below 3600, and is a hit; 36 and 48 gives exactly 3600 and is not.
int WorldMap::PickCity(_Vector3<float> const& position, int& nearest) const
{
    float bestDistance = FLT_MAX;
    nearest = -1;
    for (size_t i = 0; i < m_cities.size(); ++i)
    {
        if (!IsSelectable(*m_cities[i], nullptr))
        {
            continue;
        }
        _Vector3<float> city;
        m_cities[i]->GetWorldPosition(city);
        float const dx = city.x - position.x;
        float const dy = city.y - position.y;
        float const distance = dx * dx + dy * dy;
        if (distance < bestDistance)
        {
            bestDistance = distance;
            nearest = static_cast<int>(i);
        }
    }
    return bestDistance < WorldMapLocal::kPickRadiusSquared ? nearest : -1;
}

// Judges by depth relative to the globe's centre, which rules out markers turned too far round.
// `depth` may be null and is written even when the answer is false.
bool WorldMap::IsSelectable(WorldMapCity const& city, float* depth) const
{
    _Vector3<float> position;
    city.GetWorldPosition(position);
    float const d = position.z - m_transform.m_position.z;
    if (depth != nullptr)
    {
        *depth = d;
    }
    return d > GetInput().m_zCutOff;
}

// Needs a selected capital; both callers check for one first.
_Vector3<float> WorldMap::SelectedOffset()
{
    // Where the capital lies with the globe as it is turned now: a turn may step twice in a
    // frame, after the markers were placed, and its last step must land the capital exactly.
    _Vector3<float> const position = m_selectedCity->GetPlacedPosition(m_transform);
    return _Vector3<float>(position.x - m_transform.m_position.x, position.y - m_transform.m_position.y,
                           position.z - m_transform.m_position.z);
}

// Begins a turn from the present rotation that brings the selected capital to the selection
// direction. It replaces a running turn and is not interruptible by taps unless the caller sets
// the flag afterwards.
void WorldMap::StartSlerpToSelected(float duration)
{
    if (m_selectedCity == nullptr)
    {
        return;
    }
    m_slerpActive = true;
    m_slerpInterruptible = false;
    m_slerpElapsed = 0.0f;
    m_slerpDuration = duration;
    m_slerpStart = m_transform.m_rotation;
    _Quaternion turn;
    // The turn runs from the selection direction to the capital, not the other way round, and is
    // multiplied on the right. Both choices belong together; reversing one would turn the globe
    // away.
    RotationTo(m_selectionDirection, SelectedOffset(), turn);
    m_slerpTarget = Multiply(m_transform.m_rotation, turn);
    if (duration == 0.0f)
    {
        UpdateTransforms(WorldMapLocal::kInstantTurnStep);
        SlerpToSelectedCity(0.0f);
        // Places everything again, because the step just made changed the rotation.
        UpdateTransforms(WorldMapLocal::kInstantTurnStep);
    }
}

// Advances the turn by `dt`. What is left to turn is measured anew at each step, so the end is
// right even if the selection direction changed after the target was fixed.
void WorldMap::SlerpToSelectedCity(float dt)
{
    if (m_selectedCity == nullptr)
    {
        m_slerpActive = false;
        return;
    }
    m_slerpElapsed += dt;
    m_selectionDirection = WorldMapLocal::Normalised(m_selectionDirection);
    _Quaternion remaining;
    RotationTo(m_selectionDirection, SelectedOffset(), remaining);
    // Ends early when the capital is already in place. A zero duration also fails this test, which
    // keeps the division below from dividing by zero.
    if (m_slerpElapsed < m_slerpDuration && remaining != _Quaternion())
    {
        // Eases in and out: a quarter of the way through the time t is 0.15, at half it is 0.5, at
        // the end 1.
        float const t = (1.0f - std::cos(WorldMapLocal::kPi * m_slerpElapsed / m_slerpDuration)) * 0.5f;
        // Computed from the fixed start and target, so the idle rotation that Update adds in
        // between is overwritten and does not build up.
        m_transform.m_rotation = Slerp(m_slerpStart, m_slerpTarget, t);
        m_transform.m_dirty = true;
        return;
    }
    // The remaining correction puts the capital exactly on the selection point.
    m_slerpElapsed = m_slerpDuration;
    m_transform.m_rotation = Multiply(m_transform.m_rotation, remaining);
    m_transform.m_dirty = true;
    m_slerpActive = false;
    // Marks the capital as reached, which keeps UpdateInput from starting an automatic turn to it
    // over and over.
    m_settledCity = m_selectedCity;
}

// Writes the shortest rotation that takes the direction of `from` to that of `to`; the lengths do
// not matter. From +z to +x the cosine is 0, the axis +y and the half angle 45 degrees, giving (0,
// 0.707, 0, 0.707).
void WorldMap::RotationTo(_Vector3<float> const& from, _Vector3<float> const& to, _Quaternion& rotation)
{
    using namespace WorldMapLocal;
    rotation = _Quaternion();
    if (from.x == to.x && from.y == to.y && from.z == to.z)
    {
        return;
    }
    float cosine = Dot(Normalised(from), Normalised(to));
    // This cosine is an angle of about 0.026 degrees. Returning an exact default quaternion here
    // lets SlerpToSelectedCity recognise a finished turn by comparison.
    if (cosine >= kSameDirectionCosine)
    {
        return;
    }
    // Rounding below -1 would make acos return NaN; values near 1 have already returned.
    cosine = cosine < -1.0f ? -1.0f : cosine;
    _Vector3<float> axis = Cross(from, to);
    if (Dot(axis, axis) == 0.0f)
    {
        // Opposite directions: any axis at right angles to them turns one onto the other.
        axis = Cross(from, std::fabs(from.x) < std::fabs(from.z) ? _Vector3<float>(1.0f, 0.0f, 0.0f)
                                                                 : _Vector3<float>(0.0f, 0.0f, 1.0f));
        // Still zero only when `from` itself is zero; a fixed axis keeps the result a valid
        // rotation.
        if (Dot(axis, axis) == 0.0f)
        {
            axis = _Vector3<float>(0.0f, 1.0f, 0.0f);
        }
    }
    axis = Normalised(axis);
    float const half = std::acos(cosine) * 0.5f;
    float const s = std::sin(half);
    rotation = _Quaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
}

// Blends two unit quaternions at constant angular speed, from `a` at t = 0 to `b` at t = 1. For
// ends with a dot product of 0, theta is 90 degrees and t = 0.5 weights both by 0.707.
_Quaternion WorldMap::Slerp(_Quaternion const& a, _Quaternion const& b, float t)
{
    float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    _Quaternion end = b;
    // A quaternion and its negative are the same rotation; flipping one end makes the blend take
    // the shorter way round.
    if (c < 0.0f)
    {
        end = WorldMapLocal::Scaled(b, -1.0f);
        c = -c;
    }
    // Close to 1 the sine used as divisor goes towards 0, so nearly equal rotations are blended
    // linearly.
    if (c > WorldMapLocal::kLinearSlerpDot)
    {
        return WorldMapLocal::Sum(WorldMapLocal::Scaled(a, 1.0f - t), WorldMapLocal::Scaled(end, t));
    }
    float const s = std::sqrt(1.0f - c * c);
    float const theta = std::atan2(s, c);
    return WorldMapLocal::Sum(WorldMapLocal::Scaled(a, std::sin((1.0f - t) * theta) / s),
                              WorldMapLocal::Scaled(end, std::sin(t * theta) / s));
}

// The Hamilton product, where order matters. Drag, spin, idle rotation and timed turns are all
// multiplied on the right; a new rotation has to follow suit to turn about the same axes.
_Quaternion WorldMap::Multiply(_Quaternion const& a, _Quaternion const& b)
{
    return _Quaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                       a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// Recolours the surfaces whose name equals the id; an unknown id changes nothing.
void WorldMap::SetContinentLocked(Vantle::AsciiString const& id, bool locked)
{
    if (!m_continents)
    {
        return;
    }
    for (Vantle::GameBinModel_DrawSurf& surface : m_continents->m_drawSurfaces)
    {
        if (surface.name == id)
        {
            surface.material.SetDiffuseColour(locked ? WorldMapLocal::kLockedColour : WorldMapLocal::kUnlockedColour);
        }
    }
}

void WorldMap::SetContinentColour(Vantle::AsciiString const& id, _Vector3<float> const& colour)
{
    if (!m_continents)
    {
        return;
    }
    for (Vantle::GameBinModel_DrawSurf& surface : m_continents->m_drawSurfaces)
    {
        if (surface.name == id)
        {
            surface.material.SetDiffuseColour(colour);
        }
    }
}

// Shows or hides a continent's outline. At most one outline pulses, and each call stops the
// present pulse first, also a call that deselects.
void WorldMap::SetContinentSelected(Vantle::AsciiString const& id, bool selected)
{
    m_pulseIndex = -1;
    if (!m_continents)
    {
        return;
    }
    Vantle::AsciiString outline(id);
    outline.Append(WorldMapLocal::kOutlineSuffix);
    for (size_t i = 0; i < m_continents->m_drawSurfaces.size(); ++i)
    {
        Vantle::GameBinModel_DrawSurf& surface = m_continents->m_drawSurfaces[i];
        if (!(surface.name == outline))
        {
            continue;
        }
        // Set along with the alpha, here and in SetContinentCompleted, so that the surface takes
        // its transparency from the material.
        surface.material.SetUseMaterialAlpha(true);
        surface.material.SetAlpha(selected ? 1.0f : 0.0f);
        if (selected)
        {
            m_pulseIndex = static_cast<int>(i);
            m_pulseTimer = WorldMapLocal::kPulseStart;
        }
    }
}

// Swaps a continent between its normal and destroyed surfaces: one gets alpha 1, the other 0. It
// also stops a pulsing outline.
void WorldMap::SetContinentCompleted(Vantle::AsciiString const& id, bool completed)
{
    m_pulseIndex = -1;
    if (!m_continents)
    {
        return;
    }
    Vantle::AsciiString destroyed(id);
    destroyed.Append(WorldMapLocal::kDestroyedSuffix);
    for (Vantle::GameBinModel_DrawSurf& surface : m_continents->m_drawSurfaces)
    {
        if (surface.name == destroyed)
        {
            surface.material.SetUseMaterialAlpha(true);
            surface.material.SetAlpha(completed ? 1.0f : 0.0f);
        }
        else if (surface.name == id)
        {
            surface.material.SetUseMaterialAlpha(true);
            surface.material.SetAlpha(completed ? 0.0f : 1.0f);
        }
    }
}

// Returns the resulting state. Entering remembers the selected capital for SelectPrevCity; leaving
// stops the spin and turns to the selected capital. Repeating the present state starts no turn.
bool WorldMap::SetFullScreen(bool on)
{
    if (on == m_fullScreen)
    {
        return m_fullScreen;
    }
    m_fullScreen = on;
    if (on)
    {
        m_prevCapitalIndex = m_selectedIndex;
    }
    else
    {
        m_spin = _Quaternion();
        StartSlerpToSelected(WorldMapLocal::kFullScreenTurnTime);
    }
    return m_fullScreen;
}

// Listeners are called in the order they were added, and Destroy keeps them.
void WorldMap::SubscribeToCityChanged(CityChangedDelegate const& listener)
{
    m_cityChanged.push_back(listener);
}

WorldManager::CityCapital* WorldMap::GetSelectedCityInfo() const
{
    return m_selectedCity != nullptr ? m_selectedCity->GetCapital() : nullptr;
}

// Null for an index out of range. The map owns the marker, so the pointer ends with Destroy.
WorldMapCity* WorldMap::GetCity(int index) const
{
    return index >= 0 && index < GetNumCities() ? m_cities[static_cast<size_t>(index)].get() : nullptr;
}

Vantle::SmartPtr<Vantle::GameSkinModel> WorldMap::GetCityModelInstance()
{
    return m_capitalCity.GetModelInstance();
}

// Runs one named step of a world-map sequence; an unknown name is ignored. "destroy" and "unlock"
// act on the selected capital, so "gotoCurrent" has to come between them for the unlock to reach
// the next one.
void WorldMap::WorldMapSequence(Vantle::AsciiString const& name)
{
    if (name == Vantle::AsciiString("destroy"))
    {
        if (m_selectedCity != nullptr)
        {
            m_selectedCity->ToDestroying();
        }
    }
    else if (name == Vantle::AsciiString("gotoCurrent"))
    {
        int const current = WorldMapLocal::CapitalProgression(m_world, false);
        SetSelected(current, true);
        // Starts even if the selection did not change, so the globe still returns to the current
        // capital after being turned away.
        StartSlerpToSelected(WorldMapLocal::kGotoCurrentTurnTime);
        m_prevCapitalIndex = current;
    }
    else if (name == Vantle::AsciiString("unlock"))
    {
        if (m_selectedCity != nullptr)
        {
            m_selectedCity->ToUnlock();
        }
    }
    else if (name == Vantle::AsciiString("showGadgets"))
    {
        // The slot belongs to the capital before the current one: progression 3 gives slot 2. At
        // progression 0 the result is -1, which means no request.
        m_gadgetPickerSlot = WorldMapLocal::CapitalProgression(m_world, false) - 1;
    }
}

// Hands out a pending request once: the slot is cleared as it is read, and `slot` is left
// untouched when there is none.
bool WorldMap::TakeGadgetPickerSlot(int& slot)
{
    if (m_gadgetPickerSlot < 0)
    {
        return false;
    }
    slot = m_gadgetPickerSlot;
    m_gadgetPickerSlot = -1;
    return true;
}

// May run more than once, as the destructor calls it too. Models leave the scene while the
// pointers to them still exist.
void WorldMap::Destroy()
{
    Vantle::GameScene_Hazeland* scene = m_scene;
    if (scene != nullptr)
    {
        if (m_globe)
        {
            scene->RemoveGameSkinModel(m_globe);
        }
        for (Vantle::SmartPtr<Vantle::GameBinModel> const& model : {m_glow, m_continents})
        {
            if (model)
            {
                scene->RemoveGameBinModel(model);
            }
        }
    }
    m_globe = Vantle::SmartPtr<Vantle::GameSkinModel>();
    m_glow = Vantle::SmartPtr<Vantle::GameBinModel>();
    m_continents = Vantle::SmartPtr<Vantle::GameBinModel>();
    m_cities.clear();
    // These point into the list just cleared and must not outlive it; with no selected capital,
    // turns and sequences have nothing to act on.
    m_selectedCity = nullptr;
    m_settledCity = nullptr;
    m_selectedIndex = -1;
    m_slerpActive = false;
    EntityGameLinks::StopCue(Vantle::AsciiString(WorldMapLocal::kSpinCue));
}
