#pragma once

#include <string>
#include <vector>

/// The game's links from a lower area to a higher one (tables of function pointers, delegates the
/// owner above lends) are set by that owner when the game or a fight starts. A link left empty
/// makes its step silently do nothing, so every table lists its empty links here and every call
/// skipped through an empty link is reported, once per link, in the debug log. Main thread only.
namespace LinkCheck
{
/// Appends "Table.m_field" for every empty link of one table.
typedef void (*UnsetLister)(std::vector<std::string>& unset);

/// Makes a table's empty links known to `Unset`; tables register through a static `Registration`.
void Register(char const* table, UnsetLister lister);

/// Every empty link of every registered table, as "Table.m_field", in registration order.
std::vector<std::string> Unset();

/// A call through the named link ("CombatLinks.m_head") was skipped because it is empty: the first
/// time for that name, one line in the debug log.
void Skipped(char const* link);

/// The links reported by `Skipped` since the start or the last `ClearSkipped`.
std::vector<std::string> const& SkippedLinks();
void ClearSkipped();

/// True when the link is set; otherwise reports the skipped call and answers false.
template <typename Link>
bool IsSet(Link const& link, char const* name)
{
    if (link)
    {
        return true;
    }
    Skipped(name);
    return false;
}

/// Registers a table's lister while the program starts.
struct Registration
{
    Registration(char const* table, UnsetLister lister) { Register(table, lister); }
};
} // namespace LinkCheck

/// Inside an `UnsetLister`: appends "Table.field" when `table.field` is empty.
#define LINKCHECK_FIELD(unset, table, name, field)                                                                     \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(table).field)                                                                                            \
        {                                                                                                              \
            (unset).push_back(std::string(name) + "." #field);                                                        \
        }                                                                                                              \
    } while (false)
