#pragma once
// Tolva_ServerEntity_TimeTrigger (class 1): counts a period of game time down
// and then triggers: repeating (flag bit 0) it starts the next period at
// once, keeping the overshoot; one-shot it switches itself off (event 1)
// and is marked triggered before its event 2 blocks go. Bit 1 holds the
// count while a cutscene controls the camera, bit 2 pauses it. Messages: 14
// restarts it and switches it on, 43 sets the elapsed time, 44 the period
// (keeping the elapsed time), 113 adds to the period, 87 to the remaining
// time, 46 / 47 pause / resume. A time that is not a number is refused.
//
// Record (after the trigger record; version 4 written): version; from
// version 4 period, remaining and flags.
//
// Threads: main thread; the getters from expression workers (reads only).
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

class Tolva_ServerEntity_TimeTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 1;
    static constexpr char const* kszClassName = "TolvaEntityClass_TimeTrigger";
    static constexpr int kiRecordVersion = 4;
    static constexpr unsigned int kuFlagRepeat = 1u << 0;
    static constexpr unsigned int kuFlagHoldInCutscene = 1u << 1;
    static constexpr unsigned int kuFlagPaused = 1u << 2;
    static constexpr unsigned int kuFlagTriggered = 1u << 31;
    static constexpr unsigned short kusMsgRestart = 14;
    static constexpr unsigned short kusMsgSetTimer = 43;
    static constexpr unsigned short kusMsgSetTriggerTime = 44;
    static constexpr unsigned short kusMsgPause = 46;
    static constexpr unsigned short kusMsgResume = 47;
    static constexpr unsigned short kusMsgAddTime = 87;
    static constexpr unsigned short kusMsgAddToTriggerTime = 113;

    // Run time: remaining := period, no flags.
    Tolva_ServerEntity_TimeTrigger(unsigned short usClassID, float fPeriod, bool bActive);
    Tolva_ServerEntity_TimeTrigger(unsigned short usClassID, unsigned int uGuid);

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The registry's factory; the console-variable entity's time reader too
    // when this class holds the registration.
    static void RegisterClass();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // Counts down (unless paused or held), then the trigger base's step.
    void Update() override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool HasClientEntities() const override { return false; }
    bool ShouldTrigger() override;
    void Reset() override;
    bool IsTriggered() const override { return (m_uFlags & kuFlagTriggered) != 0; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    float GetPeriod() const { return m_fPeriod; }
    float GetRemaining() const { return m_fRemaining; }
    unsigned int GetFlags() const { return m_uFlags; }
    bool IsRepeating() const { return (m_uFlags & kuFlagRepeat) != 0; }
    void SetTimes(float fPeriod, float fRemaining)
    {
        m_fPeriod = fPeriod;
        m_fRemaining = fRemaining;
    }
    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }

private:
    float m_fPeriod = 0.0f;
    float m_fRemaining = 0.0f;
    unsigned int m_uFlags = 0;
};
