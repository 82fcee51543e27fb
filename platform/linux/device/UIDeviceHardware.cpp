/*
 * Answers what kind of device the program runs on by looking up one model string in small constant
 * tables. The string comes from the kernel or from the caller, and the member queries compare it
 * with lists of models for the readable name, speed, frame rate and screen density. Free functions
 * wrap these queries by building a temporary object on the kernel's string, and those for speed,
 * simulator and density keep their first answer. A model found in no list counts as a fast,
 * full-rate, high-density device that is not a simulator.
 */
#include "platform/linux/device/UIDeviceHardware.h"

#include "platform/linux/device/PosixLocale.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstring>
#include <utility>

namespace
{
namespace UIDeviceHardwareLocal
{
struct ReadableName
{
    char const* model;
    char const* name;
};

// Searched from the top by exact comparison; several models may share one readable name, as
// iPad2,1 to iPad2,4 do.
const ReadableName kReadableNames[] = {
    {"iPhone1,1", "iPhone 1G"},   {"iPhone1,2", "iPhone 3G"},   {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},    {"iPhone3,3", "iPhone 4"},    {"iPhone4,1", "iPhone 4S"},
    {"iPhone5,1", "iPhone 5"},    {"iPhone5,2", "iPhone 5"},    {"iPhone5,3", "iPhone 5C"},
    {"iPhone5,4", "iPhone 5C"},   {"iPhone6,1", "iPhone 5S"},   {"iPhone6,2", "iPhone 5S"},
    {"iPod1,1", "iPod Touch 1G"}, {"iPod2,1", "iPod Touch 2G"}, {"iPod3,1", "iPod Touch 3G"},
    {"iPod4,1", "iPod Touch 4G"}, {"iPod5,1", "iPod Touch 5G"}, {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2"},        {"iPad2,2", "iPad 2"},        {"iPad2,3", "iPad 2"},
    {"iPad2,4", "iPad 2"},        {"iPad3,1", "iPad 3"},        {"iPad3,2", "iPad 3"},
    {"iPad3,3", "iPad 3"},        {"iPad2,5", "iPad Mini"},     {"iPad2,6", "iPad Mini"},
    {"iPad2,7", "iPad Mini"},     {"iPad3,4", "iPad 4"},        {"iPad3,5", "iPad 4"},
    {"iPad3,6", "iPad 4"},        {"iPad4,1", "iPad Air"},      {"iPad4,2", "iPad Air"},
    {"iPad4,4", "iPad Mini 2"},   {"iPad4,5", "iPad Mini 2"},   {"i386", "iPhone Simulator"},
    {"x86_64", "iPhone Simulator"},
};

// Lists end with null.
const char* const kHalfFrameModels[] = {"iPhone1,1", "iPhone1,2", "iPod1,1", nullptr};
// The half-frame models plus iPod2,1, which therefore draws at full rate yet still counts as slow.
const char* const kSlowModels[] = {"iPhone1,1", "iPhone1,2", "iPod1,1", "iPod2,1", nullptr};
const char* const kSimulatorModels[] = {"i386", "x86_64", nullptr};
const char* const kNonRetinaModels[] = {"iPhone1,1", "iPhone1,2", "iPhone2,1", "iPod1,1", "iPod2,1", "iPod3,1", nullptr};
// Contained anywhere in the model string.
const char* const kNonRetinaPadFamilies[] = {"iPad1", "iPad2"};

// Gives an empty string when uname fails; no table lists such a model, so the queries fall back to
// their defaults.
std::string MachineName()
{
    utsname names{};
    if (uname(&names) != 0)
        return std::string();
    return names.machine;
}
}  // namespace UIDeviceHardwareLocal
}  // namespace

UIDeviceHardware::UIDeviceHardware()
    : m_model(UIDeviceHardwareLocal::MachineName())
{
}

UIDeviceHardware::UIDeviceHardware(std::string model)
    : m_model(std::move(model))
{
}

// The pointer is either a table literal or the buffer of m_model, so in the second case it lasts
// only as long as this object. Callers that need it longer take the copy from platformString.
char const* UIDeviceHardware::platformStringUTF8() const
{
    for (UIDeviceHardwareLocal::ReadableName const& entry : UIDeviceHardwareLocal::kReadableNames)
    {
        if (m_model == entry.model)
            return entry.name;
    }
    return m_model.c_str();
}

bool UIDeviceHardware::getHalfFrames() const
{
    return IsModel(UIDeviceHardwareLocal::kHalfFrameModels);
}

bool UIDeviceHardware::getFastHardWare() const
{
    return !IsModel(UIDeviceHardwareLocal::kSlowModels);
}

bool UIDeviceHardware::isSimulator() const
{
    return IsModel(UIDeviceHardwareLocal::kSimulatorModels);
}

bool UIDeviceHardware::isRetina() const
{
    // The substring test covers a whole family: iPad2,5 contains iPad2 and is answered false,
    // while iPad3,1 passes this loop and both checks below and is answered true.
    for (char const* family : UIDeviceHardwareLocal::kNonRetinaPadFamilies)
    {
        if (m_model.find(family) != std::string::npos)
            return false;
    }
    if (isSimulator())
        return false;
    return !IsModel(UIDeviceHardwareLocal::kNonRetinaModels);
}

std::string UIDeviceHardware::deviceLanguage() const
{
    return Vantle::PosixLocale(Vantle::PosixLocale::CurrentName().c_str()).LanguageTag();
}

bool UIDeviceHardware::IsModel(char const* const* models) const
{
    for (; *models != nullptr; ++models)
    {
        if (m_model == *models)
            return true;
    }
    return false;
}

std::string GetPlatformLanguage()
{
    return UIDeviceHardware().deviceLanguage();
}

std::string GetPlatformString()
{
    return UIDeviceHardware().platformString();
}

bool FastHardware()
{
    // The function-local static is set on the first call, so uname and the list search run once
    // per process.
    static bool const s_fastHardware = UIDeviceHardware().getFastHardWare();
    return s_fastHardware;
}

bool IsSimulator()
{
    static bool const s_simulator = UIDeviceHardware().isSimulator();
    return s_simulator;
}

bool IsRetinaDisplay()
{
    static bool const s_retina = UIDeviceHardware().isRetina();
    return s_retina;
}

bool IsOniPad()
{
    return false;
}

void SetAllowSleep(bool disableIdleTimer)
{
    // The hint covers a video subsystem started after this call; the calls
    // below act on one that is running (and do nothing otherwise).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, disableIdleTimer ? "0" : "1");
    if (disableIdleTimer)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
