/*
 * Drives the armoury of a started game and checks what the player would see and what the game
 * keeps: prices, purchases, equipped weapons, armour levels, the weapon demo, tabs, pages and the
 * cash panel. The fixture enters the armoury as a game state, and the tests then act through the
 * state's own methods, the UI callbacks or button presses. Results are read back from the wallet,
 * the inventory, the save data and the components on the screen. Frames have to run between some
 * actions and their checks, because state changes, page slides and panels take effect over time.
 */
#include "GameStartSupport.h"

#include "audio/cues/SoundProperties.h"
#include "core/base/MissingNames.h"

#include "game/base/DebugProperties.h"
#include "game/base/GameTextureLoading.h"
#include "renderer/atlas/TextureAtlasTextureMode.h"
#include "game/entities/EntityManager.h"
#include "game/entities/EntitySpawnInfo.h"
#include "game/entities/EntityTypes.h"
#include "game/entities/GunProperties.h"
#include "game/entities/IEntityBuilder.h"
#include "game/robot/SnakeSegment.h"
#include "game/robot/SnakeWorld.h"
#include "game/states/GameSession.h"
#include "game/states/GameStateWeapons.h"
#include "game/states/StoreUICallbacks.h"
#include "core/text/StringHash.h"
#include "game/store/GadgetControl.h"
#include "game/store/Inventory.h"
#include "game/store/InventoryItem.h"
#include "game/base/GameTextUtilities.h"
#include "game/world/GameSave.h"
#include "game/world/PlayerSaveData.h"
#include "ui/UserInterfaceManager.h"
#include "ui/components/NamedProperty.h"
#include "ui/widgets/swipie/ComponentSwipie.h"
#include "ui/widgets/text/ComponentText.h"
#include "ui/widgets/window/ComponentButton.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
/// The armoury of a started game over the built bundle.
class ArmouryTest : public GameStartSupport::StartedGameTest
{
protected:
    GameStateWeapons* EnterArmoury() { return Enter<GameStateWeapons>(GAME_STATE_WEAPONS); }

    // Three frames are run so that leaving has taken effect before a test looks at its results,
    // such as the demo being gone or the hint being recorded. Tests go on using the
    // GameStateWeapons pointer after this call, so the state object has to outlive the visit.
    void LeaveArmoury()
    {
        m_game.ChangeState(GAME_STATE_MAIN);
        Run(3);
    }

    // Gives the save's bytes unchanged, for comparing one moment with another. A save that does
    // not exist reads as an empty string.
    std::string ReadSave()
    {
        std::ifstream file(std::filesystem::path(m_folder / "documents") / GameSave::kFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    Inventory& Store() { return *m_game.GetInventory(); }
    InventoryItem* Item(char const* id) { return Store().GetItem(Vantle::AsciiString(id)); }
    Vantle::AsciiString const& Equipped(SegmentColour::Colour colour)
    {
        return m_game.GetGadgetControl()->GetWeaponEquipped(colour);
    }

    // Reads the label itself, not the price behind it, so a page that was not refreshed shows up.
    // A missing label or text property gives an empty string, which fails the comparison without a
    // null being followed.
    std::string PriceShownOnPage(GameStateWeapons& armoury, int page)
    {
        Vantle::Component* shown = armoury.GetSwipie()->GetPage(page)->GetComponent(
            Vantle::AsciiString("@weaponButtons.purchaseButton.texture.premiumOnly.premiumAmount"));
        Vantle::UIPropertyMapEntryGeneric* text = shown != nullptr ? shown->GetPropertyPtr(Vantle::AsciiString("text")) : nullptr;
        return text != nullptr ? std::string(text->GetValueAsString()._GetPtr()) : std::string();
    }

    /// The component at the path on the armoury's screen, or on one of its pages.
    static Vantle::Component* Find(Vantle::Component* root, char const* path)
    {
        // A null root is passed on as null, so lookups can be nested, as in Find(Find(panel,
        // "@convert"), "@cost"), with one null check at the end.
        return root != nullptr ? root->GetComponent(Vantle::AsciiString(path)) : nullptr;
    }

    static Colour ColourOf(Vantle::Component* component)
    {
        return Vantle::GetNamedProperty<Colour>(component, "colour");
    }

    /// Which of the armour page's bars show the lit colour of the base bar, "1".
    static std::string LitBars(GameStateWeapons& armoury)
    {
        // The result has one character for each bar in order: '#' for the colour of bar "1", '-'
        // for another colour and '?' for a bar that is not there. The base armour reads "#----"
        // and one upgrade makes it "##---".
        Vantle::Component* bar = Find(armoury.GetSwipie()->GetPage(0), "@armourGroup.armourBar");
        std::string lit;
        for (char const* name : {"1", "2", "3", "4", "5"})
        {
            Vantle::Component* block = bar != nullptr ? bar->FindChildComponent(Vantle::AsciiString(name)) : nullptr;
            lit += block == nullptr ? '?' : ColourOf(block) == ColourOf(bar->FindChildComponent(Vantle::AsciiString("1"))) ? '#' : '-';
        }
        return lit;
    }

    // An empty list gives an empty vector, which stands for a callback called with no parameters.
    static std::vector<Vantle::UICallback::Parameter> Parameters(std::vector<char const*> const& texts)
    {
        std::vector<Vantle::UICallback::Parameter> parameters;
        for (char const* text : texts)
        {
            parameters.push_back(Vantle::UICallback::Parameter(Vantle::AsciiString(text)));
        }
        return parameters;
    }

};

// The price depends on how many weapons of the colour are owned, not on which weapon is bought.
// The label pads a single digit to two places, so 9 reads "x 9" and 16 reads "x16".
TEST(ArmouryPriceTest, TheArmouryPricesAColoursNextWeaponByHowManyAreOwned)
{
    struct Case
    {
        unsigned int owned;
        int price;
        char const* shown;
    } const cases[] = {{0, 9, "x 9"}, {1, 16, "x16"}, {2, 28, "x28"}, {3, 35, "x35"}};
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.price, GameStateWeapons::WeaponPriceForOwned(c.owned)) << c.owned;
        EXPECT_EQ(c.shown, GameStateWeapons::PremiumAmountText(c.price)) << c.owned;
    }
    // From four owned on, the store's own price stands.
    EXPECT_EQ(0, GameStateWeapons::WeaponPriceForOwned(4));
    // 40 is not among the prices above: the text is made from whatever amount it is given, so it
    // serves the store's own prices too.
    EXPECT_EQ("x40", GameStateWeapons::PremiumAmountText(40));
}

// In "RedUpgrade2" the first capital U is at index 3, which leaves "Red". "blue" has no capital U
// and comes back whole.
TEST(StoreUICallbacksTest, AnUpgradeIdNamesItsColourBeforeItsFirstCapitalU)
{
    EXPECT_EQ("Red", StoreUICallbacks::UpgradeColourText("RedUpgrade2"));
    EXPECT_EQ("Purple", StoreUICallbacks::UpgradeColourText("PurpleUpgrade1"));
    EXPECT_EQ("blue", StoreUICallbacks::UpgradeColourText("blue"));
}

TEST_F(ArmouryTest, BoughtArmourPicturesAreShrunkByTheRenderScaleLikeTheSegmentAtlasPages)
{
    // A low-memory device draws at half scale: its segment atlas pages are half size, and the
    // armour laid over the bodies must be too, or it would not fit their places.
    // The armour is drawn frame for frame at its body's size, four 64-texel frames in a row, in
    // the 16-bit format of the segment atlas it is laid into.
    struct Case
    {
        float renderScale;
        unsigned width;
        unsigned height;
    };
    // The render scale divides the size: at 2.0 the 256 by 64 picture becomes 128 by 32, which
    // still holds four square frames, now of 32 texels.
    Case const cases[] = {{1.0f, 256u, 64u}, {2.0f, 128u, 32u}};
    // The render scale is shared by the whole process, so the value found here is put back after
    // the loop for whatever runs next.
    float const original = GameTextureLoading::GetRenderScale();
    for (Case const& c : cases)
    {
        GameTextureLoading::SetRenderScale(c.renderScale);
        Vantle::SmartPtr<Vantle::TextureSource> picture =
            SnakeSegment::Builder::LoadArmourPicture(Vantle::AsciiString("Snake/tier2Armour03.tex"));
        ASSERT_TRUE(picture) << c.renderScale;
        Vantle::TextureSource::Data const* data = picture->LockLayers();
        ASSERT_NE(nullptr, data) << c.renderScale;
        EXPECT_EQ(c.width, data->info.width) << c.renderScale;
        EXPECT_EQ(c.height, data->info.height) << c.renderScale;
        EXPECT_EQ(0, Vantle::TextureInfo::PixelFormat::Compare(Vantle::GetAtlasPixelFormat(Vantle::ATLAS_TEXTURE_MODE_RGBA4),
                                                               data->info.pixelFormat))
            << c.renderScale;
        // Pairs with LockLayers above and comes after the last read through data, which belongs to
        // the lock.
        picture->UnlockLayers(data);
    }
    GameTextureLoading::SetRenderScale(original);
    // A name with no picture behind it gives an empty pointer, which the caller can test for.
    EXPECT_FALSE(SnakeSegment::Builder::LoadArmourPicture(Vantle::AsciiString("Snake/tier9Armour09.tex")));
}

// Page 0 is the armour page and has no item, so weapons count from page 1. Index 3 is one past
// red's last page and gives null as well, so a null item does not by itself mean the armour page.
TEST_F(ArmouryTest, TheArmouryShowsTheArmourPageAndOnePagePerWeaponOfTheColour)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    ASSERT_NE(nullptr, armoury->GetSwipie());
    EXPECT_EQ(SegmentColour::red, armoury->GetCurrentColour());
    EXPECT_EQ(3, armoury->GetSwipie()->GetNumPages());
    EXPECT_EQ(nullptr, armoury->GetItemBySwipiePage(0));
    EXPECT_EQ(Item("RedBlaster"), armoury->GetItemBySwipiePage(1));
    EXPECT_EQ(Item("RedScatter"), armoury->GetItemBySwipiePage(2));
    EXPECT_EQ(nullptr, armoury->GetItemBySwipiePage(3));
    // Nothing of the colour is owned: every weapon asks the first price.
    EXPECT_EQ("x 9", PriceShownOnPage(*armoury, 1));
    EXPECT_EQ("x 9", PriceShownOnPage(*armoury, 2));
    EXPECT_EQ(9, Item("RedScatter")->GetCost());
}

// Eight prisms are one short of the first price of 9, the closest a refusal can come to a
// purchase.
TEST_F(ArmouryTest, APaymentTheWalletRefusesChangesNothing)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    Store().AddPremium(8);
    Store().AddMoney(1000000000ULL);
    Vantle::AsciiString const before = Equipped(SegmentColour::red);
    // Saving here puts the credited wallet into the file before it is read. The comparison at the
    // end then shows whether the refused purchase wrote anything different.
    m_game.SaveGame();
    std::string const saved = ReadSave();
    // The purchase and equip buttons act on the page in view, so the page has to be set first;
    // page 2 is RedScatter.
    armoury->GetSwipie()->SetCurrentPage(2, true);
    armoury->PurchaseButtonPressed();
    EXPECT_EQ(8u, Store().GetCurrentPremium());
    // The weapon costs prisms: the cash is not touched either.
    EXPECT_EQ(1000000000ULL, Store().GetCurrentMoney());
    EXPECT_EQ(0, Item("RedScatter")->GetNumberOwned());
    EXPECT_TRUE(Equipped(SegmentColour::red).Equals(before));
    EXPECT_EQ(saved, ReadSave());
}

TEST_F(ArmouryTest, ABoughtWeaponIsPaidForOwnedAndEquipped)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    Store().AddPremium(30);
    armoury->GetSwipie()->SetCurrentPage(2, true);
    armoury->PurchaseButtonPressed();
    // 30 prisms less the first price of 9 leaves 21.
    EXPECT_EQ(21u, Store().GetCurrentPremium());
    EXPECT_EQ(1, Item("RedScatter")->GetNumberOwned());
    EXPECT_TRUE(Equipped(SegmentColour::red).Equals(Vantle::AsciiString("RedScatter")));
    // The purchase saved the wallet; the player data records the new weapon.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(m_folder / "documents") / GameSave::kFileName));
    // The player data keeps the weapon as a hash of its name, so the check hashes the ten letters
    // of "RedScatter" instead of comparing text.
    EXPECT_EQ(StringHash("RedScatter", 10), m_game.GetGameSave().GetPlayerSaveData().GetWeaponEquipped(SegmentColour::red));
    // One weapon of the colour owned: the next asks the second price.
    EXPECT_EQ("x16", PriceShownOnPage(*armoury, 1));
}

TEST_F(ArmouryTest, AWeaponThePlayerDoesNotOwnIsNotEquipped)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    Vantle::AsciiString const before = Equipped(SegmentColour::red);
    armoury->GetSwipie()->SetCurrentPage(2, true);
    armoury->EquipButtonPressed();
    EXPECT_TRUE(Equipped(SegmentColour::red).Equals(before));
    // The check above would also pass if RedScatter had been equipped from the start; this one
    // rules that out.
    EXPECT_FALSE(Equipped(SegmentColour::red).Equals(Vantle::AsciiString("RedScatter")));
}

TEST_F(ArmouryTest, TheWeaponDemoRunsInItsOwnSceneOnThePlaySessionsClockAlone)
{
    GameSession* session = m_game.GetCurrentSession();
    ASSERT_NE(nullptr, session);
    // Read before entering the armoury, so the sum further down has room for the 120 frames run
    // with the demo and for no time gained on the way in.
    float const sessionTime = session->GetSessionTime();
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    armoury->GetSwipie()->SetCurrentPage(1, true);
    armoury->StartWeaponDemo();
    SnakeSegment* demo = armoury->GetDemoSegment();
    ASSERT_NE(nullptr, demo);
    ASSERT_NE(nullptr, demo->GetGunProperties());
    // The gun's id is the weapon's id followed by the demo's upgrade level, here RedBlaster and 1.
    EXPECT_EQ(std::string("RedBlaster1"), demo->GetGunProperties()->GetID()._GetPtr());
    EXPECT_EQ(SnakeSegment::STATE_WEAPON_DEMO, demo->GetState());
    Run(120);
    // The demo camera looks at its own small view; the play session was never started.
    EXPECT_FALSE(session->IsLinkedToGame());
    EXPECT_EQ(nullptr, session->GetSnake());
    // Only the session's clock runs, frame by frame, and the demo segment reads it through the
    // robot's world.
    EXPECT_NEAR(sessionTime + 120.0f * GameStartSupport::kFrameTime, session->GetSessionTime(), 1e-3f);
    // The robot's world must hold the very same value as the session, so this comparison is exact.
    EXPECT_EQ(session->GetSessionTime(), SnakeWorld::GetInstance().m_sessionTime);
    EXPECT_EQ(nullptr, SnakeWorld::GetInstance().m_snake);

    LeaveArmoury();
    EXPECT_EQ(nullptr, armoury->GetDemoSegment());
    EntityManager* manager = EntityManager::GetInstance();
    for (Vantle::AsciiString const& type : {ENTITY_TYPE_SEGMENT, ENTITY_TYPE_ENEMY, ENTITY_TYPE_PROJECTILE})
    {
        // A first and last that meet are read as an empty range: the demo must take its segment,
        // its enemies and its shots with it when the player leaves.
        EXPECT_EQ(manager->GetFirst(type), manager->GetLast(type)) << type._GetPtr();
    }
}

// Every weapon page of every colour runs its demo with the weapon's gun at the demo's upgrade
// level; a level the weapon has no gun for shows no demo, and the gun it looked for is named.
TEST_F(ArmouryTest, EveryWeaponPageRunsItsDemoAndAMissingDemoGunIsNamed)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    // The record of missing names is shared, so it is emptied here to keep names reported during
    // the start out of the checks below.
    Vantle::MissingNames::Clear();
    for (int colour = 0; colour < GameStateWeapons::kColourCount; ++colour)
    {
        armoury->ChangeCurrentTab(static_cast<SegmentColour::Colour>(colour), true);
        // Starts at 1 because page 0 is the armour page, which has no weapon to show. The page
        // count is asked for again after each tab change, since it belongs to the colour.
        for (int page = 1; page < armoury->GetSwipie()->GetNumPages(); ++page)
        {
            armoury->GetSwipie()->SetCurrentPage(page, true);
            // Showing a weapon page can start its demo without being asked. Stopping first means
            // the segment checked below comes from this StartWeaponDemo and not from an earlier
            // one.
            armoury->StopWeaponDemo();
            armoury->StartWeaponDemo();
            EXPECT_NE(nullptr, armoury->GetDemoSegment()) << "colour " << colour << ", page " << page;
        }
    }
    std::vector<Vantle::MissingNames::Record> missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing.front().Describe());

    armoury->ChangeCurrentTab(SegmentColour::red, true);
    armoury->GetSwipie()->SetCurrentPage(1, true);
    armoury->StopWeaponDemo();
    // Changed while no demo runs, because the level is used when the demo starts to pick the gun:
    // RedBlaster at level 9 looks for "RedBlaster9".
    armoury->GetDemoProperties()->m_segmentUpgradeLevel = 9;
    armoury->StartWeaponDemo();
    EXPECT_EQ(nullptr, armoury->GetDemoSegment());
    missing = Vantle::MissingNames::Reported();
    // Nothing had been reported up to the check above, so the single record comes from this last
    // start.
    ASSERT_EQ(1u, missing.size());
    EXPECT_EQ("Guns.RedBlaster9", missing.front().m_name);
}

TEST_F(ArmouryTest, TheWeaponTabCallbackSwitchesColourAndReadsAnUnknownNameAsRed)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    UICallback_SetWeaponTab tab(m_game);
    EXPECT_EQ(Vantle::UIMessageResponse::Continue, tab.Call(nullptr, Parameters({"green"})));
    EXPECT_EQ(SegmentColour::green, armoury->GetCurrentColour());
    EXPECT_EQ(Item("GreenNeedle"), armoury->GetItemBySwipiePage(1));
    // Green is the colour in view at this point, so red can only have come from reading the
    // unknown name.
    EXPECT_EQ(Vantle::UIMessageResponse::Continue, tab.Call(nullptr, Parameters({"mauve"})));
    EXPECT_EQ(SegmentColour::red, armoury->GetCurrentColour());
    // With no parameter there is no colour to read, and the callback answers Abort, unlike the
    // unknown name, which still answers Continue.
    EXPECT_EQ(Vantle::UIMessageResponse::Abort, tab.Call(nullptr, Parameters({})));
}

TEST_F(ArmouryTest, AnArmourUpgradeTheWalletRefusesLeavesEverythingAlone)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    UICallback_LevelUpColour upgrade(m_game, m_game.GetParts());
    // The callback takes no colour and upgrades the one in view, red. A refusal still answers
    // Continue, so the result has to be read from the item count and the colour's level.
    EXPECT_EQ(Vantle::UIMessageResponse::Continue, upgrade.Call(nullptr, Parameters({})));
    EXPECT_EQ(0, Item("RedUpgrade1")->GetNumberOwned());
    EXPECT_EQ(0, m_game.GetColourLevel(SegmentColour::red));

    // The wallet is given exactly the price, which shows that having just enough is accepted and
    // leaves 0.
    Store().AddMoney(static_cast<unsigned long long>(Item("RedUpgrade1")->GetCost()));
    upgrade.Call(nullptr, Parameters({}));
    EXPECT_EQ(1, Item("RedUpgrade1")->GetNumberOwned());
    EXPECT_EQ(1, m_game.GetColourLevel(SegmentColour::red));
    EXPECT_EQ(0u, Store().GetCurrentMoney());
}

// The amount comes as text and may carry a minus sign. The wallet goes from 0 to 250, then to 200,
// and taking 5000 from 200 stops at 0.
TEST_F(ArmouryTest, GiveCashAddsOrTakesCashButNeverBelowNothingAndSaves)
{
    UICallback_GiveCash give(m_game, m_game.GetParts());
    give.Call(nullptr, Parameters({"250"}));
    EXPECT_EQ(250u, Store().GetCurrentMoney());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(m_folder / "documents") / GameSave::kFileName));
    give.Call(nullptr, Parameters({"-50"}));
    EXPECT_EQ(200u, Store().GetCurrentMoney());
    give.Call(nullptr, Parameters({"-5000"}));
    EXPECT_EQ(0u, Store().GetCurrentMoney());
}

TEST_F(ArmouryTest, AWeaponBoughtWithEarnedPrismsArmsTheNextSessionsRobot)
{
    // A first fight: a premium pickup pays its prisms into the wallet through the session.
    m_game.ChangeState(GAME_STATE_GAME);
    Run(5);
    ASSERT_TRUE(m_game.GetCurrentSession()->IsLinkedToGame());
    SnakeRequest pickup;
    pickup.m_kind = SnakeRequest::REQUEST_ADD_PREMIUM;
    // The first value of the request is the number of prisms. The balance is checked straight
    // after the request with no frame in between, so the payment has to be immediate.
    pickup.m_values[0] = 12.0f;
    SnakeWorld::GetInstance().Request(pickup);
    EXPECT_EQ(12u, Store().GetCurrentPremium());
    m_game.ChangeState(GAME_STATE_MAIN);
    Run(5);

    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    armoury->GetSwipie()->SetCurrentPage(2, true);
    armoury->PurchaseButtonPressed();
    ASSERT_EQ(1, Item("RedScatter")->GetNumberOwned());
    // The 12 prisms from the pickup less the first price of 9 leave 3.
    EXPECT_EQ(3u, Store().GetCurrentPremium());
    LeaveArmoury();

    m_game.ChangeState(GAME_STATE_GAME);
    Run(5);
    ASSERT_TRUE(m_game.GetCurrentSession()->IsLinkedToGame());
    // The session reads its weapons through the robot's world, so the purchase has to reach that
    // world and not just the wallet and the inventory.
    EXPECT_TRUE(SnakeWorld::GetInstance().GetWeaponEquipped(SegmentColour::red).Equals(Vantle::AsciiString("RedScatter")));
    // A red segment joining the robot in this fight, as a pickup does, carries the bought weapon.
    EntitySpawnInfo info;
    SnakeSegment* segment = static_cast<SnakeSegment*>(
        EntityManager::GetInstance()->Create(ENTITY_TYPE_SEGMENT, &info, Vantle::AsciiString("red")));
    ASSERT_NE(nullptr, segment);
    // The gun's name goes on after the weapon's id, so only its start is compared: rfind with
    // position 0 gives 0 when the name begins with "RedScatter".
    EXPECT_EQ(0u, std::string(segment->GetGunName()._GetPtr()).rfind("RedScatter", 0)) << segment->GetGunName()._GetPtr();
}
// The bars show the colour's level plus one, since the base armour lights the first. The second
// visit checks that the page is built from the stored level and does not depend on the upgrade
// having just happened.
TEST_F(ArmouryTest, AnArmourUpgradeLightsOneBarMoreThanTheBaseArmourNowAndOnTheNextVisit)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    Run(30);
    EXPECT_EQ("#----", LitBars(*armoury)) << "the base armour";
    Store().AddMoney(static_cast<unsigned long long>(Item("RedUpgrade1")->GetCost()));
    UICallback_LevelUpColour upgrade(m_game, m_game.GetParts());
    // The page's own upgrade button is passed as the component that was pressed, where the tests
    // that look only at the wallet and the level pass null.
    upgrade.Call(Find(armoury->GetSwipie()->GetPage(0), "@upgradeButton"), Parameters({}));
    ASSERT_EQ(1, m_game.GetColourLevel(SegmentColour::red));
    Run(60);
    EXPECT_EQ("##---", LitBars(*armoury)) << "the bar the upgrade lit";
    LeaveArmoury();
    armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    Run(30);
    EXPECT_EQ("##---", LitBars(*armoury)) << "the level shown on a new visit";
}

TEST_F(ArmouryTest, TheChosenColoursTabIsLitAndTheOthersAreNot)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    Vantle::Component* tabs = Find(armoury->GetScreen(), "tabContainer");
    ASSERT_NE(nullptr, tabs);
    // Gives one character for each tab in the order listed: '#' when its "selected" part has any
    // opacity, '-' when it is fully transparent and '?' when the part is missing. Green is the
    // fourth name, so choosing it reads "---#--".
    auto litTabs = [tabs]() {
        std::string lit;
        for (char const* name : {"red", "orange", "yellow", "green", "blue", "purple"})
        {
            Vantle::Component* selected = Find(tabs->FindChildComponent(Vantle::AsciiString(name)), "selected");
            lit += selected == nullptr ? '?' : ColourOf(selected).GetAlpha() > 0 ? '#' : '-';
        }
        return lit;
    };
    Run(30);
    EXPECT_EQ("#-----", litTabs());
    UICallback_SetWeaponTab tab(m_game);
    tab.Call(nullptr, Parameters({"green"}));
    Run(30);
    EXPECT_EQ("---#--", litTabs());
    // The page's colour bar takes the tab's colour too.
    Vantle::Component* colourBar = Find(armoury->GetSwipie()->GetPage(0), "@colourBar");
    ASSERT_NE(nullptr, colourBar);
    EXPECT_EQ(Colour(0xFF3FA66Bu), ColourOf(colourBar));
}

TEST_F(ArmouryTest, TheFirstVisitAfterAStartOpensOnTheEquippedWeaponWithItsDemoRunning)
{
    // A returning player: the armoury's hint was read, so red opens on its weapon, not its armour.
    m_game.GetGameSave().GetPlayerSaveData().SetHintDisplayed("weapons");
    // The hint and the equipped weapon are both set before entering, because the opening page is
    // chosen from them on the way in.
    m_game.GetGadgetControl()->SetWeaponEquipped(SegmentColour::red, Vantle::AsciiString("RedBlaster"), true);
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    ASSERT_EQ(1, armoury->GetSwipie()->GetCurrentPage());
    // No StartWeaponDemo is called here: a few frames on the opening page must be enough to bring
    // the demo up.
    Run(5);
    SnakeSegment* demo = armoury->GetDemoSegment();
    ASSERT_NE(nullptr, demo) << "the opening page shows its weapon at work";
    ASSERT_NE(nullptr, demo->GetGunProperties());
    EXPECT_EQ(std::string("RedBlaster1"), demo->GetGunProperties()->GetID()._GetPtr());
}

// A new player is shown each colour's armour first: the page swiped to is remembered, but every
// tab reopens on its armour page for the whole first visit. From the next visit on, a colour
// reopens on the page the player left it at.
TEST_F(ArmouryTest, OnTheFirstVisitEveryTabReopensOnItsArmourPageUntilThePlayerLeaves)
{
    PlayerSaveData& player = m_game.GetGameSave().GetPlayerSaveData();
    // The test means something only for a new player, so it stops here if the hint already counts
    // as read.
    ASSERT_FALSE(player.IsHintDisplayed("weapons"));
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    // SetTargetPage lets the view slide to the page as a swipe does, so frames are run for it to
    // arrive. Each use below then asserts the page reached before relying on it.
    auto swipeTo = [this, armoury](int page) {
        armoury->GetSwipie()->SetTargetPage(page);
        GameStartSupport::RunEngineFrames(m_game, 30);
    };
    swipeTo(1);
    ASSERT_EQ(1, armoury->GetSwipie()->GetCurrentPage());
    EXPECT_EQ(1, armoury->GetRememberedPage(SegmentColour::red));
    // Going to another colour and back makes red's tab open again, which is the moment its page is
    // chosen.
    Press("tabContainer.orange");
    Press("tabContainer.red");
    EXPECT_EQ(SegmentColour::red, armoury->GetCurrentColour());
    EXPECT_EQ(0, armoury->GetSwipie()->GetCurrentPage()) << "the first visit shows the armour page";
    EXPECT_FALSE(player.IsHintDisplayed("weapons")) << "the first visit is not over";

    LeaveArmoury();
    // Leaving is what marks the hint as read, and so what ends the first visit.
    EXPECT_TRUE(player.IsHintDisplayed("weapons"));
    armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    // Page 2 is used this time because page 1 was remembered on the first visit; landing on 2
    // shows that the newer page was kept.
    swipeTo(2);
    ASSERT_EQ(2, armoury->GetSwipie()->GetCurrentPage());
    Press("tabContainer.orange");
    Press("tabContainer.red");
    EXPECT_EQ(2, armoury->GetSwipie()->GetCurrentPage()) << "a later visit reopens where the player was";
}

// The next armour upgrade's price reads "x" and the amount, before and after an upgrade.
TEST_F(ArmouryTest, TheArmourPagePricesTheNextUpgradeAsXAndTheAmount)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    // A missing component or one of another type gives a readable text in place of the cost, so
    // the failed comparison says what was wrong.
    auto shownCost = [armoury]() {
        auto* cost = dynamic_cast<Vantle::ComponentText*>(Find(armoury->GetSwipie()->GetPage(0), "@changeGadgetCost"));
        return cost != nullptr ? std::string(cost->GetDisplayedString()) : std::string("(no cost text)");
    };
    // The expected text is made from the item's own cost, so a change to the price table does not
    // break the test.
    EXPECT_EQ("x" + std::to_string(Item("RedUpgrade1")->GetCost()), shownCost());
    Store().AddMoney(static_cast<unsigned long long>(Item("RedUpgrade1")->GetCost()));
    UICallback_LevelUpColour upgrade(m_game, m_game.GetParts());
    upgrade.Call(Find(armoury->GetSwipie()->GetPage(0), "@upgradeButton"), Parameters({}));
    ASSERT_EQ(1, m_game.GetColourLevel(SegmentColour::red));
    // With level 1 reached, the page must move on to the price of the second upgrade by itself,
    // without being entered again.
    EXPECT_EQ("x" + std::to_string(Item("RedUpgrade2")->GetCost()), shownCost());
}

TEST_F(ArmouryTest, PageDotsUnderTheSwipeViewCountTheColoursPages)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    GameStartSupport::RunEngineFrames(m_game, 5);
    Vantle::Component* dots = Find(armoury->GetSwipie(), "dots");
    ASSERT_NE(nullptr, dots);
    EXPECT_TRUE(dots->IsEnabled());
    int shown = 0;
    // Looks for one dot more than red has pages, so a surplus dot would raise the count to 4 and
    // fail the test.
    for (char const* name : {"dot_0", "dot_1", "dot_2", "dot_3"})
    {
        Vantle::Component* dot = dots->FindChildComponent(Vantle::AsciiString(name));
        shown += dot != nullptr && dot->IsEnabled() ? 1 : 0;
    }
    EXPECT_EQ(3, shown) << "the armour page and red's two weapons";
}

// Short of cash for armour, the player converts prisms: GET CASH opens the conversion panel, whose
// buttons show the cash of each conversion; converting pays the rate for a prism, and closing the
// panel leaves the top bar with its counters.
TEST_F(ArmouryTest, GetCashOpensThePrismConversionPanelWhoseButtonsTurnPrismsIntoCash)
{
    ASSERT_NE(nullptr, EnterArmoury());
    Vantle::MissingNames::Clear();
    Store().AddPremium(12u);
    // The cash and the rate are read before anything is converted, so the checks below hold
    // whatever the wallet started with and whatever rate is set.
    unsigned long long const cash = Store().GetCurrentMoney();
    unsigned long long const rate = static_cast<unsigned long long>(Store().GetConversionRate());
    Press("@getCash");
    Vantle::UserInterfaceManager* ui = Vantle::UserInterfaceManager::GetInstance();
    Vantle::Component* topBar = ui->FindComponent(Vantle::AsciiString("topBar"));
    ASSERT_NE(nullptr, topBar);
    EXPECT_TRUE(topBar->IsAnimationPlaying(Vantle::AsciiString("showTopPanel"), false));
    // The panel is looked up after two frames, while the top bar's animation must already be
    // playing when the press returns.
    Run(2);
    Vantle::Component* panel = ui->FindComponent(Vantle::AsciiString("purchases"));
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->IsEnabled());
    struct Shown
    {
        char const* button;
        // The amounts are for 1, 5, 10 and all 12 prisms. The last one follows from the 12
        // credited above, so the two numbers must change together.
        unsigned long long cash;
    } const buttons[] = {{"@convert", rate}, {"@convertFive", rate * 5u}, {"@convertTen", rate * 10u}, {"@convertAll", rate * 12u}};
    for (Shown const& shown : buttons)
    {
        auto* text = dynamic_cast<Vantle::ComponentText*>(Find(Find(panel, shown.button), "@cost"));
        ASSERT_NE(nullptr, text) << shown.button;
        EXPECT_EQ(CreateMoneyString(shown.cash, false), text->GetDisplayedString()) << shown.button;
    }

    bool handled = false;
    // Invokes the button's pressed event directly, so the handlers run without a touch having to
    // land on the button. The cast is unchecked and relies on "@convert" being a button.
    static_cast<Vantle::ComponentButton*>(Find(panel, "@convert"))->GetOnButtonPressedEvent().Invoke(handled);
    EXPECT_EQ(cash + rate, Store().GetCurrentMoney());
    // One of the 12 prisms is spent, which leaves 11, and the cash rises by the rate for one.
    EXPECT_EQ(11u, Store().GetCurrentPremium());

    static_cast<Vantle::ComponentButton*>(Find(panel, "@toBack"))->GetOnButtonPressedEvent().Invoke(handled);
    Vantle::Component* bar = ui->FindComponent(Vantle::AsciiString("topBar"));
    // Closing the panel must keep the top bar that was there, not put a new one in its place.
    ASSERT_EQ(topBar, bar);
    EXPECT_TRUE(bar->IsAnimationPlaying(Vantle::AsciiString("showMiniPanel"), false));
    // The panel is gone a few frames after it is closed, so the lookup below waits for them.
    GameStartSupport::RunEngineFrames(m_game, 3);
    EXPECT_EQ(nullptr, ui->FindComponent(Vantle::AsciiString("purchases")));
    Vantle::Component* prisms = bar->GetComponent(Vantle::AsciiString("tokenAmount"));
    ASSERT_NE(nullptr, prisms);
    EXPECT_TRUE(prisms->IsEnabled());
    // Every part and animation of the panel and the top bar the store asked for was there.
    std::vector<Vantle::MissingNames::Record> const missing = Vantle::MissingNames::Reported();
    EXPECT_TRUE(missing.empty()) << (missing.empty() ? std::string() : missing.front().Describe());
}

// Each page tells by the arrows at its edges whether the row goes on past it, and the pages away
// from the one in view are darker the further they are.
TEST_F(ArmouryTest, EdgeArrowsShowWhereTheRowGoesOnAndPagesDarkenAwayFromTheOneInView)
{
    GameStateWeapons* armoury = EnterArmoury();
    ASSERT_NE(nullptr, armoury);
    Vantle::ComponentSwipie* swipie = armoury->GetSwipie();
    ASSERT_EQ(3, swipie->GetNumPages());
    ASSERT_EQ(0, swipie->GetCurrentPage());
    GameStartSupport::RunEngineFrames(m_game, 30);
    Colour const inView = ColourOf(swipie->GetPage(0));
    Colour const next = ColourOf(swipie->GetPage(1));
    Colour const further = ColourOf(swipie->GetPage(2));
    // The red channel stands for brightness here: the page in view has it at the full 255, and it
    // falls with each step away.
    EXPECT_EQ(255, inView.GetRed());
    EXPECT_LT(next.GetRed(), inView.GetRed());
    EXPECT_LT(further.GetRed(), next.GetRed());
    struct Edges
    {
        int page;
        bool left;
        bool right;
    } const edges[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    // The first page has nothing to its left and the last nothing to its right, while the middle
    // one shows both arrows.
    for (Edges const& expected : edges)
    {
        // The player swipes to the page and looks at it.
        swipie->SetTargetPage(expected.page);
        GameStartSupport::RunEngineFrames(m_game, 30);
        Vantle::Component* page = swipie->GetPage(expected.page);
        Vantle::Component* left = Find(page, "@moreLeft");
        Vantle::Component* right = Find(page, "@moreRight");
        ASSERT_NE(nullptr, left);
        ASSERT_NE(nullptr, right);
        EXPECT_EQ(expected.left, Vantle::GetNamedProperty<bool>(left, "enabled")) << expected.page;
        EXPECT_EQ(expected.right, Vantle::GetNamedProperty<bool>(right, "enabled")) << expected.page;
        EXPECT_EQ(255, ColourOf(page).GetRed()) << expected.page;
        // Picks a page that is out of view: page 2 when page 0 is in view, otherwise page 0. It
        // must have darkened again, even if it was the bright one before the swipe.
        EXPECT_LT(ColourOf(swipie->GetPage(expected.page == 0 ? 2 : 0)).GetRed(), 255) << expected.page;
    }
}

// The loadout's items and armour tables and the game's sounds are among the properties the
// on-device editor shows, as the weapon demo's settings are.
TEST_F(ArmouryTest, TheEditorHoldsTheLoadoutAndTheSoundsAndOffersTheEmittersToTest)
{
    _GamePropertyPtr<GamePropertyContainer> editor = m_game.GetEditorContainer();
    ASSERT_TRUE(editor);
    GameProperty* loadout = editor->GetChild("GadgetProperties").Get();
    ASSERT_NE(nullptr, loadout);
    // Compares addresses: the editor must hold the loadout's own properties, so that a value
    // changed there is the one the game reads.
    EXPECT_EQ(static_cast<GameProperty*>(m_game.GetGadgetControl()->GetProperties()), loadout);
    EXPECT_NE(nullptr, editor->GetChild("WeaponDemo").Get());
    // So are the sound cues and categories the game plays.
    GameProperty* sounds = editor->GetChild("SoundProperties").Get();
    ASSERT_NE(nullptr, sounds);
    // The sounds are held to the same rule, one object shared by the editor and the game.
    EXPECT_EQ(static_cast<GameProperty*>(m_game.GetSoundProperties()), sounds);
    // The debug switches' test emitter offers the effects the particle system holds.
    DebugProperties* debug = m_game.GetDebugProperties();
    ASSERT_NE(nullptr, debug);
    GameProperty* emitter = debug->GetChild("Test emitter name").Get();
    ASSERT_NE(nullptr, emitter);
    std::vector<Vantle::AsciiString> choices;
    // StringValues gives a function that fills the list with the values the property offers, so
    // the choices are asked for the way a caller showing them would.
    emitter->StringValues()(choices, emitter);
    EXPECT_NE(choices.end(), std::find(choices.begin(), choices.end(), Vantle::AsciiString("explosionLarge")));
}
} // namespace
