// The server's shot pose (its owner's client half's), the camera a player's copy
// aims with, the probe that turns an unaimed shot onto what the camera looks
// at and the muzzle on the item's percept (see ZT_Equipment_Neighbours), and
// the actor's stance, speed and heart rate its firearm's spread reads.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

// The pose comes from one of two sources, tried in order: the equipment system of the owner's
// client half, then the owning server actor's position and aim. On false the three references
// still hold what the caller put in them, so the caller's own values stand.
bool ZT_Equipment_Neighbours::ServerShotPose(ZT_Equipment_System const& rxSystem, unsigned int uMarker, unsigned int uMarker2,
                                             bool bFromCamera, Tolva_Vector_3& rxShotOrigin, Tolva_Vector_3& rxPathOrigin,
                                             Tolva_Vector_3& rxDirection) const
{
    ZT_ClientEntity_PhysicalObject const* const pxClient = ZT_ClientEntity_PhysicalObject::Find(rxSystem.GetOwnerGuid());
    ZT_Equipment_System const* const pxHands = pxClient ? pxClient->GetEquipment(rxSystem.GetIndex()).GetSystem() : nullptr;
    // A system that is itself the client half's is not asked for its own pose; it goes on to the
    // server owner below.
    if (pxHands && pxHands != &rxSystem)
    {
        // Another machine's player aims with its own camera, not this one's.
        pxHands->GetShotAndPathOriginsAndOrientations(uMarker, uMarker2, rxShotOrigin, rxPathOrigin, rxDirection,
                                                      bFromCamera && pxHands->IsMaster());
        return true;
    }
    // No client half here (a dedicated server): an actor shoots from its
    // approximate eyes along its aim, not from the caller's placeholder
    // high above the world.
    ZT_ServerEntity_PhysicalObject const* pxOwner = rxSystem.GetServerOwner();
    // The class identifier has to match before the static_cast below, which checks nothing itself.
    if (!pxOwner || pxOwner->GetClassID() != ZT_ServerEntity_Actor::kusClassID)
        return false;
    ZT_ServerEntity_Actor const& rxActor = static_cast<ZT_ServerEntity_Actor const&>(*pxOwner);
    Tolva_Vector_3 xAim = rxActor.GetAimDirection(0);
    // A near-zero aim has no direction to normalise. The test is on the squared length, so 1e-12
    // stands for a length of 1e-6.
    if (xAim.Dot(xAim) <= 1e-12f)
        return false;
    xAim.Normalise();
    rxShotOrigin = rxActor.GetPosition();
    // The eyes call works on the actor's position already stored in rxShotOrigin, and the path
    // origin is copied only after it, so both origins are the same point.
    ZT_ClientEntity_Actor::GetApproximateEyesPosition(nullptr, rxActor.GetOrientation(), rxShotOrigin);
    rxPathOrigin = rxShotOrigin;
    rxDirection = xAim;
    return true;
}

void ZT_Equipment_Neighbours::OwnerClientForward(ZT_Equipment_System const& rxSystem, Tolva_Vector_3& rxForward) const
{
    // Without a client actor for the owner, rxForward keeps the caller's value; nothing tells the
    // caller so.
    if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(rxSystem.GetOwnerGuid()))
        rxForward = pxActor->GetCurrentOrientation().GetColumn(2);
}

bool ZT_Equipment_Neighbours::ProbeLineOfSight(ZT_Equipment_System const& rxSystem, Tolva_Vector_3 const& rxFrom,
                                               Tolva_Vector_3 const& rxDirection, float fLength, float& rfDistance) const
{
    // Written as a negated comparison so that a length that is not a number is refused along with
    // zero and negative ones.
    if (!(fLength > 0.0f))
        return false;
    Tolva_LOS_InputData xRay;
    xRay.Initialise(rxFrom, rxDirection, rxSystem.GetOwnerGuid(), fLength);
    xRay.uFlags = kuShotProbeFlags;
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xRay, &xHit);
    // Only a hit strictly nearer than the ray's end counts: with a length of 100, a distance of
    // 99.5 answers true and 100 answers false. rfDistance is written only on a hit.
    if (!(xHit.fHitDistance < fLength))
        return false;
    rfDistance = xHit.fHitDistance;
    return true;
}

bool ZT_Equipment_Neighbours::MarkerOnPercept(ZT_ActiveItem const& rxItem, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                              Tolva_Quat& rxOrientation) const
{
    ZT_ActiveItem_Percept const* const pxPercept = rxItem.GetPercept();
    Tolva_Matrix_3x3 xOrientation;
    // The null test must stay first, as the marker call goes through the pointer. The matrix is
    // converted to a quaternion only when the marker was found.
    if (!pxPercept || !pxPercept->GetMarkerLocationFromAttachment(uMarker, uMarker, rxPosition, xOrientation))
        return false;
    rxOrientation = Tolva_Quat(xOrientation);
    return true;
}

bool ZT_Equipment_Neighbours::CameraPose(Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxForward) const
{
    // The index is tested before the current camera is fetched, so without a camera neither output
    // is written.
    if (Tolva_Camera::GetCameraIndex() == Tolva_Camera::kuNoCamera)
        return false;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    rxPosition = rxCamera.m_xPosition;
    rxCamera.GetForwardVector(rxForward, false);
    return true;
}

bool ZT_Equipment_System::GetOwnerStanceAndSpeed(unsigned int& ruStance, unsigned int& ruSpeed) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(GetOwnerGuid());
    // Both values are written or neither is; a caller must not read them after false.
    if (!pxActor)
        return false;
    ruStance = pxActor->GetStance();
    ruSpeed = pxActor->GetMovementSpeed();
    return true;
}

bool ZT_Equipment_System::GetOwnerHeartRate(float& rfRate, float& rfResting, float& rfLargest) const
{
    ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(GetOwnerGuid());
    // A missing actor and an actor without a handler both end as a null handler, so one test
    // covers the two.
    ZT_Actor_HeartRateHandler const* pxHeart = pxActor ? pxActor->GetHeartRateHandler() : nullptr;
    if (!pxHeart)
        return false;
    rfRate = pxHeart->GetHeartRate();
    rfResting = pxHeart->GetRestingRate();
    // The value handed out as the largest rate is the handler's spread rate.
    rfLargest = pxHeart->GetSpreadRate();
    return true;
}
