// What the statistics hear from actors: the equipment-action callback, the
// local player's state that the per-frame events accumulate, a client
// actor's death, and the enemy counts on the console.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_StatTracker_PlayerActions_Local
{
namespace
{
typedef ZT_StatTracker_Neighbours N;
typedef ZT_StatTracker::EquipmentAction Action;
constexpr int kiProjectileLauncher = 9;
constexpr unsigned int kuScopedAiming = 3;
constexpr unsigned int kuADSAiming = 2;
// The comparison is strict, so a heart rate of exactly 65 does not count as low.
constexpr float kfLowHeartRate = 65.0f;
constexpr unsigned int kuThreatStateAlert = 3;
constexpr int kiMaxPublishedCount = 500;

// False without a local player object. The kuNoGuid test keeps an absent actor from matching a
// player whose own actor guid is also kuNoGuid.
bool IsLocalPlayerActor(unsigned int uActorGuid)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer && uActorGuid != ZT_Player::kuNoGuid && pxPlayer->GetActorGuid() == uActorGuid;
}

// Turns a fire action of any actor, not just the local player's, into an attack record of the
// standard type, then tells the neighbours that the actor fired.
void RecordShot(Action const& rxAction)
{
    ZT_StatTracker::AttackRecord xShot;
    xShot.m_uShot = rxAction.m_uShot;
    xShot.m_fSettleTime = rxAction.m_fSettleTime;
    xShot.m_uAttackerGuid = rxAction.m_uActorGuid;
    xShot.m_uItemHash = rxAction.m_uItemHash;
    xShot.m_ucAttackType = ZT_ATTACK_TYPE_STANDARD;
    // Both flags come from the one aiming state, so they are never set together: 3 gives scoped, 2
    // gives ADS, and any other value leaves both false.
    xShot.m_bScoped = rxAction.m_uAimingState == kuScopedAiming;
    xShot.m_bADS = rxAction.m_uAimingState == kuADSAiming;
    xShot.m_bSilent = rxAction.m_bSilent;
    xShot.m_bSoundMasked = rxAction.m_bSoundMasked;
    xShot.m_bEmptyLung = rxAction.m_bEmptyLung;
    xShot.m_bBoltAction = rxAction.m_bBoltAction;
    xShot.m_bRicochet = rxAction.m_bRicochet;
    xShot.m_bFlag8 = rxAction.m_bFlag8;
    xShot.m_bScopeAdjusted = rxAction.m_bScopeAdjusted;
    xShot.m_bPenetrated = rxAction.m_bPenetrated;
    xShot.m_bLastFlag = rxAction.m_bLastFlag;
    ZT_StatTracker::RecordAttack(xShot);
    N::Get().NotifyWeaponFired(rxAction.m_uActorGuid);
}

// Whether the local player's actor meets the entry's condition this frame.
bool Accumulates(unsigned int uEvent, N::LocalActorFacts const& x)
{
    switch (uEvent)
    {
    // 12 and 61, 62 and 63, 64 and 65, 66 and 67 are opposites: in each frame with actor facts
    // exactly one of each pair accumulates.
    case 12: return x.m_bEmptyLung;
    case 61: return !x.m_bEmptyLung;
    case 62: return !x.m_bCrouched;
    case 63: return x.m_bCrouched;
    case 64: return x.m_bADS;
    case 65: return !x.m_bADS;
    case 66: return x.m_bTraversal;
    case 67: return !x.m_bTraversal;
    case 75: return x.m_bBinoculars;
    case 78: return x.m_fHeartRate < kfLowHeartRate;
    // These four need no condition: they gain the frame's time whenever the local actor's facts
    // are available.
    case 79:
    case 82:
    case 152:
    case 158: return true;
    case 117: return x.m_bTopState;
    case 142: return x.m_uThreatState == kuThreatStateAlert;
    default: return false;
    }
}
} // namespace
} // namespace ZT_StatTracker_PlayerActions_Local

// Answers true for every kind, also for one it does nothing with.
bool ZT_StatTracker::EquipmentActionCallback(EquipmentAction const& rxAction)
{
    using namespace ZT_StatTracker_PlayerActions_Local;
    N& rxNeighbours = N::Get();
    switch (rxAction.m_uInstanceKind)
    {
    case EquipmentAction::kuFire:
        RecordShot(rxAction);
        break;
    case EquipmentAction::kuProjectile:
        // The category decides only the artillery notice. A projectile of any category goes on to
        // the placement case, so the local player's also raises event 77.
        if (rxNeighbours.GetItemCategory(rxAction.m_uItemHash) == kiProjectileLauncher)
            rxNeighbours.NotifyArtilleryFired(rxAction.m_uActorGuid);
        [[fallthrough]];
    case EquipmentAction::kuPlacement:
        if (IsLocalPlayerActor(rxAction.m_uActorGuid))
            Shared_StatTracker::HandleEvent(77u, 1);
        break;
    case EquipmentAction::kuHealingItem:
        if (IsLocalPlayerActor(rxAction.m_uActorGuid))
            Shared_StatTracker::HandleEvent(76u, 1);
        // Apart from the local player's event, the server sets the flag for whichever actor used
        // the item; a server whose own player heals does both.
        if (ZT_Settings::s_bIsServer)
            rxNeighbours.SetHealingItemUsed(rxAction.m_uActorGuid);
        break;
    default:
        break;
    }
    return true;
}

void ZT_StatTracker::UpdatePerFrameEventTimer(float fGameTime)
{
    using namespace ZT_StatTracker_PlayerActions_Local;
    N::LocalActorFacts xActor;
    // Without the facts nothing advances: the timers hold as well as the amounts.
    if (!ZT_Game_Core::GetLocalPlayer() || !N::Get().GetLocalActorFacts(xActor))
        return;
    for (ZT_StatTracker_PerFrameEvent& rxEntry : ZT_StatTracker_GetState().m_axPerFrameEvents)
    {
        // Every entry's timer runs down, whether or not its condition holds. With a frame of 0.1
        // s, a crouched player's entry 63 goes from timer 1.0 to 0.9 and gains 0.1, while entry 62
        // loses the same time and gains nothing. The timer has no floor here and may pass below
        // zero.
        rxEntry.m_fTimer -= fGameTime;
        if (Accumulates(rxEntry.m_uEvent, xActor))
            rxEntry.m_fAmount += fGameTime;
    }
}

void ZT_StatTracker::ApplyKillScore(ZT_EntityDamage_ApplyToEntity const& rxResult)
{
    using namespace ZT_StatTracker_PlayerActions_Local;
    N& rxNeighbours = N::Get();
    bool const bLocalDied = IsLocalPlayerActor(rxResult.m_uVictimGuid);
    // Raised before the mode is looked at, so the early return below cannot skip the local
    // player's death.
    if (bLocalDied)
        Shared_StatTracker::HandleEventImmediate(21u, 1);
    if (ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
    {
        // The instigator takes precedence and the source stands in only when there is none:
        // instigator 12 with source 40 gives 12.
        unsigned int const uKiller =
            rxResult.m_uInstigatorGuid != ZT_EntityDamage::kuNoGuid ? rxResult.m_uInstigatorGuid : rxResult.m_uSourceGuid;
        unsigned int uKillerPlayer = ZT_EntityDamage::kuNoGuid;
        if (rxNeighbours.GetClientActorPlayer(uKiller, uKillerPlayer))
        {
            rxNeighbours.PassKillToMultiplayerMessages(rxResult);
            // A local player who killed himself is not shown as his own killer; he falls through
            // to the display without one.
            if (bLocalDied && !ZT_Game_Core::IsLocalPlayer(uKillerPlayer))
            {
                rxNeighbours.ShowKiller(uKillerPlayer, rxResult.m_uItemHash);
                // Leaving here keeps the call at the end from replacing the killer just shown.
                return;
            }
        }
    }
    // Reached by a local death outside the adversarial modes, by a killer without a client actor's
    // player, or by the player's own hand.
    if (bLocalDied)
        rxNeighbours.ShowKiller(ZT_EntityDamage::kuNoGuid, 0);
}

void ZT_StatTracker::PublishEnemyCounts()
{
    using namespace ZT_StatTracker_PlayerActions_Local;
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    struct Published
    {
        wchar_t const* m_wszName;
        int* m_piCount;
    } const axPublished[] = {{L"StatTracking.NumOfEnemyActors", &rxState.m_iNumOfEnemyActors},
                             {L"StatTracking.NumOfEnemyVehicle", &rxState.m_iNumOfEnemyVehicle}};
    // A name already registered is skipped, so repeated calls add nothing twice. The variables are
    // given the addresses of the state's counters, with a range of 0 to 500, and are read-only on
    // the console.
    for (Published const& rxEntry : axPublished)
        if (!Tolva_CommandConsole::VarExists(rxEntry.m_wszName))
            Tolva_CommandConsole::AddVar(rxEntry.m_wszName, rxEntry.m_piCount, 0, kiMaxPublishedCount)->m_bReadOnly = true;
}
