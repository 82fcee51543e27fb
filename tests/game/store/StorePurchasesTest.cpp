/*
 * Follows real-money purchases from the buy call to the saved delivery, over a simulated store.
 * Buy asks for a payment, frames carry the answer through the service's delegate to
 * StorePurchases, which credits the inventory and saves through the host; the transaction is
 * finished only after a successful save. The store's queue and save.xml carry state from one start
 * to the next, and the tests restart the game, or kill it in a child process, to check that a
 * payment is credited once. StartGame has to run before a test uses the store, the wallet or the
 * purchases.
 */
#include "game/store/StorePurchases.h"

#include "game/store/Inventory.h"

#include "StoreTestSupport.h"
#include "core/io/FileSystem_Direct.h"
#include "services/apple/AppleTestSupport.h"
#include "services/apple/ApplePurchaseService.h"
#include "services/interfaces/IPurchaseRequest.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace
{
namespace StorePurchasesTestLocal
{
using StoreTestSupport::RecordingHost;

// Has no pricing: the item is unlocked by the "doubler" pack below.
char const kItems[] = R"({"data": [{"referenceId": "Doubler", "itemMaxQty": 1}]})";
// Packs either give prisms or name an item. "broken" does neither, and StartGame still expects
// LoadPacks to succeed with it in the list.
char const kSettings[] = R"({"data": {"PrismToMoney": {"ConversionRate": 1000}, "StorePacks": [
    {"productId": "gems.small", "prisms": 20},
    {"productId": "gems.large", "prisms": 550},
    {"productId": "doubler", "item": "Doubler"},
    {"productId": "broken"}
]}})";
// Has to match the prisms of "gems.small" above.
int const kSmallPack = 20;

/// The game's side of real-money purchases as one start of the game sets it up: the platform
/// provider over the simulated store, a wallet read from the save file, and the purchases with
/// the provider's transaction delegate.
class StorePurchasesTest : public AppleTestSupport::AppleTest
{
protected:
    // Both files have to exist before StartGame, which reads the catalogue and the packs through
    // m_offlineFiles.
    void SetUp() override
    {
        AppleTest::SetUp();
        VantleTestSupport::WriteFile(m_offline / Inventory::kItemsFile, kItems);
        VantleTestSupport::WriteFile(m_offline / Inventory::kSettingsFile, kSettings);
        m_offlineSystem.Initialise((m_offline.Path() + "/").c_str(), true);
        m_offlineFiles.m_fileSystem = &m_offlineSystem;
    }

    void TearDown() override
    {
        // The game's objects go first, while what the base set up is still there.
        StopGame();
        AppleTest::TearDown();
    }

    /// One start: the store reads its queue afresh, the wallet its save file.
    void StartGame()
    {
        // Makes a second call a restart. On the first call the pointers are null and the resets do
        // nothing.
        StopGame();
        MakeStore();
        ASSERT_NE(nullptr, Start());
        m_inventory.reset(new Inventory());
        m_inventory->SetFileSystem(m_offlineFiles);
        // The catalogue comes before Load, because saved owned counts are read into items that
        // already exist.
        m_inventory->InitInventoryDataFromJson();
        m_host.reset(new RecordingHost(*m_inventory, m_save / "save.xml"));
        // The result is ignored on purpose: a first start has no save file and keeps an empty
        // wallet.
        m_host->Load();
        m_purchases.reset(new StorePurchases(m_inventory.get()));
        ASSERT_TRUE(m_purchases->LoadPacks(m_offlineFiles));
        Vantle::ApplePurchaseService* service = Provider()->GetPurchaseService();
        ASSERT_NE(nullptr, service);
        // Set last, so that a transaction still in the store's queue meets a loaded wallet and
        // known packs.
        service->SetTransactionDelegate(
            Vantle::ApplePurchaseService::TransactionDelegate(m_purchases.get(), &StorePurchases::OnTransaction));
    }

    void StopGame()
    {
        // The service's delegate points at m_purchases, so the services go first. The host's
        // destructor calls into the inventory, so the inventory goes last.
        Vantle::ServiceManager::Destroy();
        m_purchases.reset();
        m_host.reset();
        m_inventory.reset();
    }

    /// Frames until the store has nothing left to tell.
    void Frames()
    {
        // A fixed number of frames, not a look at the store's queue: an exchange that takes longer
        // needs a higher count.
        for (int i = 0; i < 4; ++i)
        {
            Frame();
        }
    }

    /// Runs `steps` in a child process that ends abruptly where they stop; true when the child
    /// ended as the steps meant it to.
    template <typename Steps>
    bool RunAndKill(Steps steps)
    {
        // The child works on a copy of this process's memory, so only what it writes to disk
        // reaches the parent. Leaving through _exit runs no destructors, which keeps the child
        // from removing the temporary folders the parent still uses.
        pid_t const child = ::fork();
        if (child == 0)
        {
            steps();
            // The steps end the process themselves; reaching here is a failure of the setup.
            ::_exit(2);
        }
        int status = 0;
        // Only exit code 0 counts. A failed fork, a death by signal, the 2 above and the codes the
        // steps use for their own failures all give false.
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    VantleTestSupport::TemporaryFolder m_offline{"vantle-store-offline"};
    Vantle::FileSystem_Direct m_offlineSystem;
    Vantle::IFileSystemReference m_offlineFiles;
    // Declared in the order of their dependence, so that implicit destruction also runs from the
    // purchases back to the inventory.
    std::unique_ptr<Inventory> m_inventory;
    std::unique_ptr<RecordingHost> m_host;
    std::unique_ptr<StorePurchases> m_purchases;
};

TEST_F(StorePurchasesTest, ApprovedPackIsDeliveredSavedAndFinished)
{
    StartGame();
    ASSERT_TRUE(m_purchases->Buy("gems.small"));
    EXPECT_FALSE(m_purchases->Buy("gems.large")) << "one purchase at a time";
    // The request has to reach the store before there is a payment to approve.
    Frames();
    ASSERT_TRUE(m_store->ApprovePayment());
    Frames();
    EXPECT_FALSE(m_purchases->IsPurchaseInFlight());
    EXPECT_EQ(static_cast<unsigned long long>(kSmallPack), m_inventory->GetCurrentPremium());
    EXPECT_TRUE(m_store->GetTransactions().empty()) << "finished once delivered";
    // The restart builds a new wallet, so 20 can only come from the file; 40 would mean a second
    // delivery.
    StartGame();
    EXPECT_EQ(static_cast<unsigned long long>(kSmallPack), m_inventory->GetCurrentPremium()) << "kept in the save";
}

// Covers both ways to fail: refused by Buy before the store is asked, and failed by the store
// afterwards. Neither may touch the balance or cause a save.
TEST_F(StorePurchasesTest, RefusedOrFailedPurchasesGiveNothing)
{
    StartGame();
    EXPECT_FALSE(m_purchases->Buy("unknown.product"));
    EXPECT_FALSE(m_purchases->Buy("")) << "not a pack";
    ASSERT_TRUE(m_purchases->Buy("gems.small"));
    Frames();
    ASSERT_TRUE(m_store->FailPayment());
    Frames();
    EXPECT_FALSE(m_purchases->IsPurchaseInFlight());
    EXPECT_EQ(0u, m_inventory->GetCurrentPremium());
    EXPECT_EQ(0, m_host->m_saves);
}

// After payment, the store holds the transaction and no save exists, so the next start has to
// deliver. After the save, the file already holds the prisms and the transaction id while the
// store still has the transaction open, so the next start must finish it without paying again.
TEST_F(StorePurchasesTest, PaidPurchaseSurvivesAKillAndIsDeliveredExactlyOnce)
{
    enum KillPoint
    {
        KILL_AFTER_PAYMENT,
        KILL_AFTER_SAVE_BEFORE_FINISH,
    };
    for (KillPoint const point : {KILL_AFTER_PAYMENT, KILL_AFTER_SAVE_BEFORE_FINISH})
    {
        SCOPED_TRACE(point == KILL_AFTER_PAYMENT ? "after payment" : "after save, before finish");
        StopGame();
        // Without this the second round would begin with the 20 prisms of the first and end at 40.
        std::remove((m_save / "save.xml").c_str());
        ASSERT_TRUE(RunAndKill([&] {
            StartGame();
            if (!m_purchases->Buy("gems.small"))
            {
                ::_exit(3);
            }
            Frames();
            if (!m_store->ApprovePayment())
            {
                ::_exit(4);
            }
            if (point == KILL_AFTER_PAYMENT)
            {
                ::_exit(0);
            }
            // The host calls this once the file is written but before SaveGame returns, so the
            // purchases never learn of the success and cannot finish the transaction.
            m_host->m_afterSave = [] { ::_exit(0); };
            Frames();
        }));
        StartGame();
        Frames();
        EXPECT_EQ(static_cast<unsigned long long>(kSmallPack), m_inventory->GetCurrentPremium());
        EXPECT_TRUE(m_store->GetTransactions().empty());
        // And again: the delivery is not repeated by a further start.
        StartGame();
        Frames();
        EXPECT_EQ(static_cast<unsigned long long>(kSmallPack), m_inventory->GetCurrentPremium());
    }
}

TEST_F(StorePurchasesTest, UnsavedDeliveryKeepsTheTransactionOpen)
{
    StartGame();
    // The folder does not exist, so the write fails and SaveGame returns false.
    m_host->m_savePath = m_save / "missing-folder/save.xml";
    ASSERT_TRUE(m_purchases->Buy("gems.small"));
    Frames();
    ASSERT_TRUE(m_store->ApprovePayment());
    Frames();
    EXPECT_EQ(static_cast<unsigned long long>(kSmallPack), m_inventory->GetCurrentPremium());
    EXPECT_EQ(1u, m_store->GetTransactions().size()) << "the store tells it again at the next start";
    // The unsaved 20 prisms vanish with the old inventory, and the new host has the usual path
    // again. The repeated delivery therefore ends at 20, not 40, and can now be finished.
    StartGame();
    Frames();
    EXPECT_EQ(static_cast<unsigned long long>(kSmallPack), m_inventory->GetCurrentPremium());
    EXPECT_TRUE(m_store->GetTransactions().empty());
}

TEST_F(StorePurchasesTest, RestoreUnlocksOwnedItemsAgainButNeverGivesPrisms)
{
    StartGame();
    ASSERT_TRUE(m_purchases->Buy("doubler"));
    Frames();
    ASSERT_TRUE(m_store->ApprovePayment());
    Frames();
    InventoryItem* doubler = m_inventory->GetItem(Vantle::AsciiString("Doubler"));
    ASSERT_NE(nullptr, doubler);
    EXPECT_EQ(1, doubler->GetNumberOwned());
    // A new device: no save file.
    std::remove((m_save / "save.xml").c_str());
    StartGame();
    // Looked up again because StartGame replaced the inventory, and the earlier pointer went with
    // it.
    doubler = m_inventory->GetItem(Vantle::AsciiString("Doubler"));
    EXPECT_EQ(0, doubler->GetNumberOwned());
    // Counted as well as stored, so that a second call of the completion would show.
    int restores = 0;
    bool restored = false;
    ASSERT_TRUE(m_purchases->Restore([&](bool succeeded) {
        ++restores;
        restored = succeeded;
    }));
    Frames();
    EXPECT_EQ(1, restores);
    EXPECT_TRUE(restored);
    EXPECT_EQ(1, doubler->GetNumberOwned());
    EXPECT_TRUE(m_store->GetTransactions().empty());
    // A restored transaction of a pack gives no prisms.
    m_purchases->OnTransaction(Vantle::IPurchaseRequest::PURCHASESTATUS_RESTORED, "gems.large", "restored-1");
    EXPECT_EQ(0u, m_inventory->GetCurrentPremium());
    // The transaction is recorded as handled although it gave nothing.
    EXPECT_TRUE(m_inventory->IsTransactionDelivered("restored-1"));
}

TEST_F(StorePurchasesTest, UnknownProductsStayUnfinishedForALaterVersion)
{
    StartGame();
    m_purchases->OnTransaction(Vantle::IPurchaseRequest::PURCHASESTATUS_PURCHASED, "from.a.later.version", "t-9");
    // Marking it as delivered would make a later version that knows the product skip a purchase
    // already paid for.
    EXPECT_FALSE(m_inventory->IsTransactionDelivered("t-9"));
    EXPECT_EQ(0, m_host->m_saves);
}

} // namespace StorePurchasesTestLocal
} // namespace
