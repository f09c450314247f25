#pragma once
// ZT_SaveGame: the model of every save slot. It owns the slots (built by
// ResetManualSaves), knows which game mode each belongs to, which are
// autosaves and which manual, which autosave the game core writes next, and
// how the rows of the save and load menu pages map to slots. Saves, loads,
// parses and deletes go to ZT_SaveGame_System.
//
//   ids      kind                         game mode
//   0, 1     profile slots                none
//   2, 3     campaign autosaves           16 (campaign)
//   4 - 9    campaign manual saves        16
//   10       overwatch autosave           3 (overwatch)
//   11 - 13  overwatch manual saves       3
//
// A section is one mode's range: its first id is 2 plus the totals of the
// sections before it, its autosaves first, then its manual slots. At most
// two sections are kept; slots of a third would exist without a section.
// The id 999 stands for no slot.
//
// Menu rows, with A and M the current mode's autosave and manual counts:
//   save list  M + 1 rows: 0 a header, 1..M the manual slots in id order
//   load list  A + M + 2 rows: 0 a header, 1..A the A most recent
//              checkpoints of the mode (newest first, equal times by id),
//              A + 1 a header, A + 2..A + M + 1 the manual slots
//
//   ZT_SaveGame::SaveSlot(ZT_SaveGame::GetOldestAutoSaveSlot());  // the core's autosave
//   unsigned int uSlot = ZT_SaveGame::GetSlotFromIndex(iRow);   // 999 for a header
//
// The console commands and variables of the save and load pages are
// registered by AddConsoleCmdsAndVars (the game core's console set-up).
//
// Threads: main thread.
#include <vector>

class ZT_SaveGame_Slot;
class ZT_SaveGame_CheckpointSlot;

struct ZT_SaveGame_GameModeSlotSection
{
    unsigned int m_uGameMode = 16;
    unsigned int m_uAutoSaves = 0;
    unsigned int m_uManuals = 0;
    unsigned int GetTotalSlots() const { return m_uAutoSaves + m_uManuals; }
};

// What the save and load pages reach outside the save game: prompts and
// message boxes, the list box, the lobby, the profile's current missions,
// the front end's campaign start and set-up screen. Every call has a
// neutral default (no prompt opens, so nothing is confirmed; the lobby can
// load; no mission is current). Installable for tests and for the systems
// that answer them.
class ZT_SaveGame_Neighbours
{
public:
    virtual ~ZT_SaveGame_Neighbours() = default;

    virtual bool AreDownloadedFilesUpdating() const { return false; }
    virtual bool CanLobbyLoadCheckpoint() const { return true; }
    virtual bool CanLobbyStartGame() const { return true; }
    virtual void SetLobbyPreviousMap(unsigned int /*uMission*/) {}
    virtual void RequestLobbyDifficulty(unsigned int /*uDifficulty*/) {}
    virtual void StartLobbyGame() {}
    // A project message to every lobby member (the lobby's own send by default).
    virtual void SendLobbyMessage(unsigned int uMessage, char const* pcData, unsigned int uSize);
    // The yes/no prompt; the callback runs when the player says yes.
    virtual void OpenConfirmationPrompt(unsigned int /*uText*/, void (*/*pfnConfirmed*/)()) {}
    virtual void CloseConfirmationPrompt() {}
    virtual void OpenMessageBox(unsigned int /*uText*/, unsigned int /*uFlags*/, unsigned int /*uPriority*/) {}
    virtual void CloseAllMessageBoxes() {}
    virtual void OpenLevelFilesNotAvailableBox() {}
    // The save page's list box (page 0xDBC39195, list box 0x290EDFAC) takes
    // the row and the page's focus (nothing when the page or list is not loaded).
    virtual void FocusListBoxRow(int iRow);
    // Whether the menus select by navigation links (not the pointer).
    virtual bool UsesLinkedNavigation() const;
    // The menu image being populated, from a blueprint's icon or from a loaded texture.
    virtual void PopulateImageFromBlueprint(unsigned int uType, unsigned int uBlueprint, unsigned int uIcon);
    virtual void PopulateImageFromTexture(int iTexture);
    // The profile's current mission of a game mode (0: none).
    virtual unsigned int GetCurrentMission(unsigned int /*uMode*/) const { return 0; }
    virtual void SetCurrentMission(unsigned int /*uMode*/, unsigned int /*uMission*/) {}
    virtual void StartCampaign() {}
    virtual void RequestInitialSetupScreen() {}

    static ZT_SaveGame_Neighbours& Get();
    static void Set(ZT_SaveGame_Neighbours* pxNeighbours);
};

class ZT_SaveGame
{
public:
    static constexpr unsigned int kuNoSlot = 999;
    static constexpr unsigned int kuNumSlots = 14;
    static constexpr unsigned int kuMaxSections = 2;
    static constexpr unsigned int kuFirstCheckpointSlot = 2;
    static constexpr float kfSaveDisplayTime = 3.0f; // seconds

    // ---- the slots ----
    // Every slot after the two profile slots goes; then the campaign's
    // (2 autosaves, 6 manual) and overwatch's (1, 3) sections are built.
    static void ResetManualSaves();
    static void AddSaveSlotsForGameMode(unsigned int uMode, unsigned int uAutoSaves, unsigned int uManuals);
    static void CreateManualSaveSlot(unsigned int uSlotID);
    static void DestroyManualSaveSlot(unsigned int uSlotID);
    // The slot with that id, null for none.
    static ZT_SaveGame_Slot* FindSlotByID(unsigned int uSlotID);
    static ZT_SaveGame_Slot* GetSlot(unsigned int uSlotID) { return FindSlotByID(uSlotID); }
    // A checkpoint slot, null for a profile slot or none.
    static ZT_SaveGame_CheckpointSlot* FindCheckpointSlot(unsigned int uSlotID);
    static unsigned int GetNumSlots();
    static unsigned int GetNumSections();
    static ZT_SaveGame_GameModeSlotSection const* GetSection(unsigned int uIndex);
    // The current game mode's section and its first slot id; null when none.
    static ZT_SaveGame_GameModeSlotSection const* FindCurrentSection(unsigned int& ruFirstID);

    // ---- save-system operations on a slot (nothing for no slot) ----
    // Only with saving enabled.
    static void SaveSlot(unsigned int uSlotID);
    // The game-over page's save menu (set when that page opens after a failure).
    static void SetGameOverSaveMenu(bool bGameOver) { s_bIsGameOverSaveMenu = bGameOver; }
    // Loads and deletes are asked only of slots whose storage holds data.
    static void LoadSlot(unsigned int uSlotID);
    static void ParseSlot(unsigned int uSlotID);
    static void DeleteSlot(unsigned int uSlotID);
    // A delete of every checkpoint slot whose storage holds data.
    static void InvalidateCheckpointSaves();

    // ---- queries ----
    // The mode of the first section whose end lies above the id; 16 when none.
    static unsigned int GetGameModeForSlot(unsigned int uSlotID);
    static bool GetSlotsExistForGameMode(unsigned int uMode);
    static bool DoAutosavesExistForGameMode(unsigned int uMode);
    // Among the current mode's autosave slots: the latest or earliest
    // summary time, equal times keeping the lower id; 999 without any.
    static unsigned int GetNewestAutoSaveSlot();
    static unsigned int GetOldestAutoSaveSlot();
    static unsigned int GetActiveQuickSaveSlot();
    static unsigned int GetActiveManualSlotOffset(int iIndex);
    // The k-th most recent checkpoint of the current mode's section.
    static unsigned int GetAutoloadSlotByIndex(unsigned int uIndex);
    // The newest valid checkpoint of a mode with a level that has a visible
    // name; null when none.
    static ZT_SaveGame_CheckpointSlot* GetContinueSlot(unsigned int uMode);
    static bool IsAutoSaveSlot(unsigned int uSlotID);
    static bool IsSlotManual(unsigned int uSlotID);
    static bool IsSlotProfile(unsigned int uSlotID) { return uSlotID < kuFirstCheckpointSlot; }
    // The slot's file holds data.
    static bool StorageHoldsData(unsigned int uSlotID);
    // A mission whose level blueprint names the level for the player.
    static bool LevelHasVisibleName(unsigned int uMission);

    // ---- the save and load lists ----
    static unsigned int GetNumRows();
    static unsigned int GetSlotFromIndex(int iRow);
    // "0" manual entry, "1" autosave entry, "2" header, "3" empty; -1 out of range.
    static int GetRowTemplate(int iRow);
    // The row the page selects when it opens.
    static int GetInitialRow();
    // Play time as "hh:mm:ss" (hours mod 256) or "mm:ss" without hours.
    static void FormatTimeInSave(float fSeconds, char* pcOut, unsigned int uCapacity);
    // Headers are never selected: row 0 moves to 1, the load list's divider
    // on in the direction the selection was moving.
    static void FixSelectedIndex();
    // Each update of an open page: the selection is remembered for FixSelectedIndex.
    static void OnPageUpdate();

    // ---- storage ----
    // Front end's profile loading and new cloud data: a first run writes the
    // profile; every checkpoint slot holding data is parsed for the lists.
    static void EnumerateContentOnStorage();
    // Storage is set up: the slots are rebuilt, the profile is loaded from
    // slot 0 when it holds one, and storage is enumerated.
    static void LoadOrCreateProfile();
    // The platform's install-attribution report of a first run ("iPhone",
    // "iPad" or "Unknown"); defined by the platform layer.
    static void Platform_ReportFirstRun(char const* szDevice);
    // Whether the front end is loading the profile (its profile-loading state
    // is current), which shows the queue's critical errors itself; a holder
    // outside the front end can set it too.
    static bool IsFrontEndLoadingProfile();
    static void SetFrontEndLoadingProfile(bool bLoading) { s_bFrontEndLoadingProfile = bLoading; }

    // ---- menu state ----
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();
    static int GetSelectedIndex() { return s_iSelectedSavedGameIndex; }
    // Selects the row; the page's list box takes it and focus.
    static void ForceListBoxSlot(int iRow);
    static void SetIsSavingGame(bool bSaving) { s_bIsSavingGame = bSaving; }
    static bool IsSavingGame() { return s_bIsSavingGame; }
    static float GetSaveDisplayTimerValue() { return s_fSaveDisplayTimerValue; }
    static bool SaveSelectedGame();
    static void DeleteSelectedGame();
    // Save and load pressed: a prompt first where something would be lost.
    static void OnSavePressed();
    static bool OnLoadPressed();
    static void OnDeletePressed();
    static void OnResetProfilePressed();
    static void LoadSelectedGame();
    // A manual load whose work is done is brought into force.
    static void UpdateLoad();
    static void ApplyManuallyLoadedBlock(unsigned int uSlotID);
    // Lobby host only: the file name's extension as message 34 (14 bytes).
    static void SendContinueFromCheckpointMessage(char const* szFileName);
    static void SetManualLoadSlot(unsigned int uSlotID) { s_uManualLoadSlot = uSlotID; }
    static unsigned int GetManualLoadSlot() { return s_uManualLoadSlot; }
    static void SetRequiresExternalUpdate(bool bRequires) { s_bRequiresExternalUpdate = bRequires; }
    static bool RequiresExternalUpdate() { return s_bRequiresExternalUpdate; }
    static void UpdateCanContinueCampaign();
    static bool CanContinueCampaign() { return s_bCanContinueCampaign; }
    // GetContinueSlot(16) holds the profile's current campaign mission.
    static bool IsContinueSlotValid();
    // Back to a new player: statistics, profile, checkpoints and options.
    static void ResetProfileFull();
    static constexpr unsigned int kuContinueMessage = 34;
    static constexpr unsigned int kuContinueMessageSize = 14;

    // The slot saves asked of the model since the last reset, in order.
    static std::vector<unsigned int> const& GetSavedSlots() { return s_xSavedSlots; }
    // How often the slots were rebuilt and storage enumerated.
    static unsigned int GetManualSaveResets() { return s_uManualSaveResets; }
    static unsigned int GetEnumerations() { return s_uEnumerations; }
    static void Test_Reset();

private:

    static inline std::vector<unsigned int> s_xSavedSlots;
    static inline unsigned int s_uManualSaveResets = 0;
    static inline unsigned int s_uEnumerations = 0;
    static inline bool s_bFrontEndLoadingProfile = false;
    static inline int s_iSelectedSavedGameIndex = 0;
    static inline int s_iPreviousSelectedSaveGameIndex = 0;
    static inline float s_fSaveDisplayTimerValue = 0.0f;
    static inline bool s_bIsGameOverSaveMenu = false;
    static inline bool s_bIsSavingGame = false;
    static inline bool s_bCanContinueCampaign = false;
    static inline bool s_bRequiresExternalUpdate = false;
    static inline unsigned int s_uManualLoadSlot = kuNoSlot;
    friend struct ZT_SaveGame_Menu;
};
