/*
 * Checks how the version service reacts to menu, in-game and foreground events for update states 0
 * to 3. Start stores the state in the device settings, brings up the manager with a fake user
 * service beside the default provider, and ties the service's clock to m_now. A test then triggers
 * events by hand and reads the outcome from the dialog manager, the availability of the fake
 * service and the recorded URLs. Time passes when a test changes m_now, and dialog answers arrive
 * when a test calls Press, so nothing here waits.
 */
#include "core/device/Dialog.h"
#include "core/device/UserDeviceSettings.h"
#include "core/runtime/AppEvents.h"
#include "core/runtime/Event.h"
#include "platform/linux/dialogs/DialogManager_Linux.h"
#include "platform/linux/web/UrlOpener.h"
#include "services/DefaultVersionService.h"
#include "services/Provider_Default.h"
#include "services/ServiceConfiguration.h"
#include "services/ServiceManager.h"
#include "services/aggregates/UserServiceAggregate.h"
#include "services/interfaces/IVersionService.h"
#include "text/IFileSystemReference.h"
#include "text/StringTable.h"
#include "tools/stringtabletool/StringTableWriter.h"
#include "ui/UserInterfaceManager.h"

#include "services/FakeServices.h"
#include "services/ServicesTestSupport.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Vantle::DefaultVersionService;
using Vantle::DialogManager_Linux;

// Seconds, fixed so that expected prompt times are plain sums. It lies well above zero because one
// test sets the clock back and the service receives the time unsigned.
const i64 kStart = 1700000000;
const char kStoreUrl[] = "https://store.example/wyrmcrusher";

class DefaultVersionServiceTest : public ServicesTestSupport::ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Links are recorded, never opened, without a desktop session.
        unsetenv("DISPLAY");
        // Both variables are removed from the environment of the whole process, and this fixture
        // does not put them back.
        unsetenv("WAYLAND_DISPLAY");
        // The URL opener and the dialog manager are shared by the whole process, so what an
        // earlier test left there would be counted by this one.
        Vantle::UrlOpener::GetInstance().ClearRecordedUrls();
        ClearDialogs();
    }

    void TearDown() override
    {
        // Dialogs a test left open go before the base fixture takes down the rest.
        ClearDialogs();
        ServicesTest::TearDown();
    }

    // Empties the dialog manager from the front until it has no dialog to give. Removal is what
    // moves the loop on, and it comes before Release so that RemoveDialog is not handed an object
    // that has already given up its reference.
    static void ClearDialogs()
    {
        DialogManager_Linux& dialogs = DialogManager_Linux::GetInstance();
        while (Vantle::Dialog* dialog = dialogs.GetFrontDialog())
        {
            dialogs.RemoveDialog(dialog);
            dialog->Release();
        }
    }

    /// Starts the services with the local answer (update state and store page).
    DefaultVersionService* Start(int update)
    {
        Json::Value group(Json::objectValue);
        group["update"] = update;
        group["storeUrl"] = kStoreUrl;
        // Stored before the manager and its providers start, so that the answer is in place
        // whenever they read it.
        Vantle::UserDeviceSettings::GetInstance()->SetSettings(Vantle::ServiceConfiguration::kVersionSettingsGroup,
                                                              group);
        InitialiseManager();
        Manager()->AddService<Vantle::UserServiceAggregate>(&m_users);
        // Switched on here so that a later IsAvailable of false can be put down to the version
        // service and not to a fake that was never enabled.
        m_users.SetEnabled(true);
        Manager()->InitialiseProviders();
        Vantle::Provider_Default* provider = Manager()->GetProvider<Vantle::Provider_Default>();
        EXPECT_NE(provider, nullptr);
        DefaultVersionService* service = provider->GetVersionService();
        // The lambda reads m_now on each call, so assigning to m_now moves the service's time at
        // once. It captures the fixture, so the clock must not be asked after the fixture is gone.
        service->SetClock([this]() { return static_cast<u64>(m_now); });
        return service;
    }

    /// Answers the dialog on screen with the button at the next dialog update.
    static void Press(int button)
    {
        // Buttons count from 0: in these tests 0 opens the store page and 1 puts a soft prompt
        // off. Queueing alone changes nothing on screen; the answer is delivered by UpdateDialogs.
        DialogManager_Linux::GetInstance().QueueScriptedAnswer(button);
        DialogManager_Linux::GetInstance().UpdateDialogs();
    }

    static int DialogCount() { return DialogManager_Linux::GetInstance().GetDialogCount(); }

    // The manager was given the address of a fixture member, so each test takes it out again
    // before the manager is destroyed.
    void TearDownUsers() { Manager()->RemoveService(&m_users); }

    i64 m_now = kStart;
    // Carries another provider's name, so it stands for the services that an update state can turn
    // off.
    ServicesTestSupport::FakeUserService m_users{"Provider_Other"};
};

TEST_F(DefaultVersionServiceTest, TheDefaultProviderRegistersItsVersionServiceFirst)
{
    DefaultVersionService* service = Start(0);
    EXPECT_TRUE(service->IsEnabled());
    // The key joins the provider name and the interface name with a slash.
    EXPECT_EQ(Manager()->GetServices().count(Vantle::AsciiString("Provider_Default/IVersionService")), 1u);
    EXPECT_EQ(Manager()->GetService<Vantle::IVersionService>(nullptr), service);
    EXPECT_STREQ(service->GetStoreUrl(), kStoreUrl);
    TearDownUsers();
}

TEST_F(DefaultVersionServiceTest, NoUpdateOnlyEnablesServices)
{
    DefaultVersionService* service = Start(0);
    Vantle::Event("OnMainMenu").Trigger();
    EXPECT_TRUE(service->AreServicesEnabled());
    EXPECT_EQ(DialogCount(), 0);
    // Turned off by hand first, so that the second event shows the check in state 0 enabling
    // services again and not merely leaving them on.
    service->DisableServices();
    EXPECT_FALSE(m_users.IsAvailable());
    Vantle::Event("OnMainMenu").Trigger();
    EXPECT_TRUE(m_users.IsAvailable());
    EXPECT_EQ(DialogCount(), 0);
    TearDownUsers();
}

TEST_F(DefaultVersionServiceTest, ReactionsFollowTheStateTable)
{
    // State 1 leaves services on, while 2 and 3 turn them off. State 3 depends on the event: the
    // main menu offers a single button, but the in-game check gives the same two buttons as state
    // 2.
    const struct
    {
        const char* event;
        int update;
        bool servicesEnabled;
        int buttons;
        const char* message;
    } cases[] = {
        {"OnMainMenu", 1, true, 2, "UPGRADE_NOT_MANDATORY"},
        {"OnMainMenu", 2, false, 2, "UPGRADE_NOT_MANDATORY_OFFLINE"},
        {"OnMainMenu", 3, false, 1, "UPGRADE_MANDATORY"},
        {"OnInGameCheck", 1, true, 2, "UPGRADE_NOT_MANDATORY"},
        {"OnInGameCheck", 2, false, 2, "UPGRADE_NOT_MANDATORY_OFFLINE"},
        {"OnInGameCheck", 3, false, 2, "UPGRADE_NOT_MANDATORY_OFFLINE"},
    };
    for (const auto& testCase : cases)
    {
        DefaultVersionService* service = Start(testCase.update);
        Vantle::Event(testCase.event).Trigger();
        EXPECT_EQ(service->AreServicesEnabled(), testCase.servicesEnabled) << testCase.event << testCase.update;
        ASSERT_EQ(DialogCount(), 1) << testCase.event << testCase.update;
        Vantle::Dialog* dialog = DialogManager_Linux::GetInstance().GetFrontDialog();
        EXPECT_EQ(dialog->GetButtonCount(), testCase.buttons) << testCase.event << testCase.update;
        // Without the string table every text shows its missing form.
        EXPECT_EQ(dialog->GetMessage(), DefaultVersionService::kStringNotFound);
        EXPECT_TRUE(service->IsDialogShowing());
        // Each row starts a fresh manager, so the row's dialog, the fake service and the old
        // manager go in this order; a dialog left over would spoil the next row's count of 1.
        ClearDialogs();
        TearDownUsers();
        Vantle::ServiceManager::Destroy();
    }
}

TEST_F(DefaultVersionServiceTest, DialogTextsComeFromTheQuoinnetTable)
{
    Vantle::StringTableSource source;
    source.m_id = "quoinnet";
    Vantle::StringTableSource::Language english;
    english.m_tag = "en";
    english.m_fileId = "en";
    english.m_secondName = "en";
    english.m_strings = {{"UPDATE", "Update"}, {"UPGRADE_MANDATORY", "Please update"}, {"UPGRADE_DOWNLOAD", "Get it"}};
    source.m_languages.push_back(english);
    std::string error;
    // Written to the m_bundle folder and read back below through m_bundleSystem, so the table
    // takes the same way from disk as a real one.
    ASSERT_TRUE(Vantle::StringTableWriter::WriteFiles(source, m_bundle / "quoinnet_header.str", error)) << error;
    Vantle::StringTable table;
    Vantle::IFileSystemReference reference;
    reference.m_fileSystem = m_bundleSystem;
    ASSERT_TRUE(table.Load("quoinnet_header.str", reference, "en", "en"));
    Vantle::UserInterfaceManager::GetInstance()->AddStringTable(DefaultVersionService::kStringTableName, &table);

    DefaultVersionService* service = Start(3);
    Vantle::Event("OnMainMenu").Trigger();
    // The table is a local whose address the interface manager holds, so it is taken out before an
    // ASSERT can end the test. The texts checked below still match, which shows that the dialog
    // took them when it opened.
    Vantle::UserInterfaceManager::GetInstance()->RemoveStringTable(DefaultVersionService::kStringTableName);
    ASSERT_EQ(DialogCount(), 1);
    Vantle::Dialog* dialog = DialogManager_Linux::GetInstance().GetFrontDialog();
    EXPECT_EQ(dialog->GetTitle(), "Update");
    EXPECT_EQ(dialog->GetMessage(), "Please update");
    EXPECT_EQ(dialog->GetButtonTitle(0), "Get it");
    // Neither the table, now removed, nor its three strings could supply this name, so the missing
    // form comes back.
    EXPECT_EQ(service->GetStringTableString("UPGRADE_ASKLATER"), DefaultVersionService::kStringNotFound);
    TearDownUsers();
}

TEST_F(DefaultVersionServiceTest, DisablingLeavesVersionServicesAvailableAndEverythingElseNot)
{
    // State 2 makes the fake service and all providers unavailable. The version service is exempt,
    // which matters because its own checks are what enables the others again.
    DefaultVersionService* service = Start(2);
    Vantle::Event("OnMainMenu").Trigger();
    EXPECT_FALSE(m_users.IsAvailable());
    EXPECT_TRUE(service->IsAvailable());
    for (const auto& entry : Manager()->GetProviders())
        EXPECT_FALSE(entry.second->IsAvailable()) << entry.first._GetPtr();
    TearDownUsers();
}

TEST_F(DefaultVersionServiceTest, ASoftPromptWaitsADayAfterItWasShownOrPutOff)
{
    DefaultVersionService* service = Start(1);
    Vantle::Event("OnMainMenu").Trigger();
    ASSERT_EQ(DialogCount(), 1);
    // Answered at the next dialog update, never inside the call that opened it.
    EXPECT_TRUE(service->IsDialogShowing());
    m_now = kStart + 3600;
    Press(1);
    EXPECT_FALSE(service->IsDialogShowing());
    // The day counts from the answer, not from the showing: shown at kStart, put off 3600 seconds
    // later, due again at kStart + 90000.
    EXPECT_EQ(service->GetNextSoftPromptTime(), kStart + 3600 + 86400);

    // The first time is a day after the showing but 3590 seconds too early, the second is one
    // second short, and the third is exactly the due time, which already prompts.
    const struct
    {
        i64 at;
        int dialogs;
    } checks[] = {{kStart + 86400 + 10, 0}, {kStart + 3600 + 86399, 0}, {kStart + 3600 + 86400, 1}};
    for (const auto& check : checks)
    {
        m_now = check.at;
        Vantle::Event("OnMainMenu").Trigger();
        EXPECT_EQ(DialogCount(), check.dialogs) << check.at;
    }
    TearDownUsers();
}

TEST_F(DefaultVersionServiceTest, WhileADialogIsOpenChecksDoNothing)
{
    DefaultVersionService* service = Start(1);
    Vantle::Event("OnMainMenu").Trigger();
    // Two days on, the waiting time is over, so the open dialog is the one thing left that can
    // hold back a second prompt.
    m_now += 2 * 86400;
    Vantle::Event("OnMainMenu").Trigger();
    Vantle::Event("OnInGameCheck").Trigger();
    EXPECT_EQ(DialogCount(), 1);
    EXPECT_TRUE(service->IsDialogShowing());
    TearDownUsers();
}

TEST_F(DefaultVersionServiceTest, DownloadOpensTheStoreAndAMandatoryUpdateCannotBeDismissed)
{
    Start(3);
    Vantle::Event("OnMainMenu").Trigger();
    ASSERT_EQ(DialogCount(), 1);
    Press(0);
    // The button opens the store page, yet one dialog is still on screen afterwards.
    EXPECT_EQ(DialogCount(), 1);
    EXPECT_EQ(Vantle::UrlOpener::GetInstance().GetRecordedUrls(), std::vector<std::string>{kStoreUrl});
    TearDownUsers();
}

TEST_F(DefaultVersionServiceTest, AReturnFromTheBackgroundChecksAfterMoreThanFiveMinutes)
{
    DefaultVersionService* service = Start(1);
    Vantle::AppEvents* app = Vantle::AppEvents::GetInstance();
    // Exactly 300 seconds is not enough; 301 is. Each absence is measured from its own move to the
    // background, so the 300 seconds of the first round do not add to the second.
    const struct
    {
        i64 away;
        int dialogs;
    } cases[] = {{300, 0}, {301, 1}};
    for (const auto& testCase : cases)
    {
        app->GetEnteredBackgroundList().Dispatch();
        m_now += testCase.away;
        app->GetWillEnterForegroundList().Dispatch();
        EXPECT_EQ(DialogCount(), testCase.dialogs) << testCase.away;
    }
    EXPECT_TRUE(service->IsDialogShowing());
    TearDownUsers();
}

TEST_F(DefaultVersionServiceTest, AClockThatWentBackCountsAsALongAbsence)
{
    Start(1);
    Vantle::AppEvents* app = Vantle::AppEvents::GetInstance();
    app->GetEnteredBackgroundList().Dispatch();
    // The difference is now -10 seconds, which is below the five minutes, and still the check must
    // run and prompt.
    m_now -= 10;
    app->GetWillEnterForegroundList().Dispatch();
    EXPECT_EQ(DialogCount(), 1);
    TearDownUsers();
}

TEST_F(DefaultVersionServiceTest, ADialogAnsweredAfterItsServiceIsGoneDoesNothing)
{
    Start(1);
    Vantle::Event("OnMainMenu").Trigger();
    ASSERT_EQ(DialogCount(), 1);
    TearDownUsers();
    // The dialog belongs to the dialog manager's list and outlives the service. Its download
    // button is pressed afterwards, and no URL may be recorded.
    Vantle::ServiceManager::Destroy();
    Press(0);
    EXPECT_TRUE(Vantle::UrlOpener::GetInstance().GetRecordedUrls().empty());
}

TEST_F(DefaultVersionServiceTest, TheServiceStopsListeningWhenItGoes)
{
    // State 1 would prompt at the main menu, so a count of 0 below shows that no listener was left
    // behind on the event lists, which live on after the service.
    Start(1);
    TearDownUsers();
    Vantle::ServiceManager::Destroy();
    Vantle::Event("OnMainMenu").Trigger();
    Vantle::AppEvents::GetInstance()->GetWillEnterForegroundList().Dispatch();
    EXPECT_EQ(DialogCount(), 0);
}

} // namespace
