// Loading a property file of 10,000 values from its XML form and from its ".prop" form, with
// TinyXML's bare parse of the same XML text as the baseline. The argument is the number of
// values per container: 10,000 is one flat container, 100 spreads them over 100 containers.

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/text/StringHash.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <map>
#include <string>

namespace PropertyFileBenchmarkLocal
{
const int kValueCount = 10000;
const int kFlat = 10000;
const int kNested = 100;

std::string XmlOnlyPath(int perContainer)
{
    return "properties/values" + std::to_string(perContainer) + ".xml";
}

std::string WithBinaryPath(int perContainer)
{
    return "properties/valuesbin" + std::to_string(perContainer) + ".xml";
}

std::map<int, std::string> g_xmlTexts;

/// One value of each kind in turn, all removable so that every one is saved; a new container
/// starts every `perContainer` values.
std::string MakeXml(int perContainer)
{
    bool const nested = perContainer < kValueCount;
    std::string text = "<container id=\"values\">\n";
    char line[160];
    for (int index = 0; index < kValueCount; ++index)
    {
        if (nested && index % perContainer == 0)
        {
            if (index > 0)
            {
                text += "</container>\n";
            }
            text += "<container id=\"group" + std::to_string(index / perContainer) + "\" removable=\"true\">\n";
        }
        switch (index % 5)
        {
        case 0:
            std::snprintf(line, sizeof(line), "    <int id=\"v%d\" removable=\"true\" value=\"%d\"/>\n", index, index * 7);
            break;
        case 1:
            std::snprintf(line, sizeof(line), "    <float id=\"v%d\" removable=\"true\" value=\"%d.25\"/>\n", index, index);
            break;
        case 2:
            std::snprintf(line, sizeof(line), "    <string id=\"v%d\" removable=\"true\" value=\"name%d\"/>\n", index, index);
            break;
        case 3:
            std::snprintf(line, sizeof(line), "    <vector3 id=\"v%d\" removable=\"true\" value=\"1.5,%d,-2\"/>\n", index,
                          index);
            break;
        default:
            std::snprintf(line, sizeof(line), "    <Colour id=\"v%d\" removable=\"true\" value=\"%d,128,0,255\"/>\n",
                          index, index % 256);
            break;
        }
        text += line;
    }
    if (nested)
    {
        text += "</container>\n";
    }
    text += "</container>\n";
    return text;
}

void LoadXml(benchmark::State& state)
{
    for (auto _ : state)
    {
        _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("values");
        root->LoadFromXml(XmlOnlyPath(static_cast<int>(state.range(0))).c_str());
        benchmark::DoNotOptimize(root->GetSize());
    }
}

void LoadBinary(benchmark::State& state)
{
    for (auto _ : state)
    {
        _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("values");
        root->LoadFromXml(WithBinaryPath(static_cast<int>(state.range(0))).c_str());
        benchmark::DoNotOptimize(root->GetSize());
    }
}

void TinyXmlBareParse(benchmark::State& state)
{
    for (auto _ : state)
    {
        TiXmlDocument document;
        document.Parse(g_xmlTexts[static_cast<int>(state.range(0))].c_str());
        benchmark::DoNotOptimize(document.FirstChildElement());
    }
}

BENCHMARK(LoadXml)->Arg(kFlat)->Arg(kNested)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadBinary)->Arg(kFlat)->Arg(kNested)->Unit(benchmark::kMillisecond);
BENCHMARK(TinyXmlBareParse)->Arg(kFlat)->Arg(kNested)->Unit(benchmark::kMillisecond);
} // namespace PropertyFileBenchmarkLocal

int main(int argc, char** argv)
{
    using namespace PropertyFileBenchmarkLocal;
    VantleTestSupport::TemporaryFolder folder;
    Vantle::FileSystem_Direct* system = new Vantle::FileSystem_Direct();
    system->Initialise(folder.Path().c_str(), false);
    FileManager::GetInstance()->AddSystem(system, Vantle::AsciiString("assets").Hash(), 0);
    GamePropertyManager::Init(false, folder.Path().c_str());

    for (int perContainer : {kFlat, kNested})
    {
        std::string const& text = g_xmlTexts[perContainer] = MakeXml(perContainer);
        VantleTestSupport::WriteFile(folder / XmlOnlyPath(perContainer), text);
        VantleTestSupport::WriteFile(folder / WithBinaryPath(perContainer), text);
        _GamePropertyPtr<GamePropertyContainer> source = GamePropertyContainer::NewContainer("values");
        source->LoadFromXml(WithBinaryPath(perContainer).c_str());
        int const expected = perContainer == kFlat ? kValueCount : kValueCount / perContainer;
        if (source->GetSize() != expected)
        {
            std::fprintf(stderr, "properties_benchmarks: the generated file did not load\n");
            return 1;
        }
        source->SaveToBinary(WithBinaryPath(perContainer).c_str());
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GamePropertyManager::Destroy();
    FileManager::GetInstance()->RemoveSystem(system);
    return 0;
}
