/*
 * Copies the equipped weapons, colour levels, gadget flags and gadget properties from the host and
 * its GadgetControl into a SnakeWorld.
 */
#include "WorldLoadout.h"

#include "game/robot/SnakeWorld.h"
#include "game/store/GadgetControl.h"
#include "game/world/IGameHost.h"

namespace WorldLoadout
{
void Fill(SnakeWorld& world)
{
    IGameHost* host = IGameHost::Get();
    GadgetControl* loadout = host != nullptr ? host->GetGadgetControl() : nullptr;
    // Without a host or a loadout the world keeps the values it had; nothing is cleared. A loadout
    // also implies a host, so the loop below uses host unchecked.
    if (loadout == nullptr)
    {
        return;
    }
    for (int colour = 0; colour < SnakeWorld::kBodyColourCount; ++colour)
    {
        SegmentColour::Colour const typed = static_cast<SegmentColour::Colour>(colour);
        world.m_weapons[colour] = loadout->GetWeaponEquipped(typed);
        world.m_colourLevels[colour] = host->GetColourLevel(typed);
    }
    for (int gadget = 0; gadget < GadgetType::GADGET_TOTAL; ++gadget)
    {
        world.SetGadgetEquipped(static_cast<GadgetType::GadgetType>(gadget),
                                loadout->IsGadgetEquipped(static_cast<GadgetType::GadgetType>(gadget)));
    }
    world.m_gadgetProperties = loadout->GetProperties();
}
} // namespace WorldLoadout
