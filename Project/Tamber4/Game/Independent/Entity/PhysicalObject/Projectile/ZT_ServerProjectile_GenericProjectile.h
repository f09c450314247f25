#pragma once
// ZT_ServerProjectile_GenericProjectile (class 0x800B): the one concrete
// projectile. Everything it does comes from its ZT_GenericProjectileData:
// how it flies and bounces, when its fuse starts (ZT_ServerProjectile_Fuse)
// and what triggering does (explode, trap, sub-projectile, artillery
// strike: ZT_ServerProjectile_Effects.cpp; what they reach of the world goes
// through ZT_Projectile_Neighbours).
//
//   created (Create: from a create request, held by its owner or launched)
//   -> launched (flying, bouncing, maybe stuck) -> fuse running -> triggered
//   (effects 1-3 remove it at once, 4 when the strike's fuse runs out, 0
//   leaves it lying inert) -> destroyed.
//   Before triggering: shot (health 0: triggered at once, the attacker
//   credited), disarmed (never triggers; removed at rest, leaving the
//   data's rest pickup when it names one).
//
// Without data (a blueprint yielding no record) it does nothing beyond the
// game object's update; its launch does nothing.
//
// Save record: ZT_ServerProjectile_SaveRecord around the game object's.
// Client update: message 168 with ZT_Message_GenericProjectileClientUpdate.
// Threads: main thread; FillThreadedClientUpdateMessage on the entity
// system's client-update workers (it only reads the projectile).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerEntity_Projectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Fuse.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Impact.h"

class ZT_ClientEntity_Container;
class ZT_EntityDamage_RequestRadial;
class ZT_EntityDamage_RequestVictim;
class ZT_GenericProjectileData;
struct ZT_Message_CreateGenericProjectile;
struct ZT_Message_GenericProjectileClientUpdate;

class ZT_ServerProjectile_GenericProjectile final : public ZT_ServerEntity_Projectile
{
public:
    static constexpr unsigned short kusClassID = 0x800B;
    static constexpr unsigned int kuItemBlueprintTypeHash = 0x818AD146u;
    static constexpr unsigned short kusMsgImpact = 0x814D;
    static constexpr unsigned short kusMsgTriggered = 0x812C;
    static constexpr unsigned short kusIgnorePolyFlags280 = 0x280;
    static constexpr float kfAlignSpeedSqd = 0.1f;

    ZT_ServerProjectile_GenericProjectile(unsigned int uGuid, unsigned int uOwnerGuid, bool bPlayerOwned);
    ~ZT_ServerProjectile_GenericProjectile() override;

    // From a create request an actor received (payload the 89-byte request,
    // owner the message's entity guid). Null, with a console line, for a
    // payload that is short, a number that is not finite or a blueprint that
    // is not there; the damage multiplier is held to 0..1.
    static ZT_ServerProjectile_GenericProjectile* Create(Tolva_Message const* pxMessage);
    // A new projectile of the request's blueprint, launched now or held at
    // the owner's held marker; bIgnoreOtherProjectiles lets it pass through
    // other projectiles. Null without memory.
    static ZT_ServerProjectile_GenericProjectile* Create(ZT_Message_CreateGenericProjectile const& rxRequest, unsigned int uOwnerGuid,
                                                         bool bPlayerOwned, bool bIgnoreOtherProjectiles);
    // For the class registry: a projectile read back from a save (no owner
    // until its record says so). Null without memory.
    static Tolva_Entity_Server* CreateForLoad(unsigned int uGuid);
    static ZT_ServerProjectile_GenericProjectile* Find(unsigned int uGuid) { return s_xGenericList.FindEntity(uGuid, true); }

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void Update() override;
    void OnApplyDamage(ZT_EntityDamage_ApplyToEntity const& rxDamage) override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void Launch(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, Tolva_Vector_3 const& xVisualStartPosition,
                Tolva_Matrix_3x3 const& xVisualStartOrientation, Tolva_Vector_3 const& xVelocity, unsigned int uIgnoreGuid,
                float fDamageMultiplier, float fClientFuse) override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;

    // Impacts: an environment normal (bFromEnvironment), or an object's body.
    // False without data.
    bool OnImpact(Tolva_Vector_3 const& xNormal, bool bFromEnvironment);
    bool OnPhysicsImpact(unsigned int uGuid, int iRigidBodyHandle);
    // (Re)starts the fuse; 0 s or less triggers at once. Nothing without
    // data, disarmed or triggered.
    void TriggerOrStartTriggerTimer(float fTime);
    void Trigger();
    // The trigger effects 1 to 4, each once per call.
    void Explode();
    void SpawnTrap();
    void SpawnProjectile();
    void SpawnArtilleryStrike();
    void SetDisarmed(bool bDisarmed);
    void StickToEnvironment();
    // Linked to the entity at that bone (a negative one: 0) and container
    // part with that offset, its body asleep and no longer ignored; stuck in
    // a player outside single player it is also left out of the physics.
    void StickToEntity(unsigned int uGuid, Tolva_Vector_3 const& xLocalPosition, Tolva_Quat const& xLocalOrientation, int iBone,
                       unsigned int uContainerPart);

    bool IsAvoidedByAI() const;
    bool IsForwardPredictedByAI() const;
    bool IsExplosive() const;
    unsigned int GetImpactDamageType() const;
    unsigned int GetRadialDamageType() const;
    void FillGenericProjectile(ZT_Message_GenericProjectileClientUpdate& rxOut) const;
    // A direct hit's damage request against that victim: the impact damage
    // type, the launcher (else the projectile's own blueprint) as weapon,
    // this projectile as source and its owner credited, under the ticket;
    // the damage scaled by the multiplier and the victim's resistance, the
    // secondary magnitude as impulse, the bone and container part hit (-1:
    // none), at the projectile along its unit velocity.
    void FillDirectHit(ZT_EntityDamage_RequestVictim& rxHit, unsigned int uVictimGuid, int iBone, int iContainerPart,
                       unsigned int uTicket) const;

    ZT_GenericProjectileData const* GetData() const { return m_pxData; }
    ZT_ServerProjectile_Fuse const& GetFuse() const { return m_xFuse; }
    bool IsTriggered() const { return m_xFuse.IsTriggered(); }
    bool IsDisarmed() const { return m_xFuse.IsDisarmed(); }
    bool IsStuck() const { return m_bStuck; }
    bool IsPlayerOwned() const { return m_bPlayerOwned; }
    bool GetSavedFlag() const { return m_bSavedFlag; }
    void SetSavedFlag(bool bFlag) { m_bSavedFlag = bFlag; }
    unsigned int GetShotTicket() const { return m_uShotTicket; }
    unsigned int GetLauncherItemHash() const { return m_uLauncherItemHash; }
    unsigned int GetStrikeFlags() const { return m_uStrikeFlags; }
    Tolva_Vector_3 const& GetImpactNormal() const { return m_xImpactNormal; }
    Tolva_Vector_3 const& GetLaunchDirection() const { return m_xLaunchDirection; }
    unsigned int GetLastDamagedGuid() const { return m_xDirectHits.GetLastDamaged(); }
    // Sub-projectiles release sub-projectiles of their own at most this deep
    // (a spawn blueprint defaults to the projectile's own).
    static constexpr unsigned int kuMaxGenerations = 4;
    unsigned int GetGeneration() const { return m_uGeneration; }

    // Projectiles triggered since start-up (the world report's), and those live.
    static unsigned int GetNumTriggered();
    // Explosions since start-up.
    static unsigned int GetNumBlasts();
    static unsigned int GetNumLive();
    // Whether any live projectile is explosive (no checkpoint is taken then).
    static bool IsAnyExplosive();

    static Tolva_EntityHashTable<ZT_ServerProjectile_GenericProjectile>& GetGenericList() { return s_xGenericList; }

private:
    static Tolva_EntityHashTable<ZT_ServerProjectile_GenericProjectile> s_xGenericList;
    void ApplyLaunchSpin(Tolva_Vector_3 const& xVelocity);
    void AlignToVelocity();
    void HandleCollisions();
    void HandleDisarmedAtRest();
    void Carry(ZT_ServerProjectile_Fuse::EAction eAction);
    void RunEffect();
    void SendToClients(unsigned short usMsgID);
    unsigned int GroundEffect(unsigned int uEffectHash, float fOuterRadius) const;
    void FillBlast(ZT_EntityDamage_RequestRadial& rxBlast) const;
    void SendDirectHit(unsigned int uVictimGuid, int iRigidBodyHandle, int iBone);
    // Sticks to what it hit unless that entity's blueprint forbids it: the
    // bone stuck to, -1 when it did not stick (ZT_ServerProjectile_Stick.cpp).
    int StickToHitEntity(ZT_ServerEntity_PhysicalObject const& rxHit);
    // The same for a game container: stuck to the part whose body it hit
    // (the nearest visible mesh when that body is an attachment base), in
    // the part's frame, unless the part's container-type blueprint forbids it.
    int StickToHitContainer(ZT_ClientEntity_Container const& rxHit, int iRigidBodyHandle);
    // The ray along its way (else towards rxTowards) finds the surface; linked
    // there in the parent's frame, at the bone the ray met on an actor
    // (bBones), else at bone 0. The bone stuck to.
    int StickAlongRay(unsigned int uGuid, Tolva_Vector_3 const& xTowards, Tolva_Vector_3 const& xParentPosition,
                      Tolva_Matrix_3x3 const& xParentOrientation, unsigned int uContainerPart, bool bBones);
    // Whether it is heard passing that entity: an actor, by a projectile of
    // item category 16.
    bool IsWhizzingPast(unsigned int uGuid) const;

    ZT_GenericProjectileData const* m_pxData = nullptr;
    ZT_ServerProjectile_Fuse m_xFuse;
    ZT_ServerProjectile_Impact::DirectHits m_xDirectHits;
    unsigned int m_uLauncherItemHash = 0;
    unsigned int m_uStrikeFlags = 0;
    unsigned int m_uShotTicket = 0;
    unsigned int m_uGeneration = 0;
    Tolva_Vector_3 m_xPreviousVelocity;
    Tolva_Vector_3 m_xImpactNormal{0.0f, -1.0f, 0.0f};
    Tolva_Vector_3 m_xLaunchDirection;
    float m_fLastImpactTime = 0.0f;
    float m_fThrustTimeLeft = 0.0f;
    bool m_bStuck = false;
    bool m_bPlayerOwned = false;
    bool m_bSavedFlag = false;
    bool m_bHoldsData = false;
    // An explosion under the bullet camera left its removal to the replay.
    bool m_bRemovalBuffered = false;
};
