/*
 * Checks how the XML files of the service configuration become the element trees that providers
 * read. A test writes files with WriteConfig, builds a configuration with Load and compares the
 * resulting children, in order, as one string. Filters, includes and the merging of repeated
 * elements all change that order, so the expected strings fix the order as well as the content.
 * Provider files are read on request and may be written after Load; the manager file is written
 * before it.
 */
#include "services/ServiceConfiguration.h"

#include "core/device/UserDeviceSettings.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <tinyxml.h>

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Vantle::ServiceConfiguration;

class ServiceConfigurationTest : public ServicesTestSupport::ServicesTest
{
protected:
    /// A configuration over the test's folder with the given defines (none: no map).
    std::unique_ptr<ServiceConfiguration> Load(std::vector<std::pair<const char*, const char*>> defines)
    {
        ServiceConfiguration::FilterMap filters;
        for (const auto& define : defines)
            filters[Vantle::AsciiString(define.first)] = Vantle::AsciiString(define.second);
        // The map is a local of Load, so the pointer handed over is good only until Load returns.
        return std::make_unique<ServiceConfiguration>(ServicesTestSupport::kConfigFolder,
                                                      defines.empty() ? nullptr : &filters);
    }

    /// The names (and "key" attributes) of the element's children, in order.
    static std::string Children(const TiXmlElement* element)
    {
        // Children <a key="x"/><b/> give "a=x b". A null element gives an empty string, so a
        // missing element shows up as a failed comparison and not as a crash.
        std::string names;
        for (const TiXmlElement* child = element != nullptr ? element->FirstChildElement() : nullptr;
             child != nullptr; child = child->NextSiblingElement())
        {
            names += names.empty() ? "" : " ";
            names += child->ValueStr();
            if (const char* key = child->Attribute("key"))
                names += std::string("=") + key;
        }
        return names;
    }
};

TEST_F(ServiceConfigurationTest, TestFilterComparesListsWithoutRegardToCase)
{
    // Both sides are lists split at commas, and one shared part is enough: "a,b" against ",,b,"
    // shares b, the empty parts being ignored. Spaces are not trimmed, so " ios" differs from
    // "ios", and an empty define has no part that could match.
    const struct
    {
        const char* defined;
        const char* attribute;
        bool passes;
    } cases[] = {
        {"ios", "android,ios", true}, {"ios", "IOS", true},        {"iOS", "ios", true},
        {"false", "true", false},     {"ios", "android", false},   {"a,b", ",,b,", true},
        {"ios", " ios", false},       {"", "ios", false},          {"linux", "Linux,ios", true},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(ServiceConfiguration::TestFilter(testCase.defined, testCase.attribute), testCase.passes)
            << testCase.defined << " / " << testCase.attribute;
    }
}

TEST_F(ServiceConfigurationTest, FiltersStayOrGoByTheirDefinedAttributes)
{
    // With platform ios and tablet false, each attribute that has a define must pass: the "tablet"
    // filter matches on IOS but fails on tablet, so it goes. Attributes without a define, such as
    // unknown, and those with an empty value do not count against a filter.
    WriteConfig("Provider_T.xml", "<provider>"
                                  "<filter platform=\"android,ios\"><Item key=\"both\"/></filter>"
                                  "<Item key=\"plain\"/>"
                                  "<filter platform=\"IOS\" tablet=\"true\"><Item key=\"tablet\"/></filter>"
                                  "<filter unknown=\"x\"><Item key=\"unknown\"/></filter>"
                                  "<filter platform=\"\"><Item key=\"empty\"/></filter>"
                                  "<filter Platform=\"android\"><Item key=\"case\"/></filter>"
                                  "<filter platform=\"android\"><Item key=\"android\"/></filter>"
                                  "<Item key=\"last\"/>"
                                  "</provider>");
    std::unique_ptr<ServiceConfiguration> configuration = Load({{"platform", "ios"}, {"tablet", "false"}});
    // Unconditional children first, then the contents of the staying filters in their order;
    // filter names are case-sensitive, so "Platform" counts as undefined.
    EXPECT_EQ(Children(configuration->GetProviderConfig("Provider_T")),
              "Item=plain Item=last Item=both Item=unknown Item=empty Item=case");
}

TEST_F(ServiceConfigurationTest, WithoutAnyDefineEveryFilterGoes)
{
    // The first filter has no attribute that could fail, and yet it goes too, because Load passes
    // no map at all when the list is empty.
    WriteConfig("Provider_T.xml", "<provider><filter><Item key=\"bare\"/></filter>"
                                  "<filter platform=\"ios\"><Item key=\"ios\"/></filter><Item key=\"plain\"/></provider>");
    EXPECT_EQ(Children(Load({})->GetProviderConfig("Provider_T")), "Item=plain");
}

TEST_F(ServiceConfigurationTest, NestedFiltersAreJudgedAfterTheirParentStays)
{
    // The outer filter passes and its contents move up to the provider. The two inner filters then
    // stand there as children and are judged in turn: tablet is false, so "tablet" goes and
    // "phone" stays.
    WriteConfig("Provider_T.xml", "<provider>"
                                  "<filter platform=\"linux\"><Item key=\"outer\"/>"
                                  "<filter tablet=\"true\"><Item key=\"tablet\"/></filter>"
                                  "<filter tablet=\"false\"><Item key=\"phone\"/></filter></filter>"
                                  "<IService><filter platform=\"ios\"><Item key=\"deep\"/></filter></IService>"
                                  "</provider>");
    std::unique_ptr<ServiceConfiguration> configuration = Load({{"platform", "linux"}, {"tablet", "false"}});
    const TiXmlElement* provider = configuration->GetProviderConfig("Provider_T");
    EXPECT_EQ(Children(provider), "IService Item=outer Item=phone");
    // A filter below a service element is not a child of the filtered element: it stays.
    EXPECT_EQ(Children(provider->FirstChildElement("IService")), "filter");
}

TEST_F(ServiceConfigurationTest, TheManagerFileDefinesFiltersAndSettings)
{
    // The file's own defines count before its filters are judged, so the filter on store passes
    // and brings in remoteConfig. A define without a value is dropped.
    WriteConfig("ServiceManager.xml", "<serviceManager>"
                                      "<filterDefine name=\"platform\" value=\"linux\"/>"
                                      "<filterDefine name=\"store\" value=\"local\"/>"
                                      "<filterDefine name=\"ignored\"/>"
                                      "<filter store=\"local\"><remoteConfig value=\"from-filter\"/></filter>"
                                      "<useLocalKeyStoreOnly value=\"True\"/>"
                                      "<localUserStorePath value=\"Users\"/>"
                                      "<localUserStorePath value=\"Second\"/>"
                                      "</serviceManager>");
    std::unique_ptr<ServiceConfiguration> configuration = Load({{"platform", "ios"}});
    // The file says linux and the caller said ios: the file wins.
    EXPECT_STREQ(configuration->GetFilters().at(Vantle::AsciiString("platform"))._GetPtr(), "linux");
    EXPECT_EQ(configuration->GetFilters().count(Vantle::AsciiString("ignored")), 0u);
    EXPECT_EQ(configuration->GetRemoteConfigAddress(), "from-filter");
    // Only "true" exactly turns the local key store on.
    EXPECT_FALSE(configuration->UseLocalKeyStoreOnly());
    // Of two elements with the same name the first one gives the value.
    EXPECT_EQ(configuration->GetLocalUserStorePath(), "Users");
}

TEST_F(ServiceConfigurationTest, AMissingManagerFileLeavesTheDefaults)
{
    std::unique_ptr<ServiceConfiguration> configuration = Load({{"platform", "ios"}});
    // No file was written, so there is no manager element and the values below are the built-in
    // ones.
    EXPECT_EQ(configuration->GetManagerConfig(), nullptr);
    EXPECT_EQ(configuration->GetRemoteConfigAddress(), "");
    EXPECT_FALSE(configuration->UseLocalKeyStoreOnly());
    EXPECT_EQ(configuration->GetLocalUserStorePath(), "LocalUsers");
    EXPECT_EQ(configuration->GetFolder(), "Services/");
}

TEST_F(ServiceConfigurationTest, TheFolderUsesSlashesAndEndsInOne)
{
    // The literal holds a single backslash, which becomes a slash. In the second case the slash is
    // already there and is not doubled.
    EXPECT_EQ(ServiceConfiguration("Data\\Services", nullptr).GetFolder(), "Data/Services/");
    EXPECT_EQ(ServiceConfiguration("Services/", nullptr).GetFolder(), "Services/");
}

TEST_F(ServiceConfigurationTest, IncludesAppendTheIncludedFilesChildrenAndStopAtCycles)
{
    // An include is looked up from the folder of the file that names it, so b.xml inside
    // parts/a.xml means parts/b.xml. The root element of an included file may have any name, since
    // its children alone are taken.
    WriteConfig("Provider_T.xml", "<provider><include file=\"parts\\a.xml\"/><Item key=\"own\"/></provider>");
    WriteConfig("parts/a.xml", "<anything><Item key=\"a\"/><include file=\"b.xml\"/></anything>");
    WriteConfig("parts/b.xml", "<anything><Item key=\"b\"/><include file=\"a.xml\"/></anything>");
    // Included children are appended behind the existing ones, so "own" comes before "a". The file
    // a is completed first, to a, include, b, include, and that list is then added as a whole.
    std::unique_ptr<ServiceConfiguration> configuration = Load({{"platform", "ios"}});
    // a includes b, whose include of a is the cycle and is skipped; the include elements stay.
    // The include of b copied up with a's children is resolved again from the outer folder,
    // where there is no b.xml.
    EXPECT_EQ(Children(configuration->GetProviderConfig("Provider_T")),
              "include Item=own Item=a include Item=b include");
}

TEST_F(ServiceConfigurationTest, AFileThatIncludesItselfFromTheOuterFolderEnds)
{
    // Each copy of the include is resolved again from the provider's folder: without a bound
    // this would append forever.
    WriteConfig("Provider_T.xml", "<provider><include file=\"loop.xml\"/></provider>");
    // The cycle check stops the include within one resolution, but the copied include element
    // lands among the provider's children and starts a new one.
    WriteConfig("loop.xml", "<x><Item/><include file=\"loop.xml\"/></x>");
    std::unique_ptr<ServiceConfiguration> configuration = Load({{"platform", "ios"}});
    const TiXmlElement* provider = configuration->GetProviderConfig("Provider_T");
    ASSERT_NE(provider, nullptr);
    int items = 0;
    for (const TiXmlElement* item = provider->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item"))
        ++items;
    // More than one Item shows that the copied includes were resolved again; no more than 64 shows
    // that a bound ended it.
    EXPECT_GT(items, 1);
    EXPECT_LE(items, 64);
}

TEST_F(ServiceConfigurationTest, IncludesNeverLeaveTheConfigurationFolder)
{
    // The file really exists outside the configuration folder, so the absence of "outside" below
    // comes from the refused path and not from a failed read.
    VantleTestSupport::WriteFile(m_bundle / "secret.xml", "<x><Item key=\"outside\"/></x>");
    WriteConfig("Provider_T.xml", "<provider><include file=\"../secret.xml\"/>"
                                  "<include file=\"/secret.xml\"/><include/></provider>");
    std::unique_ptr<ServiceConfiguration> configuration = Load({{"platform", "ios"}});
    // The attribute-less include is merged into the first one, as repeated first elements are.
    EXPECT_EQ(Children(configuration->GetProviderConfig("Provider_T")), "include include");
}

TEST_F(ServiceConfigurationTest, RepeatedFirstServiceElementsWithoutAttributesMerge)
{
    // IAchievementService is the name of the first child, so later ones without attributes are
    // merged. Here b and c join a, even with ILeaderboardService in between. The one with
    // enabled="false" has an attribute and stays an element of its own.
    WriteConfig("Provider_M.xml", "<provider>"
                                  "<IAchievementService enabled=\"true\"><a/></IAchievementService>"
                                  "<IAchievementService><b/></IAchievementService>"
                                  "<ILeaderboardService/>"
                                  "<IAchievementService><c/></IAchievementService>"
                                  "<IAchievementService enabled=\"false\"><d/></IAchievementService>"
                                  "<IAchievementService><e/></IAchievementService>"
                                  "</provider>");
    // Here ILeaderboardService comes first, so the two IAchievementService elements are left as
    // they are.
    WriteConfig("Provider_L.xml", "<provider><ILeaderboardService/>"
                                  "<IAchievementService enabled=\"true\"><a/></IAchievementService>"
                                  "<IAchievementService><b/></IAchievementService></provider>");
    std::unique_ptr<ServiceConfiguration> configuration = Load({{"platform", "ios"}});
    const TiXmlElement* merged = configuration->GetProviderConfig("Provider_M");
    EXPECT_EQ(Children(merged), "IAchievementService ILeaderboardService IAchievementService");
    EXPECT_EQ(Children(merged->FirstChildElement("IAchievementService")), "a b c");
    // The bare element with e joins the latest element of its name before it, which is the one
    // holding d, and not the first.
    EXPECT_EQ(Children(merged->FirstChildElement("IAchievementService")->NextSiblingElement("IAchievementService")),
              "d e");
    // Not the first child's name: the pair stays two elements and the first one is the config.
    const TiXmlElement* apart = configuration->GetServiceConfig("Provider_L", "IAchievementService");
    EXPECT_EQ(Children(apart), "a");
    EXPECT_EQ(Children(configuration->GetProviderConfig("Provider_L")),
              "ILeaderboardService IAchievementService IAchievementService");
}

TEST_F(ServiceConfigurationTest, AProviderFileThatFailedIsReadAgainOnTheNextRequest)
{
    std::unique_ptr<ServiceConfiguration> configuration = Load({{"platform", "ios"}});
    // Neither a missing file nor one with the wrong root is remembered as a failure, so the third
    // version, with a provider root, is picked up by the same configuration object.
    EXPECT_EQ(configuration->GetProviderConfig("Provider_Late"), nullptr);
    WriteConfig("Provider_Late.xml", "<notprovider/>");
    EXPECT_EQ(configuration->GetProviderConfig("Provider_Late"), nullptr);
    WriteConfig("Provider_Late.xml", "<provider><IUserService/></provider>");
    EXPECT_NE(configuration->GetServiceConfig("Provider_Late", "IUserService"), nullptr);
    // The file is loaded by now, and a service it does not mention still gives null.
    EXPECT_EQ(configuration->GetServiceConfig("Provider_Late", "ILoginService"), nullptr);
    EXPECT_EQ(configuration->GetProviderConfig("../Provider_Late"), nullptr);
}

TEST_F(ServiceConfigurationTest, ExplodeKeepsOnlyTheNonEmptyParts)
{
    std::list<std::string> parts;
    // Empty parts from the leading, doubled and final slashes vanish, while the space in " b" is
    // kept. The list holds the parts in their order.
    ServiceConfiguration::Explode("//a/ b//c/", '/', parts);
    EXPECT_EQ(parts, (std::list<std::string>{"a", " b", "c"}));
    std::set<std::string> set;
    // Into a set the same call drops repeats as well: x, y, x and an empty part leave two entries.
    ServiceConfiguration::Explode("x,y,x,", ',', set);
    EXPECT_EQ(set, (std::set<std::string>{"x", "y"}));
}

TEST_F(ServiceConfigurationTest, TheVersionAnswerComesFromTheLocalSettings)
{
    // Numbers outside the known states, here 4 and -1, fall back to 0, which means no update. So
    // does "1", because a text is not taken for a number.
    const struct
    {
        Json::Value update;
        int state;
    } cases[] = {{Json::Value(2), 2}, {Json::Value(3), 3}, {Json::Value(4), 0}, {Json::Value(-1), 0},
                 {Json::Value("1"), 0}};
    for (const auto& testCase : cases)
    {
        Json::Value group(Json::objectValue);
        group["update"] = testCase.update;
        group["storeUrl"] = "https://store.example/app";
        // Replaced before each configuration is built, so that every round reads its own value.
        Vantle::UserDeviceSettings::GetInstance()->SetSettings(ServiceConfiguration::kVersionSettingsGroup, group);
        std::unique_ptr<ServiceConfiguration> configuration = Load({});
        EXPECT_EQ(configuration->GetVersionUpdateState(), testCase.state) << testCase.update.toStyledString();
        // The store address is given even when the update value beside it was rejected.
        EXPECT_EQ(configuration->GetLocalStoreUrl(), "https://store.example/app");
    }
}

} // namespace
