/*
 * Checks what is derived from a device model name, and how the sleep setting acts on SDL's screen
 * saver. A table of models drives the first test, and a second compares the free functions with an
 * object built from the kernel's machine name. The sleep tests run SDL's video subsystem and set
 * the choice both after and before it starts.
 */
#include "platform/linux/device/UIDeviceHardware.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>

namespace UIDeviceHardwareTestLocal
{
struct ModelCase
{
    char const* model;
    char const* name;
    bool halfFrames;
    bool fast;
    bool simulator;
    bool retina;
};

// A model that is not known, the empty one included, uses its own text as the name and counts as
// fast and retina. Half frames and fast are not opposites: iPod2,1 has neither.
const ModelCase kModelCases[] = {
    {"iPhone1,1", "iPhone 1G", true, false, false, false},
    {"iPhone1,2", "iPhone 3G", true, false, false, false},
    {"iPhone2,1", "iPhone 3GS", false, true, false, false},
    {"iPhone3,3", "iPhone 4", false, true, false, true},
    {"iPhone5,4", "iPhone 5C", false, true, false, true},
    {"iPhone6,2", "iPhone 5S", false, true, false, true},
    {"iPod1,1", "iPod Touch 1G", true, false, false, false},
    {"iPod2,1", "iPod Touch 2G", false, false, false, false},
    {"iPod3,1", "iPod Touch 3G", false, true, false, false},
    {"iPod5,1", "iPod Touch 5G", false, true, false, true},
    {"iPad1,1", "iPad", false, true, false, false},
    {"iPad2,4", "iPad 2", false, true, false, false},
    {"iPad2,5", "iPad Mini", false, true, false, false},
    {"iPad3,3", "iPad 3", false, true, false, true},
    {"iPad3,4", "iPad 4", false, true, false, true},
    {"iPad4,2", "iPad Air", false, true, false, true},
    {"iPad4,5", "iPad Mini 2", false, true, false, true},
    {"i386", "iPhone Simulator", false, true, true, false},
    {"x86_64", "iPhone Simulator", false, true, true, false},
    {"iPhone7,2", "iPhone7,2", false, true, false, true},
    {"aarch64", "aarch64", false, true, false, true},
    {"", "", false, true, false, true},
};

TEST(UIDeviceHardware, ModelTables)
{
    for (ModelCase const& c : kModelCases)
    {
        SCOPED_TRACE(c.model);
        UIDeviceHardware const hardware(c.model);
        EXPECT_EQ(hardware.platform(), c.model);
        EXPECT_STREQ(hardware.platformStringUTF8(), c.name);
        EXPECT_EQ(hardware.platformString(), c.name);
        EXPECT_EQ(hardware.getHalfFrames(), c.halfFrames);
        // The display link is available exactly when half frames are off, so the table needs no
        // column for it.
        EXPECT_EQ(hardware.getCanUseDisplayLink(), !c.halfFrames);
        EXPECT_EQ(hardware.getFastHardWare(), c.fast);
        EXPECT_EQ(hardware.isSimulator(), c.simulator);
        EXPECT_EQ(hardware.isRetina(), c.retina);
    }
}

TEST(UIDeviceHardware, ModelIsTheKernelMachineName)
{
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    // The default constructor must take its model from uname, so the expected value is read the
    // same way and the test holds on any processor type.
    EXPECT_EQ(UIDeviceHardware().platform(), names.machine);
    EXPECT_EQ(GetPlatformString(), UIDeviceHardware(names.machine).platformString());
    EXPECT_EQ(FastHardware(), UIDeviceHardware(names.machine).getFastHardWare());
    EXPECT_EQ(IsSimulator(), UIDeviceHardware(names.machine).isSimulator());
    EXPECT_EQ(IsRetinaDisplay(), UIDeviceHardware(names.machine).isRetina());
    EXPECT_FALSE(IsOniPad());
}

// Runs SDL's video subsystem on its dummy driver, so no display is needed.
class AllowSleepTest : public ::testing::Test
{
protected:
    // SDL reads this hint when video starts, so it has to be set before a test calls
    // SDL_InitSubSystem.
    void SetUp() override { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Hints last for the whole process, so they are reset to keep the dummy driver out of
        // later tests.
        SDL_ResetHints();
    }
};

TEST_F(AllowSleepTest, DisabledIdleTimerKeepsTheScreenSaverOff)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // True turns the screen saver off and false turns it on again, as the two checks show.
    SetAllowSleep(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    SetAllowSleep(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(AllowSleepTest, ChoiceMadeBeforeVideoStartsHolds)
{
    // Video is not running yet, so the choice has to survive the start of the subsystem that
    // follows.
    SetAllowSleep(true);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}
}  // namespace UIDeviceHardwareTestLocal
