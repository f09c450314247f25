// What the local player's pickup search reads of the world: the line of
// sight to a pickup through the engine's ray queries, the ragdolled client
// actors, a body's corpse facts from its own search record, and the body
// and actor facts the move tests' pick-up check takes.
#pragma once

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"

#include <vector>

class ZT_ActiveType;
class ZT_ClientEntity_Pickup;

class ZT_ClientActor_PickupWorld
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    // Faces a pickup's line of sight passes through.
    static constexpr unsigned short kusLineOfSightIgnoreFaces = 0x8008;

    // The guid of the entity whose body a ray from the start to the end
    // meets first (the physics handle ignored; -1 for none); 999 when it
    // meets nothing, the world or a body no entity owns.
    static unsigned int FirstHit(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd, int iIgnoreHandle);
    // The ragdolled client actors as the body search sees them: place, the
    // box orientation along their lying direction, whether they carry a
    // body and whether they are high-priority corpses.
    static void GatherBodies(std::vector<ZT_PickupBody>& raxOut);
    // The lying orientation of a body: its third axis the lying direction,
    // its second vertical.
    static Tolva_Matrix_3x3 LyingOrientation(Tolva_Matrix_3x3 const& rxOrientation);
    // A body's corpse facts from its actor and its search record; false
    // without the actor.
    static bool GetCorpse(unsigned int uGuid, ZT_PickupCorpse& rxOut);
    // A body as the pick-up check sees it: whether it is an AI actor, its
    // searcher, its thrown flag and ragdoll sleep, place, orientation and
    // its controlling physics body's handle (else its own); false without
    // the actor.
    static bool GetBodyCandidate(unsigned int uGuid, ZT_Actor_MoveTestsHandler::BodyCandidate& rxOut);
    // What the check asks of the actor: the move tests' skipped body checks,
    // a traversal, a melee requested or under way, the hands firing.
    static ZT_Actor_MoveTestsHandler::BodyCheckFacts GetBodyCheckFacts(ZT_ClientEntity_Actor const& rxActor,
                                                                        ZT_Actor_MoveTestsHandler const& rxTests);
    // The move tests check the body for the actor with the pick-up variants;
    // a thrown body whose ragdoll has gone to sleep loses its thrown flag.
    static void CheckBody(ZT_ClientEntity_Actor& rxActor, ZT_Actor_MoveTestsHandler& rxTests, unsigned int uBody,
                          std::vector<ZT_Actor_MoveTestsHandler::PickUpVariant> const& raxVariants);

    // Whether the weapon held in a slot makes taking the lying one
    // pointless: the very same type, or the same base weapon with the same
    // upgrade in slot 3 and every upgrade of the lying one also on the held
    // one. Either type missing: only the same hash counts.
    static bool HoldsEquivalentWeapon(unsigned int uHeld, ZT_ActiveType const* pxHeld, unsigned int uPickup, ZT_ActiveType const* pxPickup);
    // The same rule over a weapon's base type and its upgrades in slots 0-3.
    struct WeaponBuild
    {
        unsigned int uBase = 0;
        unsigned int auUpgrades[4] = {};
    };
    static WeaponBuild BuildOf(ZT_ActiveType const& rxType);
    static bool IsEquivalentBuild(WeaponBuild const& rxHeld, WeaponBuild const& rxPickup);
    // The weapon's unique inventory slot (7, none, without an item type).
    static unsigned int GetItemSlot(unsigned int uWeapon);

    // A client pickup as the search reads it; false for the kinds nobody
    // collects (none, static props, effect markers).
    static bool FillCandidate(ZT_ClientEntity_Pickup const& rxPickup, ZT_PickupCandidate& rxOut);
    // Every collectable client pickup whose sight box touches the box.
    static void QueryPickups(Tolva_Bounding_Box const& rxBox, ZT_Actor_Pickups_Neighbours::PickupVisitor& rxVisitor);
    // The infinite and searchable client crates in list order; an entry
    // already in the list keeps the search's own state (user, use time,
    // progress, items and collectible once taken over), takes the crate's
    // place, searched mark and, once they arrive, its contents.
    static void SyncCrates(std::vector<ZT_PickupCrate>& raxCrates);
    // A supply pouch's contents drawn for no actor from its blueprint (type
    // 0x19B6CC40, chosen by difficulty) and sent to its server half; the
    // candidate takes the pouch's list.
    static constexpr unsigned int kuPouchBlueprintType = 0x19B6CC40u;
    static void DeterminePouchItems(ZT_PickupCandidate& rxPickup);
    // The crate's contents asked of the server for the actor with its perk
    // values (loot multiplier, empty-weight override), and the search's
    // state told to the crate.
    static void GenerateCrateItems(ZT_ClientEntity_Actor const& rxActor, ZT_PickupCrate const& rxCrate, float fLootMultiplier,
                                   float fEmptyWeightOverride);
    static void SendCrateSearchedMsg(ZT_ClientEntity_Actor const& rxActor, ZT_PickupCrate const& rxCrate);

    // A body search goes on while the body is still free for the actor (not
    // searched and nobody else searching it, or its items asked for) and
    // the actor's context sequence is not in progress (it has not started a
    // traversal).
    static bool IsCorpseSearchGoingOn(ZT_ClientEntity_Actor const& rxActor, ZT_ClientEntity_Actor& rxBody);
    // Aborts the actor's current move (its movement system's; nothing
    // without one).
    static void AbortCurrentMove(ZT_ClientEntity_Actor& rxActor);
    // Ends the actor's object interaction through the move tests (interact
    // state 0, its sequence cancelled); one whose sequence has already run
    // out ends all the same, so a used crate is not used again every frame.
    static void EndInteraction(ZT_ClientEntity_Actor& rxActor);
    // A melee requested of the actor or under way (its request pending or
    // a target taken).
    static bool IsMeleeUnderWay(ZT_ClientEntity_Actor const& rxActor);
    // The search's facts of the actor's own state and its hands (equipment
    // copy 0; neutral without one): turret, dismount, prone, the defuse
    // system, the survival crate sound, and the item in hand's reload, aim,
    // optics, throw, fire, cancellation, medkit and off-hand state. The
    // pause menu is the in-game front end's.
    static void ReadOwnFacts(ZT_ClientEntity_Actor const& rxActor, ZT_Actor_Pickups_Neighbours::Facts& rxFacts);
    // The move tests' use checks from where the actor stands: a crate by its
    // use bounds (the search places the crate moves itself, so no stand-off
    // or half length is asked of the crate), a snuff box by its local box
    // with no use distance of its own; the box's use place and facing are
    // written.
    static bool CheckCrateUse(ZT_Actor_MoveTestsHandler const& rxTests, ZT_PickupCrate const& rxCrate);
    static bool CheckSnuffBoxUse(ZT_Actor_MoveTestsHandler const& rxTests, ZT_PickupSnuffBox const& rxBox, Tolva_Vector_3& rxPosition,
                                 Tolva_Vector_3& rxDirection);
};
