/*
 * Covers a material's defaults, setters, copy, equality and the parser that fills it from a data
 * block. Setters raise the dirty flag only on a real change, and parsed entries follow the same
 * rule. A block is one leading float, then string keys with their values, up to "MatEnd" or the
 * limit passed in. The key's prefix decides the value's size: rgb_ takes three floats, f_ and b_
 * one float, s_ a string, and a key without such a prefix takes nothing. Block builds such bytes
 * and Parse runs them, reporting how far the cursor moved.
 */
#include "SceneTestSupport.h"

#include "scene/ModelFileCursor.h"
#include "scene/RendererMaterial.h"
#include "tools/modeltool/ModelFileWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Vantle::AsciiString;
using Vantle::ModelFileCursor;
using Vantle::ModelFileWriter;
using Vantle::RendererMaterial;
using Vantle::SmartPtr;
using Vantle::Texture2D;
using VantleSceneTest::StubTexture;

// Parses one block over the bytes, with the limit at their end; returns the cursor's offset.
u32 Parse(RendererMaterial& material, std::vector<u8> const& bytes, bool* overrun = nullptr)
{
    ModelFileCursor cursor(bytes.data(), u32(bytes.size()));
    // The parser advances the cursor in place, so the position and overrun flag read below are the
    // ones it left. With the data's end as the limit, a block ends by its "MatEnd" or by running
    // out of bytes.
    RendererMaterial::ParseMaterialData(&material, cursor, cursor.end);
    if (overrun != nullptr)
    {
        *overrun = cursor.overrun;
    }
    return u32(cursor.position - bytes.data());
}

// A block from entries written by the caller, closed by "MatEnd".
std::vector<u8> Block(std::function<void(ModelFileWriter&)> const& entries)
{
    ModelFileWriter writer;
    // The parser takes one float before the first key. Without it the first key's length would be
    // taken in its place and the entries misread.
    writer.WriteFloat(0.0f);
    entries(writer);
    writer.WriteString("MatEnd");
    return writer.Bytes();
}

TEST(RendererMaterialTest, NewMaterialHasTheDefaultLook)
{
    // These defaults stay in force for fields a data block has no entry for, and other tests here
    // compare against them. The colours start white except the rim's, which is black.
    RendererMaterial const material;
    EXPECT_TRUE(material.GetName().IsEmpty());
    EXPECT_EQ(0.0f, material.GetSpecularScale());
    EXPECT_EQ(22.0f, material.GetSpecularPower());
    EXPECT_EQ(0.0f, material.GetSelfIllumination());
    EXPECT_EQ(_Vector3<float>(0, 0, 0), material.GetRimColour());
    EXPECT_EQ(_Vector3<float>(1, 1, 1), material.GetSpecularColour());
    EXPECT_EQ(1.0f, material.GetAmbientScale());
    EXPECT_EQ(_Vector3<float>(1, 1, 1), material.GetAmbientColour());
    EXPECT_EQ(_Vector3<float>(1, 1, 1), material.GetDiffuseColour());
    EXPECT_EQ(1.0f, material.GetAlpha());
    EXPECT_FALSE(material.IsDirty());
    EXPECT_FALSE(material.IsTwoSided());
    EXPECT_FALSE(material.GetUseMaterialAlpha());
    EXPECT_TRUE(material.GetCanUseDepthWrites());
    EXPECT_FALSE(material.GetDiffuseTexture());
}

TEST(RendererMaterialTest, BaseFrameQueriesFollowTheValues)
{
    RendererMaterial material;
    EXPECT_FALSE(material.NeedsUVOffsetsThisFrame());
    EXPECT_FALSE(material.NeedsRimShadingThisFrame());
    EXPECT_FALSE(material.NeedsAlphaThisFrame());
    EXPECT_TRUE(material.CanUseDepthWritesThisFrame());
    EXPECT_TRUE(material.RefreshShaders(true, false));
    EXPECT_FALSE(material.UsedInRenderPass(RendererMaterial::RenderPass_ForwardLit));
    EXPECT_EQ(0, material.GetNumOmniLights());
    Parse(material, Block([](ModelFileWriter& w) {
              w.WriteString("f_V_uvScrollMod");
              w.WriteFloat(0.5f);
              w.WriteString("f_rimScaleMod");
              w.WriteFloat(0.25f);
          }));
    // A scroll on one axis is enough, and so is a nonzero rim scale, although the rim colour is
    // still the default black.
    EXPECT_TRUE(material.NeedsUVOffsetsThisFrame());
    EXPECT_TRUE(material.NeedsRimShadingThisFrame());
}

TEST(RendererMaterialTest, SettersMarkDirtyOnlyWhenTheValueChanges)
{
    // One texture serves all the texture setters: the second call passes the same pointer, so it
    // must count as no change. The lambdas hold it by reference, and it outlives them because it
    // is declared first.
    SmartPtr<Texture2D> const texture(new StubTexture);
    // Each value has to differ from a new material's default. One that matched it would not mark
    // the material dirty, and the first check would fail, so a changed default may need a changed
    // value here.
    std::vector<std::pair<char const*, std::function<void(RendererMaterial&)>>> const setters = {
        {"name", [](RendererMaterial& m) { m.SetName(AsciiString("hull")); }},
        {"specular scale", [](RendererMaterial& m) { m.SetSpecularScale(0.5f); }},
        {"specular power", [](RendererMaterial& m) { m.SetSpecularPower(8.0f); }},
        {"self illumination", [](RendererMaterial& m) { m.SetSelfIllumination(1.0f); }},
        {"specular colour", [](RendererMaterial& m) { m.SetSpecularColour(_Vector3<float>(0.5f, 0, 0)); }},
        {"ambient colour", [](RendererMaterial& m) { m.SetAmbientColour(_Vector3<float>(0, 0.5f, 0)); }},
        {"diffuse colour", [](RendererMaterial& m) { m.SetDiffuseColour(_Vector3<float>(0, 0, 0.5f)); }},
        {"ambient scale", [](RendererMaterial& m) { m.SetAmbientScale(0.5f); }},
        {"diffuse name", [](RendererMaterial& m) { m.SetDiffuseTextureName(AsciiString("a.tex")); }},
        {"toon name", [](RendererMaterial& m) { m.SetToonTextureName(AsciiString("b.tex")); }},
        {"second diffuse name", [](RendererMaterial& m) { m.SetSecondDiffuseTextureName(AsciiString("c.tex")); }},
        {"gloss name", [](RendererMaterial& m) { m.SetGlossMapTextureName(AsciiString("d.tex")); }},
        {"normal name", [](RendererMaterial& m) { m.SetNormalMapTextureName(AsciiString("e.tex")); }},
        {"reflect level", [](RendererMaterial& m) { m.SetReflectLevel(0.3f); }},
        {"alpha", [](RendererMaterial& m) { m.SetAlpha(0.3f); }},
        {"two sided", [](RendererMaterial& m) { m.SetTwoSided(true); }},
        {"texture alpha", [](RendererMaterial& m) { m.SetUseTextureAlpha(true); }},
        {"material alpha", [](RendererMaterial& m) { m.SetUseMaterialAlpha(true); }},
        {"vertex alpha", [](RendererMaterial& m) { m.SetUseVertexAlpha(true); }},
        {"alpha test", [](RendererMaterial& m) { m.SetUseAlphaTest(true); }},
        {"diffuse texture", [&texture](RendererMaterial& m) { m.SetDiffuseTexture(texture); }},
        {"toon texture", [&texture](RendererMaterial& m) { m.SetToonTexture(texture); }},
        {"second diffuse texture", [&texture](RendererMaterial& m) { m.SetSecondDiffuseTexture(texture); }},
        {"gloss texture", [&texture](RendererMaterial& m) { m.SetGlossMapTexture(texture); }},
        {"normal texture", [&texture](RendererMaterial& m) { m.SetNormalMapTexture(texture); }},
        {"diffuse technique", [](RendererMaterial& m) { m.SetDiffuseTechnique(AsciiString("lambert")); }},
        {"specular technique", [](RendererMaterial& m) { m.SetSpecularTechnique(AsciiString("mathbasedperpixel")); }},
    };
    for (auto const& setter : setters)
    {
        SCOPED_TRACE(setter.first);
        RendererMaterial material;
        setter.second(material);
        EXPECT_TRUE(material.IsDirty());
        // Cleared so that the second call, with an equal value, starts from a clean flag and can
        // be seen not to raise it again.
        material.SetDirty(false);
        setter.second(material);
        EXPECT_FALSE(material.IsDirty());
    }
}

TEST(RendererMaterialTest, NoneClearsASetToonSecondGlossOrNormalName)
{
    // Pointers to members take the four name setters and their getters through the same steps. The
    // diffuse name is left out because its setter keeps "none" as text, as the end of the test
    // shows.
    std::vector<std::pair<void (RendererMaterial::*)(AsciiString const&), AsciiString const& (RendererMaterial::*)() const>> const
        names = {
            {&RendererMaterial::SetToonTextureName, &RendererMaterial::GetToonTextureName},
            {&RendererMaterial::SetSecondDiffuseTextureName, &RendererMaterial::GetSecondDiffuseTextureName},
            {&RendererMaterial::SetGlossMapTextureName, &RendererMaterial::GetGlossMapTextureName},
            {&RendererMaterial::SetNormalMapTextureName, &RendererMaterial::GetNormalMapTextureName},
        };
    for (auto const& name : names)
    {
        RendererMaterial material;
        (material.*name.first)(AsciiString("t.tex"));
        material.SetDirty(false);
        (material.*name.first)(AsciiString("none"));
        EXPECT_TRUE((material.*name.second)().IsEmpty());
        EXPECT_TRUE(material.IsDirty());
        // Over an empty name, "none" is a value like any other.
        (material.*name.first)(AsciiString("none"));
        EXPECT_STREQ("none", (material.*name.second)()._GetPtr());
        // The rule is for the exact text.
        (material.*name.first)(AsciiString("None"));
        EXPECT_STREQ("None", (material.*name.second)()._GetPtr());
    }
    RendererMaterial material;
    material.SetDiffuseTextureName(AsciiString("t.tex"));
    material.SetDiffuseTextureName(AsciiString("none"));
    EXPECT_STREQ("none", material.GetDiffuseTextureName()._GetPtr());
}

TEST(RendererMaterialTest, MemberCopyLeavesTheDiffuseGlossAndNormalMapsUnlessAskedAndNeverCopiesDirty)
{
    SmartPtr<Texture2D> const texture(new StubTexture);
    // The source gets fields from two groups: name, alpha, toon map and specular technique, which
    // are copied either way, and the diffuse, gloss and normal maps with the texture alpha flag,
    // which are copied only on request.
    RendererMaterial source;
    source.SetName(AsciiString("hull"));
    source.SetAlpha(0.5f);
    source.SetToonTextureName(AsciiString("toon.tex"));
    source.SetToonTexture(texture);
    source.SetDiffuseTextureName(AsciiString("diffuse.tex"));
    source.SetDiffuseTexture(texture);
    source.SetUseTextureAlpha(true);
    source.SetGlossMapTextureName(AsciiString("gloss.tex"));
    source.SetNormalMapTexture(texture);
    source.SetSpecularTechnique(AsciiString("mathbasedperpixel"));

    RendererMaterial without;
    source.MemberCopyTo(without, false);
    EXPECT_STREQ("hull", without.GetName()._GetPtr());
    EXPECT_EQ(0.5f, without.GetAlpha());
    EXPECT_STREQ("toon.tex", without.GetToonTextureName()._GetPtr());
    EXPECT_EQ(texture.Get(), without.GetToonTexture().Get());
    EXPECT_STREQ("mathbasedperpixel", without.GetSpecularTechnique()._GetPtr());
    EXPECT_TRUE(without.GetDiffuseTextureName().IsEmpty());
    EXPECT_FALSE(without.GetDiffuseTexture());
    // The texture alpha flag goes with the diffuse map: when the maps are left out, the target
    // keeps its own value.
    EXPECT_FALSE(without.GetUseTextureAlpha());
    EXPECT_TRUE(without.GetGlossMapTextureName().IsEmpty());
    EXPECT_FALSE(without.GetNormalMapTexture());
    // The setters left the source dirty, yet the target is not: the copy neither hands the flag
    // over nor counts as a change.
    EXPECT_FALSE(without.IsDirty());

    RendererMaterial with;
    source.MemberCopyTo(with, true);
    EXPECT_STREQ("diffuse.tex", with.GetDiffuseTextureName()._GetPtr());
    EXPECT_EQ(texture.Get(), with.GetDiffuseTexture().Get());
    EXPECT_TRUE(with.GetUseTextureAlpha());
    EXPECT_STREQ("gloss.tex", with.GetGlossMapTextureName()._GetPtr());
    EXPECT_EQ(texture.Get(), with.GetNormalMapTexture().Get());
    EXPECT_TRUE(with == source);
}

TEST(RendererMaterialTest, EqualityIgnoresTheNameAndTheDiffuseTexturePointerOnly)
{
    SmartPtr<Texture2D> const texture(new StubTexture);
    RendererMaterial a;
    RendererMaterial b;
    b.SetName(AsciiString("other"));
    b.SetDiffuseTexture(texture);
    // b is dirty from its setter calls and a is not, so the dirty flag takes no part in the
    // comparison either. The diffuse texture counts through its name, as the next check shows, and
    // not through its pointer.
    EXPECT_TRUE(a == b);
    b.SetDiffuseTextureName(AsciiString("d.tex"));
    EXPECT_FALSE(a == b);
    // Unlike the diffuse map's, the toon map's pointer does count.
    RendererMaterial c;
    c.SetToonTexture(texture);
    EXPECT_FALSE(a == c);
    RendererMaterial d;
    d.SetUseAlphaTest(true);
    EXPECT_FALSE(a == d);
}

// Each entry of a material data block and what it does to a new material.
TEST(RendererMaterialTest, MaterialDataEntriesSetTheirFields)
{
    // One entry to parse and the check on the material that results. Each case gets a new
    // material, so a check may rely on the defaults of fields its entry does not touch.
    struct Case
    {
        char const* name;
        std::function<void(ModelFileWriter&)> entries;
        std::function<void(RendererMaterial const&)> check;
    };
    // These helpers return a writer that Block runs later, so it captures by value: the parameters
    // are gone by then, while the literals behind the key and text pointers remain.
    auto colour = [](char const* key, float r, float g, float b) {
        return [=](ModelFileWriter& w) {
            w.WriteString(key);
            w.WriteColour(r, g, b);
        };
    };
    auto number = [](char const* key, float value) {
        return [=](ModelFileWriter& w) {
            w.WriteString(key);
            w.WriteFloat(value);
        };
    };
    auto text = [](char const* key, char const* value) {
        return [=](ModelFileWriter& w) {
            w.WriteString(key);
            w.WriteString(value);
        };
    };
    // Colours go in as 0 to 255 and are divided by 255, so 127.5 gives 0.5. Names are matched with
    // their letter case: the RGB_ entry still uses up its 12 bytes but changes no colour. A flag
    // is on for values above zero, so 0.5 sets it just as 1 and 2 do and is not first truncated to
    // 0.
    std::vector<Case> const cases = {
        {"diffuse colour", colour("rgb_diffuseColourMod", 255, 127.5f, 0),
         [](RendererMaterial const& m) { EXPECT_EQ(_Vector3<float>(1, 0.5f, 0), m.GetDiffuseColour()); }},
        {"rim colour", colour("rgb_rimColourMod", 0, 255, 0),
         [](RendererMaterial const& m) { EXPECT_EQ(_Vector3<float>(0, 1, 0), m.GetRimColour()); }},
        {"specular colour", colour("rgb_specularColourMod", 0, 0, 255),
         [](RendererMaterial const& m) { EXPECT_EQ(_Vector3<float>(0, 0, 1), m.GetSpecularColour()); }},
        {"capital prefix", colour("RGB_diffuseColourMod", 0, 0, 0),
         [](RendererMaterial const& m) { EXPECT_EQ(_Vector3<float>(1, 1, 1), m.GetDiffuseColour()); }},
        {"other letter case", colour("rgb_DiffuseColourMod", 0, 0, 0),
         [](RendererMaterial const& m) { EXPECT_EQ(_Vector3<float>(1, 1, 1), m.GetDiffuseColour()); }},
        {"specular level", number("f_specularLevelMod", 0.75f),
         [](RendererMaterial const& m) { EXPECT_EQ(0.75f, m.GetSpecularScale()); }},
        {"specular power", number("f_specularPowMod", 12.0f),
         [](RendererMaterial const& m) { EXPECT_EQ(12.0f, m.GetSpecularPower()); }},
        {"U scroll is negated", number("f_U_uvScrollMod", 0.25f),
         [](RendererMaterial const& m) {
             EXPECT_EQ(-0.25f, m.GetUVScroll().x);
             EXPECT_EQ(0.0f, m.GetUVScroll().y);
         }},
        {"V scroll is not", number("f_V_uvScrollMod", 0.25f),
         [](RendererMaterial const& m) {
             EXPECT_EQ(0.0f, m.GetUVScroll().x);
             EXPECT_EQ(0.25f, m.GetUVScroll().y);
         }},
        {"alpha level 1", number("f_alphaLevelMod", 1.0f),
         [](RendererMaterial const& m) {
             EXPECT_EQ(1.0f, m.GetAlpha());
             EXPECT_FALSE(m.GetUseMaterialAlpha());
         }},
        {"alpha level 0.999", number("f_alphaLevelMod", 0.999f),
         [](RendererMaterial const& m) {
             // Just under 1 already turns material alpha on, so this one entry sets two fields.
             EXPECT_EQ(0.999f, m.GetAlpha());
             EXPECT_TRUE(m.GetUseMaterialAlpha());
         }},
        {"rim power", number("f_rimPowerMod", 3.0f), [](RendererMaterial const& m) { EXPECT_EQ(3.0f, m.GetRimPower()); }},
        {"rim scale", number("f_rimScaleMod", 0.5f), [](RendererMaterial const& m) { EXPECT_EQ(0.5f, m.GetRimScale()); }},
        {"two sided", number("b_twoSidedMod", 1.0f), [](RendererMaterial const& m) { EXPECT_TRUE(m.IsTwoSided()); }},
        {"texture alpha", number("b_textureAlphaMod", 0.5f),
         [](RendererMaterial const& m) { EXPECT_TRUE(m.GetUseTextureAlpha()); }},
        {"alpha test", number("b_alphaTestMod", 2.0f), [](RendererMaterial const& m) { EXPECT_TRUE(m.GetUseAlphaTest()); }},
        {"name", text("s_Matname", "hull"), [](RendererMaterial const& m) { EXPECT_STREQ("hull", m.GetName()._GetPtr()); }},
        {"diffuse texture", text("s_DiffuseTex", "a.tex"),
         [](RendererMaterial const& m) { EXPECT_STREQ("a.tex", m.GetDiffuseTextureName()._GetPtr()); }},
        {"toon texture", text("s_ToonTex", "b.tex"),
         [](RendererMaterial const& m) { EXPECT_STREQ("b.tex", m.GetToonTextureName()._GetPtr()); }},
        {"second diffuse texture", text("s_SecondDiffuseTex", "c.tex"),
         [](RendererMaterial const& m) { EXPECT_STREQ("c.tex", m.GetSecondDiffuseTextureName()._GetPtr()); }},
        {"gloss map", text("s_GlossMapTex", "d.tex"),
         [](RendererMaterial const& m) { EXPECT_STREQ("d.tex", m.GetGlossMapTextureName()._GetPtr()); }},
        {"normal map", text("s_NormalMapTex", "e.tex"),
         [](RendererMaterial const& m) { EXPECT_STREQ("e.tex", m.GetNormalMapTextureName()._GetPtr()); }},
        {"fullbright", text("s_diffuseMethodMod", "fullbright"),
         [](RendererMaterial const& m) {
             // "fullbright" is not stored as a technique: it becomes a self illumination of 1, and
             // the technique stays empty.
             EXPECT_EQ(1.0f, m.GetSelfIllumination());
             EXPECT_TRUE(m.GetDiffuseTechnique().IsEmpty());
         }},
        {"diffuse technique", text("s_diffuseMethodMod", "lambert"),
         [](RendererMaterial const& m) { EXPECT_STREQ("lambert", m.GetDiffuseTechnique()._GetPtr()); }},
        {"specular technique", text("s_specularMethodMod", "mathbasedperpixel"),
         [](RendererMaterial const& m) { EXPECT_STREQ("mathbasedperpixel", m.GetSpecularTechnique()._GetPtr()); }},
        {"unknown key with a prefix", number("f_unknownMod", 9.0f),
         [](RendererMaterial const& m) { EXPECT_TRUE(m == RendererMaterial()); }},
    };
    for (Case const& item : cases)
    {
        SCOPED_TRACE(item.name);
        RendererMaterial material;
        // A marker after the entry shows the entry consumed exactly its value.
        std::vector<u8> const bytes = Block([&item](ModelFileWriter& w) {
            item.entries(w);
            w.WriteString("s_specularMethodMod");
            w.WriteString("marker");
        });
        bool overrun = true;
        // The whole block is consumed, "MatEnd" included. For the unknown key this also shows that
        // the prefix alone decides how many bytes to skip.
        EXPECT_EQ(bytes.size(), Parse(material, bytes, &overrun));
        EXPECT_FALSE(overrun);
        std::string const technique = material.GetSpecularTechnique()._GetPtr();
        EXPECT_EQ("marker", technique);
        // The marker has overwritten the specular technique. The case about that field gets its
        // text put in here and the others an empty one, so the marker does not reach their checks;
        // the unknown key case compares with a new material. The name is compared as a std::string
        // because comparing two char pointers would compare addresses.
        material.SetSpecularTechnique(AsciiString(item.name == std::string("specular technique") ? "mathbasedperpixel" : ""));
        item.check(material);
    }
}

TEST(RendererMaterialTest, FlagEntriesClearWithZeroOrNegativeValues)
{
    // -1 is the telling value: a test for nonzero would turn the flag on, so the rule is greater
    // than zero.
    for (float value : {0.0f, -1.0f})
    {
        RendererMaterial material;
        // Set first, as a new material is not two-sided and would pass even if the entry were
        // ignored.
        material.SetTwoSided(true);
        Parse(material, Block([value](ModelFileWriter& w) {
                  w.WriteString("b_twoSidedMod");
                  w.WriteFloat(value);
              }));
        EXPECT_FALSE(material.IsTwoSided());
    }
}

TEST(RendererMaterialTest, NoneInTextureEntriesClearsTheName)
{
    RendererMaterial material;
    // Both names must be set first: clearing shows only on a name that is not empty, and the toon
    // setter treats "none" as a clear only then.
    material.SetDiffuseTextureName(AsciiString("a.tex"));
    material.SetToonTextureName(AsciiString("b.tex"));
    material.SetDirty(false);
    Parse(material, Block([](ModelFileWriter& w) {
              w.WriteString("s_DiffuseTex");
              // The parser has to handle this one itself, since SetDiffuseTextureName would keep
              // the text "none".
              w.WriteString("none");
              w.WriteString("s_ToonTex");
              w.WriteString("none");
          }));
    EXPECT_TRUE(material.GetDiffuseTextureName().IsEmpty());
    EXPECT_TRUE(material.GetToonTextureName().IsEmpty());
    EXPECT_TRUE(material.IsDirty());
}

TEST(RendererMaterialTest, EntriesApplyTheSetterRule)
{
    RendererMaterial material;
    // All three entries equal the defaults: alpha 1, scroll 0 and white, as 255 / 255 is 1.
    // Negating the U scroll gives -0.0, which compares equal to 0.0, so even that is no change.
    Parse(material, Block([](ModelFileWriter& w) {
              w.WriteString("f_alphaLevelMod");
              w.WriteFloat(1.0f);
              w.WriteString("f_U_uvScrollMod");
              w.WriteFloat(0.0f);
              w.WriteString("rgb_diffuseColourMod");
              w.WriteColour(255, 255, 255);
          }));
    EXPECT_FALSE(material.IsDirty());
}

TEST(RendererMaterialTest, KeysWithoutAValuePrefixHaveNoValue)
{
    RendererMaterial material;
    // "comment" has no value prefix, so the string after it is read as the next key. Taken as a
    // value instead, it would leave the float 5 to be read as a key.
    std::vector<u8> const bytes = Block([](ModelFileWriter& w) {
        w.WriteString("comment");
        w.WriteString("f_specularPowMod");
        w.WriteFloat(5.0f);
    });
    EXPECT_EQ(bytes.size(), Parse(material, bytes));
    EXPECT_EQ(5.0f, material.GetSpecularPower());
}

TEST(RendererMaterialTest, BlockStartingWithItsEndChangesNothingButTakesTheLeadingFloat)
{
    RendererMaterial material;
    ModelFileWriter writer;
    writer.WriteFloat(7.0f);
    writer.WriteString("MatEnd");
    writer.WriteString("f_specularPowMod");
    writer.WriteFloat(5.0f);
    // 4 bytes for the float, then 4 + 6 + 1 for "MatEnd", make 15. The power entry behind it stays
    // unread, so a caller can go on right after the block.
    EXPECT_EQ(4u + 4u + 6u + 1u, Parse(material, writer.Bytes()));
    EXPECT_TRUE(material == RendererMaterial());
    EXPECT_FALSE(material.IsDirty());
}

TEST(RendererMaterialTest, BlockEndsAtTheLimitWithoutItsEnd)
{
    ModelFileWriter writer;
    writer.WriteFloat(0.0f);
    writer.WriteString("f_specularPowMod");
    writer.WriteFloat(5.0f);
    // 29 bytes so far: 4 for the leading float, 4 + 16 + 1 for the key and 4 for its value. The
    // limit thus lies between two entries and cuts neither.
    std::size_t const limit = writer.Bytes().size();
    writer.WriteString("f_specularLevelMod");
    writer.WriteFloat(0.5f);
    std::vector<u8> const bytes = writer.Bytes();
    RendererMaterial material;
    ModelFileCursor cursor(bytes.data(), u32(bytes.size()));
    // Reaching the limit ends the block as "MatEnd" does. The second entry is intact in the data
    // but not read, and since no read failed the overrun flag stays clear.
    RendererMaterial::ParseMaterialData(&material, cursor, bytes.data() + limit);
    EXPECT_EQ(bytes.data() + limit, cursor.position);
    EXPECT_EQ(5.0f, material.GetSpecularPower());
    EXPECT_EQ(0.0f, material.GetSpecularScale());
    EXPECT_FALSE(cursor.overrun);
}

TEST(RendererMaterialTest, BlockCutShortOverrunsAtTheEndOfTheData)
{
    std::vector<u8> bytes = Block([](ModelFileWriter& w) {
        w.WriteString("rgb_diffuseColourMod");
        w.WriteColour(0, 0, 0);
    });
    // The full block is 4 + 25 + 12 + 11 = 52 bytes. Cutting 15 takes all 11 of "MatEnd" and 4 of
    // the colour, so the colour read finds 8 of its 12 bytes and overruns, leaving the cursor at
    // 37.
    bytes.resize(bytes.size() - 15);
    RendererMaterial material;
    bool overrun = false;
    EXPECT_EQ(bytes.size(), Parse(material, bytes, &overrun));
    EXPECT_TRUE(overrun);
}

} // namespace
