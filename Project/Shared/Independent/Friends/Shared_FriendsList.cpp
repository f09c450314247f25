/*
 * Keeps the friends in one vector, made on first use and filled through AddFriend up to a limit
 * that is held apart from the vector's own capacity. Storage for that limit is reserved ahead, so
 * adding never moves the records, and a pointer from GetFriend or FindFriend stays good until
 * Clear or Test_Reset.
 */
#include "Project/Shared/Independent/Friends/Shared_FriendsList.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <vector>

namespace Shared_FriendsList_Local
{
namespace
{
struct FriendList
{
    // Members are initialised before the constructor body runs, so m_uCapacity already holds its
    // default here although it is declared last.
    FriendList() { m_xFriends.reserve(m_uCapacity); }
    std::vector<Shared_FriendData> m_xFriends;
    unsigned int m_uCapacity = Shared_FriendsList::kuDefaultCapacity;
};

FriendList& GetList()
{
    static FriendList s_xFriendList;
    return s_xFriendList;
}

// At most kuTextLength - 1 characters, always NUL-terminated.
void CopyText(wchar_t (&rawcDst)[Shared_FriendData::kuTextLength], wchar_t const* wszSrc)
{
    unsigned int u = 0;
    for (; wszSrc && wszSrc[u] && u + 1 < Shared_FriendData::kuTextLength; ++u)
        rawcDst[u] = wszSrc[u];
    // Blanks the whole tail, since the record AddFriend passes in starts uninitialised.
    for (; u < Shared_FriendData::kuTextLength; ++u)
        rawcDst[u] = L'\0';
}

} // namespace
} // namespace Shared_FriendsList_Local

bool Shared_FriendsList::AddFriend(wchar_t const* wszFirst, wchar_t const* wszSecond, wchar_t const* wszThird, unsigned int uGender)
{
    using namespace Shared_FriendsList_Local;
    FriendList& rxList = GetList();
    if (rxList.m_xFriends.size() >= rxList.m_uCapacity)
        return false;
    Shared_FriendData xFriend;
    // Hashes the uncut text, so long names that share their first 63 characters can still be told
    // apart; a null name hashes like an empty one. Duplicates are not refused.
    xFriend.m_uIdentifierHash = Tolva_GetHashID(wszFirst ? wszFirst : L"");
    xFriend.m_uGender = uGender;
    CopyText(xFriend.m_awcFirst, wszFirst);
    CopyText(xFriend.m_awcSecond, wszSecond);
    CopyText(xFriend.m_awcThird, wszThird);
    rxList.m_xFriends.push_back(xFriend);
    return true;
}

Shared_FriendData const* Shared_FriendsList::GetFriend(unsigned int uIndex)
{
    std::vector<Shared_FriendData> const& rxFriends = Shared_FriendsList_Local::GetList().m_xFriends;
    return uIndex < rxFriends.size() ? &rxFriends[uIndex] : nullptr;
}

Shared_FriendData const* Shared_FriendsList::FindFriend(unsigned int uIdentifierHash)
{
    for (Shared_FriendData const& rxFriend : Shared_FriendsList_Local::GetList().m_xFriends)
        if (rxFriend.m_uIdentifierHash == uIdentifierHash)
            return &rxFriend;
    return nullptr;
}

unsigned int Shared_FriendsList::GetNumFriends()
{
    return static_cast<unsigned int>(Shared_FriendsList_Local::GetList().m_xFriends.size());
}

unsigned int Shared_FriendsList::GetCapacity()
{
    return Shared_FriendsList_Local::GetList().m_uCapacity;
}

void Shared_FriendsList::Clear(unsigned int uCapacity)
{
    using namespace Shared_FriendsList_Local;
    FriendList& rxList = GetList();
    // Emptied first so that growing has no records to move; a smaller uCapacity leaves the limit
    // as it was.
    rxList.m_xFriends.clear();
    if (uCapacity > rxList.m_uCapacity)
    {
        rxList.m_xFriends.reserve(uCapacity);
        rxList.m_uCapacity = uCapacity;
    }
}

void Shared_FriendsList::Test_Reset()
{
    using namespace Shared_FriendsList_Local;
    FriendList& rxList = GetList();
    rxList.m_xFriends.clear();
    rxList.m_uCapacity = kuDefaultCapacity;
}
