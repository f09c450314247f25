#pragma once
// Tolva_ServerEntity_PickupObject: a physical object that can be collected
// (class 92). Taking it hides it; it may come back after its respawn time (up
// to its spawn limit), and a dropped one vanishes after its dropped lifetime.
// Game classes decide who may take it and what it gives (OnPickup and
// friends are theirs to override); the engine keeps the rules, the timers and
// a tree of every live server pickup for box queries.
//
// Record part, version 1003 (the deriving class writes the physical object's
// record separately): u32 1003, spawn position (3 f32), spawn orientation (9
// f32), f32 respawn timer, f32 dropped timer, u32 quantity, u32 pickup state,
// i32 spawn count, f32 removal timer. Older layouts read: a first word below
// 1000 is the physical object's record version (that record, then an i32
// version, come first); 1000 is followed by the physical object's record;
// the spawn count arrives from 1002 and the removal timer from 1003.
//
// Client create stream: u32 pickup state.
//
// The server container the blueprint may name is the pickup's own server
// tree (Tolva_ContainerWrapper_ServerInstance), which chooses its skin;
// tests may install a ContainerSeam in its place.
//
// Threads: main thread (the entity system's per-frame update); the tree is
// built with the pickup table's reader count raised.
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerWrapper_ServerInstance.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

class Tolva_Blueprint;
class Tolva_Chunk_Memory_Stream;

struct Tolva_UpdateMsgData_PickupObject
{
    unsigned int uPickupState = 0;
};

class Tolva_ServerEntity_PickupObject : public virtual Tolva_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 92;
    static constexpr unsigned int kuRecordVersion = 1003;
    static constexpr unsigned int kuFirstOwnVersion = 1000;
    static constexpr unsigned int kuBlueprintTypeHash = 0xDD8C4577u;   // "Pickups"
    static constexpr unsigned int kuStateHidden = 0x1;
    static constexpr unsigned int kuStateDropped = 0x2;
    static constexpr int kiEventPickup = 221;
    static constexpr int kiEventRespawn = 222;
    static constexpr float kfRemovalDelay = 5.0f;

    // Blueprint parameter names known only by hash.
    static constexpr unsigned int kuParamDroppedLifetime = 0xFCC5F4EDu;
    static constexpr unsigned int kuParamSpawnLimit = 0x9F05FBFCu;
    static constexpr unsigned int kuParamSecondShadow = 0x989A8403u;

    // Where the server container the blueprint names is made in place of
    // the pickup's own tree (tests); null: the pickup's own tree.
    struct ContainerSeam
    {
        virtual ~ContainerSeam() = default;
        // Creates the instance of the container hash in its on state, linked
        // to the entity; false when none could be made.
        virtual bool CreateInstance(unsigned int uContainerHash, unsigned int uOwnerGuid) = 0;
        virtual void DestroyInstance(unsigned int uOwnerGuid) = 0;
    };
    static void SetContainerSeam(ContainerSeam* pxSeam) { s_pxContainerSeam = pxSeam; }

    // Guid 999: the entity system gives the guid.
    explicit Tolva_ServerEntity_PickupObject(unsigned short usClassID = kusClassID, unsigned int uGuid = 999);
    ~Tolva_ServerEntity_PickupObject() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // A game-created pickup of that blueprint (initialised from it when it
    // exists) placed at the pose. The last argument is not used.
    static Tolva_ServerEntity_PickupObject* Create(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation,
                                                   unsigned int uBlueprintHash, bool bUnused);
    static void RegisterClass();

    // The record part only; false (a console line) when it is cut short.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Update() override;
    bool CanBeSavedToChunk() const override { return !(m_fRemovalTimer > 0.0f); }
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override { return usClassID == kusClassID; }
    virtual void Pickup() { OnPickup(); }
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    virtual void OnPickup();
    virtual void OnRespawn();
    virtual void OnDropped() { RequestClientUpdate(); }

    void InitContainer();
    void SetHidden(bool bHidden) { SetState(kuStateHidden, bHidden); }
    bool IsHidden() const { return (m_uPickupState & kuStateHidden) != 0; }
    void SetDropped(bool bDropped);
    bool IsDropped() const { return (m_uPickupState & kuStateDropped) != 0; }
    void GetWorldSpaceBB(Tolva_Bounding_Box& rxBox) const;
    void FillPickupObject(Tolva_UpdateMsgData_PickupObject& rxData) const { rxData.uPickupState = m_uPickupState; }

    // The animation start time a skinned pickup of that guid takes: 0 to 1,
    // the same for the same guid on every machine.
    static float GetAnimationStartTime(unsigned int uGuid);

    static Tolva_DynamicBVH<Tolva_ServerEntity_PickupObject> const& GetPickupObjectBVH();
    static void Reset();

    unsigned int GetContainerHash() const { return m_uContainerHash; }
    bool HasContainer() const { return m_bHasContainer; }
    // The pickup's own container (no tree while a seam is installed).
    Tolva_ContainerWrapper_ServerInstance const& GetContainer() const { return m_xContainer; }
    Tolva_Vector_3 const& GetSpawnPosition() const { return m_xSpawnPosition; }
    Tolva_Matrix_3x3 const& GetSpawnOrientation() const { return m_xSpawnOrientation; }
    void SetSpawnPose(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
    {
        m_xSpawnPosition = xPosition;
        m_xSpawnOrientation = xOrientation;
    }
    float GetDroppedLifetime() const { return m_fDroppedLifetime; }
    void SetDroppedLifetime(float f) { m_fDroppedLifetime = f; }
    float GetRespawnTime() const { return m_fRespawnTime; }
    void SetRespawnTime(float f) { m_fRespawnTime = f; }
    unsigned int GetPickupState() const { return m_uPickupState; }
    float GetRespawnTimer() const { return m_fRespawnTimer; }
    float GetDroppedTimer() const { return m_fDroppedTimer; }
    unsigned int GetQuantity() const { return m_uQuantity; }
    int GetSpawnLimit() const { return m_iSpawnLimit; }
    void SetSpawnLimit(int i) { m_iSpawnLimit = i; }
    int GetSpawnCount() const { return m_iSpawnCount; }
    float GetRemovalTimer() const { return m_fRemovalTimer; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_PickupObject> s_xList;
    static bool s_bListHasChanged;

protected:
    // The removal, dropped and respawn countdowns of one frame (Update runs
    // them after the physical object's update; a class whose physical
    // object updates by another path calls this itself).
    void UpdatePickupTimers();

private:
    void SetState(unsigned int uBit, bool bOn) { m_uPickupState = bOn ? m_uPickupState | uBit : m_uPickupState & ~uBit; }
    void DestroyContainer();

    Tolva_ContainerWrapper_ServerInstance m_xContainer;
    unsigned int m_uContainerHash = 0;
    bool m_bHasContainer = false;
    Tolva_Vector_3 m_xSpawnPosition;
    Tolva_Matrix_3x3 m_xSpawnOrientation;
    float m_fDroppedLifetime = 0.0f;
    float m_fRespawnTime = 0.0f;
    unsigned int m_uPickupState = 0;
    float m_fRespawnTimer = 0.0f;
    float m_fDroppedTimer = 0.0f;
    unsigned int m_uQuantity = 0;
    int m_iSpawnLimit = -1;
    int m_iSpawnCount = 1;
    float m_fRemovalTimer = 0.0f;

    static inline ContainerSeam* s_pxContainerSeam = nullptr;
};
