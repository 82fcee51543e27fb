// The data-source node: the value its path names shown as "^", names with more carets reaching
// past it, its count following the source, bound descendants, and the editor's schema and list.
#include "ui/UITestSupport.h"

#include "definitions/datasources/DataSourcePath.h"
#include "definitions/textforms/Serialization.h"
#include "ui/definitions/DataSourceComponentBinding.h"
#include "ui/widgets/datasource/ComponentDataSource.h"
#include "ui/widgets/datasource/ComponentDataSourceNode.h"

#include <json/reader.h>
#include <json/writer.h>
#include <json/value.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Vantle;
using QuoinUI::ComponentDataSource;
using QuoinUI::ComponentDataSourceNode;
using QuoinUI::DataSource;
using QuoinUI::IDataSourceReference;
using UITestSupport::UIFixture;

namespace
{

// Exercises a node that picks one value out of a data source and offers it to everything below it.
// The fixture parses this text into a source held by the "shop" component, puts a node beside it
// on the same screen and a plain component under the node. Tests write a path into the node, ask
// for caret names from various places and compare the answer as one line of JSON. Tests of counts
// and bound properties also run frames, because those results are read after an update. The last
// test destroys the node while a reference to it is still held.
char const kShopData[] = R"({"player": {"name": "Ada", "score": 12}, "players": [{"name": "Bo"}, {"name": "Cy"}]})";

class ComponentDataSourceNodeTest : public UIFixture
{
protected:
    // The node gets no path here, so a test has to call SetPath before "^" can answer. The
    // fixture's smart pointer lets tests put new data into the same source the shop holds.
    void SetUp() override
    {
        UIFixture::SetUp();
        m_screen = MakeScreen("host");
        ComponentDataSource* shop = MakeUnder<ComponentDataSource>(m_screen, "shop");
        m_source = new DataSource();
        m_source->SetData(Parse(kShopData));
        shop->SetDataSource(m_source);
        m_node = MakeUnder<ComponentDataSourceNode>(m_screen, "node");
        m_inside = Make("inside", m_node);
    }

    // The parse result is not checked, so the text must be valid JSON; false tells the reader not
    // to collect comments.
    static Json::Value Parse(char const* text)
    {
        Json::Value value;
        Json::Reader().parse(text, value, false);
        return value;
    }

    // Writes the path as text through the property, so the parsing of the path is exercised as
    // well. The component must have a dataSourcePath property, as the pointer is used directly.
    static void SetPath(Component* node, char const* path)
    {
        node->GetPropertyPtr(AsciiString("dataSourcePath"))->SetValueFromString(path);
    }

    /// The data "^" shows below the component, or "unanswered".
    static std::string Caret(Component* from, char const* name = "^")
    {
        // No reference at all gives "unanswered", whereas a reference holding a null value gives
        // "null"; the tests rely on telling these two apart.
        IDataSourceReference* reference = from->GetDataSource(AsciiString(name));
        if (reference == nullptr)
            return "unanswered";
        Json::FastWriter writer;
        std::string text = writer.write(reference->GetData());
        // The writer ends its text with a line break, which would spoil the comparison. It writes
        // members sorted by name and without spaces, so expected texts must be spelled that way
        // too.
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        return text;
    }

    // The count test looks after a single call, while the binding test makes two calls before each
    // check.
    void Frame()
    {
        NextFrame();
        Manager().Update(0.1f);
    }

    Component* m_screen = nullptr;
    SmartPtr<DataSource> m_source;
    ComponentDataSourceNode* m_node = nullptr;
    Component* m_inside = nullptr;
};

TEST_F(ComponentDataSourceNodeTest, TheNodeShowsTheValueItsPathNames)
{
    struct Case
    {
        char const* path;
        char const* caret;
    } const cases[] = {
        {"@(shop).player", R"({"name":"Ada","score":12})"},
        {"@(shop).player.name", R"("Ada")"},
        {"@(shop).players[1]", R"({"name":"Cy"})"},
        // A path that does not resolve still answers, with the null value.
        {"@(shop).nobody", "null"},
        {"@(shop).player.name.deeper", "null"},
        // No source, an unknown one, or the node itself: nothing answers.
        {"", "unanswered"},
        {"player.name", "unanswered"},
        {"@(nothing).player", "unanswered"},
        {"@(^).player", "unanswered"},
    };
    for (Case const& c : cases)
    {
        // One node is used for all the cases, so a path that fails must also drop the value chosen
        // by the path before it.
        SetPath(m_node, c.path);
        EXPECT_EQ(c.caret, Caret(m_inside)) << c.path;
        EXPECT_EQ(c.caret, Caret(m_node)) << c.path << ": the node answers its own lookup the same";
    }
    SetPath(m_node, "@(shop).player");
    IDataSourceReference* reference = m_inside->GetDataSource(AsciiString("^"));
    ASSERT_NE(nullptr, reference);
    // The reference leads to the shop's own source object, not to a copy of it.
    EXPECT_EQ(m_source.Get(), reference->GetDataSource());
}

TEST_F(ComponentDataSourceNodeTest, CaretNamesReachPastTheNodeOneLevelPerCaret)
{
    SetPath(m_node, "@(shop).players");
    ComponentDataSourceNode* inner = MakeUnder<ComponentDataSourceNode>(m_node, "inner");
    // From the inner node "^" is its own value, so it needs "^^" to name the outer node's array.
    // Element 0 of that array is the entry for "Bo".
    SetPath(inner, "@(^^).0");
    Component* below = Make("below", inner);
    struct Case
    {
        Component* from;
        // Each further caret skips one node on the way up. From "below" there are two nodes, so
        // "^^^" finds none; from m_inside there is one, so "^^" already fails. A name without
        // carets, such as "shop", passes both nodes and is answered by the screen.
        char const* name;
        char const* data;
    } const cases[] = {
        {below, "^", R"({"name":"Bo"})"},
        {below, "^^", R"([{"name":"Bo"},{"name":"Cy"}])"},
        {below, "^^^", "unanswered"},
        {below, "^x", "unanswered"},
        {below, "shop", R"({"player":{"name":"Ada","score":12},"players":[{"name":"Bo"},{"name":"Cy"}]})"},
        {m_inside, "^^", "unanswered"},
        {m_inside, "^", R"([{"name":"Bo"},{"name":"Cy"}])"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.data, Caret(c.from, c.name)) << c.from->GetId()._GetPtr() << " asks " << c.name;
}

TEST_F(ComponentDataSourceNodeTest, TheListOfNamesGainsACaretBelowEachNode)
{
    SetPath(m_node, "@(shop).players");
    ComponentDataSourceNode* inner = MakeUnder<ComponentDataSourceNode>(m_node, "inner");
    SetPath(inner, "@(^^).0");
    // Collects the names in the order listed and checks on the way that each one comes with a
    // reference.
    auto names = [](Component::DataSourceMap const& map) {
        std::vector<std::string> listed;
        for (auto const& entry : map)
        {
            listed.push_back(entry.first._GetPtr());
            EXPECT_NE(nullptr, entry.second.Get()) << entry.first._GetPtr();
        }
        return listed;
    };
    EXPECT_EQ((std::vector<std::string>{"shop", "^"}), names(m_node->GetDataSources()));
    // The outer node's "^" is renamed "^^" here because the inner node adds a "^" of its own.
    // Names from farther up come first and the component's own comes last, which is why back()
    // below is the inner node's entry.
    EXPECT_EQ((std::vector<std::string>{"shop", "^^", "^"}), names(inner->GetDataSources()));
    EXPECT_TRUE(inner->GetDataSources().back().second->GetData().isNull()) << "listing chooses no value";
}

TEST_F(ComponentDataSourceNodeTest, TheNodeCountMovesOnlyWhenItsSourceDoes)
{
    SetPath(m_node, "@(shop).player");
    // One reference is held through all the steps, so the counts compared belong to the same
    // object.
    SmartPtr<IDataSourceReference> mine(m_node->GetDataSource(AsciiString("^")));
    ASSERT_NE(nullptr, mine.Get());
    struct Step
    {
        // The steps build on each other and must keep this order: "nothing changed" means nothing
        // since the row above it.
        char const* what;
        char const* path;
        bool newData;
        bool counted;
    } const steps[] = {
        {"first sight of the source", nullptr, false, true},
        {"nothing changed", nullptr, false, false},
        {"the source took new data", nullptr, true, true},
        {"nothing changed again", nullptr, false, false},
        {"the source is gone", "@(nothing).player", false, true},
        {"still gone: two nulls change nothing", nullptr, false, false},
    };
    for (Step const& step : steps)
    {
        if (step.path != nullptr)
            m_node->GetPropertyPtr(AsciiString("dataSourcePath"))->SetValueFromString(step.path);
        if (step.newData)
            m_source->SetData(Parse(R"({"player": {"name": "Eve"}})"));
        // Read after the path or data was changed but before the frame, so only a move made during
        // the frame is seen. The check asks whether the count differs, not by how much.
        u32 const before = mine->GetModifyCount();
        Frame();
        EXPECT_EQ(step.counted, mine->GetModifyCount() != before) << step.what;
    }
}

TEST_F(ComponentDataSourceNodeTest, BoundDescendantsFollowTheSourceAndThePath)
{
    UIPropertyMapEntry<AsciiString>* caption = nullptr;
    // Creates the property on a plain component and hands back its entry, which the test reads
    // directly from then on.
    m_inside->GetPropertyMap().SetOrCreateProperty(UIPropertyMap::Name("caption"), AsciiString("none"), caption);
    // The binding names "^" rather than the shop, so it follows whatever the node's path picks
    // without being changed itself.
    m_inside->GetModifiableDataBindings()->SetBinding(AsciiString("caption"), Deserialize<QuoinUI::DataSourcePath>("@(^).name"));
    SetPath(m_node, "@(shop).player");
    // Two frames leave time for a change to pass from the source through the node to the bound
    // property.
    Frame();
    Frame();
    EXPECT_STREQ("Ada", caption->GetValue()._GetPtr());
    m_source->SetData(Parse(R"({"player": {"name": "Eve"}})"));
    Frame();
    Frame();
    EXPECT_STREQ("Eve", caption->GetValue()._GetPtr());
    // The data with "Eve" has no players array, so the full data must be back before the path can
    // reach players.1.
    m_source->SetData(Parse(kShopData));
    SetPath(m_node, "@(shop).players.1");
    Frame();
    Frame();
    EXPECT_STREQ("Cy", caption->GetValue()._GetPtr());
}

TEST_F(ComponentDataSourceNodeTest, TheEditorSeesTheValuesSchemaAndTheBindableMemberPaths)
{
    SetPath(m_node, "@(shop).player");
    QuoinUI::DataSourceSchema schema = m_node->GetDataSourceNodeSchema();
    ASSERT_NE(nullptr, schema.GetMembers());
    EXPECT_EQ(2u, schema.GetMembers()->size());
    EXPECT_EQ(1u, schema.GetMembers()->count("score"));
    SetPath(m_node, "@(shop).nobody");
    EXPECT_TRUE(m_node->GetDataSourceNodeSchema().GetTypes().empty()) << "a null value gives an empty schema";

    SetPath(m_node, "@(shop).player");
    std::vector<AsciiString> entries;
    // Paths through the shop come first, then those through the node's own "^". The player's name
    // is therefore listed twice, once under each, while the array appears as a whole and its
    // elements do not.
    EXPECT_TRUE(m_node->GetDropDownSourceEntries(m_node, AsciiString("SubDataSource"), entries));
    std::vector<std::string> texts;
    for (AsciiString const& entry : entries)
        texts.push_back(entry._GetPtr());
    // Objects are descended into but not listed; arrays, numbers and texts are.
    EXPECT_EQ((std::vector<std::string>{"@(shop).player.name", "@(shop).player.score", "@(shop).players", "@(^).name",
                                        "@(^).score"}),
              texts);
    // A fresh list, so that being empty afterwards shows that the unknown property name added
    // nothing.
    std::vector<AsciiString> other;
    EXPECT_FALSE(m_node->GetDropDownSourceEntries(m_node, AsciiString("Other"), other));
    EXPECT_TRUE(other.empty());
}

TEST_F(ComponentDataSourceNodeTest, AReferenceHeldPastItsNodeAnswersNothing)
{
    SetPath(m_node, "@(shop).player");
    // The smart pointer keeps the reference alive after the node itself is destroyed.
    SmartPtr<IDataSourceReference> held(m_inside->GetDataSource(AsciiString("^")));
    ASSERT_NE(nullptr, held.Get());
    GameCore::DestroyEntity(m_node);
    // Cleared so that the fixture does not keep a pointer to the destroyed node.
    m_node = nullptr;
    EXPECT_EQ(nullptr, held->GetDataSource());
    EXPECT_TRUE(held->GetSchema().GetTypes().empty());
    EXPECT_EQ("Ada", held->GetData()["name"].asString()) << "the value it last showed is its own copy";
}

} // namespace
