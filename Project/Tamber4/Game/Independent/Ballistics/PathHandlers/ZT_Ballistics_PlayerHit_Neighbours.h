#pragma once
// ZT_Ballistics_PlayerHit_Neighbours: what the local player's bullet node
// handler asks of systems that answer elsewhere or are not built yet: what
// a struck entity is (ZT_Ballistics_HitVictim), its body parts, weak spots,
// scope and attachments, the bullet's damage and whether it is fatal, the
// actors near a bullet's path, the player's shot tags, statistics, and the
// bullet camera's decision and start. Installable (tests record through
// their own); the default describes a struck entity from its client
// physical object or game client container (an attachment's skin bone and
// forced part from its attachment manager and blueprint), draws nothing from unbuilt
// systems (no damage, no parts, no bystanders found) and sends nothing,
// while the bullet camera's hash, trigger and start are the built score
// system's and the local player's, and a struck container's victims are
// its own (CountObjectVictims).
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class Tolva_ClientEntity_Container;
class Tolva_Matrix_3x3;
class ZT_ActiveItem;
class ZT_ActiveType_Firearm;
class ZT_AmmoType;
class ZT_ClientEntity_Actor;
class ZT_Equipment_System;
class ZT_EntityDamage_RequestVictim;
struct ZT_Ballistics_PathNodeExtended;

// What the handler needs to know of a struck entity.
struct ZT_Ballistics_HitVictim
{
    bool m_bActor = false;
    bool m_bAIActor = false;
    bool m_bPlayer = false;
    bool m_bSupportsWeakSpots = false; // vehicles
    bool m_bContainer = false;
    bool m_bPhysicalObject = false;    // a client physical object (actors and vehicles alike)
    float m_fHealth = 0.0f;            // alive above 0
    bool m_bScoreFlag = false;         // bit 2 of its 16-bit state word
    bool m_bDamageAllowed = false;     // its allegiance allows damage from the shooter
    bool m_bOtherAllegiance = false;   // of another allegiance than the shooter
    bool m_bRagdoll = false;
    bool m_bIncapacitated = false;
    float m_fScore = 0.0f;             // its blueprint's float "Score"
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xVelocity;
    // The incapacitation rule's inputs (an actor's; DescribeActorIncapacitation).
    float m_fIncapacitationValue = 0.0f; // 0: it never lies incapacitated
    bool m_bBlocking = false;
    unsigned int m_auLinkGuids[2] = {999, 999};
    bool m_bLinkObject = false;
    bool m_bStateBit2 = false;
    bool m_bLayerHandlerActive = false;
    unsigned int m_uActiveSequence = 0; // the sequence its layer handler runs; 0 none
    bool m_bCanGoIncapacitated = false; // ZT_Actor_MoveTestsHandler::CanAIGoIncapacitated
    bool m_bAimingDownSights = false;
    bool m_bMale = false;
    bool m_bSpecialSwitch = false; // a vehicle's driver switch
    // Bullet camera.
    bool m_bDoBulletCam = false; // GetDoBulletCam
    unsigned int m_uBulletCamBlueprint = 0;
    unsigned int m_uBulletCamSelector = 0;
    unsigned int m_uEntityClass = 0;
    // An AI event's camera: the blueprint's camera override (hash 0xDD09F3E8)
    // and the marker its victim blueprint names (none: 1 unit below it).
    unsigned int m_uAIEventCamera = 0;
    bool m_bHasAIEventMarker = false;
    Tolva_Vector_3 m_xAIEventMarker;

    bool IsAlive() const { return m_fHealth > 0.0f; }
};

// A body part the bullet's ray crosses.
struct ZT_Ballistics_BodyPartCandidate
{
    unsigned int m_uBlueprint = 0;
    int m_iShotLocation = -1;      // its "ShotLocation" value; -1 none
    bool m_bIsolate = false;       // a priority part
    float m_fAlong = 0.0f;         // distance along the bullet's direction
    float m_fLineDistance = 0.0f;  // closest distance to the bullet's line
    Tolva_Vector_3 m_xPoint;       // where it was struck
};

// An actor the bullet may have flown past.
struct ZT_Ballistics_WhizzByCandidate
{
    unsigned int m_uGuid = 999;
    bool m_bHasAIData = false;
    bool m_bHasBrain = false;
    bool m_bIgnore = false;
    Tolva_Vector_3 m_xChest;
    bool m_bHasHead = false;
    Tolva_Vector_3 m_xHead;
    float m_fChestRange = 0.0f;
    float m_fHeadRange = 0.0f;
};

// An actor or vehicle near a blast, trap or force, from the physics broad
// phase.
struct ZT_Ballistics_BlastCandidate
{
    unsigned int m_uGuid = 999;
    Tolva_Vector_3 m_xPosition;
    bool m_bActor = false;
    bool m_bAlive = false;
    bool m_bFrozen = false;
    bool m_bPlayer = false;
    bool m_bOnPlayerTeam = false;  // the player actor's team (traps, forces) or the projectile owner's
    float m_fLethalDamage = 0.0f;  // the damage its health can take
    bool m_bBlocked = false;       // the line from the blast to it is blocked by something else
    float m_fBlockedScale = 1.0f;  // the radial damage's blocked-explosion scale for it (player or AI)
    unsigned short m_usStateWord = 0;
    bool m_bInShape = false;       // its body's box meets a shaped force's volumes
};

// The weak spot a bullet struck on a vehicle.
struct ZT_Ballistics_WeakSpotFacts
{
    bool m_bVehicleAlive = false;     // alive and not frozen
    bool m_bExists = false;           // the vehicle has that weak spot
    bool m_bDestroyed = false;
    float m_fHealth = 0.0f;
    unsigned int m_uHash = 0;
    bool m_bPairedOtherDestroyed = false; // for the paired weak spots: the other one
    // The weak spot's blueprint asks for a specific hit point (its bool
    // 0x37A78B84 and a marker the vehicle can place): the marker point, the
    // radius (float 0xBEB914F3) and the vehicle's current position.
    bool m_bMarkerCheck = false;
    Tolva_Vector_3 m_xMarkerPoint;
    float m_fRadius = 0.0f;
    Tolva_Vector_3 m_xVehiclePosition;
    bool m_bServerMessageHandler = false; // this process has one: movement is not checked
};

// The shooter's facts that a shot's state flags copy.
struct ZT_Ballistics_ShooterFacts
{
    bool m_bActor = false;
    bool m_bEntityFlag21 = false;
    bool m_bHeartRateSwitch = false;
    // A quiet shot (bit 9, the instances' silent flag): the loaded
    // ammunition is silenced, or the current weapon type's gunshot loudness
    // is not positive.
    bool m_bAmmoBit9 = false;
    float m_fWeaponBit9Setting = 1.0f;
    unsigned int m_uPlayerSlot = 0;      // from its player info (7 bits)
};

// What a candidate shot's struck entities add up to for the bullet
// camera's score: victims, destroyed containers, attachment victims and the
// multi-part mark, with the containers already counted (each once per shot)
// and the bystanders their forces already took (each once per shot).
struct ZT_Ballistics_ShotVictims
{
    static constexpr unsigned int kuMaxListed = 32; // one per path node
    unsigned int m_uVictims = 0;
    unsigned int m_uContainers = 0;
    unsigned int m_uAttachments = 0;
    bool m_bMultiPart = false;
    unsigned int m_auCountedContainers[kuMaxListed] = {};
    unsigned int m_uCountedContainers = 0;
    unsigned int m_auExcluded[kuMaxListed] = {};
    unsigned int m_uExcluded = 0;
};

// The start of a bullet camera.
struct ZT_Ballistics_BulletCamStart
{
    ZT_Ballistics_PathNodeExtended const* m_pxNodes = nullptr;
    unsigned int m_uNodeCount = 0;
    unsigned int m_uFirerGuid = 999;
    unsigned int m_uShotTicket = 0;
    unsigned int m_uCameraBlueprint = 0;
    unsigned int m_uCameraSelector = 0;
    float m_fScore = 0.0f;
    bool m_bSynchronise = false;
    unsigned int m_uItemHash = 0;
    unsigned int m_uValue = 0;
};

struct ZT_Ballistics_PlayerHit_Neighbours
{
    virtual ~ZT_Ballistics_PlayerHit_Neighbours() = default;

    // Entities. False: no such entity. The default reads the client
    // physical object of the guid, else the game client container (its kind
    // and position): kind, health, score flag (bit 2 of its
    // state word), pose, allegiance towards the shooter, incapacitation,
    // bullet-camera blueprints, its blueprint's "Score", an actor's aiming
    // and its AI-event camera and marker, and an actor's incapacitation
    // rule's inputs (DescribeActorIncapacitation); sex, ragdoll, the
    // blocking switch and a vehicle's driver switch stay unset.
    virtual bool DescribeVictim(unsigned int uGuid, unsigned int uShooterGuid, ZT_Ballistics_HitVictim& rxOut);
    // What of a client actor the incapacitation rule reads: the
    // incapacitation time its blueprint gives ("IncapacitatedTime"; none,
    // or not above 0, reads 0: it never lies incapacitated), its link pair
    // (the body it carries, the actor carrying it), whether its object is
    // linked to a parent object, its state flags bit 2, whether its layer
    // handler is active and the sequence that handler runs (0 none).
    static void DescribeActorIncapacitation(ZT_ClientEntity_Actor const& rxActor, ZT_Ballistics_HitVictim& rxOut);
    // The firing weapon type's incapacitation chance times the global
    // factor: no item type holds such a chance, so none by default.
    virtual float IncapacitationChance(ZT_ActiveType_Firearm const* /*pxType*/) { return 0.0f; }
    // The parts of the victim's part family (the "BulletCamVictim"
    // blueprints below it, PartFamily) whose boxes the segment from rxRayStart to
    // rxRayStart + rxDirection crosses, the boxes placed at the victim's
    // client object's markers; at most uMax written.
    virtual unsigned int FindBodyParts(unsigned int uGuid, Tolva_Vector_3 const& rxRayStart, Tolva_Vector_3 const& rxDirection,
                                       ZT_Ballistics_BodyPartCandidate* pxOut, unsigned int uMax);
    // A part's box: half extents "OBBXExtent" on every axis, "OBBYExtent"
    // and "OBBZExtent" overriding theirs, centred on its "Location" marker
    // (given in world space) and turned with it; a part at the "Scope"
    // marker has none. True, with the entry point (the start when inside),
    // its distance along the segment and the box centre's distance to the
    // segment's line, when the segment crosses it.
    static bool CrossBodyPartBox(Tolva_Blueprint const& rxPart, Tolva_Vector_3 const& rxMarker,
                                 Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxRayStart,
                                 Tolva_Vector_3 const& rxDirection, ZT_Ballistics_BodyPartCandidate& rxOut);
    static constexpr unsigned int kuActorPartFamily = 0x0585A9F5u;
    static constexpr unsigned int kuVehiclePartFamily = 0x14638F2Cu;
    // "vehicle" for a client vehicle (the entities with weak spots), "actor"
    // for every other entity.
    static unsigned int PartFamily(unsigned int uGuid);
    // The victim's forced damaged part for an attachment; 0 none. By
    // default the client physical object's blueprint names, under the
    // attachment's hash, a "vehicle" blueprint whose hash
    // "ForcedDamagedBodyPart" is the part; while the victim's attachment
    // manager holds the attachment in a state, that name continued with "."
    // and the state's name goes first when the blueprint holds it.
    virtual unsigned int ForcedDamagedBodyPart(unsigned int uGuid, int iAttachment);
    static constexpr unsigned int kuForcedDamagedBodyPart = 0xBE813A71u;
    // The hash of that parameter name continued with "." and a state's name
    // (known here by its hash alone) that the blueprint holds; 0 when it
    // holds none for a name of up to kuMaxStateNameLength characters.
    static unsigned int FindStateParameter(Tolva_Blueprint const& rxBlueprint, unsigned int uName, unsigned int uState);
    static constexpr unsigned int kuMaxStateNameLength = 64;
    // The skin bone the attachment hangs on (the marker of the victim's
    // model its attachment manager placed it at); 0 none.
    virtual unsigned int AttachmentSkinBone(unsigned int uGuid, int iAttachment);
    virtual bool IsWeakSpotVulnerable(unsigned int /*uGuid*/, int /*iAttachment*/) { return false; }
    // The victim's "Scope" marker direction; false without one.
    virtual bool ScopeMarkerDirection(unsigned int /*uGuid*/, Tolva_Vector_3& /*rxDirection*/) { return false; }
    virtual bool IsAttachmentExplosive(unsigned int /*uGuid*/, int /*iAttachment*/) { return false; }
    // The attachment's item type is a firearm.
    virtual bool IsAttachmentFirearm(unsigned int /*uGuid*/, int /*iAttachment*/) { return false; }
    // The attachment's item type (by the victim's attachment manager) has
    // type flag bit 27: the bullet camera looks at the wearer.
    virtual bool IsAttachmentCameraFlagged(unsigned int /*uGuid*/, int /*iAttachment*/) { return false; }
    // A damage request built from the node offered to the victim: accepted.
    virtual bool OfferDamage(unsigned int /*uVictim*/, unsigned int /*uFirer*/, ZT_Ballistics_PathNodeExtended const&)
    {
        return false;
    }
    // ZT_ItemInstance_Bullet::ComputeDamage for the node and shot location
    // (255: none) of a shot of that item, firearm type and ammunition.
    virtual float ComputeDamage(ZT_Ballistics_PathNodeExtended const& rxNode, unsigned int uShotLocation, ZT_ActiveItem const* pxItem,
                                ZT_ActiveType_Firearm const* pxFirearmType, ZT_AmmoType const* pxAmmoType);
    // Whether the damage would kill the victim: by default the victim's
    // client physical object answers for the request the node makes
    // (MakeDamageRequest); false without one.
    virtual bool IsDamageFatal(unsigned int uVictim, unsigned int uFirer, ZT_Ballistics_PathNodeExtended const& rxNode, float fDamage,
                               ZT_ActiveItem const* pxItem, ZT_AmmoType const* pxAmmoType);
    // The damage request of a player's bullet at the node: the ammunition's
    // impact damage type, the item's type, the firer as its player-owned
    // source, the shot ticket, the damage, where and how the bullet struck
    // (bone, attachment, shot location, distance) and whether the item is
    // zoomed.
    static void MakeDamageRequest(unsigned int uVictim, unsigned int uFirer, ZT_Ballistics_PathNodeExtended const& rxNode, float fDamage,
                                  ZT_ActiveItem const* pxItem, ZT_AmmoType const* pxAmmoType, ZT_EntityDamage_RequestVictim& rxOut);
    // Adds what a struck container or trap (or a vehicle whose weak spot is
    // not described) accounts for to the shot (what the bullet camera
    // weighs); the actor rules are the handler's. By default a game client
    // container without parts is one victim; one with parts counts when
    // the node's damage moves the struck damageable part into a destroyed
    // state (DoesDamageDestroyPart), each container once per shot: a
    // container whose camera blueprint (its part's, as the container route
    // picks it) has the bool 0x632EDE57 marks the shot multi-part instead,
    // any other is one destroyed container and one victim, with the
    // bystanders its force parts reach.
    virtual void CountObjectVictims(ZT_Ballistics_PathNodeExtended const& rxNode, ZT_Ballistics_ShotVictims& rxShot);
    // The part with that id is damageable (a mesh not left out of damage
    // whose collection has health left) and its collection's state, now
    // not a destroyed one (0x766B9619, 0x6E6212A9), converts into one at
    // the health the damage leaves.
    static bool DoesDamageDestroyPart(Tolva_ClientEntity_Container const& rxContainer, int iPart, float fDamage);
    static constexpr unsigned int kuMultiPartCamera = 0x632EDE57u;
    // The weak spot the node's entity hit record names on a vehicle; false
    // when the entity is no vehicle (by default the client vehicle's weak
    // spot of that attachment hash, its state and health, the paired
    // spot's state and its blueprint's marker check).
    virtual bool DescribeWeakSpot(unsigned int uGuid, int iAttachment, ZT_Ballistics_WeakSpotFacts& rxOut);
    // The attachment's blueprint names a bullet camera ("BulletCam").
    virtual bool AttachmentHasBulletCam(unsigned int /*uGuid*/, int /*iAttachment*/) { return false; }
    // The camera blueprint the victim's blueprint names for the attachment
    // ("BulletCamBlueprint"); 0 none.
    virtual unsigned int AttachmentCameraBlueprint(unsigned int /*uGuid*/, int /*iAttachment*/) { return 0; }
    // A container's (or its part's) "BulletCam" blueprint; 0 none. By
    // default the game client container's (GetBulletCamBlueprintForPart).
    virtual unsigned int ContainerCameraBlueprint(unsigned int uGuid, int iAttachment);
    // ZT_Actor_MoveTestsHandler::IsVolumeFree for the victim's body at the point.
    virtual bool IsVolumeFree(unsigned int /*uGuid*/, Tolva_Vector_3 const&) { return true; }

    // Actors whose bounding volumes meet the box; at most uMax written. By
    // default the server actors' box tree, each with its snapshot record
    // (its AI data: the record's chest and eyes as its head, its brain's
    // knowledge settings' ranges; no deaf switch is kept, so none ignores).
    virtual unsigned int FindWhizzByCandidates(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, ZT_Ballistics_WhizzByCandidate* pxOut,
                                               unsigned int uMax);
    // The whizz-by message (0x8137) to the actor, naming the firer, through
    // the message buffer: held for the segment's time.
    virtual void SendWhizzBy(unsigned int uActor, unsigned int uFirer, float fTime);

    // Actors and vehicles within the radius of a point; at most uMax written.
    virtual unsigned int FindBlastCandidates(Tolva_Vector_3 const& /*rxCentre*/, float /*fRadius*/,
                                             ZT_Ballistics_BlastCandidate* /*pxOut*/, unsigned int /*uMax*/)
    {
        return 0;
    }

    // The player.
    virtual bool HasPlayerObject();
    virtual bool IsLocalPlayer(unsigned int uGuid);
    // A struck or passed actor joins the live tagging system's shot tags
    // (ZT_Tagging_ActorAnswers.cpp).
    virtual void AddGuidToShotTagData(unsigned int uGuid);
    // A struck part that reports to the statistics raises its event once,
    // with the shot's item type hash as attribute 2
    // (ZT_Ballistics_PlayerHit_VictimReads.cpp).
    virtual void ReportStatisticsEvent(unsigned int uEvent, unsigned int uItemHash);
    // By default the system's client owner when it is an actor: its current
    // item's loaded ammunition silenced, that firearm type's gunshot
    // loudness, its player info's slot (the entity flag and the heart-rate
    // switch stay clear).
    virtual ZT_Ballistics_ShooterFacts GetShooterFacts(ZT_Equipment_System const& rxSystem);
    // The firearm type's bullet-camera switch (its flag 6).
    virtual bool FirearmAllowsBulletCam(ZT_ActiveType_Firearm const* pxType);
    // The ammunition type's bullet-camera value, the item hash the camera
    // stores and synchronises (0: the types keep no such value).
    virtual unsigned int AmmoCameraValue(ZT_AmmoType const* /*pxType*/) { return 0; }
    // The explosion and AI-event gates: menu pages 4, 20 or 24 open, the
    // profile's bullet-camera switch, the player's camera busy.
    virtual bool IsBlockingMenuOpen() { return false; }
    virtual bool IsProfileBulletCamOn();
    virtual bool IsPlayerCameraBusy();
    // The player actor's position and whether it aims through the scope.
    virtual bool PlayerActorPose(Tolva_Vector_3& rxPosition, bool& rbScoped);
    // The difficulty's three scoring factors, multiplied.
    virtual float DifficultyScoreFactor() { return 1.0f; }

    // The shooting range: a struck range target, a live game container (its
    // server half there with health above 0, its client half there): its
    // client half's position, orientation and velocity, and whether the
    // struck part's container-type blueprint scores ("Score" above 0). False:
    // no such target.
    virtual bool FindRangeTarget(unsigned int uGuid, int iAttachment, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation,
                                 Tolva_Vector_3& rxVelocity, bool& rbScores);
    // ZT_HUD_ShootingRangeSystem::AddPointOnShootingRangeWidget.
    virtual void AddPointOnShootingRangeWidget(Tolva_Vector_3 const& rxBullet, Tolva_Vector_3 const& rxTarget,
                                               Tolva_Matrix_3x3 const& rxOrientation, bool bSpecialHit);

    // Bullet camera (the built score system and the local player's camera).
    virtual bool IsBulletCamForced();
    virtual unsigned int BulletCamHashForNode(ZT_Ballistics_PathNodeExtended const& rxNode);
    virtual bool ShouldTriggerBulletCam(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uCount, bool bAllowed,
                                        unsigned int uVictims, unsigned int uContainers, unsigned int uAttachments,
                                        bool bMultiPart, bool bWaive, float& rfScore);
    virtual bool ShouldSynchroniseBulletCam(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uCount,
                                            unsigned int uVictims, float fScore);
    virtual bool StartBulletCamera(ZT_Ballistics_BulletCamStart const& rxStart);

    static ZT_Ballistics_PlayerHit_Neighbours& Get();
    // Null puts the default back.
    static void Set(ZT_Ballistics_PlayerHit_Neighbours* pxNeighbours);
};
