#include "EntityBuilderSetup.h"

#include "game/entities/EntityManager.h"
#include "game/entities/IEntityBuilder.h"

#include <algorithm>

EntityBuilderSetup::Entry::Entry(EntityBuilderOrder order, char const* typeName, Factory factory)
{
    Rows().push_back(Row{order, typeName, factory});
}

std::vector<EntityBuilderSetup::Row>& EntityBuilderSetup::Rows()
{
    // Built on first use: entries join from static objects of other sources.
    static std::vector<Row> s_rows;
    return s_rows;
}

std::vector<EntityBuilderSetup::Row> EntityBuilderSetup::GetRows()
{
    std::vector<Row> rows = Rows();
    // Static objects are made in link order; the table's order is the set-up order.
    std::stable_sort(rows.begin(), rows.end(), [](Row const& a, Row const& b) { return a.m_order < b.m_order; });
    return rows;
}

int EntityBuilderSetup::SetUpBuilders(EntityManager& manager)
{
    int count = 0;
    for (Row const& row : GetRows())
    {
        IEntityBuilder* builder = row.m_factory();
        if (builder == nullptr)
        {
            continue;
        }
        manager.AddBuilder(builder);
        ++count;
    }
    return count;
}
