// Page arrays: the page count following a bound array through filters and sorts, the "^" names
// seen from pages and nested pages, the refresh of bindings, the culling answers of pages and the
// rewrite of data-source ids in old screens.
#include "ui/UITestSupport.h"
#include "ui/widgets/pagearray/PageArrayTestSupport.h"

#include "core/text/Version.h"
#include "definitions/textforms/Serialization.h"
#include "ui/definitions/DataSourceComponentBinding.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/ComponentScreen.h"

#include <string>
#include <vector>

using namespace Vantle;
using namespace PageArrayTestSupport;
using VisualTestSupport::GetProperty;
using VisualTestSupport::SetProperty;

namespace
{

/// Elements whose "n" is the integer 5, the real 5.0, the text "5", missing, 3 and 7; "r" ranks
/// them with ties.
static char const* const kItems = R"({
    "list": [ {"n": 5, "r": 2}, {"n": 5.0, "r": 1}, {"n": "5", "r": 2}, {"r": 1}, {"n": 3, "r": 3}, {"n": 7, "r": 1} ],
    "object": {"a": 1}, "number": 4, "text": "list"
})";

// Each test starts from the same tree: a host that answers "items" with kItems and, below it, a
// loaded page array with no path set. Tests change the data through the host's reference and the
// array through its properties, then let the array catch up with UpdateDataSources or Update.
class ComponentGenericPageArrayTest : public UITestSupport::UIFixture
{
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // SourceHost declares no type info of its own, so the entity is created under that of its
        // base, ComponentVisual.
        m_host = GameCore::Internal::CreateEntity<SourceHost>(ComponentVisual::GetTypeInfoStatic());
        Track(m_host);
        m_host->m_reference = new TestSourceReference();
        m_host->m_reference->Set(ParseJson(kItems));
        m_array = MakeArray(m_host, "array");
    }

    // Takes the array through PostCreate and FinishLoading, so later property writes count as
    // changes to a loaded component. Tests that need an array still loading call MakeUnder
    // themselves and hold FinishLoading back.
    static TestPageArray* MakeArray(Component* parent, char const* id)
    {
        TestPageArray* array = MakeUnder<TestPageArray>(parent, id);
        array->PostCreate();
        array->FinishLoading(true);
        return array;
    }

    /// The element a page sees as "^", written compactly; "none" when the name answers nothing.
    static std::string Element(Component* page, char const* name = "^")
    {
        // The answer "none" cannot be mistaken for data, because JsonText writes a JSON string
        // with its quotes.
        QuoinUI::IDataSourceReference* source = page->GetDataSource(AsciiString(name));
        return source != nullptr ? JsonText(source->GetData()) : "none";
    }

    SourceHost* m_host = nullptr;
    TestPageArray* m_array = nullptr;
};

TEST_F(ComponentGenericPageArrayTest, TheBoundArrayIsFilteredAndSortedIntoPages)
{
    struct Case
    {
        char const* path;
        char const* filterKey;
        char const* filterOperator;
        // This is JSON text, so 5, 5.0 and "5" are an integer, a real and a string, and each
        // equals a different element. Types are compared before values: the real 5.0 and the text
        // "5" both order above the integer 5, which is why ">" keeps elements 1 and 2 beside the
        // 7.
        char const* filterValue;
        // The name is matched without regard to case. An unknown name such as Shuffle keeps the
        // array order, and then the descending flag reverses nothing.
        char const* sorter;
        char const* sortKey;
        bool descending;
        // Positions in the unfiltered array, listed in page order. In the last case the filter
        // drops element 0, and elements 1 to 5 have ranks 1, 2, 1, 3, 1; a stable sort gives 1, 3,
        // 5, then 2, then 4.
        std::vector<u32> expected;
    } const cases[] = {
        {"@(items).list", "", "", "", "", "", false, {0, 1, 2, 3, 4, 5}},
        // Neither a path without a source, a source nobody answers, nor a non-array make pages.
        {"list", "", "", "", "", "", false, {}},
        {"@(nobody).list", "", "", "", "", "", false, {}},
        {"@(items).object", "", "", "", "", "", false, {}},
        {"@(items).number", "", "", "", "", "", false, {}},
        {"@(items).text", "", "", "", "", "", false, {}},
        {"@(items).missing", "", "", "", "", "", false, {}},
        // Values of other types never equal the integer; a missing key is null and orders first.
        {"@(items).list", "n", "==", "5", "", "", false, {0}},
        {"@(items).list", "n", "<", "5", "", "", false, {3, 4}},
        {"@(items).list", "n", "<=", "5", "", "", false, {0, 3, 4}},
        {"@(items).list", "n", ">", "5", "", "", false, {1, 2, 5}},
        {"@(items).list", "n", ">=", "5", "", "", false, {0, 1, 2, 5}},
        {"@(items).list", "n", "!=", "5", "", "", false, {1, 2, 3, 4, 5}},
        {"@(items).list", "n", "==", "\"5\"", "", "", false, {2}},
        {"@(items).list", "n", "==", "5.0", "", "", false, {1}},
        // An empty value or key switches filtering off; an unknown filter keeps nothing.
        {"@(items).list", "n", "==", "", "", "", false, {0, 1, 2, 3, 4, 5}},
        {"@(items).list", "", "==", "5", "", "", false, {0, 1, 2, 3, 4, 5}},
        {"@(items).list", "n", "~", "5", "", "", false, {}},
        // Stable: equal keys keep array order, and descending reverses the whole list.
        {"@(items).list", "", "", "", "By JSON Value", "r", false, {1, 3, 5, 0, 2, 4}},
        {"@(items).list", "", "", "", "by json value", "r", true, {4, 2, 0, 5, 3, 1}},
        {"@(items).list", "", "", "", "Shuffle", "r", true, {0, 1, 2, 3, 4, 5}},
        {"@(items).list", "", "", "", "By JSON Value", "", true, {0, 1, 2, 3, 4, 5}},
        {"@(items).list", "n", "!=", "5", "By JSON Value", "r", false, {1, 3, 5, 2, 4}},
    };
    // One array serves all the cases, so each case writes all seven properties. A filter or sorter
    // left over from the case before would change the result.
    for (Case const& c : cases)
    {
        SetProperty(m_array, "pageDataSourcePath", AsciiString(c.path));
        SetProperty(m_array, "pageDataSourceFilterKey", AsciiString(c.filterKey));
        SetProperty(m_array, "pageDataSourceFilterOperator", AsciiString(c.filterOperator));
        SetProperty(m_array, "pageDataSourceFilterValue", AsciiString(c.filterValue));
        SetProperty(m_array, "pageDataSourceSorter", AsciiString(c.sorter));
        SetProperty(m_array, "pageDataSourceSortKey", AsciiString(c.sortKey));
        SetProperty(m_array, "pageDataSourceSortDescending", c.descending);
        m_array->UpdateDataSources();
        std::string const label = std::string(c.path) + " " + c.filterOperator + c.filterValue + " " + c.sorter;
        EXPECT_EQ(c.expected, m_array->GetFilteredIndices()) << label;
        // This has to stop the test on a mismatch: GetGenericPage returns null past the last page,
        // and Element calls straight through the pointer it is given.
        ASSERT_EQ(static_cast<int>(c.expected.size()), m_array->GetNumPages()) << label;
        // The expected elements come from the raw list, so the loop checks that page i shows the
        // element its filtered index names, not just that the number of pages fits.
        Json::Value const list = ParseJson(kItems)["list"];
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(JsonText(list[c.expected[i]]), Element(m_array->GetGenericPage(static_cast<int>(i)))) << label << " page " << i;
    }
}

TEST_F(ComponentGenericPageArrayTest, WithoutAPathThePageCountIsTheSubclassesAndCaretsAnswerNothing)
{
    m_array->ResizePageArray(2);
    // The baseline is taken after the test's own resize. From here on, neither an update nor a
    // change notice may call ResizePageArray, not even with the same count, since m_resizes goes
    // up on each call.
    int const resizes = m_array->m_resizes;
    m_array->UpdateDataSources();
    m_array->OnDataSourceChanged();
    EXPECT_EQ(resizes, m_array->m_resizes);
    EXPECT_EQ(2, m_array->GetNumPages());
    EXPECT_EQ("none", Element(m_array->GetGenericPage(0)));
    // Other names still reach the sources above the page array.
    EXPECT_EQ(JsonText(ParseJson(kItems)), Element(m_array->GetGenericPage(0), "items"));
}

TEST_F(ComponentGenericPageArrayTest, EachPropertyChangeLeadsToOneRecalculationAtTheNextUpdate)
{
    char const* const names[] = {"pageDataSourcePath",  "pageDataSourceFilterKey", "pageDataSourceFilterOperator",
                                 "pageDataSourceFilterValue", "pageDataSourceSorter", "pageDataSourceSortKey"};
    // A path is needed first, because an array without one never resizes and the counts below
    // would stay still.
    SetProperty(m_array, "pageDataSourcePath", AsciiString("@(items).list"));
    m_array->UpdateDataSources();
    ASSERT_EQ(6, m_array->GetNumPages());
    for (char const* name : names)
    {
        int const before = m_array->m_resizes;
        AsciiString const value = GetProperty<AsciiString>(m_array, name);
        // The value goes away and comes back, so the array ends with the same six pages and only
        // m_resizes can show the work. Two writes before one update must still cost a single
        // resize.
        SetProperty(m_array, name, AsciiString("7"));
        SetProperty(m_array, name, value);
        EXPECT_EQ(before, m_array->m_resizes) << name;
        m_array->UpdateDataSources();
        EXPECT_EQ(before + 1, m_array->m_resizes) << name;
        // A second update with nothing changed in between shows that the first one used up the
        // pending change.
        m_array->UpdateDataSources();
        EXPECT_EQ(before + 1, m_array->m_resizes) << name;
    }
    int const before = m_array->m_resizes;
    SetProperty(m_array, "pageDataSourceSortDescending", true);
    m_array->UpdateDataSources();
    m_array->UpdateDataSources();
    EXPECT_EQ(before + 1, m_array->m_resizes);
    // A change of the source itself recalculates too.
    Json::Value data = ParseJson(kItems);
    // Cuts the list to its first two elements. No filter is active at this point, so two pages are
    // expected.
    data["list"].resize(2);
    m_host->m_reference->Set(data);
    m_array->UpdateDataSources();
    EXPECT_EQ(2, m_array->GetNumPages());
}

TEST_F(ComponentGenericPageArrayTest, AFilterValueThatIsNotJsonIsStoredAsAJsonString)
{
    struct Case
    {
        char const* written;
        // Text that parses as JSON is kept as written; other text becomes a JSON string, with
        // quotes inside it escaped. So abc gains quotes, while 5 stays a number and "5" stays a
        // string.
        char const* stored;
    } const cases[] = {{"abc", "\"abc\""}, {"5", "5"}, {"\"5\"", "\"5\""}, {"[1, 2]", "[1, 2]"}, {"", ""}, {"a\"b", "\"a\\\"b\""}};
    for (Case const& c : cases)
    {
        SetProperty(m_array, "pageDataSourceFilterValue", AsciiString(c.written));
        EXPECT_STREQ(c.stored, GetProperty<AsciiString>(m_array, "pageDataSourceFilterValue")._GetPtr()) << c.written;
    }
    // While loading the text is kept as written.
    TestPageArray* loading = MakeUnder<TestPageArray>(m_host, "loading");
    // This array never went through FinishLoading, so it still counts as loading and the text is
    // not turned into JSON.
    SetProperty(loading, "pageDataSourceFilterValue", AsciiString("abc"));
    EXPECT_STREQ("abc", GetProperty<AsciiString>(loading, "pageDataSourceFilterValue")._GetPtr());
}

TEST_F(ComponentGenericPageArrayTest, NestedPagesSeeTheirOwnAndTheEnclosingElements)
{
    m_host->m_reference->Set(ParseJson(R"({"rows": [ {"id": "a", "cells": [1, 2]}, {"id": "b", "cells": [3]} ]})"));
    SetProperty(m_array, "pageDataSourcePath", AsciiString("@(items).rows"));
    m_array->UpdateDataSources();
    ASSERT_EQ(2, m_array->GetNumPages());
    // The inner array sits in page 1, so "^" in its path means row b. That row has the one cell 3,
    // which gives one page; row a would have given two.
    TestPageArray* inner = MakeArray(m_array->GetGenericPage(1), "cells");
    SetProperty(inner, "pageDataSourcePath", AsciiString("@(^).cells"));
    inner->UpdateDataSources();
    ASSERT_EQ(1, inner->GetNumPages());
    Component* cell = inner->GetGenericPage(0);
    EXPECT_EQ("3", Element(cell));
    // The writer puts object members in alphabetical order, so cells comes before id although the
    // source text has them the other way round.
    EXPECT_EQ(R"({"cells":[3],"id":"b"})", Element(cell, "^^"));
    EXPECT_EQ("none", Element(cell, "^^^"));
    EXPECT_EQ("none", Element(cell, "^x"));
    // Beside the pages of the outer array nothing answers the enclosing element.
    EXPECT_EQ("none", Element(m_array->GetGenericPage(0), "^^"));
    // The names a page offers: those above it with one more caret, and its own element.
    std::vector<std::string> names;
    for (auto const& entry : cell->GetDataSources())
        names.push_back(entry.first._GetPtr());
    // The order counts too: the host's name comes first, then row b, which its page offers as "^"
    // and the cell's page passes on as "^^", and the page's own element last.
    EXPECT_EQ((std::vector<std::string>{"items", "^^", "^"}), names);
    // A page not adopted by any page array looks up through its parents.
    ComponentGenericPage* loose = MakeUnder<ComponentGenericPage>(m_host, "loose");
    EXPECT_EQ("none", Element(loose));
    EXPECT_NE("none", Element(loose, "items"));
}

TEST_F(ComponentGenericPageArrayTest, BindingsToTheElementRefreshWhenTheSourceChangesOrIsReplaced)
{
    SetProperty(m_array, "pageDataSourcePath", AsciiString("@(items).list"));
    QuoinUI::IDataSourceReference* element = m_array->GetPageDataSourceTemplate();
    // One frame updates the host before the array, as the array reads its data from the host above
    // it.
    auto frame = [this]() {
        m_host->Update(0.0f);
        m_array->Update(0.0f);
    };
    // Two frames let the array settle on its new path, so the count read next is a steady
    // baseline.
    frame();
    frame();
    u32 count = element->GetModifyCount();
    frame();
    EXPECT_EQ(count, element->GetModifyCount());
    // The document is equal to the one before, yet a refresh is expected: Set raises the modify
    // count, and content is not what decides.
    m_host->m_reference->Set(ParseJson(kItems));
    frame();
    EXPECT_LT(count, element->GetModifyCount());
    count = element->GetModifyCount();
    frame();
    EXPECT_EQ(count, element->GetModifyCount());
    // Here the reference object itself is swapped and Set is never called on the new one, so the
    // array has to notice the replacement.
    m_host->m_reference = new TestSourceReference();
    frame();
    EXPECT_LT(count, element->GetModifyCount());
    // Once nothing answers, further lookups that find nothing change nothing.
    m_host->m_reference = nullptr;
    // The loss of the source may itself count as a change, so one frame passes before the baseline
    // is read.
    frame();
    count = element->GetModifyCount();
    frame();
    frame();
    EXPECT_EQ(count, element->GetModifyCount());
}

TEST_F(ComponentGenericPageArrayTest, TheElementSchemaMergesEveryElement)
{
    m_host->m_reference->Set(ParseJson(R"({"list": [ {"a": 1, "b": "x"}, {"a": 2.5, "c": [1]} ], "empty": []})"));
    SetProperty(m_array, "pageDataSourcePath", AsciiString("@(items).list"));
    QuoinUI::DataSourceSchema const schema = m_array->GetPageDataSourceSchema();
    ASSERT_NE(nullptr, schema.GetMembers());
    EXPECT_EQ(3u, schema.GetMembers()->size());
    // The first element has an integer under "a" and the second a real, and both types are kept.
    // "b" and "c" each occur in one element only and still become members.
    EXPECT_EQ(2u, schema.GetMembers()->at("a").GetTypes().size());
    EXPECT_EQ(schema.GetMembers()->size(), m_array->GetPageDataSourceTemplate()->GetSchema().GetMembers()->size());
    std::vector<AsciiString> keys;
    EXPECT_TRUE(m_array->GetDropDownSourceEntries(m_array, AsciiString("SubPageDataSourceKey"), keys));
    // Only "a" and "b" are offered as keys; "c" holds an array and is left out.
    ASSERT_EQ(2u, keys.size());
    EXPECT_STREQ("a", keys[0]._GetPtr());
    EXPECT_STREQ("b", keys[1]._GetPtr());
    std::vector<AsciiString> arrays;
    m_array->GetDropDownSourceEntries(m_array, AsciiString("SubPageDataSourceArray"), arrays);
    // An array without elements is offered as well, so "empty" is listed beside "list".
    ASSERT_EQ(2u, arrays.size());
    EXPECT_STREQ("@(items).empty", arrays[0]._GetPtr());
    EXPECT_STREQ("@(items).list", arrays[1]._GetPtr());
    // The schema follows the path at once, with no UpdateDataSources in between. An array with no
    // elements has nothing to merge, so there are no members, just as when nobody answers the
    // name.
    SetProperty(m_array, "pageDataSourcePath", AsciiString("@(items).empty"));
    EXPECT_EQ(nullptr, m_array->GetPageDataSourceSchema().GetMembers());
    SetProperty(m_array, "pageDataSourcePath", AsciiString("@(nobody).list"));
    EXPECT_EQ(nullptr, m_array->GetPageDataSourceSchema().GetMembers());
}

TEST_F(ComponentGenericPageArrayTest, ACulledPageAnswersAsTheCullingModeSays)
{
    // The modes differ in how much a culled page gives up: SETENABLED turns off all three answers,
    // SETUPDATING visibility and updating, SETVISIBLE visibility alone. The last two cases show
    // that the mode has no effect unless the array has culling on and the page is flagged.
    struct Case
    {
        bool cullingEnabled;
        ComponentSwipieCullingMode::ComponentSwipieCullingMode mode;
        bool culled;
        bool enabled;
        bool visible;
        bool updating;
    } const cases[] = {
        {true, ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETENABLED, true, false, false, false},
        {true, ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETUPDATING, true, true, false, false},
        {true, ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETVISIBLE, true, true, false, true},
        {true, ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_NONE, true, true, true, true},
        {false, ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETENABLED, true, true, true, true},
        {true, ComponentSwipieCullingMode::COMPONENTSWIPIECULLINGMODE_SETENABLED, false, true, true, true},
    };
    m_array->ResizePageArray(1);
    // The cast holds because TestPageArray creates all its pages as CullablePage. The page is made
    // once, so it must ask its array for the culling state on each call.
    CullablePage* page = static_cast<CullablePage*>(m_array->GetGenericPage(0));
    for (Case const& c : cases)
    {
        m_array->m_cullingEnabled = c.cullingEnabled;
        m_array->m_cullingMode = c.mode;
        page->SetAutoCulledFlag(c.culled);
        EXPECT_EQ(c.enabled, page->IsEnabled()) << c.mode << c.culled << c.cullingEnabled;
        EXPECT_EQ(c.visible, page->IsVisible()) << c.mode << c.culled << c.cullingEnabled;
        EXPECT_EQ(c.updating, page->IsUpdating()) << c.mode << c.culled << c.cullingEnabled;
    }
}

TEST_F(ComponentGenericPageArrayTest, OldScreensNameTheDataOfTheEnclosingPageByCarets)
{
    struct Case
    {
        char const* version;
        // To be rewritten, the id must join the screen's id and the array's id, in any letter
        // case, or have $root_screen$ in front. The array's id alone or another array's name does
        // not match.
        char const* boundId;
        char const* expected;
    } const cases[] = {
        {"1.4.0.1", "menu.list", "^"},     {"1.4.0.1", "MENU.LIST", "^"},     {"1.0", "$root_screen$.menu.list", "^"},
        {"1.4.0.1", "menu.other", "menu.other"}, {"1.4.0.1", "list", "list"}, {"1.4.0.2", "menu.list", "menu.list"},
    };
    for (Case const& c : cases)
    {
        Component* screen = MakeScreen("menu");
        Track(screen);
        static_cast<ComponentScreen*>(screen)->SetVersion(Deserialize<Version>(c.version));
        // MakeUnder is used instead of MakeArray because loading must not finish until the inner
        // array and the label have their old ids.
        TestPageArray* list = MakeUnder<TestPageArray>(screen, "list");
        list->PostCreate();
        // The list has no path, so its page is made by hand.
        list->ResizePageArray(1);
        // An array inside the page, and a label inside that array's page, both bound to the outer page.
        TestPageArray* inner = MakeUnder<TestPageArray>(list->GetGenericPage(0), "inner");
        inner->PostCreate();
        inner->ResizePageArray(1);
        Component* label = Make("label", inner->GetGenericPage(0));
        QuoinUI::DataSourcePath const cells(AsciiString(c.boundId), {AsciiString("cells")});
        SetProperty(inner, "pageDataSourcePath", Serialize<QuoinUI::DataSourcePath>(cells));
        // Held here: once loaded, the inner array finds no cells and takes its page and the label away.
        SmartPtr<QuoinUI::DataSourceComponentBinding> const bindings = label->GetModifiableDataBindings();
        bindings->SetBinding(AsciiString("text"), QuoinUI::DataSourcePath(AsciiString(c.boundId), {AsciiString("name")}));
        // Finishing the outer list rewrites what lies inside its pages, the inner array's path and
        // the label's binding alike. The screen's version has to be set before this.
        list->FinishLoading(true);
        QuoinUI::DataSourcePath const expectedCells(AsciiString(c.expected), {AsciiString("cells")});
        EXPECT_STREQ(Serialize<QuoinUI::DataSourcePath>(expectedCells)._GetPtr(), GetProperty<AsciiString>(inner, "pageDataSourcePath")._GetPtr())
            << c.version << " " << c.boundId;
        // The label sits two pages deep: the outer page is "^^" from there, its own page "^".
        std::string const expectedLabel = std::string(c.expected) == "^" ? "^^" : c.boundId;
        EXPECT_EQ(expectedLabel, std::string(bindings->GetBindings().at("text").GetSourceName()._GetPtr()))
            << c.version << " " << c.boundId;
        // The next case makes another screen called "menu", so this one leaves the tree first.
        screen->DetachFromParent(GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    }
}

} // namespace
