#pragma once

#include <string>

// Hardware queries over the device's model string. On this platform the
// model string is the machine name the kernel reports (uname), so a desktop
// reads as the simulator the tables know.
class UIDeviceHardware
{
public:
    // The running machine's model string.
    UIDeviceHardware();
    // A given model string, such as "iPhone6,1".
    explicit UIDeviceHardware(std::string model);

    // The model string.
    std::string const& platform() const { return m_model; }
    // The readable name, or the model string when the table does not list it.
    char const* platformStringUTF8() const;
    std::string platformString() const { return platformStringUTF8(); }
    // True for the first-generation devices that draw at half rate.
    bool getHalfFrames() const;
    bool getCanUseDisplayLink() const { return !getHalfFrames(); }
    bool getFastHardWare() const;
    bool isSimulator() const;
    // The simulator branch asks for a 640-pixel-wide main screen mode, which
    // this platform never reports, so it answers false.
    bool isRetina() const;
    // The first preferred language as a language tag (from the locale).
    std::string deviceLanguage() const;

private:
    bool IsModel(char const* const* models) const;

    std::string m_model;
};

// The device's language tag and readable hardware name.
std::string GetPlatformLanguage();
std::string GetPlatformString();
// Cached after the first call.
bool FastHardware();
bool IsSimulator();
bool IsRetinaDisplay();
// Whether the user-interface idiom is the tablet one; never on this platform.
bool IsOniPad();
// True keeps the display awake (the idle timer is disabled); false lets it
// sleep. Holds for a video subsystem started later too.
void SetAllowSleep(bool disableIdleTimer);
