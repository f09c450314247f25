#pragma once
// ZT_Grenade_Neighbours: what the grenade throw (1012) and the grenade
// reaction (1031) read and ask of the world, behind one installable object.
// By default the built systems answer: the brain's master equipment and
// inventory, the generic projectiles, AI hearing, the server and client
// actors, the fire-weapon node, the cover peek helper and the movement
// behaviour. Systems not built yet are neutral: barks play nothing (the AI
// dialogue) and no artillery strike exists.
//
//   ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
//   if (unsigned int uItem = rxWorld.GetGrenadeItem(rxBrain)) rxWorld.SwapOffHandTo(rxBrain, uItem);
//
// Threads: the throw's calls come from its brain's threaded update (one
// brain at a time, equipment requests and reads only); the reaction's and
// the flushed barks and sounds from the main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Behaviour_Movement;
class Kovo_Project_Brain;
namespace Tolva_Navigation
{
class SearchFunctor;
}

class ZT_Grenade_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Projectile
    {
        Tolva_Vector_3 xPosition;
        float fFuseLeft = -1.0f;       // negative while no fuse runs
        unsigned int uOwner = kuNoGuid; // the thrower
        unsigned int uStuckTo = kuNoGuid;
        bool bAvoidedByAI = false;
    };
    struct Sound
    {
        Tolva_Vector_3 xPosition;
        unsigned int uSource = kuNoGuid;
        float fTime = 0.0f;
    };
    struct Actor
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xFacing{0.0f, 0.0f, 1.0f};
        int iStance = 2;
        bool bReactionsBarred = false;
        bool bClient = false;          // a client half exists
        bool bClientBusy = false;      // it plays a sequence that blocks the AI
        bool bDismounting = false;
        bool bOnTurret = false;
        bool bDressingActive = false;  // the dressing sequence 0x6E772C60 plays
        bool bStanceChanging = false;
    };
    struct Movement
    {
        bool bFailed = false;
        int iSearchStatus = 1;         // 0 failed, 1 done, 2 working
        int iTraversalState = 0;       // 1 while walking a path
        bool bStartPending = false;
    };

    virtual ~ZT_Grenade_Neighbours() = default;

    // ---- Equipment and inventory (the brain's master ones) ----
    virtual bool HasMasterEquipmentAndInventory(Kovo_Project_Brain const& rxBrain) const;
    // The first grenade (category 15) of the inventory; 0 none.
    virtual unsigned int GetGrenadeItem(Kovo_Project_Brain const& rxBrain) const;
    virtual void SwapOffHandTo(Kovo_Project_Brain& rxBrain, unsigned int uItem);
    virtual bool IsSwappingOffHandTo(Kovo_Project_Brain const& rxBrain, unsigned int uItem) const;
    virtual unsigned int GetOffHandItem(Kovo_Project_Brain const& rxBrain) const;
    // The target, then the throw request.
    virtual void Throw(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTarget);
    virtual void ClearProjectileTarget(Kovo_Project_Brain& rxBrain);
    // The current item is equipped, held, thrown or stowed for a throw.
    virtual bool IsThrowing(Kovo_Project_Brain const& rxBrain) const;
    virtual unsigned int GetLastCreatedEntity(Kovo_Project_Brain const& rxBrain) const;
    // True without equipment: there is nothing to draw.
    virtual bool IsWeaponDrawn(Kovo_Project_Brain const& rxBrain) const;
    virtual void DrawWeapon(Kovo_Project_Brain& rxBrain);
    // The brain's grenade check and the throw's safety at the target.
    virtual bool MayThrowAt(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxTarget) const;

    // ---- Projectiles, sounds, the world ----
    virtual bool FindProjectile(unsigned int uGuid, Projectile& rxOut) const;
    // The most recent sound of the type the hearer has heard; false none.
    virtual bool GetMostRecentSound(unsigned int uHearer, unsigned int uType, Sound& rxOut) const;
    // The hearer's knowledge settings' range for the sound type (0 none).
    virtual float GetHearingRange(Kovo_Project_Brain const& rxBrain, unsigned int uType) const;
    // Both exist and share an allegiance.
    virtual bool AreFriends(unsigned int uGuidA, unsigned int uGuidB) const;
    // The artillery strikes that exist (the server strikes' list).
    virtual unsigned int GetNumArtilleryStrikes() const;
    // A grenade sound the thrower hears at the projectile (main thread).
    virtual void RegisterGrenadeSound(unsigned int uProjectile, unsigned int uThrower, Tolva_Vector_3 const& rxAt);
    virtual void Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory); // the dialogue manager's

    // ---- The actor ----
    virtual bool GetActor(Kovo_Project_Brain const& rxBrain, Actor& rxOut) const;
    virtual void PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle, bool bForce);
    virtual void CancelDressing(Kovo_Project_Brain& rxBrain);
    virtual void CancelAimMove(Kovo_Project_Brain& rxBrain);
    virtual void Stand(Kovo_Project_Brain& rxBrain);
    virtual void SetDressingAngle(Kovo_Project_Brain& rxBrain, float fAngle);
    // The brain sees its best threat (within 5 s).
    virtual bool CanSeeThreat(Kovo_Project_Brain const& rxBrain) const;
    // The fire-weapon node stops firing and aiming, the cover peek helper
    // lets its cover point go.
    virtual void StopFiringAndLeaveCover(Kovo_Project_Brain& rxBrain);

    // ---- The movement behaviour ----
    virtual bool GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const;
    // From the path's first point: the position fLookAhead beyond the
    // point nearest the soldier; false without a path.
    virtual bool GetPathAhead(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxFrom, float fLookAhead,
                              Tolva_Vector_3& rxAhead, bool& rbReachedEnd) const;
    virtual void StartSearch(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor* pxSearch);
    // Stops the movement's search: any, or (given) only while it runs that
    // functor, so that the functor may be destroyed.
    virtual void StopSearch(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor const* pxOnly);
    // Stops the walk with an animation, facing the direction when given.
    virtual void StopWithAnimation(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const* pxFacing);

    // Null restores the default.
    static void Install(ZT_Grenade_Neighbours* pxNeighbours);
    static ZT_Grenade_Neighbours& Get();

protected:
    static ZT_Behaviour_Movement* MovementOf(Kovo_Project_Brain const& rxBrain);
};
