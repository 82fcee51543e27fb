// Data sources: built-in and own filters and sorters by name, and listeners told of new data.
#include "definitions/datasources/DataSource.h"
#include "definitions/datasources/DataSourcePath.h"

#include "core/base/SmartPtr.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Vantle::AsciiString;
using Vantle::SmartPtr;
using Vantle::QuoinUI::DataSource;
using Vantle::QuoinUI::DataSourcePath;

bool Never(Json::Value const&, DataSourcePath const&, Json::Value const&)
{
    return false;
}

TEST(DataSourceTest, BuiltInNamesAreSharedAndKindsStaySeparate)
{
    SmartPtr<DataSource> first(new DataSource());
    SmartPtr<DataSource> second(new DataSource());
    EXPECT_TRUE(first->GetFilter(AsciiString("==")) == second->GetFilter(AsciiString("==")));
    EXPECT_TRUE(first->GetFilter(AsciiString("By JSON Value")).IsEmpty());
    EXPECT_FALSE(first->GetSorter(AsciiString("by json value")).IsEmpty());
    EXPECT_TRUE(first->GetSorter(AsciiString("missing")).IsEmpty());
}

TEST(DataSourceTest, AnOwnFilterNeverHidesABuiltInOne)
{
    SmartPtr<DataSource> source(new DataSource());
    source->AddFilter(AsciiString("<"), DataSource::Filter(&Never));
    source->AddFilter(AsciiString("mine"), DataSource::Filter(&Never));
    EXPECT_TRUE(source->GetFilter(AsciiString("<")) == DataSource::GetBuiltInFilters().find(AsciiString("<"))->second);
    EXPECT_FALSE(source->GetFilter(AsciiString("MINE")).IsEmpty());
    DataSource::FilterMap all = source->GetAllFilters();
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
    EXPECT_FALSE(equal(text, path, Json::Value(3)));
    EXPECT_TRUE(source->GetFilter(AsciiString("<"))(number, path, Json::Value(4)));
    // A path that does not resolve compares as the null value.
    Json::Value empty;
    EXPECT_TRUE(source->GetFilter(AsciiString("!="))(empty, path, Json::Value(3)));
}

TEST(DataSourceTest, NewDataReachesTheListeners)
{
    SmartPtr<DataSource> source(new DataSource());
    int told = 0;
    source->GetListeners().Add(DataSource::Listeners::DelegateType([&told](DataSource const& changed) {
        EXPECT_EQ(5, changed.GetData().asInt());
        ++told;
    }));
    source->SetData(Json::Value(5));
    EXPECT_EQ(1, told);
}

} // namespace
