/*
 * Checks that the friends service gives a list only while a player is signed in, and that the same
 * list object returns after signing out and in again.
 */
#include "GameServicesTestSupport.h"

#include "services/gameservices/GameCenterFriendsService.h"
#include "services/interfaces/IFriendList.h"

#include <gtest/gtest.h>

namespace
{
using GameServicesTestSupport::GameServicesTest;

class GameCenterFriendsTest : public GameServicesTest
{
protected:
    Vantle::GameCenterFriendsService* Friends() const { return Provider()->GetFriendsService(); }
};

TEST_F(GameCenterFriendsTest, NoListWhileNobodyIsSignedIn)
{
    // The automatic login is turned off, so the service exists but has no user to make a list for.
    Start("<provider><ILoginService><initialLogin value=\"false\"/></ILoginService></provider>");
    ASSERT_NE(Friends(), nullptr);
    EXPECT_EQ(Friends()->GetFriendList(), nullptr);
}

TEST_F(GameCenterFriendsTest, SignedInPlayerKeepsOneEmptyList)
{
    StartSignedIn();
    Vantle::IFriendList* list = Friends()->GetFriendList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Friends()->GetFriendList(), list);
    EXPECT_EQ(list->GetUser(), DefaultUser());
    bool refreshed = false;
    // The delegate is not called even after two frames, and the list stays empty, so callers
    // cannot wait for it.
    list->Refresh(Vantle::IFriendList::RefreshDelegate([&](Vantle::IFriendList*) { refreshed = true; }));
    Frames(2);
    EXPECT_FALSE(refreshed);
    EXPECT_EQ(list->GetFriendCount(), 0);
    EXPECT_EQ(list->GetFriend(0), nullptr);
    EXPECT_EQ(list->GetFriend(-1), nullptr);
    EXPECT_EQ(list->FindFriend("GCUserID", GameServicesTestSupport::kPlayerId), nullptr);

    // Signing out and in again gives the same list back.
    m_platform->SetSignedIn(false);
    // Sign-in changes take effect in an update, so each one is followed by a frame.
    Frames(1);
    EXPECT_EQ(Friends()->GetFriendList(), nullptr);
    m_platform->SetSignedIn(true);
    Frames(1);
    EXPECT_EQ(Friends()->GetFriendList(), list);
}

} // namespace
