#pragma once

#include "core/text/AsciiString.h"

#include <vector>

class EntityManager;
class IEntityBuilder;

/// The game's builders in the order it sets them up: the order of every per-frame pass and of
/// the collision pass.
enum EntityBuilderOrder : int
{
    BUILDER_ORDER_ANIMATED_SPRITE = 1,
    BUILDER_ORDER_EXPLOSION = 2,
    BUILDER_ORDER_TRAIL = 3,
    BUILDER_ORDER_PROJECTILE = 4,
    BUILDER_ORDER_BUILDING = 5,
    BUILDER_ORDER_SNAKE_SEGMENT = 6,
    BUILDER_ORDER_SNAKE = 7,
    BUILDER_ORDER_ENEMY = 8,
    BUILDER_ORDER_DRONE = 9,
};

/// The table of the builders the game sets up. Each builder joins it from its own source with a
/// static `Entry`, so the table holds exactly the builders linked into the program.
class EntityBuilderSetup
{
public:
    /// Makes a new builder, which allocates its pool; the caller owns it.
    typedef IEntityBuilder* (*Factory)();

    struct Row
    {
        EntityBuilderOrder m_order;
        /// The type name the builder registers under.
        char const* m_typeName;
        Factory m_factory;
    };

    /// A row of the table, declared at namespace scope in the builder's source.
    class Entry
    {
    public:
        Entry(EntityBuilderOrder order, char const* typeName, Factory factory);
    };

    /// The rows in set-up order.
    static std::vector<Row> GetRows();
    /// Creates the table's builders in order and hands each to the manager right after creating
    /// it; returns how many were set up.
    static int SetUpBuilders(EntityManager& manager);

private:
    static std::vector<Row>& Rows();
};

/// A factory for the table: a new builder of class TBuilder.
template <typename TBuilder>
IEntityBuilder* MakeEntityBuilder()
{
    return new TBuilder();
}
