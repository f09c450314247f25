#pragma once
// Tolva_ServerEntity_TimelineTrigger (class 42): a timer that runs on game
// time while active and not paused and sends each enabled entry's block
// when it passes the entry's time: every entry in [old, new) of a step, in
// array order. A looping timeline wraps past its last entry; one that does
// not loop switches itself off as it passes the last entry (the off blocks
// go before the last entries fire). Messages: 14 restarts from 0 and
// switches it on, 43 sets and 132 moves the timer, 46 / 47 pause / resume,
// 24 / 25 enable / disable an entry by hash, 45 sets and 133 moves an
// entry's time (an entry moved from the future into the past fires at
// once). A time that is not a number is refused.
//
// Record: a version above 999 comes first (1001 written, then the
// activatable record), older records put the activatable record first.
// For versions 0, 1, 1000 and 1001: timer, entry count, entries (hash,
// time, block kept from 1001, flags), from version 1 the flags, an extra
// length skipped. Other versions end after the version.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"

#include <memory>

struct Tolva_TimelineTrigger_MessageBlock
{
    static constexpr unsigned short kusEnabled = 1u << 0;

    unsigned int uNameHash = 0;
    float fTime = 0.0f;
    Tolva_Entity_StaticMessageBlock xBlock;
    unsigned short usFlags = kusEnabled;

    void SetDefaultValues()
    {
        uNameHash = 0;
        usFlags = kusEnabled;
    }
};

class Tolva_ServerEntity_TimelineTrigger : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr unsigned short kusClassID = 42;
    static constexpr char const* kszClassName = "TolvaEntityClass_TimelineTrigger";
    static constexpr unsigned int kuRecordVersion = 1001;
    static constexpr unsigned int kuFlagLoop = 1u << 0;
    static constexpr unsigned int kuFlagPaused = 1u << 1;
    static constexpr unsigned short kusMsgRestart = 14;
    static constexpr unsigned short kusMsgEnableEntry = 24;
    static constexpr unsigned short kusMsgDisableEntry = 25;
    static constexpr unsigned short kusMsgSetTimer = 43;
    static constexpr unsigned short kusMsgSetTriggerTime = 45;
    static constexpr unsigned short kusMsgPause = 46;
    static constexpr unsigned short kusMsgResume = 47;
    static constexpr unsigned short kusMsgAddTime = 132;
    static constexpr unsigned short kusMsgAddToTriggerTime = 133;

    // Run time: starts active.
    explicit Tolva_ServerEntity_TimelineTrigger(unsigned short usClassID);
    Tolva_ServerEntity_TimelineTrigger(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_TimelineTrigger() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The registry's factory.
    static void RegisterClass();
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool HasClientEntities() const override { return false; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void SetTimer(float fTime);
    void SetTriggerTime(unsigned int uIndex, float fTime);
    float GetMaxTriggerTime() const;
    // Every enabled entry whose time lies in [from, to), in array order.
    void TriggerMessages(float fFrom, float fTo);

    void SetEntries(unsigned int uCount, Tolva_TimelineTrigger_MessageBlock const* pxEntries);
    unsigned int GetEntryCount() const { return m_uEntryCount; }
    Tolva_TimelineTrigger_MessageBlock const* GetEntries() const { return m_pxEntries.get(); }
    float GetTimer() const { return m_fTimer; }
    unsigned int GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_TimelineTrigger> s_xList;

private:
    bool IsRunning() const { return IsEntityActive() && (m_uFlags & kuFlagPaused) == 0 && m_uEntryCount != 0; }
    Tolva_TimelineTrigger_MessageBlock* FindEntry(unsigned int uHash, unsigned int& ruIndex) const;

    unsigned int m_uEntryCount = 0;
    std::unique_ptr<Tolva_TimelineTrigger_MessageBlock[]> m_pxEntries;
    float m_fTimer = 0.0f;
    unsigned int m_uFlags = 0;
    mutable float m_fMaxTriggerTime = -1.0f;
};
