/*
 * Draws one posed arm twice, skinned once in a vertex shader and once by plain CPU arithmetic, and
 * compares the two pictures. The loaded file supplies welded vertices, indices and batches, and
 * the model instance supplies the pose whose render bones both paths read. A third picture of the
 * unposed arm proves that posing moves enough pixels for the comparison to mean something. The
 * pictures share one offscreen surface, so each must be read back before the next clear.
 */
#include "scene/skinned/SkinnedTestSupport.h"

#include "renderer/HeadlessGLContext.h"
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/GameSkinModel.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Vantle::AnimationPose;
using Vantle::AnimDataFile;
using Vantle::AsciiString;
using Vantle::GameSkinModel;
using Vantle::SkinModelFile;
using Vantle::SmartPtr;
typedef SkinModelFile::SkinModelFileMesh DrawnMesh;

const int kDrawWidth = 96;
const int kDrawHeight = 64;
// The view: x from -0.5 to 3.5 and y from -2 to 2 fill the surface.
const float kDrawViewScale[2] = {2.0f / 4.0f, 2.0f / 4.0f};
// Clip x is x * 0.5 - 0.75, so -0.5 lands on -1 and 3.5 on 1; y needs no offset because its range
// is centred on 0.
const float kDrawViewOffset[2] = {-0.75f, 0.0f};
// Must agree with the array size of u_palette in the shader, just as kDrawMaxInfluences must agree
// with the three components of a_bones and a_weights.
const int kDrawMaxPalette = 9;
const int kDrawMaxInfluences = 3;

// Skins on the GPU: each vertex names up to three palette slots with weights. Our matrices are
// row-major for row vectors; uploaded as they lie, GLSL reads them column-major, which is the
// transpose, so the column-vector product below is our row-vector one.
char const* const kSkinnedVertexShader = R"(
attribute vec3 a_position;
attribute vec3 a_bones;
attribute vec3 a_weights;
uniform mat4 u_palette[9];
uniform vec2 u_scale;
uniform vec2 u_offset;
void main()
{
    vec4 p = vec4(a_position, 1.0);
    vec4 skinned = a_weights.x * (u_palette[int(a_bones.x)] * p)
                 + a_weights.y * (u_palette[int(a_bones.y)] * p)
                 + a_weights.z * (u_palette[int(a_bones.z)] * p);
    gl_Position = vec4(skinned.xy * u_scale + u_offset, 0.0, 1.0);
}
)";

// Draws positions skinned beforehand on the CPU.
char const* const kPlainVertexShader = R"(
attribute vec3 a_position;
uniform vec2 u_scale;
uniform vec2 u_offset;
void main()
{
    gl_Position = vec4(a_position.xy * u_scale + u_offset, 0.0, 1.0);
}
)";

// Shared by both programs, so a difference between the pictures can come only from the vertex
// positions. GLSL ES has no default float precision in fragment shaders, hence the precision line.
char const* const kFragmentShader = R"(
precision mediump float;
uniform vec4 u_colour;
void main()
{
    gl_FragColor = u_colour;
}
)";

// A failed compile marks the test as failed but still returns the shader, so the caller goes on
// and the link check reports too.
GLuint CompileShader(GLenum type, char const* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    EXPECT_TRUE(compiled);
    return shader;
}

GLuint LinkProgram(char const* vertexSource, std::vector<char const*> const& attributes)
{
    GLuint program = glCreateProgram();
    glAttachShader(program, CompileShader(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, CompileShader(GL_FRAGMENT_SHADER, kFragmentShader));
    // Locations are bound before linking because a binding takes effect only at the next link.
    // Attribute i gets location i, which lets the draw methods use 0, 1 and 2 without asking the
    // program.
    for (std::size_t i = 0; i < attributes.size(); ++i)
    {
        glBindAttribLocation(program, GLuint(i), attributes[i]);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
    return program;
}

// The program must already be in use, since glUniform writes to the current one. The pixel
// counters look at red alone, so red has to stay well above their threshold of 128.
void SetView(GLuint program, float red)
{
    glUniform2f(glGetUniformLocation(program, "u_scale"), kDrawViewScale[0], kDrawViewScale[1]);
    glUniform2f(glGetUniformLocation(program, "u_offset"), kDrawViewOffset[0], kDrawViewOffset[1]);
    glUniform4f(glGetUniformLocation(program, "u_colour"), red, 1.0f, 1.0f, 1.0f);
}

// The simple CPU skinning of the reference: every index's vertex as the sum of its weighted
// influences, each through the render bone its palette slot names.
std::vector<float> SkinOnTheCpu(DrawnMesh const& mesh, AnimationPose const& pose)
{
    std::vector<float> positions;
    for (std::unique_ptr<Vantle::BoneBatch> const& batch : mesh.m_batches)
    {
        for (u32 i = batch->firstIndex; i < batch->firstIndex + batch->indexCount; ++i)
        {
            DrawnMesh::SkinModelVertex const& vertex = mesh.m_vertices[mesh.m_indices[i]];
            float out[3] = {0.0f, 0.0f, 0.0f};
            for (Vantle::BoneInfluence const& influence : vertex.influences)
            {
                // An influence names a slot of the batch's palette, and the palette gives the
                // render bone. Skipping that step would pick wrong matrices as soon as slots and
                // bones differ.
                _Matrix44<float> const& m = pose.m_renderBones[batch->palette[influence.bone]];
                for (int c = 0; c < 3; ++c)
                {
                    // Row vector times matrix with w = 1: rows 0 to 2 turn the position and row 3
                    // adds the translation, scaled by the weight like the rest.
                    out[c] += influence.weight * (vertex.position[0] * m.At(0, c) + vertex.position[1] * m.At(1, c)
                                                  + vertex.position[2] * m.At(2, c) + m.At(3, c));
                }
            }
            // One position per index, with shared vertices repeated, so DrawPlain can draw the
            // list without an index array.
            positions.insert(positions.end(), out, out + 3);
        }
    }
    return positions;
}

class SkinnedDrawGLTest : public VantleSkinnedTest::SkinnedFilesTest
{
protected:
    void SetUp() override
    {
        SkinnedFilesTest::SetUp();
        m_context = std::make_unique<VantleRendererTest::HeadlessGLContext>(kDrawWidth, kDrawHeight);
        if (!m_context->IsValid())
        {
            // The skip leaves SetUp and keeps the test body from running, so a machine without a
            // context reports a skip and not a failure.
            GTEST_SKIP() << "No headless OpenGL ES 2.0 context on this machine: " << m_context->GetError();
        }
    }

    void TearDown() override
    {
        // The context goes before the base class tears down, the reverse of the order in SetUp.
        m_context.reset();
        SkinnedFilesTest::TearDown();
    }

    std::vector<u8> ReadFrame()
    {
        // Four bytes a pixel. A row is 96 * 4 = 384 bytes, a multiple of the default pack
        // alignment of 4, so the rows lie without padding.
        std::vector<u8> pixels(std::size_t(kDrawWidth) * kDrawHeight * 4);
        glReadPixels(0, 0, kDrawWidth, kDrawHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static void Clear()
    {
        glViewport(0, 0, kDrawWidth, kDrawHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    /// Each batch with its palette of the pose's render bones; vertex attributes from the file's
    /// welded vertices, indices from its triangle list.
    void DrawOnTheGpu(SkinModelFile const& file, AnimationPose& pose)
    {
        GLuint const program = LinkProgram(kSkinnedVertexShader, {"a_position", "a_bones", "a_weights"});
        glUseProgram(program);
        SetView(program, 1.0f);
        for (u32 m = 0; m < file.GetMeshCount(); ++m)
        {
            DrawnMesh const& mesh = *file.GetMesh(m);
            std::vector<float> attributes;
            for (DrawnMesh::SkinModelVertex const& vertex : mesh.m_vertices)
            {
                // Unused slots keep bone 0 with weight 0. The shader always sums three terms, and
                // a zero weight removes such a term whatever matrix slot 0 holds.
                float bones[kDrawMaxInfluences] = {0.0f, 0.0f, 0.0f};
                float weights[kDrawMaxInfluences] = {0.0f, 0.0f, 0.0f};
                for (std::size_t k = 0; k < vertex.influences.size() && k < std::size_t(kDrawMaxInfluences); ++k)
                {
                    bones[k] = float(vertex.influences[k].bone);
                    weights[k] = vertex.influences[k].weight;
                }
                attributes.insert(attributes.end(), vertex.position, vertex.position + 3);
                attributes.insert(attributes.end(), bones, bones + kDrawMaxInfluences);
                attributes.insert(attributes.end(), weights, weights + kDrawMaxInfluences);
            }
            GLsizei const stride = GLsizei(9 * sizeof(float));
            for (GLuint a = 0; a < 3; ++a)
            {
                glEnableVertexAttribArray(a);
                // No buffer object is used: GL reads straight from the vector, at float offsets 0,
                // 3 and 6 of each nine-float vertex. The vector must be complete here and stay
                // alive until the draws below are issued.
                glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, stride, attributes.data() + 3 * a);
            }
            for (std::unique_ptr<Vantle::BoneBatch> const& batch : mesh.m_batches)
            {
                ASSERT_LE(batch->palette.size(), std::size_t(kDrawMaxPalette));
                // Refills m_subset with the render bones this palette names, in slot order, so it
                // has to run for each batch before the upload.
                pose.GenerateSubset(batch->palette);
                glUniformMatrix4fv(glGetUniformLocation(program, "u_palette"), GLsizei(pose.m_subset.size()), GL_FALSE,
                                   pose.m_subset[0].m);
                glDrawElements(GL_TRIANGLES, GLsizei(batch->indexCount), GL_UNSIGNED_SHORT,
                               mesh.m_indices.data() + batch->firstIndex);
            }
            // The pointers lead into a vector that dies with this pass of the loop, so the arrays
            // must not stay enabled beyond it.
            for (GLuint a = 0; a < 3; ++a)
            {
                glDisableVertexAttribArray(a);
            }
        }
        glDeleteProgram(program);
    }

    void DrawPlain(std::vector<float> const& positions)
    {
        GLuint const program = LinkProgram(kPlainVertexShader, {"a_position"});
        glUseProgram(program);
        SetView(program, 1.0f);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, positions.data());
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(positions.size() / 3));
        glDisableVertexAttribArray(0);
        glDeleteProgram(program);
    }

    std::unique_ptr<VantleRendererTest::HeadlessGLContext> m_context;
};

int CountLitPixels(std::vector<u8> const& pixels)
{
    int lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
    {
        // One byte in four is looked at, the red one: 255 where the arm was drawn, 0 on the
        // cleared background.
        lit += pixels[i] > 128 ? 1 : 0;
    }
    return lit;
}

// Both pictures must have the same size, because b is indexed by a's length.
int CountDifferentPixels(std::vector<u8> const& a, std::vector<u8> const& b)
{
    int different = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
    {
        different += std::abs(int(a[i]) - int(b[i])) > 128 ? 1 : 0;
    }
    return different;
}

TEST_F(SkinnedDrawGLTest, PosedModelOnTheGpuMatchesTheCpuSkinnedReference)
{
    SmartPtr<SkinModelFile> file = LoadArm();
    SmartPtr<AnimDataFile> wave = LoadArmAnimation("anims/wave.anim", 4, 0.6f);
    ASSERT_TRUE(file && wave);
    ASSERT_NE(nullptr, file->AddAnimationFromAnimDataFile(wave.Get(), false));
    SmartPtr<GameSkinModel> instance = file->CreateGameSkinModel();
    // Frame 1: the arm moved to x = 1, the hand turned 0.6 radians.
    instance->AddTime(1.0f / 60.0f);
    instance->BuildFinalPose();
    AnimationPose& pose = *instance->m_finalPose;
    // Both skinning paths read the render bones, so a pose without them would make the comparison
    // worthless.
    ASSERT_TRUE(pose.m_renderBuilt);

    Clear();
    DrawOnTheGpu(*file, pose);
    std::vector<u8> const gpu = ReadFrame();

    std::vector<float> reference;
    for (u32 m = 0; m < file->GetMeshCount(); ++m)
    {
        std::vector<float> const skinned = SkinOnTheCpu(*file->GetMesh(m), pose);
        reference.insert(reference.end(), skinned.begin(), skinned.end());
    }
    Clear();
    DrawPlain(reference);
    std::vector<u8> const cpu = ReadFrame();

    // The rest pose, for a picture that posing must change.
    std::vector<float> rest;
    for (u32 m = 0; m < file->GetMeshCount(); ++m)
    {
        DrawnMesh const& mesh = *file->GetMesh(m);
        for (u16 index : mesh.m_indices)
        {
            rest.insert(rest.end(), mesh.m_vertices[index].position, mesh.m_vertices[index].position + 3);
        }
    }
    Clear();
    DrawPlain(rest);
    std::vector<u8> const unposed = ReadFrame();
    // GL keeps an error until it is asked for, so this one check covers the calls of the three
    // pictures above.
    ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError());

    // A unit covers 24 by 16 pixels and the resting arm one square unit, about 384 pixels. With
    // that many lit, the two skinned pictures may differ in 7 pixels, while posing must change
    // more than 96.
    int const lit = CountLitPixels(cpu);
    EXPECT_GT(lit, 200);
    // Rasterising the same triangles from positions computed apart may move an edge pixel.
    EXPECT_LE(CountDifferentPixels(gpu, cpu), lit / 50) << "lit " << lit;
    EXPECT_GT(CountDifferentPixels(unposed, cpu), lit / 4);
}

} // namespace
