#pragma once
// Tolva_ClientEntity_Container (class 83): the presenting half of a
// container. It holds the container's input state, builds the client
// instance tree from the container definition and rebuilds it on every
// accepted state, override, forced-off part or health crossing, places it
// at the entity's position, renders it, answers line-of-sight tests, keeps
// the per-part values the server sends (health, start times), handles the
// container messages and runs the tree's events.
//
// Messages (payloads little-endian; a payload shorter than its fields is
// refused with a console line and answered as handled):
//   104 restore health; 168, 215 input-state index bytes (8); 169 create
//   (52-byte header, then the create stream); 197 teleport (position,
//   quaternion: 28); 208 health (unique id, f32, remove-inactive byte,
//   restoring byte: 10); 209 / 210 index bytes then pose records (40 /
//   396: one record, or a count of at most 12 then 12 records, each
//   position, quaternion, unique id; the poses go to the physics blocks,
//   which move the parts' bodies there); 211
//   index bytes, position, quaternion (36); 212 override (unique id, flags,
//   8 hashes: 40); 213 / 214 external control on / off; 226 force a part off
//   (unique id: 4). States older than the last accepted one are dropped
//   (equal times apply); a last-accepted time more than 2 s in the future
//   is forgotten. Non-finite poses and health values are refused.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicsBlock.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_StorageArray.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"

#include <map>
#include <vector>

class ApplyForceMsg_ImpulseData;
class Tolva_Animation;
class Tolva_ClientContainerInstance;
class Tolva_ClientContainerInstance_Collection;
class Tolva_ClientContainerInstance_Health;
class Tolva_Container;
class Tolva_Physics_Object;

class Tolva_ClientEntity_Container : public Tolva_Entity_Renderable
{
public:
    static constexpr unsigned short kusClassID = 83;
    static constexpr unsigned int kuCreateHeaderSize = 52;
    static constexpr float kfStateTimeLead = 2.0f;
    static constexpr unsigned int kuMaxStoredValues = 256;
    enum : unsigned char
    {
        kuFlagShadows = 1u << 0,
        kuFlagLOS = 1u << 1,
        kuFlagDamageable = 1u << 2,
        kuFlagDamageableValid = 1u << 3,
        kuFlagHasHealth = 1u << 4,
        kuFlagUpdateEveryFrame = 1u << 5,
    };
    static constexpr unsigned int kuRenderNoShadows = 1u << 30;
    static constexpr unsigned int kuRenderNoCascadedShadows = 1u << 29;

    explicit Tolva_ClientEntity_Container(unsigned int uGuid = 999);
    ~Tolva_ClientEntity_Container() override;
    // The registry's default factory.
    static Tolva_ClientEntity_Container* CreateDefault() { return new Tolva_ClientEntity_Container(); }
    // A new entity (through the registry) that applies a create message
    // (169 or 170); null for any other id or when none can be made.
    static Tolva_ClientEntity_Container* CreateFromCreateMessage(Tolva_Message const* pxMessage);
    // Enters class 83 in the entity class registry: create messages (169,
    // 170) build the client half; an update for an unknown guid asks the
    // server for its create message.
    static void RegisterClass();
    static constexpr char const* kszClassName = "TolvaEntityClass_Container";

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void Render() override;
    void RenderShadow() override;
    bool HasShadow() const override;
    void SetTexturePriority() override;
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override;
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
    void GetRenderAABB(Tolva_Bounding_Box& rxBox) const override { GetLineOfSightAABB(rxBox); }
    void Update() override;
    virtual void TeleportFromMessage(Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation, float fTime);
    virtual void ProcessCreateMessageProjectData(Tolva_Container_Create_Stream&, float) {}
    virtual void PostChangeInitialisation() {}
    // Called after every rebuild or removal of the tree.
    virtual void OnInstanceRebuilt() {}

    // State.
    bool SetInputState(Tolva_Container_InputState const& rxState, float fTime);
    bool OverrideInputState(unsigned int uUniqueID, unsigned int const* puHashes, unsigned int uOverrideFlags, float fTime);
    bool ProcessOverrideState(unsigned char const* pucPayload, float fTime);
    bool ProcessOverrideStates(unsigned int uCount, Tolva_Container_Create_Stream& rxStream, float fTime);
    bool ForceOff(unsigned int uUniqueID);
    bool ProcessForcedOffInstanceParam(unsigned int uCount, Tolva_Container_Create_Stream& rxStream, float fTime);
    void CreateInstance();
    void DestroyInstance();
    void ProcessStateChange();
    // Applies the create message's header and stream.
    bool ProcessCreateMessage(unsigned char const* pucPayload, unsigned int uSize, float fTime);

    // Health.
    void SetHealth(unsigned int uUniqueID, float fHealth, bool bRemoveInactive, bool bRestoring, float fTime);
    void RestoreHealth(float fTime);
    bool IsDamageable();
    Tolva_ClientContainerInstance_Health* GetHealthInstance(unsigned int uUniqueID, bool& rbDamageable) const;
    float GetHealth(unsigned int uUniqueID) const;
    float GetMaxHealth(unsigned int uUniqueID) const;
    float GetHealthPercent(unsigned int uUniqueID) const;

    // Per-part values from the server; refused when older than the stored
    // one or when no room is left.
    bool AddFloatParam(unsigned int uUniqueID, float fValue, float fTime);
    bool GetFloatParam(unsigned int uUniqueID, float& rfValue) const;
    void CopyFloatParamToInstance();
    // Bodies of dynamic meshes, by physics block id. The blocks outlive
    // rebuilds: a body handed to a block that holds a pose is moved there at
    // once (true); one whose own block is new may take its collection's
    // block's pose when bCopyFromParentBlock. False for the id 0xFFFFFFFF
    // or a mesh without an id.
    bool AddDynamicPhysics(Tolva_Physics_Object* pxBody, unsigned int uBlockID, Tolva_ClientContainerInstance* pxMesh,
                           bool bCopyFromParentBlock, bool bFlag);
    // A pose for the part (block) of that id from the server.
    void ProcessDynamicPhysicsData(unsigned int uBlockID, Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation, float fTime);
    // Pose records (id, position, quaternion) of the create stream; false
    // when the count cannot fit in the bytes left.
    bool ProcessPhysicsParam(unsigned int uCount, Tolva_Container_Create_Stream& rxStream, float fTime);
    void ResetPhysicsBlocks() { m_xPhysicsBlocks.ResetPhysicsBlocks(); }
    unsigned int GetNumDynamicBodies() const { return m_xPhysicsBlocks.GetNumRegisteredBodies(); }
    Tolva_Container_PhysicsBlock_Storage const& GetPhysicsBlocks() const { return m_xPhysicsBlocks; }

    // Parts by id.
    Tolva_ClientContainerInstance* FindFromUniqueID(unsigned int uUniqueID) const { return m_xInterface.FindFromUniqueID(uUniqueID); }
    // The body and the model of the mesh with that id; null for any other
    // part and for a mesh without one.
    Tolva_Physics_Object* GetPhysicsObject_Internal(unsigned int uUniqueID) const;
    Tolva_Animation* GetAnimationFromUniqueID(unsigned int uUniqueID) const;
    // The marker on the model of the part with that id, in world space;
    // false without the model or the marker.
    bool GetMarkerLocation(unsigned int uUniqueID, unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    // The marker on the first mesh (in id order) that carries it.
    bool GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
    {
        return m_xInterface.GetMarkerLocation(uMarker, rxPosition, rxOrientation);
    }
    // The part whose body has that rigid-body instance handle (-1: none).
    Tolva_ClientContainerInstance* FindFromRigidBodyHandle(int iHandle) const { return m_xInterface.FindFromRigidBodyHandle(iHandle); }
    // The unique id of that part (-1: none).
    int FindUniqueIDFromRigidBodyHandle(int iHandle) const;
    float GetInvMass(unsigned int uUniqueID, bool bZeroForUnmoved) const;
    Tolva_Container const* FindBlueprint(unsigned int uTypeHash, bool bFromDefinition) const;

    // Asks the server for the create message of that container (message
    // 173); guids below 1000 are never containers, so nothing is sent.
    static void SendRequestCreateMessage(unsigned int uGuid);

    // Impulses act only where the server runs. With bFindPhysicsMesh a part
    // that has no body of its own passes the impulse to its collection's
    // shared physics mesh. False when nothing took it.
    bool ApplyLinearImpulse(Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxPoint, unsigned int uUniqueID, bool bFlag,
                            bool bFindPhysicsMesh);
    bool ApplyRotationalImpulse(Tolva_Euler_3 const& rxRotation, unsigned int uUniqueID, bool bFlag);
    // An apply-force message's push on the tree's dynamic bodies (iBodyHandle
    // -1: all of them).
    void ApplyLinearImpulseFromMsg(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection, Tolva_Vector_3 const& rxOffset,
                                   ApplyForceMsg_ImpulseData const& rxData, int iBodyHandle);

    // Animations hung on a part's bone; the records outlive rebuilds and are
    // linked again afterwards (to the same part when it still has the bone,
    // else to the first mesh of its collection that can take it).
    struct LinkedAnim
    {
        Tolva_Animation* pxAnimation = nullptr;
        Tolva_Vector_3 xOffset;
        Tolva_Quat xRotation;
        unsigned int uBone = 0;
        unsigned int uUniqueID = 0xFFFFFFFFu;
    };
    bool LinkAnimation_BoneRelativeObjectSpace(Tolva_Animation* pxAnimation, Tolva_Vector_3 const& rxOffset, Tolva_Quat const& rxRotation,
                                               unsigned int uBone, unsigned int uUniqueID, bool bTemporary);
    bool UnlinkAnimation(Tolva_Animation* pxAnimation);
    void RestoreLinkedAnim(LinkedAnim& rxRecord);
    std::vector<LinkedAnim> const& GetLinkedAnims() const { return m_xLinkedAnims; }

    // External control and placement.
    void SetExternallyControlled(bool bOn);
    // The update list and pose smoothing of external control: on the list
    // while controlled (or always updating); a smoothing interpolator from
    // the current pose while controlled, none after.
    void FollowExternalControl(bool bOn);
    void SetDisableShadows(bool bOn) { m_uRenderFlags = bOn ? (m_uRenderFlags | kuRenderNoShadows) : (m_uRenderFlags & ~kuRenderNoShadows); }
    void SetDisableCSMShadows(bool bOn)
    {
        m_uRenderFlags = bOn ? (m_uRenderFlags | kuRenderNoCascadedShadows) : (m_uRenderFlags & ~kuRenderNoCascadedShadows);
    }

    // The volume the container's lights keep to, from the create message:
    // kind 1 the positive side of a plane, 2 an oriented box, else none.
    struct LightVolume
    {
        unsigned int m_uKind = 0;
        Tolva_Vector_3 m_xNormal{0.0f, 1.0f, 0.0f};
        float m_fDistance = 0.0f;
        Tolva_Bounding_Box m_xBox;
        Tolva_Quat m_xOrientation;
    };
    Tolva_Container_StorageArray<Tolva_Container_SharedMeshCachedData> const& GetSharedMeshes() const { return m_xSharedMeshes; }
    // The plane the container's particle effects collide with.
    Tolva_Vector_3 const& GetCollisionPlanePoint() const { return m_xPlanePoint; }
    Tolva_Vector_3 const& GetCollisionPlaneNormal() const { return m_xPlaneNormal; }
    LightVolume const& GetLightVolume() const { return m_xLightVolume; }
    void SetLightVolume(LightVolume const& rxVolume) { m_xLightVolume = rxVolume; }
    // The client container of the guid, skipping destroyed ones; null for 999.
    static Tolva_ClientEntity_Container* FindByGuid(unsigned int uGuid);

    // Events.
    void HandleEvents();
    void InitialiseEventContext();

    unsigned int GetContainerHash() const { return m_uContainerHash; }
    void SetContainerHash(unsigned int uHash) { m_uContainerHash = uHash; }
    Tolva_ClientContainerInstance* GetRoot() const { return m_pxRoot; }
    Tolva_ContainerInterface_ClientInstance& GetInterface() { return m_xInterface; }
    Tolva_Container_InputState const& GetInputState() const { return m_xInputState; }
    float GetLastInputStateTime() const { return m_fLastInputStateTime; }
    unsigned char GetEntityFlags() const { return m_ucFlags; }
    unsigned int GetRenderFlags() const { return m_uRenderFlags; }
    Tolva_EventContextCollection& GetEventContexts() { return m_xEventContexts; }
    unsigned int GetRebuildCount() const { return m_uRebuilds; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_Container> s_xList;

private:
    bool ApplyIndexBytes(unsigned char const* pucIndices, float fTime);
    // The steps of ProcessCreateMessage, in its order: the pose, plane and
    // shadow flags of the header (false for a pose that is not finite); the
    // light volume; the input hashes; the physics, float and shared-mesh
    // records (false, with a console line, when a count does not fit).
    bool PlaceFromCreateHeader(unsigned char const* pucHeader, float fTime);
    void ReadCreateLightVolume(unsigned int uVolumeKind, Tolva_Container_Create_Stream& rxStream);
    bool ReadCreateInputs(unsigned int uInputs, Tolva_Container_Create_Stream& rxStream, Tolva_Container_InputState& rxState);
    bool ReadCreateRecords(unsigned int uPhysics, unsigned int uFloats, unsigned int uShared, Tolva_Container_Create_Stream& rxStream,
                           float fTime);
    void InvalidateDamageable()
    {
        if (m_ucFlags & kuFlagHasHealth)
            m_ucFlags &= static_cast<unsigned char>(~kuFlagDamageableValid);
    }
    void RebuildAndProcess();
    void RemoveTree();

    struct StoredFloat
    {
        float fValue;
        float fTime;
    };

    unsigned int m_uContainerHash = 0;
    Tolva_ContainerInterface_ClientInstance m_xInterface;
    Tolva_ClientContainerInstance* m_pxRoot = nullptr;
    Tolva_Container_InputState m_xInputState;
    float m_fLastInputStateTime = 0.0f;
    unsigned char m_ucFlags = 0;
    unsigned int m_uRenderFlags = 0;
    std::map<unsigned int, StoredFloat> m_xFloatParams;
    Tolva_Container_StorageArray<Tolva_Container_SharedMeshCachedData> m_xSharedMeshes;
    Tolva_Container_PhysicsBlock_Storage m_xPhysicsBlocks;
    Tolva_Vector_3 m_xPlaneNormal{0.0f, -1.0f, 0.0f};
    Tolva_Vector_3 m_xPlanePoint;
    LightVolume m_xLightVolume;
    Tolva_EventContextCollection m_xEventContexts;
    // Most recent first.
    std::vector<LinkedAnim> m_xLinkedAnims;
    unsigned int m_uRebuilds = 0;
};
