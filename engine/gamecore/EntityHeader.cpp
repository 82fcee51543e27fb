/*
 * Numbers editor headers and copies editor state between them. Each constructed header draws its
 * UID from one process-wide counter. `Create` builds nothing and hands out the shared placeholder,
 * which is why `Destroy` leaves its argument alone.
 */
#include "gamecore/EntityHeader.h"

#include "gamecore/EntityHeaderWrapper.h"

#include <atomic>

namespace Vantle
{
namespace GameCore
{

static const u64 kFirstEditorUID = 9;
static const u64 kFirstBuiltInEditorUID = 1;
static const u64 kLastBuiltInEditorUID = 8;
static const u32 kDefaultRowColour = 0xFF535353u;
static const u32 kDefaultSelectedRowColour = 0xFFCC872Cu;

u64 Editor::GetNewEntityEditorUID()
{
    static std::atomic<u64> s_nextUID{kFirstEditorUID};
    // Returns the value before the increment, so the first caller gets 9 and the next 10; being
    // atomic, it never gives two threads the same UID.
    return s_nextUID.fetch_add(1);
}

EntityHeader::EntityHeader()
    : m_editorUID(Editor::GetNewEntityEditorUID()), m_dirty(true), m_editorVisible(true), m_editorField(0),
      m_rowColour(kDefaultRowColour), m_selectedRowColour(kDefaultSelectedRowColour), m_unsaved(false),
      m_quickButtons(Editor::QuickButtons::QUICKBUTTONS_NONE), m_expanded(false), m_clonedFromUID(0),
      m_selected(false), m_childSelected(false)
{
}

EntityHeader* EntityHeader::Create()
{
    return EntityHeaderWrapperUtil::GetPlaceholderHeaderInstance();
}

void EntityHeader::Destroy(EntityHeader*)
{
}

void EntityHeader::SetBuiltInEditorUID(u64 uid)
{
    // Refusing 0 and 9 upwards keeps built-in UIDs apart from the counter's.
    if (uid < kFirstBuiltInEditorUID || uid > kLastBuiltInEditorUID)
        return;
    m_editorUID = uid;
}

void EntityHeader::CloneFrom(EntityHeader const& other)
{
    m_dirty = true;
    m_editorVisible = other.m_editorVisible;
    m_editorField = other.m_editorField;
    m_rowColour = other.m_rowColour;
    m_selectedRowColour = other.m_selectedRowColour;
    m_unsaved = other.m_unsaved;
    m_quickButtons = other.m_quickButtons;
    m_expanded = other.m_expanded;
    // Records the direct source, not the source's own origin: when 10 is cloned from 9 and 11 from
    // 10, header 11 stores 10.
    m_clonedFromUID = other.m_editorUID;
    m_selected = false;
    m_childSelected = false;
}

} // namespace GameCore
} // namespace Vantle
