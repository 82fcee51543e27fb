/*
 * Exercises named variables that are published through a shared registry and read through a
 * converting reader. A test node supplies the value and a type tag, the manager stores it under an
 * exact name, and the reader turns it into an integer, text or bool according to that tag. The
 * reader does not keep its node alive, so replacing a registration leaves it without a variable
 * until TryGetVar looks the name up again. The registry is a singleton shared by all these tests,
 * which is why each one uses names of its own.
 */
#include "core/runtime/IRegisteredVarNode.h"
#include "core/runtime/RegisteredVarManager.h"
#include "core/runtime/RegisteredVarReader.h"

#include <gtest/gtest.h>

#include <limits>

using Vantle::AsciiString;
using Vantle::IRegisteredVarNode;

namespace RegisteredVarTestLocal
{
// Variable whose tag and values a test sets directly. Each getter returns its own field without
// converting, so a conversion seen through the reader is the reader's work.
class Node : public IRegisteredVarNode
{
public:
    explicit Node(int type) : m_type(type) {}
    int GetType() const override { return m_type; }
    i32 GetS32() const override { return m_s32; }
    u32 GetU32() const override { return m_u32; }
    f32 GetFloat() const override { return m_float; }
    AsciiString GetString() const override { return m_string; }
    bool GetBool() const override { return m_bool; }

    int m_type;
    i32 m_s32 = 0;
    u32 m_u32 = 0;
    f32 m_float = 0.0f;
    AsciiString m_string;
    bool m_bool = false;
};

// Puts a new node in the registry and returns a strong pointer to it. A caller that keeps the
// result also keeps the node alive after its registration is replaced; a caller that drops it
// leaves the node to the manager.
Vantle::SmartPtr<Node> Register(char const* name, int type)
{
    Vantle::SmartPtr<Node> node(new Node(type));
    Vantle::RegisteredVarManager::GetInstance().Register(AsciiString(name), node);
    return node;
}

// One row of the conversion table: fill sets the field that the type tag selects, and the last
// three members are the expected results of ToS32, ToString and ToBool.
struct ConversionCase
{
    char const* label;
    void (*fill)(Node&);
    int type;
    i32 s32;
    char const* text;
    bool flag;
};
} // namespace RegisteredVarTestLocal

TEST(RegisteredVarReader, UnregisteredNameNeverFound)
{
    Vantle::RegisteredVarReader reader(AsciiString("test.neverRegistered"));
    EXPECT_FALSE(reader.TryGetVar());
    EXPECT_FALSE(reader.TryGetVar());
    // Reading without a variable is a caller error; it still answers defaults.
    EXPECT_EQ(0, reader.ToS32());
    EXPECT_STREQ("", reader.ToString()._GetPtr());
    EXPECT_FALSE(reader.ToBool());
    Vantle::RegisteredVarReader empty;
    EXPECT_FALSE(empty.TryGetVar());
}

TEST(RegisteredVarReader, ConvertsEachType)
{
    using RegisteredVarTestLocal::Node;
    // Tags 1 to 5 stand for s32, u32, float, string and bool. The u32 4000000000 wraps to
    // 4000000000 - 4294967296 = -294967296, floats truncate toward zero (-2.7 gives -2), NaN gives
    // 0 and 1e20 is held at the i32 maximum. Text is parsed as leading decimal digits, so "42abc"
    // gives 42 and "010" gives 10, and only the exact spelling "true" is true here. Tag 9 yields
    // defaults although m_s32 is set.
    RegisteredVarTestLocal::ConversionCase const cases[] = {
        {"s32", [](Node& n) { n.m_s32 = -5; }, 1, -5, "-5", true},
        {"s32 zero", [](Node& n) { n.m_s32 = 0; }, 1, 0, "0", false},
        {"u32", [](Node& n) { n.m_u32 = 4000000000u; }, 2, -294967296, "4000000000", true},
        {"float", [](Node& n) { n.m_float = -2.7f; }, 3, -2, "-2.700000", true},
        {"float zero", [](Node& n) { n.m_float = 0.0f; }, 3, 0, "0.000000", false},
        {"float nan", [](Node& n) { n.m_float = std::numeric_limits<float>::quiet_NaN(); }, 3, 0, "nan", true},
        {"float huge", [](Node& n) { n.m_float = 1e20f; }, 3, 2147483647, "100000002004087734272.000000", true},
        {"string True", [](Node& n) { n.m_string = "True"; }, 4, 0, "True", false},
        {"string true", [](Node& n) { n.m_string = "true"; }, 4, 0, "true", true},
        {"string 42abc", [](Node& n) { n.m_string = "42abc"; }, 4, 42, "42abc", false},
        {"string octal-looking", [](Node& n) { n.m_string = "010"; }, 4, 10, "010", false},
        {"bool", [](Node& n) { n.m_bool = true; }, 5, 1, "true", true},
        {"bool false", [](Node& n) { n.m_bool = false; }, 5, 0, "false", false},
        {"unknown", [](Node& n) { n.m_s32 = 9; }, 9, 0, "", false},
    };
    for (RegisteredVarTestLocal::ConversionCase const& c : cases)
    {
        // The label becomes part of the name, for example "test.convert.u32", so no row replaces
        // the registration of another.
        AsciiString name("test.convert.");
        name.Append(c.label);
        Vantle::SmartPtr<Node> const node(new Node(c.type));
        c.fill(*node);
        Vantle::RegisteredVarManager::GetInstance().Register(name, node);
        Vantle::RegisteredVarReader reader(name);
        ASSERT_TRUE(reader.TryGetVar()) << c.label;
        EXPECT_EQ(c.s32, reader.ToS32()) << c.label;
        EXPECT_STREQ(c.text, reader.ToString()._GetPtr()) << c.label;
        EXPECT_EQ(c.flag, reader.ToBool()) << c.label;
    }
}

TEST(RegisteredVarReader, ReadsTheLiveValue)
{
    Vantle::SmartPtr<RegisteredVarTestLocal::Node> const node = RegisteredVarTestLocal::Register("test.live", 1);
    Vantle::RegisteredVarReader reader(AsciiString("test.live"));
    // The value changes after the reader was built, so a reader that had copied it would still
    // answer the old one.
    node->m_s32 = 7;
    EXPECT_EQ(7, reader.ToS32());
    node->m_s32 = 8;
    EXPECT_EQ(8, reader.ToS32());
}

TEST(RegisteredVarReader, LooksUpAgainAfterTheNodeIsGone)
{
    // The strong pointer from Register is a temporary that ends with this statement, leaving the
    // manager as the node's only owner. Holding it longer would keep the old node alive and defeat
    // the IsAlive check below.
    Vantle::WeakPtr<RegisteredVarTestLocal::Node> first = RegisteredVarTestLocal::Register("test.replaced", 1);
    first.Lock()->m_s32 = 1;
    Vantle::RegisteredVarReader reader(AsciiString("test.replaced"));
    EXPECT_EQ(1, reader.ToS32());
    // Replacing the registration destroys the old node.
    Vantle::SmartPtr<RegisteredVarTestLocal::Node> const second = RegisteredVarTestLocal::Register("test.replaced", 1);
    second->m_s32 = 2;
    EXPECT_FALSE(first.IsAlive());
    // A read does not search for the new node by itself: it answers the default until TryGetVar
    // binds the reader to the replacement.
    EXPECT_EQ(0, reader.ToS32());
    EXPECT_TRUE(reader.TryGetVar());
    EXPECT_EQ(2, reader.ToS32());
}

TEST(RegisteredVarReader, SetNewVarNameDropsTheHeldVariable)
{
    Vantle::SmartPtr<RegisteredVarTestLocal::Node> const a = RegisteredVarTestLocal::Register("test.rename.a", 1);
    a->m_s32 = 10;
    Vantle::RegisteredVarReader reader(AsciiString("test.rename.a"));
    EXPECT_EQ(10, reader.ToS32());
    reader.SetNewVarName(AsciiString("test.rename.missing"));
    EXPECT_FALSE(reader.TryGetVar());
    // The node for the old name is still alive and holds 10, so 0 proves that the rename itself
    // released it.
    EXPECT_EQ(0, reader.ToS32());
}

TEST(RegisteredVarManager, GetValueLeavesTheWeakPointerWhenNotFound)
{
    Vantle::SmartPtr<IRegisteredVarNode> const held(new RegisteredVarTestLocal::Node(1));
    // Starts from a valid target, so the test can tell an untouched pointer from one that was
    // cleared on failure.
    Vantle::WeakPtr<IRegisteredVarNode> var = held;
    EXPECT_FALSE(Vantle::RegisteredVarManager::GetInstance().GetValue(AsciiString("test.absent"), var));
    EXPECT_TRUE(held == var.Lock());
    // Names are exact keys: another letter case is another variable.
    RegisteredVarTestLocal::Register("test.Case", 1);
    EXPECT_FALSE(Vantle::RegisteredVarManager::GetInstance().GetValue(AsciiString("test.case"), var));
    EXPECT_TRUE(Vantle::RegisteredVarManager::GetInstance().GetValue(AsciiString("test.Case"), var));
}
