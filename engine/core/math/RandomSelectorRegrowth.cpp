/*
 * Keeps a weighted list whose total is rebuilt by UpdateRegrowth and then used by SelectItem to
 * scale one random number. SelectItem walks the list until the running sum of chances passes that
 * target, then empties the drawn item and starts its cooldown. AddItem counts an item at its
 * maximum, so for an item added partly grown the total is right only after the next update.
 */
#include "core/math/RandomSelectorRegrowth.h"

// A drawn item sits out this many updates unless the caller asks for another count.
static const u32 kDefaultCooldownCount = 1;

RandomSelectorRegrowth::RandomSelectorRegrowth() : RandomSelectorRegrowth(kDefaultCooldownCount)
{
}

RandomSelectorRegrowth::RandomSelectorRegrowth(u32 cooldownCount)
    : m_totalChance(0.0f), m_cooldownCount(cooldownCount), m_random(Math::g_random)
{
    Init();
}

void RandomSelectorRegrowth::Init()
{
    m_items.clear();
    // Copying does not step the global generator, so two selectors set up with no global draw in
    // between follow the same sequence.
    m_random = Math::g_random;
    m_totalChance = 0.0f;
}

void RandomSelectorRegrowth::AddItem(ChanceItem const& item)
{
    m_items.push_back(item);
    m_totalChance += item.m_maximumChance;
}

void RandomSelectorRegrowth::SetSize(u32 count, float regrowth)
{
    Init();
    m_items.reserve(count);
    for (u32 index = 0; index < count; ++index)
    {
        AddItem(ChanceItem{1.0f, 1.0f, regrowth, index, 0, false});
    }
}

void RandomSelectorRegrowth::UpdateRegrowth()
{
    m_totalChance = 0.0f;
    for (ChanceItem& item : m_items)
    {
        if (item.m_cooldown > 0)
        {
            // With a cooldown of 1, the first update after a draw only counts down and the second
            // regrows.
            --item.m_cooldown;
            continue;
        }
        if (item.m_masked)
        {
            continue;
        }
        float const grown = item.m_currentChance + item.m_regrowth * item.m_maximumChance;
        item.m_currentChance = grown > 0.0f ? (grown < item.m_maximumChance ? grown : item.m_maximumChance) : 0.0f;
        m_totalChance += item.m_currentChance;
    }
}

u32 RandomSelectorRegrowth::SelectItem()
{
    if (m_totalChance == 0.0f)
    {
        for (size_t index = 0; index < m_items.size(); ++index)
        {
            if (!m_items[index].m_masked && m_items[index].m_maximumChance > 0.0f)
            {
                return static_cast<u32>(index);
            }
        }
        return 0;
    }
    float const target = m_totalChance * m_random.NextUnit();
    float runningSum = 0.0f;
    for (ChanceItem& item : m_items)
    {
        if (!item.m_masked)
        {
            runningSum += item.m_currentChance;
        }
        // Strictly less, so an item that adds nothing to the sum cannot be drawn. Chances 1, 1, 2
        // and a unit draw of 0.3 give target 1.2, which picks the second.
        if (target < runningSum)
        {
            m_totalChance -= item.m_currentChance;
            item.m_currentChance = 0.0f;
            item.m_cooldown = static_cast<i32>(m_cooldownCount);
            return item.m_id;
        }
    }
    // Reached only through rounding or a stale total.
    return 0;
}

u32 RandomSelectorRegrowth::GetNumUnMaskedSelections() const
{
    u32 count = 0;
    for (ChanceItem const& item : m_items)
    {
        if (!item.m_masked)
        {
            ++count;
        }
    }
    return count;
}
