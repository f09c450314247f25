#include "Project/Shared/Independent/Friends/Shared_FriendsList.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace shared_friendslist_test
{

class Shared_FriendsList_Test : public testing::Test
{
protected:
    void SetUp() override { Shared_FriendsList::Test_Reset(); }
    void TearDown() override { Shared_FriendsList::Test_Reset(); }
};

TEST_F(Shared_FriendsList_Test, HoldsSixteenUntilAClearRaisesTheCapacity)
{
    for (unsigned int u = 0; u < 16; ++u)
        EXPECT_TRUE(Shared_FriendsList::AddFriend(std::to_wstring(u).c_str(), L"", L"", Shared_FriendData::GENDER_UNKNOWN));
    EXPECT_FALSE(Shared_FriendsList::AddFriend(L"seventeen", L"", L"", 0));
    EXPECT_EQ(Shared_FriendsList::GetNumFriends(), 16u);
    EXPECT_EQ(Shared_FriendsList::GetFriend(16), nullptr);
    ASSERT_NE(Shared_FriendsList::GetFriend(15), nullptr);
    EXPECT_STREQ(Shared_FriendsList::GetFriend(15)->m_awcFirst, L"15");

    // A smaller capacity keeps the larger one.
    Shared_FriendsList::Clear(4);
    EXPECT_EQ(Shared_FriendsList::GetNumFriends(), 0u);
    EXPECT_EQ(Shared_FriendsList::GetCapacity(), 16u);
    Shared_FriendsList::Clear(20);
    for (unsigned int u = 0; u < 20; ++u)
        EXPECT_TRUE(Shared_FriendsList::AddFriend(L"f", nullptr, nullptr, 0));
    EXPECT_FALSE(Shared_FriendsList::AddFriend(L"f", nullptr, nullptr, 0));
}

TEST_F(Shared_FriendsList_Test, TextsKeepSixtyThreeCharactersButTheHashIsOfTheWholeFirstText)
{
    std::wstring const xLong(100, L'a');
    ASSERT_TRUE(Shared_FriendsList::AddFriend(xLong.c_str(), xLong.c_str(), nullptr, Shared_FriendData::GENDER_FEMALE));
    Shared_FriendData const* const pxFriend = Shared_FriendsList::GetFriend(0);
    ASSERT_NE(pxFriend, nullptr);
    EXPECT_EQ(std::wcslen(pxFriend->m_awcFirst), 63u);
    EXPECT_EQ(std::wcslen(pxFriend->m_awcSecond), 63u);
    EXPECT_STREQ(pxFriend->m_awcThird, L"");
    EXPECT_EQ(pxFriend->m_uGender, static_cast<unsigned int>(Shared_FriendData::GENDER_FEMALE));
    EXPECT_EQ(pxFriend->m_uIdentifierHash, Tolva_GetHashID(xLong.c_str()));
    EXPECT_NE(pxFriend->m_uIdentifierHash, Tolva_GetHashID(pxFriend->m_awcFirst));
}

TEST_F(Shared_FriendsList_Test, FindFriendAnswersTheEarlierOfTwoWithTheSameText)
{
    Shared_FriendsList::AddFriend(L"twin", L"first", L"", 0);
    Shared_FriendsList::AddFriend(L"other", L"", L"", 0);
    Shared_FriendsList::AddFriend(L"twin", L"second", L"", 0);
    Shared_FriendData const* const pxFound = Shared_FriendsList::FindFriend(Tolva_GetHashID(L"twin"));
    ASSERT_NE(pxFound, nullptr);
    EXPECT_STREQ(pxFound->m_awcSecond, L"first");
    EXPECT_EQ(Shared_FriendsList::FindFriend(Tolva_GetHashID(L"nobody")), nullptr);
    // A null first text is empty: its hash is the empty text's.
    Shared_FriendsList::AddFriend(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(Shared_FriendsList::FindFriend(Tolva_GetHashID(L"")), Shared_FriendsList::GetFriend(3));
}

} // namespace shared_friendslist_test
