#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

/// The player data's record of the loadout, which the save file keeps: a name hash per gadget
/// slot and per weapon colour (0: nothing recorded), and the hints already shown. The loadout
/// writes it only through the two setters, which store the hash of the id they are given.
class ILoadoutSaveData
{
public:
    virtual ~ILoadoutSaveData() = default;

    virtual u32 GetGadgetEquipped(int slot) const = 0;
    virtual void SetGadgetEquipped(int slot, Vantle::AsciiString const& id) = 0;
    virtual u32 GetWeaponEquipped(int colour) const = 0;
    virtual void SetWeaponEquipped(int colour, Vantle::AsciiString const& id) = 0;
    virtual bool IsHintDisplayed(u32 hintHash) const = 0;
};
