#pragma once
// Test-only setters of the message router's player counts and guid counter,
// for tests that start in the middle of a game (a given number of players or
// limit, guids about to be recycled) without joining the machines that would
// lead there.
//
// Threads: main thread only (as the router).
#include "Tolva/Independent/Network/Tolva_Network.h"

struct Tolva_NetworkTestAccess
{
    static void SetNumberOfPlayers(unsigned int uPlayers) { Tolva_Network::s_uNumberOfPlayers = uPlayers; }
    static void SetPeakNumberOfPlayers(unsigned int uPlayers) { Tolva_Network::s_uPeakNumberOfPlayers = uPlayers; }
    static void SetMaxNumberOfPlayers(unsigned int uPlayers) { Tolva_Network::s_uMaxNumberOfPlayers = uPlayers; }
    static void SetNextGuidForNewClients(unsigned int uGuid) { Tolva_Network::s_uNextGuidForNewClients = uGuid; }
    static void SetPlayingOnInternet(bool bInternet) { Tolva_Network::s_bIsPlayingOnInternet = bInternet; }
    static void SetExternalNetworkActive(bool bActive) { Tolva_Network::s_bExternalNetworkActive = bActive; }
    static void SetDedicatedServer(bool bDedicated) { Tolva_Network::s_bDedicatedServer = bDedicated; }
    static void SetServer(bool bServer) { Tolva_Network::s_bServer = bServer; }
};
