#include "platform/linux/shell/ShellApplication.h"

// The game's entry point: the platform shell runs the game from the bundle the build assembled
// unless --data names another.
int main(int argc, char** argv)
{
    return Vantle::ShellApplication::Run(argc, argv, WYRMCRUSHER_DEFAULT_BUNDLE);
}
