#pragma once
// ODRManager: the content that is not shipped inside the application but in
// on-demand packs the platform downloads by tag.
//
// Four asset types; each covers its own tag tables and those of every lower
// type (the campaign covers all four). For each table the manager knows the
// tags, the bytes each tag downloads and the files each tag delivers. A
// download requests every tag with a file missing from the cache root, copies
// the tag's files out of the pack into the cache root (in bounded chunks to a
// temporary name, renamed over the final name once whole) and releases the
// pack, so ordinary file reads find the content under the same names.
//
//   ODRManager::SetDownloadAsset(ODRManager::RESOURCE_ASSET_CAMPAIGN);
//   if (!ODRManager::AssetsReady(ODRManager::RESOURCE_ASSET_CAMPAIGN, TOLVA_APPLE_OPEN_CACHE, nullptr)) ...
//
// Threads: the download runs on its own detached thread and waits for the
// platform's completion handlers by yielding; the state and the current
// request's progress are atomics shared with the message boxes (main thread).
// Only the newest download thread works: an older one leaves at its next step.

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace NS
{
class BundleResourceRequest;
}

class ODRManager
{
public:
    enum ResourceAssetType : uint32_t
    {
        RESOURCE_ASSET_INITIAL_INSTALL = 0,
        RESOURCE_ASSET_VARNOK = 1,
        RESOURCE_ASSET_SKARN = 2,
        RESOURCE_ASSET_CAMPAIGN = 3,
        RESOURCE_ASSET_COUNT = 4,
    };

    enum ManagerState : int32_t
    {
        ODR_STATE_IDLE = 0,
        ODR_STATE_DOWNLOADING = 1,
        ODR_STATE_COPYING = 2,
        ODR_STATE_COMPLETE = 3,
        ODR_STATE_CELLULAR_CONFIRM = 4,
        ODR_STATE_CANCEL_CONFIRM = 5,
        ODR_STATE_NO_CONNECTION = 6,
        ODR_STATE_OUT_OF_SPACE = 7,
        ODR_STATE_ERROR = 8,
    };

    enum RequestState : int32_t
    {
        REQUEST_NONE = 0,
        REQUEST_IN_PROGRESS = 1,
        REQUEST_READY = 2,
        REQUEST_FAILED = 3,
    };

    typedef std::unordered_map<std::string, uint32_t> GroupTable;
    typedef std::unordered_map<std::string, std::vector<std::string>> ResourceTable;

    // The platform's error for a pack that does not fit on the device.
    static constexpr int kiOutOfSpaceError = 4992;
    static constexpr unsigned kuErrorDescLength = 1024;
    // Copies move at most this many bytes at a time.
    static constexpr unsigned kuCopyChunkSize = 1u << 20;

    // The tables of one type (its own, not the lower types'); above 3: the campaign's.
    static GroupTable const& GetResourceGroups(uint32_t eTable);
    static ResourceTable const& GetResources(uint32_t eTable);

    // Registers the download and purge console commands.
    static void Initialise();
    static void SetDownloadAsset(uint32_t eType);
    static uint32_t GetDownloadAsset() { return s_peDownloadRequestAssetType.load(); }

    // Check mode 1 (TOLVA_APPLE_OPEN_CACHE) looks only for the copied files;
    // check mode 0 asks the platform whether missing tags are on the device.
    // pFlags receives bit 0, 1, 2 for the first pack, the second pack and the
    // campaign when all their files are there.
    static bool AssetsReady(uint32_t eType, uint32_t eCheckMode, uint8_t* pFlags);
    // Bytes the type still has to fetch from the network (0 above type 3).
    static uint64_t GetDownloadSize(uint32_t eType);

    // The download thread's body (pType points to a type).
    static void DownloadAssets(void const* pType);
    static bool LoadOnDemandResource(char const* szTag);
    static bool ResourceRequestsReady();
    static bool CopyResource(char const* szName);
    static void ReleaseResourceRequests();
    static void Reset();
    // Ends the request cycle; refusing the initial install ends the program.
    static void StopDownload();
    static void RestartDownloadThread();
    // Starts the download of the requested type on a new thread.
    static bool StartDownloadThread(char const* szName);
    // Deletes the copied files of one table (not of the lower types).
    static void Purge(uint32_t eTable);

    static int32_t GetState() { return s_xManagerState.load(); }
    static void SetState(int32_t eState) { s_xManagerState.store(eState); }
    // Download threads that have not yet left.
    static int GetRunningDownloadThreads() { return s_iRunningThreads.load(); }
    static std::string GetCurrentTag();
    // The platform's completed fraction of the current request (0 without one).
    static double GetCurrentTagFraction();
    static uint64_t GetCurrentTagSize() { return s_xBundleResource.ulSize.load(); }
    static std::atomic<uint64_t>& CurrentTagBytesDone() { return s_xBundleResource.ulDone; }
    // Marks the current request failed (the connection went away).
    static void FailCurrentRequest() { s_xBundleResource.eState.store(REQUEST_FAILED); }

    // The last error: code and description (wide, bounded).
    static int32_t GetErrorCode() { return s_iDownloadErrorCode.load(); }
    static wchar_t const* GetErrorDesc() { return s_wszDownloadLocalisedErrorDesc; }

    struct BundleResource
    {
        std::string szTag;
        NS::BundleResourceRequest* pxRequest = nullptr;
        std::atomic<int32_t> eState{REQUEST_NONE};
        std::atomic<uint64_t> ulSize{0};
        std::atomic<uint64_t> ulDone{0};
    };

    // The download flow's requests and figures, read and set by the download
    // message boxes (any thread).
    static bool IsDownloadMenuRequested() { return s_bDownloadMenuRequested.load(); }
    static void SetDownloadMenuRequested(bool bRequested) { s_bDownloadMenuRequested.store(bRequested); }
    static bool IsDownloadAssetRequested() { return s_bDownloadAssetRequested.load(); }
    static void SetDownloadAssetRequested(bool bRequested) { s_bDownloadAssetRequested.store(bRequested); }
    static bool IsCellularDownloadConfirmed() { return s_bCellularDownloadConfirmed.load(); }
    static void SetCellularDownloadConfirmed(bool bConfirmed) { s_bCellularDownloadConfirmed.store(bConfirmed); }
    // Bytes of the whole download, and of it done so far.
    static uint64_t GetMasterDownloadSize() { return s_ulMasterDownloadSize.load(); }
    static void SetMasterDownloadSize(uint64_t ulBytes) { s_ulMasterDownloadSize.store(ulBytes); }
    static uint64_t GetCurrentDownloadSize() { return s_ulCurrentDownloadSize.load(); }
    static void AddCurrentDownloadSize(uint64_t ulBytes) { s_ulCurrentDownloadSize.fetch_add(ulBytes); }
    // Bytes per second (0 until measured).
    static float GetCurrentDownloadSpeed() { return s_fCurrentDownloadSpeed.load(); }
    static void SetCurrentDownloadSpeed(float fBytesPerSecond) { s_fCurrentDownloadSpeed.store(fBytesPerSecond); }
    // The connection type the download thread saw last.
    static uint32_t GetManagerLastKnownConnection() { return s_eManagerLastKnownConnection.load(); }
    // 0, or 1 to 3: the load command run after a completed copy.
    static uint32_t GetLoadCommandCallbackType() { return s_eLoadCommandCallbackType.load(); }
    static void SetLoadCommandCallbackType(uint32_t eType) { s_eLoadCommandCallbackType.store(eType); }
    // The connection type as the platform reports it.
    static uint32_t GetConnectionType() { return s_pfnGetConnectionType(); }
    // Ends the program (the initial install was refused): the engine shuts
    // down and the process exits with 0.
    static void EndProgram()
    {
        if (s_pfnEndProgram)
            s_pfnEndProgram();
    }

    // Tests only: a recorder in place of the program's end, a connection
    // type of the test's own, the connection the thread last saw; the
    // requests, figures and both hooks as a fresh process has them.
    static void Test_SetEndProgram(void (*pfnEndProgram)()) { s_pfnEndProgram = pfnEndProgram; }
    static void Test_SetGetConnectionType(uint32_t (*pfnGetConnectionType)()) { s_pfnGetConnectionType = pfnGetConnectionType; }
    static void Test_SetManagerLastKnownConnection(uint32_t eConnection) { s_eManagerLastKnownConnection.store(eConnection); }
    static void Test_Reset();

    static GroupTable const s_xInitialResourceGroups;
    static ResourceTable const s_xInitialResources;
    static GroupTable const s_xVarnokResourceGroups;
    static ResourceTable const s_xVarnokResources;
    static GroupTable const s_xSkarnResourceGroups;
    static ResourceTable const s_xSkarnResources;
    static GroupTable const s_xCampaignResourceGroups;
    static ResourceTable const s_xCampaignResources;

private:
    static void StoreError(int32_t iCode, char const* szDesc);
    static void ResetRecord();
    static void DownloadAssetsFor(uint32_t eType, uint32_t uGeneration);
    static bool LoadFor(char const* szTag, uint32_t uGeneration);
    static bool IsStopping(uint32_t uGeneration);
    static void RunDownloadThread(void const* pArgument);

    static std::atomic<int32_t> s_xManagerState;
    static BundleResource s_xBundleResource;
    static std::atomic<int32_t> s_iDownloadErrorCode;
    static wchar_t s_wszDownloadLocalisedErrorDesc[kuErrorDescLength];
    static std::atomic<uint32_t> s_uDownloadGeneration;
    static std::atomic<int> s_iRunningThreads;
    static std::atomic<uint32_t> s_peDownloadRequestAssetType;
    static std::atomic<bool> s_bDownloadMenuRequested;
    static std::atomic<bool> s_bDownloadAssetRequested;
    static std::atomic<bool> s_bCellularDownloadConfirmed;
    static std::atomic<uint64_t> s_ulMasterDownloadSize;
    static std::atomic<uint64_t> s_ulCurrentDownloadSize;
    static std::atomic<float> s_fCurrentDownloadSpeed;
    static std::atomic<uint32_t> s_eManagerLastKnownConnection;
    static std::atomic<uint32_t> s_eLoadCommandCallbackType;
    static void (*s_pfnEndProgram)();
    static uint32_t (*s_pfnGetConnectionType)();
};
