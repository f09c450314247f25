#pragma once
// Tolva_ServerEntity_ClockTrigger (class 36): follows the device's local
// wall-clock time. Once per s_fUpdatePeriod seconds of game time it reads the
// time and, by its flags, sends its quarter-past (bit 0), half-past (bit 1),
// quarter-to (bit 2) and on-the-hour (bit 3) blocks when the minute (or hour)
// has just turned to that mark, and its alarm block (bit 4) the first check
// that lands on the alarm's second; with hour chimes the hour also starts
// hour-count chimes (12 at noon and midnight) spaced by the chime interval.
// It turns the roll of an hour-hand and a minute-hand physical object to the
// time. All blocks go with its guid as sender and no extra delay.
//
// Record (after the trigger record; version 2 written): version, flags,
// hour chimes, from version 1 three padding bytes, chime interval,
// reserved, alarm hour, minute and second, from version 1 the two hand
// guids, the six blocks (kept from version 2). Versions above 2 end after
// the version.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Time.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

struct Tolva_ServerEntity_ClockTriggerTestAccess;

class Tolva_ServerEntity_ClockTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 36;
    static constexpr char const* kszClassName = "TolvaEntityClass_ClockTrigger";
    static constexpr int kiRecordVersion = 2;
    static constexpr unsigned int kuFlagQuarterPast = 1u << 0;
    static constexpr unsigned int kuFlagHalfPast = 1u << 1;
    static constexpr unsigned int kuFlagQuarterTo = 1u << 2;
    static constexpr unsigned int kuFlagOnTheHour = 1u << 3;
    static constexpr unsigned int kuFlagAlarm = 1u << 4;
    static constexpr int kiBlockQuarterPast = 0;
    static constexpr int kiBlockHalfPast = 1;
    static constexpr int kiBlockQuarterTo = 2;
    static constexpr int kiBlockOnTheHour = 3;
    static constexpr int kiBlockChime = 4;
    static constexpr int kiBlockAlarm = 5;
    static constexpr int kiNumBlocks = 6;
    static constexpr int kiChimeIdle = 0;
    static constexpr int kiChimeFirst = 1;
    static constexpr int kiChimeFurther = 2;

    // Game seconds between wall-clock checks.
    static inline float s_fUpdatePeriod = 1.0f;

    Tolva_ServerEntity_ClockTrigger(unsigned short usClassID, bool bActive);
    Tolva_ServerEntity_ClockTrigger(unsigned short usClassID, unsigned int uGuid);

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The registry's factory.
    static void RegisterClass();

    void Update() override;
    bool ShouldTrigger() override { return false; }
    bool HasClientEntities() const override { return false; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void SendMessagesInMessageBlock(int iIndex) const;
    void UpdateHourHandOrientation(unsigned char ucHour) const;
    void UpdateMinuteHandOrientation(unsigned char ucMinute) const;
    // The chimes' step of one frame.
    void UpdateHourRepeat();

    void SetFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    unsigned int GetFlags() const { return m_uFlags; }
    void SetHourChimes(bool bChimes, float fInterval)
    {
        m_bHourChimes = bChimes;
        m_fChimeInterval = fInterval;
    }
    void SetAlarm(int iHour, int iMinute, int iSecond)
    {
        m_iAlarmHour = iHour;
        m_iAlarmMinute = iMinute;
        m_iAlarmSecond = iSecond;
    }
    void SetHands(unsigned int uHourHand, unsigned int uMinuteHand)
    {
        m_uHourHandGuid = uHourHand;
        m_uMinuteHandGuid = uMinuteHand;
    }
    void SetBlock(int iIndex, Tolva_Entity_StaticMessageBlock xBlock);
    Tolva_Entity_StaticMessageBlock GetBlock(int iIndex) const;
    int GetChimeState() const { return m_iChimeState; }
    unsigned int GetChimesRemaining() const { return m_ucChimesRemaining; }
    bool GetHourChimes() const { return m_bHourChimes; }
    float GetChimeInterval() const { return m_fChimeInterval; }
    float GetReserved() const { return m_fReserved; }
    unsigned int GetHourHandGuid() const { return m_uHourHandGuid; }
    unsigned int GetMinuteHandGuid() const { return m_uMinuteHandGuid; }
    int GetAlarmHour() const { return m_iAlarmHour; }
    int GetAlarmMinute() const { return m_iAlarmMinute; }
    int GetAlarmSecond() const { return m_iAlarmSecond; }
    Tolva_Time const& GetLastTime() const { return m_xLastTime; }

    // The hand's orientation with its roll set to the angle (yaw and pitch
    // kept).
    static void SetRoll(Tolva_Matrix_3x3& rxOrientation, float fAngle);

private:
    friend struct Tolva_ServerEntity_ClockTriggerTestAccess;
    static Tolva_Time CurrentTime();
    void TurnHand(unsigned int uGuid, float fAngle) const;

    // Tests put a clock of their own in the device's place.
    static inline Tolva_Time (*s_pfnLocalTime)() = nullptr;

    float m_fCheckCountdown = 0.0f;
    Tolva_Time m_xLastTime;
    int m_iChimeState = kiChimeIdle;
    unsigned char m_ucChimesRemaining = 0;
    float m_fChimeTimer = 0.0f;
    unsigned int m_uFlags = 0;
    bool m_bHourChimes = false;
    float m_fChimeInterval = 0.0f;
    float m_fReserved = 0.0f;
    int m_iAlarmHour = 0;
    int m_iAlarmMinute = 0;
    int m_iAlarmSecond = 0;
    unsigned int m_uHourHandGuid = TOLVA_GUID_NONE;
    unsigned int m_uMinuteHandGuid = TOLVA_GUID_NONE;
    Tolva_Entity_StaticMessageBlock m_axBlocks[kiNumBlocks];
};
