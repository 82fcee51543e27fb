// The armoury played through the game executable: scripted touches buy a weapon with prisms and
// take the robot that carries it into the next fight.
#include "ShellGameProcess.h"
#include "ShellScreenshot.h"

#include "core/text/StringHash.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ShellArmouryRunTestLocal
{
using ShellTestSupport::GameProcess;
using ShellTestSupport::RunResult;

const char* const kShownFirstStartup = "{\"QuillmarkPlus::DeviceProperties\": {\"shown_first_startup\": true}}";
/// Enough frames for the main menu to show and settle: the first run writes the save.
const int kMenuFrames = 300;
const int kPlayFrames = 1100;
/// In workspace units (data/ui/screens/main.xml and weapons.xml): the menu's WEAPONS button, a
/// swipe from right to left over the armoury's pages (twice: the armour page, then the first
/// weapon), the BUY button of the second red weapon, BACK, then ATTACK and CONTINUE in space.
const char* const kScript = "300 tap 899 602\n"
                            "400 touch-down 1000 420\n404 touch-move 800 420\n408 touch-move 600 420\n"
                            "412 touch-move 400 420\n414 touch-up 400 420\n"
                            "480 touch-down 1000 420\n484 touch-move 800 420\n488 touch-move 600 420\n"
                            "492 touch-move 400 420\n494 touch-up 400 420\n"
                            "560 tap 280 605\n"
                            "640 tap 140 696\n"
                            "760 tap 1020 491\n"
                            "820 tap 1150 610\n";
/// The menu's "ATTACK" fill beside its caption, in workspace units; the picture is a quarter size.
const int kAttackFillX = 810;
const int kAttackFillY = 470;
const char* const kPrismsNone = "<psm amount=\"0\" />";
/// The prisms a fight's pickups paid out before: the second weapon of a colour asks the first
/// price, 9.
const char* const kPrismsEarned = "<psm amount=\"12\" />";

std::vector<std::string> Arguments(const VantleTestSupport::TemporaryFolder& folder, int frames)
{
    return {"--headless", "--seed", "1", "--frames", std::to_string(frames), "--size", "320x180", "--screenshot",
            folder / "armoury.png", "--save-dir", folder / "save", "--cache-dir", folder / "cache", "--data",
            WYRMCRUSHER_BUNDLE};
}

RunResult RunGame(const VantleTestSupport::TemporaryFolder& folder, std::vector<std::string> arguments)
{
    GameProcess game(arguments, folder.Path());
    return game.Wait();
}

/// The value of an attribute of the save's element, as written.
std::string SavedAttribute(const std::string& save, const std::string& element, const std::string& attribute)
{
    const size_t at = save.find("<" + element + " ");
    const size_t value = at == std::string::npos ? at : save.find(attribute + "=\"", at);
    if (value == std::string::npos)
    {
        return std::string();
    }
    const size_t start = value + attribute.size() + 2;
    return save.substr(start, save.find('"', start) - start);
}
} // namespace ShellArmouryRunTestLocal

TEST(ShellArmouryRunTest, AWeaponBoughtInTheArmouryWithPrismsIsOwnedEquippedAndTakenIntoTheNextFight)
{
    using namespace ShellArmouryRunTestLocal;
    VantleTestSupport::TemporaryFolder folder;
    std::filesystem::create_directories(folder / "save");
    VantleTestSupport::WriteFile(folder / "save/VantleUserDeviceSettings.json", kShownFirstStartup);
    const RunResult first = RunGame(folder, Arguments(folder, kMenuFrames));
    ASSERT_EQ(0, first.m_status) << first.m_stderr;
    std::string save = VantleTestSupport::ReadFile(folder / "save/save.xml");
    const size_t prisms = save.find(kPrismsNone);
    ASSERT_NE(std::string::npos, prisms) << save;
    save.replace(prisms, std::string(kPrismsNone).size(), kPrismsEarned);
    VantleTestSupport::WriteFile(folder / "save/save.xml", save);
    const std::string equippedBefore = SavedAttribute(save, "we", "red");

    VantleTestSupport::WriteFile(folder / "armoury.script", kScript);
    std::vector<std::string> arguments = Arguments(folder, kPlayFrames);
    arguments.push_back("--script");
    arguments.push_back(folder / "armoury.script");
    const RunResult played = RunGame(folder, arguments);
    ASSERT_EQ(0, played.m_status) << played.m_stderr;

    save = VantleTestSupport::ReadFile(folder / "save/save.xml");
    EXPECT_EQ("3", SavedAttribute(save, "psm", "amount")) << save;
    EXPECT_EQ("1", SavedAttribute(save, "RedScatter", "owned")) << save;
    // The loadout's record of the red weapon is the hash of the weapon's id, written signed.
    const std::string bought = std::to_string(static_cast<int>(StringHash("RedScatter", 10)));
    EXPECT_EQ(bought, SavedAttribute(save, "we", "red")) << save;
    EXPECT_NE(equippedBefore, bought);
    // ATTACK took the robot into the fight: the menu's red ATTACK fill is gone from the picture.
    ShellTestSupport::Picture picture;
    ASSERT_TRUE(ShellTestSupport::ReadPicture(folder, "armoury.png", picture));
    const u8* pixel = picture.GetPixel(kAttackFillX / 4, kAttackFillY / 4);
    EXPECT_FALSE(pixel[0] > pixel[1] + 60 && pixel[0] > pixel[2] + 60);
}
