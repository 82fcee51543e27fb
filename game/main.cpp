#include <cstdio>

// The game's entry point. Until the platform shell exists it only reports
// which build this is.
int main()
{
    std::printf("wyrmcrusher %s\n", WYRMCRUSHER_VERSION);
    return 0;
}
