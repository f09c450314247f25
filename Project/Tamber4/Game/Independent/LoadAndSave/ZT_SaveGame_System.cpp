/*
 * Runs saves, loads and deletes one at a time from a queue, as a state machine that Update steps.
 * A request goes through Queue, which starts it at once when nothing else waits; the platform
 * layer does the storage work and its progress comes back through the state and result. Two shared
 * buffers carry the bytes, one for profiles and one for checkpoints, so operations must not
 * overlap. Initialise only asks for the platform's slots, and Update sets them up on the main
 * thread.
 */
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Time_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_CloudStorage_System.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace ZT_SaveGame_System_Local
{
namespace
{
// Written by Initialise on the common-initialisation thread, read by the
// main thread: atomics. The rest is the main thread's.
std::atomic<bool> g_bInitialised{false};
std::atomic<bool> g_bSlotsRequested{false};
std::atomic<unsigned int> g_uCheckpointSize{0};
std::atomic<unsigned int> g_uSlotTouches{0};
std::atomic<unsigned int> g_uSlotTouchesOffMainThread{0};
bool g_bSlotsSetUp = false;
unsigned int g_uUpdates = 0;

// The front entry is the task being run and stays there until it is finished, so a search of the
// queue covers the active task too.
std::vector<ZT_LoadSave_Task> g_xTaskQueue;
// 0 is idle. Saves use 1 to 3, loads 4 to 6 and deletes 7 to 9; in each group the first value
// means start, the middle one that the platform is at work and the last that it is done.
unsigned int g_eState = 0;
unsigned int g_eResult = 0;
ZT_LOADSAVE_ERROR g_eError = ZT_LOADSAVE_ERROR_NONE;
unsigned int g_uErrorSlotID = ZT_SaveGame_System::kuNoSlot;
bool g_bSavingEnabled = true;
bool g_bIsPlayerProfileLoadComplete = false;
bool g_bIsSaveOperationActive = false;
bool g_bIsLoadOperationActive = false;
bool g_bIsPlatformBlocking = false;
constexpr wchar_t const* kwszSaveActiveVar = L"ZT.HUD.SaveGame.IsSaveOperationActive";
constexpr wchar_t const* kwszLoadActiveVar = L"ZT.HUD.SaveGame.IsLoadOperationActive";
// Both buffers are reused for every operation on their kind of slot, so bytes read stay there only
// until the next task overwrites them.
std::unique_ptr<char[]> g_pcProfileStream;
std::unique_ptr<char[]> g_pcCheckpointTransfer;

void TouchPlatformSlots(char const* szWhat)
{
    g_uSlotTouches.fetch_add(1);
    if (Tolva_Core::Platform_IsMainThread())
        return;
    g_uSlotTouchesOffMainThread.fetch_add(1);
    Tolva_CommandConsole::Printf("SaveGame: the platform save slots were %s off the main thread\n", szWhat);
}

bool IsCheckpointSlot(unsigned int uSlotID) { return uSlotID >= 2; }

// Lowest byte first, whatever the machine's own byte order: 0x11223344 is stored as 44 33 22 11.
// ReadWord mirrors this, and the two must change together.
void WriteWord(char* pcAt, unsigned int uWord)
{
    for (unsigned int uByte = 0; uByte < 4; ++uByte)
        pcAt[uByte] = static_cast<char>((uWord >> (8 * uByte)) & 0xFFu);
}

unsigned int ReadWord(char const* pcAt)
{
    unsigned int uWord = 0;
    // The cast to unsigned char matters where char is signed: byte 0x80 would otherwise widen to
    // 0xFFFFFF80 and set bits that belong to the other bytes.
    for (unsigned int uByte = 0; uByte < 4; ++uByte)
        uWord |= static_cast<unsigned int>(static_cast<unsigned char>(pcAt[uByte])) << (8 * uByte);
    return uWord;
}
}  // namespace
}  // namespace ZT_SaveGame_System_Local

using namespace ZT_SaveGame_System_Local;

// ---- life cycle ----

void ZT_SaveGame_System::Initialise(unsigned int uCheckpointSize)
{
    // The profile buffer may start uninitialised because Reset clears it below; the checkpoint
    // buffer is zeroed by its trailing parentheses. A checkpoint size of 0 is allowed and leaves
    // that buffer null.
    g_pcProfileStream.reset(new (std::nothrow) char[s_uProfileMaxSaveSize]);
    g_pcCheckpointTransfer.reset(uCheckpointSize ? new (std::nothrow) char[uCheckpointSize]() : nullptr);
    if (!g_pcProfileStream || (uCheckpointSize && !g_pcCheckpointTransfer))
    {
        Tolva_CommandConsole::Printf("SaveGame: out of memory for the save buffers\n");
        g_pcProfileStream.reset();
        g_pcCheckpointTransfer.reset();
        return;
    }
    g_uCheckpointSize.store(uCheckpointSize);
    g_xTaskQueue.clear();
    g_xTaskQueue.reserve(kuMaxTasks);
    Reset();
    g_bIsPlayerProfileLoadComplete = false;
    // Raised only after the buffers and the queue are ready: Queue and Update test this flag, and
    // the atomic store makes the earlier writes visible to a thread that reads true.
    g_bInitialised.store(true);
    // The slots are the main thread's: asked for here, set up by Update.
    g_bSlotsRequested.store(true);
}

void ZT_SaveGame_System::Reset()
{
    g_xTaskQueue.clear();
    ResetProfileStream();
    if (ZT_Game_Core::GetCheckpointBlock())
        ZT_Game_Core::ClearCheckPointBlock();
    g_eState = 0;
    g_eResult = RESULT_NONE;
    g_eError = ZT_LOADSAVE_ERROR_NONE;
    g_uErrorSlotID = kuNoSlot;
    g_bSavingEnabled = true;
    // Tested because Initialise calls this too, and on a first start the slots are not set up
    // until a later Update.
    if (g_bSlotsSetUp)
        Platform_Reset();
}

void ZT_SaveGame_System::Shutdown()
{
    // Queued work must be finished first, since it needs the slots, the buffers and the
    // initialised flag that the lines below take away.
    FinishQueuedTasks();
    g_bSlotsRequested.store(false);
    if (g_bSlotsSetUp)
        Platform_ShutdownSlots();
    g_xTaskQueue.clear();
    g_pcProfileStream.reset();
    g_pcCheckpointTransfer.reset();
    g_bInitialised.store(false);
    g_uCheckpointSize.store(0);
}

void ZT_SaveGame_System::FinishQueuedTasks()
{
    // Each task takes a few updates; the bound only guards against a
    // platform that never finishes.
    constexpr unsigned int kuMaxUpdates = 8 * kuMaxTasks;
    for (unsigned int uUpdate = 0; uUpdate < kuMaxUpdates && g_bSlotsSetUp && !g_xTaskQueue.empty(); ++uUpdate)
    {
        // Waiting first lets Update find the storage step finished instead of spending a turn on
        // one still running. A platform that reports blocking ends the loop, as Update then
        // returns before its state step.
        Platform_WaitForStorage();
        Update();
        if (g_bIsPlatformBlocking)
            return;
    }
}

void ZT_SaveGame_System::CreateConsoleVars()
{
    RemoveConsoleVars();
    Tolva_CommandConsole::AddVar(kwszSaveActiveVar, &g_bIsSaveOperationActive);
    Tolva_CommandConsole::AddVar(kwszLoadActiveVar, &g_bIsLoadOperationActive);
}

void ZT_SaveGame_System::RemoveConsoleVars()
{
    Tolva_CommandConsole::RemoveVar(kwszSaveActiveVar);
    Tolva_CommandConsole::RemoveVar(kwszLoadActiveVar);
}

bool ZT_SaveGame_System::IsInitialised() { return g_bInitialised.load(); }
unsigned int ZT_SaveGame_System::GetSaveSize() { return g_uCheckpointSize.load(); }
unsigned int ZT_SaveGame_System::GetNumQueuedTasks() { return static_cast<unsigned int>(g_xTaskQueue.size()); }
unsigned int ZT_SaveGame_System::GetState() { return g_eState; }
unsigned int ZT_SaveGame_System::GetResult() { return g_eResult; }
bool ZT_SaveGame_System::IsPlayerProfileLoadComplete() { return g_bIsPlayerProfileLoadComplete; }
void ZT_SaveGame_System::SetPlayerProfileLoadComplete(bool bComplete) { g_bIsPlayerProfileLoadComplete = bComplete; }
void ZT_SaveGame_System::SetSavingEnabled(bool bEnabled) { g_bSavingEnabled = bEnabled; }
bool ZT_SaveGame_System::IsSavingEnabled() { return g_bSavingEnabled; }
char* ZT_SaveGame_System::GetProfileStreamBuffer() { return g_pcProfileStream.get(); }
char* ZT_SaveGame_System::GetCheckpointTransferBlock() { return g_pcCheckpointTransfer.get(); }
// Lets the storage side report progress: this is the one place here that can give the state the
// values 2, 3, 5, 6, 8 and 9, which UpdateState waits on or finishes.
void ZT_SaveGame_System::Platform_SetStateAndResult(unsigned int eState, unsigned int eResult)
{
    g_eState = eState;
    g_eResult = eResult;
}

// ---- tasks ----

void ZT_SaveGame_System::SaveSlot(ZT_SaveGame_Slot* pxSlot)
{
    if (!pxSlot)
        return;
    // Every checkpoint save saves the profile too, ahead of it.
    if (IsCheckpointSlot(pxSlot->GetID()))
        ZT_SaveGame::SaveSlot(0);
    Queue(pxSlot, ZT_LoadSave_Task{ZT_LOADSAVE_OP_SAVE, pxSlot->GetID(), false});
}

void ZT_SaveGame_System::LoadSlot(ZT_SaveGame_Slot* pxSlot)
{
    // A slot with any error set is refused, so a damaged save is not loaded again while its error
    // stands. ParseSlot has no such test, so the summary can still be read anew.
    if (pxSlot && pxSlot->GetError() == ZT_LOADSAVE_ERROR_NONE)
        Queue(pxSlot, ZT_LoadSave_Task{ZT_LOADSAVE_OP_LOAD, pxSlot->GetID(), false});
}

void ZT_SaveGame_System::ParseSlot(ZT_SaveGame_Slot* pxSlot)
{
    if (pxSlot)
        Queue(pxSlot, ZT_LoadSave_Task{ZT_LOADSAVE_OP_LOAD, pxSlot->GetID(), true});
}

void ZT_SaveGame_System::DeleteSlot(ZT_SaveGame_Slot* pxSlot)
{
    if (pxSlot)
        Queue(pxSlot, ZT_LoadSave_Task{ZT_LOADSAVE_OP_DELETE, pxSlot->GetID(), false});
}

void ZT_SaveGame_System::Queue(ZT_SaveGame_Slot* pxSlot, ZT_LoadSave_Task const& rxTask)
{
    if (!IsInitialised())
        return;
    // An equal task waiting makes this one a repeat. A save being written
    // took its data when it started, so an equal save asked for meanwhile
    // waits behind it rather than losing what changed since.
    bool const bSaveInProgress = g_eState != 0 && !g_xTaskQueue.empty() && g_xTaskQueue.front() == rxTask &&
                                 rxTask.m_eOperation == ZT_LOADSAVE_OP_SAVE;
    // With a save of slot 0 running, a second request finds no equal task behind the head and is
    // queued; a third finds that one and is dropped. When no equal save is running, the whole
    // queue is searched, head included.
    if (bSaveInProgress ? std::find(g_xTaskQueue.begin() + 1, g_xTaskQueue.end(), rxTask) != g_xTaskQueue.end()
                        : IsTaskQueued(rxTask))
        return;
    // A dropped task must not leave its slot busy: only a queued one marks it.
    if (g_xTaskQueue.size() >= kuMaxTasks)
        return;
    g_xTaskQueue.push_back(rxTask);
    pxSlot->SetBusy(true);
    // Only a lone task starts here; others wait for Update. rxTask is the caller's object, not the
    // queue's entry, so it stays valid when a refused start removes the head.
    if (g_eState == 0 && g_xTaskQueue.size() <= 1)
        StartTask(rxTask, *pxSlot);
}

void ZT_SaveGame_System::StartTask(ZT_LoadSave_Task const& rxTask, ZT_SaveGame_Slot& rxSlot)
{
    g_eResult = RESULT_IN_PROGRESS;
    switch (rxTask.m_eOperation)
    {
    case ZT_LOADSAVE_OP_SAVE:
        g_eState = 1;
        g_eError = ZT_LOADSAVE_ERROR_NONE;
        g_uErrorSlotID = kuNoSlot;
        SaveSlotInternal(rxSlot);
        break;
    case ZT_LOADSAVE_OP_LOAD:
        g_eState = 4;
        LoadSlotInternal(rxSlot);
        break;
    case ZT_LOADSAVE_OP_DELETE:
        g_eState = 7;
        DeleteSlotInternal(rxSlot);
        break;
    }
}

bool ZT_SaveGame_System::IsTaskQueued(ZT_LoadSave_Task const& rxTask)
{
    return std::find(g_xTaskQueue.begin(), g_xTaskQueue.end(), rxTask) != g_xTaskQueue.end();
}

bool ZT_SaveGame_System::IsOperationOfTypeQueuedOrActive(unsigned int eType, ZT_LOADSAVE_OP eOperation)
{
    for (ZT_LoadSave_Task const& rxTask : g_xTaskQueue)
    {
        bool const bOfType = (eType == ZT_LOADSAVE_TYPE_PROFILE && !IsCheckpointSlot(rxTask.m_uSlotID)) ||
                             (eType == ZT_LOADSAVE_TYPE_CHECKPOINT && IsCheckpointSlot(rxTask.m_uSlotID));
        if (bOfType && rxTask.m_eOperation == eOperation)
            return true;
    }
    return false;
}

bool ZT_SaveGame_System::IsParsing() { return !g_xTaskQueue.empty() && g_xTaskQueue.front().m_bParse; }

// On an empty queue rxTask is left untouched, so the return value must be checked before using it.
bool ZT_SaveGame_System::GetHeadTask(ZT_LoadSave_Task& rxTask)
{
    if (g_xTaskQueue.empty())
        return false;
    rxTask = g_xTaskQueue.front();
    return true;
}

void ZT_SaveGame_System::RemoveHead()
{
    if (!g_xTaskQueue.empty())
        g_xTaskQueue.erase(g_xTaskQueue.begin());
}

// ---- the storage steps ----

void ZT_SaveGame_System::RefuseDisabled(ZT_SaveGame_Slot& rxSlot)
{
    // Ends the task without touching storage. The head is removed and the slot freed here because
    // no finish step will run for it, and state 0 lets the next task start.
    RemoveHead();
    rxSlot.SetBusy(false);
    g_eResult = RESULT_SAVING_DISABLED;
    g_eState = 0;
}

void ZT_SaveGame_System::SaveSlotInternal(ZT_SaveGame_Slot& rxSlot)
{
    if (!g_bSavingEnabled)
        return RefuseDisabled(rxSlot);
    if (!rxSlot.GetSaveBlock())
    {
        WriteProfileStreamInternal(rxSlot);
        Platform_SaveProfile(rxSlot.GetID());
        return;
    }
    // Storage writes from a copy, so the next checkpoint may be built meanwhile.
    if (g_eState == 1 && g_pcCheckpointTransfer)
        rxSlot.WriteToBuffer(g_pcCheckpointTransfer.get(), g_uCheckpointSize.load());
    Platform_SaveBlock(g_pcCheckpointTransfer.get(), rxSlot.GetID());
}

void ZT_SaveGame_System::LoadSlotInternal(ZT_SaveGame_Slot& rxSlot)
{
    if (!rxSlot.GetSaveBlock())
    {
        // Cleared before the read, so bytes that the read does not fill are zero and not remains
        // of the previous profile. The checkpoint buffer below is cleared for the same reason.
        ResetProfileStream();
        Platform_LoadProfile(rxSlot.GetID());
        return;
    }
    if (g_pcCheckpointTransfer)
        std::memset(g_pcCheckpointTransfer.get(), 0, g_uCheckpointSize.load());
    Platform_LoadBlock(g_pcCheckpointTransfer.get(), rxSlot.GetID());
}

void ZT_SaveGame_System::DeleteSlotInternal(ZT_SaveGame_Slot& rxSlot)
{
    if (!g_bSavingEnabled)
        return RefuseDisabled(rxSlot);
    Platform_DeleteBlock(rxSlot.GetID());
}

// Handles both kinds of slot despite its name. A profile checks its own word while reading, and
// bParse plays no part. A checkpoint's word is checked here first, so Parse and Apply do not see
// bytes that fail it; bParse then chooses between filling the summary and loading the game.
bool ZT_SaveGame_System::ParseProfileSlot(ZT_SaveGame_Slot& rxSlot, bool bParse)
{
    if (!rxSlot.GetSaveBlock())
        return rxSlot.ReadFromBuffer(g_pcProfileStream.get(), s_uProfileMaxSaveSize);
    unsigned int const uSize = g_uCheckpointSize.load();
    if (!g_pcCheckpointTransfer || !IsCRCSignatureValid(g_pcCheckpointTransfer.get(), uSize))
    {
        Tolva_CommandConsole::Printf("SaveGame: checkpoint slot %u is damaged (its integrity word does not match): refused",
                                     rxSlot.GetID());
        SetLastError(ZT_LOADSAVE_ERROR_CORRUPT, rxSlot.GetID());
        return false;
    }
    if (!rxSlot.ReadFromBuffer(g_pcCheckpointTransfer.get(), uSize))
        return false;
    return bParse ? static_cast<ZT_SaveGame_CheckpointSlot&>(rxSlot).Parse() : rxSlot.Apply();
}

// ---- Update ----

void ZT_SaveGame_System::Update()
{
    ++g_uUpdates;
    // The exchange takes the request down as it reads it, so one request sets up the slots once.
    // The profile is asked for only afterwards, because reading it needs the slots.
    if (g_bSlotsRequested.exchange(false) && !g_bSlotsSetUp)
    {
        Platform_InitialiseSlots();
        ZT_SaveGame::LoadOrCreateProfile();
    }
    if (!g_bSlotsSetUp || !IsInitialised() || Tolva_CloudStorage_System::Project_ShouldBlock())
        return;

    Platform_Update();
    g_bIsPlatformBlocking = Platform_IsBlocking();
    g_bIsSaveOperationActive = g_eState == 1 || g_eState == 2 || g_eState == 3;
    g_bIsLoadOperationActive = g_eState == 4 || g_eState == 5 || g_eState == 6;

    bool const bQueueEmpty = g_xTaskQueue.empty();
    // A copy, because ClearLastError below can erase the head before the operation is tested.
    ZT_LoadSave_Task const xTask = bQueueEmpty ? ZT_LoadSave_Task{} : g_xTaskQueue.front();
    ZT_SaveGame_Slot* pxSlot = ZT_SaveGame::GetSlot(xTask.m_uSlotID);

    if (WasLastErrorCritical() && pxSlot)
    {
        pxSlot->SetError(g_eError);
        pxSlot->SetBusy(false);
    }
    if (g_bIsPlatformBlocking)
        return;
    // A summary read is let through: it finishes normally and its error stays on the slot.
    if (pxSlot && IsErrorCritical(pxSlot->GetError()) && !xTask.m_bParse)
    {
        // The front end's profile loading shows the error and clears it.
        if (ZT_SaveGame::IsFrontEndLoadingProfile())
            return;
        // This must come before the slot's error is cleared, since tasks are dropped by that
        // error. A slot that failed to save is then freed for another try, while one that failed
        // to load keeps its error and LoadSlot goes on refusing it.
        ClearLastError(true);
        if (xTask.m_eOperation == ZT_LOADSAVE_OP_SAVE)
        {
            pxSlot->SetError(ZT_LOADSAVE_ERROR_NONE);
            pxSlot->SetBusy(false);
        }
        return;
    }
    if (bQueueEmpty && g_eState != 0)
    {
        g_eState = 0;
        g_eResult = RESULT_FAILED;
        return;
    }
    UpdateState(xTask, pxSlot, bQueueEmpty);
}

// Takes one step per update. A waiting save is moved from 0 to 1, then state 1 makes the storage
// call, the platform reports 3, and FinishSave returns to 0. If the platform leaves the state at
// 1, the storage call is made again at the next update.
void ZT_SaveGame_System::UpdateState(ZT_LoadSave_Task const& rxTask, ZT_SaveGame_Slot* pxSlot, bool bQueueEmpty)
{
    switch (g_eState)
    {
    case 0:
        if (bQueueEmpty)
        {
            g_eError = ZT_LOADSAVE_ERROR_NONE;
            g_uErrorSlotID = kuNoSlot;
        }
        else if (pxSlot)
        {
            g_eState = rxTask.m_eOperation == ZT_LOADSAVE_OP_LOAD ? 4 : rxTask.m_eOperation == ZT_LOADSAVE_OP_SAVE ? 1 : 7;
            g_eResult = RESULT_NONE;
            pxSlot->SetError(g_eError);
        }
        else
            RemoveHead(); // a slot the model does not have: nothing to run
        break;
    case 1:
        if (pxSlot)
        {
            SaveSlotInternal(*pxSlot);
            pxSlot->SetError(ZT_LOADSAVE_ERROR_NONE);
        }
        break;
    case 4:
        if (pxSlot)
        {
            LoadSlotInternal(*pxSlot);
            pxSlot->SetError(ZT_LOADSAVE_ERROR_NONE);
        }
        break;
    case 7:
        if (pxSlot)
            DeleteSlotInternal(*pxSlot);
        break;
    case 3:
        FinishSave(pxSlot);
        break;
    case 6:
        FinishLoad(rxTask, pxSlot);
        break;
    case 9:
        FinishDelete(pxSlot);
        break;
    default: // 2, 5, 8: the platform is at work
        break;
    }
}

void ZT_SaveGame_System::FinishSave(ZT_SaveGame_Slot* pxSlot)
{
    // Read now, because the result is reset a few lines below.
    bool const bSucceeded = g_eResult == RESULT_SUCCEEDED;
    RemoveHead();
    g_eState = 0;
    g_eResult = RESULT_NONE;
    g_eError = ZT_LOADSAVE_ERROR_NONE;
    if (bSucceeded)
        g_uErrorSlotID = kuNoSlot;
    if (!pxSlot)
        return;
    // The summary is filled from the running game rather than by reading the file back, so the
    // slot list can show the new checkpoint without a load.
    if (bSucceeded && pxSlot->GetSaveBlock())
    {
        SaveSlotInfo& rxInfo = static_cast<ZT_SaveGame_CheckpointSlot*>(pxSlot)->GetInfo();
        rxInfo.m_uMissionHash = ZT_Settings::GetBaseMissionHashID();
        rxInfo.m_xTime = Tolva_Time_System::GetCurrentDateAndTime(false);
        rxInfo.m_uDifficulty = ZT_Settings::GetDifficulty().GetActualSelectedDifficulty();
        rxInfo.m_uLowestSessionDifficulty = ZT_Settings::s_uLowestSessionDifficulty;
        rxInfo.m_xLoadout = ZT_Player::s_xPlayerProfile.GetLoadout();
        std::snprintf(rxInfo.m_acEntityDataFileName, sizeof rxInfo.m_acEntityDataFileName, "%s",
                      ZT_Game::GetLoadedEntityDataFileName());
    }
    pxSlot->SetBusy(false);
    pxSlot->SetError(g_eError);
}

void ZT_SaveGame_System::FinishLoad(ZT_LoadSave_Task const& rxTask, ZT_SaveGame_Slot* pxSlot)
{
    // A read that failed counts as done: there is nothing to apply.
    bool const bApplied = g_eResult != RESULT_SUCCEEDED || !pxSlot || ParseProfileSlot(*pxSlot, rxTask.m_bParse);
    if (pxSlot && !pxSlot->GetSaveBlock())
    {
        // Set whether or not the profile could be read, so that a failure does not hold up whoever
        // waits for the load.
        g_bIsPlayerProfileLoadComplete = true;
        Tolva_Rewards_System::SynchroniseOfflineAchievements();
    }
    if (pxSlot)
    {
        pxSlot->SetBusy(false);
        pxSlot->SetError(g_eError);
    }
    // A summary read that failed ends here: its slot keeps the error, and
    // reading it again would fail again and hold every task behind it.
    if (!bApplied && WasLastErrorCritical() && !rxTask.m_bParse)
    {
        // The task stays at the head; the next Update deals with the error.
        g_eState = 0;
        // After a damaged checkpoint in slot 5, the slot has error 2 and its load is still the
        // head; the next Update drops it through ClearLastError unless the platform blocks or the
        // front end is loading the profile.
        g_eResult = RESULT_FAILED;
        return;
    }
    // Reached by good loads, failed reads, summary reads and errors that are not critical; in each
    // of these cases the task is done and leaves the queue.
    g_eState = 0;
    g_eResult = RESULT_NONE;
    g_eError = ZT_LOADSAVE_ERROR_NONE;
    g_uErrorSlotID = kuNoSlot;
    RemoveHead();
}

void ZT_SaveGame_System::FinishDelete(ZT_SaveGame_Slot* pxSlot)
{
    bool const bSucceeded = g_eResult == RESULT_SUCCEEDED;
    RemoveHead();
    // Hash 0 marks the summary as empty, and RowSummary goes by it, so the other fields can stay
    // as they are.
    if (pxSlot && bSucceeded && pxSlot->GetSaveBlock())
        static_cast<ZT_SaveGame_CheckpointSlot*>(pxSlot)->GetInfo().m_uMissionHash = 0;
    g_eState = 0;
    g_eResult = RESULT_NONE;
    g_eError = ZT_LOADSAVE_ERROR_NONE;
    g_uErrorSlotID = kuNoSlot;
    if (pxSlot)
    {
        pxSlot->SetBusy(false);
        pxSlot->SetError(ZT_LOADSAVE_ERROR_NONE);
    }
}

// ---- errors ----

void ZT_SaveGame_System::SetLastError(ZT_LOADSAVE_ERROR eError, unsigned int uSlotID)
{
    g_eError = eError;
    g_uErrorSlotID = uSlotID;
}

ZT_LOADSAVE_ERROR ZT_SaveGame_System::GetLastError() { return g_eError; }
unsigned int ZT_SaveGame_System::GetErrorSlotID() { return g_uErrorSlotID; }

// Returns to idle whatever was running. With bDropFailedTasks set, the tasks of slots with a
// critical error go and the rest keep their order. A task whose slot does not exist is kept here;
// state 0 of UpdateState removes it.
void ZT_SaveGame_System::ClearLastError(bool bDropFailedTasks)
{
    g_eState = 0;
    g_eResult = RESULT_NONE;
    g_eError = ZT_LOADSAVE_ERROR_NONE;
    g_uErrorSlotID = kuNoSlot;
    if (!bDropFailedTasks)
        return;
    std::erase_if(g_xTaskQueue, [](ZT_LoadSave_Task const& rxTask) {
        ZT_SaveGame_Slot const* pxSlot = ZT_SaveGame::GetSlot(rxTask.m_uSlotID);
        return pxSlot && IsErrorCritical(pxSlot->GetError());
    });
}

bool ZT_SaveGame_System::IsErrorCritical(ZT_LOADSAVE_ERROR eError)
{
    return eError == ZT_LOADSAVE_ERROR_NO_SPACE || eError == ZT_LOADSAVE_ERROR_CORRUPT ||
           eError == ZT_LOADSAVE_ERROR_INCOMPATIBLE;
}

bool ZT_SaveGame_System::GetLastErrorShouldBlockSaves()
{
    // A corrupt save is critical for its own task but does not count here, unlike lack of space or
    // an incompatible save.
    return g_eError == ZT_LOADSAVE_ERROR_NO_SPACE || g_eError == ZT_LOADSAVE_ERROR_INCOMPATIBLE;
}

// ---- the integrity word ----

unsigned int ZT_SaveGame_System::SignWithCRC(char* pcBuffer, unsigned int uLength)
{
    if (!pcBuffer || uLength < 4)
        return 0;
    // Covers all but the last four bytes: for 614,400 bytes the hash runs over 614,396 and the
    // word fills the rest. A later change to the buffer breaks the match, so signing comes last.
    // The plain hash is returned, not the stored word.
    unsigned int const uHash = Tolva_GetHashID_Binary(pcBuffer, uLength - 4);
    SetCRC(pcBuffer, uLength, uHash ^ ZT_Game_Core::kuCheckpointIntegrityMix);
    return uHash;
}

bool ZT_SaveGame_System::IsCRCSignatureValid(char const* pcBuffer, unsigned int uLength)
{
    if (!pcBuffer || uLength < 4)
        return false;
    unsigned int const uHash = Tolva_GetHashID_Binary(pcBuffer, uLength - 4);
    unsigned int const uWord = GetCRC(pcBuffer, uLength);
    // Two stored forms are accepted, the hash combined with the mix value and the plain hash;
    // SignWithCRC writes the first.
    return uWord == (uHash ^ ZT_Game_Core::kuCheckpointIntegrityMix) || uWord == uHash;
}

void ZT_SaveGame_System::SetCRC(char* pcBuffer, unsigned int uLength, unsigned int uWord)
{
    if (pcBuffer && uLength >= 4)
        WriteWord(pcBuffer + uLength - 4, uWord);
}

unsigned int ZT_SaveGame_System::GetCRC(char const* pcBuffer, unsigned int uLength)
{
    // A null or too short buffer gives 0, which can also be a real word, so 0 alone does not show
    // a failure.
    return pcBuffer && uLength >= 4 ? ReadWord(pcBuffer + uLength - 4) : 0;
}

// ---- the profile stream ----

void ZT_SaveGame_System::ResetProfileStream()
{
    if (g_pcProfileStream)
        std::memset(g_pcProfileStream.get(), 0, s_uProfileMaxSaveSize);
}

void ZT_SaveGame_System::ResetProfileStreamToDefaults()
{
    if (ZT_SaveGame_Slot const* pxSlot = ZT_SaveGame::GetSlot(0))
        WriteProfileStreamInternal(*pxSlot);
}

void ZT_SaveGame_System::WriteProfileStreamInternal(ZT_SaveGame_Slot const& rxSlot)
{
    ResetProfileStream();
    if (g_pcProfileStream)
        rxSlot.WriteToBuffer(g_pcProfileStream.get(), s_uProfileMaxSaveSize);
}

// ---- who touches the platform's slots ----

bool ZT_SaveGame_System::ArePlatformSlotsSetUp() { return g_bSlotsSetUp; }
unsigned int ZT_SaveGame_System::GetPlatformSlotTouches() { return g_uSlotTouches.load(); }
unsigned int ZT_SaveGame_System::GetPlatformSlotTouchesOffMainThread() { return g_uSlotTouchesOffMainThread.load(); }
unsigned int ZT_SaveGame_System::GetUpdates() { return g_uUpdates; }

void ZT_SaveGame_System::Platform_InitialiseSlots()
{
    TouchPlatformSlots("set up");
    Platform_Initialise();
    g_bSlotsSetUp = true;
}

void ZT_SaveGame_System::Platform_ShutdownSlots()
{
    TouchPlatformSlots("released");
    Platform_Shutdown();
    g_bSlotsSetUp = false;
}

// Unlike Shutdown, this drops queued tasks unfinished and calls Platform_Shutdown directly, so the
// release is not counted as a touch. The platform is shut down while the buffers still exist; they
// are freed near the end.
void ZT_SaveGame_System::Test_Reset()
{
    if (g_bSlotsSetUp)
        Platform_Shutdown();
    g_bInitialised.store(false);
    g_bSlotsRequested.store(false);
    g_uCheckpointSize.store(0);
    g_uSlotTouches.store(0);
    g_uSlotTouchesOffMainThread.store(0);
    g_bSlotsSetUp = false;
    g_uUpdates = 0;
    ForgetSavedUpdateOrder();
    g_xTaskQueue.clear();
    g_eState = 0;
    g_eResult = RESULT_NONE;
    g_eError = ZT_LOADSAVE_ERROR_NONE;
    g_uErrorSlotID = kuNoSlot;
    g_bSavingEnabled = true;
    g_bIsPlayerProfileLoadComplete = false;
    g_pcProfileStream.reset();
    g_pcCheckpointTransfer.reset();
    ForgetReadSharedGenerator();
}
