/*
 * Calls the static friends list functions first with no back end and then with a test one, to show
 * that they do nothing in the first case and reach the instance in the second.
 */
#include "Tolva/Independent/Network/Online/Tolva_FriendsList.h"

#include "Tests/Support/Tolva_TestOnlineBackend.h"

#include <gtest/gtest.h>

namespace tolva_friends_list_test
{
TEST(Tolva_FriendsList, WithoutABackEndEveryCallDoesNothing)
{
    // The rest means nothing if a back end is already registered, so the test stops here in that
    // case.
    ASSERT_EQ(nullptr, Tolva_FriendsList::GetInstance());
    Tolva_FriendsList::Initialise();
    Tolva_FriendsList::Refresh();
    EXPECT_FALSE(Tolva_FriendsList::IsRefreshing());
    // Compared with its earlier value, so the test does not depend on what the flag was.
    bool const bBefore = Tolva_FriendsList::IsFriendsGUIActive();
    Tolva_FriendsList::ShowFriendsGUI();
    EXPECT_EQ(bBefore, Tolva_FriendsList::IsFriendsGUIActive());
    Tolva_FriendsList::Shutdown();
}

TEST(Tolva_FriendsList, StaticsRouteToTheInstanceAndTheScreenFlagTakesItsAnswer)
{
    Tolva_TestOnlineBackend::Friends xFriends;
    ASSERT_EQ(&xFriends, Tolva_FriendsList::GetInstance());
    Tolva_FriendsList::Initialise();
    Tolva_FriendsList::Refresh();
    EXPECT_TRUE(Tolva_FriendsList::IsRefreshing());
    Tolva_FriendsList::ShowFriendsGUI();
    EXPECT_TRUE(Tolva_FriendsList::IsFriendsGUIActive());
    Tolva_FriendsList::FriendsGUIDeactivated();
    EXPECT_FALSE(Tolva_FriendsList::IsFriendsGUIActive());
    xFriends.bScreenOpens = false;
    Tolva_FriendsList::ShowFriendsGUI();
    EXPECT_FALSE(Tolva_FriendsList::IsFriendsGUIActive()) << "a screen that failed to open";
    Tolva_FriendsList::Shutdown();
    // Initialise and Shutdown each reached the back end exactly once.
    EXPECT_EQ(1u, xFriends.uInitialised);
    EXPECT_EQ(1u, xFriends.uShutdowns);
}
} // namespace tolva_friends_list_test
