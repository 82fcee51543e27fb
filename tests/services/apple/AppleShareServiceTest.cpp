/*
 * Shares text and pictures through the share service and checks what reaches the simulated system
 * and what the callback hears. A share that starts opens a sheet in m_system, which records its
 * content; the test closes it with FinishShare and the next frame reports the outcome. A share
 * that cannot start reports false within the call, with no frame needed. Pictures take a way
 * through a file in the engine cache, so that test sets up a cache folder first.
 */
#include "services/apple/AppleShareService.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "renderer/texturedata/TextureSource.h"
#include "services/apple/AppleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class AppleShareServiceTest : public AppleTestSupport::AppleTest
{
protected:
    // Starts the whole layer, so each test calls it once and keeps the pointer.
    Vantle::AppleShareService* Service()
    {
        Vantle::Provider_Apple* provider = Start();
        return provider != nullptr ? provider->GetShareService() : nullptr;
    }

    Vantle::Delegate1<void, bool> Recorder() { return [this](bool result) { m_results.push_back(result); }; }

    std::vector<bool> m_results;
};

TEST_F(AppleShareServiceTest, SharedTextIsRecordedAndItsOutcomeReportedOnce)
{
    Vantle::AppleShareService* service = Service();
    ASSERT_NE(nullptr, service);
    for (bool completed : {true, false})
    {
        m_results.clear();
        service->ShareText("Look at this", "Subject", nullptr, Recorder());
        ASSERT_TRUE(m_system.IsShareSheetOpen());
        // While the sheet is open a frame reports nothing; the outcome waits for FinishShare.
        Frame();
        EXPECT_TRUE(m_results.empty());
        ASSERT_TRUE(m_system.FinishShare(completed));
        Frame();
        // The second frame would show a callback that is called twice.
        Frame();
        EXPECT_EQ(std::vector<bool>({completed}), m_results);
    }
    // The system keeps the shares of both passes, the cancelled one included, since it records
    // them when the sheet opens.
    ASSERT_EQ(2u, m_system.GetShares().size());
    EXPECT_EQ("Look at this", m_system.GetShares()[0].m_text);
    EXPECT_EQ("Subject", m_system.GetShares()[0].m_subject);
    EXPECT_FALSE(m_system.GetShares()[0].m_hasImage);
}

TEST_F(AppleShareServiceTest, ShareThatCannotStartReportsFalseAtOnce)
{
    Vantle::AppleShareService* service = Service();
    ASSERT_NE(nullptr, service);
    // Three causes follow one another: no picture, no root view, sharing not available. Each adds
    // its false without a frame in between.
    service->ShareImage(Vantle::SmartPtr<Vantle::TextureSource>(), "text", "name", nullptr, Recorder());
    EXPECT_EQ(std::vector<bool>({false}), m_results);
    m_system.SetRootView(false, 0, 0);
    service->ShareText("text", "subject", nullptr, Recorder());
    EXPECT_EQ(std::vector<bool>({false, false}), m_results);
    // The root view is put back so that only the next setting can be what stops the share.
    m_system.SetRootView(true, 10, 10);
    m_system.SetCanShare(false);
    service->ShareText("text", "subject", nullptr, Recorder());
    EXPECT_EQ(std::vector<bool>({false, false, false}), m_results);
    EXPECT_TRUE(m_system.GetShares().empty());
}

TEST_F(AppleShareServiceTest, SharedPictureIsWrittenReadBackAndDeleted)
{
    namespace TI = Vantle::TextureInfo;
    VantleTestSupport::TemporaryFolder cacheFolder{"vantle-share-cache"};
    Vantle::FileSystem_Direct* cache = new Vantle::FileSystem_Direct();
    cache->Initialise(cacheFolder.Path().c_str(), false);
    // The picture is written to the engine cache, so the cache must be in place before ShareImage
    // is called.
    FileManager::GetInstance()->SetEngineCache(cache);
    Vantle::AppleShareService* service = Service();
    ASSERT_NE(nullptr, service);
    TI::DataInfo info;
    // Four channels of 8 bits make 4 bytes a pixel, so the 1 by 1 picture matches the four bytes
    // of the array below.
    info.pixelFormat = TI::PixelFormat({}, {}, {TI::ChannelDescription::CHANNEL_R, 8}, {TI::ChannelDescription::CHANNEL_G, 8},
                                       {TI::ChannelDescription::CHANNEL_B, 8}, {TI::ChannelDescription::CHANNEL_A, 8});
    info.width = 1;
    info.height = 1;
    const u8 pixel[4] = {10, 20, 30, 255};
    Vantle::SmartPtr<Vantle::TextureSource> image(new Vantle::MemoryBlockTextureSource(info, pixel, sizeof(pixel), "pixel"));

    service->ShareImage(image, "My score", "trophy", nullptr, Recorder());
    ASSERT_EQ(1u, m_system.GetShares().size());
    const Vantle::SimulatedSystemPlatform::Share& share = m_system.GetShares()[0];
    EXPECT_EQ("My score", share.m_text);
    EXPECT_EQ("trophy", share.m_subject);
    // The size is checked first because the next line reads the first four bytes. A PNG file
    // begins with the byte 0x89 and the letters PNG.
    ASSERT_GE(share.m_png.size(), 8u);
    EXPECT_EQ("\x89PNG", std::string(share.m_png.begin(), share.m_png.begin() + 4));
    // The file is already gone when ShareImage returns, while the sheet is still open; the system
    // holds the bytes it read. The name "trophy" becomes "trophy_share_image.png".
    EXPECT_FALSE(VantleTestSupport::FileExists(cacheFolder / "share_images/trophy_share_image.png"));
    EXPECT_TRUE(m_results.empty());

    // A name from text never leaves the folder.
    service->ShareImage(image, "text", "../escape", nullptr, Recorder());
    // The refusal comes at once and is the only result, because the first sheet is still open. The
    // share count stays at 1.
    EXPECT_EQ(std::vector<bool>({false}), m_results);
    EXPECT_EQ(1u, m_system.GetShares().size());
    // The FileManager instance is shared, so the cache over this temporary folder is taken out
    // again.
    FileManager::GetInstance()->SetEngineCache(nullptr);
}

TEST_F(AppleShareServiceTest, NewerShareReplacesTheCallbackOfTheOneBefore)
{
    Vantle::AppleShareService* service = Service();
    ASSERT_NE(nullptr, service);
    std::vector<bool> first;
    service->ShareText("one", "s", nullptr, [&first](bool result) { first.push_back(result); });
    service->ShareText("two", "s", nullptr, Recorder());
    ASSERT_TRUE(m_system.FinishShare(true));
    Frame();
    // The service keeps one callback at a time: the outcome goes to the second share's, and the
    // first is never told.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(std::vector<bool>({true}), m_results);
}

} // namespace
