// Loading a static model of 100,000 triangles (five meshes, as the model tool splits it) beside a
// plain read of the same file into memory through the same file system. The "plainReads" counter
// is the load's time over the plain read's, both measured in the same iterations.

#include "core/io/File.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "scene/BinModelFile.h"
#include "support/TemporaryFolder.h"
#include "tools/common/ToolFiles.h"
#include "tools/modeltool/BinModelWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ModelLoadBenchmarkLocal
{
const u32 kTriangles = 100000;
const unsigned int kFileSystemId = 0xBE7D;
char const* const kModelName = "large.binmodel";

// A strip of triangles wound around a cylinder, with texture coordinates and vertex colours.
std::vector<u8> LargeModel()
{
    Vantle::ObjMeshReader::Mesh mesh;
    mesh.name = "hull";
    mesh.material = "hull";
    for (u32 t = 0; t < kTriangles; ++t)
    {
        for (u32 corner = 0; corner < 3; ++corner)
        {
            float const step = float(t + corner);
            float const angle = step * 0.01f;
            Vantle::ObjMeshReader::Vertex vertex = {{std::cos(angle), step * 0.001f, std::sin(angle), std::cos(angle), 0.0f,
                                                     std::sin(angle), angle, step * 0.5f, 1.0f, 0.5f, 0.25f, 1.0f}};
            mesh.vertices.push_back(vertex);
        }
    }
    std::vector<u8> bytes;
    std::string error;
    Vantle::BinModelWriter::Write({mesh}, Json::Value(Json::objectValue), bytes, error);
    return bytes;
}

// The model written to a temporary folder mounted on the file manager for the benchmark's run.
class ModelOnDisk
{
public:
    ModelOnDisk() : m_system(new Vantle::FileSystem_Direct())
    {
        std::string error;
        Vantle::ToolFiles::Write(m_folder / kModelName, LargeModel(), error);
        m_system->Initialise(m_folder.Path().c_str(), true);
        FileManager::GetInstance()->AddSystem(m_system, kFileSystemId, 0);
    }
    ~ModelOnDisk() { FileManager::GetInstance()->RemoveSystem(m_system); }

private:
    VantleTestSupport::TemporaryFolder m_folder;
    /// Owned by the file manager once added.
    Vantle::FileSystem_Direct* m_system;
};

double PlainReadSeconds()
{
    auto const start = std::chrono::steady_clock::now();
    Vantle::File file(kModelName, Vantle::FileOpenMode::FILEOPENMODE_READ);
    benchmark::DoNotOptimize(file.Load(nullptr, 0));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PlainRead(benchmark::State& state)
{
    ModelOnDisk const model;
    for (auto _ : state)
    {
        Vantle::File file(kModelName, Vantle::FileOpenMode::FILEOPENMODE_READ);
        benchmark::DoNotOptimize(file.Load(nullptr, 0));
        state.counters["bytes"] = double(file.Size());
    }
}
BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);

// Each iteration also times one plain read, outside the measured time, so both see the same
// machine load and the ratio holds on a busy machine too.
void LoadBinModel(benchmark::State& state)
{
    ModelOnDisk const model;
    PlainReadSeconds();
    double plainReads = 0.0;
    double loading = 0.0;
    u32 meshes = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        plainReads += PlainReadSeconds();
        state.ResumeTiming();
        auto const start = std::chrono::steady_clock::now();
        Vantle::SmartPtr<Vantle::BinModelFile> const file(Vantle::BinModelFile::LoadBinModelFile(Vantle::AsciiString(kModelName)));
        loading += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        meshes = file ? file->GetMeshCount() : 0;
    }
    state.counters["meshes"] = meshes;
    state.counters["plainReads"] = loading / plainReads;
}
BENCHMARK(LoadBinModel)->Unit(benchmark::kMillisecond);

} // namespace ModelLoadBenchmarkLocal

BENCHMARK_MAIN();
