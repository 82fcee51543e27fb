// The UI project file: sections, defaults, SKUs, layers and their colour cycle, colour mappings.
#include "ui/project/QuoinUIProjectConfiguration.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

using Vantle::AsciiString;
using Vantle::QuoinUIProjectConfiguration;

namespace
{

// Returns the loader's code, 0 for success. The root element is passed on whatever it is called,
// which is why the tests can use both project and p.
int Load(char const* xml, QuoinUIProjectConfiguration& configuration)
{
    TiXmlDocument document;
    document.Parse(xml);
    return QuoinUIProjectConfiguration::LoadFromXml(document.FirstChildElement(), configuration);
}

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one. The reference points into the configuration, which must outlive it.
Vantle::LayerDefinition const& Layer(QuoinUIProjectConfiguration const& configuration, char const* name)
{
    auto found = configuration.m_layers.Find(name);
    EXPECT_NE(found, configuration.m_layers.End());
    return found->second;
}

} // namespace

TEST(QuoinUIProjectConfigurationTest, EmptyRootKeepsEveryDefault)
{
    QuoinUIProjectConfiguration configuration;
    EXPECT_EQ(0, Load("<project/>", configuration));
    EXPECT_STREQ("UI", configuration.m_rootPath._GetPtr());
    EXPECT_STREQ("~base", configuration.m_primarySkuName._GetPtr());
    EXPECT_EQ(480, configuration.m_workspaceWidth);
    EXPECT_EQ(320, configuration.m_workspaceHeight);
    // Stays -1 until a layer marked as default is read.
    EXPECT_EQ(-1, configuration.m_defaultLayerNumber);
    EXPECT_STREQ("English", configuration.m_defaultLanguageSuffix._GetPtr());
    EXPECT_STREQ("en", configuration.m_defaultDeviceLanguage._GetPtr());
    EXPECT_STREQ("stringtables", configuration.m_stringTableRootPath._GetPtr());
    EXPECT_EQ(1u, configuration.m_allowAsyncScreenLoading);
    EXPECT_EQ(0u, configuration.m_heatMapsEnabled);
}

TEST(QuoinUIProjectConfigurationTest, SectionNamesMatchInAnyCase)
{
    QuoinUIProjectConfiguration configuration;
    // The root path and the width are taken although their tags differ in case, while the height
    // of -5 is ignored without making the load fail.
    EXPECT_EQ(0, Load("<p><PROJECTINFO><NAME>Game</NAME><ROOTPATH>ui</ROOTPATH><WorkspaceWidth>1280</WorkspaceWidth>"
                      "<workspaceheight>-5</workspaceheight></PROJECTINFO></p>",
                      configuration));
    EXPECT_STREQ("Game", configuration.m_projectName._GetPtr());
    EXPECT_STREQ("ui", configuration.m_rootPath._GetPtr());
    EXPECT_EQ(1280, configuration.m_workspaceWidth);
    // Only a positive size replaces the default.
    EXPECT_EQ(320, configuration.m_workspaceHeight);
}

TEST(QuoinUIProjectConfigurationTest, FailingSectionsStopReadingWithTheirCode)
{
    struct Case
    {
        char const* xml;
        int result;
    };
    // Project info with a name but no root path fails, as do a SKU without a viewport height and a
    // layer without a name. An empty primary SKU has its own code, 2. A font without a path and an
    // unknown section are passed over and the load still gives 0.
    const Case cases[] = {
        {"<p><projectinfo/></p>", -1},
        {"<p><projectinfo><name>a</name></projectinfo></p>", -1},
        {"<p><skulayout><primarySku/></skulayout></p>", 2},
        {"<p><skulayout><skuDefinition><name>a</name><viewportWidth>1</viewportWidth></skuDefinition></skulayout></p>",
         -1},
        {"<p><layers><layer><number>3</number></layer></layers></p>", -1},
        {"<p><fonts><font alias='x'/></fonts><unknown/></p>", 0},
    };
    for (Case const& c : cases)
    {
        QuoinUIProjectConfiguration configuration;
        EXPECT_EQ(c.result, Load(c.xml, configuration)) << c.xml;
    }
    // The string table section is valid but comes after the failing one. The suffix keeps its
    // default, English, which shows that reading ended at the failure and that sections are taken
    // in file order.
    QuoinUIProjectConfiguration stopped;
    EXPECT_EQ(2, Load("<p><skulayout><primarySku/></skulayout><stringtables><defaultsuffix>French</defaultsuffix>"
                      "</stringtables></p>",
                      stopped));
    EXPECT_STREQ("English", stopped.m_defaultLanguageSuffix._GetPtr());
}

TEST(QuoinUIProjectConfigurationTest, SkusDefaultTheirFallbackAndReplaceByNameIgnoringCase)
{
    QuoinUIProjectConfiguration configuration;
    // PHONE has the same key as Phone and takes its place as a whole: nothing is merged. Its
    // height "abc" therefore reads as 0 and does not keep the 320 of the first definition.
    ASSERT_EQ(0, Load("<p><skulayout>"
                      "<skuDefinition><name>Phone</name><viewportWidth>480</viewportWidth><viewportHeight>320</viewportHeight>"
                      "</skuDefinition>"
                      "<skuDefinition><name>PHONE</name><fallback>x</fallback><viewportWidth>960</viewportWidth>"
                      "<viewportHeight>abc</viewportHeight></skuDefinition>"
                      "<skuDefinition><name>tablet</name><viewportWidth>1</viewportWidth><viewportHeight>2</viewportHeight>"
                      "</skuDefinition><primarySku>tablet</primarySku></skulayout></p>",
                      configuration));
    // Three definitions leave two entries. This has to be an ASSERT, since the lines below
    // dereference what Find returns.
    ASSERT_EQ(2u, configuration.m_skuDefinitions.GetCount());
    Vantle::SkuDefinition const& phone = *configuration.m_skuDefinitions.Find("phone")->second;
    // The key ignores case, but the name keeps the spelling of the definition that came last.
    EXPECT_STREQ("PHONE", phone.GetName()._GetPtr());
    EXPECT_STREQ("x", phone.GetFallbackName()._GetPtr());
    EXPECT_EQ(960, phone.GetViewportWidth());
    EXPECT_EQ(0, phone.GetViewportHeight());
    // The tablet definition has no fallback element, so it gets this name.
    EXPECT_STREQ("~default", configuration.m_skuDefinitions.Find("tablet")->second->GetFallbackName()._GetPtr());
    EXPECT_STREQ("tablet", configuration.m_primarySkuName._GetPtr());
}

TEST(QuoinUIProjectConfigurationTest, LayerFlagsAndDefaultNumber)
{
    QuoinUIProjectConfiguration configuration;
    // An empty default element counts as set, and TRUE is accepted in any case, but "yes" is not a
    // true value and leaves the depth test off. The overlay layer carries a higher number and its
    // own default mark to show that neither affects the default layer number.
    ASSERT_EQ(0, Load("<p><layers>"
                      "<layer><name>a</name><number>9</number><default/><rendertarget>TRUE</rendertarget>"
                      "<depthTest>yes</depthTest><colour>0xFF112233</colour></layer>"
                      "</layers><socialOverlayLayers><layer><name>o</name><number>20</number><default/></layer>"
                      "</socialOverlayLayers></p>",
                      configuration));
    Vantle::LayerDefinition const& a = Layer(configuration, "A");
    EXPECT_EQ(9, a.m_number);
    EXPECT_EQ(1u, a.m_default);
    EXPECT_EQ(1u, a.m_renderTarget);
    EXPECT_EQ(0u, a.m_depthTest);
    EXPECT_EQ(0xFF112233u, a.m_colour.GetARGB());
    // Overlay layers never make the default.
    EXPECT_EQ(9, configuration.m_defaultLayerNumber);
}

// The place in the colour cycle is kept outside the configuration and lives on between loads.
// Tests that ran earlier may have moved it, so this test compares colours with each other and
// names no expected one.
TEST(QuoinUIProjectConfigurationTest, UncolouredLayersTakeTheCycleAcrossLoads)
{
    char const* xml = "<p><layers><layer><name>a</name></layer><layer><name>b</name></layer>"
                      "<layer><name>c</name></layer></layers></p>";
    QuoinUIProjectConfiguration first;
    ASSERT_EQ(0, Load(xml, first));
    QuoinUIProjectConfiguration second;
    ASSERT_EQ(0, Load(xml, second));
    u32 firstA = Layer(first, "a").m_colour.GetARGB();
    // Opaque black would mean that the layer had been given no colour from the cycle.
    EXPECT_NE(0xFF000000u, firstA);
    EXPECT_NE(firstA, Layer(first, "b").m_colour.GetARGB());
    // The second load goes on where the first stopped.
    EXPECT_NE(Layer(second, "a").m_colour.GetARGB(), firstA);
    // Each load takes three colours, so the second load's layers sit three steps after the
    // first's. A cycle of one or three colours would bring the same ones round again and fail
    // here.
    EXPECT_NE(Layer(second, "c").m_colour.GetARGB(), Layer(first, "c").m_colour.GetARGB());
}

TEST(QuoinUIProjectConfigurationTest, ColourMappingSizesAreRelativeOnlyWithASignAndDigits)
{
    QuoinUIProjectConfiguration configuration;
    // "+20" is a change relative to the current size, "12" is a size of its own, and "-" has a
    // sign without digits, so it counts as a plain size. The mapping without a name is left out,
    // which is why four elements give three entries.
    ASSERT_EQ(0, Load("<p><colourmappings>"
                      "<mapping name=' Gold ' colour='0xFFFFD700' size='+20'/>"
                      "<mapping name='small' value='0xFF000001' size='12'/>"
                      "<mapping name='one' size='-'/>"
                      "<mapping size='3'/>"
                      "</colourmappings></p>",
                      configuration));
    ASSERT_EQ(3u, configuration.m_colourMappings.size());
    auto const& gold = configuration.m_colourMappings[0];
    // The name is trimmed and put in lower case, so ' Gold ' is stored as gold.
    EXPECT_STREQ("gold", gold.first._GetPtr());
    EXPECT_TRUE(gold.second.m_colourSet);
    EXPECT_EQ(20, gold.second.m_sizeChange);
    EXPECT_FALSE(gold.second.m_pointSizeSet);
    EXPECT_EQ(12, configuration.m_colourMappings[1].second.m_pointSize);
    EXPECT_TRUE(configuration.m_colourMappings[1].second.m_pointSizeSet);
    EXPECT_TRUE(configuration.m_colourMappings[2].second.m_pointSizeSet);
    EXPECT_EQ(0, configuration.m_colourMappings[2].second.m_sizeChange);
}

TEST(QuoinUIProjectConfigurationTest, FontsStringTablesAndLanguages)
{
    QuoinUIProjectConfiguration configuration;
    // Entries that lack a needed part are skipped without an error: the font without a path, the
    // string table without text and the mapping for de without a suffix. That leaves two fonts,
    // one table and one language.
    ASSERT_EQ(0, Load("<p><fonts><font path='a.ttf' alias='body' default='TRUE'/><font path='b.ttf' fallback='a.ttf'/>"
                      "<font alias='lost'/></fonts>"
                      "<stringtables><rootpath>st</rootpath><stringtable default='true'>Main</stringtable>"
                      "<stringtable/></stringtables>"
                      "<languagemappings><mapping><deviceLanguage>fr</deviceLanguage><languageSuffix>French</languageSuffix>"
                      "<default>true</default></mapping><mapping><deviceLanguage>de</deviceLanguage></mapping>"
                      "</languagemappings></p>",
                      configuration));
    ASSERT_EQ(2u, configuration.m_fontPaths.size());
    EXPECT_STREQ("a.ttf", configuration.m_defaultFontPath._GetPtr());
    EXPECT_STREQ("a.ttf", configuration.m_fontAliases[AsciiString("body")]._GetPtr());
    // Fallbacks are keyed by the font's path and not by an alias, unlike the table above.
    EXPECT_STREQ("a.ttf", configuration.m_fontFallbacks[AsciiString("b.ttf")]._GetPtr());
    EXPECT_STREQ("st", configuration.m_stringTableRootPath._GetPtr());
    EXPECT_STREQ("Main", configuration.m_defaultStringTable._GetPtr());
    EXPECT_EQ(1u, configuration.m_stringTables.size());
    ASSERT_EQ(1u, configuration.m_languageMappings.size());
    // The mapping marked as default also replaces the default device language, which would
    // otherwise be en.
    EXPECT_STREQ("fr", configuration.m_defaultDeviceLanguage._GetPtr());
}

TEST(QuoinUIProjectConfigurationTest, SetCopiesSkusIntoNewObjects)
{
    QuoinUIProjectConfiguration source;
    ASSERT_EQ(0, Load("<p><skulayout><skuDefinition><name>a</name><viewportWidth>1</viewportWidth>"
                      "<viewportHeight>2</viewportHeight></skuDefinition></skulayout></p>",
                      source));
    QuoinUIProjectConfiguration copy;
    copy.Set(source);
    // Setting a configuration from itself must change nothing. If Set cleared its SKUs before
    // copying, the count below would be 0.
    copy.Set(copy);
    ASSERT_EQ(1u, copy.m_skuDefinitions.GetCount());
    // Compares addresses: each configuration has its own SKU objects, so a change to one does not
    // show in the other.
    EXPECT_NE(source.m_skuDefinitions.Find("a")->second.get(), copy.m_skuDefinitions.Find("a")->second.get());
    EXPECT_EQ(2, copy.m_skuDefinitions.Find("a")->second->GetViewportHeight());
}
