/*
 * Runs the GLES2 shader manager and its programs against a real GL context and checks what comes
 * back: program pointers and indices, rebuilt source text, uniform values read from GL, and the
 * captured error reports. Most tests mount sources under a name, load them through the manager
 * with a fixed or a dynamic index, and then inspect the program or bind it. Dynamic indices are
 * expected to start at 7 within a test, so the number and order of earlier loads decide the
 * figures checked. Matrices, draw colour and device properties outlive a single call, so the tests
 * that change them put them back at the end.
 */
#include "ShaderTestSupport.h"

#include "core/device/DeviceProperties.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/shaders/GLES2Program.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace
{
using Vantle::DefineList;
using Vantle::GLES2Program;
using Vantle::GLES2ShaderManager;
using Vantle::PROGRAM_INDEX_DYNAMIC;
using Vantle::PROGRAM_INDEX_UNLIT;
using VantleShaderTest::CapturedReports;
using VantleShaderTest::kPlainFragmentSource;
using VantleShaderTest::kPlainVertexSource;

// Uses an undeclared identifier, so compilation fails and the GL info log can be searched for that
// very name in the report.
const char* const kBrokenFragmentSource = "precision mediump float;\n"
                                          "void main()\n"
                                          "{\n"
                                          "    gl_FragColor = no_such_value;\n"
                                          "}\n";

// The vertex shader writes a vec2 that the fragment shader reads as a vec3: each compiles, the
// link refuses them.
const char* const kMismatchedVertexSource = "attribute vec3 IN_position;\n"
                                            "varying vec2 v_value;\n"
                                            "void main()\n"
                                            "{\n"
                                            "    v_value = IN_position.xy;\n"
                                            "    gl_Position = vec4(IN_position, 1.0);\n"
                                            "}\n";
const char* const kMismatchedFragmentSource = "precision mediump float;\n"
                                              "varying vec3 v_value;\n"
                                              "void main()\n"
                                              "{\n"
                                              "    gl_FragColor = vec4(v_value, 1.0);\n"
                                              "}\n";

// Fixture that gives the tests two ready-made programs and two helpers to read uniforms back from
// GL. Both programs have identical sources and differ by name alone, so a test that gets one where
// it asked for the other is seeing the manager's lookup, not a difference in the shaders.
class GLES2ShaderManagerTest : public VantleShaderTest::ShaderGLTest
{
protected:
    void SetUp() override
    {
        ShaderGLTest::SetUp();
        // A skip raised in the base SetUp leaves only that function, so it has to be checked here
        // before anything more is prepared.
        if (IsSkipped())
        {
            return;
        }
        AddProgram("plain", kPlainVertexSource, kPlainFragmentSource);
        AddProgram("other", kPlainVertexSource, kPlainFragmentSource);
    }

    // Reads a four-component uniform straight from the GL program, so the result shows what was
    // really uploaded and not what the manager remembers. GL writes as many floats as the
    // uniform's type holds, so a matrix location must go to UniformMatrix, or the write would run
    // past this array.
    static std::array<float, 4> UniformValues4(const GLES2Program& program, int location)
    {
        std::array<float, 4> values{};
        glGetUniformfv(program.GetGLProgram(), location, values.data());
        return values;
    }

    // Counterpart of UniformValues4 for a mat4. Elements come back in the order they were
    // uploaded, so index 12 is the x translation of a world matrix.
    static std::array<float, 16> UniformMatrix(const GLES2Program& program, int location)
    {
        std::array<float, 16> values{};
        glGetUniformfv(program.GetGLProgram(), location, values.data());
        return values;
    }
};

// Once index 0 is filled, a load for that index returns its program without regard to the name, so
// asking for "other" yields "plain". A dynamic load with the same name and no defines also finds
// this program and takes no new index.
TEST_F(GLES2ShaderManagerTest, FixedIndexKeepsItsFirstProgramWhateverTheName)
{
    GLES2Program* first = Manager()->LoadProgram("plain", PROGRAM_INDEX_UNLIT, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(Manager()->LoadProgram("other", PROGRAM_INDEX_UNLIT, nullptr), first);
    EXPECT_EQ(Manager()->LoadProgram("plain", PROGRAM_INDEX_DYNAMIC, nullptr), first);
}

// Defines are part of a program's identity, and so is their order: {X, Y} and {Y, X} become
// separate programs.
TEST_F(GLES2ShaderManagerTest, EachOrderedDefineSetGetsItsOwnDynamicIndex)
{
    const DefineList x{"X"};
    const DefineList y{"Y"};
    const DefineList xy{"X", "Y"};
    const DefineList yx{"Y", "X"};
    const DefineList none;
    struct Load
    {
        const DefineList* defines;
        int index;
    };
    // Traced in order: the repeated {X} finds 7 again, {Y} takes 8, {X, Y} takes 9 and {Y, X}
    // takes 10. A null list and an empty list mean the same thing, so the last two share 11.
    const Load loads[] = {{&x, 7}, {&x, 7}, {&y, 8}, {&xy, 9}, {&yx, 10}, {nullptr, 11}, {&none, 11}};
    for (const Load& load : loads)
    {
        GLES2Program* program = Manager()->LoadProgram("plain", PROGRAM_INDEX_DYNAMIC, load.defines);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->GetIndex(), load.index);
    }
}

// A failed compile is remembered: asking again gives null without compiling into a second report.
// The report has to name the program, its defines and the path of the failing stage, and include
// the GL log.
TEST_F(GLES2ShaderManagerTest, BrokenShaderIsReportedOnceAndLeftUnusable)
{
    AddProgram("broken", kPlainVertexSource, kBrokenFragmentSource);
    const DefineList defines{"USE_GLOW", "GLOW_SIZE 4"};
    EXPECT_EQ(Manager()->LoadProgram("broken", PROGRAM_INDEX_DYNAMIC, &defines), nullptr);
    // Asserted, not just expected, because the next line indexes the first report.
    ASSERT_EQ(CapturedReports().size(), 1u);
    const std::string& report = CapturedReports()[0];
    EXPECT_NE(report.find("\"broken\""), std::string::npos) << report;
    EXPECT_NE(report.find("USE_GLOW, GLOW_SIZE 4"), std::string::npos) << report;
    EXPECT_NE(report.find("shaders/gles2/broken.fs"), std::string::npos) << report;
    EXPECT_NE(report.find("no_such_value"), std::string::npos) << "the GL info log is part of the report: " << report;
    EXPECT_EQ(report.find("broken.vs\" failed"), std::string::npos) << "the vertex shader compiled: " << report;

    EXPECT_EQ(Manager()->LoadProgram("broken", PROGRAM_INDEX_DYNAMIC, &defines), nullptr);
    EXPECT_EQ(CapturedReports().size(), 1u);
    EXPECT_EQ(Manager()->GetProgram(7), nullptr);
    // The failed load holds index 7 without a usable program. Binding it still returns true,
    // because the bound index changes, yet no program is current afterwards.
    EXPECT_TRUE(Manager()->BindProgram(static_cast<Vantle::PROGRAM_INDEX>(7)));
    EXPECT_EQ(Manager()->GetCurrentProgram(), nullptr);
}

// Both stages compile here, so the one report comes from the link step. With a null define list
// the report spells out "none" in place of the defines.
TEST_F(GLES2ShaderManagerTest, LinkFailureIsReportedWithTheLinkLog)
{
    AddProgram("mismatched", kMismatchedVertexSource, kMismatchedFragmentSource);
    EXPECT_EQ(Manager()->LoadProgram("mismatched", PROGRAM_INDEX_DYNAMIC, nullptr), nullptr);
    ASSERT_EQ(CapturedReports().size(), 1u);
    EXPECT_NE(CapturedReports()[0].find("linking"), std::string::npos) << CapturedReports()[0];
    EXPECT_NE(CapturedReports()[0].find("(defines: none)"), std::string::npos) << CapturedReports()[0];
}

// The broken program takes 7 and keeps it, so the next dynamic load gets 8. Code that counts on
// particular dynamic indices must count failed loads too.
TEST_F(GLES2ShaderManagerTest, FailedLoadUsesUpItsDynamicIndex)
{
    AddProgram("broken", kPlainVertexSource, kBrokenFragmentSource);
    EXPECT_EQ(Manager()->LoadProgram("broken", PROGRAM_INDEX_DYNAMIC, nullptr), nullptr);
    GLES2Program* next = Manager()->LoadProgram("plain", PROGRAM_INDEX_DYNAMIC, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetIndex(), 8);
}

// Missing files are treated differently from broken ones: nothing is reported and the failure does
// not stick, so a later load under the same name succeeds once the sources exist. The first
// attempt still used up index 7, which is why the second one gets 8.
TEST_F(GLES2ShaderManagerTest, MissingSourcesGiveNullWithoutReportAndAreFoundOnceMounted)
{
    EXPECT_EQ(Manager()->LoadProgram("later", PROGRAM_INDEX_DYNAMIC, nullptr), nullptr);
    EXPECT_TRUE(CapturedReports().empty());
    AddProgram("later", kPlainVertexSource, kPlainFragmentSource);
    GLES2Program* program = Manager()->LoadProgram("later", PROGRAM_INDEX_DYNAMIC, nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetIndex(), 8);
}

// A plain name is also looked up in the common subfolder, and a name that carries its own folder
// is found at exactly that path. The stored source paths show which candidate matched.
TEST_F(GLES2ShaderManagerTest, SourcesAreFoundInEachCandidateFolder)
{
    AddSource("shaders/gles2/common/shared.vs", kPlainVertexSource);
    AddSource("shaders/gles2/common/shared.fs", kPlainFragmentSource);
    AddSource("loose/bare.vs", kPlainVertexSource);
    AddSource("loose/bare.fs", kPlainFragmentSource);
    GLES2Program* shared = Manager()->LoadProgram("shared", PROGRAM_INDEX_DYNAMIC, nullptr);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetVertexSourcePath(), "shaders/gles2/common/shared.vs");
    EXPECT_EQ(shared->GetFragmentSourcePath(), "shaders/gles2/common/shared.fs");
    GLES2Program* bare = Manager()->LoadProgram("loose/bare", PROGRAM_INDEX_DYNAMIC, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetVertexSourcePath(), "loose/bare.vs");
}

TEST_F(GLES2ShaderManagerTest, NamesLeavingTheShaderFoldersAreRefused)
{
    // The sources are mounted under the escaping name, so the null result comes from the refusal
    // of the name and not from a missing file. Each refused name adds a report, unlike a missing
    // source.
    AddProgram("../escape", kPlainVertexSource, kPlainFragmentSource);
    EXPECT_EQ(Manager()->LoadProgram("../escape", PROGRAM_INDEX_DYNAMIC, nullptr), nullptr);
    EXPECT_EQ(Manager()->LoadProgram("/etc/escape", PROGRAM_INDEX_DYNAMIC, nullptr), nullptr);
    EXPECT_EQ(CapturedReports().size(), 2u);
}

// The declaration scan has to cope with a precision word, an array size, repeated spaces and a
// space before the semicolon. "uniform mediump vec4 bones[40];" must be recorded as name "bones",
// type "vec4", and "uniform   vec4  tint ;" as name "tint".
TEST_F(GLES2ShaderManagerTest, UniformMapRecordsDeclarationsWithoutPrecisionOrArraySize)
{
    AddProgram("declared",
               "attribute vec3 IN_position;\n"
               "uniform mediump vec4 bones[40];\n"
               "uniform mat4 worldmatrix;\n"
               "void main()\n"
               "{\n"
               "    gl_Position = worldmatrix * vec4(IN_position, 1.0) + bones[3];\n"
               "}\n",
               "precision mediump float;\n"
               "uniform lowp sampler2D AlphaMap;\n"
               "uniform   vec4  tint ;\n"
               "uniform float unused;\n"
               "void main()\n"
               "{\n"
               "    gl_FragColor = texture2D(AlphaMap, vec2(0.5)) * tint;\n"
               "}\n");
    GLES2Program* program = Manager()->LoadProgram("declared", PROGRAM_INDEX_DYNAMIC, nullptr);
    ASSERT_NE(program, nullptr);
    struct Expected
    {
        const char* name;
        const char* type;
        bool isAttribute;
        bool located;
    };
    // "unused" is declared but not read by the shader, so the linker drops it: the map keeps the
    // entry while its location is -1. The precision statement is no declaration of a variable, so
    // exactly these six entries are expected.
    const Expected expected[] = {
        {"IN_position", "vec3", true, true},    {"bones", "vec4", false, true},
        {"worldmatrix", "mat4", false, true},   {"AlphaMap", "sampler2D", false, true},
        {"tint", "vec4", false, true},          {"unused", "float", false, false},
    };
    EXPECT_EQ(program->GetUniforms().size(), sizeof(expected) / sizeof(expected[0]));
    for (const Expected& entry : expected)
    {
        const Vantle::GLES2Uniform* uniform = program->FindUniform(entry.name);
        ASSERT_NE(uniform, nullptr) << entry.name;
        EXPECT_STREQ(uniform->m_type._GetPtr(), entry.type) << entry.name;
        EXPECT_EQ(uniform->m_isAttribute, entry.isAttribute) << entry.name;
        EXPECT_EQ(uniform->m_location >= 0, entry.located) << entry.name;
    }
    EXPECT_EQ(program->FindUniform("missing"), nullptr);
    EXPECT_EQ(program->GetUniform("unused"), -1);
    EXPECT_EQ(program->GetFixedLocation(GLES2Program::FIXED_WORLDMATRIX), program->GetUniform("worldmatrix"));
    EXPECT_EQ(program->GetFixedLocation(GLES2Program::FIXED_VIEWMATRIX), -1);

    // Texture binding finds the alpha map of the bound program through the display manager.
    EXPECT_EQ(Vantle::DisplayManager::FindBoundProgramUniform("AlphaMap"), -1);
    // The lookup works on the bound program, so the same name that gave -1 a moment ago resolves
    // after this bind.
    Manager()->BindProgram(static_cast<Vantle::PROGRAM_INDEX>(program->GetIndex()));
    EXPECT_EQ(Vantle::DisplayManager::FindBoundProgramUniform("AlphaMap"), program->GetUniform("AlphaMap"));
    EXPECT_GE(Vantle::DisplayManager::FindBoundProgramUniform("AlphaMap"), 0);
    // A name that merely begins with a known uniform must not match.
    EXPECT_EQ(Vantle::DisplayManager::FindBoundProgramUniform("tintt"), -1);
}

// Runs of blanks and tabs shrink to one space, each token is followed by a space, and an empty
// line stays a bare line break. The last line has no line break in the input but gets one in the
// output, so "}" becomes "} " plus a break.
TEST_F(GLES2ShaderManagerTest, RebuiltTextHasOneSpaceAfterEveryTokenWhateverTheLineEnds)
{
    const std::string lf = "uniform  mediump\tvec4 tint;\n\nvoid main()\n{\n}";
    const std::string crlf = "uniform  mediump\tvec4 tint;\r\n\r\nvoid main()\r\n{\r\n}";
    const std::string expected = "uniform mediump vec4 tint; \n\nvoid main() \n{ \n} \n";
    EXPECT_EQ(GLES2Program::UpdatePrecision(lf), expected);
    std::string crlfAsCompiled = crlf;
    // Once a carriage return is a blank it is just another token separator, so both line-end
    // styles rebuild to the same text.
    std::replace(crlfAsCompiled.begin(), crlfAsCompiled.end(), '\r', ' ');
    EXPECT_EQ(GLES2Program::UpdatePrecision(crlfAsCompiled), expected);
}

// This overload replaces the text inside the holder. A null holder pointer and a holder without
// text must both pass through untouched, and a held text must come out the same as from the string
// overload.
TEST_F(GLES2ShaderManagerTest, HeldTextIsRebuiltInPlaceAndANullTextIsLeftAlone)
{
    GLES2Program::UpdatePrecision(static_cast<std::unique_ptr<char[]>*>(nullptr));
    std::unique_ptr<char[]> none;
    GLES2Program::UpdatePrecision(&none);
    EXPECT_EQ(none, nullptr);
    const std::string source = "uniform  mediump\tvec4 tint;\n}";
    std::unique_ptr<char[]> held(new char[source.size() + 1]);
    // The extra element copies the terminating zero, which the rebuild needs to find the end of a
    // raw character array.
    std::copy(source.c_str(), source.c_str() + source.size() + 1, held.get());
    GLES2Program::UpdatePrecision(&held);
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(held.get(), GLES2Program::UpdatePrecision(source).c_str());
}

// Puts a carriage return before each line feed and loads the result through the manager. Finding
// "worldmatrix" shows that the declaration scan, too, copes with such line ends and not just the
// GL compiler.
TEST_F(GLES2ShaderManagerTest, CarriageReturnSourcesCompileLikeLineFeedSources)
{
    std::string vertex = kPlainVertexSource;
    std::string withCR;
    for (char c : vertex)
    {
        if (c == '\n')
        {
            withCR += '\r';
        }
        withCR += c;
    }
    AddProgram("crlf", withCR, kPlainFragmentSource);
    GLES2Program* program = Manager()->LoadProgram("crlf", PROGRAM_INDEX_DYNAMIC, nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_NE(program->FindUniform("worldmatrix"), nullptr);
}

// Guards the end-of-text case: if the rebuild lost the final character of an unterminated last
// line, the closing brace would go missing and the load would fail with a report.
TEST_F(GLES2ShaderManagerTest, SourceWithoutClosingLineBreakKeepsItsLastCharacter)
{
    std::string fragment = kPlainFragmentSource;
    fragment.pop_back();
    AddProgram("unterminated", kPlainVertexSource, fragment);
    EXPECT_NE(Manager()->LoadProgram("unterminated", PROGRAM_INDEX_DYNAMIC, nullptr), nullptr);
    EXPECT_TRUE(CapturedReports().empty());
}

// Stands in as the current device for as long as it lives, with the manufacturer and model it is
// given. The destructor puts the previous instance back, so these objects must be destroyed in the
// reverse order of their creation. The previous instance is only remembered, not owned.
class SamsungDevice : public Vantle::DeviceProperties
{
public:
    SamsungDevice(const char* manufacturer, const char* model)
    {
        SetProperty(DEVICE_MANUFACTURER, manufacturer);
        SetProperty(DEVICE_MODEL, model);
        m_previous = m_instance;
        m_instance = this;
    }
    ~SamsungDevice() override { m_instance = m_previous; }

private:
    Vantle::DeviceProperties* m_previous;
};

// Both the manufacturer and the model decide the replacement, and the manufacturer is compared
// with case: "samsung" with SM-G920F switches to highp, "Samsung" with the same model does not.
// Only a whole token is replaced, so "mediump[" stays as it is even on an affected device.
TEST_F(GLES2ShaderManagerTest, MediumPrecisionBecomesHighOnlyOnTheAffectedDevices)
{
    struct Case
    {
        const char* manufacturer;
        const char* model;
        bool replaced;
    };
    const Case cases[] = {
        {"samsung", "SM-G920F", true},
        {"samsung", "SM-N9100", true},
        {"samsung", "SM-G930F", false},
        {"Samsung", "SM-G920F", false},
        {"other", "SM-G920F", false},
    };
    for (const Case& testCase : cases)
    {
        {
            SamsungDevice device(testCase.manufacturer, testCase.model);
            // The manager takes the device into account when it reads the hardware metrics, so
            // this call must come after the device is swapped and before any text is rebuilt.
            Manager()->GetHardwareMetrics();
            const std::string rebuilt = GLES2Program::UpdatePrecision("varying  mediump vec2 v_uv;\nmediump[\n");
            EXPECT_EQ(rebuilt, testCase.replaced ? "varying highp vec2 v_uv; \nmediump[ \n"
                                                 : "varying mediump vec2 v_uv; \nmediump[ \n")
                << testCase.manufacturer << " " << testCase.model;
        }
        // Runs after the inner scope has ended and the real device is back, so the manager drops
        // the replacement again. Inside the scope it would read the substitute once more and leave
        // the replacement active for the check after the loop.
        Manager()->GetHardwareMetrics();
    }
    EXPECT_EQ(Manager()->ReplaceTokenIfNeeded("mediump"), "mediump");
}

// Needs no GL context, since both functions are static and work on plain numbers; hence no
// fixture.
TEST(GLES2ShaderManagerMetricsTest, BoneCountFollowsTheClampedVertexUniformSpace)
{
    struct Case
    {
        int vectors;
        int components;
        int bones;
    };
    // Components are four per vector, held between 512 and 1216: 64 vectors give 256, raised to
    // 512, while 1024 give 4096, cut to 1216. The bone figures fit (components - 128) / 4, so 800
    // components give 672 / 4 = 168.
    const Case cases[] = {{0, 512, 96}, {64, 512, 96}, {128, 512, 96}, {200, 800, 168}, {304, 1216, 272}, {1024, 1216, 272}};
    for (const Case& testCase : cases)
    {
        const int components = GLES2ShaderManager::VertexUniformComponentsFor(testCase.vectors);
        EXPECT_EQ(components, testCase.components) << testCase.vectors;
        EXPECT_EQ(GLES2ShaderManager::BoneCountFor(components), testCase.bones) << testCase.vectors;
    }
    // Below the clamped range the bone count has a floor of 9. With 163 components the division
    // gives 8, raised to 9; 164 reaches 9 by itself, and 172 gives 11.
    EXPECT_EQ(GLES2ShaderManager::BoneCountFor(128), 9);
    EXPECT_EQ(GLES2ShaderManager::BoneCountFor(163), 9);
    EXPECT_EQ(GLES2ShaderManager::BoneCountFor(164), 9);
    EXPECT_EQ(GLES2ShaderManager::BoneCountFor(172), 11);
}

// Builds a perspective matrix from known planes and expects the manager to recover them. Here
// element 10 is 50 / 48 and element 14 is -100 / 48, so near is -m14 / m10 = 2 and far is m14 / (1
// - m10) = 50.
TEST_F(GLES2ShaderManagerTest, ProjectionGivesTheNearAndFarPlanes)
{
    const float nearPlane = 2.0f;
    const float farPlane = 50.0f;
    _Matrix44<float> projection = _Matrix44<float>::Identity;
    projection[10] = farPlane / (farPlane - nearPlane);
    projection[11] = 1.0f;
    projection[14] = -nearPlane * farPlane / (farPlane - nearPlane);
    projection[15] = 0.0f;
    Manager()->SetProjectionMatrix(&projection);
    EXPECT_NEAR(Manager()->GetZNear(), nearPlane, 1e-4f);
    // The looser tolerance allows for 1 - m10, a difference of two nearly equal floats that loses
    // digits.
    EXPECT_NEAR(Manager()->GetZFar(), farPlane, 1e-3f);
    const _Matrix44<float> identity = _Matrix44<float>::Identity;
    Manager()->SetProjectionMatrix(&identity);
}

// The rotation is nine packed floats taken from the upper 3x3 part, each row scaled to length one.
// Row (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0), and (0, 0, 0.5) becomes (0, 0, 1). The
// all-zero middle row must stay zero instead of being divided by its length, and the translation
// in element 12 has no influence.
TEST_F(GLES2ShaderManagerTest, WorldRotationRowsAreNormalisedAndZeroRowsStayZero)
{
    _Matrix44<float> world = _Matrix44<float>::Identity;
    world[0] = 3.0f;
    world[1] = 4.0f;
    world[5] = 0.0f;
    world[10] = 0.5f;
    world[12] = 100.0f;
    Manager()->SetWorldMatrix(&world);
    const float* rotation = Manager()->GetWorldRotation();
    const float expected[9] = {0.6f, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int element = 0; element < 9; ++element)
    {
        EXPECT_FLOAT_EQ(rotation[element], expected[element]) << element;
    }
    const _Matrix44<float> identity = _Matrix44<float>::Identity;
    Manager()->SetWorldMatrix(&identity);
}

// BindProgram returns true when the bound index changes and then uploads everything. Binding the
// same index again returns false and uploads the display colour plus whatever has changed since.
TEST_F(GLES2ShaderManagerTest, RebindingTheSameIndexUploadsOnlyTheDisplayColour)
{
    GLES2Program* program = Manager()->LoadProgram("plain", PROGRAM_INDEX_UNLIT, nullptr);
    ASSERT_NE(program, nullptr);
    _Matrix44<float> world = _Matrix44<float>::Identity;
    world[12] = 5.0f;
    Manager()->SetWorldMatrix(&world);
    EXPECT_TRUE(Manager()->BindProgram(PROGRAM_INDEX_UNLIT));
    const int worldLocation = program->GetFixedLocation(GLES2Program::FIXED_WORLDMATRIX);
    const int colourLocation = program->GetFixedLocation(GLES2Program::FIXED_DISPLAYCOLOUR);
    EXPECT_EQ(UniformMatrix(*program, worldLocation)[12], 5.0f);
    EXPECT_EQ(UniformValues4(*program, colourLocation), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));

    // Overwritten behind the manager's back: only what the manager re-uploads comes back.
    const float stray[16] = {};
    // Plain glUniform calls write to the program in use, so this relies on the bind above still
    // being in effect.
    glUniformMatrix4fv(worldLocation, 1, GL_FALSE, stray);
    glUniform4f(colourLocation, 0.0f, 0.0f, 0.0f, 0.0f);
    Vantle::DisplayManager* display = Vantle::DisplayManager::GetInstance();
    // Alpha sits in the top byte, followed by red, so 0xFFFF0000 is opaque red and arrives as (1,
    // 0, 0, 1).
    display->SetDrawColour(Colour(0xFFFF0000u));
    EXPECT_FALSE(Manager()->BindProgram(PROGRAM_INDEX_UNLIT));
    // The zero written directly survives, which proves that an unchanged world matrix was not sent
    // again.
    EXPECT_EQ(UniformMatrix(*program, worldLocation)[12], 0.0f);
    EXPECT_EQ(UniformValues4(*program, colourLocation), (std::array<float, 4>{1.0f, 0.0f, 0.0f, 1.0f}));

    // A changed matrix is uploaded without force.
    world[12] = 7.0f;
    Manager()->SetWorldMatrix(&world);
    EXPECT_FALSE(Manager()->BindProgram(PROGRAM_INDEX_UNLIT));
    EXPECT_EQ(UniformMatrix(*program, worldLocation)[12], 7.0f);

    // The display manager is a shared instance, so the white draw colour that the first colour
    // check relies on is restored here.
    display->SetDrawColour(Colour(0xFFFFFFFFu));
    const _Matrix44<float> identity = _Matrix44<float>::Identity;
    Manager()->SetWorldMatrix(&identity);
}

// The result of BindProgram tells whether the index changed, not whether a program is in use:
// going from 0 to the empty index 4 returns true, and repeating it returns false. The old program
// must be unbound in GL as well, so that later draws cannot go on using it.
TEST_F(GLES2ShaderManagerTest, BindingAnIndexWithoutProgramLeavesNoneBound)
{
    ASSERT_NE(Manager()->LoadProgram("plain", PROGRAM_INDEX_UNLIT, nullptr), nullptr);
    EXPECT_TRUE(Manager()->BindProgram(PROGRAM_INDEX_UNLIT));
    EXPECT_TRUE(Manager()->GetProgram(0)->IsBound());
    EXPECT_TRUE(Manager()->BindProgram(static_cast<Vantle::PROGRAM_INDEX>(4)));
    EXPECT_EQ(Manager()->GetCurrentProgram(), nullptr);
    EXPECT_FALSE(Manager()->GetProgram(0)->IsBound());
    EXPECT_FALSE(Manager()->BindProgram(static_cast<Vantle::PROGRAM_INDEX>(4)));
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
}

// Losing the device clears the GL names but keeps the program objects and their indices. Binding
// then rebuilds just the program being bound, so 7 stays without a GL object until the reset
// rebuilds it. After the reset no program is current, so callers have to bind again before
// drawing.
TEST_F(GLES2ShaderManagerTest, LostProgramsAreRebuiltOnBindOrReset)
{
    ASSERT_NE(Manager()->LoadProgram("plain", PROGRAM_INDEX_UNLIT, nullptr), nullptr);
    ASSERT_NE(Manager()->LoadProgram("other", PROGRAM_INDEX_DYNAMIC, nullptr), nullptr);
    Manager()->DeviceLost(nullptr);
    EXPECT_EQ(Manager()->GetProgram(0)->GetGLProgram(), GLES2Program::kNoGLObject);
    EXPECT_EQ(Manager()->GetProgram(7)->GetGLProgram(), GLES2Program::kNoGLObject);
    EXPECT_TRUE(Manager()->BindProgram(PROGRAM_INDEX_UNLIT));
    EXPECT_NE(Manager()->GetProgram(0)->GetGLProgram(), GLES2Program::kNoGLObject);
    EXPECT_EQ(Manager()->GetProgram(7)->GetGLProgram(), GLES2Program::kNoGLObject);
    Manager()->DeviceReset(nullptr);
    EXPECT_NE(Manager()->GetProgram(7)->GetGLProgram(), GLES2Program::kNoGLObject);
    EXPECT_EQ(Manager()->GetCurrentProgram(), nullptr);
    EXPECT_TRUE(CapturedReports().empty());
}

TEST_F(GLES2ShaderManagerTest, DisplayStartLoadsTheThreeBuiltInProgramsFromTheBundle)
{
    // The bundle has to be mounted before Init, which loads the built-in programs from it.
    MountBundle();
    Vantle::DisplayManagerIphone display;
    display.Init(nullptr, nullptr, false);
    EXPECT_TRUE(CapturedReports().empty()) << VantleShaderTest::FirstReport();
    // Indexed by program index, with null for index 1, where no program is expected. The loop
    // below runs up to PROGRAM_INDEX_SIMPLE2D, so the table needs an entry for each index up to
    // that one.
    const char* const names[] = {"gles1_vertex_unlit", nullptr, "gles1_vertex_unlit_notexture", "gles1_vertex_simple2d"};
    for (int index = 0; index <= Vantle::PROGRAM_INDEX_SIMPLE2D; ++index)
    {
        GLES2Program* program = Manager()->GetProgram(index);
        if (names[index] == nullptr)
        {
            EXPECT_EQ(program, nullptr);
            continue;
        }
        ASSERT_NE(program, nullptr) << names[index];
        EXPECT_STREQ(program->GetName()._GetPtr(), names[index]);
        EXPECT_GE(program->GetFixedLocation(GLES2Program::FIXED_POSITION), 0) << names[index];
        EXPECT_GE(program->GetFixedLocation(GLES2Program::FIXED_VERTEXCOLOUR), 0) << names[index];
    }
    EXPECT_GE(Manager()->GetProgram(0)->GetFixedLocation(GLES2Program::FIXED_DIFFUSETEXTURE), 0);
    // A dynamic load by name without defines finds the built-in program at its fixed index and
    // creates no copy.
    EXPECT_EQ(Manager()->LoadProgram("gles1_vertex_unlit", PROGRAM_INDEX_DYNAMIC, nullptr), Manager()->GetProgram(0));

    // The alpha test, which the GL no longer has, is a define of the same sources.
    const DefineList alphaTest{"USE_ALPHA_TEST", "ALPHA_TEST_REF 0.5"};
    for (const char* name : {"gles1_vertex_unlit", "gles1_vertex_unlit_notexture", "gles1_vertex_simple2d", "addColour"})
    {
        EXPECT_NE(Manager()->LoadProgram(name, PROGRAM_INDEX_DYNAMIC, &alphaTest), nullptr) << name;
    }
    EXPECT_TRUE(CapturedReports().empty()) << VantleShaderTest::FirstReport();
}

TEST_F(GLES2ShaderManagerTest, ThreeTokenDeclarationTakesThePrecisionAsItsType)
{
    // An empty declaration: the scan reads its precision word as the type and the type as the
    // name, as the engine always has.
    AddProgram("empty", kPlainVertexSource,
               "precision mediump float;\n"
               "uniform highp float;\n"
               "void main()\n"
               "{\n"
               "    gl_FragColor = vec4(1.0);\n"
               "}\n");
    GLES2Program* program = Manager()->LoadProgram("empty", PROGRAM_INDEX_DYNAMIC, nullptr);
    ASSERT_NE(program, nullptr) << VantleShaderTest::FirstReport();
    // The entry is filed under "float" with type "highp". No uniform of that name exists in the
    // linked program, so its location is -1 and the odd entry does not stop the load.
    const Vantle::GLES2Uniform* uniform = program->FindUniform("float");
    ASSERT_NE(uniform, nullptr);
    EXPECT_STREQ(uniform->m_type._GetPtr(), "highp");
    EXPECT_EQ(uniform->m_location, -1);
}

} // namespace
