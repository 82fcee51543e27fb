/*
 * Checks analytics parameters from their XML element to the text they report. The factory picks a
 * creator by the type attribute, Init reads the remaining attributes, and GetValue produces the
 * text from a constant, an event argument, a registered variable or nested parameters. Validity is
 * a separate question from the value: an invalid parameter may still return text. The factory and
 * the variable manager are singletons shared by the tests, so what a test registers there stays
 * until it is replaced.
 */
#include "core/runtime/Event.h"
#include "core/runtime/IRegisteredVarNode.h"
#include "core/runtime/RegisteredVarManager.h"
#include "services/analytics/AnalyticParameterFactory.h"
#include "services/analytics/AnalyticParameterList.h"
#include "services/analytics/AnalyticParameter_Basic.h"
#include "services/analytics/AnalyticParameter_Json.h"
#include "services/analytics/AnalyticParameter_RegisteredVar.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

namespace
{
using Vantle::AnalyticParameterFactory;
using Vantle::AsciiString;
using Vantle::IAnalyticParameter;

/// A parameter made by the factory from one XML element.
std::unique_ptr<IAnalyticParameter> Make(const char* xml)
{
    // The document is gone when this function returns, so Init must copy what it needs and not
    // keep the element.
    TiXmlDocument document;
    document.Parse(xml);
    const TiXmlElement* element = document.FirstChildElement();
    // An element without a type gives null here. An unknown type also ends in null, but through
    // the factory.
    if (element == nullptr || element->Attribute("type") == nullptr)
        return nullptr;
    std::unique_ptr<IAnalyticParameter> parameter(
        AnalyticParameterFactory::GetInstance()->Create(AsciiString(element->Attribute("type"))));
    if (parameter != nullptr)
        parameter->Init(element);
    return parameter;
}

// The default event lives until the end of the full expression that contains the call, which is
// long enough because the result is a string of its own.
std::string Value(const IAnalyticParameter& parameter, const Vantle::Event& event = Vantle::Event("test"))
{
    return parameter.GetValue(event)._GetPtr();
}

class IntVar : public Vantle::IRegisteredVarNode
{
public:
    explicit IntVar(i32 value) : m_value(value) {}
    // The type tells the reader which getter to use, so it has to match GetS32 below.
    int GetType() const override { return REGISTEREDVARTYPE_S32; }
    i32 GetS32() const override { return m_value; }

private:
    i32 m_value;
};

TEST(AnalyticParameterTest, TheFactoryKnowsTheBuiltInKindsByExactName)
{
    for (const char* kind : {"Basic", "EventArg", "Json", "RegisteredVar"})
    {
        std::unique_ptr<IAnalyticParameter> parameter(AnalyticParameterFactory::GetInstance()->Create(kind));
        EXPECT_NE(parameter, nullptr) << kind;
    }
    // Names are matched with their case, so "basic" is as unknown as any other name.
    EXPECT_EQ(AnalyticParameterFactory::GetInstance()->Create("basic"), nullptr);
    EXPECT_EQ(AnalyticParameterFactory::GetInstance()->Create("Unknown"), nullptr);
}

TEST(AnalyticParameterTest, BasicAndEventArgValidityAndValues)
{
    Vantle::Event event("OnCityDestroyed");
    event.SetValue("city", "Lisbon").SetValue("wave", 7);
    // Validity depends on the attributes, not on the event: an argument the event lacks leaves the
    // parameter valid with an empty value. Conversely, a Basic parameter without a key is invalid
    // but still returns "hard". The number 7 comes back as the text "7".
    const struct
    {
        const char* xml;
        bool valid;
        const char* value;
    } cases[] = {
        {"<param type=\"Basic\" key=\"mode\" value=\"hard\"/>", true, "hard"},
        {"<param type=\"Basic\" key=\"mode\"/>", false, ""},
        {"<param type=\"Basic\" value=\"hard\"/>", false, "hard"},
        {"<param type=\"EventArg\" key=\"where\" arg=\"city\"/>", true, "Lisbon"},
        {"<param type=\"EventArg\" key=\"wave\" arg=\"wave\"/>", true, "7"},
        {"<param type=\"EventArg\" key=\"missing\" arg=\"nothing\"/>", true, ""},
        {"<param type=\"EventArg\" key=\"where\"/>", false, ""},
    };
    for (const auto& testCase : cases)
    {
        std::unique_ptr<IAnalyticParameter> parameter = Make(testCase.xml);
        ASSERT_NE(parameter, nullptr) << testCase.xml;
        EXPECT_EQ(parameter->IsValid(), testCase.valid) << testCase.xml;
        EXPECT_EQ(Value(*parameter, event), testCase.value) << testCase.xml;
        // A copy has to give the same key and value, also for the invalid parameters.
        std::unique_ptr<IAnalyticParameter> copy(parameter->Copy());
        EXPECT_EQ(Value(*copy, event), testCase.value) << testCase.xml;
        EXPECT_STREQ(copy->GetKey()._GetPtr(), parameter->GetKey()._GetPtr());
    }
}

TEST(AnalyticParameterTest, JsonLeavesOutInvalidChildrenAndIsItselfInvalidThen)
{
    std::unique_ptr<IAnalyticParameter> json = Make("<param type=\"Json\" key=\"stats\">"
                                                    "<param type=\"Basic\" key=\"a\" value=\"1\"/>"
                                                    "<param type=\"Basic\" key=\"b\" value=\"\"/>"
                                                    "<param type=\"Nothing\" key=\"c\" value=\"3\"/>"
                                                    "<param key=\"d\" value=\"4\"/>"
                                                    "</param>");
    ASSERT_NE(json, nullptr);
    // The compact writer ends its text with a line feed, which the value keeps.
    EXPECT_EQ(Value(*json), "{\"a\":\"1\"}\n");
    // The child "b" has an empty value and is therefore invalid, which makes the whole parameter
    // invalid even though it still writes out "a".
    EXPECT_FALSE(json->IsValid());
    // The two children are "a" and "b". The element of unknown type and the one without a type did
    // not become parameters at all, so they are not counted and do not affect validity.
    EXPECT_EQ(static_cast<Vantle::AnalyticParameter_Json&>(*json).GetChildren().GetCount(), 2u);

    // The XML parser turns the entity into a plain quotation mark, which the JSON writer must then
    // escape with a backslash.
    std::unique_ptr<IAnalyticParameter> good = Make("<param type=\"Json\" key=\"stats\">"
                                                    "<param type=\"Basic\" key=\"a\" value=\"q&quot;\"/>"
                                                    "</param>");
    EXPECT_TRUE(good->IsValid());
    std::unique_ptr<IAnalyticParameter> copy(good->Copy());
    EXPECT_EQ(Value(*copy), "{\"a\":\"q\\\"\"}\n");
}

TEST(AnalyticParameterTest, RegisteredVarTakesTheRemainderWithTheValuesSign)
{
    // The variables stay registered after the test, so their names are chosen not to collide with
    // others.
    Vantle::RegisteredVarManager::GetInstance().Register(AsciiString("test.analytics.minus23"),
                                                         Vantle::SmartPtr<Vantle::IRegisteredVarNode>(new IntVar(-23)));
    Vantle::RegisteredVarManager::GetInstance().Register(
        AsciiString("test.analytics.lowest"), Vantle::SmartPtr<Vantle::IRegisteredVarNode>(new IntVar(INT32_MIN)));
    // The remainder takes the sign of the value: -23 modulo 10 is -3. A modulus of 0, or none,
    // leaves the value alone. The lowest 32-bit integer modulo -1 overflows in plain C++, so it
    // needs its own path to give 0. A modulus too large for 32 bits is limited to 2147483647, and
    // -2147483648 modulo that is -1.
    const struct
    {
        const char* xml;
        const char* value;
    } cases[] = {
        {"<param type=\"RegisteredVar\" key=\"k\" value=\"test.analytics.minus23\" mod=\"10\"/>", "-3"},
        {"<param type=\"RegisteredVar\" key=\"k\" value=\"test.analytics.minus23\" mod=\"0\"/>", "-23"},
        {"<param type=\"RegisteredVar\" key=\"k\" value=\"test.analytics.minus23\" mod=\"-1\"/>", "0"},
        {"<param type=\"RegisteredVar\" key=\"k\" value=\"test.analytics.lowest\" mod=\"-1\"/>", "0"},
        {"<param type=\"RegisteredVar\" key=\"k\" value=\"test.analytics.lowest\" mod=\"99999999999\"/>",
         "-1"},
        {"<param type=\"RegisteredVar\" key=\"k\" value=\"test.analytics.minus23\"/>", "-23"},
    };
    for (const auto& testCase : cases)
    {
        std::unique_ptr<IAnalyticParameter> parameter = Make(testCase.xml);
        ASSERT_NE(parameter, nullptr);
        EXPECT_TRUE(parameter->IsValid()) << testCase.xml;
        EXPECT_EQ(Value(*parameter), testCase.value) << testCase.xml;
        std::unique_ptr<IAnalyticParameter> copy(parameter->Copy());
        // The original is released first, so the copy must hold the variable by itself.
        parameter.reset();
        EXPECT_EQ(Value(*copy), testCase.value) << testCase.xml;
    }
}

TEST(AnalyticParameterTest, ARegisteredVarWithoutItsVariableIsInvalidAndEmpty)
{
    std::unique_ptr<IAnalyticParameter> parameter =
        Make("<param type=\"RegisteredVar\" key=\"k\" value=\"test.analytics.absent\" mod=\"3\"/>");
    ASSERT_NE(parameter, nullptr);
    EXPECT_FALSE(parameter->IsValid());
    // A missing variable gives empty text and not "0", so it cannot be mistaken for a real value.
    EXPECT_EQ(Value(*parameter), "");
}

TEST(AnalyticParameterTest, MergingListsMergesEqualKeysAndAppendsTheRest)
{
    Vantle::AnalyticParameterList first;
    Vantle::AnalyticParameterList second;
    // The list takes over each parameter, which is why the unique pointers are released into it.
    for (const char* xml : {"<p type=\"Basic\" key=\"a\" value=\"1\"/>", "<p type=\"Basic\" key=\"b\" value=\"2\"/>"})
        first.AddParam(Make(xml).release(), false);
    for (const char* xml : {"<p type=\"Basic\" key=\"b\" value=\"3\"/>", "<p type=\"Basic\" key=\"c\" value=\"4\"/>"})
        second.AddParam(Make(xml).release(), false);
    first.Merge(second);

    std::string merged;
    for (auto parameter = first.GetBeginConstIterator(); parameter != first.GetEndConstIterator(); ++parameter)
        merged += std::string((*parameter)->GetKey()._GetPtr()) + "=" + Value(**parameter) + " ";
    // For the shared key "b" the value of the merged-in list wins, 3 over 2, but the entry keeps
    // its place; "c" is new and goes to the end.
    EXPECT_EQ(merged, "a=1 b=3 c=4 ");

    Vantle::AnalyticParameterList copy;
    copy.AddParam(Make("<p type=\"Basic\" key=\"z\" value=\"9\"/>").release(), false);
    // Copies from the object into its argument and replaces what was there: the count is 3, not 4,
    // so "z" is gone.
    first.Copy(copy);
    EXPECT_EQ(copy.GetCount(), 3u);
    // A null parameter is ignored.
    first.AddParam(nullptr, true);
    EXPECT_EQ(first.GetCount(), 3u);
}

class ShoutingCreator : public Vantle::IAnalyticParameterCreator
{
public:
    class Shouting : public Vantle::AnalyticParameter_Basic
    {
    public:
        AsciiString GetValue(const Vantle::Event&) const override { return AsciiString("LOUD"); }
    };
    // The same name as the built-in creator, so registering this one displaces it.
    const char* GetName() const override { return "Basic"; }
    IAnalyticParameter* Create() const override { return new Shouting(); }
};

TEST(AnalyticParameterTest, ASecondCreatorUnderANameReplacesTheFirst)
{
    // The factory keeps the pointer it is given, so both creators are static and outlive the test.
    static const ShoutingCreator s_shouting;
    static const Vantle::AnalyticParameterCreator_Basic s_basic;
    AnalyticParameterFactory::GetInstance()->Register(&s_shouting);
    std::unique_ptr<IAnalyticParameter> parameter = Make("<p type=\"Basic\" key=\"a\" value=\"1\"/>");
    // The built-in kind is put back before the checks, because a failing assertion leaves the test
    // early and would otherwise leave the shared factory changed for later tests.
    AnalyticParameterFactory::GetInstance()->Register(&s_basic);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(Value(*parameter), "LOUD");
}

} // namespace
