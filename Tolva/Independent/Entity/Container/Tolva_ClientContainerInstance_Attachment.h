#pragma once
// Tolva_ClientContainerInstance_Attachment: the client instance of an
// attachment part, which hangs the instance tree of another container
// definition under this one: at an offset from the part, at a marker of an
// animated mesh of its collection, or on the collection's physics body (its
// attachment base). Queries, state changes, placement and traversals pass
// through to the child; without one (definition missing, marker not found)
// every forwarded query answers false or null.
//
// A marker attachment is drawn by the animation that carries the marker, not
// by the tree walk.
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"

class Tolva_AnimationAttachment_ContainerInstance_Internal;
class Tolva_ClientContainerInstance_Mesh;

class Tolva_ClientContainerInstance_Attachment : public Tolva_ClientContainerInstance
{
public:
    // Set by every teleport and position change: GetCachedData answers.
    static constexpr unsigned int kuFlagCachedPosition = kuFlagKind16;

    Tolva_ClientContainerInstance_Attachment(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);
    ~Tolva_ClientContainerInstance_Attachment() override;

    bool ChangeState(Tolva_Container_InputState const& rxState) override;
    void TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void Render(unsigned int uRenderFlags, Tolva_ContainerTraversalFlags const& rxFilter) override;
    void RegisterShadow(bool bDisableShadows, bool bDisableCascaded) override;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass, unsigned int uRenderFlags) override;
    bool GetCoarseBoundingSphere(float& rfRadius, Tolva_Vector_3& rxCentre) const override;
    bool GetRenderAABB(Tolva_Bounding_Box& rxBox) const override;
    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    bool FindMarkerPoint(Tolva_ClientContainerInstance_Attachment& rxAttachment) override;
    Tolva_ClientContainerInstance* FindByMarker(unsigned int uMarker) override;
    void SetAttachedToMarkerPoint() override;
    Tolva_ClientContainerInstance* GetRelevantInstance() override;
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
    void OnStateChange() override {}
    bool HasOnParentStateChangeEvent() const override;
    void UpdateCachedBoundingBox() override;
    bool HasCachedBoundingBox() const override;

    void CreateChild();
    void DeleteChild();
    void RefreshTraversalFlags();
    // Where the child goes for the given placement; false (the input
    // copied) when the marker or body it hangs on cannot be found.
    bool ApplyOffset(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3& rxOutPosition,
                     Tolva_Matrix_3x3& rxOutOrientation) const;
    bool GetBasePosOriForAttachment(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    bool ShouldAttachToPhysicsObject() const { return GetAttachmentDefinition().ShouldAttachToPhysicsObject(); }
    // The attachment's own last placement (before its offset), once placed.
    bool GetCachedData(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;

    // Filled by the mesh whose animation carries the marker, with the link
    // it made there (owned from then on).
    void SetMarker(Tolva_ClientContainerInstance_Mesh* pxMesh, unsigned int uMarkerIndex,
                   Tolva_AnimationAttachment_ContainerInstance_Internal* pxLink);
    Tolva_AnimationAttachment_ContainerInstance_Internal* GetMarkerLink() const { return m_pxMarkerLink; }
    Tolva_ClientContainerInstance_Mesh* GetMarkerMesh() const { return m_pxMarkerMesh; }
    unsigned int GetMarkerIndex() const { return m_uMarkerIndex; }
    Tolva_ClientContainerInstance* GetChild() const { return m_pxChild; }
    Tolva_Container_Attachment const& GetAttachmentDefinition() const
    {
        return static_cast<Tolva_Container_Attachment const&>(GetDefinition());
    }

private:
    bool IsPruned(Tolva_ContainerTraversalFlags const& rxFilter) const;
    bool Admits(Tolva_ContainerTraversalFlags const& rxFilter) const;
    // Off the marker: the link leaves the model and goes.
    void ForgetMarker();

    Tolva_ClientContainerInstance* m_pxChild = nullptr;
    Tolva_ClientContainerInstance_Mesh* m_pxMarkerMesh = nullptr;
    unsigned int m_uMarkerIndex = 0;
    Tolva_AnimationAttachment_ContainerInstance_Internal* m_pxMarkerLink = nullptr;
};
