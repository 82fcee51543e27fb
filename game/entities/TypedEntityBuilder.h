#pragma once

#include "core/base/ConsoleLog.h"
#include "game/entities/BaseEntityBuilder.h"

#include <memory>
#include <vector>

/// A builder over entity class T: makes the entities and owns the pool blocks they live in. A
/// type that needs more (its own collision lists, settings, per-frame work) derives its own
/// `Builder` from this.
template <typename T>
class TypedEntityBuilder : public BaseEntityBuilder
{
public:
    /// Allocates the first block of `poolSize` entities at once.
    TypedEntityBuilder(Vantle::AsciiString const& typeName, Vantle::AsciiString const& propertyTypeName, int poolSize,
                       int growth)
        : BaseEntityBuilder(typeName, propertyTypeName, poolSize, growth)
    {
        // A developer's note: it goes to the debug log, which --verbose shows.
        Vantle::ConsoleLog::WriteDebugLine("Created builder T");
        if (poolSize > 0)
        {
            AddToPool(poolSize);
        }
    }

    /// Takes every pooled and active entity off the lists before its block is freed.
    ~TypedEntityBuilder() override
    {
        for (Block& block : m_blocks)
        {
            for (int index = block.m_count - 1; index >= 0; --index)
            {
                Remove(&block.m_entities[index]);
            }
            block.m_entities.reset();
        }
        m_blocks.clear();
    }

    IEntity* NewEntity() override { return new T(); }
    IEntity* NewEntityArray(int n) override { return new T[n]; }

    /// One block of n entities onto the pool, from the last element to the first, so the first
    /// `Create` after a fresh block takes the block's last element.
    void AddToPool(int n) override
    {
        if (n <= 0)
        {
            return;
        }
        Block block;
        block.m_entities.reset(new T[n]);
        block.m_count = n;
        block.m_builder = this;
        for (int index = n - 1; index >= 0; --index)
        {
            AddToInactive(&block.m_entities[index]);
        }
        m_blocks.push_back(std::move(block));
    }

    /// The number of entities in all blocks.
    int GetPoolCapacity() const
    {
        int total = 0;
        for (Block const& block : m_blocks)
        {
            total += block.m_count;
        }
        return total;
    }

private:
    /// A contiguous run of entities; freed only with the builder.
    struct Block
    {
        std::unique_ptr<T[]> m_entities;
        int m_count = 0;
        /// Not owning: the builder that owns the block.
        TypedEntityBuilder* m_builder = nullptr;
    };

    std::vector<Block> m_blocks;
};
