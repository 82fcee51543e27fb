/*
 * Feeds links and notifications to the application delegate's static handlers and reads back what
 * they put on the message queue, then checks its background handling against a recording game. The
 * queue is shared by the whole process, so the fixture empties it before and after each test; a
 * leftover message would otherwise be taken for the next test's result. The background tests
 * install a game, load a controller, and at the end destroy the game before clearing the instance
 * pointer.
 */
#include "ShellTestGame.h"
#include "core/runtime/AppEvents.h"
#include "core/runtime/MessagingSystem.h"
#include "platform/linux/shell/VantleAppDelegate.h"
#include "platform/linux/shell/VantleViewController.h"

#include <gtest/gtest.h>

namespace
{
namespace AppDelegateTestLocal
{
// The event list is given a plain function, so the count lives outside the fixture and the test
// that reads it sets it to zero first.
int s_enteredBackground = 0;

void CountEnteredBackground()
{
    ++s_enteredBackground;
}
} // namespace AppDelegateTestLocal
} // namespace

class VantleAppDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override { DrainMessages(); }
    void TearDown() override { DrainMessages(); }

    static void DrainMessages()
    {
        Vantle::Message message;
        // TakeNextMessage returns false when nothing is left, which ends the loop.
        while (Vantle::MessagingSystem::GetInstance()->TakeNextMessage(message))
        {
        }
    }

    static Vantle::Message TakeMessage()
    {
        Vantle::Message message;
        // A failed expectation does not return, so the caller still gets a message object and goes
        // on to its own checks.
        EXPECT_TRUE(Vantle::MessagingSystem::GetInstance()->TakeNextMessage(message));
        return message;
    }

    static std::string TextOf(const Vantle::Message& message, const char* key)
    {
        const Vantle::MessageParameter* parameter = message.FindParameter(key);
        // The marker keeps a missing parameter apart from one whose text is empty.
        return parameter != nullptr ? parameter->GetText() : "<absent>";
    }
};

TEST_F(VantleAppDelegateTest, LinkBecomesAUriMessage)
{
    // The query brings its own uri and uri_host, yet the lookups below must find the values taken
    // from the link itself. The bare key a has no value and gets its own name as text.
    Vantle::VantleAppDelegate::HandleUrl("wyrm://play.example/levels/Fire%20Peak?a&b=1&uri=mine&uri_host=x", 1);
    ASSERT_EQ(1u, Vantle::MessagingSystem::GetInstance()->GetMessageCount());
    const Vantle::Message message = TakeMessage();
    EXPECT_EQ("uri", message.GetName());
    EXPECT_EQ("wyrm", message.GetFrom());
    EXPECT_EQ("", message.GetTo());
    EXPECT_EQ(1, message.FindParameter("received_on_open")->GetInteger());
    EXPECT_EQ("wyrm", TextOf(message, "uri_scheme"));
    EXPECT_EQ("wyrm://play.example/levels/Fire%20Peak?a&b=1&uri=mine&uri_host=x", TextOf(message, "uri"));
    EXPECT_EQ("play.example", TextOf(message, "uri_host"));
    // The path is percent-decoded, while the uri parameter keeps the link as it came, with %20 in
    // place.
    EXPECT_EQ("/levels/Fire Peak", TextOf(message, "uri_path"));
    EXPECT_EQ("a", TextOf(message, "a"));
    EXPECT_EQ("1", TextOf(message, "b"));
}

TEST_F(VantleAppDelegateTest, QueryValuesArePercentDecodedAndBrokenEscapesSkipped)
{
    // %G1 is not a valid escape, so bad is dropped altogether instead of being passed on raw. For
    // x=a=b the value is b, the text after the last equals sign.
    Vantle::VantleAppDelegate::HandleUrl("https://h.example/?name=Sir%20Wyrm&bad=%G1&x=a=b", 0);
    const Vantle::Message message = TakeMessage();
    EXPECT_EQ("Sir Wyrm", TextOf(message, "name"));
    EXPECT_EQ("<absent>", TextOf(message, "bad"));
    EXPECT_EQ("b", TextOf(message, "x"));
}

TEST_F(VantleAppDelegateTest, RedirectLinkQueuesOnlyTheLinkItCarries)
{
    const std::string host = Vantle::VantleAppDelegate::GetDeepLinkRedirectHost();
    Vantle::VantleAppDelegate::HandleUrl("https://" + host + "/go?pid=1&AF_DP=wyrm%3A%2F%2Fshop%3Fitem%3D3", 1);
    ASSERT_EQ(1u, Vantle::MessagingSystem::GetInstance()->GetMessageCount());
    const Vantle::Message message = TakeMessage();
    EXPECT_EQ("wyrm://shop?item=3", TextOf(message, "uri"));
    EXPECT_EQ("shop", TextOf(message, "uri_host"));
    EXPECT_EQ("3", TextOf(message, "item"));
    EXPECT_EQ(1, message.FindParameter("received_on_open")->GetInteger());
}

TEST_F(VantleAppDelegateTest, RedirectLinkWithoutTheKeyQueuesNothing)
{
    const std::string host = Vantle::VantleAppDelegate::GetDeepLinkRedirectHost();
    Vantle::VantleAppDelegate::HandleUrl("https://" + host + "/go?pid=1&c=2", 0);
    EXPECT_EQ(0u, Vantle::MessagingSystem::GetInstance()->GetMessageCount());
}

TEST_F(VantleAppDelegateTest, NotificationBecomesAMessageWithItsValues)
{
    Vantle::VantleAppDelegate::NotificationInfo info;
    info["from"] = std::string("server");
    // A number under to becomes a parameter but does not fill the message's addressee, so GetTo
    // stays empty; from is text and fills GetFrom as well.
    info["to"] = i64{5};
    // Wide integers keep their low 32 bits, read as signed: 0x100000005 becomes 5 and 0xFFFFFFFF
    // becomes -1.
    info["count"] = i64{0x100000005};
    info["negative"] = i64{0xFFFFFFFF};
    info["ratio"] = 0.25;
    // A value of no usable type leaves no parameter at all, not an empty one.
    info["ignored"] = std::monostate();
    Vantle::VantleAppDelegate::HandleNotification(info, true, 0);
    const Vantle::Message message = TakeMessage();
    EXPECT_EQ("remote_notification", message.GetName());
    EXPECT_EQ("server", message.GetFrom());
    EXPECT_EQ("", message.GetTo());
    EXPECT_EQ("server", TextOf(message, "from"));
    EXPECT_EQ(5, message.FindParameter("to")->GetInteger());
    EXPECT_EQ(5, message.FindParameter("count")->GetInteger());
    EXPECT_EQ(-1, message.FindParameter("negative")->GetInteger());
    EXPECT_DOUBLE_EQ(0.25, message.FindParameter("ratio")->GetDouble());
    EXPECT_EQ(nullptr, message.FindParameter("ignored"));
    EXPECT_EQ(0, message.FindParameter("received_on_open")->GetInteger());

    // The second argument picks the message name, and an empty set of values still queues a
    // message.
    Vantle::VantleAppDelegate::HandleNotification(Vantle::VantleAppDelegate::NotificationInfo(), false, 0);
    EXPECT_EQ("local_notification", TakeMessage().GetName());
}

TEST_F(VantleAppDelegateTest, EnteringTheBackgroundBeforeStartUpDoesNothing)
{
    ShellTestSupport::RecordingGame* game = new ShellTestSupport::RecordingGame();
    // With this set, a count of zero updates has to come from the game not having started.
    game->m_updateInBackground = true;
    Vantle::VantleGame::SetInstancePtr(game);
    Vantle::VantleViewController controller(Vantle::VantleViewController::Settings(),
                                            Vantle::VantleViewController::Clock([]() -> i64 { return 0; }));
    controller.ViewDidLoad();
    Vantle::VantleAppDelegate appDelegate;
    AppDelegateTestLocal::s_enteredBackground = 0;
    // The list is shared by the process, so the function must be removed again or later tests
    // would keep calling it.
    Vantle::AppEvents::GetInstance()->GetEnteredBackgroundList().Add(&AppDelegateTestLocal::CountEnteredBackground);
    appDelegate.ApplicationDidEnterBackground(0);
    // Polling at a later time than the entry gives a timer that was started by mistake the chance
    // to run an update.
    appDelegate.PollBackgroundTimer(1000000);
    Vantle::AppEvents::GetInstance()->GetEnteredBackgroundList().Remove(&AppDelegateTestLocal::CountEnteredBackground);
    EXPECT_EQ(0, AppDelegateTestLocal::s_enteredBackground);
    EXPECT_FALSE(appDelegate.IsUpdatingInBackground());
    EXPECT_EQ(0, game->m_updates);
    controller.DestroyGame();
    Vantle::VantleGame::SetInstancePtr(nullptr);
}

TEST_F(VantleAppDelegateTest, BackgroundFrameUpdatesOnlyTheGameByAThirtiethOfASecond)
{
    ShellTestSupport::RecordingGame* game = new ShellTestSupport::RecordingGame();
    Vantle::VantleGame::SetInstancePtr(game);
    Vantle::VantleViewController controller(Vantle::VantleViewController::Settings(),
                                            Vantle::VantleViewController::Clock([]() -> i64 { return 0; }));
    controller.ViewDidLoad();
    Vantle::VantleAppDelegate appDelegate;
    // The frame is run directly and the clock stays at 0, so the step of 1/30 second is a fixed
    // one and not measured.
    appDelegate.DoBackgroundFrame();
    EXPECT_EQ(1, game->m_updates);
    EXPECT_FLOAT_EQ(1.0f / 30.0f, game->m_lastFrameTime);
    EXPECT_FALSE(appDelegate.IsUpdatingInBackground());
    controller.DestroyGame();
    Vantle::VantleGame::SetInstancePtr(nullptr);
}
