// The armoury and the gadget screens played through the game executable by script, from saves
// that hold what a player brings to them: what the player sees (the picture at the run's last
// frame) and what the save keeps.
#include "ShellScriptedRun.h"

#include "core/text/StringHash.h"

#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace ShellStoreScreensRunTestLocal
{
using namespace ShellTestSupport;

/// Taps and a swipe in workspace units (data/ui/screens/main.xml, weapons.xml, gadgets.xml and
/// gadgetSelect.xml).
const char* const kOpenArmoury = "300 tap 898 602\n";
const char* const kTapUpgradeArmour = "400 tap 1000 580\n";
const char* const kSwipeToFirstWeapon =
    "430 touch-down 1000 300\n432 touch-move 900 300\n434 touch-move 700 300\n436 touch-move 500 300\n"
    "438 touch-up 500 300\n";
/// A returning player opens on the equipped weapon, the second red one (on loan on the test day).
const char* const kSwipeBackToFirstWeapon =
    "430 touch-down 500 300\n432 touch-move 700 300\n434 touch-move 900 300\n436 touch-move 1000 300\n"
    "438 touch-up 1000 300\n";
const char* const kTapBuy = "520 tap 280 605\n";
/// The gadget picker a player past the first capital meets on the menu: the one perk, then
/// CONFIRM; then GADGETS and CHANGE.
const char* const kPickAndChange = "300 tap 640 385\n330 tap 640 580\n420 tap 1140 602\n540 tap 990 572\n";

struct Point
{
    int x;
    int y;
};
/// The tag under the cash counter that says the cash is short.
const Point kCashShortTag = {400, 100};
/// The first armour box of the armour page, unlit at level 0.
const Point kFirstArmourBox = {100, 400};
/// The armour page's UPGRADE ARMOUR button, green.
const Point kUpgradeButton = {1100, 600};
/// The picker's CHANGE button for a paid change, red.
const Point kPickerChangeButton = {470, 580};

/// A returning player's save: the first start done, the wallet and the campaign as given, and,
/// when the armoury was visited before, its hint recorded as read.
void PrepareSave(const std::string& folder, int cash, int prisms, int capitals, bool armouryVisited = false)
{
    PrepareReturningPlayer(folder);
    const std::string hints =
        armouryVisited ? "<ht ht0=\"" + std::to_string(static_cast<int>(StringHash("weapons", 7))) + "\" />" : "";
    VantleTestSupport::WriteFile(
        folder + "/save.xml",
        "<save_file><player_progress><cp capitalprogression=\"" + std::to_string(capitals) +
            "\" /><tl threatlevel=\"" + std::to_string(capitals * 4) +
            "\" /><in intro=\"1\" /></player_progress><player_save_file><vn save=\"1\" />" + hints +
            "</player_save_file><inventory><mny amount=\"" + std::to_string(cash) + "\" /><psm amount=\"" +
            std::to_string(prisms) + "\" /></inventory></save_file>");
}

const u8* At(const Picture& picture, Point point)
{
    return AtWorkspacePoint(picture, point.x, point.y);
}

bool IsRed(const u8* p)
{
    return p[0] > p[1] + 60 && p[0] > p[2] + 60;
}

bool IsGreen(const u8* p)
{
    return p[1] > p[0] + 40 && p[1] > p[2] + 20;
}

/// Grey-blue and well above the panel's near black.
bool IsUnlitBox(const u8* p)
{
    return p[0] > 60 && p[1] > 75 && p[2] > 90 && p[2] > p[0];
}
/// A text of a snapshot's report: its words, where its letters lie and its parent's rectangle
/// (the card, button or panel it sits on), in window pixels, and its path from the screen.
struct ReportedText
{
    std::string m_text;
    float m_letters[4] = {};
    float m_parent[4] = {};
    std::string m_path;
};

/// The gadget picker's texts a snapshot's report lists.
std::vector<ReportedText> PickerTexts(const std::string& report)
{
    std::vector<ReportedText> texts;
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line))
    {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t'))
        {
            fields.push_back(cell);
        }
        ReportedText text;
        const bool read =
            fields.size() == 8 &&
            std::sscanf(fields[1].c_str(), "%f %f %f %f", &text.m_letters[0], &text.m_letters[1], &text.m_letters[2],
                        &text.m_letters[3]) == 4 &&
            std::sscanf(fields[3].c_str(), "%f %f %f %f", &text.m_parent[0], &text.m_parent[1], &text.m_parent[2],
                        &text.m_parent[3]) == 4;
        if (read && fields[7].rfind("gadgetSelect.", 0) == 0)
        {
            text.m_text = fields[0];
            text.m_path = fields[7].substr(std::string("gadgetSelect.").size());
            texts.push_back(text);
        }
    }
    return texts;
}

const ReportedText* FindPickerText(const std::vector<ReportedText>& texts, const std::string& path)
{
    for (const ReportedText& text : texts)
    {
        if (text.m_path == path)
        {
            return &text;
        }
    }
    return nullptr;
}

float Height(const float* rect)
{
    return rect[3] - rect[1];
}

bool Overlap(const float* a, const float* b)
{
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}
} // namespace ShellStoreScreensRunTestLocal

TEST(ShellStoreScreensRunTest, AnUpgradeWithoutTheCashSaysSoUnderTheCashCounter)
{
    using namespace ShellStoreScreensRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("store");
    PrepareSave(folder / "short-save", 0, 0, 0);
    const RunResult run =
        PlayScripted(folder, "short", std::string(kOpenArmoury) + kTapUpgradeArmour, 420);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "short.png", picture));
    EXPECT_TRUE(IsRed(At(picture, kCashShortTag)));
    EXPECT_TRUE(IsUnlitBox(At(picture, kFirstArmourBox)));
    EXPECT_TRUE(IsGreen(At(picture, kUpgradeButton)));
}

// The player swipes to the first weapon and buys it. On the first visit, which opens on the armour
// page, every change of the pages brings the armour page back, the purchase's too; a player who
// has been in the armoury before stays on the weapon bought.
TEST(ShellStoreScreensRunTest, AWeaponBoughtOnTheFirstVisitBringsTheArmourPageBackAndLaterStaysOnTheWeapon)
{
    using namespace ShellStoreScreensRunTestLocal;
    struct Case
    {
        const char* run;
        bool visitedBefore;
        const char* swipe;
        bool armourPageShown;
    } const cases[] = {{"first", false, kSwipeToFirstWeapon, true}, {"later", true, kSwipeBackToFirstWeapon, false}};
    VantleTestSupport::TemporaryFolder folder("store");
    for (const Case& c : cases)
    {
        PrepareSave(folder / (std::string(c.run) + "-save"), 0, 50, 0, c.visitedBefore);
        const RunResult run = PlayScripted(folder, c.run, std::string(kOpenArmoury) + c.swipe + kTapBuy, 620);
        ASSERT_EQ(0, run.m_status) << c.run << run.m_stderr;
        const std::string save = VantleTestSupport::ReadFile(folder / (std::string(c.run) + "-save/save.xml"));
        EXPECT_EQ("41", SavedAttribute(save, "psm", "amount")) << c.run << save;
        EXPECT_EQ("1", SavedAttribute(save, "RedBlaster", "owned")) << c.run << save;
        Picture picture;
        ASSERT_TRUE(ReadPicture(folder, (std::string(c.run) + ".png").c_str(), picture)) << c.run;
        EXPECT_EQ(c.armourPageShown, IsGreen(At(picture, kUpgradeButton))) << c.run;
    }
}

TEST(ShellStoreScreensRunTest, AGadgetPickedOnTheMenuIsKeptAndChangeOpensThePickerForPrisms)
{
    using namespace ShellStoreScreensRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("store");
    PrepareSave(folder / "gadget-save", 0, 50, 1);
    const RunResult run = PlayScripted(folder, "gadget", kPickAndChange, 640);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    const std::string save = VantleTestSupport::ReadFile(folder / "gadget-save/save.xml");
    EXPECT_NE("0", SavedAttribute(save, "gd", "gdt0")) << save;
    EXPECT_NE("", SavedAttribute(save, "gd", "gdt0")) << save;
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "gadget.png", picture));
    EXPECT_TRUE(IsRed(At(picture, kPickerChangeButton))) << "no picker for a paid change";
}

// The picker a player past a capital meets on the menu can be closed with its X without picking,
// and it never follows the player out of the menu: it came straight back for the same slot. While
// it is up its shade takes every tap beside its panel: a tap on the part of ATTACK beside the panel
// (the slot's third card covers the rest of it) once went through and took the picker over space
// and into the fight.
TEST(ShellStoreScreensRunTest, TheMenusGadgetPickerClosesWithItsXAndItsShadeHoldsTheMenuBeneath)
{
    using namespace ShellStoreScreensRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("picker");
    PrepareSave(folder / "closed-save", 0, 0, 3);
    const RunResult run = PlayScripted(folder, "closed",
                                       "200 snapshot closed-up\n230 tap 1235 491\n300 snapshot closed-shaded\n"
                                       "310 tap 1180 170\n360 snapshot closed-menu\n400 tap 1020 491\n"
                                       "520 snapshot closed-space\n",
                                       540);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    const std::string up = VantleTestSupport::ReadFile(folder / "closed-up.txt");
    EXPECT_NE(std::string::npos, up.find("CHOOSE A GADGET")) << up;
    const std::string shaded = VantleTestSupport::ReadFile(folder / "closed-shaded.txt");
    EXPECT_NE(std::string::npos, shaded.find("CHOOSE A GADGET")) << shaded;
    EXPECT_NE(std::string::npos, shaded.find("\tmain.")) << "the tap on the shade left the menu:\n" << shaded;
    for (const char* later : {"closed-menu", "closed-space"})
    {
        const std::string texts = VantleTestSupport::ReadFile(folder / (std::string(later) + ".txt"));
        EXPECT_FALSE(texts.empty()) << later;
        EXPECT_EQ(std::string::npos, texts.find("CHOOSE A GADGET")) << later << ":\n" << texts;
    }
    const std::string space = VantleTestSupport::ReadFile(folder / "closed-space.txt");
    EXPECT_EQ(std::string::npos, space.find("\tmain.")) << "ATTACK did not leave the menu:\n" << space;
}

// A gadget changed for prisms on the gadget screen closes the picker whole once its panel has
// faded: the faded picker stayed up, its shade dimming the gadget screen and then the menu and its
// unseen buttons taking the taps, until one landed where its X had been. Before the change the
// shade holds BACK beneath it.
TEST(ShellStoreScreensRunTest, AGadgetChangedForPrismsClosesThePickerWhole)
{
    using namespace ShellStoreScreensRunTestLocal;
    VantleTestSupport::TemporaryFolder folder("store");
    PrepareSave(folder / "respec-save", 0, 50, 1);
    const std::string script = std::string(kPickAndChange) + "580 tap 140 696\n600 snapshot respec-up\n"
                               "620 tap 270 385\n640 tap 640 580\n700 snapshot respec-changed\n"
                               "720 tap 140 696\n780 snapshot respec-menu\n800 tap 1020 491\n"
                               "900 snapshot respec-attack\n";
    const RunResult run = PlayScripted(folder, "respec", script, 910);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    const std::string save = VantleTestSupport::ReadFile(folder / "respec-save/save.xml");
    EXPECT_EQ("45", SavedAttribute(save, "psm", "amount")) << save;
    const std::string up = VantleTestSupport::ReadFile(folder / "respec-up.txt");
    EXPECT_NE(std::string::npos, up.find("\tgadgetSelect.")) << up;
    EXPECT_NE(std::string::npos, up.find("\tgadgets.")) << "BACK went through the shade:\n" << up;
    struct After
    {
        const char* name;
        /// A screen the player is on by then, and one left behind.
        const char* on;
        const char* left;
    } const afterwards[] = {{"respec-changed", "\tgadgets.", "\tmain."},
                            {"respec-menu", "\tmain.", "\tgadgets."},
                            {"respec-attack", "\ttopBar.", "\tmain."}};
    for (const After& after : afterwards)
    {
        SCOPED_TRACE(after.name);
        const std::string texts = VantleTestSupport::ReadFile(folder / (std::string(after.name) + ".txt"));
        EXPECT_EQ(std::string::npos, texts.find("\tgadgetSelect.")) << texts;
        EXPECT_NE(std::string::npos, texts.find(after.on)) << texts;
        EXPECT_EQ(std::string::npos, texts.find(after.left)) << texts;
    }
    Picture picture;
    ASSERT_TRUE(ReadPicture(folder, "respec-menu.png", picture));
    // No shade over the menu: ATTACK is its full red.
    EXPECT_TRUE(IsRed(At(picture, {1100, 520})));
}

// The menu's picker asks for each open slot in turn, a pick and CONFIRM each time; every showing
// after the first is a screen loaded while the one before is being removed. Each showing draws the
// slot's number, every card's title and description and the captions of CONFIRM and X (the later
// showings drew only the heading and the left number: their other texts kept the verdict "clipped
// away" worked out while the new screen had no clip yet). No text leaves its card, button or panel
// or runs under the X, and a description wraps rather than squeezing into one thin line.
TEST(ShellStoreScreensRunTest, EveryShowingOfTheMenusGadgetPickerDrawsItsCardsAndButtonsInsideTheirFrames)
{
    using namespace ShellStoreScreensRunTestLocal;
    struct Showing
    {
        const char* name;
        const char* slotNumber;
        /// The slot's gadget items (data/properties), one card each.
        int cards;
    };
    const Showing showings[] = {{"pick-1", "1", 3}, {"pick-2", "2", 3}, {"pick-3", "3", 1}};
    VantleTestSupport::TemporaryFolder folder("picker");
    PrepareSave(folder / "picks-save", 0, 0, 3);
    // Each showing: a snapshot, then the first card and CONFIRM.
    const char* const script = "190 snapshot pick-1\n200 tap 275 385\n215 tap 640 580\n"
                               "230 snapshot pick-2\n240 tap 275 385\n255 tap 640 580\n"
                               "270 snapshot pick-3\n";
    const RunResult run = PlayScripted(folder, "picks", script, 280);
    ASSERT_EQ(0, run.m_status) << run.m_stderr;
    // Letters may overhang their frame by rounding (a quarter of a workspace unit per pixel).
    const float slack = 1.0f;
    for (const Showing& showing : showings)
    {
        SCOPED_TRACE(showing.name);
        const std::string report = VantleTestSupport::ReadFile(folder / (std::string(showing.name) + ".txt"));
        const std::vector<ReportedText> texts = PickerTexts(report);
        std::vector<std::string> expected = {"panel.sectionNumberLeft", "panel.sectionNumberRight", "panel.heading",
                                             "panel.confirmButtonInitial.btnText", "panel.closeButton.btnText"};
        for (int card = 1; card <= showing.cards; ++card)
        {
            expected.push_back("panel.perk" + std::to_string(card) + ".gadgetHeading");
            expected.push_back("panel.perk" + std::to_string(card) + ".gadgetDesc");
        }
        for (const std::string& path : expected)
        {
            const ReportedText* text = FindPickerText(texts, path);
            EXPECT_TRUE(text != nullptr && !text->m_text.empty()) << path << " not drawn:\n" << report;
        }
        const ReportedText* number = FindPickerText(texts, "panel.sectionNumberRight");
        EXPECT_TRUE(number != nullptr && number->m_text == showing.slotNumber) << report;
        const ReportedText* close = FindPickerText(texts, "panel.closeButton.btnText");
        for (const ReportedText& text : texts)
        {
            const float* in = text.m_letters;
            const float* frame = text.m_parent;
            EXPECT_TRUE(in[0] >= frame[0] - slack && in[1] >= frame[1] - slack && in[2] <= frame[2] + slack &&
                        in[3] <= frame[3] + slack)
                << text.m_path << " \"" << text.m_text << "\" leaves its frame";
            if (close != nullptr && &text != close)
            {
                EXPECT_FALSE(Overlap(in, close->m_parent)) << text.m_path << " \"" << text.m_text << "\" runs under the X";
            }
        }
        for (int card = 1; card <= showing.cards; ++card)
        {
            const std::string holder = "panel.perk" + std::to_string(card);
            const ReportedText* title = FindPickerText(texts, holder + ".gadgetHeading");
            const ReportedText* description = FindPickerText(texts, holder + ".gadgetDesc");
            if (title != nullptr && description != nullptr)
            {
                // One line of the description's size stands about two thirds of the title's.
                EXPECT_GE(Height(description->m_letters), 0.6f * Height(title->m_letters))
                    << description->m_text << " squeezed into a thin line";
            }
        }
    }
}
