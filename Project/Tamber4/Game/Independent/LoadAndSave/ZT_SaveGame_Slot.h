#pragma once
// ZT_SaveGame_Slot: one stored unit of the game, a numbered slot that is one
// platform save file. Slots 0 and 1 hold the player profile; every other
// slot holds a checkpoint. The save-game system runs its tasks on slots and
// tells the kinds apart only by GetSaveBlock: a checkpoint slot has one.
//
// Stored buffers end with the save-game system's integrity word:
//   profile      614,400 bytes (older profiles 131,072): the profile record,
//                zero padding, the word in the last 4 bytes
//   checkpoint   4 MiB: the game core's checkpoint block (its own trailer
//                ends with the same word)
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Tolva/Independent/Core/Tolva_Time.h"

class ZT_PlayerProfile;

enum ZT_LOADSAVE_ERROR : unsigned int
{
    ZT_LOADSAVE_ERROR_NONE = 0,
    ZT_LOADSAVE_ERROR_NO_SPACE = 1,           // critical, blocks saves
    ZT_LOADSAVE_ERROR_CORRUPT = 2,            // integrity word wrong; critical
    ZT_LOADSAVE_ERROR_PACKAGE_MISSING = 3,
    ZT_LOADSAVE_ERROR_RESERVED_WORD = 4,      // a checkpoint's reserved word is not zero
    ZT_LOADSAVE_ERROR_INCOMPATIBLE = 5,       // critical, blocks saves
    ZT_LOADSAVE_ERROR_OTHER = 6,
};

// What the slot list shows of a checkpoint.
struct SaveSlotInfo
{
    static constexpr unsigned int kuMaxFileName = 256;

    unsigned int m_uMissionHash = 0;   // 0: no checkpoint known
    Tolva_Time m_xTime;
    unsigned int m_uDifficulty = 0;
    unsigned int m_uLowestSessionDifficulty = 0;
    ZT_PlayerLoadout m_xLoadout;
    char m_acEntityDataFileName[kuMaxFileName] = {};
    float m_fTimeInSave = 0.0f;        // seconds
    unsigned int m_uPackage = 0;
};

class ZT_SaveGame_Slot
{
public:
    explicit ZT_SaveGame_Slot(unsigned int uID) : m_uID(uID) {}
    virtual ~ZT_SaveGame_Slot() = default;
    ZT_SaveGame_Slot(ZT_SaveGame_Slot const&) = delete;
    ZT_SaveGame_Slot& operator=(ZT_SaveGame_Slot const&) = delete;

    virtual void WriteToBuffer(char* pcBuffer, unsigned int uLength) const = 0;
    virtual bool ReadFromBuffer(char const* pcBuffer, unsigned int uLength) = 0;
    virtual bool Apply() { return true; }
    // The checkpoint bytes a checkpoint slot is stored from; null for a profile slot.
    virtual char const* GetSaveBlock() const { return nullptr; }

    unsigned int GetID() const { return m_uID; }
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }
    ZT_LOADSAVE_ERROR GetError() const { return m_eError; }
    void SetError(ZT_LOADSAVE_ERROR eError) { m_eError = eError; }

private:
    unsigned int m_uID;
    bool m_bBusy = false;
    ZT_LOADSAVE_ERROR m_eError = ZT_LOADSAVE_ERROR_NONE;
};

class ZT_SaveGame_ProfileSlot : public ZT_SaveGame_Slot
{
public:
    static constexpr unsigned int s_uProfileMaxSaveSizeOld = 131072;

    ZT_SaveGame_ProfileSlot(unsigned int uID, ZT_PlayerProfile& rxProfile) : ZT_SaveGame_Slot(uID), m_rxProfile(rxProfile) {}

    // The profile into the first length - 4 bytes (the rest zero), signed at length.
    void WriteToBuffer(char* pcBuffer, unsigned int uLength) const override;
    // Accepted when the word holds at length or at the old size; otherwise
    // error 2 for this slot and false. Then the profile reader's answer.
    bool ReadFromBuffer(char const* pcBuffer, unsigned int uLength) override;

private:
    ZT_PlayerProfile& m_rxProfile;
};

class ZT_SaveGame_CheckpointSlot : public ZT_SaveGame_Slot
{
public:
    ZT_SaveGame_CheckpointSlot(unsigned int uID, bool bAutoSave) : ZT_SaveGame_Slot(uID), m_bAutoSave(bAutoSave) {}

    // The game core's checkpoint block, copied (length at most its size).
    void WriteToBuffer(char* pcBuffer, unsigned int uLength) const override;
    // Keeps the bytes read for Apply (the save-game system's transfer block).
    bool ReadFromBuffer(char const* pcBuffer, unsigned int uLength) override;
    // Loads the bytes read into the running game (the core checks them).
    bool Apply() override;
    // Fills the summary from the checkpoint chunk of the bytes read; a
    // blank block counts as read. False for a damaged or foreign archive.
    bool Parse();
    char const* GetSaveBlock() const override;

    bool IsAutoSave() const { return m_bAutoSave; }
    bool IsPackageMissing() const
    {
        return m_xInfo.m_uMissionHash == 0 && m_xInfo.m_uPackage != 0 && GetError() == ZT_LOADSAVE_ERROR_PACKAGE_MISSING;
    }
    SaveSlotInfo& GetInfo() { return m_xInfo; }
    SaveSlotInfo const& GetInfo() const { return m_xInfo; }

private:
    bool m_bAutoSave;
    SaveSlotInfo m_xInfo;
    char const* m_pcRead = nullptr;
    unsigned int m_uReadLength = 0;
};
