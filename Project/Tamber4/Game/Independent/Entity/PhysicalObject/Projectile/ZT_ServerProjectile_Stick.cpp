// A generic projectile sticking to what it hit: the entity's blueprint may
// forbid it; otherwise a short ray along the way it came (else towards the
// entity) finds the surface, and the projectile is linked there in the
// entity's frame (a game container's: the frame of its part hit), on an
// actor at the bone that ray met.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_ClientFunctors.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Projectile_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_ServerProjectile_Stick_Local
{
// The hit entity's blueprint switch that keeps projectiles off it.
constexpr unsigned int kuParamNoStick = 0x631A7FBEu;
// How far behind the projectile the ray starts, how far it reaches, and how
// far short of the surface the projectile rests.
constexpr float kfRayBack = 0.1f, kfRayLength = 1.0f, kfRestShort = 0.1f;
// The flags the ray adds to the line-of-sight request.
constexpr unsigned int kuRayFlags = 0x0C;
// What is not a container has no part.
constexpr unsigned int kuNoPart = 0xFFFFFFFFu;
} // namespace ZT_ServerProjectile_Stick_Local

float ZT_Projectile_Neighbours::CastEntityRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength,
                                              unsigned int uIgnoreGuid, int& riBone) const
{
    Tolva_LOS_InputData xRay;
    xRay.Initialise(xFrom, xDirection, uIgnoreGuid, fLength);
    xRay.uFlags |= ZT_ServerProjectile_Stick_Local::kuRayFlags;
    // An animated model answers the bone it met as the hit's first part.
    ZT_Ballistics_DetailedLOSTest xHit;
    Tolva_LOS::TestAgainstEntities(&xRay, &xHit);
    bool const bHit = xHit.uHitGuid != 0 && xHit.fHitDistance < fLength;
    riBone = bHit ? xHit.aiPartIndex[0] : -1;
    return bHit ? xHit.fHitDistance : fLength;
}

int ZT_ServerProjectile_GenericProjectile::StickToHitEntity(ZT_ServerEntity_PhysicalObject const& rxHit)
{
    using namespace ZT_ServerProjectile_Stick_Local;
    Tolva_Blueprint const* const pxBlueprint = rxHit.GetBlueprint();
    if (pxBlueprint && pxBlueprint->GetParameterAsBool(kuParamNoStick, false))
        return -1;
    return StickAlongRay(rxHit.GetGuid(), rxHit.GetPosition(), rxHit.GetPosition(), rxHit.GetOrientation(), kuNoPart,
                         rxHit.GetClassID() == ZT_ServerEntity_Actor::kusClassID);
}

int ZT_ServerProjectile_GenericProjectile::StickToHitContainer(ZT_ClientEntity_Container const& rxHit, int iRigidBodyHandle)
{
    using namespace ZT_ServerProjectile_Stick_Local;
    int const iPart = ZT_Projectile_Neighbours::Get().FindContainerPart(rxHit.GetGuid(), iRigidBodyHandle);
    Tolva_ClientContainerInstance* pxPart = iPart >= 0 ? rxHit.FindFromUniqueID(static_cast<unsigned int>(iPart)) : nullptr;
    if (Tolva_ClientContainerInstance_Collection* const pxCollection = pxPart ? pxPart->GetParentCollection() : nullptr)
    {
        ZT_Container_ClientFunctor_FindContainerTypeBlueprint xType;
        pxCollection->TraverseWith(xType);
        Tolva_Blueprint const* const pxBlueprint =
            xType.m_bFound ? Tolva_Blueprint_System::GetBlueprintByHashID(xType.kuType, xType.m_uHash) : nullptr;
        if (pxBlueprint && pxBlueprint->GetParameterAsBool(kuParamNoStick, false))
            return -1;
        // An attachment base's body is not what shows: the nearest visible
        // mesh is stuck to instead.
        if (pxPart->GetClassification() == Tolva_ContainerClass::kuMesh &&
            pxPart->HasFlag(Tolva_ClientContainerInstance::kuFlagAttachmentBase))
        {
            ZT_Container_ClientFunctor_FindNearestVisibleMeshContainer xNearest(GetPosition());
            pxCollection->TraverseWith(xNearest);
            if (Tolva_ClientContainerInstance* const pxNearest = rxHit.FindFromUniqueID(xNearest.m_uBestID))
                pxPart = pxNearest;
        }
    }
    if (!pxPart)
        return StickAlongRay(rxHit.GetGuid(), rxHit.GetCurrentPosition(), rxHit.GetCurrentPosition(), rxHit.GetCurrentOrientation(),
                             kuNoPart, false);
    return StickAlongRay(rxHit.GetGuid(), pxPart->GetPosition(), pxPart->GetPosition(), pxPart->GetOrientation(), pxPart->GetUniqueID(),
                         false);
}

int ZT_ServerProjectile_GenericProjectile::StickAlongRay(unsigned int uGuid, Tolva_Vector_3 const& xTowards,
                                                         Tolva_Vector_3 const& xParentPosition,
                                                         Tolva_Matrix_3x3 const& xParentOrientation, unsigned int uContainerPart,
                                                         bool bBones)
{
    using namespace ZT_ServerProjectile_Stick_Local;
    ZT_Projectile_Neighbours const& rxNeighbours = ZT_Projectile_Neighbours::Get();
    Tolva_Vector_3 xWay = m_xPreviousVelocity.GetNormalised();
    Tolva_Vector_3 const xStart = GetPosition() - xWay * kfRayBack;
    int iBone = -1;
    float fAlong = rxNeighbours.CastEntityRay(xStart, xWay, kfRayLength, GetGuid(), iBone);
    if (!(fAlong < kfRayLength))
    {
        xWay = (xTowards - xStart).GetNormalised();
        fAlong = rxNeighbours.CastEntityRay(xStart, xWay, kfRayLength, GetGuid(), iBone);
    }
    if (!bBones || iBone < 0)
        iBone = 0;
    Tolva_Vector_3 const xPoint = xStart + xWay * (fAlong - kfRestShort);
    StickToEntity(uGuid, xParentOrientation.TransformByTranspose(xPoint - xParentPosition),
                  Tolva_Quat(xParentOrientation.GetTranspose() * GetOrientation()), iBone, uContainerPart);
    return iBone;
}

void ZT_ServerProjectile_GenericProjectile::StickToEntity(unsigned int uGuid, Tolva_Vector_3 const& xLocalPosition,
                                                          Tolva_Quat const& xLocalOrientation, int iBone, unsigned int uContainerPart)
{
    if (!LinkToParent(uGuid, xLocalPosition, xLocalOrientation, static_cast<unsigned int>(iBone < 0 ? 0 : iBone), uContainerPart))
        return;
    if (Tolva_Physics_Object* pxBody = GetPhysicsObject())
    {
        pxBody->Sleep();
        pxBody->SetIgnore(false);
    }
    m_bStuck = true;
    // Stuck in another player, it no longer takes part in the physics there.
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    if (pxActor && pxActor->IsPlayer() && !ZT_Settings::s_bIsSinglePlayer)
        SetIgnoreForPhysicsFlag(true);
}
