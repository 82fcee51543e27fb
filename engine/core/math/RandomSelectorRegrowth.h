#pragma once

#include "core/base/Types.h"
#include "core/math/Random.h"

#include <vector>

/// Draws one item at a time from a weighted list. A drawn item's chance drops to zero and then
/// regrows by a fraction of its maximum per update, after a cooldown of a set number of updates.
/// Draws come from a private copy of the global generator, so they never consume its sequence.
class RandomSelectorRegrowth
{
public:
    struct ChanceItem
    {
        float m_maximumChance;
        float m_currentChance;
        /// Fraction of the maximum regained per update.
        float m_regrowth;
        /// Returned when the item is drawn.
        u32 m_id;
        /// Updates left before the item regrows again.
        i32 m_cooldown;
        /// A masked item takes no part in draws and does not regrow.
        bool m_masked;
    };

    RandomSelectorRegrowth();
    explicit RandomSelectorRegrowth(u32 cooldownCount);

    /// Removes every item and copies the global generator's state.
    void Init();
    /// Appends a copy; the total grows by its maximum chance.
    void AddItem(ChanceItem const& item);
    /// Init, then n full items of that regrowth with ids 0 .. n - 1.
    void SetSize(u32 count, float regrowth);
    /// Call before each SelectItem.
    void UpdateRegrowth();
    /// The drawn item's id; with a total of 0 the index of the first drawable item (or 0).
    u32 SelectItem();
    u32 GetNumUnMaskedSelections() const;

    u32 GetNumItems() const { return static_cast<u32>(m_items.size()); }
    /// Callers keep the index below GetNumItems.
    ChanceItem& GetItem(u32 index) { return m_items[index]; }
    /// The sum the next draw scales by.
    float GetTotalChance() const { return m_totalChance; }

private:
    std::vector<ChanceItem> m_items;
    float m_totalChance;
    u32 m_cooldownCount;
    Math::Random m_random;
};
