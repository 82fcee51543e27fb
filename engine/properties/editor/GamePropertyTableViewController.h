#pragma once

#include "core/text/AsciiString.h"
#include "properties/GameProperty.h"
#include "properties/GamePropertyContainer.h"
#include "properties/editor/GamePropertyCell.h"
#include "properties/editor/GamePropertyEditorScreen.h"

#include <memory>
#include <vector>

class GamePropertyTableViewController;

/// The listener a table registers with its container's events; it keeps the table alive and
/// forwards each event to it.
class GamePropertyTableViewDelegate
{
public:
    explicit GamePropertyTableViewDelegate(GamePropertyTableViewController* table);

    void GamePropertyWasAdded(GameProperty* child);
    void GamePropertyWillBeRemoved(GameProperty* child);
    void IDDidChange(GameProperty* property, Vantle::AsciiString const& text);
    void ChildRepositioned(GameProperty* child, int from, int to);
    void CreationTypeChanged(Vantle::AsciiString const& type, GamePropertyContainer* container);

private:
    Vantle::SmartPtr<GamePropertyTableViewController> m_table;
};

/// The screen that shows one container: a "Functions" row, one property cell per child and a
/// creation row. It follows the container live through its events, opens child tables and
/// function lists, and where the container allows it creates, duplicates, removes and reorders
/// children.
class GamePropertyTableViewController : public GamePropertyEditorScreen
{
public:
    enum Section
    {
        SECTION_FUNCTIONS = 0,
        SECTION_CHILDREN = 1,
        SECTION_CREATION = 2,
        SECTION_COUNT = 3
    };
    enum BarButton
    {
        BARBUTTON_NONE,
        BARBUTTON_EDIT,
        BARBUTTON_DONE
    };
    enum EditingStyle
    {
        EDITINGSTYLE_DELETE,
        EDITINGSTYLE_INSERT
    };

    GamePropertyTableViewController();
    ~GamePropertyTableViewController() override;

    ScreenKind GetKind() const override { return SCREENKIND_TABLE; }
    void WillAppear() override;
    void DidAppear() override;
    void DidDisappear() override;

    /// Shows a container (null or another kind of property leaves the screen empty).
    void SetContainer(GameProperty* property);
    _GamePropertyPtr<GamePropertyContainer> const& GetContainer() const { return m_container; }

    int GetNumberOfRowsInSection(int section);
    /// The property of a row (children only, else null).
    GameProperty* PropForPath(int section, int row);
    /// The cell of a child row, made and bound on first use.
    GamePropertyCell* PropertyCellAtPath(int section, int row);
    /// The text of the "Functions" row and the creation row.
    Vantle::AsciiString GetRowText(int section) const;
    bool IsCreationRowSelectable() const { return m_creationSelectable; }
    BarButton GetBarButton() const { return m_barButton; }

    /// A tap on a row (or its accessory).
    void SelectRow(int section, int row);
    bool PushFunctionsForProperty(_GamePropertyPtr<GameProperty> const& property);
    void CreateNewProperty();

    void SetEditing(bool editing);
    bool IsEditing() const { return m_editing; }
    EditingStyle GetEditingStyle(int section, int row);
    bool CanEditRow(int section, int row);
    bool CanMoveRow(int section, int row);
    /// Removes the row's property when it is removable.
    void CommitDelete(int row);
    /// Duplicates the row's property right after it.
    void CommitInsert(int row);
    /// Where a row dragged from `sourceRow` may land for a proposed position (always a child row).
    int TargetRowForMove(int sourceRow, int proposedSection, int proposedRow);
    /// A finished move.
    void MoveRow(int fromRow, int toRow);
    /// The Done button: leaves editing mode, or closes the editor.
    void CloseView();

    void ResetAllVisible();
    /// Unbinds every cell and the container.
    void ClearAll();

    // The container's events.
    void PropertyAdded(GameProperty* child);
    void PropertyRemoved(GameProperty* child);
    void PropertyRepositioned(GameProperty* child, int from, int to);
    void PropertyCreationTypeChanged();
    void IdentifierChanged(GameProperty* property);

private:
    void SetupCreationCell();
    void AddListeners();
    void RemoveListeners();
    void Changed();
    bool IsRemovableRow(int row);

    _GamePropertyPtr<GamePropertyContainer> m_container;
    int m_numberOfChildren;
    /// Only compared, never followed.
    GameProperty* m_newlyCreatedProp;
    Vantle::AsciiString m_currentCreationType;
    std::unique_ptr<GamePropertyTableViewDelegate> m_containerDelegate;
    /// One cell per child row, in row order; null until the row is first shown.
    std::vector<GamePropertyCellPtr> m_cells;
    BarButton m_barButton;
    bool m_creationSelectable;
    bool m_editing;
};
