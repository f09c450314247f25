#pragma once
// ZT_Projectile_Neighbours: what a generic projectile asks of the world
// around it. The explosion's blast, its rays into the environment and the
// bullet camera's state answer from the real systems by default, and so
// does the artillery strike the trigger effects call; on the client its
// trail is the effect host's (its sounds are the sound events' and its
// marker the HUD's marker page's). The pickup it leaves when disarmed is a
// real server pickup; a direct hit's damage request goes to the damage
// system; an entity ray answers the bone it met.
// Installable (tests install recorders).
//
//   ZT_Projectile_Neighbours::Install(&xRecorder);   // tests
//   ZT_Projectile_Neighbours::Install(nullptr);      // back to the default
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ServerProjectile_GenericProjectile;
class ZT_ClientProjectile_GenericProjectile;
class ZT_EntityDamage_RequestRadial;
class ZT_EntityDamage_RequestVictim;

class ZT_Projectile_Neighbours
{
public:
    virtual ~ZT_Projectile_Neighbours() = default;
    static ZT_Projectile_Neighbours& Get();
    static void Install(ZT_Projectile_Neighbours* pxNeighbours);

    // The explosion's damage: applied now, or (bBuffered) sent as a message
    // through the message buffer under the request's shot ticket.
    virtual void DeliverBlast(ZT_ServerProjectile_GenericProjectile& rxProjectile, ZT_EntityDamage_RequestRadial const& rxBlast,
                              bool bBuffered);
    // Whether the local player's bullet camera runs.
    virtual bool IsBulletCamActive() const;
    // A ray into the environment: true with the hit's distance and surface
    // (material hash) when it hits within fLength.
    virtual bool CastEnvironmentRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength, float& rfDistance,
                                    unsigned int& ruMaterialHash) const;
    // A ray against entities (not the one of uIgnoreGuid): the distance to
    // the first hit within fLength, fLength when none; riBone is the bone
    // it met (negative when the hit names none, or nothing was hit).
    virtual float CastEntityRay(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength, unsigned int uIgnoreGuid,
                                int& riBone) const;
    // The trap a projectile leaves where it lies (999: none made).
    // By default a server trap of the projectile's own item blueprint, its
    // owner's, where the projectile lies.
    virtual unsigned int CreateTrap(ZT_ServerProjectile_GenericProjectile& rxProjectile);
    // The artillery strike it calls onto itself: started at fStartTime (its
    // first wave one first-wave delay later), seeded by uSeed. By default a
    // server strike of the projectile's spawn blueprint on its position,
    // called by its owner. False when none was made.
    virtual bool CreateArtilleryStrike(ZT_ServerProjectile_GenericProjectile& rxProjectile, unsigned int uSeed, float fStartTime);
    // A disarmed projectile at rest leaves a pickup of that blueprint (by
    // default a server pickup of quantity 1 and no team).
    virtual void CreateRestPickup(unsigned int uBlueprintHash, Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);
    // A direct hit's damage request, by default sent from the owner to the
    // victim (ZT_Message_EntityDamage_RequestVictim::Send, at once).
    virtual void SendDirectHit(ZT_ServerProjectile_GenericProjectile& rxProjectile, ZT_EntityDamage_RequestVictim const& rxHit);
    // A projectile of its owner's heard passing that actor (by default the
    // AI system's whizz-by).
    virtual void RegisterWhizzBy(unsigned int uOwnerGuid, unsigned int uActorGuid);
    // The part of the game client container of that guid whose body has
    // that handle (-1: not a container, or no such part).
    virtual int FindContainerPart(unsigned int uGuid, int iRigidBodyHandle) const;

    // The client's presentation: its trail effect (the triggered trail or
    // the plain one; its fuse and flight sounds are the projectile's own,
    // through the sound events, and so is its explosive marker, drawn by the
    // HUD's pass). By default the effect host's: made at the projectile's
    // pose (priority 15, the thrower's, the projectile's effect scale; its
    // handle, 0 for none), following it, and stopped gently.
    virtual unsigned int CreateTrail(ZT_ClientProjectile_GenericProjectile& rxProjectile, unsigned int uEffectHash);
    virtual void MoveTrail(ZT_ClientProjectile_GenericProjectile& rxProjectile, unsigned int& ruHandle);
    virtual void DestroyTrail(ZT_ClientProjectile_GenericProjectile& rxProjectile, unsigned int uHandle);
};
