/*
 * Keeps two process-wide lists, the tables with their listers and the names of links whose calls
 * were skipped. Unset runs the listers anew on each call, so its answer shows the links as they
 * stand at that moment. Skipped names gather until ClearSkipped empties the list.
 */
#include "LinkCheck.h"

#include "core/base/ConsoleLog.h"

#include <algorithm>

namespace
{
namespace LinkCheckLocal
{
struct Table
{
    // Kept as a pointer, not a copy: the text must outlive the table list.
    char const* m_name;
    LinkCheck::UnsetLister m_lister;
};

// Function-local statics: tables register from static objects of other files, in any order.
std::vector<Table>& Tables()
{
    static std::vector<Table> s_tables;
    return s_tables;
}

std::vector<std::string>& Skipped()
{
    static std::vector<std::string> s_skipped;
    return s_skipped;
}
} // namespace LinkCheckLocal
} // namespace

void LinkCheck::Register(char const* table, UnsetLister lister)
{
    LinkCheckLocal::Tables().push_back({table, lister});
}

std::vector<std::string> LinkCheck::Unset()
{
    std::vector<std::string> unset;
    for (LinkCheckLocal::Table const& table : LinkCheckLocal::Tables())
    {
        table.m_lister(unset);
    }
    return unset;
}

void LinkCheck::Skipped(char const* link)
{
    std::vector<std::string>& skipped = LinkCheckLocal::Skipped();
    // Compared by text. A repeated name stops here without a log line; after ClearSkipped it is
    // logged again.
    if (std::find(skipped.begin(), skipped.end(), link) != skipped.end())
    {
        return;
    }
    skipped.emplace_back(link);
    Vantle::ConsoleLog::WriteDebugLine(std::string("a call through the empty link ") + link + " was skipped");
}

std::vector<std::string> const& LinkCheck::SkippedLinks()
{
    // The live list, not a copy: later reports and ClearSkipped change what the caller holds.
    return LinkCheckLocal::Skipped();
}

void LinkCheck::ClearSkipped()
{
    LinkCheckLocal::Skipped().clear();
}
