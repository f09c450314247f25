#pragma once
// Tolva_SinglePlayerStats: the player's single-player statistics on the
// online service: read when a level starts, written when it ends, one
// operation at a time. A read asked for during a write is queued and starts
// when the write completes; a write asked for during a read cancels the read
// (nothing is written then). A platform back end derives from it and
// supplies the transfer and registers its class in the factory the online
// API manager creates from; while it lives it is the instance, and without one
// every operation answers false. The online link manager steps it each
// frame (Update) and resets it when it starts disconnecting.
//
//   if (Tolva_SinglePlayerStats::Read()) ...      // level start
//   Tolva_SinglePlayerStats::Write();             // level end
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"

class Tolva_SinglePlayerStats : public Tolva_NetAPIObject<Tolva_SinglePlayerStats>
{
public:
    enum STATE : int
    {
        STATE_IDLE = 0,
        STATE_READING = 1,
        STATE_WRITING = 2,
    };

    Tolva_SinglePlayerStats();


    // ---- back end ----
    virtual void Platform_BeginRead() = 0;
    virtual void Platform_BeginWrite() = 0;
    virtual bool Platform_IsReadComplete() = 0;
    virtual bool Platform_IsWriteComplete() = 0;
    virtual void Platform_Update() = 0;
    virtual void Platform_Cancel() = 0;


    // The game's server message handler is installed, no external network
    // session runs and the online link is connected at level 0.
    static bool IsAvailable();
    static bool Read();
    static bool Write();
    static void Update();
    static void Reset();
    static void SetState(STATE eState);
    static STATE GetState() { return s_eState; }
    static void SetReadQueued(bool bQueued) { s_bReadQueued = bQueued; }
    static bool IsReadQueued() { return s_bReadQueued; }
    static void AddConsoleCmdsAndVars();
    static char const* GetStateDebugText(STATE) { return "Unknown"; }
    static void UpdateDebugOutput() {}

private:
    static STATE s_eState;
    static bool s_bReadQueued;
    static bool s_bShowDebugOutput;
};
