/*
 * Owns the HUD's helper systems and drives the notification policies through one shared list.
 * Initialise creates the systems and then starts the policies; Shutdown deletes the systems, then
 * stops the policies. Update runs the systems on every call but the policies only while the normal
 * camera is in use, and Render draws through the scope aid alone. The static getters reach the
 * manager through the local player, so they give null without one as well as when the system
 * itself was not created. Console names are added and removed by two separate functions.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ObjectiveNotifications.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ManagerSystems.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace
{
// Runs F<P>() for every policy, in the manager's fixed order.
template <template <typename> class F>
void ForEachPolicy()
{
    // Initialise, Shutdown, Update and RemoveCmdsAndVars all walk this list, so a policy added
    // here joins all four in the same position. AddCmdsAndVars keeps its own list and order and
    // has to be extended separately.
    F<ZT_HUD_NotificationPolicy_Alert>::Run();
    F<ZT_HUD_NotificationPolicy_Warning>::Run();
    F<ZT_HUD_NotificationPolicy_ObjectiveUpdate>::Run();
    F<ZT_HUD_NotificationPolicy_MajorObjectiveComplete>::Run();
    F<ZT_HUD_NotificationPolicy_CentralMessage>::Run();
    F<ZT_HUD_NotificationPolicy_InfoPrompt>::Run();
    F<ZT_HUD_NotificationPolicy_ActionPrompt>::Run();
    F<ZT_HUD_NotificationPolicy_Tutorial>::Run();
    F<ZT_HUD_NotificationPolicy_AMP>::Run();
    F<ZT_HUD_NotificationPolicy_ShotScore>::Run();
    F<ZT_HUD_NotificationPolicy_Rivalry>::Run();
    F<ZT_HUD_NotificationPolicy_Collectible>::Run();
    F<ZT_HUD_NotificationPolicy_Reward>::Run();
    F<ZT_HUD_NotificationPolicy_PlayerFeed>::Run();
}

template <typename P>
struct InitialisePolicy
{
    static void Run() { P::Initialise(); }
};
template <typename P>
struct ShutdownPolicy
{
    static void Run() { P::Shutdown(); }
};
template <typename P>
struct UpdatePolicy
{
    static void Run()
    {
        // A policy without a handler is skipped entirely. Otherwise the handler updates first, so
        // P::Update sees the queue as this update left it.
        if (ZT_HUD_NotificationHandler* pxHandler = P::GetNotificationHandler())
        {
            pxHandler->Update();
            P::Update();
        }
    }
};
template <typename P>
struct RemovePolicyCmds
{
    // Names the handler template's version explicitly, even where P has a function of that name;
    // the manager calls P's own version separately for three policies.
    static void Run() { ZT_HUD_NotificationHandlerTemplate<P>::RemoveCmdsAndVars(); }
};

template <typename T>
void Destroy(T*& rpxSystem)
{
    delete rpxSystem;
    // Clearing the pointer lets Shutdown run twice without a double delete, and makes the null
    // checks in Update, Render and the getters hold after it.
    rpxSystem = nullptr;
}
} // namespace

void ZT_HUD_Manager::Initialise()
{
    // The awareness system serves as the sign that the manager is already initialised. Shutting
    // down first keeps a second Initialise from leaking the earlier systems.
    if (m_pxAwarenessSystem)
        Shutdown();
    m_pxAwarenessSystem = new ZT_HUD_AwarenessSystem();
    m_pxEnemySniperSystem = new ZT_HUD_EnemySniperSystem();
    m_pxScopeAid = new ZT_HUD_ScopeAid();
    // In adversarial multiplayer the pointer stays null, so Update skips the AI state and
    // GetAIHUDState returns null even on an initialised manager.
    if (!ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
        m_pxAIHUDState = new ZT_HUD_AI_State();
    m_pxTutorialTriggerSystem = new ZT_HUD_TutorialTriggerSystem();
    m_pxTutorialTriggerSystem->Initialise();
    ForEachPolicy<InitialisePolicy>();
}

void ZT_HUD_Manager::Shutdown()
{
    Destroy(m_pxAwarenessSystem);
    Destroy(m_pxEnemySniperSystem);
    Destroy(m_pxScopeAid);
    Destroy(m_pxAIHUDState);
    Destroy(m_pxTutorialTriggerSystem);
    ForEachPolicy<ShutdownPolicy>();
    ZT_HUD_ShootingRangeSystem::Shutdown();
}

void ZT_HUD_Manager::Reset()
{
    // The game mode is read again by Initialise, so a reset after a mode change creates or omits
    // the AI state to match.
    Shutdown();
    Initialise();
}

void ZT_HUD_Manager::Update()
{
    if (m_pxScopeAid)
        m_pxScopeAid->Update();
    if (m_pxEnemySniperSystem)
        m_pxEnemySniperSystem->Update();
    if (m_pxAIHUDState)
        m_pxAIHUDState->Update();
    if (m_pxTutorialTriggerSystem)
        m_pxTutorialTriggerSystem->Update();
    // During the bullet camera, or while any cutscene controls the camera, neither the policies
    // nor the objective notifications are updated. The four systems above have already run by
    // then.
    if (ZT_Game_Core::IsBulletCamActive() || Tolva_Render::GetNumCutscenesControllingCamera() != 0)
        return;
    ForEachPolicy<UpdatePolicy>();
    // Has to follow the policy loop, since it works after the queues have been updated.
    ZT_HUD_ObjectiveNotifications::UpdateAfterQueues();
}

void ZT_HUD_Manager::Render()
{
    if (!m_pxScopeAid)
        return;
    m_pxScopeAid->RenderCurrentlySelectedTarget();
    m_pxScopeAid->RenderScopeHitIndicators();
}

ZT_HUD_Manager* ZT_HUD_Manager::GetHUDManager()
{
    ZT_Player* pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // The manager is reached through the player object, so the pointer should be fetched when
    // needed and not kept beyond that player.
    return pxPlayer ? &pxPlayer->GetHUDManager() : nullptr;
}

ZT_HUD_AwarenessSystem* ZT_HUD_Manager::GetAwarenessSystem()
{
    ZT_HUD_Manager* pxManager = GetHUDManager();
    return pxManager ? pxManager->m_pxAwarenessSystem : nullptr;
}

ZT_HUD_EnemySniperSystem* ZT_HUD_Manager::GetEnemySniperSystem()
{
    ZT_HUD_Manager* pxManager = GetHUDManager();
    return pxManager ? pxManager->m_pxEnemySniperSystem : nullptr;
}

ZT_HUD_ScopeAid* ZT_HUD_Manager::GetScopeAid()
{
    ZT_HUD_Manager* pxManager = GetHUDManager();
    return pxManager ? pxManager->m_pxScopeAid : nullptr;
}

// Null has three causes: no local player, a manager not initialised, or an adversarial multiplayer
// mode.
ZT_HUD_AI_State* ZT_HUD_Manager::GetAIHUDState()
{
    ZT_HUD_Manager* pxManager = GetHUDManager();
    return pxManager ? pxManager->m_pxAIHUDState : nullptr;
}

ZT_HUD_TutorialTriggerSystem* ZT_HUD_Manager::GetTutorialTriggerSystem()
{
    ZT_HUD_Manager* pxManager = GetHUDManager();
    return pxManager ? pxManager->m_pxTutorialTriggerSystem : nullptr;
}

void ZT_HUD_Manager::AddCmdsAndVars()
{
    // The order the pages' names are registered in; the objective, shot-score
    // and player-feed policies' own names come with those policies.
    ZT_HUD_NotificationPolicy_Alert::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_Warning::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_ObjectiveUpdate::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_MajorObjectiveComplete::AddCmdsAndVars();
    // The central message policy registers in two parts: the handler template's names here, and
    // its own further down, after the reward policy's.
    ZT_HUD_NotificationHandlerTemplate<ZT_HUD_NotificationPolicy_CentralMessage>::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_InfoPrompt::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_ActionPrompt::AddCmdsAndVarsForListboxNotificationPolicy();
    ZT_HUD_NotificationPolicy_Tutorial::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_AMP::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_ShotScore::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_Rivalry::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_Collectible::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_Reward::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_CentralMessage::AddCmdsAndVars();
    ZT_HUD_NotificationPolicy_PlayerFeed::AddCmdsAndVars();

    // These calls need no system object, so the AI state's names are registered even in modes
    // where Initialise creates no AI state.
    ZT_HUD_AwarenessSystem::AddCmdsAndVars();
    ZT_HUD_EnemySniperSystem::AddCmdsAndVars();
    ZT_HUD_ScopeAid::AddCmdsAndVars();
    ZT_HUD_AI_State::AddCmdsAndVars();
    ZT_HUD_TutorialTriggerSystem::AddCmdsAndVars();
    ZT_HUD_ShootingRangeSystem::AddCmdsAndVars();
    ZT_Actor_HUDHandler::AddMarkerCmdsAndVars();
    ZT_Actor_ObjectiveTracker::AddCmdsAndVars();
    ZT_HUD_ObjectiveNotifications::AddCmdsAndVars();
    ZT_Actor_Radar::AddCmdsAndVars();
    ZT_Actor_MainMap::AddCmdsAndVars();
    ZT_Actor_Tagging_System::AddCmdsAndVars();
}

void ZT_HUD_Manager::RemoveCmdsAndVars()
{
    // Removes the handler template's names for all the listed policies; the three calls that
    // follow remove those policies' own names.
    ForEachPolicy<RemovePolicyCmds>();
    ZT_HUD_NotificationPolicy_CentralMessage::RemoveCmdsAndVars();
    ZT_HUD_NotificationPolicy_PlayerFeed::RemoveCmdsAndVars();
    ZT_HUD_NotificationPolicy_ShotScore::RemoveCmdsAndVars();
    ZT_HUD_EnemySniperSystem::RemoveCmdsAndVars();
    ZT_HUD_AI_State::RemoveCmdsAndVars();
    ZT_Actor_HUDHandler::RemoveMarkerCmdsAndVars();
    ZT_Actor_ObjectiveTracker::RemoveCmdsAndVars();
    ZT_HUD_ObjectiveNotifications::RemoveCmdsAndVars();
    ZT_Actor_Radar::RemoveCmdsAndVars();
    ZT_Actor_MainMap::RemoveCmdsAndVars();
    ZT_Actor_Tagging_System::RemoveCmdsAndVars();
}
