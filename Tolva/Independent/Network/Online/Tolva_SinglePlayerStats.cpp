/*
 * Runs the statistics transfers as a small state machine held in static members, so the state does
 * not live in the back end object. Read and Write check that an operation may start and go through
 * SetState, which calls the back end's begin function. Update then polls the back end and moves on
 * when it reports completion, either to idle or to a queued read.
 */
#include "Tolva/Independent/Network/Online/Tolva_SinglePlayerStats.h"
#include "Tolva/Independent/Network/Online/Tolva_Online_NoService.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

Tolva_SinglePlayerStats::STATE Tolva_SinglePlayerStats::s_eState = Tolva_SinglePlayerStats::STATE_IDLE;
bool Tolva_SinglePlayerStats::s_bReadQueued = false;
bool Tolva_SinglePlayerStats::s_bShowDebugOutput = false;

Tolva_SinglePlayerStats::Tolva_SinglePlayerStats() { s_bReadQueued = false; }

bool Tolva_SinglePlayerStats::IsAvailable()
{
    return Tolva_Network::GetProjectServerMessageHandler() && !Tolva_Network::IsExternalNetworkActive() &&
           Tolva_NetLinkManager::IsConnected(TOLVA_NETLINK_LEVEL_BASIC);
}

bool Tolva_SinglePlayerStats::Read()
{
    if (!GetInstance())
    {
        Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_STATISTICS);
        return false;
    }
    if (!Tolva_NetLinkManager::IsConnected(TOLVA_NETLINK_LEVEL_BASIC))
        return false;
    // The read is only remembered here and the answer is still false, so false does not mean that
    // no read will follow.
    if (s_eState == STATE_WRITING)
    {
        s_bReadQueued = true;
        return false;
    }
    if (s_eState == STATE_READING)
        return false;
    SetState(STATE_READING);
    return true;
}

bool Tolva_SinglePlayerStats::Write()
{
    if (!GetInstance())
    {
        Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_STATISTICS);
        return false;
    }
    if (!IsAvailable())
        return false;
    // A newer write drops a queued read, even when a write is already running and this call
    // answers false.
    s_bReadQueued = false;
    switch (s_eState)
    {
    case STATE_IDLE:
        SetState(STATE_WRITING);
        return true;
    // Cancelling the read leaves the state idle without starting a write, so a caller that still
    // wants one has to call again.
    case STATE_READING:
        GetInstance()->Platform_Cancel();
        SetState(STATE_IDLE);
        return false;
    default:
        return false;
    }
}

void Tolva_SinglePlayerStats::Update()
{
    if (!GetInstance())
        return;
    GetInstance()->Platform_Update();
    if (s_eState == STATE_WRITING && GetInstance()->Platform_IsWriteComplete())
    {
        if (s_bReadQueued)
        {
            // SetState clears the flag only on the way to idle, so going straight from writing to
            // reading needs it cleared here.
            s_bReadQueued = false;
            SetState(STATE_READING);
        }
        else
            SetState(STATE_IDLE);
    }
    else if (s_eState == STATE_READING && GetInstance()->Platform_IsReadComplete())
        SetState(STATE_IDLE);
}

void Tolva_SinglePlayerStats::Reset()
{
    if (!GetInstance() || s_eState == STATE_IDLE)
        return;
    GetInstance()->Platform_Cancel();
    SetState(STATE_IDLE);
    s_bReadQueued = false;
}

void Tolva_SinglePlayerStats::SetState(STATE eState)
{
    // Asking for the current state does nothing, so a running transfer is not begun twice. On a
    // real change the back end's begin function runs before s_eState is updated, and GetState
    // still gives the old state inside it.
    if (eState == s_eState)
        return;
    if (eState == STATE_READING && GetInstance())
        GetInstance()->Platform_BeginRead();
    else if (eState == STATE_WRITING && GetInstance())
        GetInstance()->Platform_BeginWrite();
    else if (eState == STATE_IDLE)
        s_bReadQueued = false;
    s_eState = eState;
}

void Tolva_SinglePlayerStats::AddConsoleCmdsAndVars()
{
    if (!Tolva_CommandConsole::VarExists(L"Network.Leaderboards.SinglePlayer.ShowDebug"))
        Tolva_CommandConsole::AddVar(L"Network.Leaderboards.SinglePlayer.ShowDebug", &s_bShowDebugOutput);
}
