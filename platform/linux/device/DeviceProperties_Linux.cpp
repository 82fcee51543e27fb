/*
 * Fills the device-property table in two stages: a static step gathers raw facts from the system,
 * then the constructor turns a set of facts into properties. Because the constructor takes the
 * facts as an argument, it can also be fed hand-made ones. Init joins the two stages and publishes
 * the result as the shared instance. Network addresses stay outside the table and are queried
 * afresh on each call.
 */
#include "platform/linux/device/DeviceProperties_Linux.h"

#include "core/io/File.h"
#include "core/io/FileOpenMode.h"
#include "platform/linux/device/DeviceIdentifierWrapper.h"
#include "platform/linux/device/InfoPlist.h"
#include "platform/linux/device/PosixLocale.h"
#include "platform/linux/device/UIDeviceHardware.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
namespace DevicePropertiesLinuxLocal
{
const char kOsReleasePath[] = "/etc/os-release";
const char kVendorPath[] = "/sys/class/dmi/id/sys_vendor";
const char kOsVersionKey[] = "VERSION_ID=";
const char kPropertyListName[] = "Info.plist";
const char kBundleIdentifierKey[] = "CFBundleIdentifier";
const char kBundleVersionKey[] = "CFBundleVersion";
const char kBundleShortVersionKey[] = "CFBundleShortVersionString";
const char kCategoryTablet[] = "tablet";
const char kCategoryPod[] = "pod";
const char kCategoryPhone[] = "phone";
const char kPodModelText[] = "ipod";
const unsigned int kMebibyteShift = 20;
const char kWhitespace[] = " \t\r\n";

// Reads to the end of the stream instead of asking for a size first, because files under /sys
// report sizes unrelated to their content. A file that cannot be opened gives the same empty
// string as an empty one.
std::string ReadSystemFile(char const* path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::string();
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::string Trimmed(std::string const& text)
{
    size_t const first = text.find_first_not_of(kWhitespace);
    if (first == std::string::npos)
        return std::string();
    size_t const last = text.find_last_not_of(kWhitespace);
    // Both positions are inclusive, hence the + 1: for " Acme\n" first is 1 and last is 4, which
    // keeps 4 characters.
    return text.substr(first, last - first + 1);
}

// Folds only the text, and only its ASCII letters, so the needle must already be lowercase:
// "iPod5,1" matches "ipod".
bool ContainsIgnoringCase(std::string const& text, char const* lowerCaseNeedle)
{
    std::string lower = text;
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower.find(lowerCaseNeedle) != std::string::npos;
}

std::string ReadPropertyList()
{
    Vantle::File file(kPropertyListName, Vantle::FileOpenMode::FILEOPENMODE_READ, 0);
    if (!file.Load(nullptr, 0) || file.Data() == nullptr)
        return std::string();
    // The explicit size keeps zero bytes in the text, so the manifest parser can see them and
    // refuse it.
    return std::string(static_cast<char const*>(file.Data()), file.Size());
}

u64 PhysicalMemoryBytes()
{
    long const pages = sysconf(_SC_PHYS_PAGES);
    long const pageSize = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 on failure, which the casts below would turn into a huge amount; 0 stands
    // for unknown.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widening both factors first keeps the product from overflowing where long has 32 bits:
    // 4194304 pages of 4096 bytes make 17179869184.
    return static_cast<u64>(pages) * static_cast<u64>(pageSize);
}
}  // namespace DevicePropertiesLinuxLocal
}  // namespace

namespace Vantle
{

void DeviceProperties::Init()
{
    // A second call keeps the existing instance, so pointers to it stay valid and its values are
    // not reset.
    if (m_instance != nullptr)
        return;
    DeviceProperties_Linux* properties = new DeviceProperties_Linux(DeviceProperties_Linux::ReadSystemFacts());
    // Set once the constructor has filled the table, so it has no bearing on the values set there.
    // The instance is published last, already complete.
    properties->m_saveOnChange = true;
    m_instance = properties;
}

DeviceProperties_Linux::SystemFacts DeviceProperties_Linux::ReadSystemFacts()
{
    using namespace DevicePropertiesLinuxLocal;
    SystemFacts facts;
    utsname names{};
    bool const haveNames = uname(&names) == 0;

    facts.m_osVersion = VersionFromOsRelease(ReadSystemFile(kOsReleasePath));
    // A system without a VERSION_ID falls back to the kernel release, provided uname succeeded.
    if (facts.m_osVersion.empty() && haveNames)
        facts.m_osVersion = names.release;
    if (haveNames)
        facts.m_deviceName = names.nodename;
    facts.m_deviceModel = UIDeviceHardware().platform();
    // The vendor file ends in a newline, which trimming removes. Machines without that file get an
    // empty manufacturer.
    facts.m_manufacturer = Trimmed(ReadSystemFile(kVendorPath));

    // A missing or broken manifest leaves the package values empty, as a manifest without them would.
    InfoPlist manifest;
    std::string error;
    manifest.Parse(ReadPropertyList(), error);
    facts.m_packageName = manifest.GetString(kBundleIdentifierKey);
    facts.m_packageVersion = manifest.GetString(kBundleVersionKey);
    facts.m_packageVersionShort = manifest.GetString(kBundleShortVersionKey);

    std::string identifier;
    if (DeviceIdentifierWrapper::TryGetIdentifier(identifier))
        facts.m_externalDeviceId = identifier;
    facts.m_localeName = PosixLocale::CurrentName();
    facts.m_physicalMemoryBytes = PhysicalMemoryBytes();
    facts.m_isTablet = IsOniPad();
    return facts;
}

// Walks the text line by line and returns the first line that starts with the key, so
// "NAME=x\nVERSION_ID=\"22.04\"\n" gives 22.04. The key must stand at the very start of the line;
// an indented one is passed over.
std::string DeviceProperties_Linux::VersionFromOsRelease(std::string const& text)
{
    using namespace DevicePropertiesLinuxLocal;
    size_t const keyLength = std::strlen(kOsVersionKey);
    size_t lineStart = 0;
    while (lineStart < text.size())
    {
        size_t lineEnd = text.find('\n', lineStart);
        // The last line may lack a newline. Its end is then the text size, and lineStart moves one
        // past that, which ends the loop.
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string const line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.compare(0, keyLength, kOsVersionKey) != 0)
            continue;
        std::string value = Trimmed(line.substr(keyLength));
        // The length test stops a lone quote from counting as both the opening and the closing
        // one. Unmatched quotes are kept.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::string();
}

DeviceProperties_Linux::DeviceProperties_Linux(SystemFacts const& facts)
{
    using namespace DevicePropertiesLinuxLocal;
    SetProperty(OS_VERSION, facts.m_osVersion);
    SetProperty(DEVICE_NAME, facts.m_deviceName);
    SetProperty(DEVICE_MODEL, facts.m_deviceModel);
    SetProperty(DEVICE_MANUFACTURER, facts.m_manufacturer);
    SetProperty(PACKAGE_NAME, facts.m_packageName);
    SetProperty(PACKAGE_VERSION, facts.m_packageVersion);
    SetProperty(PACKAGE_VERSION_SHORT, facts.m_packageVersionShort);
    // Left unset rather than set to empty when there is no identifier.
    if (!facts.m_externalDeviceId.empty())
        SetProperty(EX_DEVICE_ID, facts.m_externalDeviceId);
    SetProperty(DEVICE_ID, "");
    // No advertising identifier exists here, so IDFA and ADVERTISER_ID stay unset.

    PosixLocale const locale(facts.m_localeName.c_str());
    SetProperty(COUNTRY, locale.GetRegion());
    SetProperty(LOCALE, locale.Identifier());
    SetProperty(LANGUAGE, locale.LanguageTag());
    SetProperty(DEVICE_LANGUAGE, locale.LanguageTag());
    // Bytes become whole mebibytes, rounded down: 8200000000 bytes are stored as "7820".
    SetProperty(PHYSICAL_MEMORY, std::to_string(facts.m_physicalMemoryBytes >> kMebibyteShift));

    // The tablet flag wins over the model text, and whatever matches neither, an empty model
    // included, counts as a phone.
    char const* category = kCategoryPhone;
    if (facts.m_isTablet)
        category = kCategoryTablet;
    else if (ContainsIgnoringCase(facts.m_deviceModel, kPodModelText))
        category = kCategoryPod;
    SetProperty(DEVICE_CATEGORY, category);
}

std::vector<std::string> DeviceProperties_Linux::GetNetAdapterAddresses() const
{
    std::vector<std::string> addresses;
    ifaddrs* interfaces = nullptr;
    // On failure no list was allocated, so there is nothing to free.
    if (getifaddrs(&interfaces) != 0)
        return addresses;
    for (ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        // An interface without an address has a null ifa_addr, so that test must come first. Only
        // IPv4 passes; loopback is not filtered out, and an adapter with several IPv4 addresses
        // appears once for each.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN];
        in_addr const& address = reinterpret_cast<sockaddr_in const*>(entry->ifa_addr)->sin_addr;
        if (inet_ntop(AF_INET, &address, text, sizeof(text)) != nullptr)
            addresses.push_back(text);
    }
    // The whole list is released with one call, after the addresses have been copied out as text.
    freeifaddrs(interfaces);
    return addresses;
}

}  // namespace Vantle
