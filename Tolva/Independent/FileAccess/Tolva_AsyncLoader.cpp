/*
 * Loads a queue of archives and callbacks in order, on a loading thread or, without one, on the
 * main thread. AddFile and AddCallback fill the queue while the loader is idle, BeginLoad starts
 * it, and LoadAllFiles walks it. Update, called on the main thread, drives the state from loading
 * through loaded and closing the loading screen to finished, and Finish returns it to idle and
 * empties the queue. The two threads meet through a semaphore, a few atomic flags and a mutex
 * round the progress values; the queue itself has no lock, so it must not change during a load.
 */
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <cctype>
#include <cstring>
#include <strings.h>

// Moves IDLE, LOADING, LOADED, CLOSING_LOADING_SCREEN (when a screen is enabled), FINISHED and
// back to IDLE. The loading thread does not write it; it reports through s_bLoadComplete.
std::atomic<Tolva_AsyncLoader::State> Tolva_AsyncLoader::s_eState{Tolva_AsyncLoader::STATE_IDLE};
bool Tolva_AsyncLoader::s_bAutoFinish = true;
bool Tolva_AsyncLoader::s_bUserReadyToContinue = true;
bool Tolva_AsyncLoader::s_bLoadProgressWillBeRequired = true;
bool Tolva_AsyncLoader::s_bCloseLoadScreen = true;
bool Tolva_AsyncLoader::s_bUpdateLoadingScreen = true;
bool Tolva_AsyncLoader::s_bSetActivityThread = true;
// Updates to let pass before a load on the main thread starts, so that the loading screen can be
// shown first. A loading thread ignores it.
unsigned int Tolva_AsyncLoader::s_uSynchronousLoadDelayFrames = 0;
unsigned int Tolva_AsyncLoader::s_uLoadingScreenMenuPage = 0;
unsigned int Tolva_AsyncLoader::s_uLoadingScreenClearColour = 0xFF000000u;
bool Tolva_AsyncLoader::s_bLoadingScreenEnabled = false;
bool Tolva_AsyncLoader::s_bSupportInput = false;
float Tolva_AsyncLoader::s_fLastLoadDuration = 0.0f;
// Seconds the main thread sleeps per UpdateState while a load is running; 0 or less turns the
// sleep off.
float Tolva_AsyncLoader::s_fLoadingUpdateSleep = 0.03f;

Tolva_Collection_Vector<Tolva_AsyncLoader::LoadQueueItem> Tolva_AsyncLoader::s_xLoadQueue;
Tolva_Collection_Vector<unsigned int> Tolva_AsyncLoader::s_xLoadedMenuPages;
std::atomic<bool> Tolva_AsyncLoader::s_bLoadThreadRunning{false};
std::atomic<bool> Tolva_AsyncLoader::s_bLoadComplete{false};
// Set by Abort and tested by LoadAllFiles after an item, so the item in hand ends first, early or
// whole.
std::atomic<bool> Tolva_AsyncLoader::s_bAbort{false};
std::atomic<bool> Tolva_AsyncLoader::s_bCurrentLoadingFileRenamed{false};
bool Tolva_AsyncLoader::s_bMultithreadingDisabled = false;
Tolva_Semaphore* Tolva_AsyncLoader::s_pxLoadThreadSemaphore = nullptr;
Tolva_Semaphore* Tolva_AsyncLoader::s_pxQuitSemaphore = nullptr;
// Guards the file handle, the fractions and the sum of finished shares. Null when loading was set
// up as synchronous, which ScopedLock allows for.
Tolva_Mutex* Tolva_AsyncLoader::s_pxProgressMutex = nullptr;
unsigned int Tolva_AsyncLoader::s_uResourceBankHash = 0;
char const* Tolva_AsyncLoader::s_szResourceBankName = nullptr;
unsigned int Tolva_AsyncLoader::s_uTextureResetGroup = 0;
// Written by the main thread alone, from the guarded values below, so reading it there takes no
// lock.
float Tolva_AsyncLoader::s_fLoadProgress = 0.0f;
float Tolva_AsyncLoader::s_fLastFileProgress = 0.0f;
float Tolva_AsyncLoader::s_fCurrentFileFraction = 0.0f;
float Tolva_AsyncLoader::s_fCurrentFileDone = 0.0f;
int Tolva_AsyncLoader::s_iCurrentFileHandle = -1;
unsigned int Tolva_AsyncLoader::s_uDelayCounter = 0;
char Tolva_AsyncLoader::s_acCurrentLoadingFileName[kuMaxFileNameLength] = {};
Tolva_AsyncLoader::LoadingScreenHooks Tolva_AsyncLoader::s_xHooks;

// Also restores the two timing values that Reset leaves as they are.
void Tolva_AsyncLoader::Test_Reset()
{
    Reset();
    s_fLastLoadDuration = 0.0f;
    s_fLoadingUpdateSleep = 0.03f;
}

namespace Tolva_AsyncLoader_Local
{
namespace
{
constexpr unsigned int kuFirstQueueCapacity = 20;
constexpr unsigned int kuFirstPageCapacity = 8;

// Help wins over print, and print over setting: bValue counts when both flags are clear.
bool Cmd_SetReadyToContinue(bool bValue, bool bPrint, bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("Sets the value of the 'ready to continue' variable at the end of the loading process.");
    else if (bPrint)
        Tolva_CommandConsole::Printf(L"UserReadyToContinue: %ls", Tolva_AsyncLoader::IsUserReadyToContinue() ? L"TRUE" : L"FALSE");
    else
        Tolva_AsyncLoader::SetUserReadyToContinue(bValue);
    return true;
}

bool Cmd_PrintLoadProgressPercent(bool bHelp)
{
    // The format pads to two digits without decimals: a progress of 0.07 prints as 07% and 0.5 as
    // 50%.
    if (!bHelp)
        Tolva_CommandConsole::Printf("%02.f%%", static_cast<double>(Tolva_AsyncLoader::GetLoadProgress() * 100.0f));
    return true;
}

// Milliseconds of the platform's monotonic clock.
double NowMilliseconds()
{
    return static_cast<double>(Tolva_Timers::Platform_TicksToSeconds(Tolva_Timers::Platform_GetCurTicks())) * 1000.0;
}

// The lower-case base name of an archive (after the last separator).
void CopyLowerBaseName(char const* szName, char* pcOut, unsigned int uSize)
{
    char const* szBase = szName;
    for (char const* pc = szName; *pc; ++pc)
        if (*pc == '/' || *pc == '\\')
            szBase = pc + 1;
    unsigned int u = 0;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 may have.
    for (; szBase[u] && u + 1 < uSize; ++u)
        pcOut[u] = static_cast<char>(std::tolower(static_cast<unsigned char>(szBase[u])));
    pcOut[u] = 0;
}

// Holds the mutex for a scope; with a null mutex it does nothing, so the same code serves a loader
// without a thread.
struct ScopedLock
{
    explicit ScopedLock(Tolva_Mutex* pxMutex) : m_pxMutex(pxMutex)
    {
        if (m_pxMutex)
            m_pxMutex->Lock();
    }
    ~ScopedLock()
    {
        if (m_pxMutex)
            m_pxMutex->Unlock();
    }
    Tolva_Mutex* m_pxMutex;
};
} // namespace
} // namespace Tolva_AsyncLoader_Local

void Tolva_AsyncLoader::Initialise(bool bSynchronous)
{
    using namespace Tolva_AsyncLoader_Local;
    if (!bSynchronous && !s_bMultithreadingDisabled && !s_bLoadThreadRunning.load())
    {
        // Both semaphores start at 0: the new thread sleeps until BeginLoad signals the first, and
        // Shutdown sleeps until the thread signals the second.
        s_pxLoadThreadSemaphore = new Tolva_Semaphore("Tolva_AsyncLoader Semaphore", 0, 1);
        s_pxQuitSemaphore = new Tolva_Semaphore("Tolva_AsyncLoader Quit", 0, 1);
        s_pxProgressMutex = new Tolva_Mutex();
        // Set before the thread is created, since ThreadMain tests it on entry and would leave at
        // once if it were still false.
        s_bLoadThreadRunning.store(true);
        Tolva_Platform_Thread xThread;
        if (!Tolva_Thread_System::Platform_CreateThread(xThread, "Tolva_AsyncLoader", &ThreadMain, nullptr,
                                                        TOLVA_MULTITHREAD_STACK_SIZE_DEFAULT,
                                                        Tolva_Thread_System::THREAD_PRIORITY_HIGH))
        {
            // No thread: the queue loads on the main thread instead.
            Tolva_CommandConsole::Printf("Tolva_AsyncLoader: the loading thread did not start; loading on the main thread");
            // With the flag false, BeginLoad signals nothing and UpdateState runs the queue
            // itself. The mutex stays and is freed by Shutdown.
            s_bLoadThreadRunning.store(false);
            delete s_pxLoadThreadSemaphore;
            delete s_pxQuitSemaphore;
            s_pxLoadThreadSemaphore = s_pxQuitSemaphore = nullptr;
        }
    }
    {
        Tolva_CommandConsole_Restrictions xRestrictions(uTOLVA_CONSOLE_RESTRICT_CLASS4);
        // The console shows the loader's own variables directly, so Shutdown has to remove them
        // again.
        Tolva_CommandConsole::AddVar(L"Load.Progress", &s_fLoadProgress, 0.0f, 1.0f)->m_bReadOnly = true;
        Tolva_CommandConsole::AddVar(L"Load.ReadyToContinue", &s_bUserReadyToContinue)->m_bReadOnly = true;
        Tolva_CommandConsole::AddCmd(L"Load.SetReadyToContinue", &Cmd_SetReadyToContinue);
        Tolva_CommandConsole::AddCmd(L"Load.PrintLoadProgressPercent", &Cmd_PrintLoadProgressPercent);
    }
    Tolva_ChunkLoading_System::SetChunkProcessedCallback(&OnChunkProcessed);
    Reset();
}

// Stops the thread, then frees what it used. A load in progress is not cut short here: the wait
// lasts until LoadAllFiles returns, so call Abort first for a quick end.
void Tolva_AsyncLoader::Shutdown()
{
    if (s_bLoadThreadRunning.load())
    {
        // The flag goes down before the signal, so that the woken thread sees it in its second
        // test and leaves instead of starting another load.
        s_bLoadThreadRunning.store(false);
        s_pxLoadThreadSemaphore->Platform_Signal();
        s_pxQuitSemaphore->Platform_Wait();
        delete s_pxLoadThreadSemaphore;
        s_pxLoadThreadSemaphore = nullptr;
        // An aborted load gets no further Update to end it, so its loading screen and queue are
        // cleared here.
        if (s_bAbort.load())
            Finish();
    }
    s_bAbort.store(false);
    // Freed after the wait above; without a thread the pointer is null and the delete does
    // nothing.
    delete s_pxQuitSemaphore;
    s_pxQuitSemaphore = nullptr;
    delete s_pxProgressMutex;
    s_pxProgressMutex = nullptr;
    Tolva_ChunkLoading_System::SetChunkProcessedCallback(nullptr);
    Tolva_CommandConsole::RemoveVar(L"Load.Progress");
    Tolva_CommandConsole::RemoveVar(L"Load.ReadyToContinue");
    Tolva_CommandConsole::RemoveCmd(L"Load.SetReadyToContinue");
    Tolva_CommandConsole::RemoveCmd(L"Load.PrintLoadProgressPercent");
    DestroyQueue();
    s_xLoadQueue.Release();
    s_xLoadedMenuPages.Release();
}

// Call it with no load running, because it empties the queue that LoadAllFiles walks. The options
// set here otherwise persist from load to load, as Finish does not restore them. The hooks, the
// list of loading-screen pages and the last load's duration are kept.
void Tolva_AsyncLoader::Reset()
{
    s_eState.store(STATE_IDLE);
    DestroyQueue();
    s_fLoadProgress = 0.0f;
    s_bLoadComplete.store(false);
    s_bAbort.store(false);
    s_bAutoFinish = true;
    s_bUserReadyToContinue = true;
    s_bLoadProgressWillBeRequired = true;
    s_bCloseLoadScreen = true;
    s_bUpdateLoadingScreen = true;
    s_bSetActivityThread = true;
    s_uSynchronousLoadDelayFrames = 0;
    s_uLoadingScreenMenuPage = 0;
    s_uLoadingScreenClearColour = 0xFF000000u;
    s_bLoadingScreenEnabled = false;
    s_bSupportInput = false;
    s_acCurrentLoadingFileName[0] = 0;
}

void Tolva_AsyncLoader::DestroyQueue()
{
    // Clearing the vector destroys each item, and with it its callback copy.
    s_xLoadQueue.Clear();
}

void Tolva_AsyncLoader::AddFile(char const* szName, unsigned char* pucBuffer, bool bCheckDuplicate)
{
    AddFile(szName, 0, nullptr, 0, pucBuffer, bCheckDuplicate);
}

// Accepted only while idle, since adding an item could move the others under the loading thread.
// The buffer is not used here; LoadItem hands it to Close after the archive is read. A bank hash
// of 0 means the bank given to BeginLoad.
void Tolva_AsyncLoader::AddFile(char const* szName, unsigned int uBankHash, char const* szBankName,
                                unsigned int uResetGroup, unsigned char* pucBuffer, bool bCheckDuplicate)
{
    if (!szName || s_eState.load() != STATE_IDLE)
        return;
    if (bCheckDuplicate && IsFileInLoadQueue(szName))
        return;
    if (!s_xLoadQueue.GetCapacity())
        s_xLoadQueue.Reserve(Tolva_AsyncLoader_Local::kuFirstQueueCapacity);
    LoadQueueItem xItem;
    std::strncpy(xItem.m_acFileName, szName, kuMaxFileNameLength - 1);
    xItem.m_uNameHash = Tolva_GetHashID(szName);
    xItem.m_pucBuffer = pucBuffer;
    xItem.m_uResourceBankHash = uBankHash;
    xItem.m_szResourceBankName = szBankName;
    xItem.m_uTextureResetGroup = uResetGroup;
    if (!s_xLoadQueue.PushBack(static_cast<LoadQueueItem&&>(xItem)))
        Tolva_CommandConsole::Printf("Tolva_AsyncLoader: no room to queue \"%s\"", szName);
}

// A callback keeps its place between the files: queued after two archives, it runs once both have
// been dealt with, whether they loaded or not. It runs on the loading thread when there is one, so
// it must be fit to run there.
void Tolva_AsyncLoader::AddCallback(Tolva_Callback_Base<void> const& xCallback)
{
    if (s_eState.load() != STATE_IDLE)
        return;
    if (!s_xLoadQueue.GetCapacity())
        s_xLoadQueue.Reserve(Tolva_AsyncLoader_Local::kuFirstQueueCapacity);
    LoadQueueItem xItem;
    xItem.m_bIsCallback = true;
    xItem.m_xCallback.SetCallback(&xCallback);
    if (!s_xLoadQueue.PushBack(static_cast<LoadQueueItem&&>(xItem)))
        Tolva_CommandConsole::Printf("Tolva_AsyncLoader: no room to queue a callback");
}

bool Tolva_AsyncLoader::IsFileInLoadQueue(char const* szName)
{
    if (!szName)
        return false;
    // Compares hashes and not text, so two names with one hash count as the same file.
    unsigned int const uHash = Tolva_GetHashID(szName);
    for (LoadQueueItem const& rxItem : s_xLoadQueue)
        if (!rxItem.m_bIsCallback && rxItem.m_uNameHash == uHash)
            return true;
    return false;
}

// Expects an idle loader with its queue filled. An empty queue is allowed: the load completes at
// once and passes through the usual states. The bank name is kept as a pointer, so the string must
// live until the load is over.
void Tolva_AsyncLoader::BeginLoad(unsigned int uBankHash, char const* szBankName, unsigned int uResetGroup)
{
    s_uResourceBankHash = uBankHash;
    s_szResourceBankName = szBankName;
    s_uTextureResetGroup = uResetGroup;
    {
        Tolva_AsyncLoader_Local::ScopedLock xLock(s_pxProgressMutex);
        s_fLastFileProgress = 0.0f;
        s_fCurrentFileFraction = 0.0f;
        // With no current handle, UpdateLoadProgress leaves out the last file's
        // s_fCurrentFileDone, which is why that value needs no reset here.
        s_iCurrentFileHandle = -1;
    }
    s_fLoadProgress = 0.0f;
    s_bLoadComplete.store(false);
    s_bAbort.store(false);
    s_uDelayCounter = s_uSynchronousLoadDelayFrames;
    s_eState.store(STATE_LOADING);
    // Signalled last: the thread may start at once and must find the bank, the flags and the
    // progress already set.
    if (s_bLoadThreadRunning.load())
        s_pxLoadThreadSemaphore->Platform_Signal();
}

// Enters LOADED without running the queue, so that the following updates go through the ready
// test, the closing of the screen and Finish as after a real load. Queued items are dropped by
// Finish unrun.
bool Tolva_AsyncLoader::SimulateLoad()
{
    if (s_eState.load() != STATE_IDLE)
        return false;
    s_bLoadComplete.store(true);
    s_fLoadProgress = 1.0f;
    s_eState.store(STATE_LOADED);
    return true;
}

void Tolva_AsyncLoader::ThreadMain(void const*)
{
    while (s_bLoadThreadRunning.load())
    {
        s_pxLoadThreadSemaphore->Platform_Wait();
        // Tested again after the wait, because the same semaphore announces both a new load and
        // the shutdown.
        if (!s_bLoadThreadRunning.load())
            break;
        LoadAllFiles();
    }
    // The last thing this thread does: Shutdown may free everything after it.
    s_pxQuitSemaphore->Platform_Signal();
}

// Makes the bank with this hash current, creating it if none has it. Hash 0 leaves the current
// bank as it is. For an existing bank uResetGroup is ignored and the group stored with the bank is
// used.
void Tolva_AsyncLoader::SelectBank(unsigned int uHash, char const* szName, unsigned int uResetGroup)
{
    if (!uHash)
        return;
    for (unsigned int u = 0; u < Tolva_Resource_System::kuMaxResourceBanks; ++u)
    {
        if (Tolva_Resource_System::s_axResourceBanks[u].m_uBankID == uHash)
        {
            Tolva_Resource_System::s_iCurrentResourceBankIndex = static_cast<int>(u);
            Tolva_Texture_Management::SetTextureResetGroup(Tolva_Resource_System::s_axResourceBanks[u].m_uTextureResetGroup);
            return;
        }
    }
    if (!Tolva_Resource_System::CreateResourceBank(uHash, szName, uResetGroup))
        Tolva_CommandConsole::Printf("Tolva_AsyncLoader: no free resource bank for \"%s\"", szName ? szName : "");
}

// Runs on the loading thread, or on the main thread when there is none, and then blocks until the
// queue is done.
void Tolva_AsyncLoader::LoadAllFiles()
{
    using namespace Tolva_AsyncLoader_Local;
    void* pToken = Platform_BeginLoadAllFiles();
    // Passes the activity role to the thread that loads; UpdateState takes it back for the main
    // thread on completion.
    if (s_bSetActivityThread)
        Tolva_Thread_System::s_xActivityThread.store(Tolva_Thread_System::Platform_GetCurrentThreadID());

    // The sum is needed before the first file, since a file's share of the progress is its size
    // over this total.
    unsigned int uTotalSize = 0;
    if (s_bLoadProgressWillBeRequired)
        for (LoadQueueItem const& rxItem : s_xLoadQueue)
            if (!rxItem.m_bIsCallback)
                uTotalSize += Tolva_FileAccess::Platform_GetFileSize(rxItem.m_acFileName);

    double const dStart = NowMilliseconds();
    for (LoadQueueItem& rxItem : s_xLoadQueue)
    {
        if (rxItem.m_bIsCallback)
        {
            rxItem.m_xCallback.Execute();
            rxItem.m_bSucceeded = true;
        }
        else
            LoadItem(rxItem, uTotalSize);
        // An abort skips the remaining items but still falls through to the lines below, so the
        // main thread sees the load complete.
        if (s_bAbort.load())
            break;
    }
    // In seconds, callbacks included and the size pass left out: 1500 ms are stored as 1.5.
    s_fLastLoadDuration = static_cast<float>((NowMilliseconds() - dStart) / 1000.0);
    Platform_EndLoadAllFiles(pToken);
    // Released last: the main thread may finish the load as soon as it sees this.
    s_bLoadComplete.store(true);
}

void Tolva_AsyncLoader::LoadItem(LoadQueueItem& rxItem, unsigned int uTotalSize)
{
    using namespace Tolva_AsyncLoader_Local;
    // The bank is chosen before the archive is opened, so that it is current when the chunks
    // create their resources. The item's own bank goes before the load's default.
    if (rxItem.m_uResourceBankHash)
        SelectBank(rxItem.m_uResourceBankHash, rxItem.m_szResourceBankName, rxItem.m_uTextureResetGroup);
    else
        SelectBank(s_uResourceBankHash, s_szResourceBankName, s_uTextureResetGroup);

    int const iHandle = Tolva_FileAccess::Open(rxItem.m_acFileName);
    if (iHandle == -1)
    {
        Tolva_CommandConsole::Printf("Tolva_AsyncLoader: \"%s\" does not open", rxItem.m_acFileName);
        rxItem.m_bSucceeded = false;
        return;
    }
    float fShare = 0.0f;
    if (s_bLoadProgressWillBeRequired)
    {
        // Files of 3 MB and 1 MB get shares of 0.75 and 0.25. If all sizes are 0 the share stays
        // 0, which avoids a division by zero.
        if (uTotalSize)
            fShare = static_cast<float>(Tolva_FileAccess::Platform_GetFileSize(rxItem.m_acFileName)) / static_cast<float>(uTotalSize);
        // Handle, share and position change under one lock, so the main thread cannot pair the new
        // file with the previous file's share.
        ScopedLock xLock(s_pxProgressMutex);
        s_iCurrentFileHandle = iHandle;
        s_fCurrentFileFraction = fShare;
        s_fCurrentFileDone = 0.0f;
    }
    // Cleared per archive, so that an earlier one's mismatch does not count against this one; it
    // is read back after the load.
    s_bCurrentLoadingFileRenamed.store(false);
    CopyLowerBaseName(rxItem.m_acFileName, s_acCurrentLoadingFileName, kuMaxFileNameLength);
    bool bOk = Tolva_ChunkLoading_System::LoadTolvaFile(iHandle);
    if (bOk && Tolva_ChunkLoading_System::DidLastLoadEndInDamage())
    {
        // What came before the damage stays loaded, but the archive is not
        // whole: its item fails, as one that did not open does.
        Tolva_CommandConsole::Printf("Tolva_AsyncLoader: \"%s\" is damaged part-way; the chunks before the damage stay loaded",
                                     rxItem.m_acFileName);
        bOk = false;
    }
    s_acCurrentLoadingFileName[0] = 0;
    if (s_bLoadProgressWillBeRequired)
    {
        ScopedLock xLock(s_pxProgressMutex);
        s_iCurrentFileHandle = -1;
        // The share joins the finished sum in the same lock that withdraws the handle. Otherwise
        // the main thread could count the file twice or see the progress fall back.
        s_fLastFileProgress += fShare;
    }
    Tolva_FileAccess::Close(iHandle, rxItem.m_pucBuffer);
    // Reads and clears the flag in one step.
    if (s_bCurrentLoadingFileRenamed.exchange(false))
    {
        // The archive does not hold what its name says: the item fails, and
        // the queue goes on and completes.
        Tolva_CommandConsole::Printf("Tolva_AsyncLoader: \"%s\" does not match its data (renamed?)", rxItem.m_acFileName);
        bOk = false;
    }
    if (!bOk)
        Tolva_CommandConsole::Printf("Tolva_AsyncLoader: \"%s\" did not load", rxItem.m_acFileName);
    // An aborted item's result is not recorded.
    if (!s_bAbort.load())
        rxItem.m_bSucceeded = bOk;
}

// Called on the thread that is loading as an archive's chunks are processed; publishes how far the
// archive has been read, for UpdateLoadProgress to pick up.
void Tolva_AsyncLoader::OnChunkProcessed(int iFileHandle)
{
    if (!s_bLoadProgressWillBeRequired)
        return;
    // The handle is read on this thread only, so its position is asked here.
    unsigned int const uSize = Tolva_FileAccess::GetDecompressedFileSize(iFileHandle);
    // Position over decompressed size: 600 of 800 bytes give 0.75. An unknown size of 0 gives 0.
    float const fDone = uSize ? static_cast<float>(Tolva_FileAccess::GetFilePosition(iFileHandle)) / static_cast<float>(uSize) : 0.0f;
    Tolva_AsyncLoader_Local::ScopedLock xLock(s_pxProgressMutex);
    // Ignores archives other than the queued one in hand, whose handles LoadItem did not publish.
    if (iFileHandle == s_iCurrentFileHandle)
        s_fCurrentFileDone = fDone > 1.0f ? 1.0f : fDone;
}

void Tolva_AsyncLoader::UpdateLoadProgress()
{
    if (!s_bLoadProgressWillBeRequired)
    {
        s_fLoadProgress = 0.0f;
        return;
    }
    // Only values the loading thread published: the main thread never
    // touches the handle being read.
    Tolva_AsyncLoader_Local::ScopedLock xLock(s_pxProgressMutex);
    float fProgress = s_fLastFileProgress;
    // With shares of 0.75 and 0.25, the first file done and the second half read, this gives 0.75
    // + 0.5 * 0.25 = 0.875.
    if (s_iCurrentFileHandle != -1)
        fProgress += s_fCurrentFileDone * s_fCurrentFileFraction;
    s_fLoadProgress = fProgress < 0.0f ? 0.0f : (fProgress > 1.0f ? 1.0f : fProgress);
}

// Makes at most one state change and returns whether it did, which lets Update repeat it until the
// state settles.
bool Tolva_AsyncLoader::UpdateState()
{
    State const eState = s_eState.load();
    switch (eState)
    {
    case STATE_LOADING:
        // Gives the processor to the loading thread. The flag is read afresh after the sleep, so a
        // load that ended meanwhile is handled in this same call.
        if (!s_bLoadComplete.load() && s_fLoadingUpdateSleep > 0.0f)
            Tolva_Thread_System::Platform_DelayCurrentThread(s_fLoadingUpdateSleep);
        if (!s_bLoadComplete.load())
        {
            if (!s_bLoadThreadRunning.load())
            {
                // With a delay of 2, two calls count down and the third loads the whole queue
                // before it returns.
                if (s_uDelayCounter)
                    --s_uDelayCounter;
                else
                    LoadAllFiles();
            }
            UpdateLoadProgress();
        }
        // Not an else: a load made on the main thread just above has set the flag by now.
        if (s_bLoadComplete.load())
        {
            // Set outright, as the summed shares may end below 1: a file that did not open adds
            // nothing, and shares are rounded.
            s_fLoadProgress = 1.0f;
            if (s_bSetActivityThread)
                Tolva_Thread_System::s_xActivityThread.store(Tolva_Thread_System::Platform_GetCurrentThreadID());
            s_eState.store(STATE_LOADED);
        }
        break;
    case STATE_LOADED:
        // The state waits here, with everything loaded, for as long as the user is not ready.
        if (s_bUserReadyToContinue)
        {
            if (s_bLoadingScreenEnabled)
            {
                if (s_bCloseLoadScreen && s_xHooks.pfnClosePage)
                    s_xHooks.pfnClosePage(s_uLoadingScreenMenuPage);
                s_eState.store(STATE_CLOSING_LOADING_SCREEN);
            }
            else
                s_eState.store(STATE_FINISHED);
        }
        break;
    case STATE_CLOSING_LOADING_SCREEN:
        // Without the hook there is nothing to wait for and the state moves on at once.
        if (!s_xHooks.pfnIsPageClosing || !s_xHooks.pfnIsPageClosing(s_uLoadingScreenMenuPage))
            s_eState.store(STATE_FINISHED);
        break;
    case STATE_FINISHED:
        // Without auto-finish the state stays FINISHED and the queue keeps its results until the
        // owner calls Finish.
        if (s_bAutoFinish)
            Finish();
        break;
    case STATE_IDLE:
        break;
    }
    return s_eState.load() != eState;
}

void Tolva_AsyncLoader::Update()
{
    Tolva_Thread_System::Platform_YieldCurrentThread();
    if (s_bSupportInput)
        UpdateInput();
    // Once the load is complete, a single Update can run from LOADED through FINISHED to IDLE.
    while (UpdateState())
    {
    }
    // Tested after the states have advanced, because Finish may just have destroyed the screen.
    if (s_bLoadingScreenEnabled && s_bUpdateLoadingScreen && s_xHooks.pfnUpdate)
        s_xHooks.pfnUpdate();
}

void Tolva_AsyncLoader::UpdateInput()
{
    Tolva_Input::Update();
    Tolva_PriorityControlManager::Update();
}

void Tolva_AsyncLoader::Render()
{
    // The clear does not depend on the loading screen, so a load without one still gives a plain
    // frame.
    if (s_xHooks.pfnClearScreen)
        s_xHooks.pfnClearScreen(s_uLoadingScreenClearColour);
    if (s_bLoadingScreenEnabled && s_xHooks.pfnRender)
        s_xHooks.pfnRender();
}

bool Tolva_AsyncLoader::IsComplete()
{
    State const eState = s_eState.load();
    // With auto-finish, FINISHED is a passing state that does not count yet; the load is complete
    // once Finish has made it idle.
    return eState == STATE_IDLE || (eState == STATE_FINISHED && !s_bAutoFinish);
}

// Waits for the files alone: the delay frames, the user's readiness and the closing of the page
// are passed over. Without auto-finish the state is left as it is, and the next Update carries it
// on from the completed flag.
void Tolva_AsyncLoader::BlockUntilLoadIsComplete()
{
    // Nothing was begun: there is nothing to wait for.
    if (s_eState.load() == STATE_IDLE)
        return;
    if (s_eState.load() == STATE_LOADING && !s_bLoadThreadRunning.load() && !s_bLoadComplete.load())
        LoadAllFiles(); // no thread to wait for: load here
    while (!s_bLoadComplete.load())
        Tolva_Thread_System::Platform_YieldCurrentThread();
    s_fLoadProgress = 1.0f;
    if (s_bAutoFinish)
        Finish();
}

// Ends the load and drops the queue, and with it the items' results; ask for those first, with
// auto-finish off. If s_bCloseLoadScreen is false the loading screen stays up.
void Tolva_AsyncLoader::Finish()
{
    s_eState.store(STATE_IDLE);
    if (s_bCloseLoadScreen)
        DestroyLoadingScreen();
    DestroyQueue();
}

void Tolva_AsyncLoader::Abort()
{
    if (s_eState.load() != STATE_LOADING)
        return;
    s_bAbort.store(true);
    // Termination is requested only while the chunk system allows it and has not been asked
    // already. Otherwise the current archive runs to its end and the queue stops after it. The
    // state then advances as after any load.
    if (Tolva_ChunkLoading_System::GetAllowTerminationCounter() > 0 && !Tolva_ChunkLoading_System::ShouldTerminate())
        Tolva_ChunkLoading_System::RequestTermination();
}

// Loads the screen's archive if needed, then opens its page. Call it before BeginLoad: it changes
// the current bank, which LoadItem also sets from the loading thread. Without an archive the page
// must already exist.
bool Tolva_AsyncLoader::SetLoadingScreen(char const* szArchive, unsigned int uMenuPage, bool bSupportInput,
                                         unsigned int uClearColour)
{
    s_uLoadingScreenClearColour = uClearColour;
    if (szArchive && *szArchive)
    {
        SelectBank(kuLoadingScreenBankID, "LoadingScreen", kuLoadingScreenResetGroup);
        bool bHavePage = false;
        for (unsigned int uPage : s_xLoadedMenuPages)
            bHavePage = bHavePage || uPage == uMenuPage;
        // A page from an earlier call that is still listed is used again, without reading the
        // archive.
        if (!bHavePage)
        {
            unsigned int const uFirst = s_xHooks.pfnGetNumPages ? s_xHooks.pfnGetNumPages() : 0;
            Platform_PreLoadingScreenLoad();
            Tolva_Texture_Management::SetTextureResetGroup(kuLoadingScreenResetGroup);
            bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile(szArchive);
            Platform_PostLoadingScreenLoad();
            if (!bLoaded)
            {
                Tolva_CommandConsole::Printf("Tolva_AsyncLoader: loading screen \"%s\" did not load", szArchive);
                return false;
            }
            // New pages are found by the count before and after: with 12 before and 15 after,
            // those at 12, 13 and 14 belong to this archive.
            CollectNewMenuPages(uFirst, s_xHooks.pfnGetNumPages ? s_xHooks.pfnGetNumPages() : 0);
        }
    }
    // Page 0 means load the archive but open nothing.
    if (!uMenuPage)
        return true;
    if (!s_xHooks.pfnPageExists || !s_xHooks.pfnPageExists(uMenuPage))
        return false;
    // A page that does not open leaves the load without a loading screen, and the result is still
    // true.
    if (!s_xHooks.pfnOpenPage || !s_xHooks.pfnOpenPage(uMenuPage))
        return true;
    s_uLoadingScreenMenuPage = uMenuPage;
    s_bLoadingScreenEnabled = true;
    s_bSupportInput = bSupportInput;
    if (s_bUpdateLoadingScreen && s_xHooks.pfnUpdate)
    {
        // Gives the page up to five updates to report itself open, then one more, so it takes
        // between one and six.
        for (int i = 0; i < 5 && !(s_xHooks.pfnIsPageOpen && s_xHooks.pfnIsPageOpen(uMenuPage)); ++i)
            s_xHooks.pfnUpdate();
        s_xHooks.pfnUpdate();
    }
    if (!s_bLoadThreadRunning.load() && !s_uSynchronousLoadDelayFrames)
    {
        // The main thread is about to block in the load: show one frame now.
        if (s_xHooks.pfnUpdate)
            s_xHooks.pfnUpdate();
        Render();
    }
    return true;
}

// Pages come down before the bank that holds their archive's resources. Pages that were not loaded
// by SetLoadingScreen are not in the list and are left standing.
void Tolva_AsyncLoader::DestroyLoadingScreen()
{
    for (unsigned int uPage : s_xLoadedMenuPages)
    {
        if (s_xHooks.pfnPageExists && s_xHooks.pfnPageExists(uPage))
        {
            if (s_xHooks.pfnClosePage)
                s_xHooks.pfnClosePage(uPage);
            if (s_xHooks.pfnDestroyPage)
                s_xHooks.pfnDestroyPage(uPage);
        }
    }
    s_xLoadedMenuPages.Clear();
    s_uLoadingScreenMenuPage = 0;
    Tolva_Resource_System::DestroyResourceBank(kuLoadingScreenBankID);
    s_bLoadingScreenEnabled = false;
    s_bSupportInput = false;
}

// Replaces the list with the pages at indices uFrom up to but not including uTo; equal counts give
// an empty list.
void Tolva_AsyncLoader::CollectNewMenuPages(unsigned int uFrom, unsigned int uTo)
{
    s_xLoadedMenuPages.Clear();
    if (!s_xLoadedMenuPages.GetCapacity())
        s_xLoadedMenuPages.Reserve(Tolva_AsyncLoader_Local::kuFirstPageCapacity);
    if (!s_xHooks.pfnGetPageID)
        return;
    for (unsigned int u = uFrom; u < uTo; ++u)
        s_xLoadedMenuPages.PushBack(s_xHooks.pfnGetPageID(u));
}

bool Tolva_AsyncLoader::GetQueueItemCompletedSuccessfullyByIndex(unsigned int uIndex)
{
    // The index counts callbacks as well as files, in queue order. An index past the end gives
    // false, as does any index once Finish has emptied the queue.
    return uIndex < s_xLoadQueue.GetCount() && s_xLoadQueue[uIndex].m_bSucceeded;
}

bool Tolva_AsyncLoader::GetFileLoadedSuccessfullyByName(char const* szName)
{
    if (!szName)
        return false;
    // Compares the name as it was queued, path included and case ignored. If a file was queued
    // twice, the first entry decides.
    for (LoadQueueItem const& rxItem : s_xLoadQueue)
        if (!rxItem.m_bIsCallback && !strcasecmp(rxItem.m_acFileName, szName))
            return rxItem.m_bSucceeded;
    return false;
}
