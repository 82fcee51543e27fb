// The UI manager's named string tables: loading by name from the project's folder, with or
// without language mappings, and the registry that finds them in any letter case.
#include "ui/UITestSupport.h"

#include "text/StringTable.h"

namespace
{

using namespace Vantle;
using UITestSupport::UIFixture;

// Each test picks one of the two projects below, which differ only in their language mappings,
// because that decides what happens to a table whose file is missing.
class UserInterfaceManagerResourcesTest : public UIFixture
{
protected:
    static void InitProject(char const* xml) { InitFromProject(xml, "~default"); }
};

char const kWithoutMappings[] = R"(<project><projectinfo><name>T</name><rootPath>ui</rootPath></projectinfo>
  <stringtables><rootpath>tables</rootpath><defaultsuffix>English</defaultsuffix></stringtables></project>)";
char const kWithMappings[] = R"(<project><projectinfo><name>T</name><rootPath>ui</rootPath></projectinfo>
  <stringtables><rootpath>tables</rootpath><defaultsuffix>English</defaultsuffix></stringtables>
  <languagemappings><mapping><deviceLanguage>fr</deviceLanguage><languageSuffix>French</languageSuffix></mapping>
  </languagemappings></project>)";

// Without mappings a failed load leaves no trace: the result is 1, the output is null and the
// registry stays empty.
TEST_F(UserInterfaceManagerResourcesTest, AMissingTableWithoutLanguageMappingsIsNotRegistered)
{
    InitProject(kWithoutMappings);
    // A pointer that is neither null nor valid shows that the call itself writes null to its
    // output on failure. It is never dereferenced.
    StringTable* table = reinterpret_cast<StringTable*>(1);
    EXPECT_EQ(1, Manager().LoadStringTable(AsciiString("missing"), table));
    EXPECT_EQ(nullptr, table);
    EXPECT_EQ(nullptr, Manager().GetStringTable("missing"));
}

// With mappings the first load still returns 1, yet the empty table is kept. A second load under
// another letter case finds that same table and returns 0.
TEST_F(UserInterfaceManagerResourcesTest, AMissingTableWithLanguageMappingsIsRegisteredEmptyAndFoundInAnyCase)
{
    InitProject(kWithMappings);
    StringTable* table = nullptr;
    EXPECT_EQ(1, Manager().LoadStringTable(AsciiString("menus"), table));
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(table, Manager().GetStringTable("MENUS"));
    StringTable* again = nullptr;
    EXPECT_EQ(0, Manager().LoadStringTable(AsciiString("Menus"), again));
    EXPECT_EQ(table, again);
}

// The project with mappings matters here: it registers a plain missing name, so a null table shows
// that the name itself was turned down.
TEST_F(UserInterfaceManagerResourcesTest, TableNamesFromDataStayInTheTablesFolder)
{
    InitProject(kWithMappings);
    for (char const* name : {"../secret", "/etc/passwd", "sub/table", ""})
    {
        StringTable* table = nullptr;
        EXPECT_EQ(1, Manager().LoadStringTable(AsciiString(name), table)) << name;
        EXPECT_EQ(nullptr, table) << name;
        EXPECT_EQ(nullptr, Manager().GetStringTable(name)) << name;
    }
}

TEST_F(UserInterfaceManagerResourcesTest, AScreenLoadsTheStringTableItNames)
{
    InitProject(kWithMappings);
    WriteScreen("texts", R"(<screen Id="texts"><property name="stringtable" value="screenTexts"/></screen>)");
    // The XML entities decode to "< use default >", a value that stands for no table, so it must
    // not be registered as a name.
    WriteScreen("plain", R"(<screen Id="plain"><property name="stringtable" value="&lt; use default &gt;"/></screen>)");
    ASSERT_NE(nullptr, Manager().LoadScreen(AsciiString("texts")));
    ASSERT_NE(nullptr, Manager().LoadScreen(AsciiString("plain")));
    EXPECT_NE(nullptr, Manager().GetStringTable("screenTexts"));
    EXPECT_EQ(nullptr, Manager().GetStringTable("< use default >"));
}

} // namespace
