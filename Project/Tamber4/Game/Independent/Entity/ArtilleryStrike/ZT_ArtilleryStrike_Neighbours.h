#pragma once
// ZT_ArtilleryStrike_Neighbours: what an artillery strike asks of the world.
// By default the rays are the real line tests, the blast is the area
// damage's radial request applied at once, the messages go to the strike's
// client halves, and the sounds and effects play through the sound event
// system and the particle host. Installable (tests install recorders).
//
//   ZT_ArtilleryStrike_Neighbours::Install(&xRecorder);   // tests
//   ZT_ArtilleryStrike_Neighbours::Install(nullptr);      // back to the default
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Entity;
class Tolva_Message;
class Tolva_Sound_Event;
class ZT_EntityDamage_RequestRadial;

class ZT_ArtilleryStrike_Neighbours
{
public:
    virtual ~ZT_ArtilleryStrike_Neighbours() = default;
    static ZT_ArtilleryStrike_Neighbours& Get();
    static void Install(ZT_ArtilleryStrike_Neighbours* pxNeighbours);

    // Server: a ray against the environment; true with the hit's distance
    // when it hits within fLength.
    virtual bool CastEnvironmentRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength, float& rfDistance) const;
    // Server: a shell's blast, applied now.
    virtual void ApplyBlast(ZT_EntityDamage_RequestRadial& rxBlast);
    // Server: a message to the strike's client halves (owned from here on).
    virtual void SendToClients(Tolva_Entity const& rxStrike, Tolva_Message* pxMessage);

    // Client: a ray against everything but ragdolls (not the entity of
    // uIgnoreGuid), unlimited; true with the hit's distance.
    virtual bool CastExplosionRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, unsigned int uIgnoreGuid,
                                  float& rfDistance) const;
    virtual void PlaySound(Tolva_Sound_Event const* pxEvent, Tolva_Vector_3 const& xPosition, unsigned int uGuid);
    // An effect at the point facing up (flags 15, no owner).
    virtual void StartEffect(unsigned int uEffectHash, Tolva_Vector_3 const& xPosition);
};
