/*
 * Incoming events pass through StartTakingEvent, which drops them during the cooldown and
 * otherwise makes sure the delay is running. CheckAndSetNextEvent then keeps the highest event
 * number seen, and Update counts down the cooldown or the delay and sends once the delay falls
 * below zero. The two timers and the chosen event are the whole state, and sending resets all
 * three together.
 */
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_HUD_AI_State_Manager.h"

#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_HUD_AI_State_Manager_Local
{
namespace
{
struct CauseEvent
{
    unsigned int uCause;
    unsigned char ucEvent;
};
constexpr CauseEvent kaxCauseEvents[] = {
    {2, 3},  {4, 4},  {6, 4},  {7, 4},  {10, 0}, {11, 0}, {13, 2}, {15, 5},
    {17, 2}, {19, 1}, {20, 2}, {21, 2}, {24, 2}, {25, 2}, {26, 2},
};
} // namespace
} // namespace ZT_HUD_AI_State_Manager_Local

unsigned char ZT_HUD_AI_State_Manager::EventForDetectionCause(unsigned int uCause)
{
    for (auto const& rxRow : ZT_HUD_AI_State_Manager_Local::kaxCauseEvents)
        if (rxRow.uCause == uCause)
            return rxRow.ucEvent;
    return kucNoEvent;
}

unsigned char ZT_HUD_AI_State_Manager::EventForValidateStateChange(unsigned int uOldState, unsigned int uNewState)
{
    if (uOldState == uNewState)
        return kucNoEvent;
    if (uNewState == 3)
        return 9;
    if (uNewState == 2)
        return 8;
    // The state being left picks the event: 3 gives 7, 2 gives 6, and another one, such as 1,
    // gives 10. A change into 1 passes every test and gives 12.
    if (uNewState == 0)
        return uOldState == 3 ? 7 : (uOldState == 2 ? 6 : 10);
    return kucNoEvent;
}

bool ZT_HUD_AI_State_Manager::StartTakingEvent()
{
    if (m_fCooldown > 0.0f)
        return false;
    // A running delay is left alone, so later events of a burst cannot postpone the message.
    if (m_fDelay <= 0.0f)
        m_fDelay = kfDelay;
    return true;
}

void ZT_HUD_AI_State_Manager::HandleNewLKPDetectionEvent(unsigned int uCause)
{
    if (StartTakingEvent())
        CheckAndSetNextEvent(EventForDetectionCause(uCause));
}

void ZT_HUD_AI_State_Manager::HandleNewLKPValidateStateChange(unsigned int uOldState, unsigned int uNewState)
{
    // Tested before StartTakingEvent, so an unchanged state does not start the delay, while an
    // eventless change such as 0 to 1 does.
    if (uOldState == uNewState)
        return;
    if (StartTakingEvent())
        CheckAndSetNextEvent(EventForValidateStateChange(uOldState, uNewState));
}

void ZT_HUD_AI_State_Manager::HandleNewLKPHUDEvent(unsigned char ucEvent)
{
    if (StartTakingEvent())
        CheckAndSetNextEvent(ucEvent);
}

void ZT_HUD_AI_State_Manager::CheckAndSetNextEvent(unsigned char ucEvent)
{
    if (ucEvent == kucNoEvent)
        return;
    // 12 is larger than the events in the tables, so an empty choice needs its own test; nothing
    // there would outrank it. With 7 chosen, 9 replaces it and a later 4 does not.
    if (m_ucNextEvent == kucNoEvent || m_ucNextEvent < ucEvent)
        m_ucNextEvent = ucEvent;
}

void ZT_HUD_AI_State_Manager::Update(float fGameFrameTime)
{
    if (m_fCooldown > 0.0f)
    {
        m_fCooldown -= fGameFrameTime;
        return;
    }
    if (m_fDelay > 0.0f)
    {
        m_fDelay -= fGameFrameTime;
        if (m_fDelay < 0.0f)
            SendNewNotificationMessage();
    }
}

void ZT_HUD_AI_State_Manager::SendNewNotificationMessage()
{
    // With nothing chosen the delay stays below zero and no cooldown begins, so the next event can
    // start a fresh delay at once.
    if (m_ucNextEvent == kucNoEvent)
        return;
    // The payload is the message's own, so a queued send never borrows ours.
    if (Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusMsgNotification, 1, 0, nullptr))
    {
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
        if (pxMessage->pData)
            *static_cast<unsigned char*>(pxMessage->pData) = m_ucNextEvent;
        Tolva_Network::Send(pxMessage, true, true);
    }
    // Clearing the choice lets the next burst start from nothing instead of having to outrank this
    // event.
    m_ucNextEvent = kucNoEvent;
    m_fDelay = 0.0f;
    m_fCooldown = kfCooldown;
}
