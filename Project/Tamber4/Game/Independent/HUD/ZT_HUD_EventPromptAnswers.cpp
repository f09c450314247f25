// The event displays' default tutorials, warnings, action prompts and
// sounds: the tutorial trigger system, the warning and action-prompt
// policies, the difficulty's HUD switches and the sound event system (an
// event the storage does not hold plays nothing and gives no handle).
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

void ZT_HUD_EventNeighbours::RequestTutorial(unsigned int uTutorial, bool bSecondShowing, bool bInstant)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(uTutorial, bSecondShowing, bInstant);
}

void ZT_HUD_EventNeighbours::QueueWarning(unsigned int uId, bool bResetIfQueued)
{
    ZT_HUD_NotificationPolicy_Warning::CreateAndQueueNotification(uId, bResetIfQueued);
}

void ZT_HUD_EventNeighbours::RemoveWarning(unsigned int uId) { ZT_HUD_NotificationPolicy_Warning::RemoveNotification(uId); }

bool ZT_HUD_EventNeighbours::AreMovePromptsOn() { return ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_MOVE_PROMPTS); }

bool ZT_HUD_EventNeighbours::IsSecondMovePromptOn()
{
    return ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_CONTEXT_MOVE_PROMPTS);
}

void ZT_HUD_EventNeighbours::QueueActionPrompt(unsigned int uMove, unsigned int uArgument, bool bValidate)
{
    ZT_HUD_NotificationPolicy_ActionPrompt::CreateAndQueueNotification(static_cast<int>(uMove), uArgument, bValidate);
}

void ZT_HUD_EventNeighbours::PlaySound(unsigned int uEvent)
{
    if (Tolva_Sound_Event const* const pxEvent = uEvent ? Tolva_Sound_Event_Storage::FindEvent(uEvent) : nullptr)
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f, Tolva_Sound_Event_System::kuNoGuid, 1.0f);
}

int ZT_HUD_EventNeighbours::PlayLoopSound(unsigned int uEvent)
{
    int iHandle = -1;
    if (Tolva_Sound_Event const* const pxEvent = uEvent ? Tolva_Sound_Event_Storage::FindEvent(uEvent) : nullptr)
        Tolva_Sound_Event_System::PlayEvent(pxEvent, &iHandle, nullptr, 1.0f, Tolva_Sound_Event_System::kuNoGuid, 1.0f);
    return iHandle;
}

void ZT_HUD_EventNeighbours::StopSound(int& riHandle)
{
    if (riHandle != -1)
        Tolva_Sound_Event_System::Stop(riHandle, -1.0f, true);
    riHandle = -1;
}
