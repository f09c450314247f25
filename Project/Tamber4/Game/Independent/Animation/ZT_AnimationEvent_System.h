#pragma once
// ZT_AnimationEvent_System: turns the flag bits an animation raises on a
// frame (footfalls, hand contacts, other marked moments) into effects: a
// particle effect at a marker, a contact effect found by a short probe
// against the world, a camera shake. Bits 0 to 44 are read; 0 and 1 are the
// feet (by the actor's state), 2 and 3 the hands of a prone actor (falling
// back to the general table), 2 to 31 the general table; the rest raise
// nothing. The object's blueprint names the "AnimationEvent" blueprint of
// each event type. Particles and contacts only within 60 m of the camera;
// shakes at any distance.
//
//   ZT_AnimationEvent_System::TriggerEventsFromFlags(&rxActor, uFlags);
//
// Threads: main thread.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Matrix_3x3;
class ZT_ClientEntity_Actor;
class ZT_ClientEntity_PhysicalObject;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;

// What the events ask of other systems. Installable; by default the
// particle effects are the effect host's (priority 15, no owner), the
// contacts the game's collision effects, the probe is the engine's
// environment test, the shake the shake system's and the camera the
// current one.
class ZT_AnimationEvent_Neighbours
{
public:
    virtual ~ZT_AnimationEvent_Neighbours() = default;
    static void Install(ZT_AnimationEvent_Neighbours* pxNeighbours);
    static ZT_AnimationEvent_Neighbours& Get();

    virtual void CreateParticleEffect(unsigned int uEffect, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // The collision effects' animation-event contact (the game's collision effects by default).
    virtual void RegisterAnimationEventCollision(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                 Tolva_Vector_3 const& rxNormal, unsigned int uEffect, unsigned int uMaterial,
                                                 bool bAlternativeSound, unsigned int uGuid);
    virtual void StartShake(unsigned int uShake, Tolva_Vector_3 const& rxPosition);
    virtual void TestAgainstEnvironment(Tolva_LOS_InputData const& rxQuery, Tolva_LOS_OutputData& rxAnswer);
    virtual Tolva_Vector_3 GetCameraPosition();
    // The object's animation exists; its marker in the world.
    virtual bool HasAnimation(ZT_ClientEntity_PhysicalObject const& rxObject);
    virtual bool GetMarker(ZT_ClientEntity_PhysicalObject const& rxObject, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                           Tolva_Matrix_3x3& rxOrientation);
    // The actor wades (stands in water deep enough to splash).
    virtual bool IsWading(ZT_ClientEntity_Actor const& rxActor);
};

class ZT_AnimationEvent_System
{
public:
    static constexpr unsigned int kuEventType = Tolva_GetHashID("AnimationEvent");
    static constexpr int kiMaxFlag = 44;
    static constexpr float kfMaxDistance = 60.0f;
    static constexpr float kfWaterFootstepOffset = 0.9f;
    static constexpr float kfWaterFootstepMaxAdjustment = 0.25f;
    // The feet's event types, by flag (0 or 1) and actor state (0 to 5):
    // the parameters of an object's blueprint that name its footfall events.
    static constexpr unsigned int kaauFootEventTypes[2][6] = {
        {0xBEC2FEC1u, 0x036DF3BDu, 0x3FF8B48Cu, 0xBFFFB368u, 0x1EA0801Du, 0x11D4C225u},
        {0xDB283DAAu, 0x73B091F4u, 0x61EB7483u, 0x87499891u, 0x8EE31E54u, 0x8217605Cu}};

    static void TriggerEventsFromFlags(ZT_ClientEntity_PhysicalObject const* pxObject, uint64_t uFlags);
    static void TriggerEventFromFlag(ZT_ClientEntity_PhysicalObject const* pxObject, int iFlag);
    // 0 none.
    static unsigned int GetEventTypeFromFlag(ZT_ClientEntity_PhysicalObject const* pxObject, int iFlag);
    // 2 not an actor; 0 prone; 1 crouching or in cover; 4 at speed 3, 3 at
    // speed 2, else 2.
    static unsigned int GetActorState(ZT_ClientEntity_PhysicalObject const* pxObject);
    static void CreateAnimationEventForObject(unsigned int uEventType, ZT_ClientEntity_PhysicalObject const* pxObject);

    // Events raised since the start (an event blueprint found with an effect
    // or shake to start, whether or not within the camera's range): those of
    // the feet (flags 0 and 1) and all of them (the per-second line).
    static unsigned int GetNumFootfallsRaised();
    static unsigned int GetNumEventsRaised();
    static void Test_Reset();

private:
    // CreateAnimationEventForObject's work: true when the event was raised.
    static bool RaiseEventForObject(unsigned int uEventType, ZT_ClientEntity_PhysicalObject const* pxObject);
    static void RegisterContact(ZT_ClientEntity_PhysicalObject const& rxObject, ZT_ClientEntity_Actor const* pxActor,
                                Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                unsigned int uContactEffect);
};
