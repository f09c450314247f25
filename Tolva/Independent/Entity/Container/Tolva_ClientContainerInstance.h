#pragma once
// Tolva_ClientContainerInstance: the client instance of one switched-on part
// of a container, in a tree rooted in the instance of the container's top
// part (Tolva_ClientContainerInstance_Collection holds the children).
//
// Unique ids spell the path from the root, one byte per level: the root is
// 0, child j of a collection with id p is p x 256 + j + 1 while p is at most
// 0xFFFFFF and j at most 254, else 0xFFFFFFFF (none). Look-ups use the
// left-aligned form (ToRelativeUID): the top byte picks the child of the
// level being searched, and the rest is searched in that child.
//
// Every instance summarises its subtree in a feature mask (bit 0: holds a
// collection with events, bit 1: holds a part registered for rendering) and
// a kind mask (one bit per classification); traversals skip subtrees that a
// filter (Tolva_ContainerTraversalFlags) shows hold nothing wanted.
//
// Threads: main thread only; nothing is locked.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"

class Tolva_Animation;
class Tolva_AnimationAttachment_RenderCB;
class Tolva_ClientContainerInstance;
class Tolva_ClientContainerInstance_Attachment;
class Tolva_ClientContainerInstance_Collection;
class Tolva_ClientEntity_Container;
class Tolva_ContainerInterface_ClientInstance;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
struct Tolva_Container_SharedMeshCachedData;

namespace Tolva_ContainerUID
{
inline constexpr unsigned int kuNone = 0xFFFFFFFFu;
inline constexpr unsigned int kuRoot = 0;
// The id of child uIndex of a collection with id uParent.
constexpr unsigned int MakeChild(unsigned int uParent, unsigned int uIndex)
{
    return (uParent <= 0xFFFFFFu && uIndex <= 254u) ? uParent * 256u + uIndex + 1u : kuNone;
}
// Shifted left by whole bytes until the top byte is not zero (0, none and
// four-level ids stay as they are).
constexpr unsigned int ToRelative(unsigned int uID)
{
    if (uID == 0 || uID == kuNone)
        return uID;
    while ((uID & 0xFF000000u) == 0)
        uID <<= 8;
    return uID;
}
} // namespace Tolva_ContainerUID

// Intensity, red, green, blue and spread; callers start from all ones and
// each graph-colour part multiplies its values in.
struct Tolva_Container_GraphColour_Output
{
    float m_afValues[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

// What a tree is initialised with; the owner reads the counters afterwards.
struct Tolva_ContainerInstance_Properties
{
    unsigned int m_uShadowCasters = 0;
    unsigned int m_uPhysicsObjects = 0;
    unsigned int m_uDynamicPhysics = 0;
    unsigned int m_uLOSMeshes = 0;
    unsigned int m_uHealthParts = 0;
    Tolva_ClientEntity_Container* m_pxOwner = nullptr;
    unsigned int m_uOwnerGuid = 999;
};

struct Tolva_ContainerTraversalFlags
{
    static constexpr unsigned int kuTestFeatures = 1u << 0;
    static constexpr unsigned int kuTestKinds = 1u << 1;

    unsigned int m_uFeatureMask = 0;
    unsigned int m_uKindMask = 0;
    unsigned int m_uTests = 0;
};

class Tolva_Container_Functor
{
public:
    virtual ~Tolva_Container_Functor() = default;
    // Base: no pruning.
    virtual void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const { rxFlags = Tolva_ContainerTraversalFlags(); }
    bool HasStopped() const { return m_bStop; }
    void Stop() { m_bStop = true; }
    bool m_bStop = false;
    bool m_bResult = false;
};

class Tolva_Container_ClientFunctor_Const : public Tolva_Container_Functor
{
public:
    virtual void Process(Tolva_ClientContainerInstance const& rxInstance) = 0;
};

class Tolva_Container_ClientFunctor_NonConst : public Tolva_Container_Functor
{
public:
    virtual void Process(Tolva_ClientContainerInstance& rxInstance) = 0;
};

// Extended forms also visit parts that are not instantiated (null instance).
class Tolva_Container_ClientFunctor_Extended_Const : public Tolva_Container_Functor
{
public:
    virtual void Process(Tolva_ClientContainerInstance const* pxInstance, Tolva_ClientContainerInstance_Collection const* pxParent,
                         Tolva_Container const& rxDefinition, unsigned int uUniqueID) = 0;
};

class Tolva_Container_ClientFunctor_Extended_NonConst : public Tolva_Container_Functor
{
public:
    virtual void Process(Tolva_ClientContainerInstance* pxInstance, Tolva_ClientContainerInstance_Collection* pxParent,
                         Tolva_Container const& rxDefinition, unsigned int uUniqueID) = 0;
};

class Tolva_ClientContainerInstance
{
public:
    enum : unsigned int
    {
        kuFlagAttachedToMarker = 1u << 0,
        kuFlagDynamicBody = 1u << 1,
        kuFlagStrobeOn = 1u << 2,
        kuFlagGraphColour = 1u << 3,
        kuFlagDriver = 1u << 4,
        kuFlagDisabled = 1u << 5,
        kuFlagAttachmentBase = 1u << 6,
        kuFlagForcedOff = 1u << 7,
        kuFlagInitialised = 1u << 8,
        kuFlagPlaced = 1u << 9,
        kuFlagKind16 = 1u << 16,
        kuFlagKind17 = 1u << 17,
        kuFlagKind18 = 1u << 18,
        kuFlagKind19 = 1u << 19,
    };
    static constexpr unsigned int kuFeatureEvents = 1u << 0;
    static constexpr unsigned int kuFeatureRender = 1u << 1;
    static constexpr unsigned int kuPruneFeatures = 1u << 0;
    static constexpr unsigned int kuPruneKinds = 1u << 1;

    Tolva_ClientContainerInstance(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);
    Tolva_ClientContainerInstance(Tolva_ClientContainerInstance const&) = delete;
    Tolva_ClientContainerInstance& operator=(Tolva_ClientContainerInstance const&) = delete;
    virtual ~Tolva_ClientContainerInstance() = default;

    virtual bool ChangeState(Tolva_Container_InputState const&) { return true; }
    virtual void SetStrobe(bool bOn) { SetFlag(kuFlagStrobeOn, bOn); }
    virtual void TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    virtual void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
    {
        OnPositionChange(rxPosition, rxOrientation, true);
    }
    virtual void Render(unsigned int, Tolva_ContainerTraversalFlags const&) {}
    virtual void RegisterShadow(bool, bool) {}
    // Hands the callback every model the tree would draw (special passes
    // draw them themselves).
    virtual void RenderWithCallback(Tolva_AnimationAttachment_RenderCB&, bool /*bShadowPass*/, unsigned int /*uRenderFlags*/) {}
    virtual void SetTexturePriority() {}
    virtual bool GetMarkerLocation(unsigned int, Tolva_Vector_3&, Tolva_Matrix_3x3&) { return false; }
    virtual bool GetMarkerPosition(unsigned int, Tolva_Vector_3&) { return false; }
    virtual bool GetCoarseBoundingSphere(float&, Tolva_Vector_3&) const { return false; }
    virtual bool GetRenderAABB(Tolva_Bounding_Box&) const { return false; }
    virtual bool LOSTest(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
    virtual Tolva_Animation* GetAnimation() { return nullptr; }
    virtual void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties);
    virtual Tolva_ClientContainerInstance* FindByMarker(unsigned int) { return nullptr; }
    // Links the attachment to the marker it names on an animation of this
    // part's subtree (filling its marker mesh); false when none has it.
    virtual bool FindMarkerPoint(Tolva_ClientContainerInstance_Attachment&) { return false; }
    virtual void SetAttachedToMarkerPoint() { m_uFlags |= kuFlagAttachedToMarker; }
    virtual void OnAttachedTo() {}
    virtual bool GetGraphColour(Tolva_Container_GraphColour_Output&) { return false; }
    virtual Tolva_ClientContainerInstance* GetRelevantInstance() { return this; }
    virtual Tolva_ClientContainerInstance* FindFromUniqueID_Internal(unsigned int uRelativeID)
    {
        return uRelativeID == 0 ? this : nullptr;
    }
    virtual Tolva_ClientContainerInstance* FindFromHash(unsigned int uHash) { return GetContainerHash() == uHash ? this : nullptr; }
    virtual Tolva_ClientContainerInstance* FindFromRigidBodyHandle(int) { return nullptr; }
    virtual void Traverse(Tolva_Container_ClientFunctor_Const& rxFunctor, Tolva_ContainerTraversalFlags const&) const
    {
        rxFunctor.Process(*this);
    }
    virtual void Traverse(Tolva_Container_ClientFunctor_NonConst& rxFunctor, Tolva_ContainerTraversalFlags const&)
    {
        rxFunctor.Process(*this);
    }
    virtual void Traverse(Tolva_Container_ClientFunctor_Extended_Const& rxFunctor, Tolva_ContainerTraversalFlags const&) const;
    virtual void Traverse(Tolva_Container_ClientFunctor_Extended_NonConst& rxFunctor, Tolva_ContainerTraversalFlags const&);
    virtual void OnDisableInstance() {}
    virtual void OnExternalMovement() {}
    virtual void OnEnableInstance();
    virtual void OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bNotifyParent);
    virtual void OnStateChange() {}
    virtual void OnTick() {}
    virtual void OnTimerExpired(unsigned int) {}
    virtual bool HasOnParentStateChangeEvent() const { return false; }
    virtual void UpdateCachedBoundingBox() {}
    virtual bool HasCachedBoundingBox() const { return false; }
    virtual void SetParam_Float(float) {}
    // The server's pose of a mesh sharing its collection's body; kinds
    // without one ignore it.
    virtual void SetParam_SharedMeshCachedData(Tolva_Container_SharedMeshCachedData const&) {}

    // Traverses with the functor's own filter.
    template <class F>
    void TraverseWith(F& rxFunctor)
    {
        Tolva_ContainerTraversalFlags xFlags;
        rxFunctor.GetTraversalFlags(xFlags);
        Traverse(rxFunctor, xFlags);
    }

    Tolva_Container const& GetDefinition() const { return m_rxDefinition; }
    unsigned int GetContainerHash() const { return m_rxDefinition.GetContainerHash(); }
    unsigned int GetClassification() const { return m_rxDefinition.GetClassification(); }
    // For an attachment, the classification of the part it carries.
    unsigned int GetClassificationSkipAttachment() const;
    unsigned int GetFlags() const { return m_uFlags; }
    bool HasFlag(unsigned int uFlag) const { return (m_uFlags & uFlag) != 0; }
    void SetFlag(unsigned int uFlag, bool bSet) { m_uFlags = bSet ? (m_uFlags | uFlag) : (m_uFlags & ~uFlag); }
    bool IsDisabled() const { return HasFlag(kuFlagDisabled); }
    unsigned int GetUniqueID() const { return m_uUniqueID; }
    void SetUniqueID(unsigned int uID) { m_uUniqueID = uID; }
    unsigned int GetFeatureMask() const { return m_uFeatureMask; }
    unsigned int GetKindMask() const { return m_uKindMask; }
    unsigned int GetPruningFlags() const { return m_uPruningFlags; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    Tolva_ContainerInterface_ClientInstance* GetInterface() const { return m_pxInterface; }
    Tolva_ClientContainerInstance_Collection* GetParentCollection() const { return m_pxParent; }
    // The attachment carrying this part when there is one, else the parent.
    Tolva_ClientContainerInstance* GetParent() const;
    unsigned int GetLastVisibleFrame() const { return m_uLastVisibleFrame; }
    void SetLastVisibleFrame(unsigned int uFrame) { m_uLastVisibleFrame = uFrame; }
    unsigned int GetLastMovedFrame() const { return m_uLastMovedFrame; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }

    bool RegisterRender();
    bool UnregisterRender();
    bool RegisterEvent_OnTimerExpired(float fDelay, unsigned int uTimerID);
    void RegisterEvent_OnTick();
    void UnregisterEvent_OnTick();
    void RegisterEvent_OnExternalMovement();
    void UnregisterEvent_OnExternalMovement();

    bool HasPositionChanged(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) const;
    bool HasPositionChangedThisFrame() const;
    static bool IsControlledByLocalMachine();
    // Visible in the current camera (first five planes); stamps the frame
    // on this instance and its parent.
    bool CanRender();
    bool IsStrobeEnabledForCollection() const;
    bool GetGraphColourFromCollection(Tolva_Container_GraphColour_Output& rxOutput);

    Tolva_ClientContainerInstance* FindFromUniqueID(unsigned int uID) { return FindFromUniqueID_Internal(Tolva_ContainerUID::ToRelative(uID)); }
    Tolva_ClientContainerInstance* FindFromUniqueID_Mesh(unsigned int uID) { return Typed(FindFromUniqueID(uID), Tolva_ContainerClass::kuMesh); }
    Tolva_ClientContainerInstance_Collection* FindFromUniqueID_Collection(unsigned int uID);
    Tolva_ClientContainerInstance* FindFromUniqueID_Health(unsigned int uID)
    {
        return Typed(FindFromUniqueID(uID), Tolva_ContainerClass::kuHealth);
    }
    Tolva_ClientContainerInstance_Collection* FindFromUniqueID_CollectionOrParent(unsigned int uID);

protected:
    // The first two steps of Initialise (parent, owner guid); kinds that
    // initialise in between finish with EndInitialisation.
    void BeginInitialisation(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties const& rxProperties)
    {
        m_pxParent = pxParent;
        m_uOwnerGuid = rxProperties.m_uOwnerGuid;
    }
    void EndInitialisation() { m_uFlags |= kuFlagInitialised; }
    void StoreTransform(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    static Tolva_ClientContainerInstance* Typed(Tolva_ClientContainerInstance* pxInstance, unsigned int uClassification)
    {
        return pxInstance && pxInstance->GetClassification() == uClassification ? pxInstance : nullptr;
    }

    unsigned int m_uFeatureMask = 0;
    unsigned int m_uKindMask = 0;
    unsigned int m_uPruningFlags = kuPruneFeatures | kuPruneKinds;

private:
    friend class Tolva_ClientContainerInstance_Collection;
    friend class Tolva_ContainerInterface_ClientInstance;

    Tolva_Container const& m_rxDefinition;
    unsigned int m_uFlags = kuFlagStrobeOn;
    unsigned int m_uUniqueID = Tolva_ContainerUID::kuNone;
    unsigned int m_uOwnerGuid = 999;
    Tolva_ContainerInterface_ClientInstance* m_pxInterface = nullptr;
    Tolva_ClientContainerInstance_Collection* m_pxParent = nullptr;
    unsigned int m_uLastVisibleFrame = 0;
    unsigned int m_uLastMovedFrame = 0;
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    // The instance's place in its interface's mesh registry.
    unsigned int m_uMeshSlot = 0xFFFFFFFFu;
};

// The parts that own one render object (the projector's and the photon's
// light, a corona, a light shaft) place it alike: the first initialisation
// creates it, a teleport that initialises writes the whole definition into
// it, and a move places it: always when teleported, otherwise only while the
// part is attached to a marker (a part that is not stays where it was put).
class Tolva_ClientContainerInstance_RenderPart : public Tolva_ClientContainerInstance
{
public:
    using Tolva_ClientContainerInstance::Tolva_ClientContainerInstance;

    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    void TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bNotifyParent) override;

protected:
    virtual void CreateRenderObject() = 0;
    virtual void UpdateRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) = 0;
    virtual void PlaceRenderObject(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) = 0;
};

// The creation function of one kind of client instance.
template <class T>
struct Tolva_ContainerRegisterClientInstance
{
    static Tolva_ClientContainerInstance* CreateInstance(Tolva_Container const& rxDefinition,
                                                         Tolva_ContainerInterface_ClientInstance* pxInterface,
                                                         Tolva_ClientContainerInstance_Collection*)
    {
        return new T(rxDefinition, pxInterface);
    }
};
