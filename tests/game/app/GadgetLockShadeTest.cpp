// The gadget screen's pages as a player sees them, read back from a started game on a headless GL
// context: a slot its capital has not yet opened lies under a shade, darker still for the slots
// beyond the next one to open.
#include "DrawnGameSupport.h"

#include "game/states/GameStateGadgets.h"
#include "game/world/WorldManager.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <gtest/gtest.h>

#include <vector>

namespace GadgetLockShadeTestLocal
{
using DrawnGameSupport::Pixel;

/// The capitals taken: slot 0 is open, slot 1 the next to open, slot 2 locked.
const int kCapitalsTaken = 1;
/// Plain card beside the first perk's icon, the same on every page, in workspace units.
const int kCardLeft = 110;
const int kCardTop = 310;
const int kCardRight = 200;
const int kCardBottom = 400;
/// The frames a page turn and its shade's fade take, and more.
const int kSettleFrames = 30;

/// The mean of the colour channels over the pixels.
double MeanBrightness(std::vector<Pixel> const& pixels)
{
    double sum = 0.0;
    for (Pixel const& pixel : pixels)
    {
        sum += pixel[0] + pixel[1] + pixel[2];
    }
    return pixels.empty() ? 0.0 : sum / (3.0 * static_cast<double>(pixels.size()));
}

class GadgetLockShadeTest : public DrawnGameSupport::DrawnGameTest
{
protected:
    /// The card's brightness on the slot's page.
    double CardOnPage(int slot)
    {
        auto* gadgets = dynamic_cast<GameStateGadgets*>(m_game.GetCurrentGameState());
        EXPECT_NE(nullptr, gadgets);
        if (gadgets == nullptr || gadgets->GetSwipie() == nullptr)
        {
            return 0.0;
        }
        gadgets->GetSwipie()->SetCurrentPage(slot, false, true);
        Frames(kSettleFrames);
        return MeanBrightness(PixelsOnScreen(kCardLeft, kCardTop, kCardRight, kCardBottom));
    }
};

TEST_F(GadgetLockShadeTest, ASlotNotYetOpenLiesUnderAShadeDarkerBeyondTheNextToOpen)
{
    m_game.GetWorldManager()->GetProgress().m_capitalProgression = kCapitalsTaken;
    Press("gadgetsButton");
    Frames(kSettleFrames);
    ASSERT_TRUE(IsIn("gadgets"));
    double const open = CardOnPage(0);
    double const next = CardOnPage(1);
    double const locked = CardOnPage(2);
    // The next slot's shade takes well over a quarter of the light, the locked slot's over half.
    EXPECT_LT(next, open * 0.75) << open << " " << next;
    EXPECT_LT(locked, open * 0.5) << open << " " << locked;
    EXPECT_LT(locked, next);
}
} // namespace GadgetLockShadeTestLocal
