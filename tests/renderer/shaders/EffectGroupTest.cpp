#include "core/math/Vector4.h"
#include "renderer/shaders/DrawEffectContainer.h"
#include "renderer/shaders/Effect.h"
#include "renderer/shaders/EffectGroup.h"
#include "renderer/shaders/EffectPropertyList.h"
#include "renderer/shaders/EffectPropertyValues.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Vantle::DrawEffectContainer;
using Vantle::Effect;
using Vantle::EffectDataTypes;
using Vantle::EffectGroup;
using Vantle::EffectPropertyList;
using Vantle::EffectPropertyValues;
using Vantle::SmartPtr;

SmartPtr<Effect> MakeEffect(const std::string& name)
{
    SmartPtr<Effect> effect(new Effect());
    effect->SetName(name);
    return effect;
}

std::string DefinitionNames(const EffectGroup& group)
{
    std::string names;
    for (const Vantle::EffectPropertyDefinition& definition : group.GetDefinitions())
    {
        names += definition.Name() + " ";
    }
    return names;
}

TEST(EffectGroupTest, EffectsAreKeptInNameOrderOncePerName)
{
    SmartPtr<EffectGroup> group(new EffectGroup());
    SmartPtr<Effect> a = MakeEffect("a");
    group->AddEffect(MakeEffect("b"));
    group->AddEffect(a);
    group->AddEffect(MakeEffect("c"));
    group->AddEffect(SmartPtr<Effect>());
    ASSERT_EQ(group->GetEffects().size(), 3u);
    EXPECT_EQ(group->GetEffects()[0], a);
    EXPECT_EQ(group->GetEffects()[1]->Name(), "b");
    EXPECT_EQ(group->GetEffectIndex("a"), 0);
    EXPECT_EQ(group->GetEffectIndex("c"), 2);
    EXPECT_EQ(group->GetEffectIndex("d"), -1);
    EXPECT_EQ(group->GetEffectIndex(""), -1);

    SmartPtr<Effect> otherA = MakeEffect("a");
    otherA->AddProperty("glow", 1, EffectDataTypes::FLOAT, 3);
    group->AddEffect(otherA);
    EXPECT_EQ(group->GetEffects().size(), 3u);
    EXPECT_EQ(group->GetEffects()[0], a);
    EXPECT_TRUE(group->GetDefinitions().empty());
}

TEST(EffectGroupTest, DefinitionsMergeByNameAndAConflictStopsTheEffect)
{
    SmartPtr<EffectGroup> group(new EffectGroup());
    SmartPtr<Effect> first = MakeEffect("first");
    first->AddProperty("tint", 1, EffectDataTypes::VEC4, 1);
    first->AddProperty("DiffuseMap", 1, EffectDataTypes::SAMPLER2D, 2);
    group->AddEffect(first);
    SmartPtr<Effect> second = MakeEffect("second");
    second->AddProperty("tint", 1, EffectDataTypes::VEC4, 7);
    second->AddProperty("amount", 1, EffectDataTypes::FLOAT, 8);
    group->AddEffect(second);
    EXPECT_EQ(DefinitionNames(*group), "DiffuseMap amount tint ");
    EXPECT_EQ(group->GetDefinitions()[2].m_location, 1) << "the first definition of a name stays";
    EXPECT_EQ(group->GetEffects().size(), 2u);

    SmartPtr<Effect> conflicting = MakeEffect("third");
    conflicting->AddProperty("bias", 1, EffectDataTypes::FLOAT, 1);
    conflicting->AddProperty("tint", 1, EffectDataTypes::FLOAT, 2);
    conflicting->AddProperty("zeta", 1, EffectDataTypes::FLOAT, 3);
    group->AddEffect(conflicting);
    EXPECT_EQ(group->GetEffectIndex("third"), -1);
    EXPECT_EQ(DefinitionNames(*group), "DiffuseMap amount bias tint ");
}

TEST(EffectPropertyValuesTest, ArraysLieInTypeOrderWithTheirAlignment)
{
    // c0..c9 = 1 int, 3 floats, 3 bytes, 1 matrix, 1 vec2, 1 vec3, 2 vec4, 1 each sampler.
    const unsigned int counts[EffectDataTypes::kTypeCount] = {1, 3, 3, 1, 1, 1, 2, 1, 1, 1};
    EffectPropertyValues values(counts);
    const EffectPropertyValues::ValueBuffer& buffer = values.GetBuffer();
    const u8* base = buffer.data.get();
    // A = 4 + 12 + 3 = 19 -> 24; B = 24 + 64 + 8 + 12 = 108 -> 112.
    const size_t offsets[EffectDataTypes::kTypeCount] = {0, 4, 16, 24, 88, 96, 112, 144, 152, 160};
    for (unsigned int type = 0; type < EffectDataTypes::kTypeCount; ++type)
    {
        EXPECT_EQ(static_cast<const u8*>(buffer.arrays[type].pointer) - base, static_cast<std::ptrdiff_t>(offsets[type]))
            << type;
        EXPECT_EQ(buffer.arrays[type].count, counts[type]);
    }
    EXPECT_EQ(buffer.size, 168u);
}

TEST(EffectPropertyValuesTest, ThreeFloatsAndOneVectorTakeThirtyTwoBytes)
{
    const unsigned int counts[EffectDataTypes::kTypeCount] = {0, 3, 0, 0, 0, 0, 1, 0, 0, 0};
    EffectPropertyValues values(counts);
    const EffectPropertyValues::ValueBuffer& buffer = values.GetBuffer();
    EXPECT_EQ(buffer.size, 32u);
    EXPECT_EQ(static_cast<const u8*>(buffer.arrays[EffectDataTypes::VEC4].pointer) - buffer.data.get(), 16);
    EXPECT_EQ(buffer.arrays[EffectDataTypes::INT].pointer, nullptr);
    for (size_t byte = 0; byte < buffer.size; ++byte)
    {
        EXPECT_EQ(buffer.data[byte], 0) << byte;
    }
}

TEST(EffectPropertyValuesTest, WritesPastAnArrayLandInTheDummy)
{
    const unsigned int counts[EffectDataTypes::kTypeCount] = {0, 3, 0, 0, 0, 0, 1, 0, 0, 0};
    EffectPropertyValues values(counts);
    const EffectPropertyValues::ValueBuffer::ArrayItem& floats = values.GetArray(EffectDataTypes::FLOAT);
    floats.Value<float>(5) = 42.0f;
    for (u32 index = 0; index < 3; ++index)
    {
        EXPECT_EQ(floats.Value<float>(index), 0.0f);
    }
    EXPECT_EQ(values.GetArray(EffectDataTypes::VEC4).Value<_Vector4<float>>(0).x, 0.0f);
    EXPECT_NE(&floats.Value<float>(5), &floats.Value<float>(2));
}

TEST(EffectPropertyListTest, BuildGivesConsecutiveSlotsPerTypeAndSortsByName)
{
    SmartPtr<Effect> effect = MakeEffect("addColour");
    effect->AddVertexProperty("addColourValue_B", 1, EffectDataTypes::FLOAT, 2);
    effect->AddVertexProperty("addColourValue_G", 1, EffectDataTypes::FLOAT, 1);
    effect->AddVertexProperty("addColourValue_R", 0, EffectDataTypes::FLOAT, 0);
    effect->AddProperty("tint", 2, EffectDataTypes::VEC4, 4);
    EXPECT_EQ(effect->Properties()[2].m_count, 1);

    EffectPropertyList list;
    list.Build(effect->Properties());
    EXPECT_EQ(list.GetValues()->GetArray(EffectDataTypes::FLOAT).count, 3u);
    EXPECT_EQ(list.GetValues()->GetArray(EffectDataTypes::VEC4).count, 2u);
    const char* const names[] = {"addColourValue_B", "addColourValue_G", "addColourValue_R", "tint"};
    const u32 indices[] = {0, 1, 2, 0};
    ASSERT_EQ(list.GetProperties().size(), 4u);
    for (size_t position = 0; position < 4; ++position)
    {
        EXPECT_EQ(list.GetProperties()[position].Name(), names[position]);
        EXPECT_EQ(list.GetProperties()[position].m_index, indices[position]);
    }
    EXPECT_EQ(list.GetProperty("tint")->m_location, 4);
    EXPECT_EQ(list.GetProperty("tin"), nullptr);
    EXPECT_EQ(list.GetProperty("tintt"), nullptr);
    EXPECT_TRUE(list.Contains(effect->Properties()[0]));
}

TEST(DrawEffectContainerTest, SelectedEffectCarriesItsFloatVertexValuesInNameOrder)
{
    SmartPtr<Effect> effect = MakeEffect("addColour");
    effect->AddVertexProperty("addColourValue_R", 1, EffectDataTypes::FLOAT, 0);
    effect->AddVertexProperty("addColourValue_G", 1, EffectDataTypes::FLOAT, 1);
    effect->AddVertexProperty("addColourValue_B", 1, EffectDataTypes::FLOAT, 2);
    effect->AddVertexProperty("ignoredVector", 1, EffectDataTypes::VEC3, 0);
    effect->AddProperty("DiffuseMap", 1, EffectDataTypes::SAMPLER2D, 0);
    SmartPtr<EffectGroup> group(new EffectGroup());
    group->AddEffect(effect);
    group->m_ready = true;

    DrawEffectContainer container;
    container.SetEffectGroup(group);
    EXPECT_EQ(container.GetCurrentEffect(), nullptr);
    container.SelectEffect("addColour");
    EXPECT_EQ(container.GetCurrentEffect(), effect.Get());

    EffectPropertyList* list = container.GetProperties();
    ASSERT_NE(list, nullptr);
    // The group merged the definitions in name order, B, G, R, and the list gave them float
    // slots 0, 1 and 2 in that order.
    const float* floats = &list->GetValues()->GetArray(EffectDataTypes::FLOAT).Value<float>(0);
    const std::vector<DrawEffectContainer::VertexValue>& vertexValues = container.GetVertexValues();
    ASSERT_EQ(vertexValues.size(), 3u);
    const int components[] = {2, 1, 0};
    const int slots[] = {0, 1, 2};
    for (size_t entry = 0; entry < 3; ++entry)
    {
        EXPECT_EQ(vertexValues[entry].first, components[entry]);
        EXPECT_EQ(vertexValues[entry].second, floats + slots[entry]);
    }
    list->GetProperty("addColourValue_G")->Value<float>() = 0.25f;
    EXPECT_EQ(*vertexValues[1].second, 0.25f);

    const Vantle::Geometry_GLES2::PropertyBindings* bindings = container.GetBindings(effect.Get());
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(bindings->bindings.size(), effect->Properties().size());
    EXPECT_EQ(bindings->bindings[0].first, &effect->Properties()[0]);
    EXPECT_EQ(bindings->bindings[0].second, list->GetProperty("addColourValue_R"));

    // A new group rebuilds the values from zero.
    container.SetEffectGroup(group);
    container.SelectEffect("addColour");
    EXPECT_EQ(container.GetProperties()->GetProperty("addColourValue_G")->Value<float>(), 0.0f);
    container.SelectEffect("missing");
    EXPECT_EQ(container.GetCurrentEffect(), nullptr);
    EXPECT_TRUE(container.GetVertexValues().empty());
}

} // namespace
