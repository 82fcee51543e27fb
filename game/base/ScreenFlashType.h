#pragma once

/// The full-screen flashes of the play screen's flash quad, each an animation of the quad.
enum ScreenFlashType : int
{
    SCREENFLASH_INSERT = 0,
    SCREENFLASH_EXPLODE = 1,
    SCREENFLASH_DEATH_EXPLOSION = 2,
    SCREENFLASH_QUICK = 3,
    SCREENFLASH_INTRO_FROM_WHITE = 4,
    SCREENFLASH_INTRO_TO_WHITE = 5,
    SCREENFLASH_CAPITAL_VICTORY = 6,
    SCREENFLASH_BONUS = 7,
    SCREENFLASH_RESPAWN = 8,
    SCREENFLASH_SELF_DESTRUCT = 9,
    SCREENFLASH_COUNT = 10,
};

/// The animation of each flash, by type value; the last two repeat earlier ones.
extern char const* const SCREEN_FLASH_NAMES[SCREENFLASH_COUNT];
