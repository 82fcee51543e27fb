// Data sources: built-in and own filters and sorters by name, and listeners told of new data.
#include "definitions/datasources/DataSource.h"
#include "definitions/datasources/DataSourcePath.h"

#include "core/base/SmartPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using Vantle::AsciiString;
using Vantle::SmartPtr;
using Vantle::QuoinUI::DataSource;
using Vantle::QuoinUI::DataSourcePath;

// Rejects every element. The tests only register it and look it up, to tell an own filter from a
// built-in one.
bool Never(Json::Value const&, DataSourcePath const&, Json::Value const&)
{
    return false;
}

TEST(DataSourceTest, BuiltInNamesAreSharedAndKindsStaySeparate)
{
    SmartPtr<DataSource> first(new DataSource());
    SmartPtr<DataSource> second(new DataSource());
    EXPECT_TRUE(first->GetFilter(AsciiString("==")) == second->GetFilter(AsciiString("==")));
    // This is the name of a sorter, so asking for a filter gives an empty delegate. The next line
    // finds the sorter in another case.
    EXPECT_TRUE(first->GetFilter(AsciiString("By JSON Value")).IsEmpty());
    EXPECT_FALSE(first->GetSorter(AsciiString("by json value")).IsEmpty());
    EXPECT_TRUE(first->GetSorter(AsciiString("missing")).IsEmpty());
}

TEST(DataSourceTest, AnOwnFilterNeverHidesABuiltInOne)
{
    SmartPtr<DataSource> source(new DataSource());
    // Adding under a built-in name is accepted but has no effect on lookup: "<" still gives the
    // built-in filter.
    source->AddFilter(AsciiString("<"), DataSource::Filter(&Never));
    source->AddFilter(AsciiString("mine"), DataSource::Filter(&Never));
    EXPECT_TRUE(source->GetFilter(AsciiString("<")) == DataSource::GetBuiltInFilters().find(AsciiString("<"))->second);
    EXPECT_FALSE(source->GetFilter(AsciiString("MINE")).IsEmpty());
    DataSource::FilterMap all = source->GetAllFilters();
    // Six built-in comparisons plus "mine"; the own "<" adds no seventh name of its own.
    EXPECT_EQ(7u, all.size());
    EXPECT_EQ(1u, all.count(AsciiString("<")));
}

TEST(DataSourceTest, EqualityFilterKeepsOnlyValuesOfTheSameType)
{
    SmartPtr<DataSource> source(new DataSource());
    DataSource::Filter equal = source->GetFilter(AsciiString("=="));
    DataSourcePath path(AsciiString(), std::vector<AsciiString>{AsciiString("n")});
    Json::Value number;
    number["n"] = 3;
    Json::Value text;
    text["n"] = "3";
    EXPECT_TRUE(equal(number, path, Json::Value(3)));
    // The text "3" is not converted to a number, so it does not match the integer 3.
    EXPECT_FALSE(equal(text, path, Json::Value(3)));
    EXPECT_TRUE(source->GetFilter(AsciiString("<"))(number, path, Json::Value(4)));
    // A path that does not resolve compares as the null value.
    Json::Value empty;
    EXPECT_TRUE(source->GetFilter(AsciiString("!="))(empty, path, Json::Value(3)));
}

/// An element holding the key "n", or none for the null value.
Json::Value Keyed(Json::Value const& key)
{
    Json::Value element(Json::objectValue);
    // A null key is left out instead of being stored, so the path fails to resolve, which is the
    // case the "missing" rows are after.
    if (!key.isNull())
        element["n"] = key;
    return element;
}

TEST(DataSourceTest, BuiltInFiltersCompareTypeBeforeValue)
{
    // Against the integer 5: a real 5.0 or the text "5" is another type, never equal; types order
    // null, int, unsigned, real, string, boolean, array, object, so a missing key comes first.
    Json::Value const intFive(5);
    Json::Value const realFive(5.0);
    Json::Value const textFive("5");
    Json::Value const missing;
    Json::Value const intFour(4);
    Json::Value const intSix(6);
    Json::Value const unsignedFive(5u);
    // Each row asks whether "key operator 5" holds, with the element's value on the left, so ">"
    // keeps 6 and drops 5. The type decides before the number does: the real 5.0 ranks after every
    // int, so ">" keeps it and "<=" drops it. The unsigned 5 passes ">=" for the same reason,
    // although "==" rejects it.
    struct Case
    {
        char const* filter;
        Json::Value const* key;
        bool kept;
    } const cases[] = {
        {"==", &intFive, true},       {"==", &realFive, false},     {"==", &textFive, false},
        {"==", &missing, false},      {"==", &unsignedFive, false}, {"!=", &intFive, false},
        {"!=", &realFive, true},      {"!=", &textFive, true},      {"!=", &missing, true},
        {"<", &intFour, true},        {"<", &intFive, false},       {"<", &missing, true},
        {"<", &realFive, false},      {"<", &textFive, false},      {"<=", &intFive, true},
        {"<=", &missing, true},       {"<=", &intSix, false},       {"<=", &realFive, false},
        {">", &intSix, true},         {">", &intFive, false},       {">", &realFive, true},
        {">", &textFive, true},       {">", &missing, false},       {">=", &intFive, true},
        {">=", &intFour, false},      {">=", &missing, false},      {">=", &unsignedFive, true},
    };
    SmartPtr<DataSource> source(new DataSource());
    DataSourcePath path(AsciiString(), std::vector<AsciiString>{AsciiString("n")});
    for (Case const& c : cases)
    {
        DataSource::Filter filter = source->GetFilter(AsciiString(c.filter));
        // ASSERT leaves the test here, so an unknown name is not called through an empty delegate.
        ASSERT_FALSE(filter.IsEmpty()) << c.filter;
        EXPECT_EQ(c.kept, filter(Keyed(*c.key), path, intFive)) << c.filter << " " << c.key->toStyledString();
    }
}

TEST(DataSourceTest, TheJsonValueSorterOrdersByTypeThenValueAndKeepsEqualKeysInOrder)
{
    struct Case
    {
        char const* name;
        std::vector<Json::Value> keys;
        /// Indices of the keys in sorted order.
        std::vector<size_t> order;
    } const cases[] = {
        {"numbers", {Json::Value(3), Json::Value(1), Json::Value(2)}, {1, 2, 0}},
        {"equal keys keep array order", {Json::Value(2), Json::Value(1), Json::Value(2), Json::Value(1)}, {1, 3, 0, 2}},
        {"null first, then int, real, string",
         {Json::Value("a"), Json::Value(7.5), Json::Value(), Json::Value(9), Json::Value(1.0)},
         {2, 3, 4, 1, 0}},
        {"an int and an equal real are not equal", {Json::Value(5.0), Json::Value(5), Json::Value(5.0)}, {1, 0, 2}},
        {"texts by bytes", {Json::Value("b"), Json::Value("B"), Json::Value("a"), Json::Value("b")}, {1, 2, 0, 3}},
    };
    SmartPtr<DataSource> source(new DataSource());
    DataSource::Sorter sorter = source->GetSorter(AsciiString("By JSON Value"));
    ASSERT_FALSE(sorter.IsEmpty());
    for (Case const& c : cases)
    {
        std::vector<size_t> indices;
        for (size_t i = 0; i < c.keys.size(); ++i)
            indices.push_back(i);
        // Sorting indices instead of the keys keeps equal keys distinguishable, so their order can
        // be checked. The stable sort preserves that order only if the sorter is strict: it must
        // return false for two equal keys, or they could change places and the standard
        // algorithm's precondition would be broken.
        std::stable_sort(indices.begin(), indices.end(), [&](size_t a, size_t b) { return sorter(c.keys[a], c.keys[b]); });
        EXPECT_EQ(c.order, indices) << c.name;
    }
}

TEST(DataSourceTest, NewDataReachesTheListeners)
{
    SmartPtr<DataSource> source(new DataSource());
    int told = 0;
    // The listener reads the value from the source it is given, so the new data must be in place
    // before listeners are called.
    source->GetListeners().Add(DataSource::Listeners::DelegateType([&told](DataSource const& changed) {
        EXPECT_EQ(5, changed.GetData().asInt());
        ++told;
    }));
    source->SetData(Json::Value(5));
    // Checked straight after SetData: the listener runs within that call, and once.
    EXPECT_EQ(1, told);
}

} // namespace
