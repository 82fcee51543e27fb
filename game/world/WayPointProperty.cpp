/*
 * Keeps links between sibling waypoints two-way while they are edited, and turns link names into
 * weak pointers. A link's value is the name just chosen, while its id still names the waypoint it
 * was filed under before, so the id tells which neighbour to let go. A value change runs
 * LinkChanged, which detaches the old neighbour, refiles the link and builds the link back. An
 * editing flag on each waypoint stops the events these edits raise from starting another round.
 * Links read from a file go through LoadLink, which resolves one direction.
 */
#include "WayPointProperty.h"

#include "MapSectionProperties.h"
#include "WorldPropertyDeclare.h"

#include "game/base/GamePropertyDeclare.h"
#include "properties/editor/ChildrenNamePickerDelegate.h"

#include <algorithm>

VANTLE_PROPERTY_CLASS_REGISTER(WayPointProperty, GamePropertyTemplate)

namespace
{
namespace WayPointPropertyLocal
{
/// Sets a waypoint's editing flag for the life of the scope, and clears it after.
class EditingScope
{
public:
    explicit EditingScope(bool& flag) : m_flag(flag) { m_flag = true; }
    // Writes false rather than the earlier value, so two scopes over one flag must not nest: the
    // inner one would end the protection early.
    ~EditingScope() { m_flag = false; }
    EditingScope(EditingScope const&) = delete;
    EditingScope& operator=(EditingScope const&) = delete;

private:
    bool& m_flag;
};
} // namespace WayPointPropertyLocal
} // namespace

WayPointProperty::WayPointProperty() : m_editingLinks(false)
{
}

void WayPointProperty::SetupProperty()
{
    DeclareLinkedProperty(this, m_position, "Position", _Vector2<float>(0.0f, 0.0f));
    m_links = DeclareTypedContainer(this, "Links", "string");
    if (!m_links)
    {
        return;
    }
    m_links->GetOnPropertyAddedEvent().Add(GamePropertyContainer::ChildEvent::DelegateType(this, &WayPointProperty::LinkAdded));
    m_links->GetOnPropertyRemovedEvent().Add(
        GamePropertyContainer::ChildEvent::DelegateType(this, &WayPointProperty::LinkRemoved));
    // Links already in the container were added before the listener was, so they go through the
    // same handler by hand to get their name picker and change listener.
    for (int index = 0; index < m_links->GetSize(); ++index)
    {
        LinkAdded(m_links->GetChild(index).Get());
    }
}

void WayPointProperty::SetPosition(_Vector2<float> const& position)
{
    GameProperty* property = GetChild("Position").Get();
    GamePropertyBaseType<_Vector2<float>>* typed = static_cast<GamePropertyBaseType<_Vector2<float>>*>(
        GameProperty::TryCastTo(property, &GamePropertyBaseType<_Vector2<float>>::TypeInfo));
    // Without a "Position" property of this type there is nothing to send an event from, so the
    // member is written directly.
    if (typed == nullptr)
    {
        m_position = position;
        return;
    }
    typed->m_value = position;
    // The event writes the value into the linked member too.
    typed->SendValueChangeEvent(Vantle::AsciiString());
}

bool WayPointProperty::IsResolvedLink(WayPointProperty const* other) const
{
    // The null test matters because a destroyed waypoint's entry also reads as null and would
    // match a null argument.
    return other != nullptr && std::any_of(m_resolvedLinks.begin(), m_resolvedLinks.end(),
                                           [other](Vantle::WeakPtr<WayPointProperty> const& link) { return link.Get() == other; });
}

void WayPointProperty::LinkAdded(GameProperty* link)
{
    if (link == nullptr)
    {
        return;
    }
    GamePropertyContainer* siblings = GetParent();
    if (siblings != nullptr)
    {
        link->StringValues() =
            MakeChildrenNamePickerDelegate(_GamePropertyPtr<GamePropertyContainer>(siblings), 0, false, 0, false, false);
    }
    link->GetOnValueChangedEvent().Add(GameProperty::ValueChangedEvent::DelegateType(this, &WayPointProperty::LinkChanged));
}

void WayPointProperty::LinkChanged(GameProperty* link)
{
    if (m_editingLinks || link == nullptr || !m_links)
    {
        return;
    }
    Vantle::AsciiString const name = link->GetValueAsString();
    // A waypoint is not linked to itself: the old neighbour, still named by the id, is detached
    // and nothing new is linked.
    if (name == GetID())
    {
        CleanOtherEndOfLink(link);
        return;
    }
    if (m_links->FindChildIterator(name) < m_links->GetSize())
    {
        // No two links to one waypoint: the new one is emptied, and that change is ours.
        WayPointPropertyLocal::EditingScope editing(m_editingLinks);
        link->SetValueFromString(Vantle::AsciiString());
        return;
    }
    // Must come before ChangeChildID, because it finds the old neighbour by the link's id.
    // Changing a link from "A" to "B" removes this waypoint from A's links, then files the link
    // under "B" and adds a link back in B.
    CleanOtherEndOfLink(link);
    m_links->ChangeChildID(link->GetID(), name);
    WayPointProperty* other = FindSibling(name);
    if (other == nullptr)
    {
        return;
    }
    if (other->m_links)
    {
        // The flag is the other waypoint's, since it is that one's container that changes here.
        WayPointPropertyLocal::EditingScope editing(other->m_editingLinks);
        GamePropertyBaseType<Vantle::AsciiString>* back = new GamePropertyBaseType<Vantle::AsciiString>();
        back->SetID(GetID());
        back->m_value = GetID();
        other->m_links->AddProperty(_GamePropertyPtr<GameProperty>(back), true, -1);
        other->AddResolvedLink(this);
    }
    AddResolvedLink(other);
}

void WayPointProperty::LinkRemoved(GameProperty* link)
{
    CleanOtherEndOfLink(link);
}

void WayPointProperty::CleanOtherEndOfLink(GameProperty* link)
{
    if (m_editingLinks || link == nullptr)
    {
        return;
    }
    WayPointPropertyLocal::EditingScope editing(m_editingLinks);
    WayPointProperty* other = FindSibling(link->GetID());
    // A neighbour that was never resolved has no link back to undo and is left untouched.
    if (other == nullptr || !IsResolvedLink(other))
    {
        return;
    }
    {
        // Removing the link back can raise LinkRemoved on the other waypoint; with its flag set,
        // that call returns at once instead of coming back here.
        WayPointPropertyLocal::EditingScope otherEditing(other->m_editingLinks);
        if (other->m_links)
        {
            other->m_links->RemoveProperty(GetID());
        }
        other->RemoveResolvedLink(this);
    }
    RemoveResolvedLink(other);
}

void WayPointProperty::LoadLink(MapSectionProperties* section, WayPointProperty* waypoint, GameProperty* link, bool)
{
    if (waypoint == nullptr || link == nullptr)
    {
        return;
    }
    // Searches the given section's waypoints, or the parent's children when there is no section.
    // The link back is not created: the other direction resolves when the neighbour's own link is
    // loaded.
    GamePropertyContainer* siblings = section != nullptr ? section->m_waypoints.Get() : waypoint->GetParent();
    WayPointProperty* other = FindChildOfClass<WayPointProperty>(siblings, link->GetValueAsString());
    if (other != nullptr)
    {
        waypoint->AddResolvedLink(other);
    }
}

WayPointProperty* WayPointProperty::FindSibling(Vantle::AsciiString const& name) const
{
    return FindChildOfClass<WayPointProperty>(GetParent(), name);
}

void WayPointProperty::AddResolvedLink(WayPointProperty* other)
{
    if (other != nullptr && !IsResolvedLink(other))
    {
        m_resolvedLinks.push_back(Vantle::WeakPtr<WayPointProperty>(other));
    }
}

void WayPointProperty::RemoveResolvedLink(WayPointProperty const* other)
{
    m_resolvedLinks.erase(std::remove_if(m_resolvedLinks.begin(), m_resolvedLinks.end(),
                                         [other](Vantle::WeakPtr<WayPointProperty> const& link) { return link.Get() == other; }),
                          m_resolvedLinks.end());
}
