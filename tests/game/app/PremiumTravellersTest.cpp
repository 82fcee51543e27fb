#include "GameStartSupport.h"

#include "game/store/Inventory.h"
#include "game/store/StorePurchases.h"
#include "services/interfaces/IPurchaseRequest.h"
#include "ui/visual/ComponentVisual.h"

#include <algorithm>
#include <cstdio>

namespace
{
namespace PremiumTravellersTestLocal
{
/// The small prism pack of the platform's store, 20 prisms: a traveller for every five.
char const* const kSmallPack = "com.quillmark.wyrmcrusher.prisms_small";
int const kSmallPackTravellers = 4;
int const kTravellerCount = 10;
/// Where the travellers land: over the top bar's prism badge.
float const kBadgeTop = 70.0f;

class PremiumTravellersTest : public GameStartSupport::StartedGameTest
{
protected:
    Vantle::ComponentVisual* Traveller(int index)
    {
        Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
        char name[32];
        std::snprintf(name, sizeof(name), "@prismTraveller%d", index);
        return dynamic_cast<Vantle::ComponentVisual*>(
            ui->FindComponent(ui->LoadScreen(Vantle::AsciiString("topBar")), Vantle::AsciiString(name)));
    }

    int Flying()
    {
        int flying = 0;
        for (int i = 0; i < kTravellerCount; ++i)
        {
            Vantle::ComponentVisual* traveller = Traveller(i);
            flying += traveller != nullptr && traveller->IsEnabled() ? 1 : 0;
        }
        return flying;
    }
};

// Prisms bought in the store fly up from the middle of the screen onto the top bar's prism badge,
// one after another, and the counter counts up to the new balance.
TEST_F(PremiumTravellersTest, PrismsBoughtFlyToThePrismCounter)
{
    ASSERT_TRUE(IsIn("main"));
    for (int i = 0; i < kTravellerCount; ++i)
    {
        ASSERT_NE(nullptr, Traveller(i)) << i;
    }
    EXPECT_EQ(0, Flying());
    m_game.GetStorePurchases()->OnTransaction(Vantle::IPurchaseRequest::PURCHASESTATUS_PURCHASED, kSmallPack,
                                              "travellers-1");
    EXPECT_EQ(kSmallPackTravellers, m_game.GetPremiumTravellersToSend());
    GameStartSupport::RunEngineFrames(m_game, 2);
    ASSERT_EQ(1, Flying());
    Vantle::ComponentVisual* first = Traveller(0)->IsEnabled() ? Traveller(0) : nullptr;
    for (int i = 1; first == nullptr && i < kTravellerCount; ++i)
    {
        first = Traveller(i)->IsEnabled() ? Traveller(i) : nullptr;
    }
    ASSERT_NE(nullptr, first);
    float const setOut = first->GetAbsolutePosition().y;
    EXPECT_GT(setOut, kBadgeTop * 3.0f) << "it sets out from the middle of the screen";
    int most = 0;
    for (int frame = 0; frame < 30; ++frame)
    {
        GameStartSupport::RunEngineFrames(m_game, 1);
        most = std::max(most, Flying());
    }
    EXPECT_EQ(kSmallPackTravellers, m_game.GetPremiumTravellersSent());
    EXPECT_GT(most, 1) << "they fly one after another, several at once";
    GameStartSupport::RunEngineFrames(m_game, 60);
    EXPECT_EQ(0, Flying()) << "each lands and is free again";
    EXPECT_LT(first->GetAbsolutePosition().y, kBadgeTop) << "it landed on the badge";
    EXPECT_TRUE(Vantle::MissingNames::Reported().empty());
}
} // namespace PremiumTravellersTestLocal
} // namespace
