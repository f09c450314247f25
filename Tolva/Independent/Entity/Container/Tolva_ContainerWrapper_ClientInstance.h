#pragma once
// Tolva_ContainerWrapper_ClientInstance: a whole container carried by a
// client physical object (a pickup, say) as an animation attachment of the
// object's animation, linked to one of its markers or relative to a bone.
// The wrapper owns the attachment: it is linked without delete-on-unlink,
// so the animation going first leaves nothing dangling here, and Destroy
// unlinks and deletes it.
//
//   m_xContainer.CreateAndLinkToMarker(uHash, xState, uMarker);   // null: no attachment
//   m_xContainer.ChangeState(xState);
//   m_xContainer.Update();                                        // hide-while-free rules, each frame
//   m_xContainer.Destroy();                                       // from the owner's destructor
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"

class Tolva_Animation;
class Tolva_AnimationAttachment;
class Tolva_AnimationAttachment_ContainerData;
class Tolva_ClientEntity_PhysicalObject;

// Moves every mesh showing the old skin to the animation (and to the new
// skin when it differs).
class Tolva_Container_ClientFunctor_ChangeAnim : public Tolva_Container_ClientFunctor_NonConst
{
public:
    static constexpr float kfSameSkinBlendTime = 0.2f;

    Tolva_Container_ClientFunctor_ChangeAnim(unsigned int uOldSkinHash, unsigned int uNewSkinHash, unsigned int uAnimHash)
        : m_uOldSkinHash(uOldSkinHash), m_uNewSkinHash(uNewSkinHash), m_uAnimHash(uAnimHash)
    {
    }
    void Process(Tolva_ClientContainerInstance& rxInstance) override;
    // Traversal flags that reach meshes only.
    static Tolva_ContainerTraversalFlags GetMeshFlags();

private:
    unsigned int m_uOldSkinHash;
    unsigned int m_uNewSkinHash;
    unsigned int m_uAnimHash;
};

class Tolva_ContainerWrapper_ClientInstance
{
public:
    // The owner's flag-word bit that says its container's meshes are hidden
    // while it lies free.
    static constexpr unsigned int kuOwnerFlagHideMeshes = 1u << 25;

    explicit Tolva_ContainerWrapper_ClientInstance(Tolva_ClientEntity_PhysicalObject* pxOwner = nullptr) : m_pxOwner(pxOwner) {}
    Tolva_ContainerWrapper_ClientInstance(Tolva_ContainerWrapper_ClientInstance const&) = delete;
    Tolva_ContainerWrapper_ClientInstance& operator=(Tolva_ContainerWrapper_ClientInstance const&) = delete;
    ~Tolva_ContainerWrapper_ClientInstance() { Destroy(); }

    // Null, creating nothing, without an owner, with an attachment already,
    // without an owner animation, for marker 0 or a marker the animation
    // lacks, or when the link fails.
    Tolva_AnimationAttachment* CreateAndLinkToMarker(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                                     unsigned int uMarkerHash);
    Tolva_AnimationAttachment* CreateAndLinkToBone(unsigned int uContainerHash, Tolva_Container_InputState const& rxState, int iBone,
                                                   bool bHideMeshes);
    void Destroy();

    void ChangeState(Tolva_Container_InputState const& rxState);
    Tolva_AnimationAttachment_ContainerData* GetCommonData() const;
    // Entries 0-7 of the container's input state; 0 past them or without
    // an attachment.
    unsigned int GetInputStateHash(unsigned int uIndex) const;
    void Update();
    void SetModifyDontRenderFlag(bool bDoNotDraw, bool bDrawInNoDrawPasses);
    void SetHideMeshes();
    void SetDisabled(bool bDisabled);
    void RegisterShadow(bool bA, bool bB);
    void ChangeAnim(unsigned int uSkinHash, unsigned int uAnimHash) { ChangeSkinAndAnim(uSkinHash, uSkinHash, uAnimHash); }
    void ChangeSkinAndAnim(unsigned int uOldSkinHash, unsigned int uNewSkinHash, unsigned int uAnimHash);

    Tolva_AnimationAttachment* GetAttachment() const { return m_pxAttachment; }
    bool IsMarkerLinked() const { return m_ucMarkerLinked != 0; }
    bool IsHiddenWhileFree() const { return m_ucHideWhileFree != 0; }
    bool IsDisabled() const { return m_ucDisabled != 0; }
    void SetDisableWhileParented(bool bSet) { m_ucDisableWhileParented = bSet ? 1 : 0; }
    Tolva_ClientEntity_PhysicalObject* GetOwner() const { return m_pxOwner; }
    void SetOwner(Tolva_ClientEntity_PhysicalObject* pxOwner) { m_pxOwner = pxOwner; }

private:
    // The owner's animation when a new attachment may be made (the common
    // preconditions and clearing of both creations), else null.
    Tolva_Animation* Prepare();
    // Keeps a linked attachment (deletes one whose link failed) and tells
    // it when the owner is hidden.
    Tolva_AnimationAttachment* Keep(Tolva_AnimationAttachment* pxAttachment, bool bLinked);

    Tolva_ClientEntity_PhysicalObject* m_pxOwner = nullptr;
    Tolva_AnimationAttachment* m_pxAttachment = nullptr;
    unsigned char m_ucMarkerLinked = 0;
    unsigned char m_ucHideWhileFree = 0;
    unsigned char m_ucDisableWhileParented = 0;
    unsigned char m_ucDisabled = 0;
};
