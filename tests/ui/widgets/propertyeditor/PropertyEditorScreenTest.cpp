// The property editor's view: the editor's top screen drawn as rows of colour quads, taps turned
// into the editor's selections.
#include "ui/widgets/propertyeditor/PropertyEditorScreen.h"

#include "ui/UITestSupport.h"

#include "properties/GamePropertyBaseType.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "properties/GamePropertyPipe.h"
#include "properties/editor/GamePropertyEditorRootController.h"
#include "ui/widgets/WidgetGLTestSupport.h"
#include "ui/widgets/quad/ComponentQuad.h"
#include "ui/widgets/textinput/ComponentTextInput.h"

#include <gtest/gtest.h>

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
