#pragma once
// Tolva_NetLinkManager: the online link, the device's connection to the
// platform's online services, at two levels: basic (0: the backend that
// statistics, friends and analytics need) and full (1: multiplayer). The
// manager owns the link's status, type, level and error, asks the online API
// manager for the objects of a level, drives the one link API object
// (Tolva_NetLinkManager_API) and every frame updates the HTTP client and the
// analytics front.
//
// Status: 0 disconnected, 1 connecting, 2 connected (at the level), 4
// disconnecting, 5 full level fetching online data, 7 full level reached
// (online set-up next update). Types: 0 internet, 1 LAN, 2 ad hoc, 3 offline,
// 4 basic backend only, 5 none. Errors of 200 and above are sticky: the user
// must acknowledge them (ResetError, the link box's OK, or a new Connect).
//
// A platform without a link API class (this one) never connects: each
// Connect ends at once with error 400 and the status stays 0, while HTTP and
// analytics run normally.
//
// Threads: main thread, except DropConnection, which may come from any
// thread (it is then queued for the next Update).

#include <atomic>
#include <thread>

template <class T>
class Tolva_AbstractClassFactory;
class Tolva_NetLinkManager_API;

enum TOLVA_NETLINK_STATUS : unsigned int
{
    TOLVA_NETLINK_STATUS_DISCONNECTED = 0,
    TOLVA_NETLINK_STATUS_CONNECTING = 1,
    TOLVA_NETLINK_STATUS_CONNECTED = 2,
    TOLVA_NETLINK_STATUS_DISCONNECTING = 4,
    TOLVA_NETLINK_STATUS_FETCHING_ONLINE_DATA = 5,
    TOLVA_NETLINK_STATUS_FULL_LEVEL_REACHED = 7,
};

enum TOLVA_NETLINK_TYPE : unsigned int
{
    TOLVA_NETLINK_TYPE_INTERNET = 0,
    TOLVA_NETLINK_TYPE_LAN = 1,
    TOLVA_NETLINK_TYPE_ADHOC = 2,
    TOLVA_NETLINK_TYPE_OFFLINE = 3,
    TOLVA_NETLINK_TYPE_BASIC = 4,
    TOLVA_NETLINK_TYPE_NONE = 5,
};

enum TOLVA_NETLINK_LEVEL : int
{
    TOLVA_NETLINK_LEVEL_BASIC = 0,
    TOLVA_NETLINK_LEVEL_FULL = 1,
};

enum TOLVA_NETLINK_ERROR : unsigned int
{
    TOLVA_NETLINK_ERROR_NONE = 0,
    TOLVA_NETLINK_ERROR_USER_MUST_ACKNOWLEDGE = 200,   // this and above are sticky
    TOLVA_NETLINK_ERROR_DROPPED_AT_SHUTDOWN = 200,
    TOLVA_NETLINK_ERROR_DROPPED_DEBUG = 298,
    TOLVA_NETLINK_ERROR_FAILED = 400,
    TOLVA_NETLINK_ERROR_PLATFORM_NOT_INITIALISED = 402,
    TOLVA_NETLINK_ERROR_CLOSE_BOX = 404,
    TOLVA_NETLINK_ERROR_BLOCKS_NOT_DOWNLOADED = 406,
};

class Tolva_NetLinkManager
{
public:
    enum PROMPT_REPLY : int
    {
        PROMPT_REPLY_NONE = 0,
        PROMPT_REPLY_ACCEPT = 1,
        PROMPT_REPLY_DECLINE = 2,
    };

    // Queries.
    static bool IsConnected(int level);
    static bool IsConnecting();
    static bool IsDisconnected() { return s_uStatus == TOLVA_NETLINK_STATUS_DISCONNECTED; }
    static bool IsDisconnecting() { return s_uStatus == TOLVA_NETLINK_STATUS_DISCONNECTING; }
    static int GetTargetLevelForType(int type) { return type == TOLVA_NETLINK_TYPE_BASIC ? 0 : 1; }
    static bool GetTypeRequiresOnline(int type) { return type != TOLVA_NETLINK_TYPE_OFFLINE; }
    static bool IsInvitationPending() { return s_iInvitationPending < static_cast<int>(TOLVA_NETLINK_TYPE_NONE); }
    static int GetInvitationType() { return s_iInvitationPending; }
    static bool CanConsumeInvites();
    static bool ShouldShowPrompt();
    static bool IsActiveThread();
    static void SetPromptReply(PROMPT_REPLY reply);
    static void SetInvitationPending(int type);
    static void ClearInvitationPending() { s_iInvitationPending = TOLVA_NETLINK_TYPE_NONE; }

    // For the link API object.
    static void SetType(unsigned int type) { s_uType = type; }
    static void SetError(unsigned int error) { s_uError = error; }
    static void SetLevel(int level) { s_uLevel = level; }
    static void SetLastTargetLevel(unsigned int level) { s_uLastTargetLevel = level; }
    static void SetCanReturnToBasicConnection(bool value) { s_bCanReturnToBasicConnection = value; }
    static void SetIsOnline(bool value) { s_bIsOnline = value; }
    static void SetApproxUploadBandwidth(unsigned int bitsPerSec) { s_uUploadBitsPerSec = bitsPerSec; }
    static unsigned int GetApproxUploadBandwidth() { return s_uUploadBitsPerSec; }
    // Asks the link API object for a new bandwidth measurement (it clears the request).
    static void RequestNewBandwidthTest() { s_bNewBandwidthTestRequested = true; }
    static bool IsNewBandwidthTestRequested() { return s_bNewBandwidthTestRequested; }
    static void ClearNewBandwidthTestRequest() { s_bNewBandwidthTestRequested = false; }
    static void SetApproxDownloadBandwidth(unsigned int bitsPerSec) { s_uDownloadBitsPerSec = bitsPerSec; }
    static unsigned int GetApproxDownloadBandwidth() { return s_uDownloadBitsPerSec; }
    static void SetStateProgress(int progress) { s_iStateProgress = progress < 0 ? 0 : progress > 100 ? 100 : progress; }

    // Commands.
    static bool Connect(int type);
    static bool Disconnect(bool helpRequested);
    static bool ResetError(bool helpRequested);
    static bool DropConnection(unsigned int error, int level);
    static void FinishedAPIConnecting(bool success, unsigned int error, bool keepFallback);
    static void FinishedAPIDisconnecting();

    static void Initialise();
    static void Update();
    static void Shutdown();

    // The link API objects' factory (made on first use).
    static Tolva_AbstractClassFactory<Tolva_NetLinkManager_API>& GetClassFactory();

    // Game hooks (neutral: true and true).
    static bool Project_CanConsumeInvites();
    static bool Project_AreBlocksDownloaded();
    // Platform half.
    static bool Platform_Initialise();
    static void Platform_Shutdown();

    // State, by the names of the link's fields.
    static unsigned int GetStatus() { return s_uStatus; }
    static unsigned int GetType() { return s_uType; }
    static unsigned int GetError() { return s_uError; }
    static int GetLevel() { return s_uLevel; }
    static bool IsPlatformInitialised() { return s_bPlatformInitialised; }
    // The link API object while one lives (it registers itself).
    static Tolva_NetLinkManager_API* GetInstance() { return s_pxInstance; }
    // For the gates: continue to the full internet level once basic is reached.
    static void SetAutoUpgrade(bool value) { s_bAutoUpgrade = value; }

    // Optional game hook, called on every status change with 0 and a pointer
    // to the old status, before the gate logic.
    static void (*s_pfnProjectEventCallback)(unsigned int event, void* data);

    // Back to the state of a fresh process (tests).
    static void Test_Reset();

private:
    friend class Tolva_NetLinkManager_API;
    friend struct Tolva_NetLinkManagerTestAccess;

    static unsigned int s_uStatus;
    static unsigned int s_uType;
    static unsigned int s_uError;
    static int s_uLevel;
    static unsigned int s_uLastTargetLevel;
    static int s_eFetchOnlineDataTask;
    static bool s_bIsOnline;
    static bool s_bAutoUpgrade;
    static bool s_bIsAutoUpgrading;
    static bool s_bCanReturnToBasicConnection;
    static PROMPT_REPLY s_ePromtReply;
    static int s_iStateProgress;
    static unsigned int s_uUploadBitsPerSec;
    static inline bool s_bNewBandwidthTestRequested = false;
    static unsigned int s_uDownloadBitsPerSec;
    static Tolva_NetLinkManager_API* s_pxInstance;
    // A drop from another thread, applied by the next Update (status 0: none).
    static std::atomic<unsigned int> s_eQueuedConnectionDropStatus;
    static std::atomic<int> s_eQueuedConnectionDropLevel;
    static bool s_bPlatformInitialised;
    static std::thread::id s_xActiveThread;
    static int s_iInvitationPending;

    static void SetStatus(unsigned int status);
    static unsigned int InitiateConnection();
    static void InitiateDisconnection();
    static bool ConnectionFailed(unsigned int error);
    static void ConnectionDropped(unsigned int error, int level);
    static void UpdateConnected();
    static void AddConsoleCmdsAndVars();

    static bool s_bInitialisedOnce;
};
