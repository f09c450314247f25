#pragma once
// Tolva_ClientEntity_PickupObject: the client half of a pickup (class 92).
// It shows the pickup as a container (on while shown, the hidden state
// 0xB76E9DAA while taken) or as its skin (made invisible while taken), plays
// the idle, taken and respawn effects its blueprint names, hangs the
// attachments its blueprint lists and keeps a tree of every live client
// pickup (their line-of-sight boxes) for box queries.
//
// Client create stream: u32 pickup state.
//
// The container is the pickup's own client container wrapper (an animation
// attachment of its animation, so a pickup without an animation shows
// none) and the effects are the particle system's (Tolva_PFX_EffectHost).
// Tests may install a ContainerSeam or an EffectSeam in their place (null:
// the pickup's own).
//
// Threads: main thread.
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerWrapper_ClientInstance.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PickupObject.h"

class Tolva_Chunk_Stream;

class Tolva_ClientEntity_PickupObject : public virtual Tolva_ClientEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_PickupObject::kusClassID;
    static constexpr unsigned int kuHiddenStateHash = 0xB76E9DAAu;
    static constexpr unsigned int kuParamAttachmentType = 0xB14A15CFu;
    static constexpr unsigned int kuEffectIdle = 0xD180E532u;
    static constexpr unsigned int kuEffectTaken = 0x62358047u;
    static constexpr unsigned int kuEffectRespawn = 0x485710BDu;
    static constexpr unsigned short kusEffectArgument = 15;

    struct ContainerSeam
    {
        virtual ~ContainerSeam() = default;
        // The instance of the hash in that state, linked to the entity
        // without a bone, shown; false when none could be made.
        virtual bool CreateInstance(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                    unsigned int uOwnerGuid) = 0;
        virtual void DestroyInstance(unsigned int uOwnerGuid) = 0;
        virtual void ChangeState(unsigned int uOwnerGuid, Tolva_Container_InputState const& rxState) = 0;
        virtual void Update(unsigned int uOwnerGuid) = 0;
        virtual void RegisterShadow(unsigned int uOwnerGuid) = 0;
    };
    struct EffectSeam
    {
        virtual ~EffectSeam() = default;
        // An effect of the template at the position: its handle, 0 for none.
        virtual unsigned int Create(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                    unsigned int uTemplate, unsigned short usArgument, unsigned int uOwnerGuid) = 0;
        virtual void Stop(unsigned int uHandle) = 0;
    };
    static void SetContainerSeam(ContainerSeam* pxSeam) { s_pxContainerSeam = pxSeam; }
    static void SetEffectSeam(EffectSeam* pxSeam) { s_pxEffectSeam = pxSeam; }

    Tolva_ClientEntity_PickupObject(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_PickupObject() override;

    // The pickup state, as the server wrote it.
    virtual bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    // Pickups take no messages of their own.
    bool HandleMessage(Tolva_Message const*) override { return false; }
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void Update() override;
    void RenderShadow() override;
    void PostCreateInitialise() override;
    virtual void ChangeToShownState();
    virtual void ChangeToHiddenState();
    virtual void GetShownState(Tolva_Container_InputState& rxState) const { rxState = Tolva_Container_InputState::s_xOnState; }
    // Whether the blueprint's attachment of that index is made (all are).
    virtual bool ShouldCreateAttachment(unsigned int) const { return true; }

    void InitContainer();
    void ProcessClientUpdate(Tolva_UpdateMsgData_PickupObject const& rxData);
    using Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate;
    unsigned int CreatePFXEffect(unsigned int uParameterHash);
    bool IsHidden() const { return (m_uPickupState & Tolva_ServerEntity_PickupObject::kuStateHidden) != 0; }
    bool IsDropped() const { return (m_uPickupState & Tolva_ServerEntity_PickupObject::kuStateDropped) != 0; }
    unsigned int GetPickupState() const { return m_uPickupState; }
    unsigned int GetContainerHash() const { return m_uContainerHash; }
    bool HasContainer() const { return m_bHasContainer; }
    unsigned int GetIdleEffect() const { return m_uEffectHandle; }
    // The pickup's own container (no attachment while a seam is installed).
    Tolva_ContainerWrapper_ClientInstance const& GetContainer() const { return m_xContainer; }

    static Tolva_DynamicBVH<Tolva_ClientEntity_PickupObject> const& GetPickupObjectBVH();
    static void Reset();

    static Tolva_EntityHashTable<Tolva_ClientEntity_PickupObject> s_xList;
    static bool s_bListHasChanged;

private:
    void StopIdleEffect();
    void DestroyContainer();
    void ChangeContainerState(Tolva_Container_InputState const& rxState);

    Tolva_ContainerWrapper_ClientInstance m_xContainer;
    bool m_bHasContainer = false;
    unsigned int m_uContainerHash = 0;
    unsigned int m_uEffectHandle = 0;
    unsigned int m_uPickupState = 0;

    static inline ContainerSeam* s_pxContainerSeam = nullptr;
    static inline EffectSeam* s_pxEffectSeam = nullptr;
};
