/*
 * Each set flag bit is mapped to an event type, which is a parameter name in the object's own
 * blueprint; the hash stored there leads to a second blueprint that lists the effects to start.
 * TriggerEventsFromFlags feeds TriggerEventFromFlag bit by bit, and RaiseEventForObject does the
 * lookups and starts the effects, handing contacts to RegisterContact. Engine calls for effects,
 * probes, camera and markers go through the installed neighbours object, while actors and
 * blueprints are looked up directly. The shared state is that installed pointer and two counters,
 * with no locking around either.
 */
#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

namespace ZT_AnimationEvent_System_Local
{
namespace
{
// Indexed by flag number; zero means the flag has no event. Slots 0 and 1 stay zero because the
// foot table answers those flags first. The entries in use are 2 to 5, 16, 17 and 28.
constexpr unsigned int kauGeneral[32] = {0, 0, 0x18E7614Cu, 0x3E3C42F5u, 0x7FEFF434u, 0x802A3883u, 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0xC4851A1Cu, 0xFE12F13Fu, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0xA3441B6Fu, 0, 0, 0};
constexpr unsigned int kauHand[2] = {0xD552EE02u, 0xF1B82CEBu}; // flags 2 and 3, state 0
constexpr unsigned int kuStanceProne = 1;
constexpr unsigned int kuStanceCrouch = 0;
// The probe: straight down (the engine's up is -y), from 0.1 m above.
constexpr float kfProbeLength = 1.0f;
constexpr float kfProbeBack = 0.1f;
constexpr unsigned int kuLOSFlagLadder = 4;

// Borrowed, never deleted here: an installed object must stay alive until another, or null, is
// installed. Null selects the built-in default.
ZT_AnimationEvent_Neighbours* s_pxInstalled = nullptr;
unsigned int s_uFootfallsRaised = 0;
unsigned int s_uEventsRaised = 0;

// The result of one probe. Point, normal and material mean something only when bHit is true.
struct Contact
{
    bool bHit = false;
    Tolva_Vector_3 xPoint;
    Tolva_Vector_3 xNormal;
    unsigned int uMaterial = 0;
};

Contact Probe(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, unsigned int uOwner, unsigned int uFlags)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxStart, rxDirection, uOwner, kfProbeLength);
    xQuery.uFlags = uFlags;
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(kfProbeLength);
    ZT_AnimationEvent_Neighbours::Get().TestAgainstEnvironment(xQuery, xAnswer);
    Contact xContact;
    // The limit was set to the probe length before the test, so only a distance strictly below 1.0
    // counts as a hit. The negated form also turns a NaN distance into a miss.
    if (!(xAnswer.fHitDistance < kfProbeLength))
        return xContact;
    xContact.bHit = true;
    // The reported point stops at three quarters of the hit distance, on the near side of the
    // surface: a hit at 0.4 m gives a point 0.3 m along the ray, 0.1 m short of it.
    xContact.xPoint = rxStart + rxDirection * (0.75f * xAnswer.fHitDistance);
    xContact.xNormal = xAnswer.normal;
    xContact.uMaterial = xAnswer.uSurfaceID;
    return xContact;
}
} // namespace
} // namespace ZT_AnimationEvent_System_Local

// ---- neighbours -------------------------------------------------------------------

void ZT_AnimationEvent_Neighbours::Install(ZT_AnimationEvent_Neighbours* pxNeighbours)
{
    ZT_AnimationEvent_System_Local::s_pxInstalled = pxNeighbours;
}

ZT_AnimationEvent_Neighbours& ZT_AnimationEvent_Neighbours::Get()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid when nothing is installed.
    static ZT_AnimationEvent_Neighbours s_xDefault;
    return ZT_AnimationEvent_System_Local::s_pxInstalled ? *ZT_AnimationEvent_System_Local::s_pxInstalled : s_xDefault;
}

void ZT_AnimationEvent_Neighbours::CreateParticleEffect(unsigned int uEffect, Tolva_Vector_3 const& rxPosition,
                                                        Tolva_Matrix_3x3 const& rxOrientation)
{
    constexpr uint16_t kusPriority = 15;
    constexpr unsigned int kuNoOwner = 999;
    Tolva_PFX_EffectHost::Get().Create(rxPosition, rxOrientation, uEffect, nullptr, kusPriority, kuNoOwner, nullptr);
}

void ZT_AnimationEvent_Neighbours::StartShake(unsigned int uShake, Tolva_Vector_3 const& rxPosition)
{
    Tolva_Shake_System::StartShake(uShake, rxPosition);
}

void ZT_AnimationEvent_Neighbours::TestAgainstEnvironment(Tolva_LOS_InputData const& rxQuery, Tolva_LOS_OutputData& rxAnswer)
{
    Tolva_LOS::TestAgainstEnvironment(&rxQuery, &rxAnswer);
}

Tolva_Vector_3 ZT_AnimationEvent_Neighbours::GetCameraPosition() { return Tolva_Camera::GetCurrentCamera().m_xPosition; }

bool ZT_AnimationEvent_Neighbours::HasAnimation(ZT_ClientEntity_PhysicalObject const& rxObject)
{
    return rxObject.GetGameAnimation() != nullptr;
}

bool ZT_AnimationEvent_Neighbours::GetMarker(ZT_ClientEntity_PhysicalObject const& rxObject, unsigned int uMarker,
                                             Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
{
    return rxObject.GetWorldSpaceMarkerPoint(uMarker, &rxPosition, &rxOrientation);
}

bool ZT_AnimationEvent_Neighbours::IsWading(ZT_ClientEntity_Actor const& rxActor) { return rxActor.IsInWater(); }

// ---- events -----------------------------------------------------------------------

void ZT_AnimationEvent_System::TriggerEventsFromFlags(ZT_ClientEntity_PhysicalObject const* pxObject, uint64_t uFlags)
{
    // The 64-bit one in the mask matters: flags above 31 could not be tested by shifting a 32-bit
    // value. Events are raised in ascending flag order.
    for (int iFlag = 0; iFlag <= kiMaxFlag; ++iFlag)
        if (uFlags & (uint64_t(1) << iFlag))
            TriggerEventFromFlag(pxObject, iFlag);
}

void ZT_AnimationEvent_System::TriggerEventFromFlag(ZT_ClientEntity_PhysicalObject const* pxObject, int iFlag)
{
    if (!pxObject)
        return;
    using namespace ZT_AnimationEvent_System_Local;
    unsigned int const uType = GetEventTypeFromFlag(pxObject, iFlag);
    // The counters move only after a successful raise, so footfalls are always a subset of events.
    // CreateAnimationEventForObject skips this method and is therefore not counted.
    if (!uType || !RaiseEventForObject(uType, pxObject))
        return;
    ++s_uEventsRaised;
    if (iFlag == 0 || iFlag == 1)
        ++s_uFootfallsRaised;
}

unsigned int ZT_AnimationEvent_System::GetNumFootfallsRaised() { return ZT_AnimationEvent_System_Local::s_uFootfallsRaised; }

unsigned int ZT_AnimationEvent_System::GetNumEventsRaised() { return ZT_AnimationEvent_System_Local::s_uEventsRaised; }

void ZT_AnimationEvent_System::Test_Reset()
{
    ZT_AnimationEvent_System_Local::s_uFootfallsRaised = 0;
    ZT_AnimationEvent_System_Local::s_uEventsRaised = 0;
}

unsigned int ZT_AnimationEvent_System::GetActorState(ZT_ClientEntity_PhysicalObject const* pxObject)
{
    using namespace ZT_AnimationEvent_System_Local;
    // A null object and an object whose guid finds no actor both end in state 2, the same column
    // as an ordinary standing actor.
    ZT_ClientEntity_Actor const* const pxActor = pxObject ? ZT_ClientEntity_Actor::FindActor(pxObject->GetGuid()) : nullptr;
    if (!pxActor)
        return 2;
    // Prone is tested before cover, so a prone actor in cover still gives 0. The result indexes
    // the columns of kaauFootEventTypes and must stay below 6.
    if (pxActor->GetStance() == kuStanceProne)
        return 0;
    if (pxActor->GetStance() == kuStanceCrouch || pxActor->IsInCover(false))
        return 1;
    switch (pxActor->GetMovementSpeed())
    {
    case 3: return 4;
    case 2: return 3;
    default: return 2;
    }
}

unsigned int ZT_AnimationEvent_System::GetEventTypeFromFlag(ZT_ClientEntity_PhysicalObject const* pxObject, int iFlag)
{
    using namespace ZT_AnimationEvent_System_Local;
    if (iFlag == 0 || iFlag == 1)
        return kaauFootEventTypes[iFlag][GetActorState(pxObject)];
    // Keeps the index inside the 32 entries of kauGeneral. Negative flags and flags 32 to 44 leave
    // here with no event.
    if (iFlag < 2 || iFlag > 31)
        return 0;
    // Flag 3 on a prone actor gives kauHand[1]; on a standing one it gives kauGeneral[3]. A zero
    // hand entry would also fall through to the general table.
    if ((iFlag == 2 || iFlag == 3) && GetActorState(pxObject) == 0 && kauHand[iFlag - 2])
        return kauHand[iFlag - 2];
    return kauGeneral[iFlag];
}

void ZT_AnimationEvent_System::CreateAnimationEventForObject(unsigned int uEventType,
                                                             ZT_ClientEntity_PhysicalObject const* pxObject)
{
    RaiseEventForObject(uEventType, pxObject);
}

// Every return of false comes before any effect is started, so false means that nothing happened.
// True means the event had something to start, even if distance or a missed probe then kept it
// from showing.
bool ZT_AnimationEvent_System::RaiseEventForObject(unsigned int uEventType, ZT_ClientEntity_PhysicalObject const* pxObject)
{
    ZT_AnimationEvent_Neighbours& rxNeighbours = ZT_AnimationEvent_Neighbours::Get();
    Tolva_Blueprint const* const pxObjectBP = pxObject ? pxObject->GetBlueprint() : nullptr;
    // A null object yields a null blueprint and so a zero hash; the test below then stops before
    // it dereferences pxObject.
    unsigned int const uEventHash = pxObjectBP ? pxObjectBP->GetParameterAsHash(uEventType, 0) : 0;
    if (!uEventHash || !rxNeighbours.HasAnimation(*pxObject))
        return false;
    Tolva_Blueprint const* const pxEvent = Tolva_Blueprint_System::GetBlueprintByHashID(kuEventType, uEventHash);
    if (!pxEvent)
        return false;
    unsigned int const uMarker = pxEvent->GetParameterAsHash(Tolva_GetHashID("Marker"), 0);
    unsigned int const uParticles = pxEvent->GetParameterAsHash(Tolva_GetHashID("pfx.01"), 0);
    unsigned int const uContact = pxEvent->GetParameterAsHash(Tolva_GetHashID("CollisionEffect"), 0);
    bool const bOnlyOnGround = pxEvent->GetParameterAsBool(0xEF6D77D2u, false);
    unsigned int const uShake = pxEvent->GetParameterAsHash(Tolva_GetHashID("Shake"), 0);
    if (!uParticles && !uContact && !uShake)
        return false;
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxObject->GetGuid());
    // An event limited to the ground needs an actor that can be asked whether it is falling, so
    // objects that are not actors never raise one.
    if (bOnlyOnGround && (!pxActor || pxActor->IsFalling()))
        return false;
    Tolva_Vector_3 xPosition = pxObject->GetCurrentPosition();
    Tolva_Matrix_3x3 xOrientation;
    if (uMarker && !rxNeighbours.GetMarker(*pxObject, uMarker, xPosition, xOrientation))
    {
        // A failed marker lookup may have written to either output, so both are set again: the
        // effect then plays at the object's position, unrotated.
        xPosition = pxObject->GetCurrentPosition();
        xOrientation.SetIdentity();
    }
    // Compares squares to avoid a root: the limit is 3600, and exactly 60 m still passes. The
    // distance is measured from the marker when one was found, not from the object's origin.
    if ((xPosition - rxNeighbours.GetCameraPosition()).MagnitudeSqd() <= kfMaxDistance * kfMaxDistance)
    {
        if (uParticles)
            rxNeighbours.CreateParticleEffect(uParticles, xPosition, xOrientation);
        if (uContact)
            RegisterContact(*pxObject, pxActor, xPosition, xOrientation, uContact);
    }
    // Outside the distance test on purpose of range: a shake starts however far away the camera
    // is.
    if (uShake)
        rxNeighbours.StartShake(uShake, xPosition);
    return true;
}

void ZT_AnimationEvent_System::RegisterContact(ZT_ClientEntity_PhysicalObject const& rxObject,
                                               ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxPosition,
                                               Tolva_Matrix_3x3 const& rxOrientation, unsigned int uContactEffect)
{
    using namespace ZT_AnimationEvent_System_Local;
    ZT_AnimationEvent_Neighbours& rxNeighbours = ZT_AnimationEvent_Neighbours::Get();
    bool const bLadder = pxActor && pxActor->IsOnLadder();
    Tolva_Vector_3 xDirection(0.0f, 1.0f, 0.0f);
    // On a ladder the contact lies along the third axis of the actor's orientation rather than
    // below it, so both probes follow that axis and carry the ladder flag.
    if (bLadder)
        xDirection = pxActor->GetCurrentOrientation().GetColumn(2);
    unsigned int const uOwner = rxNeighbours.HasAnimation(rxObject) ? rxObject.GetGuid() : 0;
    // Starting 0.1 m back lets a marker that has sunk slightly into the surface still find it. The
    // 1 m ray then reaches 0.9 m beyond the marker.
    Contact xContact = Probe(rxPosition - xDirection * kfProbeBack, xDirection, uOwner, bLadder ? kuLOSFlagLadder : 0);
    if (!xContact.bHit)
        return;
    // Without wading, which includes objects that are not actors, a probe that meets the water
    // material registers nothing. A wading actor goes on to look for the water's surface.
    bool const bWading = pxActor && rxNeighbours.IsWading(*pxActor);
    if (bWading)
    {
        // The water's surface lies above the ground: the splash moves up to it.
        Contact const xWater = Probe(rxPosition - xDirection * kfWaterFootstepOffset, xDirection, uOwner,
                                     bLadder ? kuLOSFlagLadder : 0);
        if (xWater.bHit)
        {
            Tolva_Vector_3 xMove = xWater.xPoint - xContact.xPoint;
            float const fLength = xMove.Magnitude();
            // The move is capped at 0.25 m: a surface 0.4 m away scales it by 0.625. The division
            // cannot meet zero, since the length is above the cap here.
            if (fLength > kfWaterFootstepMaxAdjustment)
                xMove = xMove * (kfWaterFootstepMaxAdjustment / fLength);
            xContact.xPoint = xContact.xPoint + xMove;
            // Normal and material come from the water hit even when the move was cut short. If the
            // second probe misses, the ground contact stays as it was.
            xContact.xNormal = xWater.xNormal;
            xContact.uMaterial = xWater.uMaterial;
        }
    }
    else if (xContact.uMaterial == ZT_ClientEntity_Actor::kuSurfaceWater)
        return;
    // The direction is the third axis of the marker's orientation, not the probe's direction. The
    // local player flag fills the parameter that selects the alternative sound.
    rxNeighbours.RegisterAnimationEventCollision(xContact.xPoint, rxOrientation.GetColumn(2), xContact.xNormal, uContactEffect,
                                                 xContact.uMaterial, rxObject.IsLocalPlayer(), rxObject.GetGuid());
}
