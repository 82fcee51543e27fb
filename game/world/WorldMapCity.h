#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "game/base/WorldTransformsQuaternion.h"
#include "game/world/WorldManager.h"

namespace Vantle
{
class AnimationPose;
class GameSkinModel;
class IVantleParticleEmitter;
} // namespace Vantle

class WorldMap;

/// A capital's marker on the world-map globe: an animated capital-city model on a bone of the
/// globe. Its state follows the campaign (completed, current target, locked), its animation shows
/// whether it is selected, and it plays the destruction of a capital and the unlocking of the
/// next continent, colouring its continent through the globe.
class WorldMapCity
{
public:
    enum State
    {
        STATE_IDLE = 0,
        STATE_LOCKED = 1,
        STATE_DESTROYING = 2,
        STATE_COMPLETED = 3,
        STATE_UNLOCK = 4,
    };

    /// The marker of capital `index`; its state comes from the previous capital progression.
    WorldMapCity(int index, WorldManager::CityCapital* capital, WorldMap* globe);
    ~WorldMapCity();
    WorldMapCity(WorldMapCity const&) = delete;
    WorldMapCity& operator=(WorldMapCity const&) = delete;

    void ToIdle();
    void ToLocked();
    void ToCompleted();
    void ToDestroying();
    void ToUnlock();
    /// Plays the selection look of the state and outlines the continent.
    void SetSelected(bool selected);
    void Update(float dt);
    /// Places the marker on its capital's bone of the globe's world pose, scaled.
    void SetBaseTransform(WorldTransformsQuaternion& globeTransform, Vantle::AnimationPose const& pose, float scale);
    /// The marker moves with the globe.
    void UpdateTransform(WorldTransformsQuaternion& globeTransform);
    /// The translation of the model's world matrix; zero without a model.
    void GetWorldPosition(_Vector3<float>& position) const;
    /// Where the marker lies with the globe turned as `globeTransform` is now, which the model
    /// shows only from the next placement; zero without a model.
    _Vector3<float> GetPlacedPosition(WorldTransformsQuaternion& globeTransform);

    int GetState() const { return m_state; }
    WorldManager::CityCapital* GetCapital() const { return m_capital; }
    /// The id of the capital's continent; empty without one.
    Vantle::AsciiString GetContinentId() const;
    /// Null when the mesh set made none.
    Vantle::GameSkinModel* GetModel() const { return m_model.Get(); }
    Vantle::IVantleParticleEmitter* GetEmitter() const { return m_emitter.Get(); }
    float GetTimer() const { return m_timer; }

private:
    /// Plays on layer 0 without blending; an unknown name puts the layer in its error state.
    void PlayAnimation(char const* name, bool restart);
    /// Every material of the model to the grey of that brightness.
    void SetMaterialBrightness(float brightness);
    void ReleaseEmitter();
    /// An effect at the marker, raised towards the viewer.
    void StartEmitter(char const* name);
    void PlaceEmitter();

    i32 m_state;
    /// Owned by the world manager, which outlives the globe.
    WorldManager::CityCapital* m_capital;
    Vantle::SmartPtr<Vantle::GameSkinModel> m_model;
    WorldTransformsQuaternion m_transform;
    /// The globe owns the marker.
    WorldMap* m_globe;
    Vantle::SmartPtr<Vantle::IVantleParticleEmitter> m_emitter;
    float m_timer;
    bool m_selected;
};
