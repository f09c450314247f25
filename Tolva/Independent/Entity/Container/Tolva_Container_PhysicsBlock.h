#pragma once
// Tolva_Container_PhysicsBlock_Storage: per simulated part of a client
// container, the pose the server reported for it and the body standing for
// it now. Blocks outlive the part instances: a mesh built again by a rebuild
// hands its new body to the block of its id and is moved to the stored pose
// at once, so parts keep their places across state changes.
//
//   Tolva_Container_PhysicsBlock* pxBlock = xStorage.FindOrAdd(uID, &bExisted);
//   xStorage.RegisterPhysicsObject(*pxBlock, pxBody, pxMesh);
//   xStorage.CopyDataToDynamicPhysics();   // every frame and after rebuilds
//
// Where this process runs the server a pose is stored as it arrives; on a
// remote client it is smoothed through an interpolator (a sample within
// 0.04 s of the newest is dropped). Blocks live in ascending id order, so
// every walk over them is deterministic. Each storage is reachable by the
// guid of its owner (SetOwner, Find).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <map>
#include <memory>

class Tolva_ClientContainerInstance;
class Tolva_ClientEntity_Container;
class Tolva_Physics_Object;
class Tolva_PosAndOriInterpolator;
class Tolva_ServerEntity_Container;

class Tolva_Container_PhysicsBlock
{
public:
    struct Pose
    {
        Tolva_Vector_3 xPosition;
        Tolva_Quat xOrientation;
    };
    static constexpr unsigned int kuNoID = 0xFFFFFFFFu;

    Tolva_Container_PhysicsBlock();
    ~Tolva_Container_PhysicsBlock();
    Tolva_Container_PhysicsBlock(Tolva_Container_PhysicsBlock&&) noexcept;
    Tolva_Container_PhysicsBlock& operator=(Tolva_Container_PhysicsBlock&&) noexcept;

    unsigned int GetBlockID() const { return m_uBlockID; }
    Tolva_Physics_Object* GetPhysics() const { return m_pxBody; }
    Tolva_ClientContainerInstance* GetMesh() const { return m_pxMesh; }
    Pose const* GetStoredPose() const { return m_pxStoredPose.get(); }
    Tolva_PosAndOriInterpolator const* GetInterpolator() const { return m_pxInterpolator.get(); }
    bool GetBlockFlag() const { return m_bBlockFlag; }
    void SetBlockFlag(bool bOn) { m_bBlockFlag = bOn; }

private:
    friend class Tolva_Container_PhysicsBlock_Storage;
    std::unique_ptr<Tolva_PosAndOriInterpolator> m_pxInterpolator;
    std::unique_ptr<Pose> m_pxStoredPose;
    unsigned int m_uBlockID = kuNoID;
    Tolva_Physics_Object* m_pxBody = nullptr;
    Tolva_ClientContainerInstance* m_pxMesh = nullptr;
    bool m_bBlockFlag = false;
};

class Tolva_Container_PhysicsBlock_Storage
{
public:
    // Samples closer than this to the newest one are not fed to the
    // interpolator (seconds).
    static constexpr float kfMinSampleGap = 0.04f;
    // Most blocks one container keeps. Poses arrive for whatever ids the
    // network names, so the count must not follow them without bound.
    static constexpr unsigned int kuMaxBlocks = 256;

    Tolva_Container_PhysicsBlock_Storage() = default;
    ~Tolva_Container_PhysicsBlock_Storage();
    Tolva_Container_PhysicsBlock_Storage(Tolva_Container_PhysicsBlock_Storage const&) = delete;
    Tolva_Container_PhysicsBlock_Storage& operator=(Tolva_Container_PhysicsBlock_Storage const&) = delete;

    // The block of the id, inserted (no pose, no body) when absent; null
    // for the id 0xFFFFFFFF and for a new id once kuMaxBlocks are kept.
    Tolva_Container_PhysicsBlock* FindOrAdd(unsigned int uID, bool* pbExisted);
    Tolva_Container_PhysicsBlock* Find(unsigned int uID);
    Tolva_Container_PhysicsBlock const* Find(unsigned int uID) const;
    Tolva_Container_PhysicsBlock* GetFirstPhysicsBlock();
    Tolva_Container_PhysicsBlock const* GetFirstPhysicsBlock() const;
    unsigned int GetNumBlocks() const { return static_cast<unsigned int>(m_xBlocks.size()); }
    unsigned int GetNumRegisteredBodies() const { return m_uRegisteredBodies; }

    // Replaces the block's body; a dynamic or externally controlled body's
    // mesh follows it every frame (external movement).
    void RegisterPhysicsObject(Tolva_Container_PhysicsBlock& rxBlock, Tolva_Physics_Object* pxBody, Tolva_ClientContainerInstance* pxMesh);
    void UnregisterPhysicsObject(Tolva_Container_PhysicsBlock& rxBlock);
    // Releases every body; the poses stay.
    void ResetPhysicsBlocks();
    // Removes the blocks that have no mesh now.
    void RemoveAllInactive();
    // Empties the storage (bodies released, poses gone).
    void Clear();

    // A pose for the block from the server (bServer: this process runs it).
    void ProcessPose(Tolva_Container_PhysicsBlock& rxBlock, Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation,
                     float fServerTime, bool bServer);
    // Moves every body to its block's pose. Where this process runs the
    // server, bodies first take the server's velocities (a pending one is
    // then marked as taken) and the server gathers the bodies again.
    void CopyDataToDynamicPhysics();
    // Moves the block's body to its pose; false without a body or pose.
    static bool CopyPosOriToDynamicPhysics(Tolva_Container_PhysicsBlock const& rxBlock);
    // Gives the block the parent block's pose, then moves its body there.
    static bool CopyPosOriToDynamicPhysics(Tolva_Container_PhysicsBlock& rxBlock, Tolva_Container_PhysicsBlock const& rxParent,
                                           Tolva_ClientEntity_Container& rxContainer);
    // Where this process runs the server: the velocities the server
    // container of the owner keeps for the part (its pending velocity first
    // when bUsePending) given to the body, unless both are below 1e-3.
    static void SetPendingVelocityForPhysics(Tolva_Physics_Object& rxBody, unsigned int uOwnerGuid, unsigned int uID, bool bUsePending);
    // Where this process runs the server: the owner's server container
    // gives a body just registered its kept ignore handle and a wake-up
    // still owed. Answers that container (null elsewhere or without one).
    static Tolva_ServerEntity_Container const* PassServerRequestsToNewBody(Tolva_Physics_Object& rxBody, unsigned int uOwnerGuid);
    // The same for a caller that holds the server container already.
    static void SetPendingVelocityForPhysics(Tolva_Physics_Object& rxBody, Tolva_ServerEntity_Container const& rxServer, unsigned int uID,
                                             bool bUsePending);
    // Sets position (teleports from the origin) and orientation when they
    // differ by more than 1e-6; true when anything changed.
    static bool MovePhysics(Tolva_Physics_Object& rxBody, Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation);

    // The owner guid; the storage is found by it. 999: none.
    void SetOwner(unsigned int uGuid);
    unsigned int GetOwner() const { return m_uOwnerGuid; }
    static Tolva_Container_PhysicsBlock_Storage* FindByOwner(unsigned int uGuid);
    // Every storage with an owner, by ascending guid; the blocks of one in
    // ascending id order.
    static std::map<unsigned int, Tolva_Container_PhysicsBlock_Storage*> const& GetAllByOwner();
    std::map<unsigned int, Tolva_Container_PhysicsBlock> const& GetBlocks() const { return m_xBlocks; }

private:
    std::map<unsigned int, Tolva_Container_PhysicsBlock> m_xBlocks;
    unsigned int m_uRegisteredBodies = 0;
    unsigned int m_uOwnerGuid = 999;
};
