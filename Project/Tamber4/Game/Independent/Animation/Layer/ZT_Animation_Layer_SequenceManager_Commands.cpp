// The game's sequence commands and the actions behind them.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"

#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_CommandDataReader.h"

namespace ZT_Animation_Layer_SequenceManager_Commands_Local
{
namespace
{
ZT_AnimLayer_SequenceNeighbours& Cmd() { return ZT_AnimLayer_SequenceNeighbours::Get(); }

constexpr float kfStanceTimer = 0.5f;
} // namespace
} // namespace ZT_Animation_Layer_SequenceManager_Commands_Local

using namespace ZT_Animation_Layer_SequenceManager_Commands_Local;

// Names each of the game's commands outright, so the engine is asked just about hashes that are
// not the game's. A new game command needs a case here as well as in OnCommand.
bool ZT_Animation_Layer_SequenceManager::ShouldDeferCommand(unsigned int uHash) const
{
    switch (uHash)
    {
    case GAME_COMMAND_SET_STANCE:
    case GAME_COMMAND_SET_AIMING_STATE:
    case GAME_COMMAND_SET_CONTAINER_STATE:
    case GAME_COMMAND_STOW_WEAPON:
    case GAME_COMMAND_HOLSTER:
    case GAME_COMMAND_STOW_WEAPON_INSTANT:
    case GAME_COMMAND_HOLSTER_INSTANT:
    case GAME_COMMAND_UNSTOW_WEAPON:
    case GAME_COMMAND_ACTIVATE_SEARCHLIGHT:
        return true;
    case GAME_COMMAND_ENABLE_IK:
    case GAME_COMMAND_DISABLE_IK:
    case GAME_COMMAND_ENABLE_EXTERNAL_CONTROL:
    case GAME_COMMAND_DISABLE_EXTERNAL_CONTROL:
    case GAME_COMMAND_SET_MOVEMENT_OFFSET:
    case GAME_COMMAND_ACCEPTED:
        return false;
    default:
        return Tolva_Animation_Layer_SequenceManager::ShouldDeferCommand(uHash);
    }
}

// True means the command was recognised, not that it had an effect: without an actor most actions
// below do nothing and the answer is still true. The engine goes first, so a hash it handles does
// not reach the switch.
bool ZT_Animation_Layer_SequenceManager::OnCommand(Tolva_AL_Deferred_Sequence_Command const& rxCommand)
{
    if (Tolva_Animation_Layer_SequenceManager::OnCommand(rxCommand))
        return true;
    Tolva_Animation_Layer_CommandData const* const pxData = rxCommand.m_pxData;
    switch (rxCommand.m_uHash)
    {
    case GAME_COMMAND_SET_STANCE:
    {
        ZT_Animation_Layer_CmdData_SetStance xRecord;
        // The result of the read is not used; when the record is refused, its default stance of 2
        // is what gets set.
        Tolva_Animation_Layer_GetCommandData(pxData, xRecord);
        SetStance(xRecord.m_iStance);
        return true;
    }
    case GAME_COMMAND_SET_AIMING_STATE:
    {
        ZT_Animation_Layer_CmdData_SetAimingState xRecord;
        Tolva_Animation_Layer_GetCommandData(pxData, xRecord);
        SetAimingState(xRecord.m_iAimingState);
        return true;
    }
    case GAME_COMMAND_SET_CONTAINER_STATE:
    {
        ZT_Animation_Layer_CmdData_SetContainerState xRecord;
        Tolva_Animation_Layer_GetCommandData(pxData, xRecord);
        SetContainerState(xRecord);
        return true;
    }
    case GAME_COMMAND_STOW_WEAPON:
    case GAME_COMMAND_STOW_WEAPON_INSTANT:
        // This bit is the one difference between stowing and holstering: a stowed weapon is drawn
        // again by Finish, a holstered one is not.
        m_uGameFlags |= GAME_FLAG_REDRAW;
        HolsterWeaponToMarkerPoint(rxCommand.m_uHash == GAME_COMMAND_STOW_WEAPON_INSTANT);
        return true;
    case GAME_COMMAND_HOLSTER:
    case GAME_COMMAND_HOLSTER_INSTANT:
        HolsterWeaponToMarkerPoint(rxCommand.m_uHash == GAME_COMMAND_HOLSTER_INSTANT);
        return true;
    case GAME_COMMAND_UNSTOW_WEAPON:
        // Leaves the redraw bit alone, so after an earlier stow command Finish will still ask for
        // a draw.
        DrawWeaponFromMarkerPoint(false);
        return true;
    case GAME_COMMAND_ENABLE_IK:
        EnableIK();
        return true;
    case GAME_COMMAND_DISABLE_IK:
        DisableIK();
        // Flinches are stopped along with inverse kinematics; enabling it again has no matching
        // step.
        StopFlinches();
        return true;
    case GAME_COMMAND_ENABLE_EXTERNAL_CONTROL:
        EnableExternalControlPhysics();
        return true;
    case GAME_COMMAND_DISABLE_EXTERNAL_CONTROL:
        DisableExternalControlPhysics();
        return true;
    case GAME_COMMAND_ACTIVATE_SEARCHLIGHT:
        ActivateSearchlight();
        return true;
    case GAME_COMMAND_SET_MOVEMENT_OFFSET:
        if (HasActor())
            Cmd().ApplyMovementOffset(GetOwnerGuid());
        return true;
    case GAME_COMMAND_ACCEPTED:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// The weapon.

void ZT_Animation_Layer_SequenceManager::HolsterWeaponToMarkerPoint(bool bInstant)
{
    // Set before the checks below, so the wish is recorded and packed even when no weapon can be
    // moved now, and PostLoadInitialise can try again.
    m_uGameFlags |= GAME_FLAG_HOLSTERED;
    unsigned int const uGuid = GetOwnerGuid();
    // An actor with no health left keeps its weapon as it is.
    if (!HasActor() || Cmd().GetHealth(uGuid) <= 0.0f)
        return;
    ZT_AnimLayer_SequenceNeighbours& rxN = Cmd();
    // The stow goes to the half whose equipment is master, the client being asked first.
    if (rxN.IsClientEquipmentMaster(uGuid))
    {
        rxN.StowClient(uGuid, bInstant);
        return;
    }
    // An instant holster of a player in multiplayer is applied to the client copy although it is
    // not master, and the server half is then not touched from here.
    if (rxN.IsMultiplayer() && bInstant && rxN.IsPlayerActor(uGuid))
    {
        rxN.StowClient(uGuid, bInstant);
        return;
    }
    // The order matters: the server actor is known to exist before its equipment is asked about.
    if (!rxN.IsServer() || !rxN.HasServerActor(uGuid) || !rxN.IsServerEquipmentMaster(uGuid))
        return;
    // An actor whose brain is in use has the stow registered before the weapon is put away.
    if (!rxN.IsBrainUnused(uGuid))
        rxN.RegisterStow(uGuid);
    rxN.StowServer(uGuid, bInstant);
}

// The instant argument is ignored, as the unstow calls take no such choice. The holstered bit is
// cleared even when the actor is missing or dead, so a later load does not holster the weapon
// again.
void ZT_Animation_Layer_SequenceManager::DrawWeaponFromMarkerPoint(bool)
{
    m_uGameFlags &= ~static_cast<uint32_t>(GAME_FLAG_HOLSTERED);
    unsigned int const uGuid = GetOwnerGuid();
    if (!HasActor() || Cmd().GetHealth(uGuid) <= 0.0f)
        return;
    ZT_AnimLayer_SequenceNeighbours& rxN = Cmd();
    if (rxN.IsClientEquipmentMaster(uGuid))
    {
        rxN.UnstowClient(uGuid);
        return;
    }
    // IgnoresUnstow can veto the draw on the server half; the client path above does not ask it.
    if (rxN.IsServer() && rxN.HasServerActor(uGuid) && rxN.IsServerEquipmentMaster(uGuid) && !rxN.IgnoresUnstow(uGuid))
        rxN.UnstowServer(uGuid);
}

// ---------------------------------------------------------------------------
// Inverse kinematics, flinches, physics.

void ZT_Animation_Layer_SequenceManager::EnableIK()
{
    if (m_pxHandler)
        Cmd().RequestIK(*m_pxHandler, true, false);
    // With the bit cleared, Finish does not request inverse kinematics a second time.
    m_uGameFlags &= ~static_cast<uint32_t>(GAME_FLAG_IK_OFF);
}

void ZT_Animation_Layer_SequenceManager::DisableIK()
{
    if (m_pxHandler)
        Cmd().RequestIK(*m_pxHandler, false, false);
    // This bit is what makes Finish switch inverse kinematics back on, and it is set even without
    // a handler.
    m_uGameFlags |= GAME_FLAG_IK_OFF;
}

void ZT_Animation_Layer_SequenceManager::StopFlinches()
{
    if (!HasActor())
        return;
    unsigned int const uGuid = GetOwnerGuid();
    // The second layer is tried only if the call for the first one returned true.
    if (Cmd().StopFlinches(uGuid, kuFlinchLayerA))
        Cmd().StopFlinches(uGuid, kuFlinchLayerB);
}

ZT_Actor_PhysicsObjectHandler* ZT_Animation_Layer_SequenceManager::GetPhysicsHandler() const
{
    return m_pxHandler ? Cmd().GetPhysicsHandler(GetOwnerGuid()) : nullptr;
}

// Claims the physics under the manager's requester bit; the release must use the same bit. The
// flag makes Finish give control back if the sequence does not do so itself.
void ZT_Animation_Layer_SequenceManager::EnableExternalControlPhysics()
{
    if (m_pxHandler)
        Cmd().SetExternalControl(GetOwnerGuid(), kuPhysicsRequester, true, false);
    m_uGameFlags |= GAME_FLAG_EXTERNAL_CONTROL;
}

void ZT_Animation_Layer_SequenceManager::DisableExternalControlPhysics()
{
    if (m_pxHandler)
        Cmd().SetExternalControl(GetOwnerGuid(), kuPhysicsRequester, false, true);
    m_uGameFlags &= ~static_cast<uint32_t>(GAME_FLAG_EXTERNAL_CONTROL);
}

// ---------------------------------------------------------------------------
// Stance, aiming, the world.

void ZT_Animation_Layer_SequenceManager::SetStance(int iStance)
{
    if (!HasActor())
        return;
    unsigned int const uGuid = GetOwnerGuid();
    // The client actor gets the stance first and its property cache is refreshed after it. The
    // server half follows only on a server and only when the actor's brain is in use.
    Cmd().SetStance(uGuid, iStance, kfStanceTimer);
    Cmd().RefreshPropertyCache(uGuid);
    if (Cmd().IsServer() && Cmd().HasServerActor(uGuid) && !Cmd().IsBrainUnused(uGuid))
        Cmd().SetServerStance(uGuid, iStance);
}

void ZT_Animation_Layer_SequenceManager::SetAimingState(int iAimingState)
{
    // Unlike the stance, the aiming state has no client part: away from a server this does
    // nothing.
    if (!Cmd().IsServer() || !HasActor())
        return;
    unsigned int const uGuid = GetOwnerGuid();
    Cmd().RefreshPropertyCache(uGuid);
    if (!Cmd().HasServerActor(uGuid))
        return;
    // State 0 asks an actor with a brain in use to stop firing before the new state is set; other
    // states skip this.
    if (iAimingState == 0 && !Cmd().IsBrainUnused(uGuid))
        Cmd().RequestStopFiring(uGuid);
    Cmd().SetServerAimingState(uGuid, iAimingState);
}

void ZT_Animation_Layer_SequenceManager::SetContainerState(ZT_Animation_Layer_CmdData_SetContainerState const& rxRecord)
{
    unsigned int uContainer = 0;
    // The record names a property of the owner, not the container itself; the property's value is
    // the container's guid. If the owner has no such property, nothing changes.
    if (Cmd().GetGuidProperty(GetOwnerGuid(), rxRecord.m_uPropertyHash, uContainer))
        Cmd().SetContainerState(uContainer, rxRecord.m_uContainerState);
}

void ZT_Animation_Layer_SequenceManager::ActivateSearchlight()
{
    if (HasActor())
        Cmd().UnpauseSearchlight(GetOwnerGuid());
}
