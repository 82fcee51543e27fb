#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "renderer/VantleCamera.h"

#include <string>
#include <vector>

namespace Vantle
{
class AnimDataFile;
class BinModelFile;
class GameBinModel;
class GameScene_Hazeland;
class GameSkinModel;
class IFileSystem;
class SkinModelFile;
} // namespace Vantle

namespace VantleWorldTest
{

/// How many of each kind of model the city places.
struct CityLayout
{
    /// Static buildings on a square grid, each drawn on its own.
    u32 buildings;
    /// Robots drawn on their own, each posed every frame.
    u32 figures;
    /// Robots drawn in the crowd kCrowdName from their baked frames.
    u32 citizens;
};

/// The test city of the 3D world scene: the bundle's building on a grid, a few robots drawn on
/// their own and a crowd of robots, seen from above one corner. The tests and the scene benchmark
/// build it in the bundle the build assembles, mounted on the file manager for the city's life.
class TestCity
{
public:
    static char const* const kBuildingFile;
    static char const* const kRobotFile;
    static char const* const kRobotAnimationFile;
    static char const* const kRobotAnimation;
    static char const* const kCrowdName;
    /// Grid spacing of the buildings in world units.
    static const float kSpacing;

    /// The small city the tests draw.
    static CityLayout SmallCity() { return CityLayout{9, 3, 12}; }

    /// Mounts the bundle folder.
    explicit TestCity(std::string const& bundleFolder);
    ~TestCity();
    TestCity(TestCity const&) = delete;
    TestCity& operator=(TestCity const&) = delete;

    /// Loads the building, the robot with its animation, prepared for crowds; false with a
    /// reason in error when a file does not load.
    bool LoadModels(std::string& error);
    /// Places the layout's models in the scene and points the scene at the city's camera, made
    /// for a surface of the given size. The scene loads its assets first.
    void Populate(Vantle::GameScene_Hazeland& scene, CityLayout const& layout, int width, int height);

    Vantle::VantleCamera& GetCamera() { return m_camera; }
    std::vector<Vantle::SmartPtr<Vantle::GameBinModel>> const& GetBuildings() const { return m_buildings; }
    std::vector<Vantle::SmartPtr<Vantle::GameSkinModel>> const& GetFigures() const { return m_figures; }
    std::vector<Vantle::SmartPtr<Vantle::GameSkinModel>> const& GetCitizens() const { return m_citizens; }
    Vantle::SmartPtr<Vantle::BinModelFile> const& GetBuildingFile() const { return m_buildingFile; }
    Vantle::SmartPtr<Vantle::SkinModelFile> const& GetRobotFile() const { return m_robotFile; }

private:
    /// Owned by the file manager once added.
    Vantle::IFileSystem* m_bundle;
    Vantle::SmartPtr<Vantle::BinModelFile> m_buildingFile;
    Vantle::SmartPtr<Vantle::SkinModelFile> m_robotFile;
    Vantle::SmartPtr<Vantle::AnimDataFile> m_robotAnimation;
    std::vector<Vantle::SmartPtr<Vantle::GameBinModel>> m_buildings;
    std::vector<Vantle::SmartPtr<Vantle::GameSkinModel>> m_figures;
    std::vector<Vantle::SmartPtr<Vantle::GameSkinModel>> m_citizens;
    Vantle::VantleCamera m_camera;
};

} // namespace VantleWorldTest
