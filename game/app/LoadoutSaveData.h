#pragma once

#include "game/store/ILoadoutSaveData.h"

class PlayerSaveData;

/// The loadout's record in the player's save data: what the loadout equips is kept in the save
/// file, and the loadout is restored from it when the save is read.
class LoadoutSaveData : public ILoadoutSaveData
{
public:
    /// Not owned: the game's save keeps the player data for the game's whole life.
    explicit LoadoutSaveData(PlayerSaveData& player) : m_player(player) {}

    u32 GetGadgetEquipped(int slot) const override;
    void SetGadgetEquipped(int slot, Vantle::AsciiString const& id) override;
    u32 GetWeaponEquipped(int colour) const override;
    void SetWeaponEquipped(int colour, Vantle::AsciiString const& id) override;
    bool IsHintDisplayed(u32 hintHash) const override;

private:
    PlayerSaveData& m_player;
};
