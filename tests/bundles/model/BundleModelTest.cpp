/*
 * Checks when a loaded model may serve another request, how model references are named, and how
 * skinned and static models load together with their animations. The loading tests write small
 * generated files into the mounted folder, add references below one bundle, call LoadContent and
 * pump until the assets are loaded. Animation references sit below a model reference, which
 * gathers their names into its settings as it loads. A failed load also ends in the loaded state,
 * so success has to be read from the error flag.
 */
#include "bundles/BundleTestSupport.h"

#include "bundles/BundleEntity.h"
#include "bundles/model/BundleAnimation.h"
#include "bundles/model/BundleAnimationReference.h"
#include "bundles/model/BundleModel.h"
#include "bundles/model/BundleModelReference.h"
#include "bundles/model/BundleModelWorkerJob.h"
#include "gamecore/EntityRegistry.h"
#include "scene/skinned/AnimationBinding.h"
#include "tools/modeltool/AnimDataWriter.h"
#include "tools/modeltool/BinModelWriter.h"
#include "tools/modeltool/SkinModelWriter.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace
{

using namespace Vantle;
using namespace Vantle::Bundle;
using BundleTestSupport::BundleFixture;

// Names are taken exactly as given, in the given order; nothing is canonicalised here.
BundleModelSettings Settings(bool translate, std::vector<char const*> const& animations, bool crowd)
{
    BundleModelSettings settings;
    settings.translateBinModel = translate;
    settings.crowdRender = crowd;
    for (char const* name : animations)
        settings.animations.push_back(AsciiString(name));
    return settings;
}

TEST(BundleModelSettingsTest, SupersetsServeRequestsTheyCover)
{
    struct Case
    {
        char const* what;
        BundleModelSettings loaded;
        BundleModelSettings requested;
        bool serves;
    };
    // The loaded settings serve a request when both flags are equal and every requested animation
    // is among the loaded ones. Order does not matter: {a, b, c} serves {c, a}. The relation has a
    // direction, so a model without animations cannot serve a request for {a, b}.
    Case const cases[] = {
        {"no animations asked", Settings(true, {"a", "b"}, false), Settings(true, {}, false), true},
        {"more animations asked", Settings(true, {}, false), Settings(true, {"a", "b"}, false), false},
        {"a subset in another order", Settings(true, {"a", "b", "c"}, false), Settings(true, {"c", "a"}, false), true},
        {"another translate flag", Settings(true, {"a"}, false), Settings(false, {"a"}, false), false},
        {"another crowd flag", Settings(true, {}, false), Settings(true, {}, true), false},
        {"names match byte for byte", Settings(true, {"walk"}, false), Settings(true, {"Walk"}, false), false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.serves, c.loaded.IsSuperSet(c.requested)) << c.what;
}

TEST(BundleModelNames, ModelBuiltFromARawNameMatchesItsCanonicalRequest)
{
    // The name is canonicalised on construction, so a model made from a raw path is still found by
    // later requests.
    SmartPtr<BundleModel> model(new BundleModel(AsciiString("Models\\Ships\\Hull.BinModel"), Settings(true, {}, false)));
    EXPECT_STREQ("models/ships/hull.binmodel", model->GetName()._GetPtr());
    EXPECT_TRUE(model->CheckForMatch(AsciiString("models/ships/hull.binmodel"), Settings(true, {}, false)));
}

TEST(BundleModelWorkerJobTest, TextureNamesComeInSlotOrderWithoutNone)
{
    RendererMaterial material;
    // The slots are filled out of order on purpose: toon is set second but comes out last, because
    // the list follows the material's slots. Of four names "none" is dropped and the repeated
    // a.tex is kept, which leaves three.
    material.SetDiffuseTextureName(AsciiString("textures/a.tex"));
    material.SetToonTextureName(AsciiString("textures/toon.tex"));
    material.SetGlossMapTextureName(AsciiString("none"));
    material.SetNormalMapTextureName(AsciiString("textures/a.tex"));
    std::vector<AsciiString> names;
    BundleModelWorkerJob::ExtractTextureListFromMaterial(material, names);
    ASSERT_EQ(3u, names.size());
    EXPECT_STREQ("textures/a.tex", names[0]._GetPtr());
    EXPECT_STREQ("textures/a.tex", names[1]._GetPtr());
    EXPECT_STREQ("textures/toon.tex", names[2]._GetPtr());
}

class BundleModelTest : public BundleFixture
{
protected:
    void SetUp() override
    {
        BundleFixture::SetUp();
        Manager()->LoadBundleManager();
        // No list names this bundle, so it is created here as the parent for the references the
        // tests add.
        m_bundle = Manager()->LoadOrCreateBundle(AsciiString("Models"), false);
    }

    void WriteBytes(std::string const& name, std::vector<u8> const& bytes) { WriteBinary(name, bytes.data(), bytes.size()); }

    /// A one-bone skinned quad and a two-frame animation of its bone, named walk and wave.
    void WriteSkinnedFiles()
    {
        ObjMeshReader::Mesh mesh;
        mesh.name = "body";
        mesh.material = "paint";
        // Two triangles that share the diagonal from (0,0) to (1,1), written as six separate
        // corners.
        float const corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        // Each vertex has twelve floats; only the first two change from corner to corner.
        for (auto const& corner : corners)
            mesh.vertices.push_back({{corner[0], corner[1], 0, 0, 0, 1, 0, 0, 1, 1, 1, 1}});
        Json::Value description(Json::objectValue);
        Json::Value bone(Json::objectValue);
        bone["name"] = "Spine";
        // Spine is the only bone, so its parent is this root name and not another bone.
        bone["parent"] = "-sceneroot-";
        description["bones"].append(bone);
        description["meshes"]["body"]["bone"] = "Spine";
        std::vector<u8> bytes;
        std::string error;
        ASSERT_TRUE(SkinModelWriter::Write({mesh}, description, bytes, error)) << error;
        // The capital in the file name is deliberate. Assets ask for lower-case names, so the load
        // works only if the file lookup ignores case.
        WriteBytes("models/Walker.skin", bytes);
        // A skinned file under the static suffix: the static reader refuses it.
        WriteBytes("models/walker.skin.binmodel", bytes);
        // Reuses the same buffer, so both skinned copies have to be on disk before this call.
        ASSERT_TRUE(BinModelWriter::Write({mesh}, Json::Value(Json::objectValue), bytes, error)) << error;
        WriteBytes("ships/boss.binmodel", bytes);
        Json::Value animation(Json::objectValue);
        animation["bones"].append(bone);
        // The bone moves along x from 0 in the first frame to 1 in the second. Each frame is an
        // array with one key per bone, here a single one.
        for (int f = 0; f < 2; ++f)
        {
            Json::Value key(Json::objectValue);
            key["position"].append(float(f));
            key["position"].append(0.0f);
            key["position"].append(0.0f);
            Json::Value frame(Json::arrayValue);
            frame.append(key);
            animation["frames"].append(frame);
        }
        ASSERT_TRUE(AnimDataWriter::Write(animation, bytes, error)) << error;
        WriteBytes("models/walker/Walk.anim", bytes);
        WriteBytes("models/walker/wave.anim", bytes);
    }

    BundleModelReference* AddModel(char const* name, bool crowd = false)
    {
        auto* reference = static_cast<BundleModelReference*>(BundleModelReference::Builder().Create());
        // The type's name marks the id as a default one, so setting ModelName below replaces it
        // with a name built from the model.
        reference->SetId(AsciiString("BundleModelReference"));
        // Set before the name, so the id built when ModelName changes can already carry the crowd
        // mark.
        static_cast<UIPropertyMapEntry<bool>*>(reference->GetPropertyPtr(AsciiString("CrowdRender")))->SetValue(crowd);
        static_cast<UIPropertyMapEntry<AsciiString>*>(reference->GetPropertyPtr(AsciiString("ModelName")))
            ->SetValue(AsciiString(name));
        m_bundle->AddChild(reference, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return reference;
    }

    // The parent decides the use: below a model reference, the animation becomes part of that
    // model's settings.
    static BundleAnimationReference* AddAnimation(GameCore::GameCoreEntity* parent, char const* name)
    {
        auto* reference = static_cast<BundleAnimationReference*>(BundleAnimationReference::Builder().Create());
        reference->SetId(AsciiString("BundleAnimationReference"));
        static_cast<UIPropertyMapEntry<AsciiString>*>(reference->GetPropertyPtr(AsciiString("AnimationName")))
            ->SetValue(AsciiString(name));
        parent->AddChild(reference, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return reference;
    }

    // True for failed loads as well, so callers check GetErrorInLoading afterwards. A reference
    // that has no asset yet counts as not loaded.
    static bool Loaded(BundleAssetReference* reference)
    {
        return reference->GetAsset() && reference->GetAsset()->GetLoadState() == LoadState::LOADSTATE_LOADED;
    }

    // Not owned: it belongs to the manager's tree and must not be used after TearDown destroys
    // that.
    BundleEntity* m_bundle = nullptr;
};

TEST_F(BundleModelTest, NamesCarryTheCrowdAndTranslateMarks)
{
    BundleModelReference* reference = AddModel("Units\\Tank.skin", true);
    // (C) comes from the crowd flag passed above. (T) appears without the test setting anything,
    // so translation is on by default.
    EXPECT_STREQ("Units/Tank (C) (T)", reference->GetId()._GetPtr());
    // The input has no extension this time and gives the same name, so cutting the extension is
    // optional.
    EXPECT_STREQ("Units/Tank (C) (T)", reference->CreateName(AsciiString("Units\\Tank"))._GetPtr());
    EXPECT_STREQ("units/tank.skin", reference->GetAssetName()._GetPtr());
}

TEST_F(BundleModelTest, SkinnedModelLoadsWithTheAnimationsOfItsChildren)
{
    WriteSkinnedFiles();
    BundleModelReference* model = AddModel("Models/Walker.skin", true);
    // The animations are added before LoadContent, because the model's request is made with the
    // names of the children it has then.
    AddAnimation(model, "models/walker/Walk.anim");
    BundleAnimationReference* wave = AddAnimation(model, "models/walker/wave.anim");
    m_bundle->LoadContent();
    ASSERT_TRUE(PumpUntil([&] { return Loaded(model); }));
    ASSERT_EQ(2u, model->GetSettings().animations.size());
    // Settings keep the order of the children, with the names in canonical lower case.
    EXPECT_STREQ("models/walker/walk.anim", model->GetSettings().animations[0]._GetPtr());

    auto* asset = static_cast<BundleModel*>(model->GetAsset().Get());
    EXPECT_FALSE(asset->GetErrorInLoading());
    // A model holds either a skinned or a static file; the other getter gives null.
    EXPECT_FALSE(asset->GetBinModelFile());
    SmartPtr<SkinModelFile> file = asset->GetSkinModelFile();
    ASSERT_TRUE(file);
    ASSERT_EQ(2u, file->GetAnimationCount());
    // The animation data written by the test carries no name, so "walk" comes from the file name,
    // lowered and without folder or extension.
    EXPECT_STREQ("walk", file->GetAnimation(0)->m_name._GetPtr());
    EXPECT_STREQ("wave", file->GetAnimation(1)->m_name._GetPtr());
    EXPECT_TRUE(file->IsPreparedForCrowds());
    // Equals the animation's two frames and not the mesh's six corners.
    EXPECT_EQ(2u, file->GetAnimation(0)->m_crowdFrames[0].vertices.size());
    // The children's references and the model's job share one asset per animation.
    EXPECT_EQ(2u, Manager()->GetAnimationCount());
    ASSERT_TRUE(PumpUntil([&] { return Loaded(wave); }));
    EXPECT_TRUE(static_cast<BundleAnimation*>(wave->GetAsset().Get())->GetAnimDataFile());

    // A child removed later leaves its animation in the settings.
    GameCore::DestroyEntity(wave);
    // The settings are gathered again with one child gone and must still list both animations.
    model->UpdateSettings();
    EXPECT_EQ(2u, model->GetSettings().animations.size());
}

TEST_F(BundleModelTest, StaticSuffixIgnoresCaseAndNeverTriesTheSkinnedReader)
{
    WriteSkinnedFiles();
    BundleModelReference* boss = AddModel("Ships/Boss.BINMODEL");
    // The content is valid for the skinned reader, so the error expected below proves that the
    // suffix alone picks the reader and no second attempt follows.
    BundleModelReference* wrong = AddModel("models/Walker.skin.binmodel");
    m_bundle->LoadContent();
    ASSERT_TRUE(PumpUntil([&] { return Loaded(boss) && Loaded(wrong); }));
    auto* asset = static_cast<BundleModel*>(boss->GetAsset().Get());
    EXPECT_FALSE(asset->GetErrorInLoading());
    EXPECT_TRUE(asset->GetBinModelFile());
    EXPECT_TRUE(wrong->GetAsset()->GetErrorInLoading());
}

TEST_F(BundleModelTest, RequestsReuseModelsWhoseSettingsCoverThem)
{
    WriteSkinnedFiles();
    // An empty owner, paired with false for creating a reference, so these requests affect assets
    // only.
    BundleManager::EntityWeakPtr const none;
    WeakPtr<BundleAsset> both = Manager()->LoadSubModelInternal(
        AsciiString("models/walker.skin"), Settings(true, {"models/walker/walk.anim", "models/walker/wave.anim"}, false),
        false, none);
    WeakPtr<BundleAsset> plain =
        Manager()->LoadSubModelInternal(AsciiString("Models/Walker.skin"), Settings(true, {}, false), false, none);
    // The plain request asks for no animations, so the model loaded with two covers it. Two
    // expired pointers would compare equal too; the count below rules that out.
    EXPECT_EQ(both.Lock(), plain.Lock());
    EXPECT_EQ(1u, Manager()->GetModelCount());

    WeakPtr<BundleAsset> firstOnly =
        Manager()->LoadSubModelInternal(AsciiString("models/walker.skin"), Settings(true, {}, false), false, none);
    // Another file name always means another asset, whatever the settings, so the count rises to
    // 2.
    WeakPtr<BundleAsset> more = Manager()->LoadSubModelInternal(
        AsciiString("models/other.skin"), Settings(true, {"models/walker/walk.anim"}, false), false, none);
    EXPECT_EQ(both.Lock(), firstOnly.Lock());
    EXPECT_NE(both.Lock(), more.Lock());
    EXPECT_EQ(2u, Manager()->GetModelCount());
}

TEST_F(BundleModelTest, MissingModelsAndAnimationsLoadWithTheErrorSet)
{
    BundleModelReference* model = AddModel("models/nowhere.skin");
    AddAnimation(model, "models/nowhere.anim");
    m_bundle->LoadContent();
    // Neither file exists, yet the model reaches the loaded state. If a failure left it loading,
    // this wait would run out instead.
    ASSERT_TRUE(PumpUntil([&] { return Loaded(model); }));
    EXPECT_TRUE(model->GetAsset()->GetErrorInLoading());
}

} // namespace
