// The reward popup's start and the console's default reading of the live
// HUD handler's popup.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_RewardPopup.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include <cmath>

// Starts and clears the popup, and lets the console read the live handler's one. The getters don't
// look at the timer, so a popup that has run out still gives its texts until Hide or the next
// Show.
bool ZT_HUD_RewardPopup::Show(wchar_t const* pwszName, wchar_t const* pwszProgress, float fSeconds)
{
    // Refused before any member changes, so a popup already running carries on. NaN and infinity
    // fail too; an infinite time would never count down.
    if (!std::isfinite(fSeconds) || !(fSeconds > 0.0f))
    {
        Tolva_CommandConsole::Printf("HUD: reward popup without a finite positive time not shown.");
        return false;
    }
    m_fRewardPopupTimer = fSeconds;
    m_pwszRewardPopupName = pwszName;
    // Ends up as the terminator's index: a null text leaves 0, and 40 characters stop at 31.
    unsigned int uLength = 0;
    if (pwszProgress)
        for (; uLength + 1 < kuProgressCapacity && pwszProgress[uLength]; ++uLength)
            m_awcRewardPopupProgress[uLength] = pwszProgress[uLength];
    m_awcRewardPopupProgress[uLength] = L'\0';
    return true;
}

void ZT_HUD_RewardPopup::Hide()
{
    m_fRewardPopupTimer = 0.0f;
    m_pwszRewardPopupName = nullptr;
    m_awcRewardPopupProgress[0] = L'\0';
}

wchar_t const* ZT_HUD_ConsoleNeighbours::GetRewardPopupName()
{
    ZT_Actor_HUDHandler const* const pxLive = ZT_Actor_HUDHandler::GetLive();
    return pxLive ? pxLive->GetRewardPopup().GetName() : nullptr;
}

wchar_t const* ZT_HUD_ConsoleNeighbours::GetRewardPopupProgress()
{
    ZT_Actor_HUDHandler const* const pxLive = ZT_Actor_HUDHandler::GetLive();
    // Points into the popup's own array, so a later Show or Hide changes the text behind it.
    return pxLive ? pxLive->GetRewardPopup().GetProgress() : nullptr;
}
