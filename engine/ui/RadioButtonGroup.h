#pragma once

#include "ui/UserInterfaceManager.h"

#include <vector>

namespace Vantle
{

/// The radio buttons that share one "groupId": at most one of them shows "checked". Members are
/// radio-button components that join and leave the group themselves; the group does not own them.
class UserInterfaceManager::RadioButtonGroup
{
public:
    explicit RadioButtonGroup(u32 groupId) : m_groupId(groupId), m_defaultMember(nullptr), m_selectedMember(nullptr) {}

    u32 GetGroupId() const { return m_groupId; }
    /// Joins the group (once); a default member that joins while another is selected takes the
    /// selection.
    void AddButton(Component* button);
    /// Leaves the group; default and selection are cleared, and chosen again only when the button
    /// was the default.
    void RemoveButton(Component* button);
    /// The default becomes the first member whose "isDefault" is true, else the first member.
    void ReSelectDefaultMember();
    /// Unchecks every other member in order, then checks this one.
    void SetCurrentlySelectedMember(Component* button);
    Component* GetDefaultMember() const { return m_defaultMember; }
    Component* GetSelectedMember() const { return m_selectedMember; }
    std::vector<Component*> const& GetMembers() const { return m_members; }

private:
    u32 m_groupId;
    /// Not owned: in the order they joined.
    std::vector<Component*> m_members;
    Component* m_defaultMember;
    Component* m_selectedMember;
};

} // namespace Vantle
