#pragma once
// ZT_EntityDamage_IntakeNeighbours: what the damage intake of the game's
// physical objects (ZT_ClientEntity_PhysicalObject::ComputeDamage and
// ZT_ServerEntity_PhysicalObject::TakeDamageExtended) asks of the systems
// around it, behind one installable object:
//   - the victim's actor (the smallest view of an actor the intake's rules
//     read, and the three changes they make to it);
//   - its inventory and equipment (item health, the equipment's take of a
//     hit), item types and the bullet camera, for item and explosive
//     attachment hits;
//   - the statistics (score nodes, kills, accuracy).
// The default answers as the game stands: the actor pair of the guid, no
// items, the current section of the local player's bullet camera;
// statistics and the scoring distance (from the shot's score node) go to
// ZT_StatTracker. Tests install a recording object.
//
//   ZT_EntityDamage_IntakeNeighbours::Install(&xRecorder);
//   ...
//   ZT_EntityDamage_IntakeNeighbours::Install(nullptr);   // the default again
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class ZT_EntityDamage_RequestRadial;
class ZT_EntityDamage_RequestVictim;
class ZT_ServerEntity_PhysicalObject;
struct ZT_ComputeDamageResults;

// The actor of a victim, as its damage rules read it.
struct ZT_EntityDamage_IntakeActor
{
    static constexpr int kiStanceIncapacitated = 3;

    bool bPlayer = false;
    bool bIncapacitated = false;
    bool bDowned = false;                  // set by 0x8090 with payload 1, cleared by payload 0
    bool bImmuneToRegularDamage = false;   // for the request's forced flag
    bool bInTraversal = false;
    bool bCanGoProneWhereItStands = false; // its move tests allow prone, crouch or stand where it is
    bool bIncapacitationExcluded = false;  // either of its two exclusion flags
    float fExplosiveDamageDivisor = 0.0f;  // not above 0: explosive damage is not divided
    float fIncapacitationAllowance = 0.0f; // the AI one for an AI actor, the player one otherwise
    float fExplosiveResistanceModifier = 1.0f; // its explosive resistance modifier for stance 4
    int iStance = 0;
    unsigned int uPassengerGuid = 999;     // 999: not a vehicle passenger
    unsigned int uPlayerInfoGuid = 999;
    int iAimingState = 0;                  // its equipment's aiming state
    int iOnHandInventorySlot = -1;
};

// An item type as an explosive attachment reads it.
struct ZT_EntityDamage_IntakeItemType
{
    static constexpr unsigned int kuFlagExplosive = 8;

    unsigned int uHash = 0;
    unsigned int uTypeFlags = 0;
    float fExplosiveAttachmentGate = 0.0f; // negative: its attachments never go off
    Tolva_Blueprint const* pxBlueprint = nullptr;
    bool bHasExplosion = false;
    unsigned int uExplosionDamageType = 0;
    float fExplosionDamage = 0.0f;
    float fExplosionImpulse = 0.0f;
    unsigned int uExplosionEffect = 0;
    float fExplosionInnerRadius = 0.0f;
    float fExplosionOuterRadius = 0.0f;
    unsigned int uExplosionCameraShake = 0;
};

class ZT_EntityDamage_IntakeNeighbours
{
public:
    virtual ~ZT_EntityDamage_IntakeNeighbours() = default;

    // -- The victim's actor -------------------------------------------------------
    // By default the actor pair of the guid answers (ZT_Actor_DamageIntake.cpp):
    // the client half the rules of ComputeDamage read, the server half those
    // of TakeDamageExtended. False: the guid has neither half.
    virtual bool FindActor(unsigned int uGuid, bool bForced, ZT_EntityDamage_IntakeActor& rxOut) const;
    // A player actor goes into its incapacitated state.
    virtual void SetupPlayerIncapacitationState(unsigned int uGuid);
    // An AI actor takes the incapacitated stance and restarts its countdown.
    virtual void IncapacitateAIActor(unsigned int uGuid);
    // The actor's downed state flag (0x8000).
    virtual void SetActorDowned(unsigned int uGuid);
    // Players the network counts (every machine's).
    virtual unsigned int GetNetworkPlayerCount() const;

    // -- Items (the inventory) and the bullet camera ---------------------------
    // The health of the item an attachment is (the attachment names the item
    // type; 0 for one the object does not carry); false: the object has no
    // inventory to ask.
    virtual bool GetItemHealth(ZT_ServerEntity_PhysicalObject const& rxObject, int iAttachment, float& rfHealth) const;
    // Equipment interface 0 takes the hit (its inventory's TakeDamage); true
    // when it consumed it.
    virtual bool EquipmentTakeDamage(ZT_ServerEntity_PhysicalObject& rxObject, ZT_EntityDamage_RequestVictim const& rxRequest,
                                     ZT_ComputeDamageResults const& rxResults);
    // The item type of that hash in the item type store (false: none). The
    // explosive flag is the type's explosive component, the gate its item
    // health, the explosion its explosive record.
    virtual bool GetItemType(unsigned int uHash, ZT_EntityDamage_IntakeItemType& rxOut) const;
    // The local player's bullet camera runs (the game core's answer), and the
    // explosive attachment of its current guaranteed section (null: none).
    virtual bool IsBulletCamActive() const;
    virtual Tolva_Blueprint const* GetBulletCamExplosiveAttachmentBP() const;
    // The attachment's blueprint on the client half of the guid (null: none).
    virtual Tolva_Blueprint const* GetAttachmentBP(unsigned int uGuid, int iAttachment) const;
    // The item type an attachment blueprint is (GetItemType): the type its
    // first field names, or, when that is none or not explosive, the one its
    // parameter 0x22A5B7D3 names. False: none.
    bool FindAttachmentItemType(Tolva_Blueprint const& rxAttachment, ZT_EntityDamage_IntakeItemType& rxType) const;
    // Whether damage credited to that guid goes past the victim's
    // immunity and health: a server kill volume's (by default the built
    // multi-damage volumes).
    virtual bool IsBypassingDamageSource(unsigned int uGuid) const;
    // Whether the first entity behind the hit point is the victim itself:
    // a 0.5 m line from 0.2 m past the hit along the request's direction.
    virtual bool ProbePassThrough(ZT_EntityDamage_RequestVictim const& rxRequest) const;
    // An explosive attachment's blast: its radial request's message to the
    // server, at once, tag 0.
    virtual void SendRadialRequest(ZT_EntityDamage_RequestRadial const& rxRadial, unsigned int uSourceGuid);

    // -- Statistics ----------------------------------------------------------------
    virtual void SetExplosiveAttachmentHitForScoreNode(unsigned int uAttackID, unsigned int uItemTypeHash);
    // The distance the score node of the request's shot gives the point;
    // without score nodes, the request's own distance.
    virtual float FindScoringDistance(ZT_EntityDamage_RequestVictim const& rxRequest, Tolva_Vector_3 const& xPoint) const;
    virtual void RecordIncapacitation(ZT_EntityDamage_RequestVictim const& rxRequest);
    // May change the scoring distance.
    virtual void RecordKill(ZT_EntityDamage_RequestVictim const& rxRequest, float& rfScoringDistance);
    virtual void RecordEntityTakeDamageForAccuracy(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForce);
    virtual void RecordPlayerTakeDamage(unsigned int uPlayerInfoGuid);

    // Null installs the default.
    static void Install(ZT_EntityDamage_IntakeNeighbours* pxNeighbours);
    static ZT_EntityDamage_IntakeNeighbours& Get();
};
