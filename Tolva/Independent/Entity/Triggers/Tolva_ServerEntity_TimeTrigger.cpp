/*
 * Counts game time down and fires when nothing remains, either once or over and over. Update takes
 * the step's game time off the remaining time before it runs the trigger base's step, and
 * ShouldTrigger both decides whether the time is up and prepares the next run. Messages work on
 * the same two numbers, period and remaining; elapsed time is not stored but derived as their
 * difference. The saved fields follow the trigger base's record, so reading and writing both start
 * with the base.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimeTrigger.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ServerEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ActivatableRules.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tolva_ServerEntity_TimeTrigger_Local
{
namespace
{
constexpr char kszName[] = "Time trigger";
} // namespace
} // namespace Tolva_ServerEntity_TimeTrigger_Local

Tolva_ServerEntity_TimeTrigger::Tolva_ServerEntity_TimeTrigger(unsigned short usClassID, float fPeriod, bool bActive)
    : Tolva_ServerEntity_Trigger(usClassID, bActive), m_fPeriod(fPeriod), m_fRemaining(fPeriod)
{
}

Tolva_ServerEntity_TimeTrigger::Tolva_ServerEntity_TimeTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Trigger(usClassID, uGuid)
{
}

Tolva_Entity_Server* Tolva_ServerEntity_TimeTrigger::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_TimeTrigger(kusClassID, uGuid);
}

void Tolva_ServerEntity_TimeTrigger::RegisterClass()
{
    if (!Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr))
        return;
    // Entities of this class identifier are time triggers only while this
    // class holds the registration (the game's row would win).
    Tolva_ServerEntity_ConsoleVar::s_pfnGetTimes = [](Tolva_Entity_Server const& rxEntity, float& rfRemaining, float& rfPeriod) {
        Tolva_ServerEntity_TimeTrigger const& rxTime = static_cast<Tolva_ServerEntity_TimeTrigger const&>(rxEntity);
        rfRemaining = rxTime.GetRemaining();
        rfPeriod = rxTime.GetPeriod();
        return true;
    };
}

bool Tolva_ServerEntity_TimeTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || usClassID == GetClassID();
}

bool Tolva_ServerEntity_TimeTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_ServerEntity_TimeTrigger_Local;
    // A swallowed message counts as handled and reaches neither the timer nor the base. This test
    // runs before the null check, so it covers a null message too.
    if (Tolva_ActivatableRules::IsSwallowingMessages(*this))
        return true;
    if (!pxMessage)
        return Tolva_ServerEntity_Trigger::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case kusMsgRestart:
        // Reset leaves the pause flag alone, so a paused timer that is restarted gets its full
        // period back but does not count until it is resumed.
        Reset();
        SetEntityActive(true);
        return true;
    case kusMsgSetTimer:
    case kusMsgSetTriggerTime:
    case kusMsgAddToTriggerTime:
    case kusMsgAddTime:
    {
        Tolva_Message_Time xPayload;
        // An unreadable payload or a refused time still counts as handled: the timer keeps its
        // values and the base is not asked.
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszName) ||
            !Tolva_TriggerMessagePayload::IsUsableTime(xPayload.m_fTime, *pxMessage, kszName))
            return true;
        float const fTime = xPayload.m_fTime;
        // Taken before either field changes, since both period branches need the old value: period
        // 10 with 4 remaining gives 6 elapsed.
        float const fElapsed = m_fPeriod - m_fRemaining;
        // The result is not clamped. With period 10, a time of 4 leaves 6, while 12 leaves -2 and
        // the timer is already due.
        if (pxMessage->usMsgID == kusMsgSetTimer)
            m_fRemaining = m_fPeriod - fTime;
        else if (pxMessage->usMsgID == kusMsgSetTriggerTime)
        {
            // With 6 elapsed, a new period of 8 leaves 2, and a new period of 5 leaves -1, which
            // is due.
            m_fRemaining = fTime - fElapsed;
            m_fPeriod = fTime;
        }
        else if (pxMessage->usMsgID == kusMsgAddToTriggerTime)
        {
            // The period stops at zero. From period 10 with 6 elapsed, adding -3 gives period 7
            // and 1 remaining.
            m_fPeriod = std::max(0.0f, m_fPeriod + fTime);
            m_fRemaining = m_fPeriod - fElapsed;
        }
        else
            m_fRemaining = std::max(0.0f, m_fRemaining + fTime);
        return true;
    }
    case kusMsgPause:
        m_uFlags |= kuFlagPaused;
        return true;
    case kusMsgResume:
        m_uFlags &= ~kuFlagPaused;
        return true;
    default:
        return Tolva_ServerEntity_Trigger::HandleMessage(pxMessage);
    }
}

void Tolva_ServerEntity_TimeTrigger::Update()
{
    if (IsEntityActive())
    {
        // The hold is worked out afresh on each active update and not stored, so counting goes on
        // by itself once no cutscene controls the camera.
        bool const bHeld = (m_uFlags & kuFlagHoldInCutscene) != 0 && Tolva_Render::GetNumCutscenesControllingCamera() > 0;
        if ((m_uFlags & kuFlagPaused) == 0 && !bHeld)
            m_fRemaining -= Tolva_Timers::GetGameTime();
        // An inactive one-shot skips this line, which is how it keeps its triggered mark after
        // switching itself off.
        m_uFlags &= ~kuFlagTriggered;
    }
    Tolva_ServerEntity_Trigger::Update();
}

// Not a plain query: a true result has already refilled the timer, so calling it twice for one
// expiry loses the trigger.
bool Tolva_ServerEntity_TimeTrigger::ShouldTrigger()
{
    if (m_fRemaining > 0.0f || (m_uFlags & kuFlagPaused) != 0)
        return false;
    if ((m_uFlags & kuFlagRepeat) != 0)
    {
        // Remaining is zero or negative here and fmod keeps that sign, so the overshoot shortens
        // the next run: period 5 at -1 gives 4. At -12 it gives 3, and the periods missed in
        // between yield one trigger, not several. A zero period skips fmod, which would return
        // NaN, and is due again on the next call.
        m_fRemaining = m_fPeriod > 0.0f ? m_fPeriod + std::fmod(m_fRemaining, m_fPeriod) : 0.0f;
        return true;
    }
    SetEntityActive(false);
    m_fRemaining = m_fPeriod;
    // Set after the switch-off and before returning true, so IsTriggered already answers true when
    // the caller acts on the result.
    m_uFlags |= kuFlagTriggered;
    return true;
}

void Tolva_ServerEntity_TimeTrigger::Reset()
{
    m_fRemaining = m_fPeriod;
    m_uFlags &= ~kuFlagTriggered;
}

bool Tolva_ServerEntity_TimeTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_TimeTrigger_Local;
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    if (!Tolva_LevelLogicRecord::ReadVersion(xIn, iVersion, kszName))
        return false;
    // Older records hold nothing more for this class, so the fields keep the values they had
    // before the read.
    if (iVersion < 4)
        return true;
    float fPeriod = 0.0f;
    float fRemaining = 0.0f;
    unsigned int uFlags = 0;
    if (!xIn.Read(fPeriod) || !xIn.Read(fRemaining) || !xIn.Read(uFlags))
        return Tolva_LevelLogicRecord::CutShort(kszName, iVersion);
    if (!Tolva_LevelLogicRecord::CheckTime(fPeriod, kszName) || !Tolva_LevelLogicRecord::CheckTime(fRemaining, kszName))
        return false;
    // Assigned only after each read and check has passed, so a refused record leaves these three
    // fields unchanged.
    m_fPeriod = fPeriod;
    m_fRemaining = fRemaining;
    m_uFlags = uFlags;
    return true;
}

void Tolva_ServerEntity_TimeTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    rxStream << kiRecordVersion << m_fPeriod << m_fRemaining << m_uFlags;
}
