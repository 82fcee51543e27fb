// Writes the save-file fuzz target's seeds with the game's own save writer: a fresh campaign, one
// well under way and one with every capital destroyed. Usage: fuzz_save_seed_writer FOLDER
#include "fuzz/support/PropertyManager.h"
#include "fuzz/support/SaveFileWorld.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
namespace SaveSeedWriterLocal
{
// The id joins the two halves of the set-up: main mounts the output folder under it and hands the
// same id to save.Init, so the save lands in the folder that WriteSeed renames from.
const unsigned kSeedSystemId = 0x5EED;

/// Saves the current state and keeps the file under the seed's name.
bool WriteSeed(GameSave& save, std::filesystem::path const& folder, char const* name)
{
    if (!save.Save(GameSave::SAVE_TYPE_PROGRESS))
    {
        return false;
    }
    std::error_code error;
    // Moving the file instead of copying it leaves nothing under kFileName, so the next seed's
    // rename cannot pick up an earlier state.
    std::filesystem::rename(folder / GameSave::kFileName, folder / name, error);
    return !error;
}
} // namespace SaveSeedWriterLocal
} // namespace

int main(int argc, char** argv)
{
    using namespace SaveSeedWriterLocal;
    // A lone --help exits with 0, while a missing or surplus argument prints the same usage line
    // and exits with 1.
    if (argc != 2 || std::string(argv[1]) == "--help")
    {
        std::fprintf(stderr, "usage: fuzz_save_seed_writer FOLDER\n");
        return argc == 2 ? 0 : 1;
    }
    std::filesystem::path const folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    FuzzSupport::StartPropertyManager();
    Vantle::FileSystem_Direct* files = new Vantle::FileSystem_Direct();
    files->Initialise(folder.c_str(), false);
    FileManager::GetInstance()->AddSystem(files, kSeedSystemId, 1);

    WorldManager world;
    GameSave save;
    save.Init(kSeedSystemId);
    save.SetWorldManager(&world);
    if (!FuzzSupport::BuildSaveFileWorld(world))
    {
        std::fprintf(stderr, "fuzz_save_seed_writer: the seed campaign does not build\n");
        return 1;
    }
    world.SetUpStartingWorld();
    world.GetProgress().m_introSeen = 1;
    bool written = WriteSeed(save, folder, "fresh.xml");

    // The seeds build on one another: this state is added to the fresh campaign and is still there
    // when destroyed.xml is saved.
    PlayerSaveData& player = save.GetPlayerSaveData();
    player.SetHintDisplayed("hintCapital");
    player.SetWeaponEquipped(0, "vulcan");
    player.SetGadgetEquipped(3, "shield");
    // The score is above 4294967295, so the seed holds a number that does not fit in 32 bits.
    player.SubmitHighScore(Vantle::AsciiString("lbNorth"), 5000000000ull);
    world.RegisterAttack(1000, 1);
    world.GetProgress().m_savedSegments.push_back(WorldManager::SegmentRecord{Vantle::AsciiString("segmentRed"), 40});
    // WriteSeed stands before the && so that this seed is still written when an earlier one
    // failed.
    written = WriteSeed(save, folder, "underway.xml") && written;

    for (int attack = 0; attack < 3; ++attack)
    {
        world.RegisterAttack(1000, 1);
    }
    written = WriteSeed(save, folder, "destroyed.xml") && written;
    if (!written)
    {
        std::fprintf(stderr, "fuzz_save_seed_writer: a seed could not be written\n");
        return 1;
    }
    return 0;
}
