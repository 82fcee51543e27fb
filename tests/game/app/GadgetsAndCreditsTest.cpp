#include "GameStartSupport.h"

#include "game/states/GadgetPicker.h"
#include "game/states/GameStateCredits.h"
#include "game/states/GameStateGadgets.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/world/WorldManager.h"
#include "ui/widgets/swipie/ComponentCredits.h"
#include "ui/widgets/swipie/ComponentSwipie.h"

#include <tinyxml.h>

#include <set>
#include <string>

namespace
{
/// The gadget screens and the credits of a started game over the built bundle.
class GadgetsAndCreditsTest : public GameStartSupport::StartedGameTest
{
protected:
    Inventory& Store() { return *m_game.GetInventory(); }
    GadgetControl& Loadout() { return *m_game.GetGadgetControl(); }
};

int CountPagesOf(char const* xml)
{
    TiXmlDocument document;
    document.Parse(xml);
    return GameStateCredits::CountPages(document.RootElement());
}

TEST(GadgetScreenPageTest, TheOpeningPageFollowsTheCapitalsTakenAndAPagePastTheLastIsRefused)
{
    struct Case
    {
        int capitals;
        int page;
    } const cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {7, 6}, {8, -1}, {12, -1}};
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.page, GameStateGadgets::OpeningPage(c.capitals, GameStateGadgets::kPageCount)) << c.capitals;
    }
}

TEST(GadgetScreenPageTest, TheRespecPriceIsPaddedByItsDigits)
{
    EXPECT_EQ("(          x 5)", GameStateGadgets::RespecPriceText(5));
    EXPECT_EQ("(       x 25)", GameStateGadgets::RespecPriceText(25));
}

TEST(CreditsPageCountTest, EveryElementTakesAPageAndAnItemAfterAHeadingTakesTheSpacerToo)
{
    struct Case
    {
        char const* xml;
        int pages;
    } const cases[] = {
        {"<c><category>A</category><item>x</item><item>y</item><category>B</category><item>z</item></c>", 7},
        {"<c/>", 0},
        {"<c><ITEM>x</ITEM><Title>T</Title></c>", 2},
        {"<c><item>x</item><note>n</note><item>y</item></c>", 4},
        {"<c><title></title><item>x</item></c>", 3},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.pages, CountPagesOf(c.xml)) << c.xml;
    }
}

TEST_F(GadgetsAndCreditsTest, TheGadgetScreenNeverAsksForAPagePastItsLast)
{
    WorldManager* world = m_game.GetWorldManager();
    ASSERT_NE(nullptr, world);
    world->GetProgress().m_capitalProgression = GameStateGadgets::kPageCount + 1;
    GameStateGadgets* gadgets = Enter<GameStateGadgets>(GAME_STATE_GADGETS);
    ASSERT_NE(nullptr, gadgets);
    ASSERT_NE(nullptr, gadgets->GetSwipie());
    EXPECT_EQ(GameStateGadgets::kPageCount, gadgets->GetSwipie()->GetNumPages());
    EXPECT_LT(gadgets->GetSwipie()->GetCurrentPage(), gadgets->GetSwipie()->GetNumPages());
    EXPECT_GE(gadgets->GetSwipie()->GetCurrentPage(), 0);
}

TEST_F(GadgetsAndCreditsTest, ARespecTheWalletRefusesChangesNothingAndAPaidOneChangesTheGadget)
{
    GadgetPicker* picker = m_game.GetGadgetPicker();
    ASSERT_NE(nullptr, picker);
    int const slot = 3;
    ASSERT_TRUE(Loadout().SetGadgetEquipped(slot, Loadout().GetGadgetItemProp(slot, 0)));
    InventoryItem* respec = GameStateGadgets::RespecItem(slot);
    ASSERT_NE(nullptr, respec);
    Vantle::AsciiString const before = Loadout().GetGadgetEquipped(slot);

    picker->Show(slot, respec);
    EXPECT_NE(nullptr, picker->GetScreen());
    EXPECT_FALSE(picker->SetHighlightedPerk(0));
    ASSERT_TRUE(picker->SetHighlightedPerk(1));
    picker->PickerConfirm();
    EXPECT_TRUE(Loadout().GetGadgetEquipped(slot).Equals(before));
    EXPECT_EQ(0u, Store().GetCurrentPremium());

    Store().AddPremium(static_cast<unsigned long long>(respec->GetCost()) + 3);
    picker->PickerConfirm();
    EXPECT_TRUE(Loadout().GetGadgetEquipped(slot).Equals(Loadout().GetGadgetItemProp(slot, 1)->GetID()));
    EXPECT_EQ(3u, Store().GetCurrentPremium());
}

// However the gadget screen is left, a picker opened on it leaves with it: it stayed over the menu.
TEST_F(GadgetsAndCreditsTest, APickerOpenedOnTheGadgetScreenLeavesWithTheScreen)
{
    GadgetPicker* picker = m_game.GetGadgetPicker();
    ASSERT_NE(nullptr, picker);
    ASSERT_NE(nullptr, Enter<GameStateGadgets>(GAME_STATE_GADGETS));
    int const slot = 2;
    picker->Show(slot, GameStateGadgets::RespecItem(slot));
    Run(3);
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    ASSERT_NE(nullptr, ui->FindComponent(Vantle::AsciiString("gadgetSelect")));
    m_game.ChangeState(GAME_STATE_MAIN);
    Run(3);
    EXPECT_TRUE(IsIn("main"));
    EXPECT_EQ(nullptr, picker->GetScreen());
    EXPECT_EQ(nullptr, ui->FindComponent(Vantle::AsciiString("gadgetSelect")));
}

TEST_F(GadgetsAndCreditsTest, AFreePickChangesTheGadgetWithoutCharge)
{
    GadgetPicker* picker = m_game.GetGadgetPicker();
    ASSERT_NE(nullptr, picker);
    Store().AddPremium(50);
    picker->Show(1, nullptr);
    ASSERT_TRUE(picker->SetHighlightedPerk(2));
    picker->PickerConfirm();
    EXPECT_TRUE(Loadout().GetGadgetEquipped(1).Equals(Loadout().GetGadgetItemProp(1, 2)->GetID()));
    EXPECT_EQ(50u, Store().GetCurrentPremium());
}

TEST_F(GadgetsAndCreditsTest, TheCreditsListHasAPageForEveryEntryOfTheCreditsFile)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile((std::string(VANTLE_GAME_DATA_DIR) + "/xml/credits.xml").c_str()));
    std::set<std::string> entries;
    for (TiXmlElement const* element = document.RootElement()->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
    {
        entries.insert(element->GetText());
    }
    GameStateCredits* credits = Enter<GameStateCredits>(GAME_STATE_CREDITS);
    ASSERT_NE(nullptr, credits);
    ASSERT_NE(nullptr, credits->GetCredits());
    Vantle::ComponentCredits& list = *credits->GetCredits();
    EXPECT_EQ(GameStateCredits::CountPages(document.RootElement()), list.GetNumPages());
    for (int page = 0; page < list.GetNumPages(); ++page)
    {
        Vantle::Component* shown = GameStateCredits::ShownText(list.GetPage(page));
        Vantle::UIPropertyMapEntryGeneric* text = shown != nullptr ? shown->GetPropertyPtr(Vantle::AsciiString("text")) : nullptr;
        if (text != nullptr)
        {
            entries.erase(text->GetValueAsString()._GetPtr());
        }
    }
    EXPECT_TRUE(entries.empty()) << *entries.begin();
    EXPECT_EQ(GameStateCredits::kPairingCount, static_cast<int>(credits->GetPairings().size()));
    ASSERT_NE(nullptr, credits->GetSnake());
    Run(60);
    m_game.ChangeState(GAME_STATE_MAIN);
    Run(3);
    EXPECT_EQ(nullptr, credits->GetSnake());
    EXPECT_TRUE(credits->GetPairings().empty());
}
} // namespace
