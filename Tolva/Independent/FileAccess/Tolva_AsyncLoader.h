#pragma once
// Tolva_AsyncLoader: loads a queue of archives (and runs queued callbacks) on
// the "Tolva_AsyncLoader" thread while the main thread keeps its frames going,
// drawing a loading screen and reading the progress ("Load.Progress").
//
//   Tolva_AsyncLoader::Reset();
//   Tolva_AsyncLoader::AddFile("Levels\\Mission1\\level.tlx", nullptr, true);
//   Tolva_AsyncLoader::AddCallback(Tolva_Callback_Void<void>(&AfterLevel));
//   Tolva_AsyncLoader::BeginLoad(uLevelBank, "Level", 2);
//   while (!Tolva_AsyncLoader::IsComplete()) {       // one frame each
//       Tolva_AsyncLoader::Update();
//       Tolva_AsyncLoader::Render();
//   }
//
// States: idle -> loading -> loaded (waits for "Load.ReadyToContinue") ->
// [closing the loading screen] -> finished -> idle (Finish, automatic unless
// s_bAutoFinish is cleared). Each file item loads into its own resource bank
// when it names one, else into the load's bank; an item that does not open or
// load, or whose archive is damaged part-way (the chunks before the damage
// stay loaded), is marked failed and the queue goes on. Abort stops the chunk loops
// and the queue after the current item.
//
// The loading screen's menu pages come from the menu system through
// LoadingScreenHooks (installed by the menu system; with none installed no
// page exists and no screen is shown).
//
// Threads: the main thread calls everything here except
// SetCurrentLoadingFileRenamed and GetCurrentLoadingFileName, which chunk
// handlers call on the loading thread; the loading thread runs the items
// (chunk handlers and callbacks). The queue is filled only while idle; the
// flags both threads touch are atomics and the progress values are kept
// under a mutex. Without a loading thread (Initialise(true) or
// DisableMultithreading) the queue loads on the main thread from Update,
// after s_uSynchronousLoadDelayFrames frames.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <atomic>

class Tolva_Semaphore;
class Tolva_Mutex;

class Tolva_AsyncLoader
{
public:
    enum State : unsigned
    {
        STATE_IDLE = 0,
        STATE_LOADING = 1,
        STATE_FINISHED = 2,
        STATE_LOADED = 3,                  // waiting for the player
        STATE_CLOSING_LOADING_SCREEN = 4,
    };

    static constexpr unsigned int kuLoadingScreenBankID = Tolva_GetHashID("LoadingScreen");
    static constexpr unsigned int kuLoadingScreenResetGroup = 6;
    static constexpr unsigned int kuMaxFileNameLength = 256;

    struct LoadQueueItem
    {
        char m_acFileName[kuMaxFileNameLength] = {};
        unsigned int m_uNameHash = 0;
        Tolva_Callback_Wrapper<void> m_xCallback;
        bool m_bIsCallback = false;
        bool m_bSucceeded = false;
        unsigned char* m_pucBuffer = nullptr;
        unsigned int m_uResourceBankHash = 0; // 0: the load's bank
        char const* m_szResourceBankName = nullptr;
        unsigned int m_uTextureResetGroup = 0;
    };

    // What the loading screen needs of the menu system. Every member may be
    // null (the answer is then "no" / nothing happens).
    struct LoadingScreenHooks
    {
        bool (*pfnPageExists)(unsigned int uPage) = nullptr;
        bool (*pfnOpenPage)(unsigned int uPage) = nullptr;      // false: could not open
        bool (*pfnIsPageOpen)(unsigned int uPage) = nullptr;
        bool (*pfnIsPageClosing)(unsigned int uPage) = nullptr;
        void (*pfnClosePage)(unsigned int uPage) = nullptr;
        void (*pfnDestroyPage)(unsigned int uPage) = nullptr;
        unsigned int (*pfnGetNumPages)() = nullptr;
        unsigned int (*pfnGetPageID)(unsigned int uIndex) = nullptr;
        void (*pfnUpdate)() = nullptr;
        void (*pfnRender)() = nullptr;
        void (*pfnClearScreen)(unsigned int uColour) = nullptr;
    };
    static void SetLoadingScreenHooks(LoadingScreenHooks const& xHooks) { s_xHooks = xHooks; }

    static void Initialise(bool bSynchronous);
    static void DisableMultithreading() { s_bMultithreadingDisabled = true; }
    static void Shutdown();
    static void Reset();

    static void AddFile(char const* szName, unsigned char* pucBuffer, bool bCheckDuplicate);
    static void AddFile(char const* szName, unsigned int uBankHash, char const* szBankName, unsigned int uResetGroup,
                        unsigned char* pucBuffer, bool bCheckDuplicate);
    static void AddCallback(Tolva_Callback_Base<void> const& xCallback);
    static bool IsFileInLoadQueue(char const* szName);
    static bool CheckFileNameDuplicated(char const* szName) { return IsFileInLoadQueue(szName); }

    static void BeginLoad(unsigned int uBankHash, char const* szBankName, unsigned int uResetGroup);
    static bool SimulateLoad();
    static void Update();
    static void UpdateInput();
    static void Render();
    static bool IsComplete();
    static void BlockUntilLoadIsComplete();
    static void Finish();
    static void Abort();

    static bool SetLoadingScreen(char const* szArchive, unsigned int uMenuPage, bool bSupportInput,
                                 unsigned int uClearColour);
    static void DestroyLoadingScreen();
    static void CollectNewMenuPages(unsigned int uFrom, unsigned int uTo);

    static bool GetQueueItemCompletedSuccessfullyByIndex(unsigned int uIndex);
    static bool GetFileLoadedSuccessfullyByName(char const* szName);
    static void SetRenderDebugText(bool) {}

    // The main thread's view of the progress (0..1), as "Load.Progress" shows it.
    static void UpdateLoadProgress();
    static float GetLoadProgress() { return s_fLoadProgress; }
    static unsigned int GetNumQueueItems() { return s_xLoadQueue.GetCount(); }
    static bool IsLoadThreadRunning() { return s_bLoadThreadRunning.load(); }

    // Set by the resource-file-list chunk when the archive being loaded does
    // not match its data; that item then fails (the queue still completes).
    static void SetCurrentLoadingFileRenamed() { s_bCurrentLoadingFileRenamed.store(true); }
    static char const* GetCurrentLoadingFileName() { return s_acCurrentLoadingFileName; }

    // Platform half.
    static void* Platform_BeginLoadAllFiles();
    static void Platform_EndLoadAllFiles(void* pToken);
    static void Platform_PreLoadingScreenLoad() {}
    static void Platform_PostLoadingScreenLoad() {}

    // Where the loader is; readable from any thread.
    static State GetState() { return s_eState.load(); }
    // Whether a finished load returns to idle by itself (else it waits in
    // STATE_LOADED until the caller has read the results).
    static bool IsAutoFinish() { return s_bAutoFinish; }
    static void SetAutoFinish(bool bAutoFinish) { s_bAutoFinish = bAutoFinish; }
    // The player's answer at the end of a load ("ready to continue").
    static bool IsUserReadyToContinue() { return s_bUserReadyToContinue; }
    static void SetUserReadyToContinue(bool bReady) { s_bUserReadyToContinue = bReady; }
    static bool IsLoadingScreenEnabled() { return s_bLoadingScreenEnabled; }
    static unsigned int GetLoadingScreenClearColour() { return s_uLoadingScreenClearColour; }
    // Seconds the last load took.
    static float GetLastLoadDuration() { return s_fLastLoadDuration; }

    // Tests only: a loader state to start from, the pause of each Update pass
    // while loading (seconds), frames a synchronous load waits, and the state
    // above as a fresh process has it.
    static void Test_SetState(State eState) { s_eState = eState; }
    static void Test_SetLoadingUpdateSleep(float fSeconds) { s_fLoadingUpdateSleep = fSeconds; }
    static void Test_SetSynchronousLoadDelayFrames(unsigned int uFrames) { s_uSynchronousLoadDelayFrames = uFrames; }
    static void Test_Reset();

private:
    static std::atomic<State> s_eState;
    static bool s_bAutoFinish;
    static bool s_bUserReadyToContinue;
    static bool s_bLoadProgressWillBeRequired;
    static bool s_bCloseLoadScreen;
    static bool s_bUpdateLoadingScreen;
    static bool s_bSetActivityThread;
    static unsigned int s_uSynchronousLoadDelayFrames;
    static unsigned int s_uLoadingScreenMenuPage;
    static unsigned int s_uLoadingScreenClearColour;
    static bool s_bLoadingScreenEnabled;
    static bool s_bSupportInput;
    static float s_fLastLoadDuration;
    // The pause of each Update pass while loading (seconds).
    static float s_fLoadingUpdateSleep;

    static void ThreadMain(void const*);
    // On the loading thread after each chunk: the current file's position.
    static void OnChunkProcessed(int iFileHandle);
    static void LoadAllFiles();
    static void LoadItem(LoadQueueItem& rxItem, unsigned int uTotalSize);
    static bool UpdateState();
    static void DestroyQueue();
    static void SelectBank(unsigned int uHash, char const* szName, unsigned int uResetGroup);

    static Tolva_Collection_Vector<LoadQueueItem> s_xLoadQueue;
    static Tolva_Collection_Vector<unsigned int> s_xLoadedMenuPages;
    static std::atomic<bool> s_bLoadThreadRunning;
    static std::atomic<bool> s_bLoadComplete;
    static std::atomic<bool> s_bAbort;
    static std::atomic<bool> s_bCurrentLoadingFileRenamed;
    static bool s_bMultithreadingDisabled;
    static Tolva_Semaphore* s_pxLoadThreadSemaphore;
    static Tolva_Semaphore* s_pxQuitSemaphore;
    static Tolva_Mutex* s_pxProgressMutex;
    static unsigned int s_uResourceBankHash;
    static char const* s_szResourceBankName;
    static unsigned int s_uTextureResetGroup;
    static float s_fLoadProgress;
    static float s_fLastFileProgress;
    static float s_fCurrentFileFraction;
    static float s_fCurrentFileDone; // 0..1 of the current file, kept by the loading thread
    static int s_iCurrentFileHandle;
    static unsigned int s_uDelayCounter;
    static char s_acCurrentLoadingFileName[kuMaxFileNameLength];
    static LoadingScreenHooks s_xHooks;
};
