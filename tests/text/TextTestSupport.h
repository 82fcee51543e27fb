#pragma once

#include "core/device/DeviceProperties.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "text/LikelyLocaleSubtags.h"
#include "text/SubTagRegistry.h"
#include "text/UN_M49LookupTable.h"
#include "tools/localetool/LocaleDataWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TextTestSupport
{
// The locale data the tests match with: likely subtags, regions with Latin America (419)
// holding Mexico, and a registry with a few preferred values.
inline char const* LocaleJson()
{
    return R"({
  "likelySubtags": {"en": "en_Latn_US", "en_US": "en_Latn_US", "en_AU": "en_Latn_AU", "zh": "zh_Hans_CN",
                    "zh_TW": "zh_Hant_TW", "und_Cyrl": "ru_Cyrl_RU", "ar": "ar_Arab_EG", "es": "es_Latn_ES",
                    "fr": "fr_Latn_FR", "ja": "ja_Jpan_JP"},
  "regions": {"US": 840, "MX": 484, "GB": 826, "AU": 36, "CA": 124, "AR": 32, "ES": 724, "FR": 250, "TW": 158},
  "contains": {"001": ["019", "150"], "019": ["419", "021"], "419": ["013", "005"], "013": ["MX"],
               "005": ["AR"], "021": ["US", "CA"], "150": ["GB", "ES", "FR"]},
  "registry": [
    {"Type": "language", "Subtag": "iw", "Preferred-Value": "he"},
    {"Type": "extlang", "Subtag": "nan", "Prefix": ["zh"], "Preferred-Value": "nan"},
    {"Type": "script", "Subtag": "Qaai", "Preferred-Value": "Zinh"},
    {"Type": "region", "Subtag": "DD", "Preferred-Value": "DE"},
    {"Type": "grandfathered", "Tag": "i-klingon", "Preferred-Value": "tlh"}
  ]
})";
}

inline Vantle::LocaleDataSourceText LocaleSource()
{
    Vantle::LocaleDataSourceText source;
    std::string error;
    EXPECT_TRUE(Vantle::LocaleDataWriter::ParseSource(LocaleJson(), source, error)) << error;
    return source;
}

// Which of the three process-wide tables a test wants loaded; all are unloaded again after it.
class LocaleTables
{
public:
    LocaleTables(bool likely, bool regions, bool registry)
    {
        Unload();
        Vantle::LocaleDataSourceText const source = LocaleSource();
        std::vector<u8> bytes;
        std::string error;
        if (likely && Vantle::LocaleDataWriter::BuildLikelySubtags(source, bytes, error))
        {
            EXPECT_TRUE(Vantle::Locale::LikelyLocaleSubtags::GetInstance().LoadBlob(bytes.data(), u32(bytes.size())));
        }
        if (regions && Vantle::LocaleDataWriter::BuildM49(source, false, bytes, error))
        {
            EXPECT_TRUE(Vantle::Locale::UN_M49::LookupTable::GetInstance().LoadBlob(bytes.data(), u32(bytes.size())));
        }
        if (registry && Vantle::LocaleDataWriter::BuildRegistry(source, bytes, error))
        {
            EXPECT_TRUE(Vantle::Locale::IETF::RFC5646::SubTagRegistry::GetInstance().LoadInternal(bytes.data(),
                                                                                                 u32(bytes.size())));
        }
    }
    ~LocaleTables() { Unload(); }

    static void Unload()
    {
        Vantle::Locale::LikelyLocaleSubtags::GetInstance().Unload();
        Vantle::Locale::UN_M49::LookupTable::GetInstance().Unload();
        Vantle::Locale::IETF::RFC5646::SubTagRegistry::GetInstance().Unload();
    }
};

// A device-property table of the test's own, installed as the instance while it lives.
class TestDeviceProperties : public Vantle::DeviceProperties
{
public:
    TestDeviceProperties() { m_instance = this; }
};
// Lets the file manager open the absolute paths of test folders while it lives.
class AbsolutePaths
{
public:
    static const unsigned int kId = 0x7E57;

    AbsolutePaths() : m_system(new Vantle::FileSystem_Direct())
    {
        m_system->Initialise(nullptr, true);
        FileManager::GetInstance()->AddSystem(m_system, kId, 0);
    }
    ~AbsolutePaths() { FileManager::GetInstance()->RemoveSystem(m_system); }

private:
    // Owned by the file manager from the constructor on.
    Vantle::FileSystem_Direct* m_system;
};
} // namespace TextTestSupport
