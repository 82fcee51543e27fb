// Loading and saving an entity file of 10,000 entities (100 groups of 100, each with two
// properties and an event) next to TinyXML's bare parse of the same text, so the loader's and the
// writer's own costs show as their ratios to it.

#include "core/streams/XmlDocumentLoader.h"
#include "gamecore/EntityRegistry.h"
#include "gamecore/GameCoreEntity.h"
#include "gamecore/files/EntitySerializerXML.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <string>

namespace EntityFileBenchmarkLocal
{
using namespace Vantle;
using namespace Vantle::GameCore;

// 100 groups of 100 make 10,000 widgets; with the 100 group elements and the root, the text holds
// 10,101 entity elements.
const int kGroups = 100;
const int kEntitiesPerGroup = 100;

// Builds the text on the first call and returns the same string afterwards, so the three
// benchmarks work on identical input. They call it before their timed loops, which keeps the
// building out of the results.
std::string const& EntityFileText()
{
    static std::string s_text;
    if (!s_text.empty())
        return s_text;
    s_text = "<GameCoreEntity id=\"root\">\n";
    for (int group = 0; group < kGroups; ++group)
    {
        s_text += "  <GameCoreEntity id=\"g" + std::to_string(group) + "\">\n";
        for (int entity = 0; entity < kEntitiesPerGroup; ++entity)
        {
            // The ids e0 to e99 repeat in each group, so they are unique among siblings but not in
            // the file.
            s_text += "    <Widget id=\"e" + std::to_string(entity) + "\">"
                      "<property name=\"title\" data=\"entity " + std::to_string(entity) + "\"/>"
                      "<property name=\"speed\" data=\"1.5\" type=\"float\"/>"
                      "<event name=\"onTap\" value=\"open\"/></Widget>\n";
        }
        s_text += "  </GameCoreEntity>\n";
    }
    s_text += "</GameCoreEntity>\n";
    return s_text;
}

void BareParse(benchmark::State& state)
{
    std::string const& text = EntityFileText();
    for (auto _ : state)
    {
        // The document is a local of the loop body, so freeing its nodes is timed along with the
        // parse, as it also is in LoadEntityFile.
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.FirstChildElement());
    }
}
BENCHMARK(BareParse)->Unit(benchmark::kMillisecond);

void LoadEntityFile(benchmark::State& state)
{
    std::string const& text = EntityFileText();
    for (auto _ : state)
    {
        TiXmlDocument document;
        XmlDocumentLoader::LoadFromMemory(document, text.data(), static_cast<unsigned long>(text.size()));
        Serialization::EntitySerializerXML serializer;
        GameCoreEntity* root = serializer.LoadEntityFromXML(document.FirstChildElement());
        benchmark::DoNotOptimize(root);
        // Reading the counters and destroying the tree are kept out of the measured time. The
        // counters, expected to be 100 and 100, must be read before DestroyEntity, which ends the
        // life of the root.
        state.PauseTiming();
        state.counters["groups"] = root->GetChildCount();
        state.counters["per_group"] = root->GetFirstChild()->GetChildCount();
        DestroyEntity(root);
        state.ResumeTiming();
    }
}
BENCHMARK(LoadEntityFile)->Unit(benchmark::kMillisecond);

void SaveEntityFile(benchmark::State& state)
{
    std::string const& text = EntityFileText();
    TiXmlDocument document;
    // The tree is loaded once before the loop, so the iterations measure SaveToText alone. It is
    // destroyed after the last one.
    XmlDocumentLoader::LoadFromMemory(document, text.data(), static_cast<unsigned long>(text.size()));
    Serialization::EntitySerializerXML serializer;
    GameCoreEntity* root = serializer.LoadEntityFromXML(document.FirstChildElement());
    for (auto _ : state)
    {
        std::string const saved = serializer.SaveToText(root);
        benchmark::DoNotOptimize(saved.data());
        state.counters["bytes"] = static_cast<double>(saved.size());
    }
    DestroyEntity(root);
}
BENCHMARK(SaveEntityFile)->Unit(benchmark::kMillisecond);

} // namespace EntityFileBenchmarkLocal

BENCHMARK_MAIN();
