#pragma once
// ZT_ItemInstance_Bullet_Neighbours: what a bullet instance asks of the
// world when the server processes it (installable; the default reads the
// real entities and sends the real messages, and answers neutrally for the
// systems not built yet: nothing is heard, no shot is masked, the game's
// damage multipliers are 1 and no silenced-shot hearing radius is set).
// Without a client physical object of the guid, a client container or a
// client flock is the victim.
//
//   class Recorder : public ZT_ItemInstance_Bullet_Neighbours { ... };
//   Recorder xRecorder;
//   ZT_ItemInstance_Bullet::SetNeighbours(&xRecorder);   // null: the default
//
// Threads: main thread only (the equipment system's instance processing).
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_EntityDamage_RequestVictim;
class ZT_EntityDamage_ApplyToEnvironment;
class ZT_EntityDamage_ApplyExit_ToEntity;
class ZT_EntityDamage_RequestRadial;

// The entity a bullet hit, as the damage rule sees it.
struct ZT_Bullet_VictimFacts
{
    enum Kind : unsigned char
    {
        KIND_NONE = 0,         // nothing of that guid
        KIND_PHYSICAL_OBJECT,  // a client physical object
        KIND_CONTAINER,        // a client container (no physical object)
        KIND_FLOCK,            // a flock (no physical object)
    };
    Kind eKind = KIND_NONE;
    bool bClientActor = false;     // an actor (class 0x8001) with its client actor
    bool bPlayer = false;
    bool bAIActor = false;
    bool bInVehicle = false;       // its vehicle type and passenger kind are both set
    bool bCarriesBody = false;
    bool bSpecialState = false;    // rescue state 5 or 6, or its handler in state 0x659E590B
    bool bAttachmentExplosive = false; // the attachment hit is (or names) an explosive item
    bool bDelayDamageNode = false; // the attachment's damage waits for its node (path index -2)
};

// A live server actor found by guid.
struct ZT_Bullet_ServerActorFacts
{
    unsigned int uGuid = 999;
    bool bPlayer = false;
    float fHealth = 0.0f;
    int iStance = 2;
};

class ZT_ItemInstance_Bullet_Neighbours
{
public:
    virtual ~ZT_ItemInstance_Bullet_Neighbours() = default;

    // -- The world -------------------------------------------------------------
    virtual void DescribeVictim(unsigned int uGuid, int iAttachment, ZT_Bullet_VictimFacts& rxOut) const;
    // False when no live (not destroyed) server actor has the guid.
    virtual bool FindServerActor(unsigned int uGuid, ZT_Bullet_ServerActorFacts& rxOut) const;
    // An exit wound is shown unless owner and victim are both client actors
    // and the victim's allegiance test against the owner fails.
    virtual bool ExitWoundAllowed(unsigned int uOwnerGuid, unsigned int uVictimGuid) const;
    virtual bool IsBulletCamActive() const;
    virtual float GetDamageResistanceForEntity(unsigned int uGuid, unsigned int uDamageType, int iAttachment) const;
    virtual float GetDamageResistanceForBone(int iBone, unsigned int uDamageType) const;
    // An environment-only line 5 units long from the exit, ignoring the victim.
    virtual bool ProbeExitSurface(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                                  unsigned int uIgnoreGuid, Tolva_Vector_3& rxHit, Tolva_Vector_3& rxNormal) const;
    // Uniform in [0, 1): the shared generator.
    virtual float DrawUnitFloat() const;

    // -- Hearing (the AI's sound registry and its birds and animals) ----------
    virtual void RegisterSound(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition, unsigned int uKind, float fRadius) const;
    virtual void RegisterBirdsAndAnimalReaction(unsigned int uKind, Tolva_Vector_3 const& rxPosition, float fStrength) const;
    // The masking test: its sound event is the one stored under hash 0,
    // none, so no shot is masked.
    virtual bool IsShotMasked(unsigned int, Tolva_Vector_3 const&) const { return false; }

    // -- The current game's damage tuning (the front end's server settings) ---
    virtual bool GetSilencedShotHearingRadius(float&) const { return false; }
    virtual float GetAIToPlayerMultiplier() const { return 1.0f; }
    virtual float GetCarriedBodyMultiplier() const { return 1.0f; }
    virtual float GetPlayerToAIMultiplier() const { return 1.0f; }

    // -- Sends (the default: the damage messages through the message buffer) ---
    virtual void SendVictim(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uOwnerGuid, float fDelay,
                            int iPathIndex, bool bForced) const;
    virtual void SendEnvironment(ZT_EntityDamage_ApplyToEnvironment const& rxRecord, unsigned int uOwnerGuid,
                                 unsigned int uDestination, float fDelay, unsigned int uPathIndex) const;
    virtual void SendExit(ZT_EntityDamage_ApplyExit_ToEntity const& rxRecord, unsigned int uOwnerGuid, unsigned int uDestination,
                          float fDelay, unsigned int uPathIndex) const;
    virtual void SendRadial(ZT_EntityDamage_RequestRadial const& rxRequest, unsigned int uOwnerGuid, float fDelay,
                            unsigned int uPathIndex) const;
    // Engine message 0x815D {x, y, z, category}, owner as sender, to 0.
    virtual void SendImpactKnowledge(unsigned int uOwnerGuid, Tolva_Vector_3 const& rxPosition, unsigned int uCategory,
                                     float fDelay) const;
};
