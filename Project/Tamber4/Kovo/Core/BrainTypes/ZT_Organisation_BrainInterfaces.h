#pragma once
// The owners of the AI organisation's brains: a squad, a team side and a
// spawn manager. None of them has a body, so every body question answers
// a neutral value: no position, velocity or look direction, the identity
// orientation, an empty meta-tag query, no animation template, no physics
// object (type 0, first word 0, second word 0xFFFFFFFF), an all-zero box,
// no dialogue or sound. The owners differ only in their guid, blueprint
// and classification:
//
//   owner          guid           blueprint            classification
//   squad          the squad's    the squad's          0x8010
//   team           999            none                 0x8025
//   spawn manager  the entity's   none                 0x803A
//
// The squad and spawn-manager interfaces keep a reference to their owner
// entity, which outlives its brain.
//
// Threads: whatever thread runs the brain (the owners' answers are fixed
// or read the owner's guid and blueprint, which do not change).
#include "Project/Kovo/Core/Kovo_Brain.h"

class Tolva_Entity_Server;

class ZT_Bodiless_BrainInterface : public Kovo_Brain_OwnerInterface
{
public:
    void CanUpdateBehaviours(bool& rbCan) const override { rbCan = true; }
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int uMarkerHash) const override;
    bool SetPosition(Tolva_Vector_3 const&, bool) override { return true; }
    void GetLookDirection(Tolva_Vector_3& rxDirection) const override;
    void SetLookDirection(Tolva_Vector_3 const&) override {}
    void SetLookPosition(Tolva_Vector_3 const&) override {}
    void GetVelocity(Tolva_Vector_3& rxVelocity) const override;
    void SetVelocity(Tolva_Vector_3 const&, Tolva_Vector_3 const&) override {}
    void GetOrientation(Tolva_Matrix_3x3& rxOrientation) const override;
    void SetOrientation(Tolva_Matrix_3x3 const&) override {}
    void TeleportTo(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, bool) override {}
    void FetchCurrentMetaTagContext(Tolva_MetaTag_Query& rxQuery) const override;
    bool GetAnimLinearVelocity(Tolva_Vector_3& rxVelocity) const override;
    bool GetAnimAngularVelocity(Tolva_Vector_3& rxAxis, float& rfRate) const override;
    bool GetAnimMovementOffset(Tolva_Vector_3& rxOffset, Tolva_Quat& rxRotation) const override;
    Kovo_GS2_AnimTemplateData_Handler* GetAnimTemplateHander() const override { return nullptr; }
    bool ShouldReactToEnvironmentCollisions() const override { return false; }
    void SetShouldReactToEnvironmentCollisions(bool) override {}
    bool ShouldReactToObjectCollisions() const override { return false; }
    void SetShouldReactToObjectCollisions(bool) override {}
    void GetPhysicsObjectType(int& riType) const override { riType = 0; }
    void SetPhysicsObjectType(int) override {}
    void EnablePhysicsCollisions(bool) override {}
    bool GetBoundingBox(Tolva_Bounding_Box& rxBox) const override;
    bool GetPhysicsObjectData(Kovo_PhysicsObjectData& rxData) const override;
    void PlayDialogueEvent(unsigned int) override {}
    bool IsPlayingDialogueEvent(unsigned int) const override { return false; }
    void PlaySoundEvent(unsigned int) override {}
    bool IsPlayingSoundEvent(unsigned int) const override { return false; }
};

// An owner that is an entity of the level: its guid.
class ZT_EntityOwned_BrainInterface : public ZT_Bodiless_BrainInterface
{
public:
    explicit ZT_EntityOwned_BrainInterface(Tolva_Entity_Server const& rxOwner) : m_rxOwner(rxOwner) {}
    unsigned int GetOwnerGuid() const override;

protected:
    Tolva_Entity_Server const& m_rxOwner;
};

class ZT_Squad_BrainInterface final : public ZT_EntityOwned_BrainInterface
{
public:
    static constexpr unsigned short kusClassification = 0x8010;

    using ZT_EntityOwned_BrainInterface::ZT_EntityOwned_BrainInterface;
    void GetBlueprintRef(Tolva_Blueprint_Reference& rxRef) const override;
    void GetClassification(unsigned short& rusClass) const override { rusClass = kusClassification; }
};

class ZT_Team_BrainInterface final : public ZT_Bodiless_BrainInterface
{
public:
    static constexpr unsigned short kusClassification = 0x8025;

    // A side's brain serves every team of the side: it has no guid.
    unsigned int GetOwnerGuid() const override { return 999u; }
    void GetBlueprintRef(Tolva_Blueprint_Reference& rxRef) const override { rxRef = xTOLVA_BP_REF_UNSET; }
    void GetClassification(unsigned short& rusClass) const override { rusClass = kusClassification; }
};

class ZT_SpawnManager_BrainInterface final : public ZT_EntityOwned_BrainInterface
{
public:
    static constexpr unsigned short kusClassification = 0x803A;

    using ZT_EntityOwned_BrainInterface::ZT_EntityOwned_BrainInterface;
    void GetBlueprintRef(Tolva_Blueprint_Reference& rxRef) const override { rxRef = xTOLVA_BP_REF_UNSET; }
    void GetClassification(unsigned short& rusClass) const override { rusClass = kusClassification; }
};
