/*
 * Gives each flash its animation name by position, so the order must follow the enum: value 8
 * finds the second "bonusFlash".
 */
#include "ScreenFlashType.h"

char const* const SCREEN_FLASH_NAMES[SCREENFLASH_COUNT] = {
    "insertFlash",          "explodeFlash",       "deathExplosion", "quickFlash", "introFlashFromWhite",
    "introFlashToWhite",    "capitalVictoryFlash", "bonusFlash",     "bonusFlash", "quickFlash",
};
