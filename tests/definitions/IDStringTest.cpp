#include "definitions/AnimationNameTable.h"
#include "definitions/ComponentIdTable.h"
#include "definitions/ComponentTypeNameTable.h"
#include "definitions/EventCommandNameTable.h"
#include "definitions/IDString.h"
#include "definitions/IDStringTableDefault.h"
#include "definitions/PropertyNameTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace IDStringTestLocal
{
using Vantle::AsciiString;
using namespace Vantle::QuoinUI::Internal;

TEST(IDStringTableTest, TablesCarryTheirNamesAndCaseRules)
{
    struct Case
    {
        IDStringTable* m_table;
        char const* m_name;
        bool m_keepsCase;
    };
    Case const cases[] = {
        {&PropertyNameTable::GetInstance(), "PropertyNameTable", true},
        {&ComponentTypeNameTable::GetInstance(), "ComponentTypeNameTable", false},
        {&IDStringTableDefault::GetInstance(), "Anonymous", true},
        {&EventCommandNameTable::GetInstance(), "Anonymous", true},
        {&ComponentIdTable::GetInstance(), "Anonymous", true},
        {&AnimationNameTable::GetInstance(), "Anonymous", true},
    };
    for (Case const& entry : cases)
    {
        EXPECT_STREQ(entry.m_table->GetName()._GetPtr(), entry.m_name);
        EXPECT_EQ(entry.m_table->GetKeepsCase(), entry.m_keepsCase) << entry.m_name;
    }
}

TEST(IDStringTableTest, CaseIgnoringTableKeepsTheFirstSpelling)
{
    IDStringTable table(false);
    AsciiString const* first = table.GetOrCreate("ComponentText");
    AsciiString const* second = table.GetOrCreate("componenttext");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second->_GetPtr(), "ComponentText");
}

TEST(IDStringTableTest, CaseKeepingTableMakesSeparateEntries)
{
    IDStringTable table(true);
    AsciiString const* first = table.GetOrCreate("Speed");
    AsciiString const* second = table.GetOrCreate("speed");
    EXPECT_NE(first, second);
    EXPECT_STREQ(first->_GetPtr(), "Speed");
    EXPECT_STREQ(second->_GetPtr(), "speed");
    EXPECT_EQ(first, table.GetOrCreate(AsciiString("Speed")));
}

TEST(IDStringTest, EqualTextsShareOneInternedString)
{
    IDString<PropertyNameTable> const a("alpha");
    IDString<PropertyNameTable> const b(AsciiString("alpha"));
    EXPECT_TRUE(a.ReferenceEquals(b));
    EXPECT_TRUE(a.ReferenceEquals(b.GetValue()));
    EXPECT_TRUE(a.ReferenceEquals(b.GetValue()._GetPtr()));
    // A string with the same text that is not the interned object is not identical.
    AsciiString const copy("alpha");
    EXPECT_FALSE(a.ReferenceEquals(copy));
    EXPECT_FALSE(a.ReferenceEquals("alpha"));
    EXPECT_TRUE(a.Equals(copy));
}

TEST(IDStringTest, EmptyIdsAreNullAndReadAsTheSharedEmptyString)
{
    IDString<PropertyNameTable> a("x");
    a = "";
    IDString<PropertyNameTable> const b;
    EXPECT_EQ(&a.GetValue(), &AsciiString::EmptyString);
    EXPECT_TRUE(a.ReferenceEquals(b));
    EXPECT_TRUE(a.ReferenceEquals(AsciiString::EmptyString));
}

TEST(IDStringTest, EqualityRulesDifferInCase)
{
    // Different tables give different objects, so these compare by text.
    IDString<PropertyNameTable> const property("Button");
    IDString<ComponentIdTable> const id("button");
    EXPECT_FALSE(property.ReferenceEquals(id));
    EXPECT_TRUE(property.Equals(id));
    EXPECT_TRUE(property.EqualsText(AsciiString("BUTTON")));
    EXPECT_TRUE(property.EqualsI("bUtToN"));
    EXPECT_FALSE(property.Equals(AsciiString("button")));
    EXPECT_TRUE(property.Equals(AsciiString("Button")));
    EXPECT_FALSE(property.EqualsI("Buttons"));
}

TEST(IDStringTest, SettingTheSameTextKeepsTheEntry)
{
    IDStringTable keeping(true);
    IDStringTable ignoring(false);
    IDStringAbstract id;
    id.SetValueInternal(AsciiString("Name"), keeping);
    AsciiString const* before = &id.GetValue();
    // The text is unchanged, so the id does not move to the other table's entry.
    id.SetValueInternal(AsciiString("Name"), ignoring);
    EXPECT_EQ(&id.GetValue(), before);
    id.SetValueInternal(AsciiString("NAME"), ignoring);
    EXPECT_EQ(&id.GetValue(), ignoring.GetOrCreate("name"));
}

TEST(IDStringTableTest, ManyTextsAskedInAnyOrderKeepTheirStrings)
{
    // Enough texts for the index to grow several times and the entries to fill several chunks;
    // they are asked again in the order they were made, backwards, and in a stride that skips
    // about, and in the other case for the table that ignores case.
    for (bool keepCase : {true, false})
    {
        SCOPED_TRACE(keepCase);
        IDStringTable table(keepCase);
        const int kTexts = 1500;
        std::vector<AsciiString const*> made;
        for (int k = 0; k < kTexts; ++k)
        {
            made.push_back(table.GetOrCreate(AsciiString(("Name" + std::to_string(k)).c_str())));
        }
        auto expectSame = [&](int k, char const* prefix) {
            AsciiString const* again = table.GetOrCreate(AsciiString((prefix + std::to_string(k)).c_str()));
            ASSERT_EQ(made[size_t(k)], again) << k;
            EXPECT_TRUE(again->Equals(AsciiString(("Name" + std::to_string(k)).c_str())));
        };
        for (int k = 0; k < kTexts; ++k)
        {
            expectSame(k, "Name");
        }
        for (int k = kTexts - 1; k >= 0; --k)
        {
            expectSame(k, "Name");
        }
        for (int k = 0, step = 0; step < kTexts; ++step, k = (k + 611) % kTexts)
        {
            expectSame(k, "Name");
        }
        if (!keepCase)
        {
            for (int k = 0; k < kTexts; ++k)
            {
                expectSame(k, "NAME");
            }
        }
        else
        {
            // The next entry in order is never taken for a text that only resembles it.
            EXPECT_EQ(made[0], table.GetOrCreate(AsciiString("Name0")));
            AsciiString const* other = table.GetOrCreate(AsciiString("NAME1"));
            EXPECT_NE(made[1], other);
            EXPECT_TRUE(other->Equals(AsciiString("NAME1")));
        }
    }
}

TEST(IDStringTableTest, EachEntryKnowsTheOneMadeRightAfterIt)
{
    // A reader that finds its ids made one right after the other knows the next is none of them.
    IDStringTable table(true);
    AsciiString const* const first = table.GetOrCreate(AsciiString("first"));
    AsciiString const* const second = table.GetOrCreate(AsciiString("second"));
    AsciiString const* const third = table.GetOrCreate("third", 5);
    // Asking again, in another order, makes nothing and moves nothing.
    EXPECT_EQ(first, table.GetOrCreate("first", 5));
    EXPECT_EQ(third, table.GetOrCreate(AsciiString("third")));
    struct Case
    {
        AsciiString const* m_earlier;
        AsciiString const* m_later;
        bool m_expected;
    };
    Case const cases[] = {
        {first, second, true}, {second, third, true}, {first, third, false},
        {second, first, false}, {third, third, false}, {third, nullptr, false},
    };
    for (Case const& test : cases)
    {
        EXPECT_EQ(test.m_expected, IDStringTable::IsMadeRightAfter(test.m_earlier, test.m_later))
            << (test.m_earlier != nullptr ? test.m_earlier->_GetPtr() : "null") << " -> "
            << (test.m_later != nullptr ? test.m_later->_GetPtr() : "null");
    }
    EXPECT_TRUE(IDStringTable::IsMadeRightAfter(third, table.GetOrCreate(AsciiString("fourth"))));
}

TEST(IDStringTableTest, BytesInternToTheStringOfTheSameText)
{
    for (bool keepCase : {true, false})
    {
        SCOPED_TRACE(keepCase);
        IDStringTable table(keepCase);
        AsciiString const* const made[] = {
            table.GetOrCreate(AsciiString("alpha")),
            table.GetOrCreate(AsciiString("beta")),
            table.GetOrCreate(AsciiString("a\0b", 3)),
        };
        const int kNew = -1;
        struct Case
        {
            char const* m_bytes;
            u32 m_length;
            /// The entry of `made` expected, or kNew for a string none of them is.
            int m_made;
            int m_madeIgnoringCase;
        };
        // Asked in turn: each is tried first against the entry after the one asked before.
        Case const cases[] = {
            {"alpha", 5, 0, 0},
            {"beta", 4, 1, 1},
            {"a\0b", 3, 2, 2},
            {"alpha", 5, 0, 0},
            // The next entry has the same length but other bytes.
            {"betx", 4, kNew, kNew},
            {"alphabet", 5, 0, 0},
            {"BETA", 4, kNew, 1},
            {"a\0c", 3, kNew, kNew},
        };
        for (Case const& entry : cases)
        {
            AsciiString const text(entry.m_bytes, entry.m_length);
            AsciiString const* const interned = table.GetOrCreate(entry.m_bytes, entry.m_length);
            int const expected = keepCase ? entry.m_made : entry.m_madeIgnoringCase;
            ASSERT_NE(nullptr, interned) << entry.m_bytes;
            if (expected == kNew)
            {
                for (AsciiString const* other : made)
                {
                    EXPECT_NE(other, interned) << entry.m_bytes;
                }
                EXPECT_TRUE(interned->Equals(text)) << entry.m_bytes;
            }
            else
            {
                EXPECT_EQ(made[expected], interned) << entry.m_bytes;
            }
            // The bytes and the string of the same text always meet in one entry.
            EXPECT_EQ(interned, table.GetOrCreate(text)) << entry.m_bytes;
        }
    }
}

/// Counts the calling thread in and waits until all `threads` have come, so they start at once.
void StartTogether(std::atomic<int>& ready, int threads)
{
    ++ready;
    while (ready.load() < threads)
    {
        std::this_thread::yield();
    }
}

TEST(IDStringTableTest, ConcurrentInterningGivesOneStringPerText)
{
    const int kThreads = 8;
    const int kNames = 200;
    IDStringTable table(false);
    std::atomic<int> ready(0);
    std::vector<std::vector<AsciiString const*>> results(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread]() {
            StartTogether(ready, kThreads);
            for (int name = 0; name < kNames; ++name)
            {
                // Half the threads spell the names in capitals: the case-ignoring table must
                // still give one entry per name.
                std::string text = "name" + std::to_string(name);
                if (thread % 2 == 1)
                {
                    text = "NAME" + std::to_string(name);
                }
                results[thread].push_back(table.GetOrCreate(AsciiString(text.c_str())));
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (int name = 0; name < kNames; ++name)
    {
        AsciiString const* expected = results[0][name];
        for (int thread = 1; thread < kThreads; ++thread)
        {
            EXPECT_EQ(results[thread][name], expected) << "name " << name;
        }
        EXPECT_TRUE(expected->EqualsI(AsciiString(("name" + std::to_string(name)).c_str())));
    }
}

TEST(IDStringTableTest, ConcurrentInterningOfBytesInOrderGivesOneStringPerText)
{
    // Texts asked in the order they were made are found through the entry after the last one
    // asked for, without the table's lock, while other threads are making entries: some threads
    // walk the names in order, the others skip about so that the shortcut keeps missing.
    const int kThreads = 8;
    const int kNames = 2000;
    IDStringTable table(true);
    std::vector<std::string> names;
    for (int name = 0; name < kNames; ++name)
    {
        names.push_back("v" + std::to_string(name));
    }
    std::atomic<int> ready(0);
    std::vector<std::vector<AsciiString const*>> results(kThreads, std::vector<AsciiString const*>(kNames));
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread]() {
            StartTogether(ready, kThreads);
            for (int pass = 0; pass < 2; ++pass)
            {
                for (int step = 0; step < kNames; ++step)
                {
                    int const name = thread % 2 == 0 ? step : (step * 7 + thread) % kNames;
                    std::string const& text = names[static_cast<size_t>(name)];
                    results[thread][name] = table.GetOrCreate(text.data(), static_cast<u32>(text.size()));
                }
            }
        });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (int name = 0; name < kNames; ++name)
    {
        AsciiString const* const expected = results[0][name];
        ASSERT_NE(nullptr, expected);
        EXPECT_STREQ(names[static_cast<size_t>(name)].c_str(), expected->_GetPtr());
        for (int thread = 1; thread < kThreads; ++thread)
        {
            EXPECT_EQ(results[thread][name], expected) << "name " << name << " thread " << thread;
        }
    }
}

} // namespace IDStringTestLocal
