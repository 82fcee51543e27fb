/*
 * Builds a small 3D city for drawing. The constructor mounts a bundle folder on the file manager,
 * LoadModels reads the model files, and Populate makes instances from them, hands them to a scene
 * and aims a camera. The calls must come in that order, because Populate uses the loaded files
 * without checking them. The city keeps its own reference to each instance, and the destructor
 * drops these before it unmounts the bundle.
 */
#include "scene/world/TestCity.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/AsciiString.h"
#include "scene/AnimDataFile.h"
#include "scene/BinModelFile.h"
#include "scene/GameBinModel.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"
#include "scene/world/GameScene_Hazeland.h"
#include "support/MatrixTestSupport.h"

#include <cmath>

namespace
{
namespace TestCityLocal
{
const unsigned int kBundleSystemId = 0xC17E;
const float kNear = 1.0f;
const float kFar = 400.0f;
// Half the vertical field of view, in degrees.
const float kViewAngle = 18.0f;
// Figures walk the streets between the buildings, half a block off the grid.
const float kStreetOffset = 0.5f;
const float kFigureSpacing = 1.5f;

using VantleTestSupport::Translation;

// Finds the smallest side whose square holds count, so 9 gives 3 and 10 gives 4. Starting at 1
// means a count of 0 still gives 1, which keeps the modulo and division by side in Populate
// defined.
u32 GridSide(u32 count)
{
    u32 side = 1;
    while (side * side < count)
    {
        ++side;
    }
    return side;
}
} // namespace TestCityLocal
} // namespace

namespace VantleWorldTest
{

char const* const TestCity::kBuildingFile = "models/building.binmodel";
char const* const TestCity::kRobotFile = "models/robot.skinmodel";
char const* const TestCity::kRobotAnimationFile = "models/robot/slither.anim";
char const* const TestCity::kRobotAnimation = "slither";
char const* const TestCity::kCrowdName = "citizens";
const float TestCity::kSpacing = 4.0f;

TestCity::TestCity(std::string const& bundleFolder)
{
    Vantle::FileSystem_Direct* bundle = new Vantle::FileSystem_Direct;
    bundle->Initialise(bundleFolder.c_str(), true);
    m_bundle = bundle;
    ::FileManager::GetInstance()->AddSystem(m_bundle, TestCityLocal::kBundleSystemId, 0);
}

TestCity::~TestCity()
{
    m_buildings.clear();
    m_figures.clear();
    m_citizens.clear();
    ::FileManager::GetInstance()->RemoveSystem(m_bundle);
}

bool TestCity::LoadModels(std::string& error)
{
    using Vantle::AsciiString;
    m_buildingFile = Vantle::SmartPtr<Vantle::BinModelFile>(Vantle::BinModelFile::LoadBinModelFile(AsciiString(kBuildingFile)));
    if (!m_buildingFile)
    {
        error = std::string(kBuildingFile) + " does not load";
        return false;
    }
    m_robotFile = Vantle::SmartPtr<Vantle::SkinModelFile>(Vantle::SkinModelFile::LoadSkinModelFile(AsciiString(kRobotFile), true));
    m_robotAnimation =
        Vantle::SmartPtr<Vantle::AnimDataFile>(Vantle::AnimDataFile::LoadAnimDataFile(AsciiString(kRobotAnimationFile)));
    if (!m_robotFile || !m_robotAnimation)
    {
        error = std::string(kRobotFile) + " or its animation does not load";
        return false;
    }
    // The animation is attached before the crowd preparation, so it is already part of the robot
    // file when that step runs.
    m_robotFile->AddAnimationFromAnimDataFile(m_robotAnimation.Get(), false);
    m_robotFile->PrepareForCrowdRendering();
    return true;
}

void TestCity::Populate(Vantle::GameScene_Hazeland& scene, CityLayout const& layout, int width, int height)
{
    using namespace TestCityLocal;
    // The side comes from the buildings alone and also sets the number of streets, so extra robots
    // lengthen the files along z and never widen the city.
    u32 const side = GridSide(layout.buildings);
    for (u32 i = 0; i < layout.buildings; ++i)
    {
        Vantle::SmartPtr<Vantle::GameBinModel> building = m_buildingFile->CreateGameBinModel();
        // The integer division i / side gives the row. With side 3, building 5 is in column 2, row
        // 1 and stands at (8, 0, -4).
        building->m_transform = Translation(float(i % side) * kSpacing, 0.0f, -float(i / side) * kSpacing);
        scene.AddGameBinModel(building);
        m_buildings.push_back(building);
    }
    for (u32 i = 0; i < layout.figures + layout.citizens; ++i)
    {
        Vantle::SmartPtr<Vantle::GameSkinModel> robot = m_robotFile->CreateGameSkinModel();
        robot->SetAnimation(Vantle::AsciiString(kRobotAnimation), 0.0f, -1.0f, true, 0, false);
        // Robots walk along the streets: the figures first, then the crowd.
        float const street = (float(i % side) + kStreetOffset) * kSpacing;
        // One index runs over both groups, so the crowd continues where the figures stop. In
        // SmallCity robot 3 is the first citizen, at x = 2 and z = -1.5.
        robot->m_transform = Translation(street, 0.0f, -float(i / side) * kFigureSpacing);
        if (i < layout.figures)
        {
            scene.AddGameSkinModel(robot);
            m_figures.push_back(robot);
            continue;
        }
        robot->m_crowdName = Vantle::AsciiString(kCrowdName);
        scene.AddGameSkinModel(robot);
        m_citizens.push_back(robot);
    }
    float const extent = float(side) * kSpacing;
    // Position and target scale with the city. For nine buildings extent is 12, so the camera
    // stands at (-6, 14.8, 6) and looks at (6, 0, -6).
    m_camera.SetPosition(_Vector3<float>(-0.5f * extent, 0.9f * extent + 4.0f, 0.5f * extent));
    m_camera.SetTarget(_Vector3<float>(0.5f * extent, 0.0f, -0.5f * extent));
    m_camera.SetUp(_Vector3<float>(0.0f, 1.0f, 0.0f));
    // The camera's perspective width is the view angle times the aspect.
    m_camera.InitPerspective(kNear, kFar, kViewAngle * float(width) / float(height), kViewAngle);
    m_camera.SetupCamera();
    // The scene gets the address of a member, so the city must outlive any use of this camera.
    scene.SetCamera(&m_camera);
}

} // namespace VantleWorldTest
