/*
 * Follows a data path from text to value: text is parsed into a source name and fragments, written
 * back with escapes, and resolved step by step against a JSON tree. The later tests cover the
 * schemas derived from example data, a reference that serves fixed data, and the manager that
 * hands out shared sources by name. The manager is one instance for the whole process, so its test
 * clears it before leaving.
 */
#include "definitions/datasources/DataSourceManager.h"
#include "definitions/datasources/DataSourcePath.h"
#include "definitions/datasources/DataSourceReferenceBase.h"
#include "definitions/datasources/DataSourceSchema.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <initializer_list>
#include <string>

namespace DataSourcePathTestLocal
{
using namespace Vantle;
using QuoinUI::DataSourcePath;

DataSourcePath Path(char const* name, std::initializer_list<char const*> fragments)
{
    std::vector<AsciiString> list;
    for (char const* fragment : fragments)
    {
        list.push_back(AsciiString(fragment));
    }
    return DataSourcePath(AsciiString(name), list);
}

Json::Value ParseJson(char const* text)
{
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, value)) << text;
    return value;
}

TEST(DataSourcePathTest, TextFormsParseToNameAndFragments)
{
    struct Case
    {
        char const* m_text;
        DataSourcePath m_path;
    };
    // A backslash makes the next character plain text, so "a\\.b" is the single fragment "a.b",
    // and a backslash at the very end is dropped. Empty fragments vanish, as in "a..b" and "a[]b".
    // A stray parenthesis or a source name after other text empties the whole path, yet the
    // unclosed "@(name" still yields the fragment "name". Only blanks at the start of the text are
    // skipped; " b" after a dot keeps its space.
    const Case cases[] = {
        {"", Path("", {})},
        {"   ", Path("", {})},
        {" @(player).stats.hp", Path("player", {"stats", "hp"})},
        {"@(player)", Path("player", {})},
        {"items[2].name", Path("", {"items", "2", "name"})},
        {"items.2.name", Path("", {"items", "2", "name"})},
        {"a..b", Path("", {"a", "b"})},
        {"a[]b", Path("", {"a", "b"})},
        {"a\\.b", Path("", {"a.b"})},
        {"a(b", Path("", {})},
        {"a)b", Path("", {})},
        {"x@(y)", Path("", {})},
        {"@(name", Path("", {"name"})},
        {"a b", Path("", {"a b"})},
        {"a. b", Path("", {"a", " b"})},
        {"ab\\", Path("", {"ab"})},
        {"@(a\\)b).c", Path("a)b", {"c"})},
        {"%s%n.{0}", Path("", {"%s%n", "{0}"})},
    };
    for (Case const& entry : cases)
    {
        EXPECT_TRUE(Deserialize<DataSourcePath>(entry.m_text) == entry.m_path) << '"' << entry.m_text << '"';
    }
    EXPECT_TRUE(Deserialize<DataSourcePath>(nullptr).IsEmpty());
}

TEST(DataSourcePathTest, WritingEscapesAndReadsBack)
{
    struct Case
    {
        DataSourcePath m_path;
        char const* m_text;
    };
    // Indices are written with dots, never brackets. The leading space of " lead" needs its
    // backslash because parsing skips blanks at the start, so it would read back as "lead". A name
    // without fragments still ends in a dot, which reads back as no fragment.
    const Case cases[] = {
        {Path("n", {"a.b", "c"}), "@(n).a\\.b.c"},
        {Path("n", {}), "@(n)."},
        {Path("", {"list", "2"}), "list.2"},
        {Path("", {"!#$%&()*,.@[\\]"}), "\\!\\#\\$\\%\\&\\(\\)\\*\\,\\.\\@\\[\\\\\\]"},
        {Path("", {" lead", "x"}), "\\ lead.x"},
    };
    for (Case const& entry : cases)
    {
        const AsciiString text = Serialize<DataSourcePath>(entry.m_path);
        EXPECT_STREQ(text._GetPtr(), entry.m_text);
        EXPECT_TRUE(Deserialize<DataSourcePath>(text._GetPtr()) == entry.m_path) << entry.m_text;
    }
}

TEST(DataSourcePathTest, ResolvingFollowsMembersAndDigitOnlyIndices)
{
    const Json::Value root = ParseJson("{\"list\": [10, 20], \"inner\": {\"n\": 5}}");
    struct Case
    {
        char const* m_path;
        bool m_found;
        int m_value;
    };
    // A fragment indexes an array only if it is all digits, so "-1", " 1" and "x" find nothing.
    // Index 5 lies past the two elements, and the twenty-digit index exceeds 64 bits and must not
    // wrap round to a valid element. "inner.n.deeper" tries to step into a number.
    const Case cases[] = {
        {"list.1", true, 20}, {"list[0]", true, 10}, {"inner.n", true, 5}, {"list.x", false, 0},
        {"list.-1", false, 0}, {"list.5", false, 0}, {"list. 1", false, 0}, {"missing.n", false, 0},
        {"inner.n.deeper", false, 0}, {"list.99999999999999999999", false, 0},
    };
    for (Case const& entry : cases)
    {
        // The path is a temporary that is gone after this statement, so the reference must not
        // point into it.
        Json::Value const& found = Deserialize<DataSourcePath>(entry.m_path).Resolve(root);
        EXPECT_EQ(!found.isNull(), entry.m_found) << entry.m_path;
        if (entry.m_found)
        {
            EXPECT_EQ(found.asInt(), entry.m_value) << entry.m_path;
        }
    }
    EXPECT_TRUE(Deserialize<DataSourcePath>("list").Resolve(Json::Value(3)).isNull());
    // Comparing addresses shows that the result is a reference into the tree, not a copy.
    EXPECT_EQ(&Deserialize<DataSourcePath>("").Resolve(root), &root) << "no fragments give the root itself";
}

TEST(DataSourcePathTest, SchemasMergeExamples)
{
    QuoinUI::DataSourceSchema schema;
    // The two elements share no member, yet both feed one element schema, which ends up with "a"
    // and "b".
    schema.AddFromExample(ParseJson("[{\"a\": 1}, {\"b\": \"text\"}]"));
    EXPECT_EQ(schema.GetTypes(), std::set<Json::ValueType>({Json::arrayValue}));
    ASSERT_NE(schema.GetElements(), nullptr);
    QuoinUI::DataSourceSchema const& element = *schema.GetElements();
    EXPECT_EQ(element.GetTypes(), std::set<Json::ValueType>({Json::objectValue}));
    ASSERT_NE(element.GetMembers(), nullptr);
    ASSERT_EQ(element.GetMembers()->size(), 2u);
    EXPECT_EQ(element.GetMembers()->at("a").GetTypes(), std::set<Json::ValueType>({Json::intValue}));
    EXPECT_EQ(element.GetMembers()->at("b").GetTypes(), std::set<Json::ValueType>({Json::stringValue}));

    QuoinUI::DataSourceSchema copy(schema);
    // A second example of another kind adds to the types instead of replacing them: array and
    // integer give two, while the earlier copy stays at one.
    schema.AddFromExample(ParseJson("7"));
    EXPECT_EQ(copy.GetTypes().size(), 1u) << "copies are deep";
    EXPECT_EQ(schema.GetTypes().size(), 2u);
}

// Serves its own copy of the data and has no source behind it, so whatever the base class reports
// must come from GetData.
class FixedReference : public QuoinUI::DataSourceReferenceBase
{
public:
    explicit FixedReference(Json::Value const& data) : m_data(data) {}
    QuoinUI::DataSource* GetDataSource() override { return nullptr; }
    Json::Value const& GetData() const override { return m_data; }

private:
    Json::Value m_data;
};

TEST(DataSourcePathTest, ReferencesCountChangesAndDescribeTheirData)
{
    SmartPtr<FixedReference> reference(new FixedReference(ParseJson("{\"x\": true}")));
    // The count starts at one, not zero.
    EXPECT_EQ(reference->GetModifyCount(), 1u);
    reference->IncrementModifyCount();
    EXPECT_EQ(reference->GetModifyCount(), 2u);
    const QuoinUI::DataSourceSchema schema = reference->GetSchema();
    ASSERT_NE(schema.GetMembers(), nullptr);
    EXPECT_EQ(schema.GetMembers()->count("x"), 1u);
}

TEST(DataSourcePathTest, TheManagerKeepsOneSourcePerExactName)
{
    QuoinUI::DataSourceManager& manager = QuoinUI::DataSourceManager::GetInstance();
    QuoinUI::DataSource* first = manager.GetSource(AsciiString("player")).Get();
    EXPECT_EQ(manager.GetSource(AsciiString("player")).Get(), first);
    EXPECT_NE(manager.GetSource(AsciiString("Player")).Get(), first);
    SmartPtr<QuoinUI::DataSource> held = manager.GetSource(AsciiString("player"));
    held->GetData()["hp"] = 3;
    manager.Destroy();
    EXPECT_EQ(held->GetData()["hp"].asInt(), 3) << "a holder keeps its source past Destroy";
    // `held` keeps the old source alive, so its address cannot be reused and a different pointer
    // really means a new source.
    EXPECT_NE(manager.GetSource(AsciiString("player")).Get(), held.Get());
    // Leaves no "player" source behind for other tests that use the same manager.
    manager.Destroy();
}

} // namespace DataSourcePathTestLocal
