// The property editor's view: the editor's top screen drawn as rows of colour quads, taps turned
// into the editor's selections.
#include "ui/widgets/propertyeditor/PropertyEditorScreen.h"

#include "ui/UITestSupport.h"

#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "properties/GamePropertyPipe.h"
#include "properties/editor/ColorPickerViewController.h"
#include "properties/editor/GamePropertyEditorRootController.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/WidgetGLTestSupport.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/textinput/ComponentTextInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace PropertyEditorScreenTestLocal
{
using namespace Vantle;
using namespace VisualTestSupport;

/// A value whose class gives it an editor colour: its row is drawn in it.
class TintedValue : public GamePropertyBaseType<float>
{
public:
    Colour GetEditorColour() override { return Colour(0xFF20C040u); }
};

/// The UI is laid out ten times larger than the surface, so that rows of the view's real size fit.
const float kUIScale = 10.0f;

class PropertyEditorScreenDrawTest : public WidgetGLTest
{
protected:
    void SetUp() override
    {
        WidgetGLTest::SetUp();
        if (IsSkipped())
            return;
        m_screen->SetViewport(kSurfaceWidth * kUIScale, kSurfaceHeight * kUIScale, 1.0f / kUIScale, 1.0f / kUIScale);
        GamePropertyManager::Init(false, "base");
        m_root = GamePropertyContainer::NewContainer("base");
        _GamePropertyPtr<GameProperty> alive(new GamePropertyBaseType<bool>());
        alive->SetID("alive");
        m_root->AddProperty(alive, false, -1);
        _GamePropertyPtr<GameProperty> tinted(new TintedValue());
        tinted->SetID("tinted");
        m_root->AddProperty(tinted, false, -1);
        GamePropertyPipe::SetUpGamePropertyPipe(m_root.Get());
        GamePropertyEditorRootController* editor = GamePropertyEditorRootController::CreateSharedInstance();
        editor->PushContainer(m_root);
        editor->WillAppear();
    }

    void TearDown() override
    {
        if (!IsSkipped())
        {
            GamePropertyEditorRootController::DestroySharedInstance();
            GamePropertyPipe::CloseGamePropertyPipe();
            m_root = nullptr;
            GamePropertyManager::Destroy();
        }
        WidgetGLTest::TearDown();
    }

    /// Draws the view's backdrop, title and rows.
    void DrawView(QuoinUI::PropertyEditorScreen& view)
    {
        Load();
        RunFrame();
        Component* root = view.GetRoot();
        for (Component* part = root->GetFirstChild(); part != nullptr; part = part->GetNextSibling())
            Draw({part});
    }

    /// The surface pixel at the middle of a row.
    Pixel RowPixel(int row)
    {
        float const y = QuoinUI::PropertyEditorScreen::kTitleHeight + (static_cast<float>(row) + 0.5f) *
                                                                          QuoinUI::PropertyEditorScreen::kRowHeight;
        return At(kSurfaceWidth / 2, static_cast<int>(y / kUIScale));
    }

    _GamePropertyPtr<GamePropertyContainer> m_root;
};

TEST_F(PropertyEditorScreenDrawTest, TheTableScreenDrawsOneRowPerChildInItsEditorColour)
{
    QuoinUI::PropertyEditorScreen view;
    view.SetScreenPtr(m_screen);
    std::vector<QuoinUI::PropertyEditorScreen::Row> const rows = view.BuildRows();
    ASSERT_EQ(4u, rows.size());
    EXPECT_STREQ("Functions  >", rows[0].m_text._GetPtr());
    EXPECT_STREQ("alive [off]", rows[1].m_text._GetPtr());
    EXPECT_STREQ("tinted", rows[2].m_text._GetPtr());
    EXPECT_TRUE(rows[2].m_valueField);
    EXPECT_STREQ("0", rows[2].m_value._GetPtr());
    EXPECT_FALSE(rows[1].m_valueField);
    DrawView(view);
    // The tinted value's row shows its colour; the bool row is white, as properties are by default.
    EXPECT_EQ((Pixel{0x20, 0xC0, 0x40, 255}), RowPixel(2));
    EXPECT_EQ((Pixel{255, 255, 255, 255}), RowPixel(1));
    // The title bar is dark blue.
    EXPECT_EQ((Pixel{0x20, 0x30, 0x50, 255}), At(kSurfaceWidth / 2, 1));
    view.SetScreenPtr(nullptr);
}

TEST_F(PropertyEditorScreenDrawTest, ATapOnABoolRowChangesTheValueAndTheRowShowsIt)
{
    QuoinUI::PropertyEditorScreen view;
    view.SetScreenPtr(m_screen);
    view.TapRow(1);
    EXPECT_FALSE(GameProperty::GetValueAs<bool>(m_root->GetChild("alive").Get())) << "written on a later turn";
    view.Update(0.0f);
    EXPECT_TRUE(GameProperty::GetValueAs<bool>(m_root->GetChild("alive").Get()));
    EXPECT_STREQ("alive [on]", view.BuildRows()[1].m_text._GetPtr());
    // A tap on a value row opens its function list; Back returns to the table.
    view.TapRow(2);
    view.Update(0.0f);
    EXPECT_EQ(GamePropertyEditorScreen::SCREENKIND_FUNCTIONS,
              GamePropertyEditorRootController::SharedInstance()->GetTopScreen()->GetKind());
    view.TapBack();
    view.Update(0.0f);
    EXPECT_EQ(GamePropertyEditorScreen::SCREENKIND_TABLE,
              GamePropertyEditorRootController::SharedInstance()->GetTopScreen()->GetKind());
    DrawView(view);
    EXPECT_EQ((Pixel{0x20, 0xC0, 0x40, 255}), RowPixel(2));
    view.SetScreenPtr(nullptr);
}

/// Records the colour handed on by the picker's Done.
class PickedColour : public IColorPickerDelegate
{
public:
    void ColorPickerViewControllerDidSelectColor(ColorPickerViewController*, PickerColour const& colour) override
    {
        m_colour = colour;
        ++m_calls;
    }
    PickerColour m_colour;
    int m_calls = 0;
};

/// The picker's map is 420 units high: its UI is laid out larger than the table's.
const float kPickerUIScale = 12.0f;
/// The picker's area starts under the title bar and the swatch row.
const float kPickerTop = QuoinUI::PropertyEditorScreen::kTitleHeight + QuoinUI::PropertyEditorScreen::kRowHeight;
/// Drawn colours stray a little from the exact ones between the quads' corners.
const int kColourTolerance = 10;

int Channel(double value)
{
    return static_cast<int>(value * 255.0 + 0.5);
}

::testing::AssertionResult Near(PickerColour const& expected, Pixel const& pixel, int tolerance)
{
    int const channels[3] = {Channel(expected.red), Channel(expected.green), Channel(expected.blue)};
    for (int index = 0; index < 3; ++index)
    {
        if (std::abs(channels[index] - static_cast<int>(pixel[index])) > tolerance)
            return ::testing::AssertionFailure() << "expected " << channels[0] << "," << channels[1] << "," << channels[2]
                                                 << " got " << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(PickerColour const& expected, Colour const& colour, int tolerance)
{
    return Near(expected, Pixel{static_cast<u8>(colour.GetRed()), static_cast<u8>(colour.GetGreen()), static_cast<u8>(colour.GetBlue()), 255},
                tolerance);
}

/// The editor with a colour picker on top, opened on pure red.
class PropertyEditorPickerTest : public PropertyEditorScreenDrawTest
{
protected:
    void SetUp() override
    {
        PropertyEditorScreenDrawTest::SetUp();
        if (IsSkipped())
            return;
        m_screen->SetViewport(kSurfaceWidth * kPickerUIScale, kSurfaceHeight * kPickerUIScale, 1.0f / kPickerUIScale,
                              1.0f / kPickerUIScale);
        m_picker = new ColorPickerViewController();
        m_picker->SetDelegate(&m_delegate);
        m_picker->SetDefaultsColor(PickerColour(1.0, 0.0, 0.0, 1.0));
        m_picker->ViewDidLoad();
        GamePropertyEditorRootController::SharedInstance()->PushScreen(m_picker);
    }

    /// The surface pixel over a point of the picker's area, and the point at that pixel's centre.
    Pixel PickerPixel(double x, double y, double& centreX, double& centreY)
    {
        int const px = static_cast<int>(x / kPickerUIScale);
        int const py = static_cast<int>((kPickerTop + y) / kPickerUIScale);
        centreX = (px + 0.5) * kPickerUIScale;
        centreY = (py + 0.5) * kPickerUIScale - kPickerTop;
        return At(px, py);
    }

    /// A corner colour of a part of the view's root, or of a part of that part.
    Colour Corner(QuoinUI::PropertyEditorScreen& view, char const* id, char const* corner, char const* inner = nullptr)
    {
        Component* part = view.GetRoot()->FindChildComponent(AsciiString(id));
        if (part != nullptr && inner != nullptr)
            part = part->FindChildComponent(AsciiString(inner));
        return part != nullptr ? GetNamedProperty<Colour>(part, corner) : Colour(0u);
    }

    PickedColour m_delegate;
    SmartPtr<ColorPickerViewController> m_picker;
};

TEST_F(PropertyEditorPickerTest, TheMapAndTheStripAreDrawnInTheirColours)
{
    QuoinUI::PropertyEditorScreen view;
    view.SetScreenPtr(m_screen);
    DrawView(view);
    Component* area = view.GetRoot()->FindChildComponent(AsciiString("picker"));
    ASSERT_NE(nullptr, area);
    for (Component* part = area->GetFirstChild(); part != nullptr; part = part->GetNextSibling())
        Draw({part});
    PickerRect const& map = m_picker->GetView().GetMapFrame();
    PickerRect const& strip = m_picker->GetView().GetStripFrame();
    // Hue grows to the right and saturation upwards, at full brightness.
    struct MapCase
    {
        double hue;
        double saturation;
    };
    for (MapCase const& point : {MapCase{0.05, 0.95}, MapCase{0.25, 0.9}, MapCase{0.4, 0.7}, MapCase{0.5, 0.5},
                                 MapCase{0.7, 0.3}, MapCase{0.9, 0.1}, MapCase{0.6, 0.02}})
    {
        double cx = 0.0;
        double cy = 0.0;
        Pixel const pixel = PickerPixel(map.x + point.hue * map.width, map.y + (1.0 - point.saturation) * map.height, cx, cy);
        PickerColour const expected = PickerColour::FromHSB((cx - map.x) / map.width, 1.0 - (cy - map.y) / map.height, 1.0, 1.0);
        EXPECT_TRUE(Near(expected, pixel, kColourTolerance)) << "hue " << point.hue << " saturation " << point.saturation;
    }
    // The strip runs from the picked colour at full brightness on the left to black.
    for (double share : {0.05, 0.5, 0.9})
    {
        double cx = 0.0;
        double cy = 0.0;
        Pixel const pixel = PickerPixel(strip.x + share * strip.width, strip.y + strip.height / 2.0, cx, cy);
        double const brightness = 1.0 - (cx - strip.x) / strip.width;
        EXPECT_TRUE(Near(PickerColour(brightness, 0.0, 0.0, 1.0), pixel, kColourTolerance)) << "strip at " << share;
    }
    // Right of the map the area shows the backdrop's colour.
    double cx = 0.0;
    double cy = 0.0;
    EXPECT_EQ((Pixel{0x10, 0x10, 0x18, 255}), PickerPixel(map.x + map.width + 2.0 * kPickerUIScale, map.y + 20.0, cx, cy));
    view.SetScreenPtr(nullptr);
}

TEST_F(PropertyEditorPickerTest, TouchesOnTheMapAndTheStripPickTheColourThatDoneHandsOn)
{
    QuoinUI::PropertyEditorScreen view;
    view.SetScreenPtr(m_screen);
    view.Update(0.0f);
    // Points in the picker's area; the map is (10, 50, 300, 420) and the strip (10, 10, 230, 30).
    // A drag keeps to what it began on, pinned to its edges; one that begins elsewhere does nothing.
    struct TouchCase
    {
        float beganX, beganY, movedX, movedY;
        double hue, saturation, brightness;
        bool stripChanges;
    };
    TouchCase const cases[] = {
        {160.0f, 260.0f, 160.0f, 260.0f, 0.5, 0.5, 1.0, true},
        {85.0f, 155.0f, 40.0f, 365.0f, 0.1, 0.25, 1.0, true},
        {85.0f, 155.0f, 400.0f, -60.0f, 1.0, 1.0, 1.0, true},
        {125.0f, 25.0f, 125.0f, 25.0f, 0.0, 1.0, 0.5, false},
        {67.5f, 20.0f, 300.0f, 300.0f, 0.0, 1.0, 0.0, false},
        {5.0f, 45.0f, 400.0f, 45.0f, 0.0, 1.0, 1.0, false},
    };
    for (TouchCase const& touch : cases)
    {
        m_picker->MoveToDefault();
        view.Rebuild();
        view.TouchPickerBegan(touch.beganX, touch.beganY);
        view.TouchPickerMoved(touch.movedX, touch.movedY);
        view.TouchPickerEnded();
        std::string const where = "began " + std::to_string(touch.beganX) + "," + std::to_string(touch.beganY);
        ColorPickerView const& picked = m_picker->GetView();
        EXPECT_NEAR(touch.hue, picked.GetCurrentHue(), 1e-6) << where;
        EXPECT_NEAR(touch.saturation, picked.GetCurrentSaturation(), 1e-6) << where;
        EXPECT_NEAR(touch.brightness, picked.GetCurrentBrightness(), 1e-6) << where;
        // The swatch row shows the picked colour at once, mid-drag, without a rebuild.
        PickerColour const shown = PickerColour::FromHSB(touch.hue, touch.saturation, touch.brightness, 1.0);
        EXPECT_TRUE(Near(shown, Corner(view, "row0", "colourTopLeft"), 1)) << where;
        // The strip takes the map's hue and saturation; the brightness alone leaves it.
        PickerColour const strip = touch.stripChanges ? PickerColour::FromHSB(touch.hue, touch.saturation, 1.0, 1.0)
                                                      : PickerColour(1.0, 0.0, 0.0, 1.0);
        EXPECT_TRUE(Near(strip, Corner(view, "picker", "colourTopLeft", "strip"), 1)) << where;
    }
    // The last pick: then the title's Done hands the picked colour to the delegate.
    view.TouchPickerBegan(160.0f, 260.0f);
    view.TouchPickerEnded();
    view.TouchPickerBegan(125.0f, 25.0f);
    view.TouchPickerEnded();
    view.TapDone();
    ASSERT_EQ(1, m_delegate.m_calls);
    EXPECT_TRUE(Near(PickerColour::FromHSB(0.5, 0.5, 0.5, 1.0),
                     Colour(0xFF000000u | (Channel(m_delegate.m_colour.red) << 16) | (Channel(m_delegate.m_colour.green) << 8) |
                            Channel(m_delegate.m_colour.blue)),
                     1));
    view.SetScreenPtr(nullptr);
}

/// The editor shown through the UI manager, as the game shows it.
class PropertyEditorScreenUITest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        InitEmptyProject();
        GamePropertyManager::Init(false, "base");
        m_root = GamePropertyContainer::NewContainer("base");
        _GamePropertyPtr<GameProperty> alive(new GamePropertyBaseType<bool>());
        alive->SetID("alive");
        m_root->AddProperty(alive, false, -1);
        _GamePropertyPtr<GamePropertyBaseType<float>> speed(new GamePropertyBaseType<float>());
        speed->SetID("speed");
        speed->m_value = 1.5f;
        m_root->AddProperty(speed, false, -1);
        GamePropertyPipe::SetUpGamePropertyPipe(m_root.Get());
    }

    void TearDown() override
    {
        GamePropertyEditorRootController::SetView(nullptr);
        GamePropertyEditorRootController::DestroySharedInstance();
        GamePropertyPipe::CloseGamePropertyPipe();
        m_root = nullptr;
        GamePropertyManager::Destroy();
        UIFixture::TearDown();
    }

    static void RunUpdate(QuoinUI::PropertyEditorScreen& view)
    {
        NextFrame();
        Manager().Update(1.0f / 60.0f);
        view.Update(1.0f / 60.0f);
    }

    _GamePropertyPtr<GamePropertyContainer> m_root;
};

TEST_F(PropertyEditorScreenUITest, LaunchingShowsTheEditorScreenAndDoneRemovesIt)
{
    QuoinUI::PropertyEditorScreen view;
    GamePropertyEditorRootController::SetView(&view);
    GamePropertyPipe::LaunchEditor();
    RunUpdate(view);
    ComponentScreen* screen = Manager().GetLoadedScreen(AsciiString(QuoinUI::PropertyEditorScreen::kScreenName));
    ASSERT_NE(nullptr, screen);
    ASSERT_EQ(screen, view.GetScreenPtr());
    ASSERT_NE(nullptr, view.GetRoot());
    // The title bar, the Functions row, one row per child, the creation row and the backdrop.
    int parts = 0;
    for (Component* part = view.GetRoot()->GetFirstChild(); part != nullptr; part = part->GetNextSibling())
        ++parts;
    EXPECT_EQ(6, parts);
    EXPECT_TRUE(IsGamePropertyViewUp());
    view.TapDone();
    RunUpdate(view);
    EXPECT_FALSE(IsGamePropertyViewUp());
    EXPECT_EQ(nullptr, Manager().GetLoadedScreen(AsciiString(QuoinUI::PropertyEditorScreen::kScreenName)));
}

TEST_F(PropertyEditorScreenUITest, AValueTypedIntoItsFieldIsWrittenAndBadTextIsRefusedWithAMessage)
{
    QuoinUI::PropertyEditorScreen view;
    GamePropertyEditorRootController::SetView(&view);
    GamePropertyPipe::LaunchEditor();
    RunUpdate(view);
    ASSERT_NE(nullptr, view.GetRoot());
    // Row 0 is Functions, then alive and speed.
    Component* row = view.GetRoot()->FindChildComponent(AsciiString("row2"));
    ASSERT_NE(nullptr, row);
    Component* field = row->FindChildComponent(AsciiString("value"));
    ASSERT_NE(nullptr, field);
    ASSERT_TRUE(field->IsInstanceOf(ComponentTextInput::GetTypeInfoStatic()));
    EXPECT_EQ("1.5", static_cast<ComponentTextInput*>(field)->GetString());
    static_cast<ComponentTextInput*>(field)->SetRealText("4.25");
    view.SubmitValue(2, AsciiString("4.25"));
    RunUpdate(view);
    EXPECT_FLOAT_EQ(4.25f, GameProperty::GetValueAs<float>(m_root->GetChild("speed").Get()));
    view.SubmitValue(2, AsciiString("quick"));
    RunUpdate(view);
    EXPECT_FLOAT_EQ(4.25f, GameProperty::GetValueAs<float>(m_root->GetChild("speed").Get()));
    std::string const text = view.BuildRows()[2].m_text._GetPtr();
    EXPECT_NE(std::string::npos, text.find("is not a number")) << text;
    EXPECT_STREQ("4.25", view.BuildRows()[2].m_value._GetPtr());
}

TEST_F(PropertyEditorScreenUITest, EditSwitchesRowsToRenameFieldsAndDoneLeavesEditing)
{
    m_root->SetCreateChildrenOfType("float");
    QuoinUI::PropertyEditorScreen view;
    GamePropertyEditorRootController::SetView(&view);
    GamePropertyPipe::LaunchEditor();
    RunUpdate(view);
    view.TapDone();
    RunUpdate(view);
    std::vector<QuoinUI::PropertyEditorScreen::Row> rows = view.BuildRows();
    ASSERT_EQ(4u, rows.size());
    EXPECT_TRUE(rows[2].m_renameField);
    EXPECT_STREQ("rename: speed", rows[2].m_text._GetPtr());
    view.SubmitValue(2, AsciiString("pace"));
    RunUpdate(view);
    EXPECT_STREQ("pace", m_root->GetChild(1)->GetID()._GetPtr());
    view.TapDone();
    RunUpdate(view);
    EXPECT_TRUE(IsGamePropertyViewUp());
    rows = view.BuildRows();
    EXPECT_FALSE(rows[2].m_renameField);
    EXPECT_STREQ("pace", rows[2].m_text._GetPtr());
    // The creation row makes a child of the container's type.
    view.TapRow(3);
    RunUpdate(view);
    EXPECT_STREQ("new", m_root->GetChild(2)->GetID()._GetPtr());
}

} // namespace PropertyEditorScreenTestLocal
