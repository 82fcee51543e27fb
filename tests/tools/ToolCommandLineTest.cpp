// Every data tool, run as the built program the way the build and a user run it: a mistake on the
// command line exits 2, and input the tool cannot read exits 1 with one line naming the file.
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The child is handed the test's own environment. POSIX leaves the declaration of environ to the
// program that uses it.
extern char** environ;

namespace
{
namespace ToolCommandLineTestLocal
{
using VantleTestSupport::TemporaryFolder;

// Stands for the file under test in a command's arguments.
char const* const kInput = "{input}";
// Stands for a fresh output path in the test's folder.
char const* const kOutput = "{output}";

struct ToolRun
{
    // Stays -1 when the tool could not be started or waited for, or was ended by a signal, so none
    // of these can pass for the exit codes 1 and 2 the tests expect.
    int code = -1;
    std::string err;
};

// A file that cannot be opened gives an empty string, which the tests' checks of the error text
// then turn into a failure. Binary mode and raw stream iterators keep the bytes as they are,
// whitespace and line ends included.
std::string ReadAll(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs the tool with its output and errors in files of the folder.
ToolRun RunTool(std::string const& tool, std::vector<std::string> const& args, TemporaryFolder const& folder)
{
    std::string const program = std::string(VANTLE_TOOLS_BIN_DIR) + "/" + tool;
    // The array only borrows the characters of program and args, so both must stay alive and
    // unchanged until the spawn below. The casts are there because posix_spawn takes pointers to
    // non-const char. It also takes no count, so the null pointer pushed last is what ends the
    // list.
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (std::string const& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Neither file name starts with "output", so Written does not mistake a tool's captured text
    // for a file the tool produced.
    std::string const outPath = folder / "stdout.txt";
    std::string const errPath = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens both files itself before the tool starts. Truncation matters because many
    // runs share one folder: without it, a shorter message would be followed by the end of an
    // earlier, longer one.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ToolRun run;
    pid_t child = 0;
    int const spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The status holds an exit code only when the child ended normally, hence WIFEXITED. The wait
    // also has to come before the error file is read, since until then the tool may still be
    // writing it.
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.code = WEXITSTATUS(status);
    run.err = ReadAll(errPath);
    return run;
}

// Replaces the first occurrence only and leaves text without the mark alone. With /t/output as the
// value, "{output}_header.str" becomes "/t/output_header.str".
void Replace(std::string& text, std::string const& mark, std::string const& value)
{
    std::size_t const at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), value);
}

// Works on its own copy of the arguments, because the commands come from static tables. Marks
// other than these two pass through untouched, which lets the wrong-kind test put in its mesh path
// afterwards.
std::vector<std::string> Fill(std::vector<std::string> args, std::string const& input, std::string const& output)
{
    for (std::string& arg : args)
    {
        Replace(arg, kInput, input);
        Replace(arg, kOutput, output);
    }
    return args;
}

// The files of the folder whose names start with the output's name.
std::vector<std::string> Written(TemporaryFolder const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder.Path()))
    {
        std::string const name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at position 0, so this is a prefix
        // test: it takes "output" and "output_header.str" but not "stdout.txt".
        if (name.rfind("output", 0) == 0)
            names.push_back(name);
    }
    return names;
}

// True when the first newline is also the last character: "a\n" passes (1 against 1), "a\nb\n"
// fails (1 against 3), and so does "a". The empty check must stay, since for an empty text size()
// - 1 wraps round to npos, which is just what find returns.
bool IsOneLine(std::string const& text)
{
    return !text.empty() && text.find('\n') == text.size() - 1;
}

// One row of the table that drives both the usage test and the input test, with marks standing in
// for the paths, which are known only once a test has its folder.
struct ToolCase
{
    char const* tool;
    // A command line the tool does not take (besides none at all).
    std::vector<std::string> badUsage;
    // Commands that read kInput; none for a tool that reads no file.
    std::vector<std::vector<std::string>> reads;
};

std::vector<ToolCase> const& Tools()
{
    // A mark may sit inside longer text, as in the "_header.str" argument, and may come twice:
    // both inputs of "skin" become the same file. tonetool has no reads, so the input test passes
    // it by.
    static std::vector<ToolCase> const tools = {
        {"atlastool", {"frobnicate"}, {{"dump", kInput}, {"pack", kOutput, kInput}}},
        {"fonttool", {"only-a-source.ttf"}, {{kInput, kOutput, "E000=A4"}}},
        {"lightmaptool", {"probe", kOutput}, {{"probe", kOutput, kInput, "upper", "16"}}},
        {"localetool", {kInput, kOutput, "--little-endian"}, {{kInput, kOutput}}},
        {"modeltool",
         {"frobnicate", "a", "b"},
         {{"model", kOutput, kInput}, {"skin", kOutput, kInput, kInput}, {"anim", kOutput, kInput}, {"dump", kInput}}},
        {"particletool", {"build", kOutput}, {{"build", kOutput, kInput}}},
        {"screentool",
         {"dump", kInput, "--primary", "nonesuch"},
         {{"dump", kInput}, {"compile", kInput, kOutput, "--ui", VANTLE_DATA_DIR "/ui"}}},
        {"stringtabletool", {kInput}, {{kInput, std::string(kOutput) + "_header.str"}}},
        {"texturetool", {"convert", kInput}, {{"dump", kInput}, {"convert", kInput, kOutput}}},
        {"tonetool", {"0.5"}, {}},
    };
    return tools;
}

std::string Describe(std::string const& tool, std::vector<std::string> const& args)
{
    std::string text = tool;
    for (std::string const& arg : args)
        text += " " + arg;
    return text;
}

TEST(ToolCommandLineTest, EveryToolAnswersABadCommandLineWithExitTwoAndOneLine)
{
    TemporaryFolder folder("tool-usage");
    for (ToolCase const& tool : Tools())
    {
        for (std::vector<std::string> const& command : {std::vector<std::string>(), tool.badUsage})
        {
            // The input path is filled in, but no such file is made. A tool that opened its input
            // before checking its command line would end with 1, as in the input test, instead of
            // 2.
            std::vector<std::string> const args = Fill(command, folder / "input", folder / "output");
            SCOPED_TRACE(Describe(tool.tool, args));
            ToolRun const run = RunTool(tool.tool, args, folder);
            EXPECT_EQ(2, run.code) << run.err;
            EXPECT_TRUE(IsOneLine(run.err)) << run.err;
            EXPECT_EQ(0u, run.err.rfind(std::string(tool.tool) + ": ", 0)) << run.err;
        }
    }
}

// Bytes no reader of the tools takes: not a picture, font, model, screen, texture or JSON text.
std::string const& Garbage()
{
    // The length is spelled out because the literal holds a zero byte, at which a string built
    // from the pointer alone would stop after 8 bytes. The 36 bytes and the 200 after them make an
    // input of 236.
    static std::string const bytes = std::string("\x89garbage\0\x01\x02\xff not a file of any kind\n", 36) +
                                     std::string(200, '\x5a');
    return bytes;
}

TEST(ToolCommandLineTest, EveryToolRefusesAMissingOrGarbageInputWithExitOneAndOneLineNamingIt)
{
    TemporaryFolder folder("tool-input");
    std::string const missing = folder / "missing.input";
    std::string const garbage = folder / "garbage.input";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a tool opens it.
    std::ofstream(garbage, std::ios::binary) << Garbage();
    std::string const output = folder / "output";
    struct Input
    {
        std::string path;
        // Text the message must contain. An empty reason is found at position 0 of any text, so
        // the garbage row leaves the wording to the tool, while the missing row insists on "no
        // such file".
        char const* reason;
    } const inputs[] = {{missing, "no such file"}, {garbage, ""}};
    for (ToolCase const& tool : Tools())
    {
        for (std::vector<std::string> const& command : tool.reads)
        {
            for (Input const& input : inputs)
            {
                std::vector<std::string> const args = Fill(command, input.path, output);
                SCOPED_TRACE(Describe(tool.tool, args));
                ToolRun const run = RunTool(tool.tool, args, folder);
                EXPECT_EQ(1, run.code) << run.err;
                EXPECT_TRUE(IsOneLine(run.err)) << run.err;
                EXPECT_EQ(0u, run.err.rfind(std::string(tool.tool) + ": " + input.path + ": ", 0)) << run.err;
                EXPECT_NE(std::string::npos, run.err.find(input.reason)) << run.err;
                // Nothing is written from input that was refused, not even a temporary file.
                EXPECT_EQ(std::vector<std::string>(), Written(folder));
            }
        }
    }
}

// Stands for a small OBJ mesh, one triangle named "cube" with the material "m".
char const* const kMesh = "{mesh}";
// The names must stay in step with the "cube" and "m" keys in the sources below. OBJ counts
// vertices from 1, so "f 1 2 3" uses the three "v" lines.
char const* const kMeshText = "o cube\nusemtl m\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

struct WrongTypeCase
{
    char const* tool;
    std::vector<std::string> command;
    // The source, with one value of a kind its key does not take.
    char const* json;
    // What follows "tool: SOURCE: ".
    char const* message;
};

std::vector<WrongTypeCase> const& WrongTypeCases()
{
    std::vector<std::string> const particle = {"build", kOutput, kInput};
    std::vector<std::string> const table = {kInput, std::string(kOutput) + "_header.str"};
    std::vector<std::string> const locale = {kInput, kOutput};
    // For model and skin the mesh comes first and is the same in each case. The JSON takes the
    // input mark, so its path is the one the message has to name.
    std::vector<std::string> const model = {"model", kOutput, kMesh, kInput};
    std::vector<std::string> const skin = {"skin", kOutput, kMesh, kInput};
    std::vector<std::string> const anim = {"anim", kOutput, kInput};
    std::vector<std::string> const probe = {"probe", kOutput, kInput, "upper", "16"};
    // What stands before the key follows how far the reader got. A wrong "rate" inside the emitter
    // named fire is reported with that emitter's name in front, while an emitter whose name is
    // itself 7 has none to show, so the message is just that "name" is not a string.
    static std::vector<WrongTypeCase> const cases = {
        {"particletool", particle,
         R"({"images": {"dot": {}}, "emitters": [{"name": "fire", "types": [{"image": "dot", "rate": "fast"}]}]})",
         "emitter \"fire\": \"rate\" is not a number"},
        {"particletool", particle,
         R"({"images": {"dot": {}}, "emitters": [{"name": "fire", "types": [{"image": "dot", "burst": -1}]}]})",
         "emitter \"fire\": \"burst\" is not a whole number of 0 or more"},
        {"particletool", particle,
         R"({"images": {"dot": {}}, "emitters": [{"name": "fire", "types": [{"image": 3}]}]})",
         "emitter \"fire\": \"image\" is not a string"},
        {"particletool", particle,
         R"({"images": {"dot": {}}, "emitters": [{"name": "fire", "seed": "x", "types": [{"image": "dot"}]}]})",
         "emitter \"fire\": \"seed\" is not a whole number of 0 or more"},
        {"particletool", particle,
         R"({"images": {"dot": {}}, "emitters": [{"name": "fire", "interpolation": 1, "types": [{"image": "dot"}]}]})",
         "emitter \"fire\": \"interpolation\" is not true or false"},
        {"particletool", particle, R"({"images": {"dot": {}}, "emitters": [{"name": 7}]})",
         "\"name\" is not a string"},
        {"particletool", particle, R"({"images": {"dot": {}}, "emitters": [3]})", "every emitter must be an object"},
        {"particletool", particle,
         R"({"images": {"dot": {}}, "emitters": [{"name": "fire", "types": ["dot"]}]})",
         "emitter \"fire\": every particle type must be an object"},
        {"particletool", particle, R"({"images": {"dot": {"size": "big"}}, "emitters": []})",
         "image \"dot\": \"size\" is not a whole number"},
        {"particletool", particle, R"({"images": {"dot": [16]}, "emitters": []})",
         "image \"dot\" must be an object"},
        {"stringtabletool", table, R"({"version": "3", "languages": [{"tag": "en", "strings": {}}]})",
         "\"version\" is not a whole number of 0 or more"},
        {"stringtabletool", table, R"({"version": -1, "languages": [{"tag": "en", "strings": {}}]})",
         "\"version\" is not a whole number of 0 or more"},
        {"stringtabletool", table, R"({"id": 5, "languages": [{"tag": "en", "strings": {}}]})",
         "\"id\" is not a string"},
        {"stringtabletool", table, R"({"languages": [{"tag": "en", "file": ["en"], "strings": {}}]})",
         "\"file\" is not a string"},
        {"stringtabletool", table, R"({"languages": ["en"]})",
         "every language needs a \"tag\" and a \"strings\" object"},
        {"stringtabletool", table, R"({"languages": [{"tag": "en", "strings": {"hello": 1}}]})",
         "the text of \"hello\" is not a string"},
        {"localetool", locale, R"({"likelySubtags": ["en"]})", "\"likelySubtags\" is not an object"},
        {"localetool", locale, R"({"likelySubtags": {"en": 5}})", "\"en\" is not a string"},
        {"localetool", locale, R"({"regions": {"US": -1}})",
         "region \"US\" needs two letters and a number below 65535"},
        {"localetool", locale, R"({"contains": {"001": "019"}})", "\"001\" is not an array of strings"},
        {"localetool", locale, R"({"contains": {"001": ["019", 2]}})", "\"001\" is not an array of strings"},
        {"localetool", locale, R"({"registry": {"Type": "language"}})", "\"registry\" is not an array"},
        {"localetool", locale, R"({"registry": [5]})", "every registry record must be an object"},
        {"localetool", locale, R"({"registry": [{"Type": 1}]})", "\"Type\" is not a string"},
        {"localetool", locale, R"({"registry": [{"Type": "language", "Subtag": {"a": "b"}}]})",
         "\"Subtag\" is not a string"},
        {"localetool", locale, R"({"registry": [{"Type": "language", "Description": ["a", 1]}]})",
         "\"Description\" is not an array of strings"},
        {"modeltool", model, R"({"meshes": {"cube": 5}})", "mesh \"cube\" must be an object"},
        {"modeltool", skin, R"({"meshes": {"cube": "x"}})", "mesh \"cube\" must be an object"},
        {"modeltool", model, R"({"materials": {"m": {"opacity": "full"}}})",
         "material \"m\": \"opacity\" needs a number"},
        {"modeltool", anim, R"({"materials": [5]})",
         "each material needs a \"name\" and as many \"frames\" as the others"},
        {"modeltool", anim, R"({"materials": [{"name": "m", "frames": 2}]})",
         "each material needs a \"name\" and as many \"frames\" as the others"},
        {"modeltool", anim, R"({"bones": [{"name": "a", "parent": ""}], "frames": [[{"rotation": "x"}]]})",
         "frame 0: \"rotation\" needs 4 numbers"},
        {"lightmaptool", probe, R"({"zenith": "blue"})", "\"zenith\" must be three numbers from 0 to 255"},
        {"lightmaptool", probe,
         R"({"zenith": [0, 0, 255], "horizon": [255, 255, 255], "ground": [0, 0, 0], "sun": "up"})",
         "\"sun\" must be an object with a direction, a colour and a sharpness"},
        {"lightmaptool", probe,
         R"({"zenith": [0, 0, 255], "horizon": [255, 255, 255], "ground": [0, 0, 0],
             "sun": {"direction": [0, 0, 1], "colour": [255, 255, 255], "sharpness": "high"}})",
         "the sun's \"sharpness\" must be a number of at least 1"},
    };
    return cases;
}

TEST(ToolCommandLineTest, AJsonSourceWithAValueOfTheWrongKindExitsOneWithOneLineNamingTheFileAndKey)
{
    TemporaryFolder folder("tool-wrong-type");
    std::string const input = folder / "source.json";
    std::string const mesh = folder / "cube.obj";
    std::ofstream(mesh, std::ios::binary) << kMeshText;
    for (WrongTypeCase const& c : WrongTypeCases())
    {
        std::ofstream(input, std::ios::binary | std::ios::trunc) << c.json;
        std::vector<std::string> args = Fill(c.command, input, folder / "output");
        for (std::string& arg : args)
            Replace(arg, kMesh, mesh);
        SCOPED_TRACE(Describe(c.tool, args) + " with " + c.json);
        ToolRun const run = RunTool(c.tool, args, folder);
        EXPECT_EQ(1, run.code) << run.err;
        // The whole error text is compared, so this also proves that it is one line with nothing
        // before or after it.
        EXPECT_EQ(std::string(c.tool) + ": " + input + ": " + c.message + "\n", run.err);
        // All cases share the folder, so a file left behind by one case also fails those after it:
        // the first failure is the one to look at.
        EXPECT_EQ(std::vector<std::string>(), Written(folder));
    }
}

} // namespace ToolCommandLineTestLocal
} // namespace
