// The behaviours of the members that start on the actor's state flags or
// read a start data block of their own: resuscitation, the tank commander's
// emerge and unemerge, the vehicle seat exits and the deaths in a vehicle
// (ZT_Move_Members.h).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cstring>

namespace ZT_Move_StateMoves_Local
{
namespace
{
constexpr unsigned int kuResuscitating = ZT_ClientEntity_Actor::kuStateResuscitatingAlly;
constexpr unsigned int kuRevived = ZT_ClientEntity_Actor::kuStateMessageBit19;

bool IsResuscitating(ZT_Move const& rxMove)
{
    return rxMove.ActorHasStateFlags(kuResuscitating) && !rxMove.ActorHasStateFlags(kuRevived);
}

// The u32 at an offset of a start data block of at least uBytes.
bool ReadBlockWord(Tolva_Move::StartData const& rxData, unsigned int uBytes, unsigned int uOffset, unsigned int& ruOut)
{
    if (!rxData.m_pData || rxData.m_uSize < uBytes)
        return false;
    std::memcpy(&ruOut, static_cast<unsigned char const*>(rxData.m_pData) + uOffset, 4);
    return true;
}
} // namespace
} // namespace ZT_Move_StateMoves_Local

// ---------------------------------------------------------------- resuscitation

bool ZT_Move_ResuscitationStart::Start(Tolva_Message const* pxMessage)
{
    if (!SetAnimHashIDFromBlueprint(Tolva_GetHashID("Animation")))
        return false;
    GetRecord().SetBool(0, false);
    if (!ZT_Move_ResuscitationBase::Start(pxMessage))
        return false;
    ZT_ClientEntity_Actor* const pxActor = GetActor();
    if (pxActor && !pxActor->IsLocalPlayer())
        pxActor->SetResuscitating(true);
    return true;
}

bool ZT_Move_ResuscitationStart::HasFinished() const
{
    return !ZT_Move_StateMoves_Local::IsResuscitating(*this) || ZT_Move_ResuscitationBase::HasFinished();
}

bool ZT_Move_ResuscitationLoop::ShouldStart() const
{
    return ZT_Move_StateMoves_Local::IsResuscitating(*this);
}

bool ZT_Move_ResuscitationLoop::Start(Tolva_Message const* pxMessage)
{
    if (!SetAnimHashIDFromBlueprint(Tolva_GetHashID("Animation")))
        return false;
    GetRecord().SetBool(0, false);
    // The indication the chain's start began goes on.
    return ZT_Move::Start(pxMessage);
}

bool ZT_Move_ResuscitationLoop::HasFinished() const
{
    return !ZT_Move_StateMoves_Local::IsResuscitating(*this) || ZT_Move_ResuscitationBase::HasFinished();
}

bool ZT_Move_ResuscitationEnd::ShouldStart() const
{
    return ActorHasStateFlags(ZT_Move_StateMoves_Local::kuRevived);
}

bool ZT_Move_ResuscitationEnd::Start(Tolva_Message const* pxMessage)
{
    if (!SetAnimHashIDFromBlueprint(Tolva_GetHashID("Animation")))
        return false;
    ClearActorStateFlags(ZT_Move_StateMoves_Local::kuRevived);
    return ZT_Move::Start(pxMessage);
}

// ---------------------------------------------------------------- tank commander

bool ZT_Move_TankCommanderEmerge::Start(Tolva_Message const* pxMessage)
{
    ClearActorStateFlags(kuStartStateFlag);
    return ZT_Move_InventoryFlagsHandler::Start(pxMessage);
}

bool ZT_Move_TankCommanderUnemerge::Start(Tolva_Message const* pxMessage)
{
    ClearActorStateFlags(kuStartStateFlag);
    return ZT_Move::Start(pxMessage);
}

// ---------------------------------------------------------------- deaths in a vehicle

bool ZT_Move_VehicleDeath::Start(Tolva_Message const* pxMessage)
{
    using ZT_Move_StateMoves_Local::ReadBlockWord;
    StartData const xData = GetMessageData(pxMessage);
    unsigned int uAnimation = 0;
    unsigned int uIdle = 0;
    if (!ReadBlockWord(xData, kuDataBytes, 60, uAnimation) || !ReadBlockWord(xData, kuDataBytes, 64, uIdle))
        return false;
    SetAnimHash(uAnimation);
    if (auto* const pxIdle = static_cast<ZT_Move_VehicleDeathIdle*>(GetSystem().GetMove(ZT_Move_VehicleDeathIdle::kuMoveID)))
        pxIdle->SetIdleAnimation(uIdle);
    return ZT_Move::Start(pxMessage);
}

bool ZT_Move_VehicleDeathIdle::Start(Tolva_Message const* pxMessage)
{
    SetAnimHash(GetIdleAnimation());
    return ZT_Move::Start(pxMessage);
}

bool ZT_Move_VehicleDeathIdleFromCheckPoint::Start(Tolva_Message const* pxMessage)
{
    unsigned int uAnimation = 0;
    if (!ZT_Move_StateMoves_Local::ReadBlockWord(GetMessageData(pxMessage), kuDataBytes, 60, uAnimation))
        return false;
    SetAnimHash(uAnimation);
    return ZT_Move::Start(pxMessage);
}

bool ZT_Move_VehicleDeathSpecial::Start(Tolva_Message const* pxMessage)
{
    unsigned int uAnimation = 0;
    if (!ZT_Move_StateMoves_Local::ReadBlockWord(GetMessageData(pxMessage), kuDataBytes, 60, uAnimation))
        return false;
    SetAnimHash(uAnimation);
    return ZT_Move::Start(pxMessage);
}

void ZT_Move_VehicleDeathSpecial::Finish()
{
    ZT_Move::Finish();
    if (ZT_ClientEntity_Actor* const pxActor = GetActor())
        pxActor->MakeRagdoll(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 0.0f));
}
