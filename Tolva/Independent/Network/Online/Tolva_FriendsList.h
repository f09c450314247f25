#pragma once
// Tolva_FriendsList: the friends-list front. The online API manager makes a
// back end's subclass at the basic level when the link needs online
// services (none is registered on this platform). The static entry points
// route to the one live instance and do nothing (or answer false) without
// one; the back end answers the friend and blocked queries on the instance.
//
//   if (Tolva_FriendsList* pxFriends = Tolva_FriendsList::GetInstance())
//       bBlocked = pxFriends->IsPlayerBlocked(rxLobbyPlayer);
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"
#include "Tolva/Independent/Network/Online/Tolva_Online_NoService.h"

class Tolva_Lobby_Player;

class Tolva_FriendsList : public Tolva_NetAPIObject<Tolva_FriendsList>
{
public:
    // ---- back-end slots, in order after the class-factory object's ----------
    virtual void BackendInitialise() = 0;
    virtual void BackendShutdown() = 0;
    virtual void BackendRefresh() = 0;
    virtual bool BackendIsRefreshing() = 0;
    // Whether the platform's friends screen opened.
    virtual bool BackendShowFriendsGUI() = 0;
    virtual bool IsPlayerAFriend(Tolva_Lobby_Player const& rxPlayer) = 0;
    virtual bool IsPlayerBlocked(Tolva_Lobby_Player const& rxPlayer) = 0;

    // ---- static entry points --------------------------------------------------
    static void Initialise()
    {
        if (Tolva_FriendsList* const pxInstance = GetInstance())
            pxInstance->BackendInitialise();
        else
            Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_FRIENDS);
    }
    static void Shutdown()
    {
        if (Tolva_FriendsList* const pxInstance = GetInstance())
            pxInstance->BackendShutdown();
    }
    static void Refresh()
    {
        if (Tolva_FriendsList* const pxInstance = GetInstance())
            pxInstance->BackendRefresh();
        else
            Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_FRIENDS);
    }
    static bool IsRefreshing()
    {
        Tolva_FriendsList* const pxInstance = GetInstance();
        return pxInstance && pxInstance->BackendIsRefreshing();
    }
    // The screen flag takes the back end's answer; unchanged without a back end.
    static void ShowFriendsGUI()
    {
        if (Tolva_FriendsList* const pxInstance = GetInstance())
            s_bFriendsGUIActive = pxInstance->BackendShowFriendsGUI();
        else
            Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_FRIENDS);
    }
    // The back end's screen closed.
    static void FriendsGUIDeactivated() { s_bFriendsGUIActive = false; }
    static bool IsFriendsGUIActive() { return s_bFriendsGUIActive; }
    // A blocked lobby player (false without a back end).
    static bool IsBlocked(Tolva_Lobby_Player const& rxPlayer)
    {
        Tolva_FriendsList* const pxInstance = GetInstance();
        return pxInstance && pxInstance->IsPlayerBlocked(rxPlayer);
    }

private:
    static inline bool s_bFriendsGUIActive = false;
};
