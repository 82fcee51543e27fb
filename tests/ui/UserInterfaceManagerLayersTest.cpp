// The UI manager's render-target layers on the headless context: a render-target widget gives its
// layer a target the size of its rectangle, the layer draws into it instead of the screen, and a
// texture widget naming the layer after an "@" shows the picture; also drawing into a container
// on request, and the colour boost.
#include "ui/ComponentDrawLayer.h"
#include "ui/UIRenderTargetContainer.h"
#include "ui/UserInterfaceManager.h"
#include "ui/project/QuoinUIProjectConfiguration.h"
#include "ui/widgets/texture/ComponentRenderTarget.h"
#include "ui/widgets/texture/ComponentTexture.h"

#include "core/base/MissingNames.h"
#include "core/runtime/Timing.h"
#include "gamecore/EntityRegistry.h"
#include "renderer/2D/VertBatchLayer.h"
#include "renderer/DisplayGLTestSupport.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "ui/visual/VisualTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <array>
#include <vector>

namespace UserInterfaceManagerLayersTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

// An array rather than a plain C array lets EXPECT_EQ compare all four channels, alpha included,
// in one go.
typedef std::array<u8, 4> Pixel;

static const Pixel kBlack = {0, 0, 0, 255};
static const Pixel kRed = {255, 0, 0, 255};
// These two numbers must agree with the number elements in kProject, and AddPicture's layer name
// with its "Picture" entry. The tests look layers up by number while the widgets name them by
// text, so changing one side alone breaks the link.
static const i32 kPictureLayer = 5;
static const i32 kScreenLayer = 9;

// One project for every test of the file.
char const kProject[] = R"(<project>
  <projectinfo><name>Layers</name><rootPath>ui</rootPath></projectinfo>
  <layers>
    <layer><name>Picture</name><number>5</number><rendertarget/></layer>
    <layer><name>Screens</name><number>9</number><default/></layer>
  </layers>
</project>)";

// Joins a GL display, whose surface can be read back, to a scene that hangs under the UI manager's
// root component. A test builds widgets, calls Load, gives the texture widgets their pixels, runs
// Frame to queue them in their layers, and then draws the layers by number. Nothing reaches a
// target or the screen until Manager().Draw is called for that layer.
class UserInterfaceManagerLayersTest : public VantleRendererTest::BundleDisplayGLTest, public VisualScene
{
protected:
    void SetUp() override
    {
        BundleDisplayGLTest::SetUp();
        // The base set-up can skip the test, and returning from here then leaves m_screen null.
        // TearDown relies on that null to know that there is no scene to destroy.
        if (IsSkipped())
            return;
        SizeDisplayToSurface();
        TiXmlDocument document;
        document.Parse(kProject);
        QuoinUIProjectConfiguration configuration;
        ASSERT_EQ(0, QuoinUIProjectConfiguration::LoadFromXml(document.FirstChildElement(), configuration));
        // The manager has to know the project's layers before any frame sorts components into
        // them, and its root component takes the screen below.
        Manager().Init(configuration, AsciiString());
        CreateScene();
        m_screen->SetViewport(kSurfaceWidth, kSurfaceHeight, 1, 1);
        // Widgets that name no layer of their own resolve to the screen's, so ordinary widgets in
        // these tests land in layer 9.
        m_screen->SetDrawLayer(kScreenLayer);
        Manager().GetRootComponent()->AddChild(m_screen, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        FeedIdentityMatrices();
    }

    // The scene goes first and the base's display last, because the manager must still have a
    // current context when it lets go of its GL objects. The manager is destroyed even when the
    // test was skipped and no scene exists.
    void TearDown() override
    {
        if (m_screen != nullptr)
        {
            DestroyScene();
            StopFeedingMatrices();
        }
        // The manager's batches, targets and effects go while their context is current.
        Manager().Destroy();
        BundleDisplayGLTest::TearDown();
    }

    static UserInterfaceManager& Manager() { return *UserInterfaceManager::GetInstance(); }

    /// One UI frame through the manager.
    static void Frame()
    {
        // Asks the clock for a new frame number and stops as soon as the number moves. The limit
        // of two tries keeps a clock that does not advance from hanging the test.
        u64 const before = Timing::GetCurrentFrameCount();
        for (int i = 0; i < 2 && Timing::GetCurrentFrameCount() == before; ++i)
            Timing::Update();
        // The step is a fixed sixtieth of a second, so the length of a UI frame does not depend on
        // how fast the machine runs the test.
        Manager().Update(1.0f / 60.0f);
    }

    /// A 1 x 1 opaque texture of the colour.
    static SmartPtr<Texture2D> Plain(u8 red, u8 green, u8 blue)
    {
        TextureInfo::DataInfo info;
        // The chosen format has to be one of four bytes per pixel, because the source below is
        // handed exactly 4 bytes for a 1 x 1 picture.
        info.pixelFormat = GuaranteedPixelFormat_OpenGLES2::formats[3];
        info.width = 1;
        info.height = 1;
        info.originalWidth = 1;
        info.originalHeight = 1;
        u8 const pixel[4] = {red, green, blue, 255};
        SmartPtr<TextureSource> source(new MemoryBlockTextureSource(info, pixel, 4, AsciiString("layers test pixel")));
        return Texture2D::Load(source, 1, Texture::POW2_PAD, true);
    }

    // Creates the widget through its type information, as T names the class and the cast only
    // restores it. The position is relative to the parent, so a child at (0, 0) starts at its
    // parent's corner. Id and size are set before AddChild, so the widget joins the tree complete.
    template <typename T>
    T* Add(Component* parent, char const* id, float x, float y, float width, float height)
    {
        T* component = static_cast<T*>(T::GetTypeInfoStatic().CreateNew());
        component->SetId(AsciiString(id));
        SetProperty(component, "position", _Vector3<float>(x, y, 0.0f));
        SetProperty(component, "width", width);
        SetProperty(component, "height", height);
        parent->AddChild(component, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return component;
    }

    /// A render-target widget for the picture layer with a red band over the top half of it.
    ComponentRenderTarget* AddPicture(float x, float y)
    {
        ComponentRenderTarget* target = Add<ComponentRenderTarget>(m_screen, "target", x, y, 16, 16);
        SetProperty(target, "renderTargetLayerName", AsciiString("Picture"));
        // Being a child of the target widget is what sends the band to the picture layer. At 16 x
        // 8 in a 16 x 16 target it covers rows 0 to 7. It has no texture yet: a test that wants
        // red pixels sets one after Load.
        m_band = Add<ComponentTexture>(target, "band", 0, 0, 16, 8);
        return target;
    }

    /// The pixel at screen point (x, y), y counted from the top.
    Pixel At(int x, int y) { return GetContext().ReadPixel(x, kSurfaceHeight - 1 - y); }

    // Null until AddPicture runs. The tests keep it to give the band its texture after loading.
    ComponentTexture* m_band = nullptr;
};

// Follows one picture through both layers: the band goes into the target of layer 5, and a second
// widget in layer 9 shows that target on the screen. A band in the top half only makes a picture
// shown upside down fail the pixel checks.
TEST_F(UserInterfaceManagerLayersTest, ALayerDrawsIntoItsTargetAndATextureWidgetShowsThePictureUpright)
{
    AddPicture(8, 8);
    ComponentTexture* shown = Add<ComponentTexture>(m_screen, "shown", 40, 8, 16, 16);
    SetProperty(shown, "texture", AsciiString("@Picture"));
    Load();
    m_band->SetTexturePtr(Plain(255, 0, 0));
    Frame();
    ComponentDrawLayer* picture = Manager().GetComponentDrawLayer(kPictureLayer);
    ASSERT_NE(nullptr, picture);
    // The bounds start at the widget's own corner, not at its place on the screen: the widget
    // stands at (8, 8), yet left is 0 and right is 16.
    VantleRectangleT<int> const& bounds = picture->GetRenderTargetContainer().GetRenderTargetBounds();
    EXPECT_EQ(0, bounds.left);
    EXPECT_EQ(16, bounds.right);
    EXPECT_EQ(16, bounds.bottom);
    // The picture layer must be drawn first, since the widget in the screen layer reads the target
    // that this draw fills.
    Manager().Draw(kPictureLayer);
    Manager().Draw(kScreenLayer);
    ASSERT_TRUE(picture->GetRenderTarget());
    EXPECT_EQ(16u, picture->GetRenderTarget()->GetWidth());
    // The band is the top half of the picture, shown the right way up.
    EXPECT_EQ(kRed, At(44, 10));
    // The showing widget covers x 40 to 56 and y 8 to 24, so the red half is y 8 to 16. Rows 10
    // and 14 fall inside it, and row 20 falls in the empty lower half.
    EXPECT_EQ(kRed, At(52, 14));
    EXPECT_EQ(kBlack, At(44, 20));
    // The layer's own content never reaches the screen.
    EXPECT_EQ(kBlack, At(12, 10));
}

// Checks that only a change of size costs a new target. The move keeps the 16 x 16 size, so the
// same object must still be there and still hold an upright picture after a redraw.
TEST_F(UserInterfaceManagerLayersTest, MovingTheWidgetKeepsTheTargetAndItsPicture)
{
    ComponentRenderTarget* target = AddPicture(8, 8);
    ComponentTexture* shown = Add<ComponentTexture>(m_screen, "shown", 40, 8, 16, 16);
    SetProperty(shown, "texture", AsciiString("@Picture"));
    Load();
    m_band->SetTexturePtr(Plain(255, 0, 0));
    Frame();
    Manager().Draw(kPictureLayer);
    ComponentDrawLayer* picture = Manager().GetComponentDrawLayer(kPictureLayer);
    // Kept to compare addresses after the move. It holds no reference, so it must not be used to
    // reach the target later on.
    Texture2DRenderTarget const* first = picture->GetRenderTarget().Get();
    ASSERT_NE(nullptr, first);
    SetProperty(target, "position", _Vector3<float>(20.0f, 24.0f, 0.0f));
    Frame();
    // Wipes the colour buffer so that the pixels read below can come only from the two draws that
    // follow.
    glClear(GL_COLOR_BUFFER_BIT);
    Manager().Draw(kPictureLayer);
    Manager().Draw(kScreenLayer);
    EXPECT_EQ(first, picture->GetRenderTarget().Get());
    EXPECT_EQ(kRed, At(44, 10));
    EXPECT_EQ(kBlack, At(44, 20));
    // Resizing makes a target of the new size.
    SetProperty(target, "width", 32.0f);
    // The new width takes effect through an update followed by a draw of the layer, so the target
    // is looked at only after both.
    Frame();
    Manager().Draw(kPictureLayer);
    ASSERT_TRUE(picture->GetRenderTarget());
    EXPECT_EQ(32u, picture->GetRenderTarget()->GetWidth());
}

// Puts a widget straight into layer 5 without any render-target widget, so nothing ever gives that
// layer a size.
TEST_F(UserInterfaceManagerLayersTest, ALayerWithoutTargetBoundsDrawsNothingAnywhere)
{
    ComponentTexture* stray = Add<ComponentTexture>(m_screen, "stray", 8, 8, 16, 16);
    stray->SetDrawLayer(kPictureLayer);
    Load();
    stray->SetTexturePtr(Plain(255, 0, 0));
    Frame();
    ComponentDrawLayer* picture = Manager().GetComponentDrawLayer(kPictureLayer);
    // Proves that the widget really was queued. Without this check, a black screen could just mean
    // that the layer was empty.
    ASSERT_EQ(1u, picture->GetCount());
    Manager().Draw(kPictureLayer);
    EXPECT_FALSE(picture->GetRenderTarget());
    EXPECT_EQ(kBlack, At(12, 12));
}

// The band has no layer of its own and takes the one its parent names. When that name leads to no
// layer, the band must vanish instead of falling back to the screen.
TEST_F(UserInterfaceManagerLayersTest, ChildrenOfATargetWidgetGoToItsLayerOrNowhere)
{
    ComponentRenderTarget* target = AddPicture(8, 8);
    Load();
    Frame();
    EXPECT_EQ(kPictureLayer, m_band->GetResolvedDrawLayer());
    EXPECT_EQ(1u, Manager().GetComponentDrawLayer(kPictureLayer)->GetCount());
    // The widget's type draws, so it is queued in its own layer; its draw adds nothing there.
    EXPECT_EQ(1u, Manager().GetComponentDrawLayer(kScreenLayer)->GetCount());
    // An empty name and an unknown one must act alike. The screen layer's count stays at 1, which
    // is the target widget itself; a band that fell back there would make it 2.
    for (char const* name : {"", "NoSuchLayer"})
    {
        SetProperty(target, "renderTargetLayerName", AsciiString(name));
        Frame();
        EXPECT_EQ(0u, Manager().GetComponentDrawLayer(kPictureLayer)->GetCount()) << name;
        EXPECT_EQ(1u, Manager().GetComponentDrawLayer(kScreenLayer)->GetCount()) << name;
    }
}

// Sizes go to the nearest whole pixel: 99.5 becomes 100 and 40.2 becomes 40. Clipping is a fixed
// trait of this widget, so writing false to the property leaves it reading true.
TEST_F(UserInterfaceManagerLayersTest, TheWidgetSnapsItsSizeAndAlwaysClipsItsChildren)
{
    ComponentRenderTarget* target = Add<ComponentRenderTarget>(m_screen, "target", 0, 0, 99.5f, 40.2f);
    SetProperty(target, "renderTargetLayerName", AsciiString("Picture"));
    Load();
    EXPECT_TRUE(GetProperty<bool>(target, "clipsChildren"));
    SetProperty(target, "clipsChildren", false);
    EXPECT_TRUE(GetProperty<bool>(target, "clipsChildren"));
    Frame();
    UIRenderTargetContainer& container = Manager().GetComponentDrawLayer(kPictureLayer)->GetRenderTargetContainer();
    EXPECT_EQ(100, container.GetRenderTargetWidth());
    EXPECT_EQ(40, container.GetRenderTargetHeight());
    // Narrower than half a pixel: the layer keeps what it had.
    SetProperty(target, "width", 0.4f);
    // A width of 0.4 would round to 0, which makes no usable target, so the container keeps its
    // earlier 100.
    Frame();
    EXPECT_EQ(100, container.GetRenderTargetWidth());
}

// Uses a container that belongs to no layer and a callback that supplies the geometry. The drawing
// is finished when the call returns: the container has a texture, is no longer rendering and is
// clean.
TEST_F(UserInterfaceManagerLayersTest, DrawToRenderTargetFillsTheContainerTopRowLast)
{
    UIRenderTargetContainer container;
    container.SetRenderTargetBounds(VantleRectangleT<int>(0, 0, 4, 4));
    EXPECT_TRUE(container.IsDirty());
    Manager().DrawToRenderTarget(container, UserInterfaceManager::RenderTargetDrawDelegate([](VertBatchLayer* layer) {
        VertBatchVertex band[4] = {};
        float const corners[4][2] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
        for (int i = 0; i < 4; ++i)
        {
            band[i].x = corners[i][0];
            band[i].y = corners[i][1];
            // Vertex colours run from 0 to 255 as floats, not from 0 to 1. The zero initialiser of
            // the array leaves green and blue at 0, so the band is opaque red.
            band[i].r = 255.0f;
            band[i].a = 255.0f;
        }
        layer->AddTriFan(band, 4, nullptr, nullptr, nullptr, VERTBATCHBLENDMODE_ALPHA, 0);
    }));
    ASSERT_TRUE(container.HasTexture());
    EXPECT_FALSE(container.IsRendering());
    EXPECT_FALSE(container.IsDirty());
    // The pixels are read back into a block that has to be returned through DestroyData on the
    // same target once the checks are done.
    TextureSource::Data* data = container.GetRenderTarget()->GenerateData();
    ASSERT_NE(nullptr, data);
    unsigned int size = 0;
    u8 const* pixels = data->GetLayer(0, 0, size);
    // Four by four pixels of four bytes make 64 bytes, so a row is 16 bytes long. Index 3 * 16 is
    // the red byte of the fourth row's first pixel, adding 3 gives its alpha, and index 3 is the
    // alpha of the first row, which the band leaves at 0.
    ASSERT_EQ(4u * 4u * 4u, size);
    // Rows come bottom first: the band drawn over the top two rows is the last two.
    EXPECT_EQ(255, pixels[3 * 16 + 0]);
    EXPECT_EQ(255, pixels[3 * 16 + 3]);
    EXPECT_EQ(0, pixels[0 * 16 + 3]);
    container.GetRenderTarget()->DestroyData(data);
    // The screen was given back.
    EXPECT_EQ(kBlack, At(1, 1));
}

// Left and right are both 10, so the rectangle is 0 wide although it is 40 high. One empty side is
// enough to make the container invalid, and the callback must then not run at all.
TEST_F(UserInterfaceManagerLayersTest, EmptyBoundsGiveNoTargetAndNothingBeginsRendering)
{
    UIRenderTargetContainer container;
    container.SetRenderTargetBounds(VantleRectangleT<int>(10, 10, 10, 50));
    EXPECT_FALSE(container.IsValid());
    bool called = false;
    Manager().DrawToRenderTarget(container,
                                 UserInterfaceManager::RenderTargetDrawDelegate([&called](VertBatchLayer*) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(container.HasTexture());
    EXPECT_FALSE(container.BeginRender());
    // Nothing was rendered, so the container still counts as out of date.
    EXPECT_TRUE(container.IsDirty());
}

// Two blue widgets differ only in the boost, so any difference in their pixels comes from the
// effect. The point (32, 8) lies in the boosted one, which spans x 24 to 40.
TEST_F(UserInterfaceManagerLayersTest, TheBoostAddsItsColourToATextureWidget)
{
    ComponentTexture* plain = Add<ComponentTexture>(m_screen, "plain", 0, 0, 16, 16);
    ComponentTexture* boosted = Add<ComponentTexture>(m_screen, "boosted", 24, 0, 16, 16);
    SetProperty(boosted, "colourBoost", _Vector4<float>(0.5f, 0.0f, 0.0f, 0.0f));
    Load();
    plain->SetTexturePtr(Plain(0, 0, 255));
    boosted->SetTexturePtr(Plain(0, 0, 255));
    ASSERT_NE(nullptr, boosted->GetColourBoostEffect());
    EXPECT_EQ(nullptr, plain->GetColourBoostEffect());
    Frame();
    Manager().Draw(kScreenLayer);
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ((Pixel{0, 0, 255, 255}), At(8, 8));
    Pixel const lifted = At(32, 8);
    // Half of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1. Blue is
    // unchanged at 255.
    EXPECT_NEAR(128, lifted[0], 1);
    EXPECT_EQ(0, lifted[1]);
    EXPECT_EQ(255, lifted[2]);
}

// Walks one widget through three boosts. Alpha of 1 alone creates no effect, blue of 0.25 creates
// one, and going back to zero releases it again.
TEST_F(UserInterfaceManagerLayersTest, OnlyRedGreenOrBlueAboveZeroHoldsABoostEffect)
{
    ComponentTexture* texture = Add<ComponentTexture>(m_screen, "texture", 0, 0, 16, 16);
    Load();
    SetProperty(texture, "colourBoost", _Vector4<float>(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(nullptr, texture->GetColourBoostEffect());
    SetProperty(texture, "colourBoost", _Vector4<float>(0.0f, 0.0f, 0.25f, 0.0f));
    EXPECT_NE(nullptr, texture->GetColourBoostEffect());
    SetProperty(texture, "colourBoost", _Vector4<float>(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(nullptr, texture->GetColourBoostEffect());
}

// A second widget with no layer of its own serves as the control: it still resolves to layer 9 and
// adds no report.
TEST_F(UserInterfaceManagerLayersTest, AComponentOnALayerTheProjectLacksIsReportedNotDroppedSilently)
{
    // Layer 10 is no layer of the project: the widget on it would never be drawn.
    ComponentTexture* lost = Add<ComponentTexture>(m_screen, "lost", 0, 0, 16, 16);
    lost->SetDrawLayer(10);
    ComponentTexture* kept = Add<ComponentTexture>(m_screen, "kept", 24, 0, 16, 16);
    Load();
    // Cleared after Load, so the single record expected below can only come from the frame.
    MissingNames::Clear();
    Frame();
    std::vector<MissingNames::Record> const reported = MissingNames::Reported();
    ASSERT_EQ(1u, reported.size());
    EXPECT_EQ(MissingNames::kDrawLayer, reported[0].m_kind);
    EXPECT_EQ("10", reported[0].m_name);
    EXPECT_NE(std::string::npos, reported[0].m_where.find("lost")) << reported[0].m_where;
    EXPECT_EQ(kScreenLayer, kept->GetResolvedDrawLayer());
    // The records are shared by the whole process, so they are emptied again for the tests that
    // follow.
    MissingNames::Clear();
}

} // namespace UserInterfaceManagerLayersTestLocal
