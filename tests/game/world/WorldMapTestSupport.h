/*
 * Puts a world map globe under test control without a screen or a device. The fixture builds on
 * WorldFixture: it mounts the game bundle, loads the base properties and initialises the world
 * manager from them, after which a test calls ShowGlobe and then steps the globe with Frame. The
 * globe reads its input through the host, so a test changes the host's fields between frames to
 * move the touch.
 */
#pragma once

#include "WorldTestSupport.h"

#include "game/world/IWorldMapHost.h"
#include "game/world/WorldMap.h"
#include "game/world/WorldMapCity.h"

#include "core/math/Random.h"
#include "scene/GameBinModel.h"
#include "scene/skinned/GameSkinModel.h"

#include <cmath>
#include <vector>

namespace WorldMapTestSupport
{
/// A host whose touch the test moves; every conversion keeps x and y.
class TestHost : public IWorldMapHost
{
public:
    bool GetDownTouch(WorldMapTouch& touch) const override
    {
        // The position is written even while the touch is up; the return value alone says whether
        // it is down.
        touch = m_touch;
        return m_touchDown;
    }
    _Vector3<float> ScreenToWorld3D(_Vector2<float> const& screen) const override
    {
        return _Vector3<float>(screen.x, screen.y, 0.0f);
    }
    _Vector3<float> ScreenToUIAbsolute(_Vector2<float> const& screen) const override
    {
        return _Vector3<float>(screen.x, screen.y, 0.0f);
    }
    _Vector3<float> UIAbsoluteToWorld(_Vector3<float> const& ui) const override { return ui; }
    _Vector3<float> UIAbsoluteToWorldMenu(_Vector3<float> const& ui) const override { return ui; }
    _Vector3<float> WorldMenuToUI(_Vector3<float> const& world) const override { return world; }
    bool IsInternetReachable() const override { return m_reachable; }

    WorldMapTouch m_touch;
    bool m_touchDown = false;
    bool m_reachable = true;
};

/// The bundle the build assembles mounted, the bundle's campaign loaded, and a globe over a test
/// host.
class WorldMapFixture : public WorldTestSupport::WorldFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the property manager and m_world, which
        // the steps below use.
        WorldFixture::SetUp();
        Vantle::FileSystem_Direct* bundle = new Vantle::FileSystem_Direct();
        bundle->Initialise(VANTLE_GAME_BUNDLE_DIR, true);
        FileManager::GetInstance()->AddSystem(bundle, StringHash("bundle", 6), 1);
        m_base = GamePropertyContainer::NewContainer(Vantle::AsciiString("base"));
        m_base->LoadFromXml(Vantle::AsciiString("properties/base.xml"));
        // A fixed seed makes the random draws that follow repeat from run to run.
        Math::g_random = Math::Random(5);
        ASSERT_TRUE(m_world->StaticInit(m_base.Get()));
        ASSERT_EQ(m_world->GetNumCapitals(), 4);
    }

    void TearDown() override
    {
        // The globe holds raw pointers to m_host and m_world, so it goes before the base class
        // resets m_world; m_base is released before the property manager is destroyed.
        m_globe.reset();
        m_base = _GamePropertyPtr<GamePropertyContainer>();
        WorldFixture::TearDown();
    }

    /// The campaign at capital `current`, the globe shown at the origin.
    void ShowGlobe(int current)
    {
        // Both progressions get the same value, so the globe starts with no step between capitals.
        m_world->GetProgress().m_capitalProgression = current;
        m_world->GetProgress().m_previousCapitalProgression = current;
        m_globe = std::make_unique<WorldMap>(&m_host, nullptr, m_world.get());
        m_globe->Init(_Vector3<float>(0.0f, 0.0f, 0.0f));
    }

    void Frame(float dt, bool touching = false)
    {
        m_globe->Update(dt, _Vector3<float>(0.0f, 0.0f, 0.0f), 1.0f, touching);
    }

    /// The angle in radians between the selection direction and the selected capital.
    float SelectedAngle() const
    {
        _Vector3<float> position;
        m_globe->GetSelectedCity()->GetWorldPosition(position);
        _Vector3<float> const& globe = m_globe->GetTransform().m_position;
        _Vector3<float> const offset(position.x - globe.x, position.y - globe.y, position.z - globe.z);
        float const length = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        // The selection direction is +z, so the cosine is offset.z over the length: an offset of
        // (3, 0, 4) gives 4 / 5 = 0.8, about 0.64 radians. The fmin keeps a ratio rounded just
        // above 1 from making acos return NaN.
        return std::acos(std::fmin(1.0f, offset.z / length));
    }

    /// The material of the continents' mesh of that name; null when there is none.
    Vantle::RendererMaterial* ContinentMaterial(char const* name) const
    {
        for (Vantle::GameBinModel_DrawSurf& surface : m_globe->GetContinentsModel()->m_drawSurfaces)
        {
            if (surface.name == Vantle::AsciiString(name))
            {
                // The pointer leads into the globe's own model, so it must not be kept after the
                // globe is replaced or reset.
                return &surface.material;
            }
        }
        return nullptr;
    }

    _GamePropertyPtr<GamePropertyContainer> m_base;
    TestHost m_host;
    std::unique_ptr<WorldMap> m_globe;
};
} // namespace WorldMapTestSupport
