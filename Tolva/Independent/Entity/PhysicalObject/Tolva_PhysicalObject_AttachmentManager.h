#pragma once
// Tolva_PhysicalObject_AttachmentManager: the named, data-defined objects a
// client physical object carries (magazines, holstered weapons, clothing,
// carried props), each under a 32-bit identifier and defined by a blueprint
// of type "Attachments". Three kinds are built here: a container prop hung on
// a marker, an extra skinned model (optionally with a ragdoll), and a
// switchable element of the owner's own skin. Game classes derive their own manager and kinds
// (CreateAttachment is theirs to override).
//
//   Tolva_PhysicalObject_AttachmentManager xManager(pxOwner);
//   unsigned int uID = xManager.AddAttachment(pxBlueprint, 0, 0, 0);   // 0: refused
//   xManager.HideAttachment(uID);
//   unsigned int uGuid = xManager.DetachAttachment(uID, xVelocity);   // 999: nothing spawned
//
// Groups: the all-attachments group owns every attachment; the updating
// group holds those with a layer handler; named groups exist while they hold
// an attachment. Groups are kept in identifier order (key order for the
// named groups), so that walks over them are the same on every machine.
//
// Entity messages 123 to 128 and 155 (HandleMessage): create, destroy,
// detach, hide, unhide, change state, create or re-attach.
//
// A detached container becomes a free server container entity
// (SpawnServerContainer); tests may install a SpawnSeam in its place.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class Tolva_Animation;
class Tolva_AnimationAttachment;
class Tolva_Animation_Layer_Handler;
class Tolva_Blueprint;
class Tolva_ClientEntity_PhysicalObject;
class Tolva_Matrix_3x3;
class Tolva_Message;
class Tolva_Quat;

class Tolva_PhysicalObject_AttachmentManager
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuBlueprintTypeHash = 0xD3F3CBB0u;   // "Attachments"
    static constexpr unsigned int kuAllGroupKey = 0x4735B36Fu;
    static constexpr unsigned int kuUpdatingGroupKey = 0xBD6F5CAAu;
    static constexpr unsigned int kuAttachedStateHash = 0x201C7DA4u;   // "Attached"
    static constexpr unsigned int kuDetachedStateHash = 0x3E428B72u;   // "detached"
    static constexpr unsigned int kuOffStateHash = 0x0001AD6Fu;        // "off"
    static constexpr unsigned int kuParamInitialState = 0xACA6EACEu;
    static constexpr unsigned int kuParamPhysicsEnabled = 0x3CFED3EBu;
    static constexpr unsigned int kuParamLOSTestable = 0x72348879u;

    static constexpr unsigned short kusMsgCreate = 123;
    static constexpr unsigned short kusMsgDestroy = 124;
    static constexpr unsigned short kusMsgDetach = 125;
    static constexpr unsigned short kusMsgHide = 126;
    static constexpr unsigned short kusMsgUnhide = 127;
    static constexpr unsigned short kusMsgChangeState = 128;
    static constexpr unsigned short kusMsgCreateOrReattach = 155;

    class Tolva_PhysicalObject_Attachment;

    // Attachments by identifier; never owns them (the manager deletes).
    class Tolva_PhysicalObject_AttachmentGroup
    {
    public:
        explicit Tolva_PhysicalObject_AttachmentGroup(unsigned int uKey) : m_uKey(uKey) {}
        unsigned int GetKey() const { return m_uKey; }
        Tolva_PhysicalObject_Attachment* FindAttachment(unsigned int uID) const;
        // True when the attachment is, or now is, in the group.
        bool AddToGroup(Tolva_PhysicalObject_Attachment* pxAttachment);
        void RemoveFromGroup(Tolva_PhysicalObject_Attachment const* pxAttachment);
        bool IsEmpty() const { return m_xEntries.empty(); }
        unsigned int GetCount() const { return static_cast<unsigned int>(m_xEntries.size()); }
        // A copy: walks may delete what they visit.
        std::vector<Tolva_PhysicalObject_Attachment*> GetAttachments() const { return m_xEntries; }

        void DestroyAttachments();
        void DetachAttachments(Tolva_Vector_3 const& rxVelocity);
        void MoveAttachments(Tolva_ClientEntity_PhysicalObject* pxNewOwner, bool bLinkAll);
        void MoveAttachments(unsigned int uParentAttachment);
        void HideAttachments();
        void UnhideAttachments();
        void ChangeAttachmentsState(unsigned int uState, unsigned int uIndex);
        void SetAnimationLayerHandlerActiveForAttachments(bool bActive, float fBlendTime);

    private:
        unsigned int m_uKey;
        std::vector<Tolva_PhysicalObject_Attachment*> m_xEntries;   // by identifier
    };

    class Tolva_PhysicalObject_Attachment
    {
    public:
        Tolva_PhysicalObject_Attachment(Tolva_PhysicalObject_AttachmentManager& rxManager,
                                        Tolva_Blueprint const* pxBlueprint, unsigned int uID);
        // Detaches the animation attachment, leaves every group, deletes it.
        virtual ~Tolva_PhysicalObject_Attachment();
        Tolva_PhysicalObject_Attachment(Tolva_PhysicalObject_Attachment const&) = delete;
        Tolva_PhysicalObject_Attachment& operator=(Tolva_PhysicalObject_Attachment const&) = delete;

        virtual void Update() {}
        // Hangs the animation attachment at the marker of the owner's
        // animation, or of the parent attachment's (0: the stored parent).
        // A parent that is this attachment or one of its descendants is
        // refused: the animations would carry each other in a loop.
        virtual bool Link(unsigned int uParentAttachment);
        virtual bool Unlink();
        virtual bool ChangeState(unsigned int, unsigned int) { return false; }
        virtual unsigned int GetState(unsigned int) const { return 0; }
        virtual unsigned int SpawnEntity(Tolva_Vector_3 const&) { return kuNoGuid; }
        virtual bool IsLinked() const;
        virtual bool CanBeTestedForLOS() const;
        virtual bool SetPhysicsEnabled(bool) { return false; }
        virtual bool SetRagdollEnabled(bool) { return false; }
        virtual void SetCanBeTestedForLOS(bool bTestable);
        virtual bool SetMarkerPoint(unsigned int uMarker);
        virtual bool SetMarkerPoint(unsigned int uMarker, unsigned int uParentAttachment);
        virtual Tolva_Animation_Layer_Handler* GetAnimationLayerHandler() const { return nullptr; }
        virtual bool CreateAnimationLayerHandler(unsigned int) { return false; }

        unsigned int GetHashID() const { return m_uID; }
        unsigned int GetMarkerID() const { return m_uMarker; }
        unsigned int GetParentAttachmentID() const { return m_uParentAttachment; }
        Tolva_Blueprint const* GetBlueprint() const { return m_pxBlueprint; }
        unsigned int GetBlueprintID() const;
        Tolva_AnimationAttachment* GetAnimationAttachment() const { return m_pxAnimationAttachment; }
        Tolva_PhysicalObject_AttachmentManager& GetManager() const { return m_rxManager; }

    protected:
        // The animation the attachment hangs on: the parent attachment's
        // carried animation when it has one, else the owner's.
        Tolva_Animation* GetTargetAnimation(unsigned int uParentAttachment) const;
        // Whether hanging on that parent would close a loop.
        bool WouldLoop(unsigned int uParentAttachment) const;
        // Takes ownership.
        void SetAnimationAttachment(Tolva_AnimationAttachment* pxAttachment);

    private:
        Tolva_PhysicalObject_AttachmentManager& m_rxManager;
        Tolva_Blueprint const* m_pxBlueprint;
        unsigned int m_uID;
        unsigned int m_uMarker = 0;
        unsigned int m_uParentAttachment = 0;
        Tolva_AnimationAttachment* m_pxAnimationAttachment = nullptr;
    };

    // A container prop on a marker.
    class Tolva_PhysicalObject_Attachment_Container : public Tolva_PhysicalObject_Attachment
    {
    public:
        Tolva_PhysicalObject_Attachment_Container(Tolva_PhysicalObject_AttachmentManager& rxManager,
                                                  Tolva_Blueprint const* pxBlueprint, unsigned int uID);
        bool ChangeState(unsigned int uState, unsigned int uIndex) override;
        unsigned int GetState(unsigned int uIndex) const override;
        unsigned int SpawnEntity(Tolva_Vector_3 const& rxVelocity) override;
        bool SetPhysicsEnabled(bool bEnabled) override;
        unsigned int GetContainerHash() const { return m_uContainerHash; }
        unsigned int GetInputCount() const { return m_xState.GetCount(); }
        Tolva_Container_InputState const& GetInputState() const { return m_xState; }

    private:
        unsigned int m_uContainerHash = 0;
        Tolva_Container_InputState m_xState;
    };

    // A second skinned model on a marker (with a ragdoll when the blueprint
    // names one), optionally driven by its own layered animation graphs.
    class Tolva_PhysicalObject_Attachment_Skin : public Tolva_PhysicalObject_Attachment
    {
    public:
        Tolva_PhysicalObject_Attachment_Skin(Tolva_PhysicalObject_AttachmentManager& rxManager,
                                             Tolva_Blueprint const* pxBlueprint, unsigned int uID);
        // The animation attachment goes before the animation it carries.
        ~Tolva_PhysicalObject_Attachment_Skin() override;
        // The state hash names a blueprint parameter holding the new skin.
        bool ChangeState(unsigned int uState, unsigned int uSecondWord) override;
        bool SetRagdollEnabled(bool bEnabled) override;
        // An active layer handler joins the layer system's update list.
        void Update() override;
        Tolva_Animation_Layer_Handler* GetAnimationLayerHandler() const override { return m_pxLayerHandler.get(); }
        // Replaces the handler by one driving this attachment's animation
        // with the full-body graph of the hash (the manager's owner and this
        // attachment's blueprint as its own); false, with none, for hash 0,
        // a graph the layer system does not know or an inert attachment.
        bool CreateAnimationLayerHandler(unsigned int uFullBodyHash) override;
        unsigned int GetSkinHash() const { return m_uSkinHash; }

    private:
        unsigned int m_uSkinHash = 0;
        std::unique_ptr<Tolva_Animation> m_pxAnimation;
        // Goes before the animation it drives.
        std::unique_ptr<Tolva_Animation_Layer_Handler> m_pxLayerHandler;
    };

    // A switchable element of the owner's own skin.
    class Tolva_PhysicalObject_Attachment_SkinElement : public Tolva_PhysicalObject_Attachment
    {
    public:
        Tolva_PhysicalObject_Attachment_SkinElement(Tolva_PhysicalObject_AttachmentManager& rxManager,
                                                    Tolva_Blueprint const* pxBlueprint, unsigned int uID);
        bool Link(unsigned int uParentAttachment) override;
        bool Unlink() override;
        bool IsLinked() const override;
        int GetElementIndex() const { return m_iElement; }

    private:
        // The owner's animation when the element is one of its skin's.
        Tolva_Animation* GetOwnerAnimationWithElement() const;
        int m_iElement = -1;
    };

    // Where a detached container becomes a free server container entity
    // (position, orientation, velocity, input state, container hash, the
    // owner's guid whose body it ignores): the new guid, or 999.
    using SpawnSeam = unsigned int (*)(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                       Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation,
                                       Tolva_Vector_3 const& rxVelocity, unsigned int uOwnerGuid);
    // Null restores the default, SpawnServerContainer.
    static void SetSpawnSeam(SpawnSeam pfnSpawn) { s_pfnSpawn = pfnSpawn; }
    static SpawnSeam GetSpawnSeam() { return s_pfnSpawn ? s_pfnSpawn : &SpawnServerContainer; }
    // A run-time server container entity of the hash in that state and pose,
    // its physics woken, the velocity pending for its bodies (no spin) and
    // the owner's server body ignored by its own; 999 when none is made.
    static unsigned int SpawnServerContainer(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                             Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation,
                                             Tolva_Vector_3 const& rxVelocity, unsigned int uOwnerGuid);

    explicit Tolva_PhysicalObject_AttachmentManager(Tolva_ClientEntity_PhysicalObject* pxOwner = nullptr);
    // Destroys every attachment.
    virtual ~Tolva_PhysicalObject_AttachmentManager();
    Tolva_PhysicalObject_AttachmentManager(Tolva_PhysicalObject_AttachmentManager const&) = delete;
    Tolva_PhysicalObject_AttachmentManager& operator=(Tolva_PhysicalObject_AttachmentManager const&) = delete;

    // The kind the blueprint defines (container, skin element), or null.
    virtual Tolva_PhysicalObject_Attachment* CreateAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID);
    // The identifier (0: the blueprint's "id", else its name hash), or 0
    // when there is no blueprint, the identifier is taken or no kind fits.
    virtual unsigned int AddAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID, unsigned int uMarker,
                                       unsigned int uParentAttachment);

    Tolva_PhysicalObject_Attachment* GetAttachment(unsigned int uID) const { return m_xAll.FindAttachment(uID); }
    virtual bool DoesAttachmentExist(unsigned int uID) const { return GetAttachment(uID) != nullptr; }
    bool IsAttachmentLinked(unsigned int uID) const;
    unsigned int GetAttachmentMarkerID(unsigned int uID) const;
    Tolva_Blueprint const* GetAttachmentBP(unsigned int uID) const;
    Tolva_AnimationAttachment* GetAnimationAttachment(unsigned int uID) const;
    Tolva_Animation_Layer_Handler* GetAnimationLayerHandler(unsigned int uID) const;
    unsigned int GetAttachmentState(unsigned int uID, unsigned int uIndex) const;
    bool HideAttachment(unsigned int uID);
    bool UnhideAttachment(unsigned int uID);
    virtual bool DestroyAttachment(unsigned int uID);
    // The guid of the entity the attachment became, or 999; the attachment
    // is destroyed either way.
    virtual unsigned int DetachAttachment(unsigned int uID, Tolva_Vector_3 const& rxVelocity);
    virtual bool ChangeAttachmentState(unsigned int uID, unsigned int uState, unsigned int uIndex);
    bool SetRagdollEnabled(unsigned int uID, bool bEnabled);
    bool CreateAnimationLayerHandler(unsigned int uID, unsigned int uFullBodyHash);
    // The third word is not read (callers pass 0).
    virtual bool MoveAttachment(unsigned int uID, unsigned int uMarker, unsigned int uUnused);
    bool AddAttachmentToGroup(unsigned int uID, unsigned int uGroup);
    bool RemoveAttachmentFromGroup(unsigned int uID, unsigned int uGroup);
    bool IsAttachmentInGroup(unsigned int uID, unsigned int uGroup) const;
    void RegisterSpawnedEntity(unsigned int uID, unsigned int uGuid);
    unsigned int GetGuidOfSpawnedEntity(unsigned int uID) const;
    unsigned int GetOwnerGuid() const;
    Tolva_Animation* GetOwnerAnimation() const;
    Tolva_ClientEntity_PhysicalObject* GetOwner() const { return m_pxOwner; }

    void DestroyAllAttachments() { m_xAll.DestroyAttachments(); }
    void DetachAllAttachments(Tolva_Vector_3 const& rxVelocity) { m_xAll.DetachAttachments(rxVelocity); }
    void HideAllAttachments() { m_xAll.HideAttachments(); }
    void UnhideAllAttachments() { m_xAll.UnhideAttachments(); }
    void SetAnimationLayerHandlerActiveForAllAttachments(bool bActive, float fBlendTime)
    {
        m_xUpdating.SetAnimationLayerHandlerActiveForAttachments(bActive, fBlendTime);
    }
    void DestroyAttachmentsInGroup(unsigned int uGroup);
    void DetachAttachmentsInGroup(unsigned int uGroup, Tolva_Vector_3 const& rxVelocity);
    // Moving a group to the manager's own owner does nothing: the copies
    // would be refused (their identifiers are taken) and the originals lost.
    void MoveAttachmentsInGroup(unsigned int uGroup, Tolva_ClientEntity_PhysicalObject* pxNewOwner, bool bLinkAll);
    void MoveAttachmentsInGroup(unsigned int uGroup, unsigned int uParentAttachment);
    void HideAttachmentsInGroup(unsigned int uGroup);
    void UnhideAttachmentsInGroup(unsigned int uGroup);
    void ChangeAttachmentsStateInGroup(unsigned int uGroup, unsigned int uState, unsigned int uIndex);
    Tolva_PhysicalObject_AttachmentGroup const* FindGroup(unsigned int uGroup) const;
    unsigned int GetNumAttachments() const { return m_xAll.GetCount(); }
    bool IsUpdatingGroupEmpty() const { return m_xUpdating.IsEmpty(); }

    void Update();
    // True for the attachment messages (123 to 128, 155), handled or not.
    bool HandleMessage(Tolva_Message const* pxMessage);

    // A container hash's input count as the attachment uses it: the
    // definition's, held within 1 to 8; 1 without a definition.
    static unsigned int GetContainerInputCount(unsigned int uContainerHash);
    // The numbered family base00, base01, ... of the base's name hash
    // (base00 may be missing; the walk stops at the first gap after it): the
    // members that hold a hash or an int, in order.
    static std::vector<unsigned int> GetFamily(Tolva_Blueprint const& rxBlueprint, unsigned int uBaseHash);

private:
    friend class Tolva_PhysicalObject_Attachment;
    Tolva_PhysicalObject_AttachmentGroup* FindNamedGroup(unsigned int uGroup) const;
    // Drops a named group once it holds nothing.
    void PruneGroup(unsigned int uGroup);
    void RemoveAttachmentFromAllGroups(Tolva_PhysicalObject_Attachment const* pxAttachment);

    Tolva_ClientEntity_PhysicalObject* m_pxOwner;
    Tolva_PhysicalObject_AttachmentGroup m_xAll{kuAllGroupKey};
    Tolva_PhysicalObject_AttachmentGroup m_xUpdating{kuUpdatingGroupKey};
    std::map<unsigned int, std::unique_ptr<Tolva_PhysicalObject_AttachmentGroup>> m_xNamedGroups;
    std::vector<std::pair<unsigned int, unsigned int>> m_xSpawned;   // by identifier

    static inline SpawnSeam s_pfnSpawn = nullptr;
};
