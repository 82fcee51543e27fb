#pragma once

#include "core/base/Delegate.h"
#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "game/base/AnimatedMeshSet.h"
#include "game/base/WorldTransformsQuaternion.h"
#include "game/world/IWorldMapHost.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldProperties.h"

#include <memory>
#include <vector>

namespace Vantle
{
class AnimDataFile;
class BinModelFile;
class GameScene_Hazeland;
class GameBinModel;
class GameSkinModel;
class SkinModelFile;
} // namespace Vantle

class WorldMapCity;

/// The campaign world as a 3D globe: a skinned globe with a marker per capital on its bones, a
/// continents model coloured by progress and a glow. The player spins it with a finger; the spin
/// slows with inertia, then the capital nearest the selection point is selected and the globe
/// turns until it faces the viewer. A tap selects the nearest capital. Named sequences play the
/// scripted moments on the selected capital.
class WorldMap
{
public:
    typedef Vantle::Delegate0<void> CityChangedDelegate;

    /// The finger that drags the globe.
    class WorldFinger
    {
    public:
        WorldFinger();
        /// Follows the game's down touch while touching; forgets it otherwise.
        void Update(float dt, bool touching);
        /// Applies the finger's drag to the spin; true when the followed touch has moved from
        /// where it went down.
        bool GetTouchForce(_Quaternion& spin, float dt, WorldProperties::WorldMapInput const& input);
        bool HasTouch() const { return m_touchId >= 0; }
        bool HasMoved() const { return m_moved; }

        /// Not owned; set by the globe.
        IWorldMapHost* m_host;
        int m_touchId;
        bool m_moved;
        _Vector2<float> m_position;
        _Vector2<float> m_previousPosition;
    };

    /// Loads the globe's files once; `host`, `scene` (a null scene: the models are made but not
    /// drawn) and the campaign `world` it shows (null: none), none owned, outlive the globe.
    WorldMap(IWorldMapHost* host, Vantle::GameScene_Hazeland* scene, WorldManager* world);
    ~WorldMap();
    WorldMap(WorldMap const&) = delete;
    WorldMap& operator=(WorldMap const&) = delete;

    void LoadAssets();
    /// Builds the models and markers for one showing, at `position`.
    void Init(_Vector3<float> const& position);
    /// One frame while shown: placement, input, turn, spin and idle rotation.
    void Update(float dt, _Vector3<float> const& position, float scale, bool touching);
    void UpdateInput(float dt, bool touching);
    void UpdateTransforms(float dt);
    void UpdateContinentAnims(float dt);
    void OnTapped(WorldMapTouch const& touch);

    void SetSelected(int index, bool silent);
    void SelectClosestCity();
    void SelectPrevCity();
    /// The selectable city nearest `position` (reported in `nearest`); its index when within
    /// reach of the point, else -1.
    int PickCity(_Vector3<float> const& position, int& nearest) const;
    /// Whether the city faces the viewer enough to be picked; its depth goes to `depth`.
    bool IsSelectable(WorldMapCity const& city, float* depth) const;

    void StartSlerpToSelected(float duration);
    void SlerpToSelectedCity(float dt);
    /// The shortest rotation taking direction `from` to direction `to`.
    static void RotationTo(_Vector3<float> const& from, _Vector3<float> const& to, _Quaternion& rotation);
    /// Spherical interpolation along the shorter arc; nearly equal rotations blend linearly.
    static _Quaternion Slerp(_Quaternion const& a, _Quaternion const& b, float t);
    /// The Hamilton product a ⊗ b.
    static _Quaternion Multiply(_Quaternion const& a, _Quaternion const& b);

    void SetContinentLocked(Vantle::AsciiString const& id, bool locked);
    void SetContinentSelected(Vantle::AsciiString const& id, bool selected);
    void SetContinentCompleted(Vantle::AsciiString const& id, bool completed);
    void SetContinentColour(Vantle::AsciiString const& id, _Vector3<float> const& colour);
    /// Returns the new flag.
    bool SetFullScreen(bool on);
    /// `listener` is called after every change of selection.
    void SubscribeToCityChanged(CityChangedDelegate const& listener);
    /// Null without a selection.
    WorldManager::CityCapital* GetSelectedCityInfo() const;
    /// A new instance of the capital-city model; null without one.
    Vantle::SmartPtr<Vantle::GameSkinModel> GetCityModelInstance();
    /// "destroy", "gotoCurrent", "unlock" or "showGadgets"; other names do nothing.
    /// "showGadgets" asks for the gadget picker, which the caller takes with
    /// `TakeGadgetPickerSlot` once the sequence has played.
    void WorldMapSequence(Vantle::AsciiString const& name);
    /// The gadget slot the last sequence asked the picker for, and the request forgotten; false
    /// when none was asked.
    bool TakeGadgetPickerSlot(int& slot);
    /// Takes everything out of the scene and drops the markers.
    void Destroy();

    IWorldMapHost* GetHost() const { return m_host; }
    /// The 3D scene the globe and its markers join; null: none.
    Vantle::GameScene_Hazeland* GetWorldScene() const { return m_scene; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    WorldMapCity* GetSelectedCity() const { return m_selectedCity; }
    WorldMapCity* GetSettledCity() const { return m_settledCity; }
    int GetPrevCapitalIndex() const { return m_prevCapitalIndex; }
    int GetNumCities() const { return static_cast<int>(m_cities.size()); }
    WorldMapCity* GetCity(int index) const;
    bool IsFullScreen() const { return m_fullScreen; }
    bool IsSlerping() const { return m_slerpActive; }
    bool IsSlerpInterruptible() const { return m_slerpInterruptible; }
    float GetSlerpElapsed() const { return m_slerpElapsed; }
    float GetSlerpDuration() const { return m_slerpDuration; }
    float GetSpinAngle() const { return m_spinAngle; }
    _Quaternion const& GetSpin() const { return m_spin; }
    void SetSpin(_Quaternion const& spin) { m_spin = spin; }
    WorldTransformsQuaternion& GetTransform() { return m_transform; }
    float GetRadius() const { return m_radius; }
    int GetPulseIndex() const { return m_pulseIndex; }
    Vantle::GameSkinModel* GetGlobeModel() const { return m_globe.Get(); }
    Vantle::GameBinModel* GetContinentsModel() const { return m_continents.Get(); }
    Vantle::GameBinModel* GetGlowModel() const { return m_glow.Get(); }
    WorldFinger const& GetFinger() const { return m_finger; }

    /// The globe's settings; defaults when the campaign has no world.
    WorldProperties::WorldMapInput const& GetInput() const;
    /// The campaign the globe shows; null for none.
    WorldManager* GetWorldManager() const { return m_world; }

private:
    void SetUpCities();
    void SetUpContinents();
    void CallCityChanged();
    /// The selected city's position relative to the globe centre.
    _Vector3<float> SelectedOffset();

    /// Not owned.
    IWorldMapHost* m_host;
    /// Not owned.
    Vantle::GameScene_Hazeland* m_scene;
    /// The gadget slot a sequence asked the picker for; -1 for none.
    int m_gadgetPickerSlot = -1;
    /// Not owned: the campaign the globe shows; null for none.
    WorldManager* m_world;
    WorldTransformsQuaternion m_transform;
    Vantle::SmartPtr<Vantle::GameSkinModel> m_globe;
    Vantle::SmartPtr<Vantle::GameBinModel> m_continents;
    Vantle::SmartPtr<Vantle::GameBinModel> m_glow;
    Vantle::SmartPtr<Vantle::BinModelFile> m_glowFile;
    Vantle::SmartPtr<Vantle::BinModelFile> m_continentsFile;
    Vantle::SmartPtr<Vantle::SkinModelFile> m_globeFile;
    Vantle::SmartPtr<Vantle::AnimDataFile> m_globeAnimation;
    AnimatedMeshSet m_capitalCity;
    std::vector<std::unique_ptr<WorldMapCity>> m_cities;
    // The selection links point into m_cities.
    WorldMapCity* m_selectedCity;
    int m_selectedIndex;
    WorldMapCity* m_settledCity;
    int m_prevCapitalIndex;
    _Quaternion m_spin;
    float m_spinAngle;
    float m_idleTimer;
    bool m_slerpActive;
    /// The active turn is an auto-select turn, which a tap may interrupt.
    bool m_slerpInterruptible;
    _Quaternion m_slerpStart;
    _Quaternion m_slerpTarget;
    float m_slerpElapsed;
    float m_slerpDuration;
    _Vector3<float> m_selectionDirection;
    float m_radius;
    int m_pulseIndex;
    float m_pulseTimer;
    bool m_fullScreen;
    WorldFinger m_finger;
    std::vector<CityChangedDelegate> m_cityChanged;
};
