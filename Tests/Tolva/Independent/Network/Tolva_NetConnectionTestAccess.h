#pragma once
// Test-only setters of a datagram connection's sequence state, for tests
// that start a connection in the middle of a session (a given next number,
// highest number received or list of missing numbers) without sending the
// packets that would lead there.
//
// Threads: main thread only (as the connection).
#include "Tolva/Independent/Network/Tolva_NetConnection.h"

struct Tolva_NetConnectionTestAccess
{
    static void SetState(Tolva_NetConnection& rxConnection, unsigned uState) { rxConnection.m_uState = uState; }
    static void SetNextSequence(Tolva_NetConnection& rxConnection, unsigned short usNext) { rxConnection.m_usNextSequence = usNext; }
    static void SetHighestReceived(Tolva_NetConnection& rxConnection, unsigned short usHighest)
    {
        rxConnection.m_usHighestReceived = usHighest;
    }
    static void AddMissing(Tolva_NetConnection& rxConnection, unsigned short usMissing)
    {
        rxConnection.m_ausMissing[rxConnection.m_uNumMissing++] = usMissing;
    }
};
