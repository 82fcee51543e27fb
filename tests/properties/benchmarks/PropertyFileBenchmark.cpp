// Loading a property file of 10,000 values from its XML form and from its ".prop" form, with
// TinyXML's bare parse of the same XML text as the baseline.

#include "core/FileManager.h"
#include "core/FileSystem_Direct.h"
#include "core/FileTestSupport.h"
#include "core/StringHash.h"
#include "properties/GamePropertyContainer.h"
#include "properties/GamePropertyManager.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>

namespace PropertyFileBenchmarkLocal
{
const int kValueCount = 10000;
char const* const kXmlOnlyPath = "properties/values.xml";
char const* const kWithBinaryPath = "properties/valuesbin.xml";

std::string g_xmlText;

/// One value of each kind in turn, all removable so that every one is saved.
std::string MakeXml()
{
    std::string text = "<container id=\"values\">\n";
    char line[160];
    for (int index = 0; index < kValueCount; ++index)
    {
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
    text += "</container>\n";
    return text;
}

void LoadXml(benchmark::State& state)
{
    for (auto _ : state)
    {
        _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("values");
        root->LoadFromXml(kXmlOnlyPath);
        benchmark::DoNotOptimize(root->GetSize());
    }
}

void LoadBinary(benchmark::State& state)
{
    for (auto _ : state)
    {
        _GamePropertyPtr<GamePropertyContainer> root = GamePropertyContainer::NewContainer("values");
        root->LoadFromXml(kWithBinaryPath);
        benchmark::DoNotOptimize(root->GetSize());
    }
}

void TinyXmlBareParse(benchmark::State& state)
{
    for (auto _ : state)
    {
        TiXmlDocument document;
        document.Parse(g_xmlText.c_str());
        benchmark::DoNotOptimize(document.FirstChildElement());
    }
}

BENCHMARK(LoadXml)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(TinyXmlBareParse)->Unit(benchmark::kMillisecond);
} // namespace PropertyFileBenchmarkLocal

int main(int argc, char** argv)
{
    using namespace PropertyFileBenchmarkLocal;
    FileTestSupport::TempFolder folder;
    g_xmlText = MakeXml();
    FileTestSupport::WriteWholeFile(folder / kXmlOnlyPath, g_xmlText);
    FileTestSupport::WriteWholeFile(folder / kWithBinaryPath, g_xmlText);
    Vantle::FileSystem_Direct* system = new Vantle::FileSystem_Direct();
    system->Initialise(folder.Path().c_str(), false);
    FileManager::GetInstance()->AddSystem(system, Vantle::AsciiString("assets").Hash(), 0);
    GamePropertyManager::Init(false, folder.Path().c_str());

    _GamePropertyPtr<GamePropertyContainer> source = GamePropertyContainer::NewContainer("values");
    source->LoadFromXml(kWithBinaryPath);
    if (source->GetSize() != kValueCount)
    {
        std::fprintf(stderr, "properties_benchmarks: the generated file did not load\n");
        return 1;
    }
    source->SaveToBinary(kWithBinaryPath);
    source.Reset();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GamePropertyManager::Destroy();
    FileManager::GetInstance()->RemoveSystem(system);
    return 0;
}
