#pragma once
// ZT_FireWeapon_Neighbours: what the fire-weapon node reads of and asks of
// the world around its owner, one seam so the node's rules can be driven
// without a live actor. The default reaches the owner's server actor and
// its first equipment, its client half, its actor brain, the proxy table,
// vision records and the line-of-sight queries; a test installs its own.
//
// Three answers stand in for systems still to come (docs/ARCHITECTURE.md,
// the placeholder table): the cover peek state (never at a cover point, no
// sidestep pending), whether the movement behaviour is fully idle (idle:
// the game movement behaviour is not built yet) and the bark (none played:
// the dialogue manager plays nothing yet).
//
// Threads: the queries and the equipment and actor commands are called from
// the owning brain's threaded update and touch only that owner's actor,
// equipment and brain; PlayBark and PropagateShot only from the main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_FireWeapon_Neighbours
{
public:
    // Peek states of the cover peek helper that count as side peeks.
    static constexpr int kiPeekLeft = 1;
    static constexpr int kiPeekRight = 2;
    struct CoverPeek
    {
        bool bAtCoverPoint = false;
        int iPeekState = 0;
        bool bSidestepPending = false;
    };

    virtual ~ZT_FireWeapon_Neighbours() = default;

    // The owner's current item (its first equipment).
    virtual bool IsFirearm(unsigned int uOwner) const;       // item component 1
    virtual unsigned int GetAmmo(unsigned int uOwner) const;
    virtual bool IsReloading(unsigned int uOwner) const;     // with the exit
    virtual bool IsIdle(unsigned int uOwner) const;          // a request counts
    virtual int GetItemState(unsigned int uOwner) const;     // 0 stowed, 1 stowing, 2 and above out
    virtual unsigned int GetCategory(unsigned int uOwner) const;
    virtual unsigned int GetSlot(unsigned int uOwner) const;
    virtual bool UniqueSlotHoldsItem(unsigned int uOwner, unsigned int uSlot) const;
    virtual float GetRange(unsigned int uOwner) const;
    virtual void TakeAim(unsigned int uOwner, unsigned int uState);
    virtual void RequestFire(unsigned int uOwner);
    virtual void RequestIdle(unsigned int uOwner);
    virtual void RequestReload(unsigned int uOwner);
    virtual void QuickReplenish(unsigned int uOwner);
    virtual void Unstow(unsigned int uOwner);
    virtual void SwapToSlot(unsigned int uOwner, unsigned int uSlot);
    virtual void SetAccuracyBoost(unsigned int uOwner, float fBoost);

    // The owner's actor and its client half.
    virtual bool GetPosition(unsigned int uOwner, Tolva_Vector_3& rxPosition) const;
    virtual void SetAimingState(unsigned int uOwner, int iState);
    virtual int GetAimingState(unsigned int uOwner) const;
    virtual void PlayAimMove(unsigned int uOwner, unsigned int uType);
    virtual void CancelAimMove(unsigned int uOwner);
    virtual unsigned int GetAimMoveType(unsigned int uOwner) const;
    virtual int GetStance(unsigned int uOwner) const;
    virtual bool IsUsingSpecialistWeaponry(unsigned int uOwner) const;
    virtual unsigned int GetEnemyType(unsigned int uOwner) const;
    virtual int GetDressingAnimation(unsigned int uOwner) const;
    virtual bool IsFlinching(unsigned int uOwner) const;
    virtual bool IsInMelee(unsigned int uOwner) const;
    virtual bool HasAnimationUpdatedRecently(unsigned int uOwner) const;
    // True without a client half or layer handler.
    virtual bool IsLayerInDesiredState(unsigned int uOwner) const;
    // Whether the owner's brain plays the sequence (0: any sequence).
    virtual bool PlaysSequence(Kovo_Project_Brain const& rxBrain, unsigned int uSequenceHash) const;
    // The launcher marker; false without one.
    virtual bool GetLauncherMarker(unsigned int uOwner, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    // The weapon muzzle as the proxy table knows it: the record's primary
    // marker, its axes upright about the brain's aim. False without a record.
    virtual bool GetMuzzle(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;

    // The owner's brain and what stands beside it.
    virtual CoverPeek GetCoverPeek(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsMovementFullyIdle(Kovo_Project_Brain const& rxBrain) const;
    virtual unsigned int GetBestThreatGuid(Kovo_Project_Brain const& rxBrain, bool bPreferOwn) const;
    virtual Tolva_Vector_3 GetBestThreatPosition(Kovo_Project_Brain& rxBrain) const;
    virtual bool IsAwareOf(Kovo_Project_Brain const& rxBrain, unsigned int uTarget) const;
    virtual bool CanFireAtTarget(Kovo_Project_Brain& rxBrain, unsigned int uTarget) const;
    virtual bool TargetIsInRange(Kovo_Project_Brain& rxBrain, unsigned int uTarget, int iSlot) const;
    // The knowledge's line-of-sight agent for the target: false without one.
    virtual bool GetLOSAgent(Kovo_Project_Brain const& rxBrain, unsigned int uTarget, bool& rbLineOfSight) const;

    // Other entities: a physical object's health (false: no such object),
    // its position, whether a server actor of that guid is on a ledge.
    virtual bool GetTargetHealth(unsigned int uTarget, float& rfHealth) const;
    virtual bool GetTargetPosition(unsigned int uTarget, Tolva_Vector_3& rxPosition) const;
    virtual bool IsTargetOnLedge(unsigned int uTarget) const;
    // The proxy table's records: count and record n's position, allegiance
    // and whether it is dead (false past the count).
    virtual unsigned int GetNumProxyRecords() const;
    virtual bool GetProxyRecord(unsigned int uIndex, Tolva_Vector_3& rxPosition, unsigned int& ruAllegiance, bool& rbDead) const;
    virtual unsigned int GetAllegiance(unsigned int uOwner) const;
    // A ray against everything: whether it hit within the length, and
    // whether what it hit is an entity.
    virtual bool RayHits(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, unsigned int uIgnore, float fLength,
                         bool& rbEntity) const;
    // Whether a bullet camera keeps shots from being propagated.
    virtual bool IsBulletCamBlocking() const;

    // Main thread only.
    virtual void PlayBark(unsigned int uOwner, unsigned int uCategory);
    // The target's vision record counts as propagated by the shooter, when
    // the brain propagates on it.
    virtual void PropagateShot(Kovo_Project_Brain const& rxBrain, unsigned int uTarget);

    static void Install(ZT_FireWeapon_Neighbours* pxNeighbours);
    static ZT_FireWeapon_Neighbours& Get();
};
