/*
 * Supplies the start, end and save steps that families of actor moves share, each built round the
 * matching ZT_Move call. A generic start reads its record, settles animation, cover and aim, and
 * only then runs the base start; its finish and abort run the base first and then reset the cover
 * override. An indicated move brackets its run with a start and an end call to ZT_Move_Neighbours,
 * both made for the local player alone. The ladder bases share one helper, which also runs after a
 * teleport.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Bases.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// ---------------------------------------------------------------- generic

ZT_Generic_Move::ZT_Generic_Move(ZT_Actor_Movement_System& rxSystem, unsigned int uMoveID) : ZT_Move(rxSystem, uMoveID)
{
    SetMoveFlags(kuFlagConstructed | kuFlagMayEndEarly);
}

// The checks on the record come first, so a bad one returns false before the actor's state is
// interrupted or its cover and aim are touched. A parameters hash of 0 is accepted and skips the
// placement step.
bool ZT_Generic_Move::Start(Tolva_Message const* pxMessage, bool bKeepCover)
{
    ZT_Msg_MoveStart xStart;
    if (!GetTamberMoveStartData(pxMessage, xStart) || !SetAnimHashIDFromBlueprint(xStart.m_uAnimationParameterHash))
        return false;
    if (xStart.m_uParametersBlueprintHash && !SetMoveParamsFromBlueprint(&xStart))
        return false;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (pxActor)
    {
        if (!xStart.m_ucKeepWeapon)
            ZT_Move_Neighbours::Get().InterruptStateIfAbortable(*pxActor);
        if (!bKeepCover && pxActor->IsInCover(false))
            SetCoverStateOverride(COVER_STATE_NONE);
    }
    AddMoveFlags(kuFlagSolverOff);
    // Aiming away from the facing: the move aims along the reverse of its
    // start direction.
    if (pxActor && pxActor->GetAimDirection().Dot(pxActor->GetCurrentOrientation().GetColumn(2)) < 0.0f)
    {
        // Facing (0, 0, 1) while aiming along (0.6, 0, -0.8) gives a dot product of -0.8 and lands
        // here; an aim exactly side-on gives 0 and takes the other branch.
        SetTargetAimDirection(xStart.m_xDirection * -1.0f);
        SetAimDirectionUsage(2);
    }
    else
        SetAimDirectionUsage(1);
    return ZT_Move::Start(pxMessage);
}

void ZT_Generic_Move::MakeCleanFinish()
{
    // A dead actor keeps whatever override it had.
    if (GetActorHealth() > 0.0f)
        SetCoverStateOverride(COVER_STATE_NONE);
}

void ZT_Generic_Move::Abort()
{
    ZT_Move::Abort();
    MakeCleanFinish();
}

void ZT_Generic_Move::Finish()
{
    ZT_Move::Finish();
    MakeCleanFinish();
}

void ZT_Generic_Move::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuGenericRecordVersion;
    ZT_Move::WriteToChunkStream(rxStream);
}

bool ZT_Generic_Move::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!rxStream.ReadWhole(uVersion))
    {
        Tolva_CommandConsole::Printf("Moves: %s record cut short", GetName());
        return false;
    }
    // An unknown version is refused before the base record is read, because the layout behind it
    // is not known.
    if (uVersion != kuGenericRecordVersion && uVersion != kuGenericOldRecordVersion)
    {
        Tolva_CommandConsole::Printf("Moves: %s record version %u not read", GetName(), uVersion);
        return false;
    }
    if (!ZT_Move::ReadFromChunkStream(rxStream))
        return false;
    unsigned char ucSkipped = 0;
    // Version 1 has to consume its extra byte, or the next reader of the stream would start one
    // byte early. For version 2 the test stops at the comparison and reads nothing more.
    if (uVersion == kuGenericOldRecordVersion && !rxStream.ReadWhole(ucSkipped))
    {
        Tolva_CommandConsole::Printf("Moves: %s record cut short", GetName());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- indicated

bool ZT_Indicated_Move::Start(Tolva_Message const* pxMessage)
{
    StartIndication();
    return ZT_Move::Start(pxMessage);
}

void ZT_Indicated_Move::Abort()
{
    EndIndication();
    ZT_Move::Abort();
}

void ZT_Indicated_Move::Finish()
{
    EndIndication();
    ZT_Move::Finish();
}

float ZT_Indicated_Move::GetDuration() const
{
    return GetLoadedAnimationDuration();
}

void ZT_Indicated_Move::StartIndication()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    // EndIndication makes the same test and passes the same action type, so a start and its end
    // match up.
    if (pxActor && pxActor->IsLocalPlayer())
        ZT_Move_Neighbours::Get().StartIndicatedAction(*pxActor, GetIndicatedActionType(), GetDuration(), GetBlueprintHash());
}

void ZT_Indicated_Move::EndIndication()
{
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (pxActor && pxActor->IsLocalPlayer())
        ZT_Move_Neighbours::Get().EndIndicatedAction(*pxActor, GetIndicatedActionType());
}

unsigned int ZT_Move_ResuscitationBase::GetBlueprintHash() const
{
    return Tolva_GetHashID("Resuscitate");
}

void ZT_Move_ResuscitationBase::FinishInChain()
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    ZT_MoveData_Animation* const pxAnimation = GetMoveAnimation();
    if (pxActor && pxAnimation && !GetNextMove() && !pxActor->IsIncapacitated() && !HasMoveFlag(kuFlagLadderStarted) &&
        (pxActor->GetStateFlags() & ZT_ClientEntity_Actor::kuStateWeaponStowed))
    {
        pxAnimation->StopLoopedAnims();
        EnsureAnimationFinishes(false);
    }
    // Calling ZT_Move::Finish directly goes past ZT_Indicated_Move::Finish, whose EndIndication
    // would take the action off the HUD between two moves of the chain.
    ZT_Move::Finish();
}

// ---------------------------------------------------------------- ladders

namespace ZT_Move_Bases_Local
{
namespace
{
// Both ladder bases call this because they derive from different parents. Physics control is given
// back even when there is no actor.
void StandAndHandBack(ZT_Move& rxMove)
{
    if (ZT_ClientEntity_Actor* const pxActor = rxMove.GetActor())
        pxActor->SetStance(ZT_ACTORSTANCE_STANDING, true);
    rxMove.DeactivateExternalControlPhysics();
}
} // namespace
} // namespace ZT_Move_Bases_Local

void ZT_Move_Ladder_Base::DoCleanUp()
{
    ZT_Move_Bases_Local::StandAndHandBack(*this);
}

void ZT_Move_Ladder_Base::OnTeleportByStaticMessage()
{
    ZT_Move::OnTeleportByStaticMessage();
    DoCleanUp();
}

void ZT_Move_Ladder_Generic_Base::DoCleanUp()
{
    ZT_Move_Bases_Local::StandAndHandBack(*this);
}

void ZT_Move_Ladder_Generic_Base::OnTeleportByStaticMessage()
{
    ZT_Generic_Move::OnTeleportByStaticMessage();
    DoCleanUp();
}
