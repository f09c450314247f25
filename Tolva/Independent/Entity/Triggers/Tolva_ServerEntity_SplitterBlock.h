#pragma once
// Tolva_ServerEntity_SplitterBlock (class 11): fans one trigger (5, while
// active) out to its outputs: every enabled output, one weighted random
// output (flag bit 0) or the next enabled output in sequence (bit 3, which
// takes precedence). With bit 2 each firing waits a random delay between the
// minimum and maximum: on the splitter's own per-output timers, or with bit
// 8 as a delay of the queued static messages. Bit 1 disables an output when
// it fires. 6 / 7 enable / disable an output (disabling cancels its pending
// timer), 114 fires one, 166 restarts the sequence. Random numbers come from
// the engine's shared generator; a pick draws only when some enabled output
// has weight.
//
// Record (after the activatable record; version 8 written): version, from
// version 8 has-position and position, flags, output count, per output its
// block (dropped below 7), flags and weight and, when the timers exist, its
// timer; from 3 the two delays, from 4 the sequence position, from 5 an
// extra length skipped. Only a splitter with timers is updated per frame.
//
// Property 0x02A6AF24: the position (only when it has one).
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicPosition.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"

#include <memory>

struct Tolva_SplitterBlockOutput
{
    static constexpr unsigned short kusEnabled = 1u << 0;

    Tolva_Entity_StaticMessageBlock xBlock;
    unsigned short usFlags = kusEnabled;
    unsigned int uWeight = 1;

    void SetDefaultValues()
    {
        usFlags = kusEnabled;
        uWeight = 1;
    }
};

class Tolva_ServerEntity_SplitterBlock : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr unsigned short kusClassID = 11;
    static constexpr char const* kszClassName = "TolvaEntityClass_SplitterBlock";
    static constexpr int kiRecordVersion = 8;
    static constexpr unsigned int kuFlagRandom = 1u << 0;
    static constexpr unsigned int kuFlagOneShot = 1u << 1;
    static constexpr unsigned int kuFlagDelayed = 1u << 2;
    static constexpr unsigned int kuFlagSequence = 1u << 3;
    static constexpr unsigned int kuFlagQueueDelays = 1u << 8;
    static constexpr unsigned short kusMsgActivateOutput = 6;
    static constexpr unsigned short kusMsgDeactivateOutput = 7;
    static constexpr unsigned short kusMsgTriggerOutput = 114;
    static constexpr unsigned short kusMsgResetSequence = 166;
    static constexpr unsigned int kuPropPosition = Tolva_LevelLogicPosition::kuPropPosition;
    // The level whose splitter sends a late message that must wait.
    static constexpr unsigned int kuFixGuid = 107307;
    static constexpr unsigned int kuFixMissionHash = 0xAD7D2CF4u;
    static constexpr unsigned int kuFixDestinationGuid = 108267;
    static constexpr float kfFixDelay = 5.0f;

    // Run time: starts active.
    explicit Tolva_ServerEntity_SplitterBlock(unsigned short usClassID);
    Tolva_ServerEntity_SplitterBlock(unsigned short usClassID, unsigned int uGuid);

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The registry's factory.
    static void RegisterClass();
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool HasClientEntities() const override { return false; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void OnTrigger() override;
    // Cancels every pending delayed output.
    void OnDeactivation() override;
    // Counts the pending timers down by the frame's game time (while active).
    void Update() override;

    void TriggerOutput(int iIndex, bool bDelayed);
    // Replaces the outputs with a copy (and the timers with fresh ones when
    // the flags ask for them).
    void SetOutputs(unsigned int uCount, Tolva_SplitterBlockOutput const* pxOutputs);
    void SetFlags(unsigned int uFlags);
    void SetDelays(float fMinimum, float fMaximum)
    {
        m_fMinimumDelay = fMinimum;
        m_fMaximumDelay = fMaximum;
    }

    unsigned int GetFlags() const { return m_uFlags; }
    unsigned int GetOutputCount() const { return m_uOutputCount; }
    Tolva_SplitterBlockOutput const* GetOutputs() const { return m_pxOutputs.get(); }
    bool HasTimers() const { return m_pfTimers != nullptr; }
    // 0 for an output without a pending firing (or without timers).
    float GetTimer(unsigned int uIndex) const { return m_pfTimers && uIndex < m_uOutputCount ? m_pfTimers[uIndex] : 0.0f; }
    unsigned int GetSequencePosition() const { return m_uSequencePosition; }
    float GetMinimumDelay() const { return m_fMinimumDelay; }
    float GetMaximumDelay() const { return m_fMaximumDelay; }
    bool HasPosition() const { return m_xPosition.Has(); }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition.Get(); }

private:
    bool WantsTimers(unsigned int uFlags) const { return m_uOutputCount != 0 && (uFlags & (kuFlagDelayed | kuFlagQueueDelays)) == kuFlagDelayed; }
    float DrawDelay() const;
    void ApplyLevelFix();

    float m_fMinimumDelay = 0.0f;
    float m_fMaximumDelay = 0.0f;
    unsigned int m_uFlags = 0;
    unsigned int m_uOutputCount = 0;
    std::unique_ptr<Tolva_SplitterBlockOutput[]> m_pxOutputs;
    std::unique_ptr<float[]> m_pfTimers;
    unsigned int m_uSequencePosition = 0;
    Tolva_LevelLogicPosition m_xPosition;
};
