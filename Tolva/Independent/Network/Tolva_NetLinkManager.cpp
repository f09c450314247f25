/*
 * Runs the online link as a state machine held in static fields. Connect starts an attempt, the
 * link API object reports back through FinishedAPIConnecting and FinishedAPIDisconnecting, and
 * Update advances the current status once per call. The link climbs and comes down one level at a
 * time: a full connection is a basic one followed by a second Connect, and a full teardown passes
 * through the basic level unless the link may stay there. Most decisions read status and level
 * together, so the order in which the two are written matters throughout. Initialise must come
 * first, because it records the owning thread and sets the platform flag that Connect tests.
 */
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Http/Tolva_Http.h"
#include "Tolva/Independent/Network/Online/Tolva_FriendsList.h"
#include "Tolva/Independent/Network/Online/Tolva_GameCompletionHistory.h"
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/Independent/Network/Online/Tolva_SinglePlayerStats.h"
#include "Tolva/Independent/Network/Tolva_NetAPIManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_API.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_Helper.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_WebUtilities.h"

unsigned int Tolva_NetLinkManager::s_uStatus = TOLVA_NETLINK_STATUS_DISCONNECTED;
unsigned int Tolva_NetLinkManager::s_uType = TOLVA_NETLINK_TYPE_NONE;
unsigned int Tolva_NetLinkManager::s_uError = TOLVA_NETLINK_ERROR_NONE;
// The level being worked on, not just the one reached: it becomes 1 as soon as a full attempt
// starts. Read it together with s_uStatus.
int Tolva_NetLinkManager::s_uLevel = TOLVA_NETLINK_LEVEL_BASIC;
unsigned int Tolva_NetLinkManager::s_uLastTargetLevel = 1;
// Step of the online data fetch: 0 not started, 1 running, 2 done. Reset to 0 each time the full
// level is reached.
int Tolva_NetLinkManager::s_eFetchOnlineDataTask = 0;
bool Tolva_NetLinkManager::s_bIsOnline = false;
bool Tolva_NetLinkManager::s_bAutoUpgrade = false;
bool Tolva_NetLinkManager::s_bIsAutoUpgrading = false;
// Set once the basic level is up. Together with s_bAutoUpgrade it lets a lost or failed full level
// end in a basic connection instead of a complete disconnect.
bool Tolva_NetLinkManager::s_bCanReturnToBasicConnection = false;
void (*Tolva_NetLinkManager::s_pfnProjectEventCallback)(unsigned int, void*) = nullptr;
Tolva_NetLinkManager::PROMPT_REPLY Tolva_NetLinkManager::s_ePromtReply = PROMPT_REPLY_NONE;
int Tolva_NetLinkManager::s_iStateProgress = 0;
unsigned int Tolva_NetLinkManager::s_uUploadBitsPerSec = 0;
unsigned int Tolva_NetLinkManager::s_uDownloadBitsPerSec = 0;
Tolva_NetLinkManager_API* Tolva_NetLinkManager::s_pxInstance = nullptr;
// Zero means nothing is queued, so a drop queued from another thread needs a non-zero error code.
std::atomic<unsigned int> Tolva_NetLinkManager::s_eQueuedConnectionDropStatus{0};
std::atomic<int> Tolva_NetLinkManager::s_eQueuedConnectionDropLevel{0};
bool Tolva_NetLinkManager::s_bPlatformInitialised = false;
std::thread::id Tolva_NetLinkManager::s_xActiveThread;
int Tolva_NetLinkManager::s_iInvitationPending = TOLVA_NETLINK_TYPE_NONE;
bool Tolva_NetLinkManager::s_bInitialisedOnce = false;

namespace
{
// Statuses 5 and 7 count as connecting although the API object has already succeeded. While online
// data is being fetched, IsConnected(1) is therefore still false, and Disconnect refuses.
bool IsConnectingStatus(unsigned int status)
{
    return status == TOLVA_NETLINK_STATUS_CONNECTING || status == TOLVA_NETLINK_STATUS_FETCHING_ONLINE_DATA ||
           status == TOLVA_NETLINK_STATUS_FULL_LEVEL_REACHED;
}

bool ConsoleCmd_Connect(int iType, bool bNoArgument, bool bHelp)
{
    // True here only means that the usage text was printed; no connection was attempted.
    if (bHelp || bNoArgument)
    {
        Tolva_CommandConsole::Printf("initiate network startup with type (0 = internet, 1 = LAN, 2 = Adhoc)");
        return true;
    }
    return Tolva_NetLinkManager::Connect(iType);
}

bool ConsoleCmd_Disconnect(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("initiate network shutdown");
        return true;
    }
    return Tolva_NetLinkManager::Disconnect(false);
}

bool ConsoleCmd_ResetError(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("if connection state is 'dropped' change it to 'disconnected'");
        return true;
    }
    return Tolva_NetLinkManager::ResetError(false);
}

bool ConsoleCmd_IsDisconnected(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("use to detect error conditions");
    Tolva_CommandConsole::Printf("%s", Tolva_NetLinkManager::IsDisconnected() ? "1" : "0");
    return true;
}

bool ConsoleCmd_IsConnecting(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("use to detect whether netlink is in the process of connecting (to any level)");
    Tolva_CommandConsole::Printf("%s", Tolva_NetLinkManager::IsConnecting() ? "1" : "0");
    return true;
}
} // namespace

Tolva_AbstractClassFactory<Tolva_NetLinkManager_API>& Tolva_NetLinkManager::GetClassFactory()
{
    // Built on the first call, so code that registers a class during static initialisation finds a
    // finished factory whatever the order of the source files.
    static Tolva_AbstractClassFactory<Tolva_NetLinkManager_API> ls_xFactory;
    return ls_xFactory;
}

// ---- link API object ---------------------------------------------------------------

Tolva_AbstractClassFactory<Tolva_NetLinkManager_API>& Tolva_NetLinkManager_API::GetClassFactory()
{
    return Tolva_NetLinkManager::GetClassFactory();
}

Tolva_NetLinkManager_API::Tolva_NetLinkManager_API()
{
    // The object made last becomes the one the manager drives.
    Tolva_NetLinkManager::s_pxInstance = this;
}

Tolva_NetLinkManager_API::~Tolva_NetLinkManager_API()
{
    // The test keeps a newer object registered when an older one is destroyed after it.
    if (Tolva_NetLinkManager::s_pxInstance == this)
        Tolva_NetLinkManager::s_pxInstance = nullptr;
}

Tolva_Backend_API* Tolva_NetLinkManager_API::Duplicate() const
{
    Tolva_NetLinkManager_API* pxCopy = nullptr;
    // The factory hands the copy back through pxCopy; null is returned when it could not make one.
    return Tolva_NetLinkManager::GetClassFactory().CreateFromPrototype(*this, pxCopy) ? pxCopy : nullptr;
}

// ---- queries ---------------------------------------------------------------------------

bool Tolva_NetLinkManager::IsConnected(int level)
{
    // A higher level includes the lower one: at level 1 both IsConnected(0) and IsConnected(1)
    // hold.
    if (s_uStatus == TOLVA_NETLINK_STATUS_CONNECTED)
        return s_uLevel >= level;
    if (level != TOLVA_NETLINK_LEVEL_BASIC || s_uLevel != TOLVA_NETLINK_LEVEL_FULL)
        return false;
    // A full-level attempt runs on top of a basic link.
    if (IsConnectingStatus(s_uStatus))
        return true;
    // While the full level comes down, the basic link counts as up only if the teardown will stop
    // there, which is the same condition FinishedAPIDisconnecting tests.
    return s_uStatus == TOLVA_NETLINK_STATUS_DISCONNECTING && s_bCanReturnToBasicConnection && s_bAutoUpgrade;
}

bool Tolva_NetLinkManager::IsConnecting()
{
    return IsConnectingStatus(s_uStatus);
}

bool Tolva_NetLinkManager::CanConsumeInvites()
{
    return s_uStatus == TOLVA_NETLINK_STATUS_CONNECTED && s_uLevel >= TOLVA_NETLINK_LEVEL_FULL &&
           Project_CanConsumeInvites();
}

bool Tolva_NetLinkManager::ShouldShowPrompt()
{
    return IsConnecting() && s_pxInstance && s_pxInstance->IsPromptPending();
}

bool Tolva_NetLinkManager::IsActiveThread()
{
    return std::this_thread::get_id() == s_xActiveThread;
}

void Tolva_NetLinkManager::SetPromptReply(PROMPT_REPLY reply)
{
    // A reply without a prompt on show is dropped, so it cannot answer a later one.
    if (ShouldShowPrompt())
        s_ePromtReply = reply;
}

void Tolva_NetLinkManager::SetInvitationPending(int type)
{
    // An invitation is not recorded while an attempt is running or the full level is up. A
    // recorded one is cleared by the next Connect that gets past its opening checks, whether that
    // succeeds or fails.
    if (IsConnecting() || (s_uStatus == TOLVA_NETLINK_STATUS_CONNECTED && s_uLevel >= TOLVA_NETLINK_LEVEL_FULL))
        return;
    s_iInvitationPending = type;
}

// ---- status changes ----------------------------------------------------------------------

void Tolva_NetLinkManager::SetStatus(unsigned int status)
{
    // Setting the same status again does nothing, so the hook and the helper see real changes
    // only.
    if (status == s_uStatus)
        return;
    unsigned int uOld = s_uStatus;
    // Stored before the hook runs, so GetStatus already gives the new value there. The hook's
    // pointer refers to the local uOld and is valid only during the call.
    s_uStatus = status;
    if (s_pfnProjectEventCallback)
        s_pfnProjectEventCallback(0, &uOld);
    Tolva_NetLinkManager_Helper::OnNetlinkStateChange(uOld, status);
}

// ---- commands ---------------------------------------------------------------------------

bool Tolva_NetLinkManager::Connect(int type)
{
    if (type < 0 || type >= static_cast<int>(TOLVA_NETLINK_TYPE_NONE))
    {
        Tolva_CommandConsole::Printf("invalid netlink type");
        return false;
    }
    if (!s_bPlatformInitialised)
    {
        s_uError = TOLVA_NETLINK_ERROR_PLATFORM_NOT_INITIALISED;
        return false;
    }
    // A new attempt acknowledges a sticky error: 406 left by the last try is cleared, while a code
    // below 200 stays.
    if (s_uError >= TOLVA_NETLINK_ERROR_USER_MUST_ACKNOWLEDGE)
        s_uError = TOLVA_NETLINK_ERROR_NONE;

    // An attempt may start from disconnected with any valid type. With the basic level up or on
    // its way, only a type that needs the full level is accepted. During a basic teardown
    // IsConnected(0) is false, so the request is refused.
    bool bMayStart;
    if (s_uStatus == TOLVA_NETLINK_STATUS_DISCONNECTED)
        bMayStart = true;
    else if (IsConnecting())
        bMayStart = type != TOLVA_NETLINK_TYPE_BASIC && s_uLevel == TOLVA_NETLINK_LEVEL_BASIC;
    else
        bMayStart = type != TOLVA_NETLINK_TYPE_BASIC && IsConnected(TOLVA_NETLINK_LEVEL_BASIC) &&
                    s_uLevel == TOLVA_NETLINK_LEVEL_BASIC;
    if (!bMayStart)
    {
        s_bIsAutoUpgrading = false;
        return false;
    }

    bool bResult;
    if (!Tolva_NetAPIManager::CreateAPIsForCurrentLevel(type) || !s_pxInstance)
    {
        s_uError = TOLVA_NETLINK_ERROR_FAILED;
        bResult = false;
    }
    else
    {
        s_uType = static_cast<unsigned int>(type);
        // The basic level is still being connected, so only the target type changes.
        // FinishedAPIConnecting reads s_uType when basic is up and goes on to the full level from
        // there. Example: Connect(4) followed by Connect(0) before the first has finished.
        if (IsConnecting())
        {
            bResult = true;
        }
        else
        {
            // Must come before SetStatus, because IsConnected depends on the status. From
            // disconnected this gives level 0; from connected at level 0 it gives level 1.
            s_uLevel = IsConnected(TOLVA_NETLINK_LEVEL_BASIC) ? TOLVA_NETLINK_LEVEL_FULL : TOLVA_NETLINK_LEVEL_BASIC;
            SetStatus(TOLVA_NETLINK_STATUS_CONNECTING);
            // Clears the reply to an earlier prompt before the API object starts.
            s_ePromtReply = PROMPT_REPLY_NONE;
            unsigned int const uError = InitiateConnection();
            bResult = uError == 0;
            // ConnectionFailed acts only in a connecting status, which is why CONNECTING was set
            // before the start was tried.
            if (uError)
                ConnectionFailed(uError);
        }
    }
    s_iInvitationPending = TOLVA_NETLINK_TYPE_NONE;
    s_bIsOnline = bResult && type != TOLVA_NETLINK_TYPE_OFFLINE;
    return bResult;
}

// Returns 0 when the attempt has started, otherwise the error. At the full level the game's blocks
// are checked before the API object is asked to do anything.
unsigned int Tolva_NetLinkManager::InitiateConnection()
{
    if (s_uLevel == TOLVA_NETLINK_LEVEL_BASIC)
        Tolva_Recon_Base::StartNetlink();
    else if (!Project_AreBlocksDownloaded())
        return TOLVA_NETLINK_ERROR_BLOCKS_NOT_DOWNLOADED;
    return s_pxInstance ? s_pxInstance->StartConnection() : static_cast<unsigned int>(TOLVA_NETLINK_ERROR_FAILED);
}

void Tolva_NetLinkManager::FinishedAPIConnecting(bool success, unsigned int error, bool keepFallback)
{
    if (!success)
    {
        // Has to precede ConnectionFailed, which reads the flag to choose between staying at basic
        // and disconnecting.
        if (s_bCanReturnToBasicConnection && !keepFallback)
            s_bCanReturnToBasicConnection = false;
        ConnectionFailed(error);
        return;
    }
    if (s_uLevel == TOLVA_NETLINK_LEVEL_FULL)
    {
        // An offline type reaches the full level too, but without the lobby and matchmaking
        // services.
        if (s_bIsOnline)
        {
            Tolva_Lobby_System::Initialise();
            Tolva_MetaMatchmaking::Initialise();
        }
        s_eFetchOnlineDataTask = 0;
        SetStatus(TOLVA_NETLINK_STATUS_FULL_LEVEL_REACHED);
        return;
    }
    if (s_bIsOnline)
        Tolva_FriendsList::Initialise();
    // CONNECTED has to be set before the Connect calls below: they pick level 1 only because the
    // basic level already counts as up.
    SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
    // Also needed before Connect, which can fail at once. Example: an automatic upgrade with
    // blocks missing gets 406, and ConnectionFailed then puts the link back to connected, level 0,
    // type 4.
    s_bCanReturnToBasicConnection = true;
    if (s_bAutoUpgrade && s_uType == TOLVA_NETLINK_TYPE_BASIC)
    {
        s_uType = TOLVA_NETLINK_TYPE_INTERNET;
        s_bIsAutoUpgrading = true;
        Connect(TOLVA_NETLINK_TYPE_INTERNET);
    }
    else
    {
        s_bIsAutoUpgrading = false;
        if (s_uType != TOLVA_NETLINK_TYPE_BASIC)
            Connect(static_cast<int>(s_uType));   // on to the full level
    }
}

// Ends a running attempt at either level and returns false if there is none. A failed basic
// attempt ends disconnected; a failed full one either stays on the basic link or starts taking
// that down as well.
bool Tolva_NetLinkManager::ConnectionFailed(unsigned int error)
{
    if (!IsConnecting())
        return false;
    s_uError = error;
    // Taken before the type can change to 4 below, so a failed full attempt is remembered as
    // target 1 even when the link settles at level 0.
    s_uLastTargetLevel = s_uType == TOLVA_NETLINK_TYPE_BASIC ? 0 : 1;
    Tolva_Lobby_System::ClearInvitePending();
    if (s_pxInstance)
        s_pxInstance->AbortConnection();
    Tolva_NetAPIManager::DestroyAPIsForCurrentLevel();
    if (s_uLevel == TOLVA_NETLINK_LEVEL_FULL)
    {
        // Lowered only after the failed level's objects are destroyed, and before
        // InitiateDisconnection, which picks what to shut down by this value.
        s_uLevel = TOLVA_NETLINK_LEVEL_BASIC;
        s_bIsAutoUpgrading = false;
        if (s_bCanReturnToBasicConnection && s_bAutoUpgrade)
        {
            SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
            s_uType = TOLVA_NETLINK_TYPE_BASIC;
        }
        else
        {
            InitiateDisconnection();
            SetStatus(TOLVA_NETLINK_STATUS_DISCONNECTING);
        }
    }
    else
    {
        SetStatus(TOLVA_NETLINK_STATUS_DISCONNECTED);
    }
    return true;
}

bool Tolva_NetLinkManager::Disconnect(bool)
{
    // Refuses while connecting. DISCONNECTING is let through because FinishedAPIDisconnecting
    // calls this for the second half of a full teardown, when the status is still 4; SetStatus
    // then changes nothing and the hook is not called again.
    if (!IsConnected(s_uLevel) && s_uStatus != TOLVA_NETLINK_STATUS_DISCONNECTING)
        return false;
    InitiateDisconnection();
    SetStatus(TOLVA_NETLINK_STATUS_DISCONNECTING);
    return true;
}

// Shuts down the services of the current level, then asks the API object to disconnect. The status
// is left to the caller.
void Tolva_NetLinkManager::InitiateDisconnection()
{
    if (s_uLevel == TOLVA_NETLINK_LEVEL_FULL)
    {
        Tolva_Leaderboard_System::Shutdown();
        Tolva_MetaMatchmaking::Shutdown();
        Tolva_Lobby_System::Shutdown();
    }
    else
    {
        if (s_bIsOnline)
            Tolva_FriendsList::Shutdown();
        Tolva_SinglePlayerStats::Reset();
    }
    if (s_pxInstance)
        s_pxInstance->StartDisconnection();
}

// Finishes one level of a teardown. From level 1 without a fallback it has to be called twice: the
// first call lowers the level to 0 and starts the basic teardown, the second reaches DISCONNECTED.
// Calls in any other status are ignored, so a repeated report does no harm.
void Tolva_NetLinkManager::FinishedAPIDisconnecting()
{
    if (s_uStatus != TOLVA_NETLINK_STATUS_DISCONNECTING)
        return;
    s_bIsAutoUpgrading = false;
    Tolva_NetAPIManager::DestroyAPIsForCurrentLevel();
    if (s_uLevel == TOLVA_NETLINK_LEVEL_BASIC)
    {
        SetStatus(TOLVA_NETLINK_STATUS_DISCONNECTED);
        return;
    }
    s_uLevel = TOLVA_NETLINK_LEVEL_BASIC;
    if (s_bCanReturnToBasicConnection && s_bAutoUpgrade)
    {
        SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        // Only the internet type is turned back into basic; LAN, ad hoc and offline types stay as
        // they were.
        if (s_uType == TOLVA_NETLINK_TYPE_INTERNET)
            s_uType = TOLVA_NETLINK_TYPE_BASIC;
    }
    else
    {
        Disconnect(false);   // the basic level comes down next
    }
}

bool Tolva_NetLinkManager::ResetError(bool)
{
    if (s_uError < TOLVA_NETLINK_ERROR_USER_MUST_ACKNOWLEDGE)
        return false;
    s_uError = TOLVA_NETLINK_ERROR_NONE;
    return true;
}

// True means the drop was accepted, not that it is complete: another thread only queues it. A
// second drop queued before the next Update replaces the first.
bool Tolva_NetLinkManager::DropConnection(unsigned int error, int level)
{
    if (!IsConnected(level))
        return false;
    if (IsActiveThread())
    {
        ConnectionDropped(error, level);
    }
    else
    {
        // The level first: the status word marks the pair as queued.
        s_eQueuedConnectionDropLevel.store(level, std::memory_order_relaxed);
        s_eQueuedConnectionDropStatus.store(error, std::memory_order_release);
    }
    return true;
}

void Tolva_NetLinkManager::ConnectionDropped(unsigned int error, int level)
{
    // Losing the basic level matters even when IsConnected(0) is already false, as long as the
    // level is still 1: the teardown under way must then not stop at basic.
    if (!IsConnected(TOLVA_NETLINK_LEVEL_BASIC) &&
        !(level == TOLVA_NETLINK_LEVEL_BASIC && s_uLevel == TOLVA_NETLINK_LEVEL_FULL))
        return;
    if (Tolva_Network::HasMessagePool() && Tolva_Network::IsExternalNetworkActive() && Tolva_Network::IsConnectionOkay())
    {
        Tolva_Network::SetConnectionOkay(false);
        Tolva_Network::SetReasonForDisconnection(16);
    }
    // Comes before the DISCONNECTING return on purpose. If the full level is already coming down
    // towards a basic fallback, clearing the flag makes FinishedAPIDisconnecting carry on to a
    // complete disconnect.
    if (level == TOLVA_NETLINK_LEVEL_BASIC && s_uLevel == TOLVA_NETLINK_LEVEL_FULL)
        s_bCanReturnToBasicConnection = false;
    if (s_uStatus == TOLVA_NETLINK_STATUS_DISCONNECTING)
        return;
    s_uLastTargetLevel = s_uType == TOLVA_NETLINK_TYPE_BASIC ? 0 : 1;
    // Only an unfinished attempt is aborted. In statuses 5 and 7 the full level is already up, and
    // InitiateDisconnection below shuts it down with the level still at 1.
    if (s_uStatus == TOLVA_NETLINK_STATUS_CONNECTING)
        ConnectionFailed(TOLVA_NETLINK_ERROR_FAILED);
    // Written after ConnectionFailed, which stores 400, so that the caller's error is the one that
    // remains.
    s_uError = error;
    InitiateDisconnection();
    SetStatus(TOLVA_NETLINK_STATUS_DISCONNECTING);
}

// ---- life cycle -------------------------------------------------------------------------

void Tolva_NetLinkManager::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Network.NetLink.Connect", &ConsoleCmd_Connect);
    Tolva_CommandConsole::AddCmd(L"Network.NetLink.Disconnect", &ConsoleCmd_Disconnect);
    Tolva_CommandConsole::AddCmd(L"Network.NetLink.ResetError", &ConsoleCmd_ResetError);
    Tolva_CommandConsole::AddCmd(L"Network.NetLink.IsDisconnected", &ConsoleCmd_IsDisconnected);
    Tolva_CommandConsole::AddCmd(L"Network.NetLink.IsConnecting", &ConsoleCmd_IsConnecting);
    // The console is given the addresses of the live fields, so it shows current values; read-only
    // keeps it from changing them behind the state machine.
    auto ReadOnly = [](Tolva_CommandConsole::VarBase* pxVar, char const* szHelp) {
        pxVar->m_bReadOnly = true;
        pxVar->SetHelpText(szHelp);
    };
    ReadOnly(Tolva_CommandConsole::AddVar(L"Network.NetLink.Status", &s_uStatus, 0, 7),
             "network link status:\n 0 = disconnected, 1 = connecting, 2 = connected, 4 = disconnecting,\n"
             " 5 = fetching online data, 7 = full level reached");
    ReadOnly(Tolva_CommandConsole::AddVar(L"Network.NetLink.Type", &s_uType, 0, 1),
             "network link type:\n 0 = internet, 1 = LAN, 2 = Adhoc");
    ReadOnly(Tolva_CommandConsole::AddVar(L"Network.NetLink.Error", &s_uError, 0, 1), "network error");
    ReadOnly(Tolva_CommandConsole::AddVar(L"Network.NetLink.Level", &s_uLevel, 0, 1),
             "network level type: 0=Basic Backend (Singleplayer), 1=Full Multiplayer");
    ReadOnly(Tolva_CommandConsole::AddVar(L"Network.NetLink.Progress", &s_iStateProgress, 0, 100),
             "network link progress: progress of the current state, range = 0 -> 100");
}

void Tolva_NetLinkManager::Initialise()
{
    // Set on every call, even a repeated one: the latest caller's thread is the one on which
    // DropConnection acts directly.
    s_xActiveThread = std::this_thread::get_id();
    if (s_bInitialisedOnce)
        return;
    s_bInitialisedOnce = true;
    // If this fails, the commands and variables are still registered, and Connect answers with
    // error 402.
    s_bPlatformInitialised = Platform_Initialise();
    if (s_bPlatformInitialised)
    {
        Tolva_Http::Initialise();
        Tolva_Recon::Initialise();
    }
    AddConsoleCmdsAndVars();
    Tolva_NetAPIManager::AddConsoleCmdsAndVars();
    Tolva_Network::AddConsoleCmdsAndVars();
    Tolva_NetTransport_System::AddConsoleCmdsAndVars();
    Tolva_SinglePlayerStats::AddConsoleCmdsAndVars();
    Tolva_WebUtilities::AddConsoleCmdsAndVars();
    Tolva_Recon::AddConsoleCmdsAndVars();
    Tolva_MetaMatchmaking::AddConsoleCmdsAndVars();
    s_bIsOnline = false;
}

void Tolva_NetLinkManager::UpdateConnected()
{
    if (s_uLevel == TOLVA_NETLINK_LEVEL_FULL && s_bIsOnline)
    {
        Tolva_Lobby_System::Update();
        Tolva_MetaMatchmaking::Update();
    }
    Tolva_SinglePlayerStats::Update();
}

void Tolva_NetLinkManager::Update()
{
    Tolva_Http::Update();
    Tolva_Recon::Update();
    if (!s_pxInstance)
        return;
    // Takes the queued error and clears it in one step, so a drop is handled once. The acquire
    // pairs with the release in DropConnection and makes the level stored before it visible.
    // DropConnection then checks the level again, so a drop that no longer applies is discarded.
    unsigned int const uQueuedError = s_eQueuedConnectionDropStatus.exchange(0, std::memory_order_acquire);
    if (uQueuedError)
        DropConnection(uQueuedError, s_eQueuedConnectionDropLevel.load(std::memory_order_relaxed));
    // Tested again because handling the drop can destroy the level's API objects, and the link
    // object's destructor clears this pointer.
    if (!s_pxInstance)
        return;
    switch (s_uStatus)
    {
    case TOLVA_NETLINK_STATUS_CONNECTING:
        Tolva_SinglePlayerStats::Update();
        s_pxInstance->UpdateConnecting();
        break;
    case TOLVA_NETLINK_STATUS_CONNECTED:
        UpdateConnected();
        s_pxInstance->UpdateConnected();
        break;
    case TOLVA_NETLINK_STATUS_DISCONNECTING:
        s_pxInstance->UpdateDisconnecting();
        break;
    case TOLVA_NETLINK_STATUS_FULL_LEVEL_REACHED:
        SetStatus(TOLVA_NETLINK_STATUS_FETCHING_ONLINE_DATA);
        break;
    // With a history object, the first update here starts the fetch and moves 0 to 1, later ones
    // wait, and the update that finds it finished moves to 2 and sets CONNECTED. Without one, two
    // updates are enough. Offline types skip the fetch.
    case TOLVA_NETLINK_STATUS_FETCHING_ONLINE_DATA:
    {
        s_pxInstance->UpdateConnected();
        if (!s_bIsOnline)
        {
            SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
            break;
        }
        Tolva_GameCompletionHistory* const pxHistory = Tolva_GameCompletionHistory::GetInstance();
        if (s_eFetchOnlineDataTask == 1 && pxHistory && !pxHistory->IsFetchFinished())
            break;
        if (s_eFetchOnlineDataTask == 0)
        {
            if (pxHistory)
                pxHistory->StartFetch();
            s_eFetchOnlineDataTask = 1;
        }
        else if (s_eFetchOnlineDataTask == 1)
        {
            s_eFetchOnlineDataTask = 2;
        }
        if (s_eFetchOnlineDataTask == 2)
            SetStatus(TOLVA_NETLINK_STATUS_CONNECTED);
        break;
    }
    default:
        break;
    }
}

void Tolva_NetLinkManager::Shutdown()
{
    if (IsConnected(TOLVA_NETLINK_LEVEL_BASIC))
    {
        // Naming the basic level clears the fallback when the link is at level 1, so the loop
        // below cannot end in a basic connection.
        DropConnection(TOLVA_NETLINK_ERROR_DROPPED_AT_SHUTDOWN, TOLVA_NETLINK_LEVEL_BASIC);
        while (s_uStatus == TOLVA_NETLINK_STATUS_DISCONNECTING)
        {
            Update();
            // Completes the level without waiting for the API object: one pass from level 0, two
            // from level 1. If Update has already brought the link to DISCONNECTED, this call does
            // nothing.
            FinishedAPIDisconnecting();
        }
    }
    if (s_bPlatformInitialised)
    {
        // Reverse of the order in Initialise.
        Tolva_Recon::Shutdown();
        Tolva_Http::Shutdown();
        Platform_Shutdown();
    }
}

void Tolva_NetLinkManager::Test_Reset()
{
    Tolva_NetAPIManager::Test_Reset();
    // If the API manager's reset already destroyed the object, its destructor has cleared the
    // pointer and this deletes null, which is harmless.
    delete s_pxInstance;
    s_pxInstance = nullptr;
    // Written directly rather than through SetStatus, so a reset does not call the hook or the
    // helper.
    s_uStatus = TOLVA_NETLINK_STATUS_DISCONNECTED;
    s_uType = TOLVA_NETLINK_TYPE_NONE;
    s_uError = TOLVA_NETLINK_ERROR_NONE;
    s_uLevel = TOLVA_NETLINK_LEVEL_BASIC;
    s_uLastTargetLevel = 1;
    s_eFetchOnlineDataTask = 0;
    s_bIsOnline = false;
    s_bAutoUpgrade = false;
    s_bIsAutoUpgrading = false;
    s_bCanReturnToBasicConnection = false;
    s_pfnProjectEventCallback = nullptr;
    s_ePromtReply = PROMPT_REPLY_NONE;
    s_iStateProgress = 0;
    s_eQueuedConnectionDropStatus.store(0);
    s_eQueuedConnectionDropLevel.store(0);
    s_iInvitationPending = TOLVA_NETLINK_TYPE_NONE;
    s_bNewBandwidthTestRequested = false;
    s_bInitialisedOnce = false;
    s_bPlatformInitialised = false;
}
