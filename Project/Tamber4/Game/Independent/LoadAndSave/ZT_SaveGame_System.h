#pragma once
// ZT_SaveGame_System: how the game loads, saves and deletes what it keeps on
// the device (the player profile, the checkpoints). Callers hand a slot
// (ZT_SaveGame_Slot) to SaveSlot / LoadSlot / ParseSlot / DeleteSlot; the
// system queues a task (at most 100; a task arriving at a full queue is
// dropped and its slot left free), runs one at a time against the platform
// save storage (the Platform_ operations) and moves it on once per Update.
//
//   ZT_SaveGame_System::Initialise(ZT_Game_Core::kuCheckpointSaveSize);   // any thread
//   ZT_SaveGame_System::Update();          // main thread: the slots are set up
//   ZT_SaveGame_System::SaveSlot(ZT_SaveGame::GetSlot(4));   // profile slot 0, then slot 4
//   ... Update every frame: each task starts, waits for storage, finishes ...
//
// States: 0 idle; 1 save requested, 2 saving, 3 save finished; 4 load
// requested, 5 loading, 6 load finished; 7 delete requested, 8 deleting,
// 9 delete finished. Results: 0 none, 1 in progress, 2 succeeded, 3 failed,
// 4 refused because saving is disabled. Errors: ZT_LOADSAVE_ERROR (1, 2 and 5
// are critical: the task stays at the head until the error is cleared; the
// next Update outside the front end's profile loading drops every task on a
// slot with a critical error).
//
// Update does nothing while the cloud store asks the game to leave its
// save storage alone (Tolva_CloudStorage_System::Project_ShouldBlock).
//
// Every stored buffer ends with an integrity word at length - 4 (little-
// endian): the byte-buffer hash of the bytes before it, exclusive-or the
// game core's kuCheckpointIntegrityMix. The plain hash is accepted too.
//
// The platform's slot storage belongs to the main thread. Initialise runs on
// the start-up's common-initialisation thread, so it only allocates and asks
// for the slots: the next Update sets them up (Platform_Initialise) and has
// the slot model load or create the profile. Every touch of the slot storage
// counts, and one made on another thread also counts as a fault with a
// console line.
//
// Threads: Initialise on any one thread at a time (the main thread waits
// for it before its next Update); the rest main thread.
class Tolva_Chunk_Stream;
class ZT_SaveGame_Slot;
struct SaveSlotInfo;
struct Tolva_Chunk_Header;
enum ZT_LOADSAVE_ERROR : unsigned int;

enum ZT_LOADSAVE_OP : unsigned int
{
    ZT_LOADSAVE_OP_LOAD = 0,
    ZT_LOADSAVE_OP_SAVE = 1,
    ZT_LOADSAVE_OP_DELETE = 2,
};

// 0 the profile slots (0 and 1), 1 the checkpoint slots (2 and above).
enum ZT_LOADSAVE_TYPE : unsigned int
{
    ZT_LOADSAVE_TYPE_PROFILE = 0,
    ZT_LOADSAVE_TYPE_CHECKPOINT = 1,
};

struct ZT_LoadSave_Task
{
    ZT_LOADSAVE_OP m_eOperation = ZT_LOADSAVE_OP_LOAD;
    unsigned int m_uSlotID = 0;
    bool m_bParse = false;  // a load that reads only the slot's summary
    bool operator==(ZT_LoadSave_Task const&) const = default;
};

class ZT_SaveGame_System
{
public:
    static constexpr unsigned int kuMaxTasks = 100;
    static constexpr unsigned int s_uProfileMaxSaveSize = 614400;
    static constexpr unsigned int kuNoSlot = 999;
    static constexpr unsigned int kuNumPlatformSlots = 34;
    static constexpr char const* kszSaveBaseName = "tamber4save";

    enum RESULT : unsigned int
    {
        RESULT_NONE = 0,
        RESULT_IN_PROGRESS = 1,
        RESULT_SUCCEEDED = 2,
        RESULT_FAILED = 3,
        RESULT_SAVING_DISABLED = 4,
    };

    // ---- life cycle ----
    static void Initialise(unsigned int uCheckpointSize);
    static void Reset();
    static void Update();
    // Saves and deletes still queued are carried out first: a save asked
    // for just before the game quits is not lost.
    static void Shutdown();
    static bool IsInitialised();
    static unsigned int GetSaveSize();
    // "ZT.HUD.SaveGame.IsSaveOperationActive" (states 1-3) and
    // "ZT.HUD.SaveGame.IsLoadOperationActive" (states 4-6), as of the last Update.
    static void CreateConsoleVars();
    static void RemoveConsoleVars();

    // ---- tasks (a null slot does nothing) ----
    static void SaveSlot(ZT_SaveGame_Slot* pxSlot);
    static void LoadSlot(ZT_SaveGame_Slot* pxSlot);
    static void ParseSlot(ZT_SaveGame_Slot* pxSlot);
    static void DeleteSlot(ZT_SaveGame_Slot* pxSlot);
    static bool IsTaskQueued(ZT_LoadSave_Task const& rxTask);
    static bool IsOperationOfTypeQueuedOrActive(unsigned int eType, ZT_LOADSAVE_OP eOperation);
    static bool IsParsing();
    // The task at the head (the one running); false with an empty queue.
    static bool GetHeadTask(ZT_LoadSave_Task& rxTask);
    static unsigned int GetNumQueuedTasks();
    static unsigned int GetState();
    static unsigned int GetResult();
    static bool IsPlayerProfileLoadComplete();
    static void SetPlayerProfileLoadComplete(bool bComplete);
    static void SetSavingEnabled(bool bEnabled);
    static bool IsSavingEnabled();

    // ---- errors ----
    static void SetLastError(ZT_LOADSAVE_ERROR eError, unsigned int uSlotID);
    static ZT_LOADSAVE_ERROR GetLastError();
    static unsigned int GetErrorSlotID();
    // State, result, error and error slot cleared; with the flag also every
    // queued task whose slot carries a critical error.
    static void ClearLastError(bool bDropFailedTasks);
    static bool WasLastErrorCritical() { return IsErrorCritical(GetLastError()); }
    static bool IsErrorCritical(ZT_LOADSAVE_ERROR eError);
    static bool GetLastErrorShouldBlockSaves();

    // ---- the integrity word ----
    // Writes the mixed word at length - 4; returns the plain hash.
    static unsigned int SignWithCRC(char* pcBuffer, unsigned int uLength);
    static bool IsCRCSignatureValid(char const* pcBuffer, unsigned int uLength);
    static void SetCRC(char* pcBuffer, unsigned int uLength, unsigned int uWord);
    static unsigned int GetCRC(char const* pcBuffer, unsigned int uLength);

    // ---- the profile stream (614,400 bytes) ----
    static void ResetProfileStream();
    static void ResetProfileStreamToDefaults();
    static void WriteProfileStreamInternal(ZT_SaveGame_Slot const& rxSlot);
    static char* GetProfileStreamBuffer();
    // The checkpoint bytes that go to storage or come from it.
    static char* GetCheckpointTransferBlock();

    // ---- the checkpoint chunk ("cpnf", version 31), first in every checkpoint ----
    // Body: package count and packages (the loaded-packages list), a reserved
    // 64-bit 0, mission hash, time (8 bytes), difficulty, loadout record,
    // entity-data file name (downloadable missions under their short names),
    // time in save, the statistics' checkpoint block, the difficulty record,
    // autosave enabled, challenge decision, lowest session difficulty and
    // minimap level, then (version 26) the physics step's time not yet
    // simulated (less than a step; other values are refused), (27) the
    // server clock, (28) the time since the client updates went out and
    // (29) the next run-time guid (below the first run-time guid refused;
    // the guids go on from it or past the read entities' highest), (30)
    // the shared generator's two words (both 0, a state that draws only 0,
    // refused), set again once the load has made its entities
    // (TakeUpReadSharedGenerator), and (31) the server halves' update order
    // (more than kuMaxCheckpointUpdateOrder guids refused), put in force by
    // TakeUpSavedUpdateOrder. Versions 21 to 25 are read too (23 holds the lowest
    // session difficulty after the difficulty; below 25 the minimap level is
    // the HUD level); 20 and below are error 5; a reserved word that is not
    // 0 is error 4. Parse mode fills the summary and stops before the game's
    // state; apply mode brings the rest into force.
    static constexpr unsigned int kuCheckpointChunkID = 0x666E7063u;
    static constexpr int kiCheckpointChunkVersion = 31;
    static constexpr unsigned int kuMaxCheckpointPackages = 200;
    static constexpr unsigned int kuMaxCheckpointUpdateOrder = 1u << 16;
    static void WriteCheckpointChunkToStream(Tolva_Chunk_Stream& rxStream);
    // As a checkpoint load ends: the server halves the read chunk's update
    // order names update in that order again (taken once).
    static void TakeUpSavedUpdateOrder();
    // The header's identifier has been read; the rest of it is read here
    // unless the stream stands after it already.
    static bool ReadCheckpointChunkFromStream(Tolva_Chunk_Header& rxHeader, Tolva_Chunk_Stream& rxStream, bool& rbHandled,
                                              SaveSlotInfo& rxInfo, bool bParse);
    static bool ReadCheckpointChunkFromStream(Tolva_Chunk_Header& rxHeader, Tolva_Chunk_Stream& rxStream, bool& rbHandled,
                                              bool bApply);
    // The next chunk: the checkpoint chunk into the summary, any other to the
    // engine's save loader. False at the end or when the reader failed.
    static bool ProcessChunk(Tolva_Chunk_Stream& rxStream, SaveSlotInfo& rxInfo, bool bParse);
    // A level file name as stored (a downloadable mission under its short
    // name) and back; the result is cut to uCapacity.
    static void EncodeEntityDataFileName(char const* szFileName, char* pcOut, unsigned int uCapacity);
    static void DecodeEntityDataFileName(char const* szStored, char* pcOut, unsigned int uCapacity);
    // The shared generator's state an applied checkpoint chunk read: the
    // load's own making of entities draws from the generator, so it is set
    // again only once the load has made them. Setting it forgets it; a load
    // refused forgets it too (ForgetReadSharedGenerator). False when none
    // was read.
    static bool TakeUpReadSharedGenerator();
    static void ForgetReadSharedGenerator();
    static bool HasReadSharedGenerator();

    // ---- platform storage (defined by the platform layer) ----
    static void Platform_Initialise();
    static void Platform_Update();
    static void Platform_Shutdown();
    static void Platform_Reset();
    static bool Platform_IsBlocking();
    static bool Platform_ShouldShowInsufficientSpaceMessage();
    static bool Platform_SlotContainsData(unsigned int uSlotID);
    // Each starts its step when storage is idle; the state moves on then.
    static void Platform_SaveProfile(unsigned int uSlotID);
    static void Platform_LoadProfile(unsigned int uSlotID);
    static void Platform_SaveBlock(char const* pcBlock, unsigned int uSlotID);
    static void Platform_LoadBlock(char* pcBlock, unsigned int uSlotID);
    static void Platform_DeleteBlock(unsigned int uSlotID);
    // For the platform layer: moves the running step on.
    static void Platform_SetStateAndResult(unsigned int eState, unsigned int eResult);
    // Returns once a storage step running in the background has ended.
    static void Platform_WaitForStorage();

    // ---- who touches the platform's slots ----
    static bool ArePlatformSlotsSetUp();
    static unsigned int GetPlatformSlotTouches();
    static unsigned int GetPlatformSlotTouchesOffMainThread();
    static unsigned int GetUpdates();
    // The platform's slot storage: set-up and release, counted.
    static void Platform_InitialiseSlots();
    static void Platform_ShutdownSlots();

    static void Test_Reset();

private:
    static void ForgetSavedUpdateOrder();
    static void Queue(ZT_SaveGame_Slot* pxSlot, ZT_LoadSave_Task const& rxTask);
    static void FinishQueuedTasks();
    static void StartTask(ZT_LoadSave_Task const& rxTask, ZT_SaveGame_Slot& rxSlot);
    static void SaveSlotInternal(ZT_SaveGame_Slot& rxSlot);
    static void LoadSlotInternal(ZT_SaveGame_Slot& rxSlot);
    static void DeleteSlotInternal(ZT_SaveGame_Slot& rxSlot);
    static void RefuseDisabled(ZT_SaveGame_Slot& rxSlot);
    static bool ParseProfileSlot(ZT_SaveGame_Slot& rxSlot, bool bParse);
    static void RemoveHead();
    static void UpdateState(ZT_LoadSave_Task const& rxTask, ZT_SaveGame_Slot* pxSlot, bool bQueueEmpty);
    static void FinishSave(ZT_SaveGame_Slot* pxSlot);
    static void FinishLoad(ZT_LoadSave_Task const& rxTask, ZT_SaveGame_Slot* pxSlot);
    static void FinishDelete(ZT_SaveGame_Slot* pxSlot);
};
