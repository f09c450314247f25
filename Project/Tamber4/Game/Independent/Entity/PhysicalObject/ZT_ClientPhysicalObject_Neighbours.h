#pragma once
// ZT_ClientPhysicalObject_Neighbours: what the game's client physical object
// asks of systems that are not built yet, behind one installable object.
// The default answers as those systems' absence would (the inventory and
// the equipment excepted: the defaults run the object's own inventory and
// equipment copies, see ZT_Inventory_ClientOwner.cpp): no tagging system, no
// player info, no damage record to receive, no effects. Each neighbour
// replaces its part here when it is built (see docs/ARCHITECTURE.md,
// placeholders; on the right, the system that answers):
//
//   inventory and equipment       the inventory, the equipment system,
//                                 firing, the equipment sync, the optics
//   tagging and focus             the radar, the awareness system (the
//                                 player's HUD handler)
//   player info and teams         the client player infos (built)
//   damage records and ComputeDamage  the physical objects (results are read)
//   collision effects             Tolva_CollisionFX_System (the particle
//                                 effects and decals)
//   bullet camera state           the bullet camera
//   survival tallies              the game mode's count (built)
//
// Tests install a recording fake (Set) for its lifetime.
//
// Threads: main thread, except the equipment's threaded update (workers).
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_BitUnpacker;
class Tolva_Message;
class ZT_ClientEntity_PhysicalObject;

class ZT_ClientPhysicalObject_Neighbours
{
public:
    // The client's view of a damage result (0x80AE, 0x80AF): the fields it reads.
    struct DamageResult
    {
        unsigned int uDamageType = 0;
        unsigned int uSourceGuid = 999;
        float fHealthAfterHit = 0.0f;
        int iAttachment = -1;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xDirection;
        Tolva_Vector_3 xNormal;
        unsigned int uEffect = 0;
        unsigned int uSurfaceType = 0;
        // What an actor's presentation reads besides (defaults: none).
        unsigned int uInstigatorGuid = 999;   // the indirect attacker
        bool bSourceIsPlayer = false;
        unsigned int uItemHash = 0;
        unsigned int uAttackID = 0;           // the shot ticket
        float fDamage = 0.0f;
        float fDamageDealt = 0.0f;
        float fImpulse = 0.0f;
        int iHitBone = -1;
        int iChainIndex = -1;                 // -1: a primary hit
        float fScoringDistance = 0.0f;        // 0 for melee
        // Bit 0 silent, 1 sound masked, 2 scoped, 3 no flinch, 4-7 the
        // attack type, 8-13 the shot location (0x3F none).
        unsigned short usAttackFlags = 0x3F00;
        int GetAttackType() const { return (usAttackFlags >> 4) & 0xF; }
        int GetShotLocation() const { return (usAttackFlags >> 8) & 0x3F; }
    };

    virtual ~ZT_ClientPhysicalObject_Neighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ClientPhysicalObject_Neighbours* pxNeighbours);
    static ZT_ClientPhysicalObject_Neighbours& Get();

    // -- Inventory and equipment. Readers answer false when the data is cut.
    virtual void CreateInventory(ZT_ClientEntity_PhysicalObject& rxObject, bool bMaster);
    virtual bool ReadInventory(ZT_ClientEntity_PhysicalObject& rxObject, Tolva_BitUnpacker& rxUnpacker);
    virtual void CreateEquipment(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex);
    virtual bool ReadEquipment(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex, Tolva_BitUnpacker& rxUnpacker);
    virtual bool HandleEquipmentMessage(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex, Tolva_Message const* pxMessage);
    virtual void InitialiseInventory(ZT_ClientEntity_PhysicalObject& rxObject, bool bFresh);
    virtual void InitialiseEquipment(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex, bool bFresh);
    virtual void UpdateInventory(ZT_ClientEntity_PhysicalObject& rxObject);
    virtual void RenderInventory(ZT_ClientEntity_PhysicalObject& rxObject);
    virtual void UpdateEquipment(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex);
    virtual void ThreadedUpdateEquipment(ZT_ClientEntity_PhysicalObject& rxObject, unsigned int uIndex);
    virtual void StopInventoryEffects(ZT_ClientEntity_PhysicalObject& rxObject);
    virtual void ShutdownInventoryAndEquipment(ZT_ClientEntity_PhysicalObject& rxObject);

    // -- The local player's tagging system and focus handler: by default the
    // live tagging system's (ZT_Tagging_PhysicalObjectAnswers.cpp); nothing
    // without one.
    virtual bool HasTaggingSystem();
    virtual void AddTag(unsigned int uGuid, unsigned int uOwner, bool bTeam, bool bByPlayer, bool bSilent, bool bShot);
    // The tag just made again for a client half a checkpoint load built
    // takes the state its server half's read record held for it, once.
    virtual void TakeSavedTagFromServerHalf(unsigned int uGuid);
    virtual void PrepareFocusInfo(unsigned int uGuid, bool bForce);
    virtual void SetTargetFocusComplete(unsigned int uGuid);
    // iDirection +1 a watcher joined, -1 left.
    virtual void UpdateWatchers(unsigned int uTarget, unsigned int uWatcher, unsigned int uLines, int iDirection, float fSeconds);
    virtual unsigned int GetLocalPlayerAllegiance() { return 0; }

    // -- Player info: the multiplayer team of a player guid (false: no info
    // entity); the default asks the client player infos
    // (ZT_PlayerInfo_PhysicalObjectAnswers.cpp).
    virtual bool GetPlayerTeam(unsigned int uPlayerGuid, int& riTeam);

    // -- Damage: the result a damage message carries (false: none read). By
    // default the damage records' own reader of 0x80AE / 0x80AF, which
    // refuses a payload cut short, of the wrong size or not finite.
    virtual bool ReadDamageResult(Tolva_Message const* pxMessage, DamageResult& rxResult);
    // The hit's and the exit wound's collision effects; by default the
    // game's collision effects (ZT_CollisionFX_Callers.cpp).
    virtual void RegisterEntityEffect(ZT_ClientEntity_PhysicalObject& rxObject, DamageResult const& rxResult);
    virtual void RegisterExitEffect(ZT_ClientEntity_PhysicalObject& rxObject, DamageResult const& rxResult);
    // The local player's bullet camera plays (the game core's answer).
    virtual bool IsBulletCamActive();

    // -- Survival rules: the enemies left in the wave; by default the current
    // mode's remaining-enemy count (0 or less: none left, or no tally).
    virtual int GetRemainingEnemyTally();
};
