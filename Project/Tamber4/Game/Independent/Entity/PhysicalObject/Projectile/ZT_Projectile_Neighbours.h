#pragma once
// ZT_Projectile_Neighbours: what a generic projectile asks of systems that
// are not built yet: its trigger effects (explosion, trap, sub-projectile,
// artillery strike), the pickup it leaves when disarmed, the damage of a
// direct hit, and on the client its trail, sounds and explosive marker.
// Installable; the default does nothing (an effect that does nothing still
// counts as run: the projectile is removed after effects 1 to 3).
//
//   ZT_Projectile_Neighbours::Install(&xRecorder);   // tests
//   ZT_Projectile_Neighbours::Install(nullptr);      // back to the default
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class ZT_ServerProjectile_GenericProjectile;
class ZT_ClientProjectile_GenericProjectile;

class ZT_Projectile_Neighbours
{
public:
    virtual ~ZT_Projectile_Neighbours() = default;
    static ZT_Projectile_Neighbours& Get();
    static void Install(ZT_Projectile_Neighbours* pxNeighbours);

    // Trigger effects 1 to 4, once per pass.
    virtual void Explode(ZT_ServerProjectile_GenericProjectile&) {}
    virtual void SpawnTrap(ZT_ServerProjectile_GenericProjectile&) {}
    virtual void SpawnProjectile(ZT_ServerProjectile_GenericProjectile&) {}
    // The strike's fuse: the projectile is removed when it runs out.
    virtual float SpawnArtilleryStrike(ZT_ServerProjectile_GenericProjectile&) { return 4.0f; }
    // A disarmed projectile at rest leaves a pickup of that blueprint.
    virtual void CreateRestPickup(unsigned int /*uBlueprintHash*/, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&) {}
    // A direct hit's damage: the victim, the attacker and the amount.
    virtual void SendDirectHit(ZT_ServerProjectile_GenericProjectile&, unsigned int /*uVictimGuid*/, float /*fDamage*/) {}

    // The client's presentation: trail (bTriggered: the triggered trail),
    // the fuse sound, and the explosive marker once a frame.
    virtual void CreateTrail(ZT_ClientProjectile_GenericProjectile&, unsigned int /*uEffectHash*/) {}
    virtual void DestroyTrail(ZT_ClientProjectile_GenericProjectile&) {}
    virtual void StartTimerSound(ZT_ClientProjectile_GenericProjectile&, unsigned int /*uSoundHash*/) {}
    virtual void StopTimerSound(ZT_ClientProjectile_GenericProjectile&) {}
};
