#pragma once
// Shared_FriendsList: the player's friends as the online back end reports
// them, a fixed-capacity list of plain records that menus read.
//
//   Shared_FriendsList::AddFriend(L"gamer tag", L"real name", L"", Shared_FriendData::GENDER_UNKNOWN);
//   Shared_FriendData const* pxFriend = Shared_FriendsList::FindFriend(Tolva_GetHashID(L"gamer tag"));
//
// Capacity 16 records from start-up; Clear(capacity) raises it. Texts keep at
// most 63 characters; the identifier hash is of the whole first text.
//
// Threads: main thread only.

struct Shared_FriendData
{
    static constexpr unsigned int kuTextLength = 64;

    enum Gender : unsigned int
    {
        GENDER_UNKNOWN = 0,
        GENDER_MALE = 1,
        GENDER_FEMALE = 2,
    };

    unsigned int m_uIdentifierHash;     // Tolva_GetHashID of the whole first text
    unsigned int m_uGender;             // a Gender, passed through
    wchar_t m_awcFirst[kuTextLength];   // NUL-terminated
    wchar_t m_awcSecond[kuTextLength];
    wchar_t m_awcThird[kuTextLength];
};

class Shared_FriendsList
{
public:
    static constexpr unsigned int kuDefaultCapacity = 16;

    // Null texts are empty. False (nothing added) when the list is full.
    static bool AddFriend(wchar_t const* wszFirst, wchar_t const* wszSecond, wchar_t const* wszThird, unsigned int uGender);
    // Null when the index is not below the count.
    static Shared_FriendData const* GetFriend(unsigned int uIndex);
    // The first record with that identifier hash, or null.
    static Shared_FriendData const* FindFriend(unsigned int uIdentifierHash);
    static unsigned int GetNumFriends();
    static unsigned int GetCapacity();
    // Empties the list; its capacity becomes at least uCapacity records.
    static void Clear(unsigned int uCapacity);

    // Empty, with the start-up capacity.
    static void Test_Reset();
};
