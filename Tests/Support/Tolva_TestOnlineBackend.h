/*
 * Puts one creation functor per online base class into that class's factory, and lets tests decide
 * at run time what each functor makes. A functor looks up its class's maker slot on every creation
 * and returns null while the slot is empty. SetAll() fills the slots and ClearAll() empties them,
 * while the functors stay registered throughout. The objects made are stubs that do nothing or
 * give fixed answers, some with public fields through which a test steers the answers or reads
 * call counts. The slots are shared by the whole process, so a test that fills them must clear
 * them before the next one runs.
 */
#pragma once
// A test online back end in the factories of every online API class, under
// the platform's API identifier (0x058BAC7E). Registered once for the test
// process; each class is made only while a test sets its maker, so tests
// that want no back end (the platform's real situation) get none.
//
//   Tolva_TestOnlineBackend::SetAll();                        // every class made
//   Tolva_TestOnlineBackend::Maker<Tolva_FriendsList>() = nullptr;   // this one fails
//   ...
//   Tolva_TestOnlineBackend::ClearAll();
//
// Threads: test main thread only.
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_FriendsList.h"
#include "Tolva/Independent/Network/Online/Tolva_GameCompletionHistory.h"
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/Independent/Network/Online/Tolva_SinglePlayerStats.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_API.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <cstring>
#include <vector>

namespace Tolva_TestOnlineBackend
{
// Serves both as the key the functors register under and as the class hash the stubs report, so
// the two cannot drift apart.
constexpr unsigned int kuPlatformAPI = 0x058BAC7Eu;

// Every object the factories made, by base, as the test made them.
template <class T>
T* (*&Maker())()
{
    // One slot for each T, shared by all source files that include this header. The function
    // returns a reference to the slot, which is why Maker<T>() can be assigned to; a slot starts
    // out null.
    static T* (*ls_pfnMaker)() = nullptr;
    return ls_pfnMaker;
}

// Ties a factory to its maker slot. The slot is read at creation time, not at registration, so
// changing a maker affects the next object made without registering again.
template <class T>
struct Functor : Tolva_AbstractClassFactory_CreationFunctor_Base
{
    // Hands its own address to the factory, so a functor needs static storage, as the globals near
    // the end have. Those run this during static initialisation, so GetClassFactory() has to work
    // that early.
    Functor() { T::GetClassFactory().RegisterCreationFunctor(kuPlatformAPI, this); }
    // The result leaves as void*, so it must be the address of the T part for a cast back to T* to
    // be valid. A derived object's own address can differ from that of its base.
    void* Create() const override { return Maker<T>() ? static_cast<T*>(Maker<T>()()) : nullptr; }
    // The creation argument is ignored; makers take none.
    void* Create(void const*) const override { return Create(); }
};

// Plain objects of each class: they answer the class hash and nothing else.
struct Link : Tolva_NetLinkManager_API
{
    unsigned GetClassHash() const override { return kuPlatformAPI; }
    // The update calls do nothing, so this stub never moves a connection forward or drops it by
    // itself.
    void UpdateConnecting() override {}
    void UpdateDisconnecting() override {}
    void UpdateConnected() override {}
    unsigned int StartConnection() override { return 0; }
    void StartDisconnection() override {}
    void AbortConnection() override {}
    bool IsPromptPending() const override { return false; }
};
// Each query fails or gives 0 or null, so code under test gets no identifier and no sockets. Tests
// that need traffic can use Tolva_TestLoopbackUtilities, which makes real ones.
struct Utilities : Tolva_NetworkUtilities
{
    unsigned GetClassHash() const override { return kuPlatformAPI; }
    bool ReadLocalPlayerID(Tolva_NetPlayerID&) const override { return false; }
    bool CompareWithLocalPlayerID(Tolva_NetPlayerID const&, Tolva_NetPlayerID const&) const override { return false; }
    Tolva_ReliableSocket* NewReliableListenerSocket(bool) override { return nullptr; }
    Tolva_ReliableSocket* NewReliableClientSocket(bool) override { return nullptr; }
    Tolva_NetSocket* NewNetSocket() override { return nullptr; }
    unsigned short NetSocketDefaultPort() const override { return 0; }
    unsigned NetSocketProtocolHeaderSize() const override { return 0; }
    char const* AddressToString(unsigned, unsigned short) override { return nullptr; }
    bool StringToAddress(char const*, unsigned*, unsigned short*) override { return false; }
};
// Can be instantiated only for a T whose sole remaining pure virtual is GetClassHash(); any other
// leaves Plain<T> abstract.
template <class T>
struct Plain : T
{
    unsigned int GetClassHash() const override { return kuPlatformAPI; }
};
// A friends list that records its calls; its screen opens when bScreenOpens.
struct Friends : Tolva_FriendsList
{
    unsigned int GetClassHash() const override { return kuPlatformAPI; }
    void BackendInitialise() override { ++uInitialised; }
    void BackendShutdown() override { ++uShutdowns; }
    // Nothing here clears the flag again: a refresh stays under way until the test sets
    // bRefreshing to false, so the test picks the moment it ends.
    void BackendRefresh() override { bRefreshing = true; }
    bool BackendIsRefreshing() override { return bRefreshing; }
    bool BackendShowFriendsGUI() override { return bScreenOpens; }
    // Players are matched by address, not by identifier. With pxFriend left null nobody is a
    // friend, since a reference never has a null address; pxBlocked below works the same way.
    bool IsPlayerAFriend(Tolva_Lobby_Player const& rxPlayer) override { return &rxPlayer == pxFriend; }
    bool IsPlayerBlocked(Tolva_Lobby_Player const& rxPlayer) override { return &rxPlayer == pxBlocked; }
    unsigned int uInitialised = 0;
    unsigned int uShutdowns = 0;
    bool bRefreshing = false;
    bool bScreenOpens = true;
    Tolva_Lobby_Player const* pxBlocked = nullptr;
    Tolva_Lobby_Player const* pxFriend = nullptr;
};
// A chat back end: a microphone the test plugs in, talking players and
// senders it refuses.
struct Chat : Tolva_Chat_System
{
    unsigned int GetClassHash() const override { return kuPlatformAPI; }
    bool BackendInitialise() override { return bInitialises; }
    void BackendShutdown() override {}
    void BackendUpdate() override {}
    void BackendPreAudioReset() override {}
    // Counts additions only; removing a player does not lower uAdded.
    void BackendAddPlayer(unsigned char const (&)[16]) override { ++uAdded; }
    void BackendRemovePlayer(unsigned char const (&)[16]) override {}
    // bTalking makes every player talk. Otherwise only the first identifier byte counts: with
    // ucTalker 7, an identifier starting with 7 talks and one starting with 8 does not. The test
    // for zero keeps identifiers that start with 0 silent by default.
    bool IsPlayerTalking(unsigned char const (&aucID)[16]) override { return bTalking || (ucTalker && aucID[0] == ucTalker); }
    bool IsLocalMicAttached() override { return bMicrophone; }
    bool AcceptTextFrom(unsigned char const (&aucID)[16]) override { return aucID[0] != ucRefusedSender; }
    // Set to false to make the chat back end report a failed start.
    bool bInitialises = true;
    bool bTalking = false;
    bool bMicrophone = false;
    // There is no "refuse nobody" value: the default still refuses a sender whose identifier
    // starts with 0xFF, so test identifiers should start with another byte.
    unsigned char ucRefusedSender = 0xFF;
    unsigned char ucTalker = 0;   // the first identifier byte of the one talking player (0: none)
    unsigned int uAdded = 0;
};
// A statistics back end whose transfers complete at once.
struct Stats : Tolva_SinglePlayerStats
{
    unsigned int GetClassHash() const override { return kuPlatformAPI; }
    void Platform_BeginRead() override {}
    void Platform_BeginWrite() override {}
    // The begin calls above move no data, so a poll straight after one reports completion without
    // this stub having loaded or saved anything.
    bool Platform_IsReadComplete() override { return true; }
    bool Platform_IsWriteComplete() override { return true; }
    void Platform_Update() override {}
    void Platform_Cancel() override {}
};
// A leaderboard back end that makes no leaderboards.
struct Leaderboards : Tolva_Leaderboard_System
{
    unsigned int GetClassHash() const override { return kuPlatformAPI; }
    void Platform_Initialise() override {}
    void Platform_Shutdown() override {}
    // Null for every request, which lets tests run the path where a leaderboard cannot be made.
    Tolva_Leaderboard* Platform_CreateLeaderboard(unsigned int, bool) override { return nullptr; }
    void Platform_DoPlayerListAction(unsigned int) override {}
};
struct History : Tolva_GameCompletionHistory
{
    unsigned int GetClassHash() const override { return kuPlatformAPI; }
    void StartFetch() override {}
    // True even before StartFetch(), so code that polls for the history does not wait; no history
    // is supplied by the fetch.
    bool IsFetchFinished() const override { return true; }
    // Only counts the call; nothing is kept that a later fetch could return.
    void Store() override { ++m_uStores; }
    bool IsReady() const override { return true; }
    unsigned int m_uStores = 0;
};

// A matchmaking back end that never becomes active.
struct NeutralMatchmaking : Tolva_MetaMatchmaking
{
    unsigned int GetClassHash() const override { return kuPlatformAPI; }
    void API_Initialise() override {}
    void API_Update() override {}
    void API_Shutdown() override {}
    void API_BeginMatchmaking() override {}
    void API_CancelMatchmaking() override {}
    bool API_IsAsynchronous() override { return false; }
    bool API_IsActive() override { return false; }
    // Empty strings rather than null, so a caller can measure or print the text without a check.
    wchar_t const* API_GetUserFacingProgressText() override { return L""; }
    wchar_t const* API_GetUserFacingProgressSubText() override { return L""; }
    float API_GetUserFacingProgressPercent() override { return 0.0f; }
    void API_UpdateDebugOutput(unsigned int, unsigned int&) override {}
};

// A lobby back end that answers every poll at once and makes no lobby object.
struct NeutralLobby : Tolva_Lobby_System
{
    // Also the base of Tolva_TestLobbyBackend, which overrides the few answers that lobby tests
    // need to control. A change to a default here therefore reaches those tests wherever they do
    // not override it.
    unsigned int GetClassHash() const override { return kuPlatformAPI; }
    void BackendInitialise() override {}
    void BackendShutdown() override {}
    void LeaveSession() override {}
    // Null makes lobby creation fail. A test that needs a lobby has to supply a derived back end
    // through SetAll().
    Tolva_Lobby* CreateLobbyObject(unsigned int, unsigned int, Tolva_Lobby_Attributes const*,
                                   Tolva_Lobby_HostScoreCalculator_Item* const*, bool) override { return nullptr; }
    void OnLobbyCreated(bool) override {}
    bool IsLobbySetUpDone() override { return true; }
    bool BackendRegister() override { return true; }
    bool BackendStartGame() override { return true; }
    bool BackendEndGame() override { return true; }
    bool BackendTerminate() override { return true; }
    void BeginEndGame() override {}
    void StartSearch(unsigned int, unsigned int) override {}
    void BackendCancelSearch() override {}
    bool IsSearchDone() override { return true; }
    bool ArePingsDone() override { return true; }
    void StartPings() override {}
    void GetBackendDefaultLocalPlayerName(wchar_t* pwcBuffer, unsigned int uCapacity) override
    {
        // Writes the terminator only if there is room for it, so a capacity of 0 leaves the buffer
        // untouched; otherwise the name is empty.
        if (uCapacity)
            pwcBuffer[0] = 0;
    }
    bool BackendIsPlayingOnline() override { return true; }
    // Refuses the join and leaves the three output arguments as the caller set them.
    bool PrepareJoining(Tolva_Lobby_ListEntry const&, unsigned int&, unsigned short&, int&) override { return false; }
    void InviteFriends() override {}
    bool InitialiseGameConnection() override { return true; }
    bool GetNewHostAddress(unsigned int&, unsigned short&) override { return false; }
    void OnHostMigration(bool) override {}
    bool IsHostMigrationDone() override { return true; }
    bool IsClientMigrationConnected() override { return true; }
    void Unused0() override {}
    bool ClientMessage(unsigned short, unsigned short, void const*) override { return false; }
    bool ServerMessage(Tolva_ReliableConnectionID, unsigned short, unsigned short, void const*) override { return false; }
    bool BackendReturnToLobby() override { return true; }
    void Unused1() override {}
    unsigned long long GetCurrentLobbyIdentifier() override { return 0; }
    unsigned long long GetLobbyIdentifier(Tolva_Lobby_ListEntry const& rxEntry) override
    {
        unsigned long long uID = 0;
        // Takes the identifier from the entry's first eight bytes, in the machine's own byte
        // order; a test plants one by copying an unsigned long long there. memcpy avoids any
        // alignment demand on the byte array.
        std::memcpy(&uID, rxEntry.aucBackendData, sizeof uID);
        return uID;
    }
    void FillConnectData(Tolva_Lobby_ConnectData&) override {}
    void ListAction(Tolva_Lobby_ListEntry const&) override {}
};

// Being inline variables, these are one object each however many test files include the header, so
// each class is registered once per program.
inline Functor<Tolva_NetLinkManager_API> g_xLinkFunctor;
inline Functor<Tolva_NetworkUtilities> g_xUtilitiesFunctor;
inline Functor<Tolva_FriendsList> g_xFriendsFunctor;
inline Functor<Tolva_SinglePlayerStats> g_xStatsFunctor;
inline Functor<Tolva_Lobby_System> g_xLobbyFunctor;
inline Functor<Tolva_Chat_System> g_xChatFunctor;
inline Functor<Tolva_GameCompletionHistory> g_xHistoryFunctor;
inline Functor<Tolva_MetaMatchmaking> g_xMatchmakingFunctor;
inline Functor<Tolva_Leaderboard_System> g_xLeaderboardFunctor;

// Returns T* whatever TMade is, so the address of any instance fits the slot of T. TMade must
// derive from T and be default constructible.
template <class T, class TMade>
T* Make()
{
    // A new object on each call, with nothing kept here: it belongs to whoever asked the factory
    // for it.
    return new TMade;
}

// The level-0 objects, the level-1 objects but the lobby system (whose test
// back end is the lobby tests' own), and a plain lobby system maker from the caller.
inline void SetAll(Tolva_Lobby_System* (*pfnLobby)() = &Make<Tolva_Lobby_System, NeutralLobby>)
{
    // Every slot is overwritten, so a test that wants one class to fail must clear that slot after
    // SetAll(), not before.
    Maker<Tolva_NetLinkManager_API>() = &Make<Tolva_NetLinkManager_API, Link>;
    Maker<Tolva_NetworkUtilities>() = &Make<Tolva_NetworkUtilities, Utilities>;
    Maker<Tolva_FriendsList>() = &Make<Tolva_FriendsList, Friends>;
    Maker<Tolva_SinglePlayerStats>() = &Make<Tolva_SinglePlayerStats, Stats>;
    // Passing nullptr leaves the lobby system without a maker while the others are made.
    // &Make<Tolva_Lobby_System, Tolva_TestLobbyBackend> would supply the scriptable one.
    Maker<Tolva_Lobby_System>() = pfnLobby;
    Maker<Tolva_Chat_System>() = &Make<Tolva_Chat_System, Chat>;
    Maker<Tolva_GameCompletionHistory>() = &Make<Tolva_GameCompletionHistory, History>;
    Maker<Tolva_MetaMatchmaking>() = &Make<Tolva_MetaMatchmaking, NeutralMatchmaking>;
    Maker<Tolva_Leaderboard_System>() = &Make<Tolva_Leaderboard_System, Leaderboards>;
}

// Affects later creations only; objects already made stay alive with their owners. A class added
// to this header needs its functor, a line in SetAll() and a line here, or its maker would carry
// over into the next test.
inline void ClearAll()
{
    Maker<Tolva_NetLinkManager_API>() = nullptr;
    Maker<Tolva_NetworkUtilities>() = nullptr;
    Maker<Tolva_FriendsList>() = nullptr;
    Maker<Tolva_SinglePlayerStats>() = nullptr;
    Maker<Tolva_Lobby_System>() = nullptr;
    Maker<Tolva_Chat_System>() = nullptr;
    Maker<Tolva_GameCompletionHistory>() = nullptr;
    Maker<Tolva_MetaMatchmaking>() = nullptr;
    Maker<Tolva_Leaderboard_System>() = nullptr;
}
} // namespace Tolva_TestOnlineBackend
