// The behaviours of the turret members (ZT_Move_Members.h): the pre-mount's
// link to the turret and its mount request.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"

namespace ZT_Move_TurretMoves_Local
{
namespace
{
constexpr unsigned int kuNoGuid = 999;

// The side that drives the actor (the local player, or the server's AI)
// talks to the turret; the others only follow.
bool IsControllingSide(ZT_Move const& rxMove, ZT_ClientEntity_Actor const& rxActor)
{
    return rxMove.GetSystem().IsControlledByLocalPlayer(rxActor.GetGuid());
}
} // namespace
} // namespace ZT_Move_TurretMoves_Local

// ---------------------------------------------------------------- pre-mount

bool ZT_Move_PreMount::Start(Tolva_Message const* pxMessage)
{
    using namespace ZT_Move_TurretMoves_Local;
    ZT_Msg_MoveStart xStart;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (!pxActor || !GetTamberMoveStartData(pxMessage, xStart))
        return false;
    ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(xStart.m_uOtherGuid);
    unsigned int const uActor = pxActor->GetGuid();
    if (!pxTurret || (pxTurret->GetOccupierGuid() != kuNoGuid && pxTurret->GetOccupierGuid() != uActor))
        return false;
    if (!ZT_Move::Start(pxMessage))
        return false;
    GetRecord().SetU32(0, xStart.m_uOtherGuid);
    m_bSequenceCancelled = false;
    pxActor->SetTurretToMount(xStart.m_uOtherGuid);
    if (IsControllingSide(*this, *pxActor))
        pxTurret->RequestMountGuid(uActor);
    return true;
}

Tolva_Move* ZT_Move_PreMount::Update()
{
    // The link cleared (a refused mount, the turret letting go): the
    // actor's sequence is cancelled, once.
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (pxActor && !m_bSequenceCancelled && pxActor->GetTurretToMount() != GetTurretGuid())
    {
        m_bSequenceCancelled = true;
        ZT_Move_Neighbours::Get().CancelSequence(*pxActor);
    }
    return ZT_Move::Update();
}

bool ZT_Move_PreMount::HasFinished() const
{
    ZT_ClientEntity_Actor const* const pxActor = GetActor();
    ZT_ClientEntity_Turret const* const pxTurret = ZT_ClientEntity_Turret::Find(GetTurretGuid());
    return pxActor && pxTurret && pxTurret->GetOccupierGuid() == pxActor->GetGuid();
}

void ZT_Move_PreMount::Abort()
{
    using namespace ZT_Move_TurretMoves_Local;
    ZT_Move::Abort();
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
    {
        if (IsControllingSide(*this, *pxActor))
            if (ZT_ClientEntity_Turret* const pxTurret = ZT_ClientEntity_Turret::Find(GetTurretGuid()))
                pxTurret->RequestDismountGuid(pxActor->GetGuid());
        pxActor->SetTurretToMount(kuNoGuid);
        if (pxActor->IsLocalPlayer())
            pxActor->RequestCameraType(0);
    }
    SetFlag(kuFlagFinished, true);
}
