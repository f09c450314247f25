// The player infos' HUD AI state manager.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_HUD_AI_State_Manager.h"

#include <memory>
#include <new>

namespace ZT_ServerEntity_PlayerInfo_AIState_Local
{
namespace
{
// Sole owner of the manager. The name is local to this source file, so other code reaches it
// through the static methods below.
std::unique_ptr<ZT_HUD_AI_State_Manager> s_pxAIStateManager;
} // namespace
} // namespace ZT_ServerEntity_PlayerInfo_AIState_Local

void ZT_ServerEntity_PlayerInfo::InitialiseAIStateManager()
{
    using namespace ZT_ServerEntity_PlayerInfo_AIState_Local;
    // A repeated call keeps the existing manager and its state; the game mode is checked only when
    // none exists.
    if (s_pxAIStateManager || ZT_Settings::GetGameModeRules().IsAdversarialMP())
        return;
    // A failed nothrow allocation leaves the pointer null, and the forwarding methods then do
    // nothing.
    s_pxAIStateManager.reset(new (std::nothrow) ZT_HUD_AI_State_Manager());
}

// Harmless when the pointer is already empty; afterwards InitialiseAIStateManager can make a new
// manager.
void ZT_ServerEntity_PlayerInfo::ShutdownAIStateManager() { ZT_ServerEntity_PlayerInfo_AIState_Local::s_pxAIStateManager.reset(); }

ZT_HUD_AI_State_Manager* ZT_ServerEntity_PlayerInfo::GetAIStateManager()
{
    // The caller borrows this pointer and must not delete it or keep it past
    // ShutdownAIStateManager.
    return ZT_ServerEntity_PlayerInfo_AIState_Local::s_pxAIStateManager.get();
}

void ZT_ServerEntity_PlayerInfo::HandleNewLKPDetectionEvent(unsigned int uCause)
{
    // Looked up on each call, so an event arriving without a manager is dropped, not queued.
    if (ZT_HUD_AI_State_Manager* pxManager = GetAIStateManager())
        pxManager->HandleNewLKPDetectionEvent(uCause);
}

void ZT_ServerEntity_PlayerInfo::HandleNewLKPValidateStateChange(unsigned int uOldState, unsigned int uNewState)
{
    if (ZT_HUD_AI_State_Manager* pxManager = GetAIStateManager())
        pxManager->HandleNewLKPValidateStateChange(uOldState, uNewState);
}

void ZT_ServerEntity_PlayerInfo::HandleNewLKPHUDEvent(unsigned char ucEvent)
{
    if (ZT_HUD_AI_State_Manager* pxManager = GetAIStateManager())
        pxManager->HandleNewLKPHUDEvent(ucEvent);
}

void ZT_ServerEntity_PlayerInfo::UpdateAIStateManager(float fGameFrameTime)
{
    if (ZT_HUD_AI_State_Manager* pxManager = GetAIStateManager())
        pxManager->Update(fGameFrameTime);
}
