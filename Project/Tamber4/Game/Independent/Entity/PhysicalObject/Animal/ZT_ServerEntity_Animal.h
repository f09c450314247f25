#pragma once
// ZT_ServerEntity_Animal (class 0x8046): the authoritative half of a small
// creature of the level that idles, wanders and flees under its own brain
// (ZT_Brain_Animal, through ZT_Animal_BrainInterface), can be shot once to
// death and then falls as a ragdoll on every client half (message 0x815E).
//
// Body: a character-like physics body (type 1) of inverse mass 0.125, kept
// upright, in collision group 4; once dead it stops colliding with the groups
// 0xFFFFF6F9 clears.
//
// Damage: health 1.0; each hit takes its amount (a hit that is not a number
// or is below 0 takes nothing: it would heal); at 0 the animal dies, once.
//
// Messages 222 and 196 mark it disturbed: a fleeing brain then keeps its
// route when a new threat comes.
//
// The animal tree: every animal's body grown by its brain's flee radius on
// each side, refreshed by each animal's threaded update; traps and volume
// triggers query it through GetBVH (rebuilt after an animal comes or goes,
// refitted on every query). The game core empties it between levels
// (ResetBVH).
//
//   ZT_ServerEntity_Animal::GetBVH().QueryBox(xBox, [&](ZT_ServerEntity_Animal& rxAnimal) { ... });
//
// Save record, version 1: u32 1, the game physical object's record, i32
// kind, bool dead, then (version 1) i32 the alert state its client half on
// this machine was in (-1 without one; its own, which may lag the brain's),
// which the client half a load builds starts in. Version 0 reads without it;
// another version stops after its version word; a record cut short, or a
// client state outside -1 to 5, changes nothing of the animal's own (a
// console line each).
//
// Client create data: the game physical object's, then i32 kind, i32 alert
// state of the brain (0 without one). Client update: ZT_Message_Animal_ClientUpdate.
//
// Threads: main thread; ThreadedUpdate on the entity workers (it writes only
// the animal's own box). GetBVH on the main thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"

template <class T>
class Tolva_DynamicBVH;
template <class T>
class Tolva_EntityHashTable;
class ZT_Brain_Animal;
class ZT_ServerEntity_Animal;

// The animal's brain-owner interface: the brain's speeds follow the client
// half's alert state, and the animation's velocity is the client half's.
class ZT_Animal_BrainInterface : public Tolva_PhysicalObject_BrainInterface
{
public:
    static constexpr float kfWanderSpeedScale = 0.25f;
    static constexpr float kfFleeSpeedScale = 5.0f;

    explicit ZT_Animal_BrainInterface(ZT_ServerEntity_Animal& rxAnimal);
    ZT_ServerEntity_Animal& GetAnimal() const { return m_rxAnimal; }

    void SetVelocity(Tolva_Vector_3 const& xLinear, Tolva_Vector_3 const& xAngular) override;
    bool GetAnimLinearVelocity(Tolva_Vector_3& rxOut) const override;
    // 0.25 wandering, 5 fleeing, 1 for any other state.
    static float SpeedScale(int iAlertState);

private:
    ZT_ServerEntity_Animal& m_rxAnimal;
};

class ZT_ServerEntity_Animal : public ZT_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8046;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr int kiNoClientHalf = -1;
    static constexpr unsigned int kuBlueprintType = 0x2C772DB5u;
    static constexpr unsigned int kuBlueprintHash = 0x9635A8CFu;
    static constexpr unsigned int kuParamKind = 0x124CBF36u;
    static constexpr unsigned int kuParamCollisionProxy = 0xED23327Cu;
    static constexpr unsigned int kuParamSkin = 0x0035E57Du;
    static constexpr float kfInverseMass = 0.125f;
    static constexpr unsigned int kuCollisionGroup = 4;
    static constexpr unsigned int kuCollidesWith = 0xFFFFF643u;
    static constexpr unsigned int kuCollidesWithDead = 0xFFFFF6F9u;
    static constexpr unsigned short kusMsgDisturbA = 222;
    static constexpr unsigned short kusMsgDisturbB = 196;
    static constexpr unsigned short kusMsgDied = 0x815E;
    // The alert state sent while the animal has no brain.
    static constexpr int kiNoBrainState = 5;

    explicit ZT_ServerEntity_Animal(unsigned int uGuid);
    ~ZT_ServerEntity_Animal() override;
    // The class's creation function: the animal and its brain.
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static ZT_ServerEntity_Animal* Find(unsigned int uGuid);
    static unsigned int GetNumAnimals();
    // The live animal at that place in table order; null past the end.
    static ZT_ServerEntity_Animal* GetAnimalAt(unsigned int uIndex);
    // Live animals in guid order.
    template <class F>
    static void ForEachAnimal(F const& fn);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void ThreadedUpdate() override;
    void PostLoadInitialise() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    Kovo_Brain* CreateBrain() override;

    ZT_Brain_Animal* GetAnimalBrain() const;
    ZT_Animal_BrainInterface* GetAnimalBrainInterface() const { return dynamic_cast<ZT_Animal_BrainInterface*>(GetBrainInterface()); }
    // The brain's alert state; kiNoBrainState without a brain.
    int GetBrainAlertState() const;
    // Once: tells the client halves, removes the brain, stops colliding.
    void KillAnimal();

    int GetKind() const { return m_iKind; }
    int GetSavedClientAlertState() const { return m_iSavedClientAlertState; }
    bool IsDead() const { return m_bDead; }
    bool IsDisturbed() const { return m_bDisturbed; }
    Tolva_Vector_3 const& GetHalfExtents() const { return m_xHalfExtents; }
    Tolva_Vector_3 const& GetBoxPosition() const { return m_xBoxPosition; }
    Tolva_Matrix_3x3 const& GetBoxOrientation() const { return m_xBoxOrientation; }
    // The world box around the animal's oriented box.
    Tolva_Bounding_Box GetTreeBox() const;

    static Tolva_DynamicBVH<ZT_ServerEntity_Animal> const& GetBVH();
    static void ResetBVH();
    static bool IsBVHRefreshRequired() { return s_bBVHRefreshRequired; }
    // Query result nodes (24 bytes); null when memory runs out.
    struct BVHResultsNode
    {
        ZT_ServerEntity_Animal* pxAnimal = nullptr;
        BVHResultsNode* pxNext = nullptr;
        float fDistance = 0.0f;
    };
    static BVHResultsNode* AllocateBVHResultsNode();
    static void DeallocateBVHResultsNode(BVHResultsNode* pxNode);
    static unsigned int GetNumBVHResultsNodes();

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_Animal> const& GetList();
    void SetupPhysics();

    Tolva_Vector_3 m_xHalfExtents{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xBoxPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xBoxOrientation;
    int m_iKind = 1;
    // The read record's client half state, sent once in the next create
    // data in place of the brain's; kiNoClientHalf when there is none.
    mutable int m_iSavedClientAlertState = kiNoClientHalf;
    bool m_bDead = false;
    bool m_bDisturbed = false;

    static inline bool s_bBVHRefreshRequired = false;
};

#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

template <class F>
void ZT_ServerEntity_Animal::ForEachAnimal(F const& fn)
{
    GetList().ForEach([&fn](ZT_ServerEntity_Animal* pxAnimal) {
        if (!Tolva_EntityHashTable<ZT_ServerEntity_Animal>::IsSkipped(pxAnimal))
            fn(*pxAnimal);
    });
}
