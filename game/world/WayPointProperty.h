#pragma once

#include "core/base/WeakPtr.h"
#include "core/math/Vector2.h"
#include "properties/GamePropertyTemplate.h"

#include <vector>

class MapSectionProperties;

VANTLE_PROPERTY_CLASS_INTERMEDIATE(WayPointProperty, GamePropertyTemplate)
/// A waypoint of a section's file: a position relative to the section's centre and its links to
/// sibling waypoints by name. Its id is its name. While the editor changes a link, the link at
/// the other end follows, so edited links stay symmetric.
class WayPointProperty : public WayPointPropertyIntermediate
{
public:
    WayPointProperty();
    void SetupProperty() override;

    /// Sets "Position" and sends its value-change event.
    void SetPosition(_Vector2<float> const& position);
    _Vector2<float> const& GetPosition() const { return m_position; }
    GamePropertyContainer* GetLinks() const { return m_links.Get(); }
    /// The linked waypoints in link order, without duplicates; a destroyed one reads as null.
    std::vector<Vantle::WeakPtr<WayPointProperty>> const& GetResolvedLinks() const { return m_resolvedLinks; }
    /// Whether `other` is among the resolved links.
    bool IsResolvedLink(WayPointProperty const* other) const;

    /// Listeners of the "Links" container and of each link.
    void LinkAdded(GameProperty* link);
    void LinkChanged(GameProperty* link);
    void LinkRemoved(GameProperty* link);
    /// Removes the link back to this waypoint from the waypoint `link` names (its id).
    void CleanOtherEndOfLink(GameProperty* link);
    /// Resolves one link read from a file by its value; a name of no sibling resolves to nothing.
    static void LoadLink(MapSectionProperties* section, WayPointProperty* waypoint, GameProperty* link, bool flag);

private:
    /// The sibling waypoint of that name; null when there is none.
    WayPointProperty* FindSibling(Vantle::AsciiString const& name) const;
    void AddResolvedLink(WayPointProperty* other);
    void RemoveResolvedLink(WayPointProperty const* other);

    _Vector2<float> m_position;
    _GamePropertyPtr<GamePropertyContainer> m_links;
    std::vector<Vantle::WeakPtr<WayPointProperty>> m_resolvedLinks;
    /// Set while this waypoint changes links itself; changes arriving meanwhile are its own.
    bool m_editingLinks;
};
