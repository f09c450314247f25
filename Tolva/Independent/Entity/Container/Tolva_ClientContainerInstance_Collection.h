#pragma once
// Tolva_ClientContainerInstance_Collection: the client instance of a
// collection part: one child slot per child of its definition (null while
// that child is off), its input state, its events, the union of its
// children's render boxes and the caches its children's per-frame queries
// read (physics, driver, attachment-base and up to four graph-colour child
// indices, 255 for none).
//
// ChangeState merges the new input state under the override flags, turns it
// into an output state with the definition's state machine (corrected by the
// Health child's percentage) and visits the children from the last to the
// first: a child that turns on is created; a base child (collection, health,
// waypoint blocker) that turns off is only disabled, any other is
// destroyed; every remaining child then gets its own input state.
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"

#include <memory>
#include <vector>

class Tolva_EventContextCollection;

class Tolva_ClientContainerInstance_Collection : public Tolva_ClientContainerInstance
{
public:
    static constexpr unsigned char kucNone = 255;
    static constexpr unsigned char kucScanAll = 255;
    static constexpr unsigned int kuMaxGraphColours = 4;

    struct MeshGroupAnimData
    {
        unsigned int m_uAnimationHash = 0;
        unsigned int m_uMeshGroup = 0;
        float m_fTime = 0.0f;
        unsigned int m_uControllerFlags = 0;
    };

    Tolva_ClientContainerInstance_Collection(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);
    ~Tolva_ClientContainerInstance_Collection() override;

    bool ChangeState(Tolva_Container_InputState const& rxState) override;
    void SetStrobe(bool bOn) override;
    bool FindMarkerPoint(Tolva_ClientContainerInstance_Attachment& rxAttachment) override;
    void TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void Render(unsigned int uRenderFlags, Tolva_ContainerTraversalFlags const& rxFilter) override;
    void RegisterShadow(bool bDisableShadows, bool bDisableCascaded) override;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass, unsigned int uRenderFlags) override;
    void SetTexturePriority() override;
    bool GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) override;
    bool GetCoarseBoundingSphere(float& rfRadius, Tolva_Vector_3& rxCentre) const override;
    bool GetRenderAABB(Tolva_Bounding_Box& rxBox) const override;
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    Tolva_ClientContainerInstance* FindByMarker(unsigned int uMarker) override;
    void SetAttachedToMarkerPoint() override;
    bool GetGraphColour(Tolva_Container_GraphColour_Output& rxOutput) override;
    Tolva_ClientContainerInstance* FindFromUniqueID_Internal(unsigned int uRelativeID) override;
    Tolva_ClientContainerInstance* FindFromHash(unsigned int uHash) override;
    Tolva_ClientContainerInstance* FindFromRigidBodyHandle(int iHandle) override;
    void Traverse(Tolva_Container_ClientFunctor_Const& rxFunctor, Tolva_ContainerTraversalFlags const& rxFilter) const override;
    void Traverse(Tolva_Container_ClientFunctor_NonConst& rxFunctor, Tolva_ContainerTraversalFlags const& rxFilter) override;
    void Traverse(Tolva_Container_ClientFunctor_Extended_Const& rxFunctor, Tolva_ContainerTraversalFlags const& rxFilter) const override;
    void Traverse(Tolva_Container_ClientFunctor_Extended_NonConst& rxFunctor, Tolva_ContainerTraversalFlags const& rxFilter) override;
    void OnDisableInstance() override;
    void OnEnableInstance() override;
    void OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bNotifyParent) override;
    void OnStateChange() override;
    bool HasOnParentStateChangeEvent() const override;
    bool HasCachedBoundingBox() const override { return true; }

    void RefreshTraversalFlags();
    void RefreshCachedChildData();
    void OnChildSpatialPropertiesChange();

    Tolva_Container_Collection const& GetCollectionDefinition() const
    {
        return static_cast<Tolva_Container_Collection const&>(GetDefinition());
    }
    // At least one entry neither 0 nor "off"; active = on and not disabled.
    bool IsOn() const { return !m_xInputState.m_xState.IsOff(); }
    bool IsActive() const { return IsOn() && !IsDisabled(); }
    Tolva_Container_InputStateWithOverride const& GetInputState() const { return m_xInputState; }
    void SetInputStateOverride(Tolva_Container_InputStateWithOverride const& rxState) { m_xInputState = rxState; }
    void ClearOverrideFlags() { m_xInputState.m_uOverrideFlags = 0; }

    unsigned int GetNumChildren() const { return static_cast<unsigned int>(m_xChildren.size()); }
    Tolva_ClientContainerInstance* GetChild(unsigned int uIndex) const { return uIndex < m_xChildren.size() ? m_xChildren[uIndex] : nullptr; }
    Tolva_ClientContainerInstance* FindHealth(bool bSkipDisabled) const;
    Tolva_ClientContainerInstance* FindPhysics() const { return m_ucPhysicsChild == kucNone ? nullptr : GetChild(m_ucPhysicsChild); }
    Tolva_ClientContainerInstance* FindSharedPhysicsMesh() const;
    int GetSharedMeshIndex() const;
    Tolva_ClientContainerInstance* GetInstanceAttachedTo() const;
    Tolva_Container const* FindBlueprint(unsigned int uTypeHash, bool bFromDefinition) const;
    bool HasDamageOverrideChanged(float fOldPercent, float fNewPercent) const;
    unsigned char GetGraphColourCount() const { return m_ucGraphColourCount; }
    unsigned char GetDriverChild() const { return m_ucDriverChild; }
    unsigned char GetAttachmentBaseChild() const { return m_ucAttachmentBaseChild; }
    bool HasEventCaches() const { return !m_xEventCaches.empty(); }

    // Events: the collection is entered in the interface's registry when it
    // has event caches; with bIncludeParents the parent chain first, with
    // bIncludeChildren the children that react to their parent's state.
    bool RegisterForHandleEvents(bool bIncludeParents, bool bIncludeChildren);
    void HandleEvents(Tolva_EventContextCollection& rxContexts);
    void DeleteAllEvents();

    bool ShouldNotifyOnAnimFinished(unsigned int uMeshHash) const;
    void OnAnimFinished(unsigned int uMeshHash);

    // Mesh-group animation timers.
    void StoreAnimTimer(unsigned int uAnimationHash, unsigned int uMeshGroup, float fTime, unsigned int uControllerFlags);
    float RestoreAnimTimer(unsigned int uAnimationHash, unsigned int uMeshGroup, bool bUseCache, bool bRandomStart, float fFallback) const;
    bool GetTweenData(unsigned int uAnimationHash, unsigned int uMeshGroup, unsigned int& ruStoredHash, float& rfTime,
                      unsigned int& ruFlags) const;
    MeshGroupAnimData const* GetMeshGroup(unsigned int uMeshGroup) const;
    void ResetAnimTimers() { m_xAnimTimers.clear(); }

    // Whether the filter shows that the child's subtree holds nothing wanted.
    static bool Prunes(Tolva_ClientContainerInstance const& rxChild, Tolva_ContainerTraversalFlags const& rxFilter);

private:
    void RebuildRenderBox();
    void DestroyChildren();

    std::vector<Tolva_ClientContainerInstance*> m_xChildren;
    std::vector<std::unique_ptr<Tolva_Event::Cache>> m_xEventCaches;
    bool m_bRenderBoxValid = false;
    Tolva_Bounding_Box m_xRenderBox;
    Tolva_Container_InputStateWithOverride m_xInputState;
    unsigned char m_aucGraphColourChildren[kuMaxGraphColours] = {kucNone, kucNone, kucNone, kucNone};
    unsigned char m_ucGraphColourCount = 0;
    unsigned char m_ucPhysicsChild = kucNone;
    unsigned char m_ucDriverChild = kucNone;
    unsigned char m_ucAttachmentBaseChild = kucNone;
    // Most recently stored first.
    std::vector<MeshGroupAnimData> m_xAnimTimers;
};
