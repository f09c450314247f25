/*
 * Turns changes of the wall clock into message blocks, chimes and movements of two clock hands. A
 * countdown in game time decides when the clock is sampled; each sample is compared with the
 * previous one, and only the difference between them triggers anything. An hour change may start a
 * chime sequence, which then advances every frame on its own game-time timer, independent of the
 * sampling. Hands are separate physical objects reached by guid, and their roll is set to an
 * absolute angle. Loading gathers this class's whole record in locals before any of its members
 * changes.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ClockTrigger.h"

#include "Tolva/Independent/Core/Tolva_Time_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ActivatableRules.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicRecord.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tolva_ServerEntity_ClockTrigger_Local
{
namespace
{
constexpr char kszName[] = "Clock trigger";
constexpr float kfPi = 3.14159265358979323846f;
} // namespace
} // namespace Tolva_ServerEntity_ClockTrigger_Local

Tolva_ServerEntity_ClockTrigger::Tolva_ServerEntity_ClockTrigger(unsigned short usClassID, bool bActive)
    : Tolva_ServerEntity_Trigger(usClassID, bActive), m_xLastTime(CurrentTime())
{
    SetNeverUpdateClient();
}

Tolva_ServerEntity_ClockTrigger::Tolva_ServerEntity_ClockTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Trigger(usClassID, uGuid), m_xLastTime(CurrentTime())
{
    SetNeverUpdateClient();
}

Tolva_Entity_Server* Tolva_ServerEntity_ClockTrigger::Create(unsigned int uGuid)
{
    // With the non-throwing form, running out of memory gives a null pointer here.
    return new (std::nothrow) Tolva_ServerEntity_ClockTrigger(kusClassID, uGuid);
}

void Tolva_ServerEntity_ClockTrigger::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

Tolva_Time Tolva_ServerEntity_ClockTrigger::CurrentTime()
{
    return s_pfnLocalTime ? s_pfnLocalTime() : Tolva_Time_System::GetCurrentDateAndTime(false);
}

void Tolva_ServerEntity_ClockTrigger::SetBlock(int iIndex, Tolva_Entity_StaticMessageBlock xBlock)
{
    if (iIndex >= 0 && iIndex < kiNumBlocks)
        m_axBlocks[iIndex] = xBlock;
}

Tolva_Entity_StaticMessageBlock Tolva_ServerEntity_ClockTrigger::GetBlock(int iIndex) const
{
    return iIndex >= 0 && iIndex < kiNumBlocks ? m_axBlocks[iIndex] : Tolva_Entity_StaticMessageBlock();
}

void Tolva_ServerEntity_ClockTrigger::SendMessagesInMessageBlock(int iIndex) const
{
    // An index outside the six blocks is ignored, as in SetBlock; GetBlock answers an empty block
    // for one.
    if (iIndex >= 0 && iIndex < kiNumBlocks)
        m_axBlocks[iIndex].SendMessages(GetGuid(), 0.0f);
}

void Tolva_ServerEntity_ClockTrigger::SetRoll(Tolva_Matrix_3x3& rxOrientation, float fAngle)
{
    using namespace Tolva_ServerEntity_ClockTrigger_Local;
    float* const m = rxOrientation.m;
    float fPitch = 0.0f;
    float fYaw = 0.0f;
    // With the pitch at a quarter turn either way, yaw and roll turn about the same axis and only
    // their combination can be read. Yaw takes all of it, from elements that do not vanish there;
    // m[2] and m[8] are both zero at that pitch.
    if (m[5] <= -1.0f)
    {
        fPitch = kfPi * 0.5f;
        fYaw = std::atan2(m[1], m[7]);
    }
    else if (m[5] >= 1.0f)
    {
        fPitch = -kfPi * 0.5f;
        fYaw = std::atan2(-m[6], m[0]);
    }
    else
    {
        fPitch = std::asin(std::clamp(-m[5], -1.0f, 1.0f));
        fYaw = std::atan2(m[2], m[8]);
    }
    // Pitch and yaw have been extracted by now, so the matrix can be overwritten in place. For an
    // identity matrix and an angle of pi/2, m[0] and m[4] become 0, m[1] becomes -1 and m[3]
    // becomes 1.
    float const sp = std::sin(fPitch), cp = std::cos(fPitch);
    float const sy = std::sin(fYaw), cy = std::cos(fYaw);
    float const sr = std::sin(fAngle), cr = std::cos(fAngle);
    m[0] = cy * cr + sy * sp * sr;
    m[1] = sy * sp * cr - cy * sr;
    m[2] = sy * cp;
    m[3] = cp * sr;
    m[4] = cp * cr;
    m[5] = -sp;
    m[6] = cy * sp * sr - sy * cr;
    m[7] = sy * sr + cy * sp * cr;
    m[8] = cy * cp;
}

void Tolva_ServerEntity_ClockTrigger::TurnHand(unsigned int uGuid, float fAngle) const
{
    Tolva_Matrix_3x3 xOrientation;
    // A hand is optional: no guid, or an object whose orientation cannot be fetched, means there
    // is nothing to turn.
    if (uGuid == TOLVA_GUID_NONE || !Tolva_Entity_System::GetServerPhysicalObjectOrientation(uGuid, xOrientation))
        return;
    SetRoll(xOrientation, fAngle);
    Tolva_Entity_System::SetServerPhysicalObjectOrientation(uGuid, xOrientation);
    if (Tolva_Entity_Server* const pxHand = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true))
        pxHand->RequestClientUpdate();
}

void Tolva_ServerEntity_ClockTrigger::UpdateHourHandOrientation(unsigned char ucHour) const
{
    // Twelve hours make a full turn, so each is pi/6: hour 15 gives 3 * pi/6, a quarter turn. The
    // hand moves in whole hours and does not creep with the minutes.
    TurnHand(m_uHourHandGuid, static_cast<float>(ucHour % 12) * Tolva_ServerEntity_ClockTrigger_Local::kfPi / 6.0f);
}

void Tolva_ServerEntity_ClockTrigger::UpdateMinuteHandOrientation(unsigned char ucMinute) const
{
    // Sixty minutes make a full turn, so each is pi/30: minute 45 gives 1.5 pi.
    TurnHand(m_uMinuteHandGuid, static_cast<float>(ucMinute) * Tolva_ServerEntity_ClockTrigger_Local::kfPi / 30.0f);
}

void Tolva_ServerEntity_ClockTrigger::UpdateHourRepeat()
{
    if (m_iChimeState != kiChimeFirst && m_iChimeState != kiChimeFurther)
        return;
    m_fChimeTimer -= Tolva_Timers::GetGameTime();
    if (m_fChimeTimer > 0.0f)
        return;
    SendMessagesInMessageBlock(kiBlockChime);
    // The chime just sent is still included in the count. Starting from 3, the sends happen at 3,
    // 2 and 1, and the last one ends the sequence.
    if (m_ucChimesRemaining <= 1)
    {
        m_ucChimesRemaining = 0;
        m_iChimeState = kiChimeIdle;
        return;
    }
    --m_ucChimesRemaining;
    m_iChimeState = kiChimeFurther;
    // Adding keeps the overshoot, so the spacing does not drift: with an interval of 2 and a timer
    // at -0.1, the next chime is due in 1.9 seconds. At most one chime goes out per call, even
    // after a long frame.
    m_fChimeTimer += m_fChimeInterval;
}

void Tolva_ServerEntity_ClockTrigger::Update()
{
    if (Tolva_ActivatableRules::IsSwallowingMessages(*this))
        return;
    m_fCheckCountdown -= Tolva_Timers::GetGameTime();
    if (m_fCheckCountdown <= 0.0f)
    {
        // Added rather than assigned, so a late check does not delay the later ones. After a frame
        // longer than the period the countdown can stay at or below zero, and the next frame
        // checks again.
        m_fCheckCountdown += s_fUpdatePeriod;
        Tolva_Time const xNow = CurrentTime();
        Tolva_Time const xLast = m_xLastTime;
        // Both minutes are tested, so the block goes out on the step from 14 to 15 and not again
        // while the minute remains 15. A clock that jumps from 14 to 16 sends nothing.
        if ((m_uFlags & kuFlagQuarterPast) != 0 && xNow.m_uMinute == 15 && xLast.m_uMinute == 14)
            SendMessagesInMessageBlock(kiBlockQuarterPast);
        if ((m_uFlags & kuFlagHalfPast) != 0 && xNow.m_uMinute == 30 && xLast.m_uMinute == 29)
            SendMessagesInMessageBlock(kiBlockHalfPast);
        if ((m_uFlags & kuFlagQuarterTo) != 0 && xNow.m_uMinute == 45 && xLast.m_uMinute == 44)
            SendMessagesInMessageBlock(kiBlockQuarterTo);
        if ((m_uFlags & kuFlagOnTheHour) != 0 && xNow.m_uHour != xLast.m_uHour)
        {
            SendMessagesInMessageBlock(kiBlockOnTheHour);
            if (m_bHourChimes)
            {
                m_iChimeState = kiChimeFirst;
                unsigned int const uChimes = xNow.m_uHour % 12u;
                // Hour 0 and hour 12 both leave remainder 0 and chime 12 times; hour 13 chimes
                // once.
                m_ucChimesRemaining = static_cast<unsigned char>(uChimes == 0 ? 12 : uChimes);
                m_fChimeTimer = m_fChimeInterval;
            }
        }
        if ((m_uFlags & kuFlagAlarm) != 0)
        {
            // The alarm needs an exact match to the second. The test of the previous sample stops
            // a repeat when two checks fall within the same second.
            bool const bNow = xNow.m_uHour == m_iAlarmHour && xNow.m_uMinute == m_iAlarmMinute && xNow.m_uSecond == m_iAlarmSecond;
            bool const bBefore = xLast.m_uHour == m_iAlarmHour && xLast.m_uMinute == m_iAlarmMinute && xLast.m_uSecond == m_iAlarmSecond;
            if (bNow && !bBefore)
                SendMessagesInMessageBlock(kiBlockAlarm);
        }
        if (xNow.m_uHour != xLast.m_uHour)
            UpdateHourHandOrientation(xNow.m_uHour);
        if (xNow.m_uMinute != xLast.m_uMinute)
            UpdateMinuteHandOrientation(xNow.m_uMinute);
        // Stored after all comparisons and only on a check, so the next check measures from this
        // sample rather than from the previous frame.
        m_xLastTime = xNow;
    }
    // Runs every frame, outside the sampling branch, because chimes may be spaced more closely
    // than the checks.
    UpdateHourRepeat();
}

bool Tolva_ServerEntity_ClockTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_ClockTrigger_Local;
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    if (!Tolva_LevelLogicRecord::ReadVersion(xIn, iVersion, kszName))
        return false;
    // A newer record counts as read, with this class's fields left as they were.
    if (iVersion > kiRecordVersion)
        return true;
    int iFlags = 0;
    bool bChimes = false;
    float fInterval = 0.0f;
    float fReserved = 0.0f;
    int aiAlarm[3] = {};
    unsigned int uHourHand = TOLVA_GUID_NONE;
    unsigned int uMinuteHand = TOLVA_GUID_NONE;
    Tolva_Entity_StaticMessageBlock axBlocks[kiNumBlocks];
    // The order of reads is the layout. Version 0 has neither the padding nor the hand guids, so
    // its hands stay TOLVA_GUID_NONE and the conditions must match on both.
    if (!xIn.Read(iFlags) || !xIn.ReadBool(bChimes) || (iVersion >= 1 && !xIn.Skip(3)) || !xIn.Read(fInterval) ||
        !xIn.Read(fReserved) || !xIn.Read(aiAlarm[0]) || !xIn.Read(aiAlarm[1]) || !xIn.Read(aiAlarm[2]) ||
        (iVersion >= 1 && (!xIn.Read(uHourHand) || !xIn.Read(uMinuteHand))))
        return Tolva_LevelLogicRecord::CutShort(kszName, iVersion);
    for (Tolva_Entity_StaticMessageBlock& rxBlock : axBlocks)
        if (!rxBlock.ReadFromRecord(xIn, iVersion < 2))
            return Tolva_LevelLogicRecord::CutShort(kszName, iVersion);
    // The interval is checked before any assignment, so a refused record leaves the clock's own
    // members untouched, though the trigger part has been read by then.
    if (!Tolva_LevelLogicRecord::CheckTime(fInterval, kszName))
        return false;
    m_uFlags = static_cast<unsigned int>(iFlags);
    m_bHourChimes = bChimes;
    m_fChimeInterval = fInterval;
    m_fReserved = fReserved;
    m_iAlarmHour = aiAlarm[0];
    m_iAlarmMinute = aiAlarm[1];
    m_iAlarmSecond = aiAlarm[2];
    m_uHourHandGuid = uHourHand;
    m_uMinuteHandGuid = uMinuteHand;
    for (int i = 0; i < kiNumBlocks; ++i)
        m_axBlocks[i] = axBlocks[i];
    return true;
}

void Tolva_ServerEntity_ClockTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    // The three zero bytes fill the place that the reader skips from version 1 on.
    rxStream << kiRecordVersion << static_cast<int>(m_uFlags) << m_bHourChimes << static_cast<unsigned char>(0)
             << static_cast<unsigned char>(0) << static_cast<unsigned char>(0) << m_fChimeInterval << m_fReserved << m_iAlarmHour
             << m_iAlarmMinute << m_iAlarmSecond << m_uHourHandGuid << m_uMinuteHandGuid;
    for (Tolva_Entity_StaticMessageBlock const& rxBlock : m_axBlocks)
        rxBlock.WriteToChunkStream(rxStream);
}
