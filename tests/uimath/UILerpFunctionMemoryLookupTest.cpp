#include "uimath/UILerpFunctionMemoryLookup.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace UILerpFunctionMemoryLookupTestLocal
{
using Vantle::UILerp::UILerpFunctionMemoryLookup;

// A curve whose table is given sample by sample, as curve classes fill theirs.
class TableCurve : public UILerpFunctionMemoryLookup
{
public:
    explicit TableCurve(std::initializer_list<u8> samples)
    {
        m_samples.reset(new u8[samples.size()]);
        m_count = static_cast<u16>(samples.size());
        u16 i = 0;
        for (u8 sample : samples)
        {
            m_samples[i++] = sample;
        }
    }
};

// The usual 100-sample table: sample i holds 2 * i, so sample 99 is 198.
class RampCurve : public UILerpFunctionMemoryLookup
{
public:
    RampCurve()
    {
        m_samples.reset(new u8[100]);
        m_count = 100;
        for (u16 i = 0; i < 100; ++i)
        {
            m_samples[i] = static_cast<u8>(2 * i);
        }
    }
};

TEST(UILerpFunctionMemoryLookupTest, HundredSampleTableValues)
{
    RampCurve const curve;
    struct Case
    {
        float m_t;
        float m_expected;
    };
    Case const cases[] = {
        {1.0f, 198.0f / 255.0f},  // the last sample
        {5.0f, 198.0f / 255.0f},  // anything past the end is the end value
        {0.0f, 0.0f},
        {0.5f, 99.0f / 255.0f},   // x = 49.5: half way from sample 49 (98) to 50 (100)
        {-0.5f, -99.0f / 255.0f}, // extrapolates the first segment
    };
    for (Case const& entry : cases)
    {
        EXPECT_NEAR(curve.Lerp(entry.m_t), entry.m_expected, 1e-6f) << entry.m_t;
    }
}

TEST(UILerpFunctionMemoryLookupTest, ShortTables)
{
    TableCurve const two{0, 255};
    EXPECT_FLOAT_EQ(two.Lerp(0.25f), 0.25f);
    TableCurve const one{51};
    EXPECT_FLOAT_EQ(one.Lerp(0.0f), 0.2f);
    EXPECT_FLOAT_EQ(one.Lerp(0.7f), 0.2f);
}

TEST(UILerpFunctionMemoryLookupTest, UnfilledTableReadsZero)
{
    UILerpFunctionMemoryLookup const empty;
    EXPECT_EQ(empty.Lerp(0.5f), 0.0f);
    EXPECT_EQ(empty.Lerp(1.0f), 0.0f);
}

} // namespace UILerpFunctionMemoryLookupTestLocal
