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
    int code = -1;
    std::string err;
};

std::string ReadAll(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs the tool with its output and errors in files of the folder.
ToolRun RunTool(std::string const& tool, std::vector<std::string> const& args, TemporaryFolder const& folder)
{
    std::string const program = std::string(VANTLE_TOOLS_BIN_DIR) + "/" + tool;
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (std::string const& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::string const outPath = folder / "stdout.txt";
    std::string const errPath = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ToolRun run;
    pid_t child = 0;
    int const spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.code = WEXITSTATUS(status);
    run.err = ReadAll(errPath);
    return run;
}

void Replace(std::string& text, std::string const& mark, std::string const& value)
{
    std::size_t const at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), value);
}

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
        if (name.rfind("output", 0) == 0)
            names.push_back(name);
    }
    return names;
}

bool IsOneLine(std::string const& text)
{
    return !text.empty() && text.find('\n') == text.size() - 1;
}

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
    static std::string const bytes = std::string("\x89garbage\0\x01\x02\xff not a file of any kind\n", 36) +
                                     std::string(200, '\x5a');
    return bytes;
}

TEST(ToolCommandLineTest, EveryToolRefusesAMissingOrGarbageInputWithExitOneAndOneLineNamingIt)
{
    TemporaryFolder folder("tool-input");
    std::string const missing = folder / "missing.input";
    std::string const garbage = folder / "garbage.input";
    std::ofstream(garbage, std::ios::binary) << Garbage();
    std::string const output = folder / "output";
    struct Input
    {
        std::string path;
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

} // namespace ToolCommandLineTestLocal
} // namespace
