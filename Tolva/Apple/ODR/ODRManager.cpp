/*
 * Fetches tagged on-demand packs and copies their files into the cache root, where presence is
 * judged file by file. StartDownloadThread raises a generation number and starts a thread that
 * walks the tables from 0 up to the requested type. For a tag with missing files, LoadFor opens a
 * request, ResourceRequestsReady is polled, CopyResource copies what is missing and
 * ReleaseResourceRequests gives the pack back. Thread, handlers and callers share one request
 * record and one manager state; a state above ODR_STATE_COMPLETE or a newer generation makes the
 * thread leave.
 */
#include "Tolva/Apple/ODR/ODRManager.h"

#include "StandIn/Foundation/NS_AutoreleasePool.h"
#include "StandIn/Foundation/NS_BundleResourceRequest.h"
#include "StandIn/Foundation/NS_Error.h"
#include "StandIn/Foundation/NS_FileHandle.h"
#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Mobile_Networking.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace ODRManager_Local
{
namespace
{
// Guards the current request's object and tag; the handlers never take it.
std::mutex g_xRequestMutex;

// Handed to a download thread by pointer: allocated in StartDownloadThread, freed by
// RunDownloadThread, or by the starter if no thread came up.
struct ThreadArgument
{
    uint32_t eType;
    uint32_t uGeneration;
};

void EndProgram()
{
    // Must come first: std::exit does not return and starts destroying static objects.
    Tolva_Core::Shutdown();
    std::exit(0);
}

uint32_t PlatformConnectionType() { return Tolva_Mobile_Networking::Platform_GetConnectionType(); }

// Clamps to the last table, so a type above 3 is treated as the campaign: 2 gives 2, 7 gives 3.
uint32_t CoveredLast(uint32_t eType)
{
    return eType < ODRManager::RESOURCE_ASSET_COUNT ? eType : ODRManager::RESOURCE_ASSET_COUNT - 1;
}

// An empty list counts as present, so a tag without listed files is never requested.
bool AllPresent(std::vector<std::string> const& axFiles)
{
    for (std::string const& szFile : axFiles)
        if (!Tolva_Apple_FileAccess::FileExists(szFile.c_str(), TOLVA_APPLE_OPEN_CACHE, true))
            return false;
    return true;
}

std::vector<std::string> const& FilesOf(uint32_t eTable, std::string const& szTag)
{
    // Static because the function returns a reference, which has to outlive the call when the tag
    // is not in the table.
    static std::vector<std::string> const s_axNone;
    ODRManager::ResourceTable const& xResources = ODRManager::GetResources(eTable);
    auto const it = xResources.find(szTag);
    return it == xResources.end() ? s_axNone : it->second;
}

// Asks the platform whether the tag's packs are already on the device, and
// waits for the answer by yielding.
bool IsOnDevice(char const* szTag)
{
    // Uses a request of its own, so the shared request record and its mutex stay untouched.
    NS::BundleResourceRequest* const pxRequest = NS::BundleResourceRequest::initWithTag(szTag);
    NS::BundleResourceRequest::setPreservationPriority(1.0, szTag);
    // -1 means no answer yet, 0 no, 1 yes. The handler holds its own share of the counter, so the
    // counter lives as long as either side needs it.
    auto const pxAnswer = std::make_shared<std::atomic<int>>(-1);
    pxRequest->conditionallyBeginAccessingResources([pxAnswer](bool bAvailable) { pxAnswer->store(bAvailable ? 1 : 0); });
    while (pxAnswer->load() < 0)
        Tolva_Thread_System::Platform_YieldCurrentThread();
    pxRequest->endAccessingResources();
    pxRequest->release();
    return pxAnswer->load() == 1;
}

// Deletion works through an open handle, hence the open first; a file that cannot be opened is
// left alone without a report.
void DeleteCacheFile(char const* szName)
{
    int iHandle = -1;
    if (Tolva_Apple_FileAccess::Open(szName, iHandle, TOLVA_APPLE_OPEN_CACHE))
    {
        Tolva_Apple_FileAccess::Delete(iHandle);
        Tolva_Apple_FileAccess::Close(iHandle);
    }
}

struct CommandInfo
{
    wchar_t const* wszName;
    char const* szHelp;
};

// Indexed by asset type, so the rows must keep the order of ResourceAssetType. A row left out
// would be zero-filled and hand the console a null name.
CommandInfo const kaxDownloadCommands[ODRManager::RESOURCE_ASSET_COUNT] = {
    {L"AAA-IOS.ODR.Download.InitialInstall", "Download Initial Install Data"},
    {L"AAA-IOS.ODR.Download.Varnok", "Download Varnok Data"},
    {L"AAA-IOS.ODR.Download.SkarnDLC", "Download Skarn Data"},
    {L"AAA-IOS.ODR.Download.Campaign", "Download Campaign Data"},
};

// Same indexing rule as the download table: row 2 belongs to RESOURCE_ASSET_SKARN, because
// Cmd_Purge<2> reads its help there and purges table 2.
CommandInfo const kaxPurgeCommands[ODRManager::RESOURCE_ASSET_COUNT] = {
    {L"AAA-iOS.ODR.PurgeInitialInstallODR",
     "Deletes all data used for Initial Install ODR Data. Should only be used when Initial Install assets arent in "
     "use will cause crashes otherwise"},
    {L"AAA-iOS.ODR.PurgeVarnokODR", "Deletes all data used for Varnok ODR Data. Should only be used when Varnok "
                                    "assets arent in use will cause crashes otherwise"},
    {L"AAA-iOS.ODR.PurgeSkarnODR", "Deletes all data used for Skarn ODR Data. Should only be used when Skarn assets "
                                   "arent in use will cause crashes otherwise"},
    {L"AAA-iOS.ODR.PurgeCampaignODR", "Deletes all data used for Campaign ODR Data. Should only be used when "
                                      "Campaign assets arent in use will cause crashes otherwise"},
};

// Starts a download of the type as the game does: at once when nothing has
// to come from the network, otherwise after asking the user.
void RequestDownload(uint32_t eType)
{
    ODRManager::SetDownloadAsset(eType);
    // Check mode 0 also accepts tags whose packs are on the device but not yet copied. The thread
    // is still started then, since the copy into the cache remains to be done.
    if (ODRManager::AssetsReady(eType, 0, nullptr))
    {
        ODRManager::SetDownloadAssetRequested(true);
        ODRManager::StartDownloadThread("ODR Download");
    }
    else
    {
        ODRManager::SetDownloadMenuRequested(true);
    }
}

// The console callback receives nothing but the help flag, so the asset type is fixed as a
// template argument, one instance per type.
template <uint32_t eType> bool Cmd_Download(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", kaxDownloadCommands[eType].szHelp);
    else
        RequestDownload(eType);
    return false;
}

template <uint32_t eType> bool Cmd_Purge(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", kaxPurgeCommands[eType].szHelp);
    else
        ODRManager::Purge(eType);
    return true;
}

bool Cmd_PurgeAll(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Deletes all ODR Data.  Should only be used in dev front end will cause crashes "
                                     "otherwise");
        return false;
    }
    // Purge handles a single table and not the lower ones, so each table needs its own call.
    for (uint32_t eTable = 0; eTable < ODRManager::RESOURCE_ASSET_COUNT; ++eTable)
        ODRManager::Purge(eTable);
    return false;
}
} // namespace
} // namespace ODRManager_Local

std::atomic<uint32_t> ODRManager::s_peDownloadRequestAssetType{RESOURCE_ASSET_INITIAL_INSTALL};
std::atomic<bool> ODRManager::s_bDownloadMenuRequested{false};
std::atomic<bool> ODRManager::s_bDownloadAssetRequested{false};
std::atomic<bool> ODRManager::s_bCellularDownloadConfirmed{false};
std::atomic<uint64_t> ODRManager::s_ulMasterDownloadSize{0};
std::atomic<uint64_t> ODRManager::s_ulCurrentDownloadSize{0};
std::atomic<float> ODRManager::s_fCurrentDownloadSpeed{0.0f};
std::atomic<uint32_t> ODRManager::s_eManagerLastKnownConnection{0};
std::atomic<uint32_t> ODRManager::s_eLoadCommandCallbackType{0};
// Both hooks start at the real functions; tests may replace them, and Test_Reset puts these same
// defaults back.
void (*ODRManager::s_pfnEndProgram)() = &ODRManager_Local::EndProgram;
uint32_t (*ODRManager::s_pfnGetConnectionType)() = &ODRManager_Local::PlatformConnectionType;
std::atomic<int32_t> ODRManager::s_xManagerState{ODR_STATE_IDLE};
ODRManager::BundleResource ODRManager::s_xBundleResource;
std::atomic<int32_t> ODRManager::s_iDownloadErrorCode{0};
wchar_t ODRManager::s_wszDownloadLocalisedErrorDesc[kuErrorDescLength] = {};
// Names the newest download. A thread keeps the number it was started with and compares: if thread
// 4 runs and Reset makes this 5, thread 4 finds itself outdated.
std::atomic<uint32_t> ODRManager::s_uDownloadGeneration{0};
std::atomic<int> ODRManager::s_iRunningThreads{0};

void ODRManager::Initialise()
{
    using namespace ODRManager_Local;
    // Template arguments must be compile-time constants, so the registrations are written out
    // instead of looped; the row index and the template argument of a line must agree.
    Tolva_CommandConsole::AddCmd(kaxDownloadCommands[0].wszName, &Cmd_Download<0>);
    Tolva_CommandConsole::AddCmd(kaxDownloadCommands[1].wszName, &Cmd_Download<1>);
    Tolva_CommandConsole::AddCmd(kaxDownloadCommands[2].wszName, &Cmd_Download<2>);
    Tolva_CommandConsole::AddCmd(kaxDownloadCommands[3].wszName, &Cmd_Download<3>);
    Tolva_CommandConsole::AddCmd(L"AAA-iOS.ODR.PurgeAllODR", &Cmd_PurgeAll);
    Tolva_CommandConsole::AddCmd(kaxPurgeCommands[0].wszName, &Cmd_Purge<0>);
    Tolva_CommandConsole::AddCmd(kaxPurgeCommands[1].wszName, &Cmd_Purge<1>);
    Tolva_CommandConsole::AddCmd(kaxPurgeCommands[2].wszName, &Cmd_Purge<2>);
    Tolva_CommandConsole::AddCmd(kaxPurgeCommands[3].wszName, &Cmd_Purge<3>);
}

void ODRManager::SetDownloadAsset(uint32_t eType) { s_peDownloadRequestAssetType.store(eType); }

// Walks all covered tables and passes over tags whose files are present. For the others, mode 1
// reports not ready at once, while mode 0 leaves the decision to IsOnDevice, which blocks until
// the platform answers.
bool ODRManager::AssetsReady(uint32_t eType, uint32_t eCheckMode, uint8_t* pFlags)
{
    using namespace ODRManager_Local;
    uint32_t const eLast = CoveredLast(eType);
    // One entry per asset type; if the count grew, an entry missing here would start as false.
    bool abComplete[RESOURCE_ASSET_COUNT] = {true, true, true, true};
    bool bReady = true;
    for (uint32_t eTable = 0; eTable <= eLast; ++eTable)
    {
        for (auto const& xGroup : GetResourceGroups(eTable))
        {
            if (AllPresent(FilesOf(eTable, xGroup.first)))
                continue;
            if (eCheckMode == TOLVA_APPLE_OPEN_CACHE)
            {
                // Without flags to fill, the first gap settles the answer; with flags, the walk
                // goes on so that each table gets its own verdict.
                if (!pFlags)
                    return false;
                bReady = false;
                abComplete[eTable] = false;
            }
            else if (!IsOnDevice(xGroup.first.c_str()))
            {
                bReady = false;
            }
        }
    }
    if (pFlags)
    {
        *pFlags = 0;
        // Table 0 has no bit, so table n maps to bit n - 1. Type 3 in mode 1 with a file missing
        // only from table 2 gives bits 0 and 2, value 5, and the result false.
        for (uint32_t eTable = 1; eTable <= eLast; ++eTable)
            if (abComplete[eTable])
                *pFlags = static_cast<uint8_t>(*pFlags | (1u << (eTable - 1)));
    }
    return bReady;
}

// Unlike AssetsReady, an out-of-range type is not clamped but yields 0. A tag counts with its full
// size as soon as one of its files is missing, unless its pack is already on the device. With tags
// of 100 and 50 bytes, the first fully copied and the second absent, the result is 50. Each
// platform query blocks, so the call can take a while.
uint64_t ODRManager::GetDownloadSize(uint32_t eType)
{
    using namespace ODRManager_Local;
    if (eType >= RESOURCE_ASSET_COUNT)
        return 0;
    NS::AutoreleasePool* const pxPool = NS::AutoreleasePool::Create();
    uint64_t ulSize = 0;
    for (uint32_t eTable = 0; eTable <= eType; ++eTable)
        for (auto const& xGroup : GetResourceGroups(eTable))
            if (!AllPresent(FilesOf(eTable, xGroup.first)) && !IsOnDevice(xGroup.first.c_str()))
                ulSize += xGroup.second;
    pxPool->Release();
    return ulSize;
}

// True for the two confirm states as well as the three failure states, so setting one of them
// through SetState is enough to make the running thread leave.
bool ODRManager::IsStopping(uint32_t uGeneration)
{
    return s_xManagerState.load() > ODR_STATE_COMPLETE || s_uDownloadGeneration.load() != uGeneration;
}

void ODRManager::DownloadAssets(void const* pType)
{
    uint32_t const eType = pType ? *static_cast<uint32_t const*>(pType) : RESOURCE_ASSET_INITIAL_INSTALL;
    // fetch_add returns the old value, so adding 1 gives the number now current; this outdates any
    // thread already running.
    DownloadAssetsFor(eType, s_uDownloadGeneration.fetch_add(1) + 1);
}

void ODRManager::DownloadAssetsFor(uint32_t eType, uint32_t uGeneration)
{
    using namespace ODRManager_Local;
    // Puts the state back to idle; a failure state left by an earlier run would otherwise satisfy
    // IsStopping before the first request.
    ResetRecord();
    uint32_t const eLast = CoveredLast(eType);
    for (uint32_t eTable = 0; eTable <= eLast; ++eTable)
    {
        for (auto const& xGroup : GetResourceGroups(eTable))
        {
            std::vector<std::string> const& axFiles = FilesOf(eTable, xGroup.first);
            if (AllPresent(axFiles))
                continue;
            // Refreshed here and on each turn of the wait, so GetManagerLastKnownConnection
            // follows changes during a download.
            s_eManagerLastKnownConnection.store(s_pfnGetConnectionType());
            if (IsStopping(uGeneration) || !LoadFor(xGroup.first.c_str(), uGeneration))
                return;
            // Waits for the pack. A failed request does not end this loop by itself: the manager
            // state or the generation has to change too, which is why the handlers set the state
            // along with the request's failure.
            for (;;)
            {
                s_eManagerLastKnownConnection.store(s_pfnGetConnectionType());
                if (IsStopping(uGeneration))
                {
                    // Only the newest thread may touch the current request.
                    std::lock_guard<std::mutex> xLock(g_xRequestMutex);
                    // After a newer generation, the record may already hold another thread's
                    // request, and ending that one would cut off the newer download.
                    if (s_uDownloadGeneration.load() == uGeneration && s_xBundleResource.pxRequest)
                    {
                        s_xBundleResource.pxRequest->endAccessingResources();
                        s_xBundleResource.pxRequest->release();
                        s_xBundleResource.pxRequest = nullptr;
                        s_xBundleResource.eState.store(REQUEST_NONE);
                    }
                    return;
                }
                if (ResourceRequestsReady())
                    break;
                Tolva_Thread_System::Platform_YieldCurrentThread();
            }
            // Files already in the cache are skipped, so a download that was stopped halfway
            // through a tag resumes with the first missing file.
            for (std::string const& szFile : axFiles)
            {
                if (IsStopping(uGeneration))
                    return;
                if (!Tolva_Apple_FileAccess::FileExists(szFile.c_str(), TOLVA_APPLE_OPEN_CACHE, true) &&
                    !CopyResource(szFile.c_str()))
                    return;   // the error state ends this download
            }
            // Given back before the next tag is requested, so the manager holds at most one pack
            // at a time.
            ReleaseResourceRequests();
        }
    }
    // An outdated thread must not announce completion or clear the request flag on behalf of a
    // newer download.
    if (s_uDownloadGeneration.load() != uGeneration)
        return;
    s_xManagerState.store(ODR_STATE_COMPLETE);
    s_bDownloadAssetRequested.store(false);
}

// Takes the current generation, so it joins the running download instead of outdating it, and
// replaces that download's current request.
bool ODRManager::LoadOnDemandResource(char const* szTag) { return LoadFor(szTag, s_uDownloadGeneration.load()); }

// Finds the tag's size, then replaces the shared request with a new one. True means the request
// was made, not that the content arrived; the outcome shows later in the request state and the
// manager state.
bool ODRManager::LoadFor(char const* szTag, uint32_t uGeneration)
{
    using namespace ODRManager_Local;
    if (!szTag)
        return false;
    uint32_t eTable = RESOURCE_ASSET_COUNT;
    uint32_t uSize = 0;
    // RESOURCE_ASSET_COUNT stands for not found; the search ends at the first table that has the
    // tag. An unknown tag returns before the current request is touched.
    for (uint32_t e = 0; e < RESOURCE_ASSET_COUNT && eTable == RESOURCE_ASSET_COUNT; ++e)
    {
        auto const it = GetResourceGroups(e).find(szTag);
        if (it != GetResourceGroups(e).end())
        {
            eTable = e;
            uSize = it->second;
        }
    }
    if (eTable == RESOURCE_ASSET_COUNT)
        return false;

    std::lock_guard<std::mutex> xLock(g_xRequestMutex);
    // Checked under the lock, because a newer download may have begun while this caller waited for
    // it; its request must not be replaced by an outdated one.
    if (s_uDownloadGeneration.load() != uGeneration)
        return false;
    if (s_xBundleResource.pxRequest)
    {
        s_xBundleResource.pxRequest->endAccessingResources();
        s_xBundleResource.pxRequest->release();
    }
    s_xBundleResource.szTag = szTag;
    s_xBundleResource.ulSize.store(uSize);
    s_xBundleResource.ulDone.store(0);
    // Set before the handlers are registered: stored afterwards, it could overwrite a
    // REQUEST_READY or REQUEST_FAILED that a quick handler had already written.
    s_xBundleResource.eState.store(REQUEST_IN_PROGRESS);
    NS::BundleResourceRequest* const pxRequest = NS::BundleResourceRequest::initWithTag(szTag);
    s_xBundleResource.pxRequest = pxRequest;
    NS::BundleResourceRequest::setPreservationPriority(1.0, szTag);

    // The handlers may run on system threads: they only touch atomics.
    auto const OnFullAccess = [](NS::Error const* pxError) {
        // Success leaves the state at REQUEST_IN_PROGRESS; ResourceRequestsReady then goes by the
        // request's isFinished.
        if (!pxError)
            return;   // ready once the progress reports finished
        StoreError(pxError->iCode, ("\n\n " + pxError->szDescription).c_str());
        s_xBundleResource.eState.store(REQUEST_FAILED);
        // A lost connection takes precedence over the error code. With a connection, 4992 gives
        // ODR_STATE_OUT_OF_SPACE and any other code ODR_STATE_ERROR.
        if (s_pfnGetConnectionType() == Tolva_Mobile_Networking::CONNECTION_NONE)
            s_xManagerState.store(ODR_STATE_NO_CONNECTION);
        else
            s_xManagerState.store(pxError->iCode == kiOutOfSpaceError ? ODR_STATE_OUT_OF_SPACE : ODR_STATE_ERROR);
    };
    // First asks for content already on the device, which needs no network; only a negative answer
    // leads to a real download. The mutex is still held during this call and is not recursive, so
    // a handler that took it could block for good.
    pxRequest->conditionallyBeginAccessingResources([pxRequest, OnFullAccess](bool bAvailable) {
        if (bAvailable)
        {
            s_xBundleResource.eState.store(REQUEST_READY);
            return;
        }
        pxRequest->setLoadingPriority(NS::BundleResourceRequest::kLoadingPriorityUrgent);
        if (s_pfnGetConnectionType() == Tolva_Mobile_Networking::CONNECTION_NONE)
        {
            s_xBundleResource.eState.store(REQUEST_FAILED);
            s_xManagerState.store(ODR_STATE_NO_CONNECTION);
            return;
        }
        // Stored before the download begins, so that it cannot cover a failure state set by
        // OnFullAccess.
        s_xManagerState.store(ODR_STATE_DOWNLOADING);
        pxRequest->beginAccessingResources(OnFullAccess);
    });
    return true;
}

// Ready in two ways: the content was on the device, or a download was begun and the request
// reports itself finished. A failed or absent request gives false.
bool ODRManager::ResourceRequestsReady()
{
    std::lock_guard<std::mutex> xLock(ODRManager_Local::g_xRequestMutex);
    int32_t const eState = s_xBundleResource.eState.load();
    return eState == REQUEST_READY ||
           (eState == REQUEST_IN_PROGRESS && s_xBundleResource.pxRequest && s_xBundleResource.pxRequest->isFinished());
}

std::string ODRManager::GetCurrentTag()
{
    // The tag is copied out under the lock, since LoadFor and ResetRecord change the string from
    // other threads.
    std::lock_guard<std::mutex> xLock(ODRManager_Local::g_xRequestMutex);
    return s_xBundleResource.szTag;
}

double ODRManager::GetCurrentTagFraction()
{
    std::lock_guard<std::mutex> xLock(ODRManager_Local::g_xRequestMutex);
    return s_xBundleResource.pxRequest ? s_xBundleResource.pxRequest->fractionCompleted() : 0.0;
}

// Copies one file out of the current pack in chunks. Each failure after the name check ends with
// the pack released, the error stored and the state at ODR_STATE_ERROR, which also stops the
// download thread.
bool ODRManager::CopyResource(char const* szName)
{
    using namespace ODRManager_Local;
    if (!szName || !*szName)
        return false;
    NS::AutoreleasePool* const pxPool = NS::AutoreleasePool::Create();
    s_xManagerState.store(ODR_STATE_COPYING);

    // Stays empty without a current request, and is then handled like a file missing from the
    // pack.
    std::string szSource;
    {
        std::lock_guard<std::mutex> xLock(g_xRequestMutex);
        if (s_xBundleResource.pxRequest)
            szSource = s_xBundleResource.pxRequest->pathForResource(szName);
    }
    // The copy lands under a temporary name and replaces the final name only
    // once whole and flushed, so a cut copy never counts as present.
    std::string const szTemporary = std::string(szName) + ".part";
    int iErrorCode = 0;
    char acErrorText[Tolva_Apple_FileAccess::kuMaxErrorText] = {};
    bool bOk = false;
    NS::FileHandle* const pxSource = szSource.empty() ? nullptr : NS::FileHandle::fileHandleForReadingAtPath(szSource.c_str());
    int iDest = -1;
    if (!pxSource)
    {
        iErrorCode = NS::BundleResourceRequest::kErrorResourceUnavailable;
        std::snprintf(acErrorText, sizeof acErrorText, "The pack file %s is missing.", szName);
    }
    else
    {
        // Removes what an interrupted copy left behind, so old bytes cannot mix with the new ones.
        if (Tolva_Apple_FileAccess::FileExists(szTemporary.c_str(), TOLVA_APPLE_OPEN_CACHE, true))
            DeleteCacheFile(szTemporary.c_str());
        if (Tolva_Apple_FileAccess::Open(szTemporary.c_str(), iDest, TOLVA_APPLE_OPEN_CACHE))
        {
            // On the heap, as 1 MiB is a lot for a thread's stack. A file of 2.5 MiB takes three
            // reads if each fills the buffer as far as it can, and a fourth that returns 0 bytes
            // ends the loop.
            std::unique_ptr<unsigned char[]> const pacChunk(new unsigned char[kuCopyChunkSize]);
            bOk = true;
            for (;;)
            {
                uint64_t uRead = 0;
                NS::Error xError;
                if (!pxSource->readDataUpToLength(pacChunk.get(), kuCopyChunkSize, &uRead, &xError))
                {
                    iErrorCode = xError.iCode;
                    std::snprintf(acErrorText, sizeof acErrorText, "%s", xError.szDescription.c_str());
                    bOk = false;
                    break;
                }
                if (uRead == 0)
                    break;
                if (!Tolva_Apple_FileAccess::Write(iDest, pacChunk.get(), static_cast<unsigned>(uRead), &iErrorCode,
                                                   acErrorText))
                {
                    bOk = false;
                    break;
                }
            }
            bOk = bOk && Tolva_Apple_FileAccess::Flush(iDest);
            // Deleting needs the open handle, so it comes before Close; the rename works by name
            // and follows once the file is closed.
            if (!bOk)
                Tolva_Apple_FileAccess::Delete(iDest);
            Tolva_Apple_FileAccess::Close(iDest);
            bOk = bOk && Tolva_Apple_FileAccess::Rename(szTemporary.c_str(), szName, TOLVA_APPLE_OPEN_CACHE);
        }
        pxSource->release();
    }
    if (!bOk)
    {
        if (Tolva_Apple_FileAccess::FileExists(szTemporary.c_str(), TOLVA_APPLE_OPEN_CACHE, true))
            DeleteCacheFile(szTemporary.c_str());
        // Has to precede the two stores below: it sets the state to idle, which would wipe out
        // ODR_STATE_ERROR.
        ResetRecord();
        StoreError(iErrorCode, acErrorText);
        s_xManagerState.store(ODR_STATE_ERROR);
        Tolva_CommandConsole::Printf("ODR: copying %s failed (%d)", szName, iErrorCode);
    }
    pxPool->Release();
    return bOk;
}

// Does nothing harmful without a request, so it may be called repeatedly. It takes the request
// mutex itself; a caller must not hold it.
void ODRManager::ReleaseResourceRequests()
{
    std::lock_guard<std::mutex> xLock(ODRManager_Local::g_xRequestMutex);
    if (s_xBundleResource.pxRequest)
    {
        s_xBundleResource.pxRequest->endAccessingResources();
        s_xBundleResource.pxRequest->release();
        s_xBundleResource.pxRequest = nullptr;
    }
    s_xBundleResource.eState.store(REQUEST_NONE);
}

// Clears the request, the state and the running figures. The last error, the total size and the
// generation are kept, so an error can still be shown after a reset.
void ODRManager::ResetRecord()
{
    // Called outside the block below, because both take the same non-recursive mutex.
    ReleaseResourceRequests();
    {
        std::lock_guard<std::mutex> xLock(ODRManager_Local::g_xRequestMutex);
        s_xBundleResource.szTag.clear();
    }
    s_xBundleResource.ulSize.store(0);
    s_xBundleResource.ulDone.store(0);
    s_xManagerState.store(ODR_STATE_IDLE);
    s_ulCurrentDownloadSize.store(0);
    s_fCurrentDownloadSpeed.store(0.0f);
}

void ODRManager::Reset()
{
    // A download in flight leaves at its next step.
    s_uDownloadGeneration.fetch_add(1);
    ResetRecord();
}

// The generation is raised, not zeroed, and the thread count is left alone, so threads from an
// earlier test still find themselves outdated and count themselves out.
void ODRManager::Test_Reset()
{
    Reset();
    s_peDownloadRequestAssetType.store(RESOURCE_ASSET_INITIAL_INSTALL);
    s_bDownloadMenuRequested.store(false);
    s_bDownloadAssetRequested.store(false);
    s_bCellularDownloadConfirmed.store(false);
    s_ulMasterDownloadSize.store(0);
    s_eManagerLastKnownConnection.store(0);
    s_eLoadCommandCallbackType.store(0);
    s_pfnEndProgram = &ODRManager_Local::EndProgram;
    s_pfnGetConnectionType = &ODRManager_Local::PlatformConnectionType;
}

void ODRManager::StopDownload()
{
    Reset();
    s_bCellularDownloadConfirmed.store(false);
    s_bDownloadMenuRequested.store(false);
    s_bDownloadAssetRequested.store(false);
    // Checked last, since the default hook does not return. The hook may be null if a test set it
    // so.
    if (s_peDownloadRequestAssetType.load() == RESOURCE_ASSET_INITIAL_INSTALL && s_pfnEndProgram)
        s_pfnEndProgram();
}

void ODRManager::RestartDownloadThread()
{
    Reset();
    // Measured anew, so files copied before the interruption no longer count their tags once
    // complete; it matches the done figure that Reset set to 0. Blocks the caller while the
    // platform is asked.
    s_ulMasterDownloadSize.store(GetDownloadSize(s_peDownloadRequestAssetType.load()));
    StartDownloadThread("ODR Download - Retry");
}

void ODRManager::RunDownloadThread(void const* pArgument)
{
    // Takes ownership, so the argument is freed when the thread's body returns.
    std::unique_ptr<ODRManager_Local::ThreadArgument const> const pxArgument(
        static_cast<ODRManager_Local::ThreadArgument const*>(pArgument));
    DownloadAssetsFor(pxArgument->eType, pxArgument->uGeneration);
    s_iRunningThreads.fetch_sub(1);
}

bool ODRManager::StartDownloadThread(char const* szName)
{
    using namespace ODRManager_Local;
    // Read once here; a later SetDownloadAsset does not affect this download.
    uint32_t const eType = s_peDownloadRequestAssetType.load();
    auto* const pxArgument = new ThreadArgument{eType, s_uDownloadGeneration.fetch_add(1) + 1};
    // Counted before creation, as a short-lived thread could otherwise subtract itself before it
    // was added.
    s_iRunningThreads.fetch_add(1);
    Tolva_Platform_Thread xThread;
    if (!Tolva_Thread_System::Platform_CreateThread(xThread, szName, &RunDownloadThread, pxArgument,
                                                    TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                    Tolva_Thread_System::THREAD_PRIORITY_HIGH))
    {
        s_iRunningThreads.fetch_sub(1);
        // No thread took the argument over, so it is freed here. The raised generation stays, so
        // an earlier download is outdated even when this start fails.
        delete pxArgument;
        return false;
    }
    return true;
}

void ODRManager::Purge(uint32_t eTable)
{
    using namespace ODRManager_Local;
    // Needed because the table getters map values above 3 to the campaign, whose files would
    // otherwise be deleted.
    if (eTable >= RESOURCE_ASSET_COUNT)
        return;
    for (auto const& xGroup : GetResourceGroups(eTable))
    {
        NS::AutoreleasePool* const pxPool = NS::AutoreleasePool::Create();
        for (std::string const& szFile : FilesOf(eTable, xGroup.first))
            if (Tolva_Apple_FileAccess::FileExists(szFile.c_str(), TOLVA_APPLE_OPEN_CACHE, true))
                DeleteCacheFile(szFile.c_str());
        pxPool->Release();
    }
}

void ODRManager::StoreError(int32_t iCode, char const* szDesc)
{
    // Bytes are widened one by one and the text is cut to the buffer.
    unsigned u = 0;
    // Stops at 1023 characters to leave room for the terminator; a null text gives an empty
    // description. The cast through unsigned char keeps bytes above 127 from turning negative
    // where char is signed: 0xE9 stays 0xE9.
    for (; szDesc && szDesc[u] && u + 1 < kuErrorDescLength; ++u)
        s_wszDownloadLocalisedErrorDesc[u] = static_cast<wchar_t>(static_cast<unsigned char>(szDesc[u]));
    s_wszDownloadLocalisedErrorDesc[u] = 0;
    s_iDownloadErrorCode.store(iCode);
}
