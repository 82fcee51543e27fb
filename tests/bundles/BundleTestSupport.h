#pragma once

#include "bundles/BundleManager.h"
#include "core/base/CriticalSection.h"
#include "core/base/Delegate.h"
#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "core/threads/AbstractGenericThread.h"
#include "gamecore/EntityRegistry.h"
#include "support/BoundedWait.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace BundleTestSupport
{

/// The main thread's deferred-call queue as the UI manager keeps it: any thread posts, the test
/// thread runs the calls when it pumps.
class CallQueue
{
public:
    void Post(Vantle::Delegate<void()> const& call)
    {
        Vantle::ScopedCriticalSection guard(m_lock);
        m_calls.push_back(call);
    }

    /// Runs the calls posted so far; how many ran.
    size_t Pump()
    {
        std::vector<Vantle::Delegate<void()>> calls;
        {
            Vantle::ScopedCriticalSection guard(m_lock);
            calls.swap(m_calls);
        }
        for (auto const& call : calls)
            call();
        return calls.size();
    }

    size_t GetPending()
    {
        Vantle::ScopedCriticalSection guard(m_lock);
        return m_calls.size();
    }

private:
    Vantle::CriticalSection m_lock;
    std::vector<Vantle::Delegate<void()>> m_calls;
};

/// A bundle folder on disk mounted in the file manager, the manager's deferred calls routed to a
/// queue the test pumps, and its problem reports recorded. The manager's tree is destroyed after
/// each test, so every test starts from an unloaded manager.
template <typename Base = ::testing::Test>
class BundleFixtureT : public Base
{
protected:
    static constexpr unsigned int kFileSystemId = 0xB0D1E5u;
    static constexpr int kFileSystemPriority = 2000;

    void SetUp() override
    {
        Base::SetUp();
        if (::testing::Test::IsSkipped())
            return;
        ASSERT_FALSE(m_folder.Path().empty());
        std::filesystem::create_directories(m_folder / "bundles");
        m_files = new Vantle::FileSystem_Direct();
        m_files->Initialise(m_folder.Path().c_str(), true);
        FileManager::GetInstance()->AddSystem(m_files, kFileSystemId, kFileSystemPriority);
        Manager()->SetInvokeLater([this](Vantle::Delegate<void()> const& call) { m_queue.Post(call); });
        Manager()->SetProblemReporter([this](char const* message) { m_reports.push_back(message); });
        m_mainThread = Vantle::AbstractGenericThread::GetCurrentThreadID();
    }

    void TearDown() override
    {
        if (m_files == nullptr)
        {
            Base::TearDown();
            return;
        }
        Manager()->Destroy();
        // Finish what the workers still post, then let go of the queue.
        VantleTestSupport::WaitUntil([this] { return m_queue.Pump() == 0 && m_queue.GetPending() == 0; },
                                     VantleTestSupport::kMustNotHappen);
        m_queue.Pump();
        // A placement that found its asset already referenced marks its reference for deletion;
        // the game's frame flushes that queue, the test's end must do it.
        Vantle::GameCore::Internal::FlushEntityDeleteQueue();
        Manager()->SetWorkGroup(nullptr);
        Manager()->SetInvokeLater(Vantle::Bundle::BundleManager::InvokeLaterHook());
        Manager()->SetProblemReporter(Vantle::Bundle::BundleManager::ProblemReporter());
        FileManager::GetInstance()->RemoveSystem(m_files);
        m_files = nullptr;
        Base::TearDown();
    }

    static Vantle::Bundle::BundleManager* Manager() { return Vantle::Bundle::BundleManager::GetInstance(); }

    /// Writes a file (folders made as needed) below the bundle folder.
    void WriteFile(std::string const& name, std::string const& text)
    {
        std::filesystem::path const path = m_folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    void WriteBinary(std::string const& name, unsigned char const* bytes, size_t size)
    {
        std::filesystem::path const path = m_folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(bytes), static_cast<std::streamsize>(size));
    }

    /// The bundle list naming the bundles in order.
    void WriteBundleList(std::vector<std::string> const& names)
    {
        std::string text = "<BundleManager>\n";
        for (auto const& name : names)
            text += "  <Bundle>" + name + "</Bundle>\n";
        WriteFile("bundles/bundlemanager.xml", text + "</BundleManager>\n");
    }

    /// A bundle file whose top entity is the bundle of that name, holding the given entity XML.
    void WriteBundle(std::string const& name, std::string const& content, bool loadOnStartup = false)
    {
        std::string text = "<BundleEntity id=\"" + name + "\">\n";
        if (loadOnStartup)
            text += "  <property name=\"Load On Startup\" data=\"true\" type=\"bool\"/>\n";
        WriteFile("bundles/" + name + ".xml", text + content + "</BundleEntity>\n");
    }

    /// Pumps the deferred calls until the condition holds; false when it never did.
    template <typename Condition>
    bool PumpUntil(Condition condition)
    {
        return VantleTestSupport::WaitUntil(
            [&]
            {
                m_queue.Pump();
                return condition();
            });
    }

    size_t CountReports(std::string const& text) const
    {
        size_t count = 0;
        for (auto const& report : m_reports)
            count += report == text ? 1 : 0;
        return count;
    }

    VantleTestSupport::TemporaryFolder m_folder{"vantle-bundles"};
    Vantle::FileSystem_Direct* m_files = nullptr;
    CallQueue m_queue;
    std::vector<std::string> m_reports;
    Vantle::AbstractGenericThread::ThreadID m_mainThread{};
};

typedef BundleFixtureT<> BundleFixture;

} // namespace BundleTestSupport
