#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/WeakPtr.h"
#include "core/math/Matrix44.h"
#include "core/math/Vector3.h"
#include "definitions/EntityBuilderGeneric.h"
#include "ui/visual/ComponentVisual.h"

namespace Vantle
{
class AnimDataFile;
class BinModelFile;
class GameBinModel;
class GameScene_Hazeland;
class GameSkinModel;
class SkinModelFile;
class VantleCamera;
} // namespace Vantle

/// A 3D model shown in the current game state's 3D scene, kept under the component on screen:
/// every update it is moved to the point of the scene that lies behind the component's position
/// (shifted by "modelOffset"), turned by "modelAngles" and sized by "modelScale". "modelName"
/// ends in "binmodel" for a static model or "skinmodel" for a skinned one, which is shown only
/// with its "animationName". The component itself draws nothing: the scene draws the model. The
/// main menu's mini map is made of two of them.
class ComponentHazelandModel : public Vantle::ComponentVisual
{
public:
    static Vantle::UIComponentTypeInfo& GetTypeInfoStatic();
    class Builder;

    ComponentHazelandModel();
    /// The model leaves its scene.
    ~ComponentHazelandModel() override;

    /// Once loaded, a new model or animation name reloads the model and places it at once, and
    /// "enabled" takes the model into the scene or out of it.
    void OnPropertyChanged(Vantle::UIPropertyMapEntryGeneric* entry) override;
    /// The visual update, then the model follows the component.
    void Update(float seconds) override;
    /// Loads what the names ask for before the base finishes loading.
    void FinalLoad(u32 flags, TextComponentList& textComponents) override;
    using ComponentVisual::FinalLoad;
    /// Loads again when nothing is held yet.
    void FirstUpdate() override;

    /// Removes the model from its scene and releases the models and their files.
    void Cleanup();
    /// Reads the files the names ask for that are not yet held, and makes the model from them.
    void LoadModel();
    /// Adds the model to the current state's 3D scene, when there is one, and remembers it.
    void AddModelToScene();
    /// Takes the model out of the remembered scene and forgets it.
    void RemoveModelFromScene();
    /// Places the model behind the component through the scene's camera.
    void UpdateModelInScene();

    Vantle::SmartPtr<Vantle::GameBinModel> const& GetBinModel() const { return m_binModel; }
    Vantle::SmartPtr<Vantle::GameSkinModel> const& GetSkinModel() const { return m_skinModel; }
    Vantle::SmartPtr<Vantle::SkinModelFile> const& GetSkinModelFile() const { return m_skinModelFile; }
    Vantle::SmartPtr<Vantle::AnimDataFile> const& GetAnimData() const { return m_animData; }
    /// The scene the model is in; null while it is in none.
    Vantle::GameScene_Hazeland* GetScene() const { return m_scene.Get(); }

private:
    /// The world transform of the model behind the component as the camera sees it; false
    /// when the camera's matrices cannot be inverted.
    bool CalculateTransform(Vantle::VantleCamera const& camera, _Matrix44<float>& transform);
    /// The shrink of a screen relatively narrower than the workspace, for a component that may
    /// not stretch upwards; 1 otherwise.
    float CalculateAspectScale() const;
    void Reload();

    PropertyMember<Vantle::AsciiString> m_modelName;
    PropertyMember<Vantle::AsciiString> m_animationName;
    PropertyMember<_Vector3<float>> m_modelOffset;
    PropertyMember<_Vector3<float>> m_modelAngles;
    PropertyMember<_Vector3<float>> m_modelScale;

    Vantle::SmartPtr<Vantle::GameBinModel> m_binModel;
    Vantle::SmartPtr<Vantle::BinModelFile> m_binModelFile;
    Vantle::SmartPtr<Vantle::GameSkinModel> m_skinModel;
    Vantle::SmartPtr<Vantle::SkinModelFile> m_skinModelFile;
    Vantle::SmartPtr<Vantle::AnimDataFile> m_animData;
    /// Not owned: the state that owns the scene may end first, and the weak pointer then reads
    /// null. Empty while the model is in no scene.
    Vantle::WeakPtr<Vantle::GameScene_Hazeland> m_scene;
};

class ComponentHazelandModel::Builder : public Vantle::GameCore::Entities::EntityBuilderGeneric
{
public:
    Builder() : EntityBuilderGeneric("ComponentHazelandModel") {}
    Vantle::GameCore::GameCoreEntity* Create() override;
    Vantle::UIComponentTypeInfo* GetTypeInfo() const override { return &ComponentHazelandModel::GetTypeInfoStatic(); }
};
