/*
 * Drives a game object through its state changes, events and service callbacks and compares what
 * comes out with exact strings. The fakes stand at the far end of that path: a tag the game sends
 * passes through the service manager and its aggregate into a list the test reads back. The
 * service manager, event manager and timing are shared by the whole process, so what a test puts
 * there has to be taken out again before the next one. A service is registered inside the test
 * that needs it, which lets a test also run the game without one.
 */
#include "core/io/FileManager.h"
#include "core/runtime/AppEvents.h"
#include "core/runtime/Event.h"
#include "core/runtime/EventManager.h"
#include "core/runtime/Timing.h"
#include "game/app/Prototype.h"
#include "services/FakeServices.h"
#include "services/ServiceManager.h"
#include "services/aggregates/UserServiceAggregate.h"
#include "services/interfaces/IInventoryService.h"
#include "services/interfaces/IPushService.h"
#include "services/interfaces/IStoreItem.h"
#include "services/interfaces/ServiceAggregate.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

namespace GameCallbacksTestLocal
{

class FakePushService : public Vantle::IPushService
{
public:
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_TestPush"); }
    // Flattens a call into one string, so that a whole history compares as a list: key
    // "survival_played", value "true" and type "string" become "survival_played=true:string". None
    // of the three may be null, as they go straight into std::string.
    void SetTag(const char* key, const char* value, const char* type) override
    {
        m_tags.push_back(std::string(key) + "=" + value + ":" + type);
    }
    std::vector<std::string> m_tags;
};

class PushAggregate : public Vantle::ServiceAggregate<Vantle::IPushServiceAggregate>
{
};

// Answers with m_paid for the item "PreviousPaidUser" and 0 for other names, whoever the user is.
// A test changes m_paid between two calls to turn the player into a paying one.
class FakeInventoryService : public Vantle::IInventoryService
{
public:
    Vantle::AsciiString GetProviderName() const override { return Vantle::AsciiString("Provider_TestInventory"); }
    i32 GetItemQuantity(Vantle::IUser*, const char* item) override { return std::string(item) == "PreviousPaidUser" ? m_paid : 0; }
    i32 m_paid = 0;
};

class InventoryAggregate : public Vantle::ServiceAggregate<Vantle::IInventoryServiceAggregate>
{
};

// Keeps its own copy of the metadata; the pointer from GetMetadata is never null and holds as long
// as the item does. Missing metadata is therefore a JSON null value, not a null pointer.
class FakeStoreItem : public Vantle::IStoreItem
{
public:
    explicit FakeStoreItem(Json::Value const& metadata) : m_metadata(metadata) {}
    const char* GetId() const override { return "item.pack"; }
    const char* GetProductIdForStore(const char*) const override { return nullptr; }
    const char* GetName() const override { return "Prism Pack"; }
    const Json::Value* GetMetadata() const override { return &m_metadata; }

private:
    Json::Value m_metadata;
};

/// The game object with hand-registered services; nothing is loaded.
class GameCallbacksTest : public ::testing::Test
{
protected:
    // The fixture's members are built before this runs, so the game already exists when the
    // service manager is cleared.
    void SetUp() override { Vantle::ServiceManager::Destroy(); }

    void TearDown() override
    {
        // The game goes first, so its destructor runs before the service manager is destroyed.
        // Left to the fixture's own destruction it would come after.
        m_game.reset();
        Vantle::ServiceManager::Destroy();
        FileManager::GetInstance()->ClearSystems();
    }

    void AddPush() { Vantle::ServiceManager::GetInstance()->AddService<PushAggregate>(&m_push); }

    std::unique_ptr<Prototype> m_game{new Prototype()};
    FakePushService m_push;
};

TEST_F(GameCallbacksTest, TheFirstVisitToTheGadgetsIsToldOncePerUserData)
{
    AddPush();
    m_game->ChangeState(Vantle::AsciiString("gadgets"));
    m_game->ChangeState(Vantle::AsciiString("gadgets"));
    m_game->ChangeState(Vantle::AsciiString("weapons"));
    EXPECT_EQ((std::vector<std::string>{"gadget_selection_opened=true:string"}), m_push.m_tags);
    m_game->ReloadCurrentUserData();
    m_game->ChangeState(Vantle::AsciiString("gadgets"));
    EXPECT_EQ(2u, m_push.m_tags.size()) << "a reload of the user's data arms it again";
    EXPECT_EQ(5u, m_game->GetMenuEntryReason());
}

TEST_F(GameCallbacksTest, TheFirstSurvivalGameIsToldOncePerUserData)
{
    AddPush();
    Vantle::Event("survival_played").Trigger();
    Vantle::Event("survival_played").Trigger();
    EXPECT_EQ((std::vector<std::string>{"survival_played=true:string"}), m_push.m_tags);
    m_game->ReloadCurrentUserData();
    Vantle::Event("survival_played").Trigger();
    EXPECT_EQ(2u, m_push.m_tags.size()) << "a reload of the user's data arms it again";
    // The event is triggered once more after the destructor: a listener left behind would be
    // called on a dead object. The reset in TearDown then finds an empty pointer and does nothing.
    m_game.reset();
    Vantle::Event("survival_played").Trigger();
    EXPECT_EQ(2u, m_push.m_tags.size()) << "a game that is gone hears nothing";
}

TEST_F(GameCallbacksTest, GoingToTheBackgroundReportsTheWholeSecondsOfTheSession)
{
    // Serves as both the time source and the listener that notes the reported session time.
    struct Clock
    {
        u64 Now() { return m_nanoseconds; }
        void Heard(Vantle::Event const& event) { m_sessionTime.push_back(event.AsString("SESSION_TIME")._GetPtr()); }
        u64 m_nanoseconds = 5000000000ull;
        std::vector<std::string> m_sessionTime;
    } clock;
    Vantle::Timing::SetMachineClock(Vantle::Timing::MachineClock(&clock, &Clock::Now));
    Vantle::Timing::Init();
    Vantle::EventManager::ListenerDelegate const heard(&clock, &Clock::Heard);
    Vantle::EventManager::GetInstance()->AddListener("appInBackground", heard);
    // 12.9 seconds pass, starting from 5: the expected "12" shows the fraction is cut, as rounding
    // would give 13, and that the start is subtracted, as the bare clock would give 17.
    clock.m_nanoseconds += 12900000000ull;
    Vantle::AppEvents::GetInstance()->GetEnteredBackgroundList().Dispatch();
    // Listener and machine clock both point at the local object, so both are withdrawn before it
    // goes out of scope.
    Vantle::EventManager::GetInstance()->RemoveListener("appInBackground", heard);
    Vantle::Timing::SetMachineClock(Vantle::Timing::MachineClock());
    EXPECT_EQ((std::vector<std::string>{"12"}), clock.m_sessionTime);
}

TEST_F(GameCallbacksTest, WithoutAPushServiceTheTagIsSkippedQuietly)
{
    m_game->ChangeState(Vantle::AsciiString("gadgets"));
    AddPush();
    m_game->ChangeState(Vantle::AsciiString("gadgets"));
    EXPECT_TRUE(m_push.m_tags.empty()) << "the one chance was spent";
}

TEST_F(GameCallbacksTest, AStoreItemShowsItsTranslationOrElseItsOwnName)
{
    struct Case
    {
        Json::Value metadata;
        char const* shown;
    };
    Json::Value withoutReference(Json::objectValue);
    withoutReference["price"] = 3;
    Json::Value unknownReference(Json::objectValue);
    unknownReference["stringRef"] = "NO_SUCH_KEY";
    // Three ways to have no translation: no metadata at all, metadata without "stringRef", and a
    // reference to an unknown key. Each falls back to the item's own name.
    Case const cases[] = {
        {Json::Value(), "Prism Pack"},
        {withoutReference, "Prism Pack"},
        {unknownReference, "Prism Pack"},
    };
    for (Case const& c : cases)
    {
        FakeStoreItem item(c.metadata);
        EXPECT_EQ(c.shown, m_game->OnTranslateItemName(&item));
    }
    EXPECT_EQ("Unknown Item", m_game->OnTranslateItemName(nullptr));
}

TEST_F(GameCallbacksTest, APlayerWhoPaidBeforeSeesTheCrossPromotionSpaces)
{
    FakeInventoryService inventory;
    Vantle::ServiceManager::GetInstance()->AddService<InventoryAggregate>(&inventory);
    m_game->SetAdSpaces();
    EXPECT_STREQ("", m_game->GetAdSpaceMrect()._GetPtr());
    inventory.m_paid = 1;
    // The spaces are worked out during this call, so the new quantity needs a second one to show.
    m_game->SetAdSpaces();
    EXPECT_STREQ("CROSSPROMO_MRECT", m_game->GetAdSpaceMrect()._GetPtr());
    EXPECT_STREQ("NATIVE_XPROMO", m_game->GetAdSpaceNative()._GetPtr());
}

TEST_F(GameCallbacksTest, ASyncedUserPublishesTheNicknameUnlessFlagged)
{
    AddPush();
    ServicesTestSupport::FakeUser user("Wyrmslayer");
    m_game->UserSyncCallback(&user, nullptr);
    // A sync without a user must add no tag, hence the single entry expected below.
    m_game->UserSyncCallback(nullptr, nullptr);
    EXPECT_EQ((std::vector<std::string>{"user_nickname=Wyrmslayer:string"}), m_push.m_tags);
}

} // namespace GameCallbacksTestLocal
