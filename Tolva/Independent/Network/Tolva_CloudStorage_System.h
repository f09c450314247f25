#pragma once
// Tolva_CloudStorage_System: the front for mirroring save files in a cloud
// store. It owns the platform's Tolva_CloudStorage_API (chosen by class hash
// at start-up), forwards the game's calls to it, and keeps what both share:
// whether a sync is required (set at start-up and after every completed
// save), the names of the files to mirror (all files while none is named),
// and one pending deletion (a later request replaces an earlier one).
//
// Threads: main thread.

#include <unordered_map>

class Tolva_CloudStorage_API;

class Tolva_CloudStorage_System
{
public:
    static void Initialise();
    static void Shutdown();
    static void Update();
    static void OnAvailabilityChanged();
    static void OnRegainFocus();
    static void AskUser();
    // False without a platform store.
    static bool Connect();
    static bool IsAvailable();
    static bool IsSyncing();
    static bool IsUploading();
    static bool IsDownloading();

    static void RequestSync() { s_bSyncRequired = true; }
    static bool IsSyncRequired() { return s_bSyncRequired; }
    static void ResetSyncRequired() { s_bSyncRequired = false; }

    // Names are kept by pointer (the caller's) and compared by name hash.
    static void AddFileToSync(char const* szName);
    static bool ShouldSyncFile(char const* szName);
    static void RequestDelete(char const* szName) { s_szFileToDelete = szName; }
    static char const* GetDeleteRequest() { return s_szFileToDelete; }
    static void ClearDeleteRequest() { s_szFileToDelete = nullptr; }

    static Tolva_CloudStorage_API* GetAPI() { return s_pxAPI; }

    // Platform half: the class hash of the store to create.
    static unsigned int Platform_GetAPIToCreate();
    // The game's: files came down from the cloud.
    static void Project_OnNewData();
    // True while the cloud store needs the game's save storage left alone.
    static bool Project_ShouldBlock();

private:
    static Tolva_CloudStorage_API* s_pxAPI;
    static bool s_bSyncRequired;
    static std::unordered_map<unsigned int, char const*> s_xFilesToSync;
    static char const* s_szFileToDelete;
};
