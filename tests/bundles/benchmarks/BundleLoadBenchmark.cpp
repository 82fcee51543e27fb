// Loading one bundle of 500 small textures through the worker threads: with one worker and with
// four. Each iteration reads the bundle file, decodes every picture on the workers, takes the
// results over on the main thread and uploads them on the render context.

#include "bundles/BundleEntity.h"
#include "bundles/BundleManager.h"
#include "core/base/CriticalSection.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/threads/AbstractGenericThread.h"
#include "core/threads/WorkGroup.h"
#include "platform/linux/gl/HeadlessEGLContext.h"
#include "renderer/DisplayManager.h"
#include "renderer/texturedata/PNGWriter.h"
#include "support/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace Vantle;

constexpr int kTextureCount = 500;
constexpr int kTextureSide = 64;
constexpr unsigned int kFileSystemId = 0xBE7C4u;

/// The bundle folder, written once for all runs.
class BenchmarkBundle
{
public:
    BenchmarkBundle()
    {
        std::filesystem::create_directories(m_folder / "bundles");
        std::filesystem::create_directories(m_folder / "textures");
        std::string bundle = "<BundleEntity id=\"bench\">\n";
        // Four bytes per pixel: 64 * 64 * 4 = 16384.
        std::vector<unsigned char> pixels(kTextureSide * kTextureSide * 4);
        for (int index = 0; index < kTextureCount; ++index)
        {
            // The cast keeps the value modulo 256, so byte 0 is 13 in picture 1 and 4 in picture
            // 20 (260 - 256). The pattern repeats after 256 pictures, but each has its own file
            // name and so its own asset.
            for (size_t byte = 0; byte < pixels.size(); ++byte)
                pixels[byte] = static_cast<unsigned char>(byte * 7 + index * 13);
            std::vector<u8> png;
            EncodePNG(pixels.data(), kTextureSide, kTextureSide, true, png);
            std::string const name = "textures/t" + std::to_string(index) + ".png";
            // The temporary stream closes at the end of the statement, so the file is complete
            // before anything reads it.
            std::ofstream(m_folder / name, std::ios::binary)
                .write(reinterpret_cast<char const*>(png.data()), static_cast<std::streamsize>(png.size()));
            bundle += "  <BundleTextureReference id=\"t" + std::to_string(index) +
                      "\"><property name=\"TextureName\" data=\"" + name + "\" type=\"string\"/></BundleTextureReference>\n";
        }
        std::ofstream(m_folder / "bundles/bench.xml") << bundle << "</BundleEntity>\n";
        m_files = new FileSystem_Direct();
        m_files->Initialise(m_folder.Path().c_str(), true);
        FileManager::GetInstance()->AddSystem(m_files, kFileSystemId, 100);
    }

private:
    VantleTestSupport::TemporaryFolder m_folder{"vantle-bundle-bench"};
    FileSystem_Direct* m_files = nullptr;
};

/// The main thread's deferred calls.
class CallQueue
{
public:
    void Post(Delegate<void()> const& call)
    {
        ScopedCriticalSection guard(m_lock);
        m_calls.push_back(call);
    }
    // Takes the calls out under the lock and runs them after releasing it. A call that posts
    // another therefore does not change the vector being walked; the new one waits for the next
    // Pump.
    void Pump()
    {
        std::vector<Delegate<void()>> calls;
        {
            ScopedCriticalSection guard(m_lock);
            calls.swap(m_calls);
        }
        for (auto const& call : calls)
            call();
    }

private:
    CriticalSection m_lock;
    std::vector<Delegate<void()>> m_calls;
};

void BM_LoadBundleOfSmallTextures(benchmark::State& state)
{
    // Built on the first entry and reused by later runs, outside the timed loop.
    static BenchmarkBundle s_bundle;
    HeadlessEGLContext context(16, 16);
    if (!context.IsValid())
    {
        state.SkipWithError(context.GetError().c_str());
        return;
    }
    // Makes this thread the render thread, so the RunPendingAsyncCalls calls below do the GL work
    // here, where the context was created.
    DisplayManager::SetRenderThreadID(AbstractGenericThread::GetCurrentThreadID());
    WorkGroup group;
    // The benchmark argument is the number of workers, 1 or 4.
    for (int index = 0; index < state.range(0); ++index)
        group.AllocateThread(index);
    CallQueue queue;
    Bundle::BundleManager* manager = Bundle::BundleManager::GetInstance();
    manager->SetWorkGroup(&group);
    manager->SetInvokeLater([&queue](Delegate<void()> const& call) { queue.Post(call); });
    // Adds up over all iterations of a run. A value other than 0 means some loads failed and the
    // time does not cover the full work.
    int failures = 0;
    manager->SetProblemReporter([&failures](char const*) { ++failures; });

    for (auto _ : state)
    {
        // Needed in each iteration, since the previous one ended by destroying the manager's tree.
        manager->LoadBundleManager();
        Bundle::BundleEntity* bundle = manager->LoadOrCreateBundle(AsciiString("bench"), true);
        bundle->LoadContent();
        // Workers post their results to the queue, so the bundle can finish only while this loop
        // keeps pumping. It spins without sleeping, which keeps sleep intervals out of the
        // measured time.
        do
        {
            queue.Pump();
            manager->Update(0.0f);
        } while (!bundle->IsContentLoaded());
        // Uploads the decoded textures while the clock still runs.
        DisplayManager::GetInstance()->RunPendingAsyncCalls();
        state.PauseTiming();
        // Empties the manager untimed, so the next iteration loads every texture again. The queue
        // and the render calls are then drained to finish work the teardown left behind.
        manager->Destroy();
        queue.Pump();
        DisplayManager::GetInstance()->RunPendingAsyncCalls();
        state.ResumeTiming();
    }
    state.counters["textures"] = kTextureCount;
    state.counters["failures"] = failures;
    // The group is local to this function, so the manager must let go of it before it is
    // destroyed.
    manager->SetWorkGroup(nullptr);
}

// Decoding happens on other threads, so wall-clock time is what shows the gain from more workers;
// the main thread's CPU time would not.
BENCHMARK(BM_LoadBundleOfSmallTextures)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
