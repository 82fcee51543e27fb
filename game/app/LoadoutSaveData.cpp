/*
 * Forwards the loadout's reads and writes straight to the player's save data, keeping no copy.
 */
#include "LoadoutSaveData.h"

#include "game/world/PlayerSaveData.h"

u32 LoadoutSaveData::GetGadgetEquipped(int slot) const
{
    return m_player.GetGadgetEquipped(slot);
}

void LoadoutSaveData::SetGadgetEquipped(int slot, Vantle::AsciiString const& id)
{
    // Equipping passes the id's text, though reading the slot back gives a u32 instead.
    m_player.SetGadgetEquipped(slot, id._GetPtr());
}

u32 LoadoutSaveData::GetWeaponEquipped(int colour) const
{
    return m_player.GetWeaponEquipped(colour);
}

void LoadoutSaveData::SetWeaponEquipped(int colour, Vantle::AsciiString const& id)
{
    m_player.SetWeaponEquipped(colour, id._GetPtr());
}

bool LoadoutSaveData::IsHintDisplayed(u32 hintHash) const
{
    return m_player.IsHintDisplayed(hintHash);
}
