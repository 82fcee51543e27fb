#pragma once

#include "core/base/Types.h"
#include "core/math/Colour.h"
#include "gamecore/EditorQuickButton.h"

namespace Vantle
{
namespace GameCore
{

namespace Editor
{
/// The next editor UID: 9 first, since 1 to 8 are reserved for built-in entities.
u64 GetNewEntityEditorUID();
} // namespace Editor

/// The editor-side record of an entity. Without an editor every entity shares one placeholder
/// header (`Create`), so a flag written through one entity reads the same through all of them.
class EntityHeader
{
public:
    EntityHeader();

    /// The shared placeholder header.
    static EntityHeader* Create();
    /// Does nothing: the placeholder lives until exit.
    static void Destroy(EntityHeader* header);

    /// Takes UIDs 1 to 8 only; any other value is ignored.
    void SetBuiltInEditorUID(u64 uid);
    u64 GetEditorUID() const { return m_editorUID; }
    /// The UID of the header this one was cloned from.
    u64 GetClonedFromUID() const { return m_clonedFromUID; }

    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    bool IsEditorVisible() const { return m_editorVisible; }
    void SetEditorVisible(bool visible) { m_editorVisible = visible; }
    bool IsUnsaved() const { return m_unsaved; }
    void SetUnsaved(bool unsaved) { m_unsaved = unsaved; }
    Editor::QuickButtons::Type GetQuickButtons() const { return m_quickButtons; }
    void SetQuickButtons(Editor::QuickButtons::Type quickButtons) { m_quickButtons = quickButtons; }
    bool IsExpanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    Colour const& GetEditorRowColour() const { return m_rowColour; }
    void SetEditorRowColour(Colour const& colour) { m_rowColour = colour; }
    Colour const& GetEditorSelectedRowColour() const { return m_selectedRowColour; }
    void SetEditorSelectedRowColour(Colour const& colour) { m_selectedRowColour = colour; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsChildSelected() const { return m_childSelected; }
    void SetChildSelected(bool childSelected) { m_childSelected = childSelected; }

    /// Copies the other header's editor state; the copy is dirty and unselected and remembers
    /// the other's UID, keeping its own.
    void CloneFrom(EntityHeader const& other);

private:
    u64 m_editorUID;
    bool m_dirty;
    bool m_editorVisible;
    /// Kept for editors; copied by `CloneFrom`, read by nothing here.
    u32 m_editorField;
    Colour m_rowColour;
    Colour m_selectedRowColour;
    bool m_unsaved;
    Editor::QuickButtons::Type m_quickButtons;
    bool m_expanded;
    u64 m_clonedFromUID;
    bool m_selected;
    bool m_childSelected;
};

} // namespace GameCore
} // namespace Vantle
