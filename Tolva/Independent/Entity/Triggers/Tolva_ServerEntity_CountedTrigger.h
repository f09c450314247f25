#pragma once
// Tolva_ServerEntity_CountedTrigger (class 13): a counter, clamped to an
// optional range, with message blocks at thresholds that fire when the
// counter crosses them in either direction while the trigger is active.
// Trigger (5) counts up and fires what it crosses, untrigger (10) counts
// down silently; 14 zeroes the counter, 48 sets and 86 adds to it, 49 / 50
// enable / disable a block by hash and 51 moves a block's threshold. The
// counter saturates at the ends of the 32-bit range instead of wrapping.
//
// Record (after the trigger record; version 5 written): version; from
// version 3 the counter, from 5 has-position and position, from 3 the
// blocks (hash, threshold, block, flags) and an extra length skipped, from
// 4 maximum and minimum. The counter is clamped to the range read.
//
// Properties: 0x02A6AF24 position (only when it has one); 0x8B66641A the
// counter; the rest as the trigger base.
//
// Threads: main thread; GetProperty from expression workers (reads only).
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicPosition.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

#include <memory>

struct Tolva_CountedTrigger_MessageBlock
{
    static constexpr unsigned short kusEnabled = 1u << 0;
    static constexpr unsigned short kusRepeat = 1u << 1;

    unsigned int uNameHash = 0;
    int iThreshold = 1;
    Tolva_Entity_StaticMessageBlock xBlock;
    unsigned short usFlags = kusEnabled | kusRepeat;

    void SetDefaultValues()
    {
        uNameHash = 0;
        iThreshold = 1;
        usFlags = kusEnabled | kusRepeat;
    }
};

class Tolva_ServerEntity_CountedTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 13;
    static constexpr char const* kszClassName = "TolvaEntityClass_CountedTrigger";
    static constexpr int kiRecordVersion = 5;
    static constexpr unsigned short kusMsgZero = 14;
    static constexpr unsigned short kusMsgSetCounter = 48;
    static constexpr unsigned short kusMsgEnableBlock = 49;
    static constexpr unsigned short kusMsgDisableBlock = 50;
    static constexpr unsigned short kusMsgSetTriggerCount = 51;
    static constexpr unsigned short kusMsgAddCounter = 86;
    static constexpr unsigned int kuPropPosition = Tolva_LevelLogicPosition::kuPropPosition;
    static constexpr unsigned int kuPropCounter = 0x8B66641Au;

    Tolva_ServerEntity_CountedTrigger(unsigned short usClassID, bool bActive);
    Tolva_ServerEntity_CountedTrigger(unsigned short usClassID, unsigned int uGuid);

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The registry's factory; the console-variable entity's count reader too
    // when this class holds the registration.
    static void RegisterClass();
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool HasClientEntities() const override { return false; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool ShouldTrigger() override { return false; }
    // Counts up (unless at the maximum) and fires what it crosses; no event 2.
    void OnTrigger() override;
    // Counts down to the minimum; fires nothing.
    void OnUnTrigger() override;

    // While active: every enabled block whose threshold lies in (from, to]
    // counting up or [to, from) counting down, in array order.
    void TriggerMessages(int iFrom, int iTo);
    // Lowering a threshold to the counter or below fires the block at once.
    void SetTriggerCount(unsigned int uIndex, int iThreshold);

    void SetBlocks(unsigned int uCount, Tolva_CountedTrigger_MessageBlock const* pxBlocks);
    unsigned int GetBlockCount() const { return m_uBlockCount; }
    Tolva_CountedTrigger_MessageBlock const* GetBlocks() const { return m_pxBlocks.get(); }
    int GetCounter() const { return m_iCounter; }
    void SetCounter(int iCounter) { m_iCounter = iCounter; }
    int GetMinimum() const { return m_iMinimum; }
    int GetMaximum() const { return m_iMaximum; }
    void SetRange(int iMinimum, int iMaximum)
    {
        m_iMinimum = iMinimum;
        m_iMaximum = iMaximum;
    }
    void SetPosition(Tolva_Vector_3 const& xPosition) { m_xPosition.Set(xPosition); }
    bool HasPosition() const { return m_xPosition.Has(); }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition.Get(); }

private:
    void Fire(Tolva_CountedTrigger_MessageBlock& rxBlock);
    int Clamp(long long llValue) const;

    int m_iCounter = 0;
    int m_iMinimum = -1;
    int m_iMaximum = -1;
    unsigned int m_uBlockCount = 0;
    std::unique_ptr<Tolva_CountedTrigger_MessageBlock[]> m_pxBlocks;
    Tolva_LevelLogicPosition m_xPosition;
};
