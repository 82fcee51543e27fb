#pragma once

#include "properties/PropertyFileTestSupport.h"

#include "properties/GamePropertyPipe.h"
#include "properties/editor/GamePropertyEditorRootController.h"
#include "properties/editor/GamePropertyTableViewController.h"

namespace EditorTestSupport
{

/// Records what the editor asks of its view.
class RecordingView : public IGamePropertyEditorView
{
public:
    void PresentEditor() override { ++m_presented; }
    void DismissEditor() override { ++m_dismissed; }
    void EditorChanged() override { ++m_changes; }

    int m_presented = 0;
    int m_dismissed = 0;
    int m_changes = 0;
};

/// A property tree (values declared by code, so they are saved) registered as the editor root, a recording view, and the editor torn down
/// after each case:
///   base: speed (float 1.5), alive (bool), name (string), tint (Colour), layer (enumeration),
///         ships (creates "float" children, holds a fixed "keep" and removable a, b), empty.
/// Children the editor creates go to the container's default place: after the fixed ones.
class EditorTest : public PropertyFileTestSupport::PropertyFileTest
{
protected:
    void SetUp() override
    {
        PropertyFileTest::SetUp();
        m_root = GamePropertyContainer::NewContainer("base");
        m_root->AddProperty(PropertyTestUtil::MakeValue<float>("speed", 1.5f), false, -1);
        m_root->AddProperty(PropertyTestUtil::MakeValue<bool>("alive", true), false, -1);
        m_root->AddProperty(PropertyTestUtil::MakeValue<Vantle::AsciiString>("name", Vantle::AsciiString("wyrm")), false, -1);
        m_root->AddProperty(PropertyTestUtil::MakeValue<Colour>("tint", Colour(0x80336699u)), false, -1);
        _GamePropertyPtr<GamePropertyEnum<PropertyTestUtil::TestLayer>> layer(
            new GamePropertyEnum<PropertyTestUtil::TestLayer>());
        layer->SetID("layer");
        layer->m_value = PropertyTestUtil::TESTLAYER_UI;
        m_root->AddProperty(layer, false, -1);
        m_ships = m_root->AddContainer("ships");
        m_ships->AddProperty(PropertyTestUtil::MakeValue<int>("keep", 1), false, -1);
        m_ships->SetCreateChildrenOfType("float");
        for (char const* id : {"a", "b"})
        {
            _GamePropertyPtr<GamePropertyBaseType<float>> entry = PropertyTestUtil::MakeValue<float>(id, id[0] == 'a' ? 1.0f : 2.0f);
            entry->SetRemovable(true);
            m_ships->AddProperty(entry, true, -1);
        }
        m_root->AddContainer("empty");
        GamePropertyPipe::SetUpGamePropertyPipe(m_root.Get());
        GamePropertyEditorRootController::SetView(&m_view);
    }

    void TearDown() override
    {
        GamePropertyEditorRootController::DestroySharedInstance();
        GamePropertyEditorRootController::SetView(nullptr);
        GamePropertyPipe::CloseGamePropertyPipe();
        m_ships = nullptr;
        m_root = nullptr;
        PropertyFileTest::TearDown();
    }

    /// Opens the editor on the root and gives its navigation controller.
    GamePropertyEditorRootController& Open()
    {
        AttachGamePropertyView();
        return *GamePropertyEditorRootController::SharedInstance();
    }

    static GamePropertyTableViewController* TopTable()
    {
        GamePropertyEditorScreen* top = GamePropertyEditorRootController::SharedInstance()->GetTopScreen();
        return top != nullptr && top->GetKind() == GamePropertyEditorScreen::SCREENKIND_TABLE
                   ? static_cast<GamePropertyTableViewController*>(top)
                   : nullptr;
    }

    /// The child row of the id in the top table, or -1.
    static int RowOf(char const* id)
    {
        GamePropertyTableViewController* table = TopTable();
        int const rows = table->GetNumberOfRowsInSection(GamePropertyTableViewController::SECTION_CHILDREN);
        for (int row = 0; row < rows; ++row)
        {
            if (table->PropForPath(GamePropertyTableViewController::SECTION_CHILDREN, row)->GetID().Equals(Vantle::AsciiString(id)))
            {
                return row;
            }
        }
        return -1;
    }

    static void RunQueued() { GamePropertyEditorRootController::SharedInstance()->RunQueued(); }

    RecordingView m_view;
    _GamePropertyPtr<GamePropertyContainer> m_root;
    _GamePropertyPtr<GamePropertyContainer> m_ships;
};

} // namespace EditorTestSupport
