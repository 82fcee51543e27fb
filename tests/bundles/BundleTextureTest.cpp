/*
 * Checks how texture requests become names, ids, shared assets and placed references, and ends
 * with a real load and upload on a GL context. Most tests request textures through the manager or
 * set properties on hand-made references, then compare asset identity, asset counts and user
 * counts. The manager posts its placement work to m_queue, so a test has to pump before it looks
 * at an owner's children. Where loading must stand still, the test installs a work group without
 * threads before the first request.
 */
#include "BundleTestSupport.h"

#include "bundles/BundleEntity.h"
#include "bundles/BundleTexture.h"
#include "bundles/BundleTextureReference.h"
#include "core/threads/WorkGroup.h"
#include "gamecore/EntityRegistry.h"
#include "renderer/DisplayManager.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureGLTest.h"

#include <thread>

namespace
{

using namespace Vantle;
using namespace Vantle::Bundle;
using BundleTestSupport::BundleFixture;

// One row of the id test: the settings of a request and the id they must give.
struct UniqueIdCase
{
    char const* name;
    bool wrap;
    u32 rescaleMethod;
    bool mipMaps;
    bool filter;
    char const* expected;
};

TEST(BundleTextureNames, AssetBuiltFromARawNameMatchesItsCanonicalRequest)
{
    struct Case
    {
        char const* given;
        char const* canonical;
    };
    // The first row turns backslashes into slashes and lowers the case, the second drops the "."
    // segment, and the third shows that a canonical name stays as it is.
    for (Case const& c : {Case{"UI\\Buttons\\Play.TEX", "ui/buttons/play.tex"}, Case{"ui/./a.png", "ui/a.png"},
                          Case{"plain.tex", "plain.tex"}})
    {
        // The settings here are repeated in the match below, so only the name can make the two
        // differ.
        SmartPtr<BundleTexture> texture(new BundleTexture(AsciiString(c.given), false, 1, true, true));
        EXPECT_STREQ(c.canonical, texture->GetName()._GetPtr()) << c.given;
        EXPECT_TRUE(texture->CheckForMatch(AsciiString(c.canonical), false, 1, true, true)) << c.given;
    }
}

TEST(BundleTextureIds, UniqueIdNamesTheSettings)
{
    // Only the last extension is cut, so "ui\a.b.png" keeps "ui/a.b" and a name without a dot
    // stays whole. Method 0 gives PAD, while 1 and 7 both give SCALE.
    const UniqueIdCase cases[] = {
        {"ui/buttons/play.tex", false, 1, true, true, "ui/buttons/play (MIPS,SCALE,CLAMP,FILTER)"},
        {"ui\\a.b.png", true, 0, false, false, "ui/a.b (NOMIPS,PAD,WRAP,NOFILTER)"},
        {"noextension", true, 7, true, false, "noextension (MIPS,SCALE,WRAP,NOFILTER)"},
    };
    for (auto const& test : cases)
    {
        AsciiString const id = BundleTextureReference::CreateUniqueIDString(AsciiString(test.name), test.wrap,
                                                                           test.rescaleMethod, test.mipMaps, test.filter);
        EXPECT_STREQ(id._GetPtr(), test.expected) << test.name;
    }
}

class BundleTextureTest : public BundleFixture
{
protected:
    // The base has to run first, because it mounts the folder and installs the hooks the manager
    // works through. No bundle list has been written at this point, so tests create the bundles
    // they need themselves.
    void SetUp() override
    {
        BundleFixture::SetUp();
        Manager()->LoadBundleManager();
    }

    // The caller must either hand the new entity to a parent with AddChild or end it with
    // DestroyEntity.
    static BundleTextureReference* MakeReference()
    {
        return static_cast<BundleTextureReference*>(BundleTextureReference::Builder().Create());
    }

    // Writes through the property map, so whatever the entity does on a property change, such as
    // renaming itself, happens here too. The cast is unchecked: the name must belong to an
    // existing property that holds text.
    static void SetText(GameCore::GameCoreEntity* entity, char const* name, char const* value)
    {
        static_cast<UIPropertyMapEntry<AsciiString>*>(entity->GetPropertyPtr(AsciiString(name)))->SetValue(AsciiString(value));
    }

    // The same unchecked route as SetText, for properties that hold a bool.
    static void SetFlag(GameCore::GameCoreEntity* entity, char const* name, bool value)
    {
        static_cast<UIPropertyMapEntry<bool>*>(entity->GetPropertyPtr(AsciiString(name)))->SetValue(value);
    }

    // Wrap, rescale method and mipmaps are fixed, so two requests from here differ only in name
    // and filter. Locking the weak result keeps the asset alive for the caller; the pointer is
    // null when the manager gives no asset, as for an empty name.
    static SmartPtr<BundleTexture> Request(char const* name, bool filter = true, bool createReference = false,
                                           GameCore::GameCoreEntity* owner = nullptr)
    {
        return Manager()
            ->LoadTextureInternal(AsciiString(name), true, 1, true, filter, createReference,
                                  BundleManager::EntityWeakPtr(owner))
            .Lock();
    }

    // No thread is allocated to this group, so jobs given to it are not picked up by a worker. As
    // a member it outlives the test body and is still there when TearDown destroys the tree and
    // detaches it.
    WorkGroup m_idleGroup;
};

TEST_F(BundleTextureTest, UpscaleMethodIsPadOnlyForTheExactText)
{
    BundleTextureReference* reference = MakeReference();
    EXPECT_EQ(reference->GetRescaleMethod(), 1u);
    SetText(reference, "UpscaleMethod", "Pad");
    EXPECT_EQ(reference->GetRescaleMethod(), 0u);
    // The comparison is case-sensitive: "pad" falls back to method 1, the value a fresh reference
    // starts with.
    SetText(reference, "UpscaleMethod", "pad");
    EXPECT_EQ(reference->GetRescaleMethod(), 1u);
    GameCore::DestroyEntity(reference);
}

TEST_F(BundleTextureTest, RenamingFollowsTheNameOnlyForDefaultIds)
{
    BundleTextureReference* named = MakeReference();
    // An id equal to the type's name counts as a default id, so the next change of TextureName
    // replaces it. The new id keeps the case and loses the extension, giving "UI/Play", while the
    // asset name is fully canonical, "ui/play.tex".
    named->SetId(AsciiString("BundleTextureReference"));
    SetText(named, "TextureName", "UI\\Play.TEX");
    EXPECT_STREQ(named->GetId()._GetPtr(), "UI/Play");
    EXPECT_STREQ(named->GetAssetName()._GetPtr(), "ui/play.tex");

    BundleTextureReference* unique = MakeReference();
    // The arguments are wrap, rescale method, mipmaps and filter in that order. The id they
    // produce is no longer a default one, so the later rename changes the asset name and leaves
    // the id alone.
    unique->SetupNiceValues(AsciiString("ui/a.tex"), true, 1, false, true);
    EXPECT_STREQ(unique->GetId()._GetPtr(), "ui/a (NOMIPS,SCALE,WRAP,FILTER)");
    EXPECT_FALSE(unique->GetMipMaps());
    SetText(unique, "TextureName", "ui/b.tex");
    EXPECT_STREQ(unique->GetId()._GetPtr(), "ui/a (NOMIPS,SCALE,WRAP,FILTER)");
    EXPECT_STREQ(unique->GetAssetName()._GetPtr(), "ui/b.tex");
    GameCore::DestroyEntity(named);
    GameCore::DestroyEntity(unique);
}

TEST_F(BundleTextureTest, EqualRequestsShareOneAssetAndOtherSettingsDoNot)
{
    SmartPtr<BundleTexture> first = Request("Textures/A.tex");
    ASSERT_TRUE(first);
    EXPECT_EQ(Request("textures/./a.tex"), first);
    // The "b\.." pair cancels out, which leaves textures/a.tex once more.
    EXPECT_EQ(Request("TEXTURES\\b\\..\\A.TEX"), first);
    SmartPtr<BundleTexture> unfiltered = Request("Textures/A.tex", false);
    EXPECT_NE(unfiltered, first);
    EXPECT_STREQ(first->GetName()._GetPtr(), "textures/a.tex");
    // Four requests have given two assets, one for each filter setting.
    EXPECT_EQ(Manager()->GetTextureCount(), 2u);
    EXPECT_FALSE(Request(""));
}

TEST_F(BundleTextureTest, ReferencesInAnyCaseShareOneAssetUnlessFilteringDiffers)
{
    BundleEntity* bundle = Manager()->LoadOrCreateBundle(AsciiString("Share"), false);
    BundleTextureReference* upper = MakeReference();
    BundleTextureReference* lower = MakeReference();
    BundleTextureReference* nearest = MakeReference();
    SetText(upper, "TextureName", "Foo.tex");
    SetText(lower, "TextureName", "foo.TEX");
    SetText(nearest, "TextureName", "foo.tex");
    SetFlag(nearest, "Filter", false);
    for (BundleTextureReference* reference : {upper, lower, nearest})
        bundle->AddChild(reference, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    // Set before LoadContent so that the jobs it creates stay waiting. The assets are compared
    // straight after the call without a pump, so the references must have fetched them by the time
    // it returns.
    Manager()->SetWorkGroup(&m_idleGroup);
    bundle->LoadContent();
    EXPECT_EQ(upper->GetAsset(), lower->GetAsset());
    EXPECT_NE(upper->GetAsset(), nearest->GetAsset());
    // upper and lower each count as a user; nearest counts on its own asset.
    EXPECT_EQ(upper->GetAsset()->GetUserCount(), 2u);
}

TEST_F(BundleTextureTest, ConcurrentRequestsGetTheSameAsset)
{
    constexpr int kThreads = 8;
    // Sized before the threads start, so each thread writes its own slot and the vector needs no
    // lock.
    std::vector<SmartPtr<BundleTexture>> results(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index)
        threads.emplace_back([&results, index] { results[index] = Request("race/Same.tex"); });
    for (auto& thread : threads)
        thread.join();
    for (auto const& result : results)
        EXPECT_EQ(result, results[0]);
    // Null results would also compare equal above; the count shows that exactly one asset was
    // made.
    EXPECT_EQ(Manager()->GetTextureCount(), 1u);
}

TEST_F(BundleTextureTest, RequestedReferenceIsPlacedOnceBelowItsOwner)
{
    Manager()->SetWorkGroup(&m_idleGroup);
    BundleEntity* owner = Manager()->LoadOrCreateBundle(AsciiString("Owner"), false);
    SmartPtr<BundleTexture> texture = Request("ui/icon.png", true, true, owner);
    // The placement is a deferred call, so the owner has no new child to check until the queue is
    // pumped.
    m_queue.Pump();
    ASSERT_EQ(owner->GetChildCount(), 1u);
    EXPECT_STREQ(owner->GetFirstChild()->GetId()._GetPtr(), "ui/icon (MIPS,SCALE,WRAP,FILTER)");
    // The count is 1 although this test holds a SmartPtr as well: it counts references that use
    // the asset, not pointers to it.
    EXPECT_EQ(texture->GetUserCount(), 1u);
    // The owner already has a child of that id: no second reference.
    Request("UI/Icon.png", true, true, owner);
    m_queue.Pump();
    EXPECT_EQ(owner->GetChildCount(), 1u);
    EXPECT_EQ(texture->GetUserCount(), 1u);
}

TEST_F(BundleTextureTest, OwnerlessReferenceIsDroppedWhenOneIsPlacedElsewhere)
{
    Manager()->SetWorkGroup(&m_idleGroup);
    BundleEntity* owner = Manager()->LoadOrCreateBundle(AsciiString("Owner"), false);
    SmartPtr<BundleTexture> texture = Request("ui/icon.png", true, true, owner);
    m_queue.Pump();
    // Without an owner the reference would go to the unbundled entity, but the asset already has
    // one below "Owner", so the pump places nothing there.
    Request("ui/icon.png", true, true, nullptr);
    m_queue.Pump();
    EXPECT_EQ(Manager()->GetUnbundled()->GetChildCount(), 0u);
    // The dropped reference goes with the next flush of deferred deletions.
    GameCore::Internal::FlushEntityDeleteQueue();
    EXPECT_EQ(texture->GetUserCount(), 1u);
}

TEST_F(BundleTextureTest, OwnerlessReferencesShareOneUnbundledPlace)
{
    Manager()->SetWorkGroup(&m_idleGroup);
    SmartPtr<BundleTexture> texture = Request("ui/loose.png", true, true, nullptr);
    m_queue.Pump();
    ASSERT_EQ(Manager()->GetUnbundled()->GetChildCount(), 1u);
    // The second request finds the reference the first one placed, so neither the child count nor
    // the user count grows.
    Request("ui/loose.png", true, true, nullptr);
    m_queue.Pump();
    EXPECT_EQ(Manager()->GetUnbundled()->GetChildCount(), 1u);
    EXPECT_EQ(texture->GetUserCount(), 1u);
}

TEST_F(BundleTextureTest, TextureIsNullUntilTheLoadIsTakenOver)
{
    Manager()->SetWorkGroup(&m_idleGroup);
    BundleEntity* bundle = Manager()->LoadOrCreateBundle(AsciiString("Pending"), false);
    BundleTextureReference* reference = MakeReference();
    SetText(reference, "TextureName", "missing.png");
    bundle->AddChild(reference, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    bundle->LoadContent();
    SmartPtr<BundleTexture> texture(static_cast<BundleTexture*>(reference->GetAsset().Get()));
    // With no worker to run the job, the asset stays in this state, which makes the null texture
    // below a stable result and not a race.
    EXPECT_EQ(texture->GetLoadState(), LoadState::LOADSTATE_LOADING);
    EXPECT_FALSE(texture->GetTexture());
    // Completes the load although the group has no threads. A missing file still ends the load,
    // with the error set, no texture and one report under the canonical name.
    texture->WaitForComplete();
    EXPECT_TRUE(texture->GetErrorInLoading());
    EXPECT_FALSE(texture->GetTexture());
    EXPECT_EQ(CountReports("Asset failed to load: missing.png"), 1u);
}

/// Textures loaded by the workers, with this thread as the render thread on a headless context.
class BundleTextureGLTest : public BundleTestSupport::BundleFixtureT<VantleRendererTest::TextureGLTest>
{
protected:
    // This has to run before the base TearDown, which takes the queue hook away from the manager.
    // The base calls Destroy again, by then on an emptied tree.
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The textures go with the tree; their GL names are freed on this context, not the next test's.
            Manager()->Destroy();
            PumpUntil([this] { return m_queue.GetPending() == 0; });
            DisplayManager::GetInstance()->RunPendingAsyncCalls();
        }
        BundleFixtureT::TearDown();
    }
};

TEST_F(BundleTextureGLTest, StartupBundleLoadsItsTexturesAndUploadsOnTheRenderThread)
{
    // Three references cover the outcomes: a picture that decodes, a file that is no picture, and
    // a file that does not exist. The XML spells the first one "Textures/Dot.png", so it is found
    // only if the name is canonicalised.
    WriteBinary("textures/dot.png", VantleRendererTest::kOnePixelPNG, sizeof(VantleRendererTest::kOnePixelPNG));
    WriteFile("textures/broken.png", "not a picture");
    WriteBundleList({"Boot"});
    WriteBundle("Boot",
                "  <BundleTextureReference id=\"dot\">\n"
                "    <property name=\"TextureName\" data=\"Textures/Dot.png\" type=\"string\"/>\n"
                "    <property name=\"Filter\" data=\"false\" type=\"bool\"/>\n"
                "    <property name=\"TextureWrap\" data=\"false\" type=\"bool\"/>\n"
                "  </BundleTextureReference>\n"
                "  <BundleTextureReference id=\"broken\">\n"
                "    <property name=\"TextureName\" data=\"textures/broken.png\" type=\"string\"/>\n"
                "  </BundleTextureReference>\n"
                "  <BundleTextureReference id=\"gone\">\n"
                "    <property name=\"TextureName\" data=\"textures/gone.png\" type=\"string\"/>\n"
                "  </BundleTextureReference>\n",
                true);
    Manager()->LoadBundleManager();
    BundleEntity* boot = Manager()->GetBundle(AsciiString("Boot"));
    ASSERT_NE(boot, nullptr);
    Manager()->Update(0.0f);
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            Manager()->Update(0.0f);
            // Becomes true even though two of the three textures fail, because a failed load
            // counts as finished.
            return boot->IsContentLoaded();
        }));
    // Failed assets stay registered with the manager, so all three are counted.
    EXPECT_EQ(Manager()->GetTextureCount(), 3u);

    auto* dot = static_cast<BundleTextureReference*>(boot->GetChild("dot"));
    SmartPtr<BundleTexture> asset(static_cast<BundleTexture*>(dot->GetAsset().Get()));
    SmartPtr<Texture2D> texture = asset->GetTexture();
    ASSERT_TRUE(texture);
    // Follows from TextureWrap being false in the bundle file, as the nearest filter below follows
    // from Filter being false.
    EXPECT_EQ(texture->m_wrapS, TextureSamplerSettings::WRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(texture->GetMinFilter(), TextureSamplerSettings::FILTER_NEAREST);
    // The worker prepared the pixels; the upload waits for the render thread's next frame.
    EXPECT_EQ(texture->GetGPUMemoryUsageEstimate(), 0u);
    DisplayManager::GetInstance()->RunPendingAsyncCalls();
    EXPECT_GT(texture->GetGPUMemoryUsageEstimate(), 0u);
    EXPECT_EQ(ReadTexel(texture->GetGLTextureName())[3], 255);

    for (char const* name : {"broken", "gone"})
    {
        auto* reference = static_cast<BundleAssetReference*>(boot->GetChild(name));
        EXPECT_TRUE(reference->GetAsset()->GetErrorInLoading()) << name;
    }
    EXPECT_EQ(CountReports("Asset failed to load: textures/broken.png"), 1u);
    EXPECT_EQ(CountReports("Asset failed to load: textures/gone.png"), 1u);
}

} // namespace
