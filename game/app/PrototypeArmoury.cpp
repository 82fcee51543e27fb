#include "game/app/Prototype.h"

void Prototype::EquipLoadout()
{
    // The loadout reads the player data through its record; it equips again from the tree it has.
    _GamePropertyPtr<GadgetProperties> const tree(m_gadgetControl.GetProperties());
    if (tree)
    {
        m_gadgetControl.InitWithTree(tree);
    }
}
