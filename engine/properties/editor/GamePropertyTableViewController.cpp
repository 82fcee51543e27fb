/*
 * Shows one container as an editable table and keeps its rows in step while the container changes.
 * Creating, duplicating, deleting and moving act on the container rather than on the cells; its
 * events come back through the listener, which adjusts the row count and m_cells before Changed
 * notifies the navigation controller. The table owns its listener and the listener holds a
 * reference to the table, so SetContainer(nullptr), reached through ClearAll, is what breaks that
 * cycle. Rows are counted lazily: a count of -1 means m_cells has not been sized for the current
 * container.
 */
#include "properties/editor/GamePropertyTableViewController.h"

#include "core/base/ConsoleLog.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "properties/editor/GamePropertyEditorRootController.h"
#include "properties/editor/GamePropertyFunctionSelector.h"

#include <cstdio>

namespace
{
namespace GamePropertyTableViewControllerLocal
{
char const* const kFunctionsText = "Functions";
char const* const kNewPrefix = "new ";
char const* const kNewBase = "new";
char const* const kIdSeparator = " ";
char const* const kMoveLogFormat = "Wants to move %i,%i to %i,%i. Only allowing %i";
const size_t kLogLineCapacity = 128;
} // namespace GamePropertyTableViewControllerLocal
} // namespace

GamePropertyTableViewDelegate::GamePropertyTableViewDelegate(GamePropertyTableViewController* table) : m_table(table) {}

void GamePropertyTableViewDelegate::GamePropertyWasAdded(GameProperty* child)
{
    m_table->PropertyAdded(child);
}

// PropertyRemoved looks up the child's index to find its cell, so this event has to arrive while
// the child still has its place in the parent.
void GamePropertyTableViewDelegate::GamePropertyWillBeRemoved(GameProperty* child)
{
    m_table->PropertyRemoved(child);
}

void GamePropertyTableViewDelegate::IDDidChange(GameProperty* property, Vantle::AsciiString const&)
{
    m_table->IdentifierChanged(property);
}

void GamePropertyTableViewDelegate::ChildRepositioned(GameProperty* child, int from, int to)
{
    m_table->PropertyRepositioned(child, from, to);
}

// The arguments are dropped because the table reads the current type from its own container and
// compares it with the one it stored.
void GamePropertyTableViewDelegate::CreationTypeChanged(Vantle::AsciiString const&, GamePropertyContainer*)
{
    m_table->PropertyCreationTypeChanged();
}

GamePropertyTableViewController::GamePropertyTableViewController()
    : m_container(),
      m_numberOfChildren(-1),
      m_newlyCreatedProp(nullptr),
      m_currentCreationType(),
      m_containerDelegate(),
      m_cells(),
      m_barButton(BARBUTTON_NONE),
      m_creationSelectable(false),
      m_editing(false)
{
}

// Unbinds the cells in case one outlives the table through another reference. Handlers are not
// removed here: a live listener holds a reference to the table, so the last reference can go only
// after SetContainer has dropped the listener.
GamePropertyTableViewController::~GamePropertyTableViewController()
{
    for (GamePropertyCellPtr const& cell : m_cells)
    {
        if (cell)
        {
            cell->SetProperty(nullptr);
        }
    }
}

// Has to mirror RemoveListeners. A handler added here without its counterpart there would leave
// the container calling into a deleted listener once the table moves to another container.
void GamePropertyTableViewController::AddListeners()
{
    typedef GamePropertyTableViewDelegate D;
    D* listener = m_containerDelegate.get();
    m_container->GetOnPropertyAddedEvent().Add(GamePropertyContainer::ChildEvent::DelegateType(listener, &D::GamePropertyWasAdded));
    m_container->GetOnPropertyRemovedEvent().Add(
        GamePropertyContainer::ChildEvent::DelegateType(listener, &D::GamePropertyWillBeRemoved));
    m_container->GetOnIdentifierDidChangeEvent().Add(GameProperty::IdentifierEvent::DelegateType(listener, &D::IDDidChange));
    m_container->GetOnPropertyRepositionedEvent().Add(
        GamePropertyContainer::RepositionedEvent::DelegateType(listener, &D::ChildRepositioned));
    m_container->GetOnCreationTypeChangedEvent().Add(
        GamePropertyContainer::CreationTypeChangedEvent::DelegateType(listener, &D::CreationTypeChanged));
}

void GamePropertyTableViewController::RemoveListeners()
{
    typedef GamePropertyTableViewDelegate D;
    D* listener = m_containerDelegate.get();
    m_container->GetOnPropertyAddedEvent().Remove(GamePropertyContainer::ChildEvent::DelegateType(listener, &D::GamePropertyWasAdded));
    m_container->GetOnPropertyRemovedEvent().Remove(
        GamePropertyContainer::ChildEvent::DelegateType(listener, &D::GamePropertyWillBeRemoved));
    m_container->GetOnIdentifierDidChangeEvent().Remove(
        GameProperty::IdentifierEvent::DelegateType(listener, &D::IDDidChange));
    m_container->GetOnPropertyRepositionedEvent().Remove(
        GamePropertyContainer::RepositionedEvent::DelegateType(listener, &D::ChildRepositioned));
    m_container->GetOnCreationTypeChangedEvent().Remove(
        GamePropertyContainer::CreationTypeChangedEvent::DelegateType(listener, &D::CreationTypeChanged));
}

// Rebinds the table in a fixed order: cells are unbound, the handlers leave the old container, the
// listener is deleted, and then the new container is taken. Passing the container already shown
// changes nothing, while null runs the whole teardown and stops before any new listener is made.
void GamePropertyTableViewController::SetContainer(GameProperty* property)
{
    if (property == m_container.Get() && property != nullptr)
    {
        return;
    }
    // Keep this screen alive while its listener object (which holds it) goes.
    Vantle::SmartPtr<GamePropertyTableViewController> const self(this);
    m_numberOfChildren = -1;
    for (GamePropertyCellPtr const& cell : m_cells)
    {
        if (cell)
        {
            cell->SetProperty(nullptr);
        }
    }
    m_cells.clear();
    // The handlers are built from the listener's address, so they must come off before the reset
    // below deletes it, and while m_container still refers to the old container.
    if (m_container && m_containerDelegate)
    {
        RemoveListeners();
    }
    m_containerDelegate.reset();
    // TryCastTo tests the type at run time, which is what makes the static_cast valid.
    m_container = static_cast<GamePropertyContainer*>(GameProperty::TryCastTo(property, &GamePropertyContainer::TypeInfo));
    if (!m_container)
    {
        return;
    }
    m_containerDelegate.reset(new GamePropertyTableViewDelegate(this));
    AddListeners();
    m_title = IDForBaseProp(m_container.Get());
    m_currentCreationType = m_container->CreatesChildrenOfType();
    SetupCreationCell();
}

// The first call for the children section reads the container's size and makes that many null
// cells, so the count and m_cells start out equal. Later calls return the stored count, which
// PropertyAdded and PropertyRemoved keep current. The other two sections have their single row
// even without a container.
int GamePropertyTableViewController::GetNumberOfRowsInSection(int section)
{
    if (section != SECTION_CHILDREN)
    {
        return section == SECTION_FUNCTIONS || section == SECTION_CREATION ? 1 : 0;
    }
    if (!m_container)
    {
        return 0;
    }
    if (m_numberOfChildren < 0)
    {
        m_numberOfChildren = m_container->GetSize();
        m_cells.assign(static_cast<size_t>(m_numberOfChildren), GamePropertyCellPtr());
    }
    return m_numberOfChildren;
}

GameProperty* GamePropertyTableViewController::PropForPath(int section, int row)
{
    if (section != SECTION_CHILDREN || !m_container)
    {
        return nullptr;
    }
    return m_container->GetChild(row).Get();
}

GamePropertyCell* GamePropertyTableViewController::PropertyCellAtPath(int section, int row)
{
    // Asking for the row count also sizes m_cells on first use, so the row has a slot by the time
    // it is indexed below.
    if (section != SECTION_CHILDREN || row < 0 || row >= GetNumberOfRowsInSection(SECTION_CHILDREN))
    {
        return nullptr;
    }
    GamePropertyCellPtr& cell = m_cells[static_cast<size_t>(row)];
    if (!cell)
    {
        cell = new GamePropertyCell();
        GameProperty* property = PropForPath(section, row);
        cell->SetEditing(m_editing);
        // The editing state and the keyboard flag are set before SetProperty, so they are in place
        // when the cell binds. The flag goes to the property last stored by CreateNewProperty or
        // CommitInsert.
        if (property != nullptr && property == m_newlyCreatedProp)
        {
            cell->SetShowNewKeyboard(true);
        }
        cell->SetProperty(property);
    }
    return cell.Get();
}

Vantle::AsciiString GamePropertyTableViewController::GetRowText(int section) const
{
    using namespace GamePropertyTableViewControllerLocal;
    if (section == SECTION_FUNCTIONS)
    {
        return Vantle::AsciiString(kFunctionsText);
    }
    if (section == SECTION_CREATION && m_container && m_container->CanCreateChildrenInEditor())
    {
        Vantle::AsciiString text(kNewPrefix);
        text.Append(m_container->CreatesChildrenOfType());
        return text;
    }
    return Vantle::AsciiString();
}

// Whether the container can create children decides both values: if so, the creation row can be
// tapped and the button is Edit; otherwise the row is inert and the button is Done.
void GamePropertyTableViewController::SetupCreationCell()
{
    m_creationSelectable = m_container && m_container->CanCreateChildrenInEditor();
    m_barButton = m_creationSelectable ? BARBUTTON_EDIT : BARBUTTON_DONE;
}

void GamePropertyTableViewController::Changed()
{
    if (m_navigationController != nullptr)
    {
        m_navigationController->NotifyChanged();
    }
}

bool GamePropertyTableViewController::PushFunctionsForProperty(_GamePropertyPtr<GameProperty> const& property)
{
    if (!property || m_navigationController == nullptr)
    {
        return false;
    }
    m_navigationController->PushScreen(GamePropertyEditorScreenPtr(new GamePropertyFunctionSelector(property)));
    return true;
}

void GamePropertyTableViewController::CreateNewProperty()
{
    using namespace GamePropertyTableViewControllerLocal;
    if (!m_container || !m_container->CanCreateChildrenInEditor())
    {
        return;
    }
    GamePropertyManager* manager = GameProperty::GetManager();
    if (manager == nullptr)
    {
        return;
    }
    // A creation type the manager does not know creates nothing.
    _GamePropertyPtr<GameProperty> created = manager->CreateGamePropertyOfType(m_container->CreatesChildrenOfType()._GetPtr());
    if (!created)
    {
        return;
    }
    // The ID is set before the child joins the container, so handlers of the added event already
    // see it.
    created->SetID(m_container->GetIndividualID(Vantle::AsciiString(kNewBase), Vantle::AsciiString(kIdSeparator),
                                                 Vantle::AsciiString(), false));
    // Stored before AddProperty because the added event can refresh the table within that call,
    // and PropertyCellAtPath needs the pointer by then to recognise the new child.
    m_newlyCreatedProp = created.Get();
    m_container->AddProperty(created, true, -1);
}

void GamePropertyTableViewController::SelectRow(int section, int row)
{
    if (!m_container)
    {
        return;
    }
    if (section == SECTION_CREATION)
    {
        CreateNewProperty();
        return;
    }
    if (section == SECTION_FUNCTIONS)
    {
        PushFunctionsForProperty(_GamePropertyPtr<GameProperty>(m_container.Get()));
        return;
    }
    _GamePropertyPtr<GameProperty> const property(PropForPath(section, row));
    if (!property)
    {
        return;
    }
    GameProperty* asContainer = GameProperty::TryCastTo(property.Get(), &GamePropertyContainer::TypeInfo);
    GamePropertyContainer* child = static_cast<GamePropertyContainer*>(asContainer);
    // A child container opens as a table when it has children or can create some. An empty one
    // that can create none has nothing to list, so it gets its function list, as a plain property
    // does.
    if (child != nullptr && (child->GetSize() > 0 || child->CanCreateChildrenInEditor()) && m_navigationController != nullptr)
    {
        m_navigationController->PushContainer(_GamePropertyPtr<GamePropertyContainer>(child));
        return;
    }
    PushFunctionsForProperty(property);
}

// Updates the cells made so far; a cell made later takes m_editing in PropertyCellAtPath.
void GamePropertyTableViewController::SetEditing(bool editing)
{
    m_editing = editing;
    for (GamePropertyCellPtr const& cell : m_cells)
    {
        if (cell)
        {
            cell->SetEditing(editing);
        }
    }
    Changed();
}

bool GamePropertyTableViewController::IsRemovableRow(int row)
{
    GameProperty* property = PropForPath(SECTION_CHILDREN, row);
    return property != nullptr && property->GetRemovable();
}

// EDITINGSTYLE_DELETE is also the answer for rows that cannot be edited, so it does not by itself
// mean that a row may be deleted; CanEditRow decides that.
GamePropertyTableViewController::EditingStyle GamePropertyTableViewController::GetEditingStyle(int section, int row)
{
    return section == SECTION_CHILDREN && m_editing && IsRemovableRow(row) ? EDITINGSTYLE_INSERT : EDITINGSTYLE_DELETE;
}

bool GamePropertyTableViewController::CanEditRow(int section, int row)
{
    return section == SECTION_CHILDREN && (GetEditingStyle(section, row) == EDITINGSTYLE_INSERT || IsRemovableRow(row));
}

bool GamePropertyTableViewController::CanMoveRow(int section, int row)
{
    return section == SECTION_CHILDREN && IsRemovableRow(row);
}

void GamePropertyTableViewController::CommitDelete(int row)
{
    GameProperty* property = PropForPath(SECTION_CHILDREN, row);
    if (property != nullptr && property->GetRemovable())
    {
        // The parent may hold the last other reference, so this one keeps the property alive until
        // RemoveFromParent has returned.
        _GamePropertyPtr<GameProperty> const keep(property);
        property->RemoveFromParent();
    }
}

// A property found by PropForPath implies a container, which is why m_container is used without
// its own check. The copy gets an individual ID from that container before it is added, and the
// new cell appears through PropertyAdded.
void GamePropertyTableViewController::CommitInsert(int row)
{
    using namespace GamePropertyTableViewControllerLocal;
    GameProperty* property = PropForPath(SECTION_CHILDREN, row);
    if (property == nullptr || !property->GetRemovable())
    {
        return;
    }
    Vantle::AsciiString const id = m_container->GetIndividualID(property->GetID(), Vantle::AsciiString(kIdSeparator),
                                                                 Vantle::AsciiString(), false);
    _GamePropertyPtr<GameProperty> copy = property->Clone(m_container.Get(), id._GetPtr());
    if (!copy)
    {
        return;
    }
    m_newlyCreatedProp = copy.Get();
    // The index comes from the original's current place: duplicating the child at index 2 asks for
    // index 3, directly after it.
    m_container->AddProperty(copy, true, property->GetIndexInsideParent() + 1);
}

// Steers a drag to the first removable child at or after the proposed row. With children 0 and 1
// fixed and 2 removable, a proposal of row 0 gives 2. If the search finds no removable child, the
// proposed row is returned unchanged.
int GamePropertyTableViewController::TargetRowForMove(int sourceRow, int proposedSection, int proposedRow)
{
    using namespace GamePropertyTableViewControllerLocal;
    int allowed = proposedRow;
    if (proposedSection == SECTION_CREATION)
    {
        // Dropping on the creation row means the end of the list: with 5 children the result is
        // row 4.
        allowed = m_numberOfChildren - 1;
    }
    else if (m_container)
    {
        GameProperty* search = proposedSection == SECTION_CHILDREN ? PropForPath(SECTION_CHILDREN, proposedRow) : nullptr;
        // A proposal in the functions section, or a row without a property, starts the search from
        // the first child.
        if (search == nullptr)
        {
            search = m_container->GetChild(0).Get();
        }
        for (; search != nullptr; search = search->GetNextSibling(1))
        {
            if (search->GetRemovable())
            {
                allowed = search->GetIndexInsideParent();
                break;
            }
        }
    }
    char line[kLogLineCapacity];
    std::snprintf(line, sizeof(line), kMoveLogFormat, sourceRow, static_cast<int>(SECTION_CHILDREN), proposedRow,
                  proposedSection, allowed);
    Vantle::ConsoleLog::WriteLine(line);
    return allowed;
}

// Leaves m_cells alone; the cell moves in PropertyRepositioned when the container reports the
// change.
void GamePropertyTableViewController::MoveRow(int fromRow, int toRow)
{
    GameProperty* property = PropForPath(SECTION_CHILDREN, fromRow);
    if (property != nullptr && property->GetRemovable())
    {
        m_container->RepositionChild(_GamePropertyPtr<GameProperty>(property), toRow);
    }
}

// Works in two stages: while editing, the first press just leaves editing mode, and a further
// press closes the editor.
void GamePropertyTableViewController::CloseView()
{
    if (m_editing)
    {
        SetEditing(false);
        return;
    }
    GamePropertyEditorRootController* controller = GamePropertyEditorRootController::SharedInstance();
    if (controller != nullptr)
    {
        controller->Close();
    }
}

void GamePropertyTableViewController::ResetAllVisible()
{
    if (!m_container)
    {
        return;
    }
    for (GamePropertyCellPtr const& cell : m_cells)
    {
        if (cell)
        {
            cell->PropertyChanged();
        }
    }
}

void GamePropertyTableViewController::ClearAll()
{
    SetContainer(nullptr);
}

void GamePropertyTableViewController::PropertyAdded(GameProperty* child)
{
    // With no count yet there is nothing to adjust, so the size is taken whole from the container
    // instead of being raised by one.
    if (m_numberOfChildren < 0)
    {
        GetNumberOfRowsInSection(SECTION_CHILDREN);
        Changed();
        return;
    }
    int const index = child->GetIndexInsideParent();
    ++m_numberOfChildren;
    // An index equal to the size is allowed here, since it appends. The null slot pushes later
    // cells down one row and is filled when the row is first shown.
    if (index >= 0 && static_cast<size_t>(index) <= m_cells.size())
    {
        m_cells.insert(m_cells.begin() + index, GamePropertyCellPtr());
    }
    Changed();
}

// An uncounted table needs no update, because the next count reads the container afresh. Otherwise
// the cell is unbound before it is erased, so a cell still referenced elsewhere lets go of the
// property.
void GamePropertyTableViewController::PropertyRemoved(GameProperty* child)
{
    if (m_numberOfChildren < 0)
    {
        return;
    }
    int const index = child->GetIndexInsideParent();
    --m_numberOfChildren;
    if (index >= 0 && static_cast<size_t>(index) < m_cells.size())
    {
        if (m_cells[static_cast<size_t>(index)])
        {
            m_cells[static_cast<size_t>(index)]->SetProperty(nullptr);
        }
        m_cells.erase(m_cells.begin() + index);
    }
    Changed();
}

// The target index counts rows after the moved cell has been taken out. Moving 0 to 2 in A B C D
// first leaves B C D, then gives B C A D. The cell itself is kept, so its binding and state move
// with it.
void GamePropertyTableViewController::PropertyRepositioned(GameProperty*, int from, int to)
{
    int const size = static_cast<int>(m_cells.size());
    if (from < 0 || to < 0 || from >= size || to >= size)
    {
        return;
    }
    GamePropertyCellPtr const moved = m_cells[static_cast<size_t>(from)];
    m_cells.erase(m_cells.begin() + from);
    m_cells.insert(m_cells.begin() + to, moved);
    Changed();
}

void GamePropertyTableViewController::PropertyCreationTypeChanged()
{
    // Comparing with the stored type avoids a needless refresh when the event reports the type
    // already shown.
    if (!m_container || m_container->CreatesChildrenOfType().Equals(m_currentCreationType))
    {
        return;
    }
    SetupCreationCell();
    m_currentCreationType = m_container->CreatesChildrenOfType();
    Changed();
}

void GamePropertyTableViewController::IdentifierChanged(GameProperty* property)
{
    m_title = IDForBaseProp(property);
    Changed();
}

void GamePropertyTableViewController::WillAppear()
{
    ResetAllVisible();
}

void GamePropertyTableViewController::DidAppear()
{
    if (!m_container)
    {
        return;
    }
    // A negative index marks a container that no longer sits in a parent, for instance one removed
    // while another screen covered this table. The root container is excepted, since it can be
    // without a parent and still be valid to show.
    if (m_container->GetIndexInsideParent() < 0 && m_navigationController != nullptr &&
        m_container.Get() != m_navigationController->GetRootContainer().Get())
    {
        m_navigationController->PopContainer();
        return;
    }
    m_title = IDForBaseProp(m_container.Get());
}

void GamePropertyTableViewController::DidDisappear()
{
    // A table merely covered by another screen is still on the stack and stays bound for its
    // return. Once popped it is cleared, which also releases the reference its listener holds on
    // it.
    if (m_navigationController != nullptr && !m_navigationController->IsOnStack(this))
    {
        ClearAll();
    }
}
