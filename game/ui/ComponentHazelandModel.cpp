/*
 * Loads a static or skinned model by name, puts it into the game's 3D world and keeps its
 * transform in step with a UI component. LoadModel fills the file and model pointers,
 * AddModelToScene records the scene in m_scene, and UpdateModelInScene recomputes the transform
 * through that scene's camera on each update. A change of name runs the whole path again through
 * Reload. m_scene tells the other methods whether the model is in a scene, so adding and removing
 * must go through the two methods that maintain it.
 */
#include "ComponentHazelandModel.h"

#include "core/math/Vector2.h"
#include "core/math/Vector4.h"
#include "game/world/IGameHost.h"
#include "gamecore/EntityRegistry.h"
#include "renderer/VantleCamera.h"
#include "scene/AnimDataFile.h"
#include "scene/BinModelFile.h"
#include "scene/GameBinModel.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"
#include "scene/world/GameScene_Hazeland.h"
#include "ui/UserInterfaceManager.h"

#include <cstring>

namespace
{
namespace ComponentHazelandModelLocal
{
const u32 kCategoryBits = 2;
const char* const kStaticSuffix = "binmodel";
const char* const kSkinnedSuffix = "skinmodel";
const char* const kEnabledName = "enabled";
const char* const kAllowStretchYName = "allowStretchY";
const float kHalf = 0.5f;
const float kTwo = 2.0f;
// Normalised device depths of the two points the line of sight is taken through.
const float kNearDepth = 0.0f;
const float kFarDepth = 1.0f;

bool EndsWithIgnoringCase(Vantle::AsciiString const& name, char const* suffix)
{
    return name.EndsWithI(suffix, static_cast<unsigned int>(std::strlen(suffix)));
}

/// The device point taken back into the world, divided by its own w (a w of 0 counts as 1).
_Vector3<float> Unproject(_Matrix44<float> const& inverse, float x, float y, float depth)
{
    // The inverse of a perspective projection leaves a w other than 1, so the division is needed
    // to get a real position: (4, 2, 6, 2) stands for the point (2, 1, 3).
    _Vector4<float> const point = inverse.Transform(_Vector4<float>(x, y, depth, 1.0f));
    float const w = point.w != 0.0f ? point.w : 1.0f;
    return _Vector3<float>(point.x / w, point.y / w, point.z / w);
}

Vantle::GameScene_Hazeland* Current3DWorld()
{
    IGameHost* host = IGameHost::Get();
    return host != nullptr ? host->Get3DWorld() : nullptr;
}
} // namespace ComponentHazelandModelLocal
} // namespace

Vantle::UIComponentTypeInfo& ComponentHazelandModel::GetTypeInfoStatic()
{
    // A function-local static is built at the first call, so the registration below and any type
    // that asks for this one during static initialisation get a finished object whatever the order
    // of the source files.
    static Vantle::UIComponentTypeInfo s_typeInfo(
        Vantle::AsciiString("ComponentHazelandModel"), Vantle::QuoinUI::GenerateCustomTypeId(),
        ComponentHazelandModelLocal::kCategoryBits,
        Vantle::UIComponentTypeInfo::TypeCapabilities{Vantle::UIComponentTypeInfo::kCapabilityYes, 0},
        &Vantle::Component::GetContracts, &Vantle::ComponentVisual::GetTypeInfoStatic(), new Builder());
    return s_typeInfo;
}

// Registers the type during static initialisation, so screen files can name it.
static Vantle::UIComponentTypeInfo& s_hazelandModelTypeRegistration = ComponentHazelandModel::GetTypeInfoStatic();

Vantle::GameCore::GameCoreEntity* ComponentHazelandModel::Builder::Create()
{
    return Vantle::GameCore::Internal::CreateEntity<ComponentHazelandModel>(ComponentHazelandModel::GetTypeInfoStatic());
}

ComponentHazelandModel::ComponentHazelandModel()
{
    SetTypeInfo(&GetTypeInfoStatic());
    _Vector3<float> const zero(0.0f, 0.0f, 0.0f);
    RegisterProperty(m_modelName, "modelName", Vantle::AsciiString());
    RegisterProperty(m_animationName, "animationName", Vantle::AsciiString());
    RegisterProperty(m_modelOffset, "modelOffset", zero);
    RegisterProperty(m_modelAngles, "modelAngles", zero);
    // The default scale is zero, which shrinks the model to a single point: a screen has to set
    // modelScale for anything to be seen.
    RegisterProperty(m_modelScale, "modelScale", zero);
}

ComponentHazelandModel::~ComponentHazelandModel()
{
    Cleanup();
}

void ComponentHazelandModel::Cleanup()
{
    // Must come before the pointers are cleared, because taking the model out of the scene needs
    // the model pointer, and m_binModel also decides which of the two remove calls is made.
    RemoveModelFromScene();
    m_skinModel = Vantle::SmartPtr<Vantle::GameSkinModel>();
    m_binModel = Vantle::SmartPtr<Vantle::GameBinModel>();
    m_skinModelFile = Vantle::SmartPtr<Vantle::SkinModelFile>();
    m_animData = Vantle::SmartPtr<Vantle::AnimDataFile>();
    m_binModelFile = Vantle::SmartPtr<Vantle::BinModelFile>();
}

void ComponentHazelandModel::LoadModel()
{
    using namespace ComponentHazelandModelLocal;
    Vantle::AsciiString const& name = m_modelName.first->GetCachedValue();
    Vantle::AsciiString const& animation = m_animationName.first->GetCachedValue();
    // A file already held is not read again, so a new name takes effect only after Cleanup. A
    // failed load leaves the pointer null, and the next call tries again.
    if (!m_binModelFile && EndsWithIgnoringCase(name, kStaticSuffix))
    {
        m_binModelFile = Vantle::SmartPtr<Vantle::BinModelFile>(Vantle::BinModelFile::LoadBinModelFile(name));
        if (m_binModelFile)
        {
            m_binModel = m_binModelFile->CreateGameBinModel();
            if (Vantle::GameScene_Hazeland* scene = Current3DWorld())
            {
                scene->LoadModelResources(m_binModel, false);
            }
        }
    }
    // A static model's name also ends here, since it lacks the skinned suffix. A skinned model
    // without an animation name is not even read from disk.
    if (m_skinModelFile || !EndsWithIgnoringCase(name, kSkinnedSuffix) || animation.IsEmpty())
    {
        return;
    }
    m_skinModelFile = Vantle::SmartPtr<Vantle::SkinModelFile>(Vantle::SkinModelFile::LoadSkinModelFile(name, true));
    if (!m_skinModelFile)
    {
        return;
    }
    m_animData = Vantle::SmartPtr<Vantle::AnimDataFile>(Vantle::AnimDataFile::LoadAnimDataFile(animation));
    if (!m_animData)
    {
        // Letting go of the model file as well keeps the check above from stopping a later call,
        // which can then try both files again.
        m_skinModelFile = Vantle::SmartPtr<Vantle::SkinModelFile>();
        return;
    }
    if (m_skinModelFile->AddAnimationFromAnimDataFile(m_animData.Get(), true) == nullptr)
    {
        // The file stays held, so the next load does not read it again until a name changes.
        m_animData = Vantle::SmartPtr<Vantle::AnimDataFile>();
        return;
    }
    m_skinModel = m_skinModelFile->CreateGameSkinModel();
    if (Vantle::GameScene_Hazeland* scene = Current3DWorld())
    {
        scene->LoadModelResources(m_skinModel, false);
    }
}

void ComponentHazelandModel::AddModelToScene()
{
    Vantle::GameScene_Hazeland* scene = ComponentHazelandModelLocal::Current3DWorld();
    if (scene == nullptr)
    {
        return;
    }
    // The static model wins if both are held; RemoveModelFromScene tests in the same order, so the
    // model taken out is the one that was put in.
    if (m_binModel)
    {
        scene->AddGameBinModel(m_binModel);
    }
    else if (m_skinModel)
    {
        scene->AddGameSkinModel(m_skinModel);
    }
    else
    {
        return;
    }
    // Set only after a model was really added. While it stays null, UpdateModelInScene tries again
    // at every update, which also covers a 3D world that appears later than the component.
    m_scene = scene;
}

void ComponentHazelandModel::RemoveModelFromScene()
{
    Vantle::GameScene_Hazeland* scene = m_scene.Get();
    // Null means that the model was never added or that the scene has since been destroyed; either
    // way there is nothing to remove it from.
    if (scene == nullptr)
    {
        m_scene.Reset();
        return;
    }
    if (m_binModel)
    {
        scene->RemoveGameBinModel(m_binModel);
    }
    else
    {
        scene->RemoveGameSkinModel(m_skinModel);
    }
    m_scene.Reset();
}

void ComponentHazelandModel::UpdateModelInScene()
{
    // A component renamed while disabled keeps its model out of the scene until it is enabled.
    if (m_scene.Get() == nullptr && IsEnabled())
    {
        AddModelToScene();
    }
    Vantle::GameScene_Hazeland* scene = m_scene.Get();
    Vantle::VantleCamera const* camera = scene != nullptr ? scene->GetCamera() : nullptr;
    _Matrix44<float> transform;
    // Without a camera or a usable transform the model keeps the last transform it was given.
    if (camera == nullptr || !CalculateTransform(*camera, transform))
    {
        return;
    }
    if (m_binModel)
    {
        m_binModel->m_transform = transform;
    }
    if (m_skinModel)
    {
        m_skinModel->m_transform = transform;
    }
}

bool ComponentHazelandModel::CalculateTransform(Vantle::VantleCamera const& camera, _Matrix44<float>& transform)
{
    using namespace ComponentHazelandModelLocal;
    Vantle::UserInterfaceManager* ui =
        Vantle::UserInterfaceManager::IsInstanceValid() ? Vantle::UserInterfaceManager::GetInstance() : nullptr;
    _Vector2<float> const screen = ui != nullptr ? ui->GetScreenSize() : _Vector2<float>(0.0f, 0.0f);
    // Also catches a missing interface manager, which gives a size of 0 by 0, and guards the
    // divisions below. The transform is not touched on this path or on the failed inversion.
    if (screen.x <= 0.0f || screen.y <= 0.0f)
    {
        return false;
    }
    _Vector3<float> const position = GetAbsolutePosition();
    _Vector3<float> const& offset = m_modelOffset.first->GetCachedValue();
    // Maps screen units to device coordinates from -1 to 1, with y turned round because it grows
    // downwards on screen. On a 1000 by 800 screen, the point (750, 200) gives x = 2 * (750 - 500)
    // / 1000 = 0.5 and y = -2 * (200 - 400) / 800 = 0.5.
    float const x = kTwo * ((position.x + offset.x) - screen.x * kHalf) / screen.x;
    float const y = -kTwo * ((position.y + offset.y) - screen.y * kHalf) / screen.y;

    // View comes before projection because these matrices act on row vectors, as the translation
    // in row 3 below also shows. The inverse then leads from device coordinates back to the world.
    _Matrix44<float> inverse = *camera.GetViewMatrix() * *camera.GetProjectionMatrix();
    if (!inverse.Invert())
    {
        return false;
    }
    _Vector3<float> const nearPoint = Unproject(inverse, x, y, kNearDepth);
    _Vector3<float> direction = Unproject(inverse, x, y, kFarDepth) - nearPoint;
    direction.Normalise();
    // The direction has length 1, so the z of modelOffset is a distance in world units from the
    // near point along the line of sight; 0 puts the model on the near point itself.
    _Vector3<float> const place = nearPoint + direction * offset.z;

    _Vector3<float> const& angles = m_modelAngles.first->GetCachedValue();
    transform.SetRotationEulerDegrees(angles.x, angles.y, angles.z);
    _Vector3<float> const& scale = m_modelScale.first->GetCachedValue();
    float const aspect = CalculateAspectScale();
    float const rowScales[3] = {scale.x * aspect, scale.y * aspect, scale.z * aspect};
    // Each of the first three rows is one of the model's own axes after rotation, so scaling by
    // rows sizes the model along its own axes, before it is turned. Row 3 is left for the
    // position.
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            transform.At(row, column) *= rowScales[row];
        }
    }
    transform.At(3, 0) = place.x;
    transform.At(3, 1) = place.y;
    transform.At(3, 2) = place.z;
    transform.At(3, 3) = 1.0f;
    return true;
}

float ComponentHazelandModel::CalculateAspectScale() const
{
    Vantle::UserInterfaceManager* ui =
        Vantle::UserInterfaceManager::IsInstanceValid() ? Vantle::UserInterfaceManager::GetInstance() : nullptr;
    if (ui == nullptr)
    {
        return 1.0f;
    }
    _Vector2<float> const screen = ui->GetScreenSize();
    _Vector2<float> const workspace = ui->GetWorkspaceSize();
    if (workspace.x <= 0.0f || workspace.y <= 0.0f)
    {
        return 1.0f;
    }
    float const sx = screen.x / workspace.x;
    float const sy = screen.y / workspace.y;
    Vantle::UIPropertyMapEntryGeneric* entry =
        const_cast<ComponentHazelandModel*>(this)->GetPropertyPtr(Vantle::AsciiString(ComponentHazelandModelLocal::kAllowStretchYName));
    auto const* stretch = dynamic_cast<Vantle::UIPropertyMapEntry<bool> const*>(entry);
    // A property that is missing or not a bool counts as allowing the stretch, which gives a scale
    // of 1.
    bool const allowStretchY = stretch == nullptr || stretch->GetCachedValue();
    // For a screen of 800 by 1200 and a workspace of 1000 by 1000, sx is 0.8 and sy is 1.2, so the
    // model shrinks to about 0.67 of its size.
    return sx < sy && !allowStretchY && sy > 0.0f ? sx / sy : 1.0f;
}

void ComponentHazelandModel::Reload()
{
    // LoadModel skips files that are already held, so without this the old model would survive a
    // change of name.
    Cleanup();
    LoadModel();
    UpdateModelInScene();
}

void ComponentHazelandModel::OnPropertyChanged(Vantle::UIPropertyMapEntryGeneric* entry)
{
    ComponentVisual::OnPropertyChanged(entry);
    // Changes made while the component is still loading are ignored here; FinalLoad reads the
    // names as they stand by then.
    if (entry == nullptr || !GetFinishedLoading())
    {
        return;
    }
    if (entry == m_modelName.first || entry == m_animationName.first)
    {
        Reload();
        return;
    }
    if (entry == GetPropertyPtr(Vantle::AsciiString(ComponentHazelandModelLocal::kEnabledName)))
    {
        if (IsEnabled())
        {
            AddModelToScene();
        }
        else
        {
            RemoveModelFromScene();
        }
    }
}

void ComponentHazelandModel::FinalLoad(u32 flags, TextComponentList& textComponents)
{
    LoadModel();
    ComponentVisual::FinalLoad(flags, textComponents);
}

void ComponentHazelandModel::FirstUpdate()
{
    ComponentVisual::FirstUpdate();
    // Reload starts with Cleanup, so a skinned file held without a model is dropped and read again
    // here.
    if (!m_binModel && !m_skinModel)
    {
        Reload();
    }
}

void ComponentHazelandModel::Update(float seconds)
{
    ComponentVisual::Update(seconds);
    UpdateModelInScene();
}
