/*
 * Tells whether a guid belongs to a player and passes an actor's requests on to whichever move is
 * running. The two control queries work from guids alone and read the settings, the player infos
 * and the entity tables, not this system's own actor. The other calls fetch the current move
 * afresh each time, so nothing here holds a move that may have ended.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"

ZT_Actor_Movement_System::ZT_Actor_Movement_System(ZT_ClientEntity_Actor* pxActor, Tolva_ClientEntity_PhysicalObject* pxOwner)
    : Tolva_Movement_System(pxOwner), m_pxActor(pxActor)
{
    // Read once at construction: a later change of s_bIsServer does not reach a system that
    // already exists.
    SetSendChainCompleteMessages(ZT_Settings::s_bIsServer);
}

bool ZT_Actor_Movement_System::IsControlledByLocalPlayer(unsigned int uGuid) const
{
    if (ZT_Game_Core::IsLocalPlayer(uGuid))
        return true;
    // Server entities are looked up only where the server runs; elsewhere the local player test
    // alone decides.
    if (!ZT_Settings::s_bIsServer)
        return false;
    ZT_ServerEntity_PhysicalObject const* const pxServer = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    return pxServer && pxServer->IsAIActor();
}

bool ZT_Actor_Movement_System::IsControlledByAnyPlayer(unsigned int uGuid) const
{
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_PlayerInfo const* const pxInfo = xIt.GetCurrent();
        // The controlled guid is tested before the info's own, and the first match settles the
        // answer: an AI actor, or a guid without a client actor, gives false and no later info is
        // looked at.
        if (pxInfo->GetPuppetGuid() == uGuid)
        {
            ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
            return pxActor && !pxActor->IsAIActor();
        }
        if (pxInfo->GetGuid() == uGuid)
            return true;
    }
    return false;
}

ZT_Move* ZT_Actor_Movement_System::GetCurrentActorMove() const
{
    // The cast is unchecked, so only ZT_Move objects may be registered with this system.
    return static_cast<ZT_Move*>(GetCurrentMove());
}

void ZT_Actor_Movement_System::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation)
{
    if (ZT_Move* const pxMove = GetCurrentActorMove())
        pxMove->TeleportTo(xPosition, xOrientation);
}

void ZT_Actor_Movement_System::OnTeleportByStaticMessage()
{
    if (ZT_Move* const pxMove = GetCurrentActorMove())
        pxMove->OnTeleportByStaticMessage();
}

bool ZT_Actor_Movement_System::GetForcedMovementInput(Tolva_Vector_3& rxDirection, unsigned int& ruSpeed) const
{
    ZT_Move const* const pxMove = GetCurrentActorMove();
    // Without a move both out values stay as the caller left them.
    return pxMove && pxMove->GetForcedMovementInput(rxDirection, ruSpeed);
}

void ZT_Actor_Movement_System::HandleAnimFlags(uint64_t uFlags)
{
    if (ZT_Move* const pxMove = GetCurrentActorMove())
        pxMove->HandleAnimFlags(uFlags);
}

bool ZT_Actor_Movement_System::ShouldResetBlendedMovementTimer() const
{
    ZT_Move const* const pxMove = GetCurrentActorMove();
    return pxMove && pxMove->HasMoveFlag(ZT_Move::kuFlagResetBlendedMovementTimer);
}

void ZT_Actor_Movement_System::RequestMoveFinish()
{
    // This only leaves a mark. ZT_Move::UpdateStates acts on it later, and only for a move that
    // has kuFlagMayEndEarly.
    if (ZT_Move* const pxMove = GetCurrentActorMove())
        pxMove->AddMoveFlags(ZT_Move::kuFlagFinishRequested);
}
