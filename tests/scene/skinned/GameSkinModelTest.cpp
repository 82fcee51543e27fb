/*
 * Tests the instances that a skin model creates: their layers, draw surfaces, poses, materials and
 * crowd data. The model holds layer templates and animations, and CreateGameSkinModel turns them
 * into an instance, so the templates have to be complete before that call. Tests then move the
 * instance with SetAnimation and AddTime and read the outcome from its layers, from BuildFinalPose
 * or from Render. Animations are shared by pointer between model and instance, whereas layers are
 * separate objects.
 */
#include "scene/skinned/SkinnedTestSupport.h"

#include "scene/Scenegraph.h"
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/AnimationLayer.h"
#include "scene/skinned/GameSkinModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Vantle::AnimationBinding;
using Vantle::AnimationLayer;
using Vantle::AnimationPose;
using Vantle::AnimDataFile;
using Vantle::AsciiString;
using Vantle::GameSkinModel;
using Vantle::SkinModelFile;
using Vantle::SmartPtr;

/// A core material whose frame answers are fixed.
class SolidMaterial : public Vantle::RendererMaterial
{
public:
    // No alpha together with depth writes sends a surface to the scenegraph's solid list, which is
    // the list the level-of-detail test counts.
    bool NeedsAlphaThisFrame() override { return false; }
    bool CanUseDepthWritesThisFrame() override { return true; }
};

/// The arm with "idle" (4 frames, the hand still) and "wave" (4 frames, the hand turning) and a
/// second layer template that plays on top of the default one.
class GameSkinModelTest : public VantleSkinnedTest::SkinnedFilesTest
{
protected:
    void SetUp() override
    {
        SkinnedFilesTest::SetUp();
        m_model = LoadArm();
        m_idle = LoadArmAnimation("anims/idle.anim", 4);
        m_wave = LoadArmAnimation("anims/wave.anim", 4, 0.5f);
        ASSERT_TRUE(m_model && m_idle && m_wave);
        // The order of these two calls fixes the indexes used throughout: idle is animation 0,
        // which the default layer plays, and wave is animation 1.
        ASSERT_NE(nullptr, m_model->AddAnimationFromAnimDataFile(m_idle.Get(), false));
        ASSERT_NE(nullptr, m_model->AddAnimationFromAnimDataFile(m_wave.Get(), false));
    }

    // Must run before CreateGameSkinModel, since an instance clones the templates present at that
    // moment. The new layer plays wave from time 0.
    void AddSecondLayer(float weight, std::vector<float> const& boneWeights)
    {
        std::unique_ptr<AnimationLayer> layer(new AnimationLayer);
        layer->m_name = AsciiString("upper");
        layer->m_weight = weight;
        layer->m_boneWeights = boneWeights;
        layer->SetAnimation(m_model->GetAnimation(1), 0.0f, true);
        m_model->GetLayerTemplates().push_back(std::move(layer));
    }

    SmartPtr<SkinModelFile> m_model;
    SmartPtr<AnimDataFile> m_idle;
    SmartPtr<AnimDataFile> m_wave;
};

TEST_F(GameSkinModelTest, InstancesCloneTheLayersAndCopyTheMeshes)
{
    AddSecondLayer(1.0f, {});
    SmartPtr<GameSkinModel> instance = m_model->CreateGameSkinModel();
    ASSERT_TRUE(instance);
    ASSERT_EQ(2u, instance->GetLayers().size());
    // The layer objects differ, so moving an instance's time leaves the template alone, but both
    // layers point to the same animation binding.
    EXPECT_NE(m_model->GetLayerTemplates()[0].get(), instance->GetLayers()[0].get());
    EXPECT_EQ(m_model->GetAnimation(0), instance->GetLayers()[0]->GetAnimation());
    ASSERT_EQ(2u, instance->GetDrawSurfaces().size());
    EXPECT_STREQ("lower", instance->GetDrawSurfaces()[1].m_name._GetPtr());
    EXPECT_STREQ("glove", instance->GetDrawSurfaces()[1].m_material.GetName()._GetPtr());
    EXPECT_EQ(1, instance->GetDrawSurfaces()[1].m_meshIndex);
    // Surfaces point back to the instance that holds them, not to the model file.
    EXPECT_EQ(instance.Get(), instance->GetDrawSurfaces()[1].m_owner);
}

TEST_F(GameSkinModelTest, SetAnimationClampsTheLayerAndKeepsOrSetsTheRate)
{
    AddSecondLayer(1.0f, {});
    SmartPtr<GameSkinModel> instance = m_model->CreateGameSkinModel();
    AnimationBinding* wave = m_model->GetAnimation(1);
    AnimationBinding* idle = m_model->GetAnimation(0);

    // The arguments are name, blend time, rate, restart, layer and whether an unknown name is an
    // error. With two layers, layer 5 is clamped to 1, and -3 further down is clamped to 0. A rate
    // of -1 leaves the animation at its own 60 frames per second.
    EXPECT_TRUE(instance->SetAnimation(AsciiString("idle"), 0.0f, -1.0f, true, 5, false));
    EXPECT_EQ(idle, instance->GetLayers()[1]->GetAnimation());
    EXPECT_TRUE(instance->SetAnimation(AsciiString("wave"), 0.0f, -1.0f, true, -3, false));
    EXPECT_EQ(wave, instance->GetLayers()[0]->GetAnimation());
    EXPECT_EQ(60.0f, instance->GetLayers()[0]->m_framesPerSecond);
    // A positive rate replaces the animation's own, and the negative blend time ends up as 0.
    EXPECT_TRUE(instance->SetAnimation(AsciiString("idle"), -2.0f, 24.0f, true, 0, false));
    EXPECT_EQ(24.0f, instance->GetLayers()[0]->m_framesPerSecond);
    EXPECT_EQ(0.0, instance->GetLayers()[0]->m_blendTime);
}

TEST_F(GameSkinModelTest, UnknownAnimationsChangeNothingUnlessAnErrorIsAskedFor)
{
    SmartPtr<GameSkinModel> instance = m_model->CreateGameSkinModel();
    AnimationLayer const& layer = *instance->GetLayers()[0];
    EXPECT_FALSE(instance->SetAnimation(AsciiString("run"), 0.0f, -1.0f, true, 0, false));
    EXPECT_EQ(m_model->GetAnimation(0), layer.GetAnimation());
    EXPECT_FALSE(layer.m_error);
    // The error flag stops the layer and marks it finished, yet the layer still points to the
    // animation it had, so GetAnimation alone does not reveal the failure.
    EXPECT_FALSE(instance->SetAnimation(AsciiString("run"), 0.0f, -1.0f, true, 0, true));
    EXPECT_TRUE(layer.m_error);
    EXPECT_TRUE(layer.m_finished);
    EXPECT_EQ(m_model->GetAnimation(0), layer.GetAnimation());
}

TEST_F(GameSkinModelTest, PlayingAnswersByLayerAndByName)
{
    AddSecondLayer(1.0f, {});
    AnimationBinding* wave = m_model->GetAnimation(1);
    wave->m_loop = false;
    // At 60 frames per second, 30 frames last 0.5 s. The step to 0.49 s is therefore still inside
    // the animation, and the later step to 0.51 s is past its end. The file holds just 4 frames,
    // which is harmless because no pose is requested.
    wave->m_frameCount = 30;
    SmartPtr<GameSkinModel> instance = m_model->CreateGameSkinModel();
    // The template layer was started before the loop flag and frame count were changed, so wave is
    // restarted on the instance to play with the new values.
    instance->SetAnimation(AsciiString("wave"), 0.0f, -1.0f, true, 1, false);

    instance->AddTime(0.49f);
    EXPECT_TRUE(instance->IsAnimationPlaying(1));
    // Idle has 4 frames and has run past its end several times by now; it still counts as playing
    // because it loops.
    EXPECT_TRUE(instance->IsAnimationPlaying(0));
    EXPECT_FALSE(instance->IsAnimationPlaying(2));
    EXPECT_FALSE(instance->IsAnimationPlaying(-1));
    // Asking for a name on layer 0 also finds wave on layer 1, but asking on layer 1 does not find
    // idle on layer 0. Layer numbers that do not exist and unknown names answer false.
    EXPECT_TRUE(instance->IsAnimationPlaying(AsciiString("wave"), 0));
    EXPECT_TRUE(instance->IsAnimationPlaying(AsciiString("wave"), 1));
    EXPECT_TRUE(instance->IsAnimationPlaying(AsciiString("idle"), 0));
    EXPECT_FALSE(instance->IsAnimationPlaying(AsciiString("idle"), 1));
    EXPECT_FALSE(instance->IsAnimationPlaying(AsciiString("wave"), 2));
    EXPECT_FALSE(instance->IsAnimationPlaying(AsciiString("run"), 0));

    instance->AddTime(0.02f);
    EXPECT_FALSE(instance->IsAnimationPlaying(1));
    EXPECT_FALSE(instance->IsAnimationPlaying(AsciiString("wave"), 0));

    // Time scale and the animating switch gate AddTime.
    instance->m_timeScale = 2.0f;
    instance->AddTime(0.5f);
    // The clock stood at 0.49 + 0.02 = 0.51, and 0.5 s at double speed adds 1.0. With m_animating
    // off, the next step adds nothing.
    EXPECT_NEAR(1.51, instance->GetLayers()[0]->m_time, 1e-6);
    instance->m_animating = false;
    instance->AddTime(0.5f);
    EXPECT_NEAR(1.51, instance->GetLayers()[0]->m_time, 1e-6);
}

TEST_F(GameSkinModelTest, LayersBlendByTheirWeightAndBoneWeights)
{
    struct Case
    {
        char const* what;
        float weight;
        std::vector<float> boneWeights;
        float armX;
    };
    // Layer 0 plays idle at frame 0 ("Arm" at x = 0), layer 1 wave at frame 2 ("Arm" at x = 2).
    Case const cases[] = {
        {"weight 0", 0.0f, {1.0f, 1.0f, 1.0f}, 0.0f},
        {"bone weight 0.5", 1.0f, {1.0f, 0.5f, 1.0f}, 1.0f},
        {"half weight, half bone weight", 0.5f, {1.0f, 0.5f, 1.0f}, 0.5f},
        {"full", 1.0f, {1.0f, 1.0f, 1.0f}, 2.0f},
        {"below the threshold", 1.0f, {1.0f, 0.0005f, 1.0f}, 0.0f},
        {"no bone weights", 1.0f, {}, 0.0f},
    };
    for (Case const& c : cases)
    {
        // Drops the second layer of the previous case and keeps the default one, so layers do not
        // pile up.
        m_model->GetLayerTemplates().resize(1);
        AddSecondLayer(c.weight, c.boneWeights);
        SmartPtr<GameSkinModel> instance = m_model->CreateGameSkinModel();
        // Moves layer 1 alone to frame 2 at 60 frames per second; AddTime on the instance would
        // also advance idle on layer 0.
        instance->GetLayers()[1]->m_time = 2.0 / 60.0;
        SmartPtr<AnimationPose> pose = instance->GetEditablePose();
        ASSERT_TRUE(pose) << c.what;
        ASSERT_EQ(3u, pose->m_localBones.size()) << c.what;
        EXPECT_NEAR(c.armX, pose->m_localBones[1].position.x, 1e-5f) << c.what;
        // Counts poses handed out and not yet returned; SetEditablePose brings it down again.
        EXPECT_EQ(1, instance->m_editablePosesOut);
    }
}

TEST_F(GameSkinModelTest, AHandedBackPoseIsDrawnOnceThenLayersPoseAgain)
{
    SmartPtr<GameSkinModel> instance = m_model->CreateGameSkinModel();
    SmartPtr<AnimationPose> edited = instance->GetEditablePose();
    edited->m_localBones[1].position.x = 7.0f;
    instance->SetEditablePose(edited, false);
    EXPECT_EQ(0, instance->m_editablePosesOut);

    instance->BuildFinalPose();
    // The pose handed back is used as the very same object, not copied, and its render bones are
    // built in place. Row 3 of a world matrix holds the translation, so the edited x = 7 shows up
    // at (3, 0).
    ASSERT_EQ(edited.Get(), instance->m_finalPose.Get());
    EXPECT_TRUE(edited->m_renderBuilt);
    EXPECT_FLOAT_EQ(7.0f, edited->m_worldBones[1].At(3, 0));

    instance->BuildFinalPose();
    // The handed-back pose was used up by the first build, so this one samples the layers again
    // and Arm returns to idle's x = 0.
    EXPECT_NE(edited.Get(), instance->m_finalPose.Get());
    EXPECT_FLOAT_EQ(0.0f, instance->m_finalPose->m_localBones[1].position.x);
    EXPECT_TRUE(instance->m_finalPose->m_renderBuilt);
    EXPECT_EQ(0, instance->m_editablePosesOut);
    // One step for each of the two builds so far.
    EXPECT_EQ(2u, instance->m_poseCounter);

    // An invisible instance settles nothing.
    instance->m_visible = false;
    instance->BuildFinalPose();
    EXPECT_EQ(2u, instance->m_poseCounter);
}

TEST_F(GameSkinModelTest, LevelsOfDetailAndLayersChooseTheSurfacesDrawn)
{
    std::vector<Vantle::ObjMeshReader::Mesh> meshes(3);
    // The level comes from the name's suffix, in upper or lower case, and a name without one is
    // level 0. The order is deliberately not sorted, so mesh index and level differ: index 1 is
    // level 2 and index 2 is level 1.
    char const* const names[] = {"Body", "Body_lod_2", "Body_LOD_1"};
    for (std::size_t i = 0; i < meshes.size(); ++i)
    {
        meshes[i].name = names[i];
        meshes[i].material = "skin";
        meshes[i].vertices = VantleSkinnedTest::Quad(0.0f, 0.0f, 1.0f, 1.0f);
    }
    SmartPtr<SkinModelFile> file = LoadSkinned("models/lod.skin", meshes, Json::Value(Json::objectValue));
    ASSERT_TRUE(file);
    // Each mesh got a bone of its own name; an animation must drive them all.
    Json::Value keys(Json::objectValue);
    for (char const* name : names)
    {
        keys["bones"].append(VantleSkinnedTest::Bone(name, "-sceneroot-"));
    }
    Json::Value frame(Json::arrayValue);
    // One entry per bone, in the order of the bone list; the empty objects carry no values of
    // their own.
    for (std::size_t i = 0; i < meshes.size(); ++i)
    {
        frame.append(Json::Value(Json::objectValue));
    }
    keys["frames"].append(frame);
    SmartPtr<AnimDataFile> still = LoadAnimation("anims/still.anim", keys);
    ASSERT_NE(nullptr, file->AddAnimationFromAnimDataFile(still.Get(), false));
    SmartPtr<GameSkinModel> instance = file->CreateGameSkinModel();
    EXPECT_EQ(0, instance->GetDrawSurfaces()[0].m_lod);
    EXPECT_EQ(2, instance->GetDrawSurfaces()[1].m_lod);
    EXPECT_EQ(1, instance->GetDrawSurfaces()[2].m_lod);
    EXPECT_EQ(2, instance->m_highestLOD);
    for (Vantle::GameSkinModel_DrawSurf& surface : instance->GetDrawSurfaces())
    {
        // A separate material per surface lets the pointer found in the scenegraph tell which
        // surface was drawn.
        surface.m_coreMaterial = new SolidMaterial;
    }

    Vantle::Renderer::Scenegraph scenegraph;
    struct Case
    {
        int lod;
        int instanceLayer;
        int layer;
        u32 drawn;
    };
    // Fields are level, the instance's layer, the layer asked for and the surfaces expected. Layer
    // -1 draws the instance on layer 0 as well, while asking for layer 1 skips an instance on
    // layer 3. No mesh has level 3, so nothing is drawn then instead of falling back to the
    // highest level.
    for (Case const c : {Case{0, 0, -1, 1}, Case{2, 0, 0, 1}, Case{1, 3, 3, 1}, Case{0, 3, 1, 0}, Case{3, 0, -1, 0}})
    {
        scenegraph.ClearSurfaces();
        instance->m_levelOfDetail = c.lod;
        instance->m_layer = c.instanceLayer;
        instance->Render(&scenegraph, c.layer);
        ASSERT_EQ(c.drawn, scenegraph.GetSolidList().GetCount()) << c.lod << " " << c.layer;
        if (c.drawn == 1)
        {
            Vantle::Renderer::DrawSurface_Ref const& surface = scenegraph.GetSolidList().GetSurface(0);
            // Maps the level back to the mesh index: 0 to 0, 2 to 1 and 1 to 2.
            EXPECT_EQ(instance->GetDrawSurfaces()[std::size_t(c.lod == 0 ? 0 : (c.lod == 2 ? 1 : 2))].m_coreMaterial.Get(),
                      surface.material);
            EXPECT_TRUE(surface.mirrored);
        }
    }
    // A surface without its core material is skipped rather than followed.
    scenegraph.ClearSurfaces();
    instance->m_levelOfDetail = 0;
    instance->m_layer = 0;
    instance->GetDrawSurfaces()[0].m_coreMaterial = SmartPtr<Vantle::RendererMaterial>();
    instance->Render(&scenegraph, -1);
    EXPECT_EQ(0u, scenegraph.GetSolidList().GetCount());
}

TEST_F(GameSkinModelTest, MaterialAnimationReachesTheCoreMaterialButNotItsAlphaChoices)
{
    Json::Value keys(Json::objectValue);
    keys["bones"].append(VantleSkinnedTest::Bone("Arm", "-sceneroot-"));
    keys["bones"].append(VantleSkinnedTest::Bone("Hand", "Arm"));
    Json::Value material(Json::objectValue);
    material["name"] = "glove";
    for (int f = 0; f < 2; ++f)
    {
        Json::Value frame(Json::arrayValue);
        frame.append(Json::Value(Json::objectValue));
        frame.append(Json::Value(Json::objectValue));
        keys["frames"].append(frame);
        Json::Value data(Json::objectValue);
        data["s_Matname"] = "glove";
        // Frame 0 scrolls by 0.25 and frame 1 by 0.5, so the value read later tells which frame
        // was applied.
        data["f_V_uvScrollMod"] = 0.25f * float(f + 1);
        data["b_alphaTestMod"] = true;
        material["frames"].append(data);
    }
    keys["materials"].append(material);
    SmartPtr<AnimDataFile> scroll = LoadAnimation("anims/scroll.anim", keys);
    ASSERT_TRUE(scroll);
    // A new arm rather than m_model, so that scroll is its first animation and the default layer
    // plays it without a SetAnimation call.
    SmartPtr<SkinModelFile> model = LoadArm();
    AnimationBinding* binding = model->AddAnimationFromAnimDataFile(scroll.Get(), false);
    ASSERT_NE(nullptr, binding);
    ASSERT_EQ(1u, binding->m_animatedMaterials.size());
    EXPECT_EQ(1u, binding->m_animatedMaterials.count(AsciiString("glove")));

    SmartPtr<GameSkinModel> instance = model->CreateGameSkinModel();
    SmartPtr<Vantle::RendererMaterial> core(new SolidMaterial);
    core->SetName(AsciiString("glove"));
    instance->GetDrawSurfaces()[1].m_coreMaterial = core;
    // One frame's worth of time at 60 per second puts the layer on frame 1 before the build passes
    // that frame's values to the core material.
    instance->AddTime(1.0f / 60.0f);
    instance->BuildFinalPose();
    EXPECT_FLOAT_EQ(0.5f, core->GetUVScroll().y);
    // Both frames ask for alpha testing, but the core material keeps the choice of the surface's
    // own material.
    EXPECT_EQ(instance->GetDrawSurfaces()[1].m_material.GetUseAlphaTest(), core->GetUseAlphaTest());
}

TEST_F(GameSkinModelTest, CrowdDataCyclesLayerZerosAnimationAndFrame)
{
    SmartPtr<GameSkinModel> instance = m_model->CreateGameSkinModel();
    instance->AddTime(2.0f / 60.0f);
    // Turns the added time into a frame number, 2/60 s being frame 2, which CycleCrowdData then
    // picks up from layer 0.
    instance->GetLayers()[0]->UpdateTimes();
    instance->CycleCrowdData();
    EXPECT_EQ(m_model->GetAnimation(0), instance->m_currentCrowdAnimation);
    EXPECT_EQ(2, instance->m_currentCrowdFrame);
    // Nothing was recorded before the first cycle, so there is no previous animation yet.
    EXPECT_EQ(nullptr, instance->m_previousCrowdAnimation);
    instance->SetAnimation(AsciiString("wave"), 0.0f, -1.0f, true, 0, false);
    // The current pair of animation and frame moves to previous before the new one is taken.
    // Restarting with wave has already put the layer on frame 0, so no UpdateTimes is needed here.
    instance->CycleCrowdData();
    EXPECT_EQ(m_model->GetAnimation(0), instance->m_previousCrowdAnimation);
    EXPECT_EQ(2, instance->m_previousCrowdFrame);
    EXPECT_EQ(m_model->GetAnimation(1), instance->m_currentCrowdAnimation);
    EXPECT_EQ(0, instance->m_currentCrowdFrame);
}

} // namespace
