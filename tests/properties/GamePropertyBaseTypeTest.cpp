/*
 * Pins down the text form of the basic property types and the behaviour that rests on it. Format
 * and Parse call the static conversions directly, without a property object. The later tests work
 * on properties, where a new text is compared with the text of the current value, and a difference
 * updates the value and its linked variables and tells the listeners. The rest covers defaults,
 * cloning, conversion between types, copying and choice sources.
 */
#include "PropertyTestUtil.h"

#include <cmath>
#include <cstdint>

namespace GamePropertyBaseTypeTestLocal
{
using namespace PropertyTestUtil;

class GamePropertyBaseTypeTest : public PropertyTest
{
};

template <typename T>
std::string Format(T const& value)
{
    return GamePropertyBaseType<T>::ToString(value)._GetPtr();
}

template <typename T>
T Parse(char const* text)
{
    // FromString writes into an existing value. Starting from the type's zero makes the result
    // depend on the text alone.
    T value = GamePropertyBaseType<T>::GetZero();
    GamePropertyBaseType<T>::FromString(text, value);
    return value;
}

TEST_F(GamePropertyBaseTypeTest, FloatTextDropsTrailingZeros)
{
    struct Case
    {
        float value;
        char const* text;
    };
    // Whole numbers lose the decimal point as well as the zeros, and negative zero keeps its sign.
    Case const cases[] = {{0.25f, "0.25"}, {3.0f, "3"},   {1.5f, "1.5"},  {100.0f, "100"},
                          {-0.0f, "-0"},   {0.1f, "0.1"}, {-2.75f, "-2.75"}};
    for (Case const& testCase : cases)
    {
        EXPECT_EQ(testCase.text, Format(testCase.value)) << testCase.value;
    }
    EXPECT_EQ("inf", Format(HUGE_VALF));
}

TEST_F(GamePropertyBaseTypeTest, VectorTextsRepeatMissingComponents)
{
    EXPECT_EQ("1,0,0.5", Format(_Vector3<float>(1.0f, 0.0f, 0.5f)));
    EXPECT_EQ("1,2.5", Format(_Vector2<float>(1.0f, 2.5f)));
    // A missing component takes the last one given, so "3" fills the whole vector and "1,2"
    // becomes 1, 2, 2.
    EXPECT_TRUE(_Vector2<float>(3, 3) == Parse<_Vector2<float>>("3"));
    EXPECT_TRUE(_Vector4<float>(3, 3, 3, 3) == Parse<_Vector4<float>>("3"));
    EXPECT_TRUE(_Vector3<float>(1, 2, 2) == Parse<_Vector3<float>>("1,2"));
    // Text behind a number is skipped, so "2x" reads as 2, and components beyond the third are
    // ignored.
    EXPECT_TRUE(_Vector3<float>(1, 2, 3) == Parse<_Vector3<float>>("1, 2x, 3,4,5"));
    EXPECT_TRUE(_Vector3<float>() == Parse<_Vector3<float>>(""));
}

TEST_F(GamePropertyBaseTypeTest, IntegerAndBoolTexts)
{
    // Leading blanks are skipped and reading stops at the first character that is not a digit; a
    // text with no number gives 0.
    EXPECT_EQ(-12, Parse<int>("  -12abc"));
    EXPECT_EQ(0, Parse<int>("abc"));
    EXPECT_EQ("-12", Format(-12));
    struct BoolCase
    {
        char const* text;
        bool value;
    };
    // Three spellings count as true. Other texts, "1" and "yes" included, are false.
    BoolCase const bools[] = {{"TRUE", true}, {"True", true}, {"true", true}, {"1", false}, {"yes", false}, {"", false}};
    for (BoolCase const& testCase : bools)
    {
        EXPECT_EQ(testCase.value, Parse<bool>(testCase.text)) << testCase.text;
    }
}

TEST_F(GamePropertyBaseTypeTest, UnsignedTextWrapsAndTakesASign)
{
    struct Case
    {
        char const* text;
        unsigned long long value;
    };
    // Unlike the int parser, this one does not skip blanks, so " 5" gives 0. Arithmetic is modulo
    // 2^64: "-1" becomes the largest value, and the text one above the largest value becomes 0.
    Case const cases[] = {{"+7", 7ull},
                          {"-1", UINT64_MAX},
                          {" 5", 0ull},
                          {"18446744073709551615", UINT64_MAX},
                          {"18446744073709551616", 0ull},
                          {"42abc", 42ull},
                          {"", 0ull}};
    for (Case const& testCase : cases)
    {
        EXPECT_EQ(testCase.value, Parse<unsigned long long>(testCase.text)) << testCase.text;
    }
    EXPECT_EQ("18446744073709551615", Format<unsigned long long>(UINT64_MAX));
}

TEST_F(GamePropertyBaseTypeTest, ColourTextsReadHexOrAList)
{
    // Texts put alpha last while GetARGB packs it first, so "11223344" reads back as 0x44112233.
    struct Case
    {
        char const* text;
        u32 argb;
    };
    // The rows of four to eight characters without a comma are hex pairs. Missing pairs are FF and
    // a lone last digit is dropped, so "1234" and "12345" both give 12, 34, FF. "128" is too short
    // for that and reads as decimal: 0x80 for all three colours.
    Case const cases[] = {
        {"ff0000", 0xFFFF0000u},    {"FF8000", 0xFFFF8000u},      {"11223344", 0x44112233u},
        {"1234", 0xFF1234FFu},      {"12345", 0xFF1234FFu},       {"128", 0xFF808080u},
        {"10,20", 0xFF0A1414u},     {"300,-5,0,0", 0x00FF0000u},  {"abc", 0xFF000000u},
        {"", 0xFF000000u},          {"1,2,3", 0xFF010203u},       {"1,2,3,4,5", 0x04010203u},
        {"123456789", 0xFFFFFFFFu},
    };
    // In lists the last colour number is repeated but never carried into alpha, which is 255
    // unless a fourth number is given: "10,20" is 0A, 14, 14 with FF. Numbers are clamped to
    // 0..255, so 300 becomes FF and -5 becomes 00; a fifth number is ignored.
    for (Case const& testCase : cases)
    {
        EXPECT_EQ(testCase.argb, Parse<Colour>(testCase.text).GetARGB()) << testCase.text;
    }
    EXPECT_EQ("255,255,255,255", Format(Colour::White));
    EXPECT_EQ("255,128,0,255", Format(Colour(0xFFFF8000u)));
}

TEST_F(GamePropertyBaseTypeTest, TextsRoundTripThroughEachType)
{
    EXPECT_EQ(-7, Parse<int>(Format(-7).c_str()));
    EXPECT_EQ(2.5f, Parse<float>(Format(2.5f).c_str()));
    EXPECT_TRUE(_Vector4<float>(1, -2, 0.5f, 8) == Parse<_Vector4<float>>(Format(_Vector4<float>(1, -2, 0.5f, 8)).c_str()));
    // The colour is written as a decimal list, here "17,34,51,128", so this goes through the list
    // reader and not the hex one.
    EXPECT_EQ(0x80112233u, Parse<Colour>(Format(Colour(0x80112233u)).c_str()).GetARGB());
    // A string is taken as it stands; the comma does not split it.
    EXPECT_EQ("a b,c", Format(Parse<Vantle::AsciiString>("a b,c")));
}

TEST_F(GamePropertyBaseTypeTest, SetValueFromStringComparesTexts)
{
    auto value = MakeValue<int>("i", 2);
    int changes = 0;
    value->GetOnValueChangedEvent().Add([&changes](GameProperty*) { ++changes; });
    value->SetValueFromString("2");
    EXPECT_EQ(0, changes);
    // "02" differs from the current text "2", so listeners are told although the parsed value
    // stays 2.
    value->SetValueFromString("02");
    EXPECT_EQ(1, changes);
    EXPECT_EQ(2, value->m_value);
    // This check compares parsed values, not texts, so "02" matches here even though it counted as
    // a change above.
    EXPECT_TRUE(value->StringEqualsValue("02"));
    EXPECT_FALSE(value->StringEqualsValue("3"));

    auto number = MakeValue<float>("f", 1.5f);
    int floatChanges = 0;
    number->GetOnValueChangedEvent().Add([&floatChanges](GameProperty*) { ++floatChanges; });
    number->SetValueFromString("1.5");
    // The value's own text is "1.5", so the previous call was silent and this one is the single
    // change counted.
    number->SetValueFromString("1.50");
    EXPECT_EQ(1, floatChanges);
}

TEST_F(GamePropertyBaseTypeTest, BeforeValueIsThePreviousText)
{
    auto value = MakeValue<float>("f", 1.5f);
    std::vector<std::string> befores;
    value->GetOnValueChangedWithBeforeValueEvent().Add(
        [&befores](GameProperty*, Vantle::AsciiString const& before) { befores.push_back(before._GetPtr()); });
    value->SetValueFromString("4");
    value->SetValueFromString("5");
    EXPECT_EQ((std::vector<std::string>{"1.5", "4"}), befores);
}

TEST_F(GamePropertyBaseTypeTest, ResetToDefaultWritesLinksBeforeListeners)
{
    auto value = MakeValue<int>("i", 5);
    // Set directly, so that the default differs from the current 5 and the reset has something to
    // do.
    value->m_defaultValue = 9;
    int first = value->m_value;
    int second = value->m_value;
    value->AddLink(&first);
    value->AddLink(&second);
    std::vector<int> seenByListener;
    value->GetOnValueChangedEvent().Add([&](GameProperty*) {
        // The variables are read from inside the event. Finding 9 in both shows that the links
        // were written before the listeners ran.
        seenByListener.push_back(first);
        seenByListener.push_back(second);
    });
    value->ResetToDefaultValues();
    EXPECT_EQ((std::vector<int>{9, 9}), seenByListener);
    value->ResetToDefaultValues();
    // The value already equals its default, so the second reset tells nobody and the list stays at
    // two entries.
    EXPECT_EQ(2u, seenByListener.size());
    value->SetValueFromString("11");
    EXPECT_EQ(11, first);
    EXPECT_EQ(11, second);
    EXPECT_TRUE(!value->IsDefaultValue());
}

TEST_F(GamePropertyBaseTypeTest, AFirstNullLinkIsTakenOverByTheNextOne)
{
    auto value = MakeValue<int>("i", 0);
    int variable = 0;
    // A null link is accepted, and it must not block the real one added after it.
    value->AddLink(nullptr);
    value->AddLink(&variable);
    value->SetValueFromString("4");
    EXPECT_EQ(4, variable);
}

TEST_F(GamePropertyBaseTypeTest, RedundantOnlyWhenLinkedDeclaredAndFixed)
{
    auto container = GamePropertyContainer::NewContainer("c");
    int variable = 0;
    GameProperty* declared = container->MakeProperty(variable, "linked", 1);
    EXPECT_TRUE(declared->IsReduntant());
    // Being removable is enough to end the redundancy, even with the link still in place.
    declared->SetRemovable(true);
    EXPECT_FALSE(declared->IsReduntant());
    GamePropertyBaseType<int>* unlinked = nullptr;
    // This call declares the property without tying a variable to it, so no variable in code
    // mirrors the value.
    GamePropertyContainer::MakeOrUpdateProperty<int>(container.Get(), unlinked, "unlinked", 1);
    EXPECT_FALSE(unlinked->IsReduntant());
}

TEST_F(GamePropertyBaseTypeTest, CloneCopiesTheValueButNotTheDefault)
{
    auto value = MakeValue<float>("f", 2.5f);
    value->m_defaultValue = 1.0f;
    value->SetRemovable(true);
    auto target = GamePropertyContainer::NewContainer("target");
    int targetHeard = 0;
    target->GetOnValueChangedEvent().Add([&targetHeard](GameProperty*) { ++targetHeard; });
    _GamePropertyPtr<GameProperty> clone = value->Clone(target.Get(), "copy");
    auto* typed = static_cast<GamePropertyBaseType<float>*>(clone->TryCastTo(&GamePropertyBaseType<float>::TypeInfo));
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(2.5f, typed->m_value);
    // The clone's default is float's zero and not the source's 1.0, so resetting the two leads to
    // different values.
    EXPECT_EQ(0.0f, typed->m_defaultValue);
    EXPECT_STREQ("copy", typed->GetID()._GetPtr());
    EXPECT_TRUE(typed->GetRemovable());
    // The clone names the target as its parent but is not in the target's child list, so the size
    // stays 0. The target still hears one change.
    EXPECT_EQ(target.Get(), typed->GetParent());
    EXPECT_EQ(0, target->GetSize());
    EXPECT_EQ(1, targetHeard);
}

TEST_F(GamePropertyBaseTypeTest, GetValueAsConvertsOtherValues)
{
    auto number = MakeValue<int>("i", 7);
    auto text = MakeValue<Vantle::AsciiString>("s", Vantle::AsciiString("12"));
    auto container = GamePropertyContainer::NewContainer("c");
    EXPECT_EQ(7, GameProperty::GetValueAs<int>(number.Get()));
    // The string "12" is converted through its text.
    EXPECT_EQ(12, GameProperty::GetValueAs<int>(text.Get()));
    EXPECT_EQ(7.0f, GameProperty::GetValueAs<float>(number.Get()));
    // A container has no value to convert and gives 0. A null property gives the type's fallback,
    // which is white for Colour.
    EXPECT_EQ(0, GameProperty::GetValueAs<int>(container.Get()));
    EXPECT_EQ(Colour::White, GameProperty::GetValueAs<Colour>(nullptr));
}

TEST_F(GamePropertyBaseTypeTest, CopyValueToAndCopyValuesFrom)
{
    auto source = MakeValue<int>("a", 3);
    auto target = MakeValue<int>("b", 1);
    int raw = 0;
    source->CopyValueTo(&raw);
    EXPECT_EQ(3, raw);
    target->CopyValuesFrom(source.Get());
    EXPECT_EQ(3, target->m_value);
}

TEST_F(GamePropertyBaseTypeTest, AssignedChoiceSourceStaysWithItsProperty)
{
    auto withChoices = MakeValue<Vantle::AsciiString>("s", Vantle::AsciiString());
    auto without = MakeValue<Vantle::AsciiString>("t", Vantle::AsciiString());
    // The source is stored on this one object, so another string property is not affected.
    withChoices->StringValues() = [](std::vector<Vantle::AsciiString>& values, GameProperty*) {
        values.push_back(Vantle::AsciiString("choice"));
    };
    EXPECT_TRUE(without->StringValues().IsEmpty());
    std::vector<Vantle::AsciiString> values;
    withChoices->StringValues()(values, withChoices.Get());
    ASSERT_EQ(1u, values.size());
    EXPECT_STREQ("choice", values[0]._GetPtr());

    // A null parent and a null id are accepted, and the choice source travels with the clone.
    _GamePropertyPtr<GameProperty> clone = withChoices->Clone(nullptr, nullptr);
    // Sources append to the list, so leftovers from the first run would spoil the count.
    values.clear();
    ASSERT_FALSE(clone->StringValues().IsEmpty());
    clone->StringValues()(values, clone.Get());
    EXPECT_EQ(1u, values.size());
}

} // namespace GamePropertyBaseTypeTestLocal
