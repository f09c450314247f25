#pragma once
// Tolva_ClientContainerInstance_Mesh: the client instance of a mesh part: a
// skinned model with an optional clip, an optional physics body, and the
// rules by which body, model and container transform drive one another.
//
// Body modes: none; static (0); dynamic (2, simulated where the server runs);
// externally controlled (3, posed by this client). A dynamic-by-definition
// mesh on a remote client is externally controlled; a mesh that waits for
// its clip to end before turning dynamic is externally controlled until the
// activation timer fires. External control overrides the type until it is
// released (saved type 4 = not controlled).
//
// Bodies are moved only when the target differs (squared distance 1e-6 or
// more, or an orientation element by more than 1e-6); a placed body closer
// than 15 m slides there, anything farther (or a body still at the origin,
// or one not placed yet) is teleported.
//
// The model calls the mesh needs that the animation system does not offer
// yet go through Tolva_ContainerMeshAnimation (without one installed no
// skin is loaded: the mesh has no model, renders nothing and answers no
// line-of-sight test).
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"

class ApplyForceMsg_ImpulseData;
class Tolva_Physics_Object;

// What a mesh asks of its model.
class Tolva_ContainerMeshAnimation
{
public:
    virtual ~Tolva_ContainerMeshAnimation() = default;
    // A model of a loaded skin, null when the skin is not loaded.
    virtual Tolva_Animation* Create(unsigned int uSkinHash, unsigned int uOwnerGuid) = 0;
    virtual void Destroy(Tolva_Animation* pxAnimation) = 0;
    // A controller playing the clip (0 when none could be made); bTween: the
    // clip blends in over fBlendTime with the tween kind.
    virtual unsigned int CreateController(Tolva_Animation& rxAnimation, int iFlags, unsigned int uClipHash, int iTweenKind,
                                          float fBlendTime) = 0;
    virtual bool HasController(Tolva_Animation const& rxAnimation, unsigned int uID) const = 0;
    // Times are parametric (0 at the clip's start, 1 at its end), as stored
    // and restored through the mesh groups' timers; a looping clip wraps.
    virtual float GetControllerTime(Tolva_Animation const& rxAnimation, unsigned int uID) const = 0;
    virtual void SetControllerTime(Tolva_Animation& rxAnimation, unsigned int uID, float fTime) = 0;
    // 1 waiting, 2 playing.
    virtual int GetControllerState(Tolva_Animation const& rxAnimation, unsigned int uID) const = 0;
    virtual void SetControllerState(Tolva_Animation& rxAnimation, unsigned int uID, int iState) = 0;
    // The clip a controller plays; 0 when the model cannot tell.
    virtual unsigned int GetControllerClip(Tolva_Animation const&, unsigned int) const { return 0; }
    // Seconds until the clip ends (1e30 for a looping one).
    virtual float GetTimeUntilFinished(Tolva_Animation const& rxAnimation, unsigned int uID) const = 0;
    virtual void Update(Tolva_Animation& rxAnimation, float fStep) = 0;
    virtual bool GetCoarseBoundingBox(Tolva_Animation const& rxAnimation, Tolva_Bounding_Box& rxBox) const = 0;
    virtual bool GetCoarseBoundingSphere(Tolva_Animation const& rxAnimation, float& rfRadius, Tolva_Vector_3& rxCentre) const = 0;
    // The model's draw, its attachments included (attachment parts on the
    // model's markers are drawn by it, not by the tree walk).
    virtual void AddToRenderList(Tolva_Animation& rxAnimation, unsigned int uRenderFlags) = 0;
    virtual bool LOSTest(Tolva_Animation& rxAnimation, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) = 0;
    virtual bool HasMarker(Tolva_Animation const& rxAnimation, unsigned int uMarker) const = 0;
    virtual bool GetMarkerLocation(Tolva_Animation const& rxAnimation, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                   Tolva_Matrix_3x3& rxOrientation) const = 0;

    // The movement the model's clips made since the last update (root
    // motion), object space; false when they report none. By default the
    // model's own answer.
    virtual bool GetMovementOffset(Tolva_Animation const& rxAnimation, Tolva_Vector_3& rxTranslation, Tolva_Quat& rxRotation) const;

    // Other animations hung on a model's bone (object-space offset and
    // rotation). Without a skin (no bones) nothing links.
    virtual unsigned int GetBoneCount(Tolva_Animation const&) const { return 0; }
    virtual bool LinkBoneRelative(Tolva_Animation&, Tolva_Animation&, Tolva_Vector_3 const&, Tolva_Quat const&, unsigned int)
    {
        return false;
    }
    virtual bool IsLinked(Tolva_Animation const&, Tolva_Animation const&) const { return false; }
    virtual bool Unlink(Tolva_Animation&, Tolva_Animation&) { return false; }

    // Null restores the default (no skin is ever loaded); not owned.
    static void Set(Tolva_ContainerMeshAnimation* pxAnimation);
    static Tolva_ContainerMeshAnimation* Get();
};

class Tolva_ClientContainerInstance_Mesh : public Tolva_ClientContainerInstance
{
public:
    static constexpr unsigned int kuTimerStartAnimation = 0x00622BBFu;
    static constexpr unsigned int kuTimerAnimationFinished = 0x3C2DECAAu;
    static constexpr unsigned int kuTimerActivatePhysics = 0x17821C57u;
    static constexpr int kiNotControlled = 4;
    static constexpr float kfTeleportDistance = 15.0f;
    static constexpr unsigned int kuRootMotion = 0x1000000u;

    Tolva_ClientContainerInstance_Mesh(Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface);
    ~Tolva_ClientContainerInstance_Mesh() override;

    void TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) override;
    void Render(unsigned int uRenderFlags, Tolva_ContainerTraversalFlags const& rxFilter) override;
    void RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass, unsigned int uRenderFlags) override;
    // Streaming priority for the animation's textures.
    void SetTexturePriority() override;
    // Links the attachment part's child to this mesh's model when the
    // model carries the part's marker.
    bool FindMarkerPoint(Tolva_ClientContainerInstance_Attachment& rxAttachment) override;
    bool GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) override;
    bool GetMarkerPosition(unsigned int uMarker, Tolva_Vector_3& rxPosition) override;
    bool GetCoarseBoundingSphere(float& rfRadius, Tolva_Vector_3& rxCentre) const override;
    bool GetRenderAABB(Tolva_Bounding_Box& rxBox) const override;
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
    Tolva_Animation* GetAnimation() override { return m_pxAnimation; }
    void Initialise(Tolva_ClientContainerInstance_Collection* pxParent, Tolva_ContainerInstance_Properties& rxProperties) override;
    Tolva_ClientContainerInstance* FindByMarker(unsigned int uMarker) override;
    void SetAttachedToMarkerPoint() override;
    void OnAttachedTo() override { RegisterEvent_OnTick(); }
    Tolva_ClientContainerInstance* FindFromRigidBodyHandle(int iHandle) override;
    void OnExternalMovement() override;
    void OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bNotifyParent) override;
    void OnTick() override;
    void OnTimerExpired(unsigned int uTimerID) override;
    void UpdateCachedBoundingBox() override;
    bool HasCachedBoundingBox() const override { return true; }
    void SetParam_Float(float fValue) override { m_fFloatParam = fValue; }

    void ApplyImpulse(Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxPoint, bool bVelocityChange);
    void ApplyRotationalImpulse(Tolva_Euler_3 const& rxImpulse, bool bVelocityChange);
    unsigned int GetSkinHash() const { return GetMeshDefinition().m_uSkinHash; }

    void SetExternallyControlled(bool bOn);
    void SetIgnorePhysicsFlag(bool bOn);
    void SetAnimTimer(float fTime) { m_fFloatParam = fTime; }
    // Plays the clip on the model from now: over fBlendTime with the
    // definition's tween when either blend switch is set, else at once; the
    // controller is remembered (0 when none could be made).
    void StartAnimation(unsigned int uClipHash, float fBlendTime);
    bool IsIgnoreForDamage() const { return (GetMeshDefinition().m_uMeshFlags & Tolva_Container_Mesh::kuFlagIgnoreForDamage) != 0; }
    // Hidden: after the visibility switch delay the hidden flag, before it
    // the opposite.
    bool GetDontRenderFlag() const;
    bool GetBasePosOriForAttachment(bool bUseCentreOfMass, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;

    Tolva_Container_Mesh const& GetMeshDefinition() const { return static_cast<Tolva_Container_Mesh const&>(GetDefinition()); }
    Tolva_Physics_Object* GetBody() const { return m_pxBody; }
    int GetSavedBodyType() const { return m_iSavedBodyType; }
    unsigned int GetControllerID() const { return m_uControllerID; }
    float GetFloatParam() const { return m_fFloatParam; }

    void CopyPhysicsProperties();
    void UpdatePhysicsFlags();
    void MovePhysics(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);

    // Groups that small dynamic bodies on remote clients stop colliding with.
    static inline unsigned int s_uSmallDynamicObjectIgnoredCollisionGroupFlags = 0;

    // Where a one-body constraint part holds this mesh where no constraint
    // is simulated: the anchor in the body's axes and the joint's world
    // position.
    void SetOneBodyConstraintClientData(Tolva_Vector_3 const& rxRelativeAnchor, Tolva_Vector_3 const& rxWorldPosition)
    {
        m_bOneBodyConstraint = true;
        m_xOneBodyAnchor = rxRelativeAnchor;
        m_xOneBodyWorldPosition = rxWorldPosition;
    }
    void ClearOneBodyConstraintClientData() { m_bOneBodyConstraint = false; }
    bool HasOneBodyConstraintClientData() const { return m_bOneBodyConstraint; }
    Tolva_Vector_3 const& GetOneBodyConstraintAnchor() const { return m_xOneBodyAnchor; }
    Tolva_Vector_3 const& GetOneBodyConstraintWorldPosition() const { return m_xOneBodyWorldPosition; }

private:
    void CreateAnimation();
    void CreatePhysicsObject();
    void DestroyPhysicsObject();
    bool IsRootMotion() const { return (static_cast<unsigned int>(GetMeshDefinition().m_iAnimationFlags) & kuRootMotion) != 0; }
    bool FollowsBody() const;
    // The transform moved by the model's root motion; false without one.
    bool ApplyMovementOffset(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3& rxMovedPosition,
                             Tolva_Matrix_3x3& rxMovedOrientation) const;
    void RefreshRenderBox();

    Tolva_Animation* m_pxAnimation = nullptr;
    Tolva_Physics_Object* m_pxBody = nullptr;
    bool m_bRenderBoxValid = false;
    Tolva_Bounding_Box m_xRenderBox;
    unsigned int m_uControllerID = 0;
    float m_fFloatParam = 0.0f;
    float m_fCreationTime;
    int m_iSavedBodyType = kiNotControlled;
    bool m_bOneBodyConstraint = false;
    Tolva_Vector_3 m_xOneBodyAnchor;
    Tolva_Vector_3 m_xOneBodyWorldPosition;
};

// Switches external control of every mesh it visits.
class Tolva_Container_ClientFunctor_SetExternallyControlled : public Tolva_Container_ClientFunctor_NonConst
{
public:
    explicit Tolva_Container_ClientFunctor_SetExternallyControlled(bool bOn) : m_bOn(bOn) {}
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance& rxInstance) override;
    unsigned int m_uVisited = 0;

private:
    bool m_bOn;
};

// Sets the ignore-physics flag of every mesh it visits.
class Tolva_Container_ClientFunctor_SetIgnorePhysics : public Tolva_Container_ClientFunctor_NonConst
{
public:
    explicit Tolva_Container_ClientFunctor_SetIgnorePhysics(bool bOn) : m_bOn(bOn) {}
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance& rxInstance) override;

private:
    bool m_bOn;
};

// Whether the models of every mesh it visits take material response
// overrides (and, with bAttachments, what hangs on them).
class Tolva_Container_ClientFunctor_SetMaterialResponseOverride : public Tolva_Container_ClientFunctor_NonConst
{
public:
    Tolva_Container_ClientFunctor_SetMaterialResponseOverride(bool bRespect, bool bAttachments)
        : m_bRespect(bRespect), m_bAttachments(bAttachments)
    {
    }
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance& rxInstance) override;

private:
    bool m_bRespect;
    bool m_bAttachments;
};

// An apply-force message's push on every dynamic mesh body of a tree (or on
// the one with the body handle; -1: all): power by the distance from the
// origin, along the given direction (or away from the origin when it is
// zero; straight up at the origin itself), at the centre of mass plus the
// offset. Bodies out of range, or at a distance of no power, stay.
class Tolva_Container_ClientFunctor_ApplyImpulse : public Tolva_Container_ClientFunctor_NonConst
{
public:
    Tolva_Container_ClientFunctor_ApplyImpulse(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection,
                                               Tolva_Vector_3 const& rxOffset, ApplyForceMsg_ImpulseData const& rxData, int iBodyHandle)
        : m_xOrigin(rxOrigin), m_xDirection(rxDirection), m_xOffset(rxOffset), m_rxData(rxData), m_iBodyHandle(iBodyHandle)
    {
    }
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance& rxInstance) override;
    // Over the tree, with the functor's own traversal flags.
    void Run(Tolva_ClientContainerInstance& rxRoot);

protected:
    virtual void ApplyImpulse(Tolva_ClientContainerInstance_Mesh& rxMesh, Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxPoint,
                              bool bFlag)
    {
        rxMesh.ApplyImpulse(rxImpulse, rxPoint, bFlag);
    }

private:
    Tolva_Vector_3 m_xOrigin;
    Tolva_Vector_3 m_xDirection;
    Tolva_Vector_3 m_xOffset;
    ApplyForceMsg_ImpulseData const& m_rxData;
    int m_iBodyHandle;
};

// The dynamic bodies of one mesh group (the meshes' animation timer key), in
// mesh order: the first and the last found, with their meshes. A mesh keeps
// its dynamic flag where another machine simulates it (its body then follows
// that machine's poses), so the flag decides, not the body's type. Ignored
// bodies are passed over unless bSkipIgnored is false (a pure client
// anchoring a mesh whose body another machine moves). Handles are rigid-body
// instance handles, as constraints and collision pairs take them.
class Tolva_Container_ClientFunctor_FindPhysicsHandle : public Tolva_Container_ClientFunctor_Const
{
public:
    explicit Tolva_Container_ClientFunctor_FindPhysicsHandle(unsigned int uMeshGroup, bool bSkipIgnored = true)
        : m_uMeshGroup(uMeshGroup), m_bSkipIgnored(bSkipIgnored)
    {
    }
    void Process(Tolva_ClientContainerInstance const& rxInstance) override;

    int GetFirstHandle() const { return m_iFirstHandle; }
    int GetLastHandle() const { return m_iLastHandle; }
    unsigned int GetFirstID() const { return m_uFirstID; }
    unsigned int GetLastID() const { return m_uLastID; }
    Tolva_ClientContainerInstance_Mesh const* GetFirstMesh() const { return m_pxFirstMesh; }
    Tolva_ClientContainerInstance_Mesh const* GetLastMesh() const { return m_pxLastMesh; }

private:
    unsigned int m_uMeshGroup;
    bool m_bSkipIgnored;
    int m_iFirstHandle = -1;
    int m_iLastHandle = -1;
    unsigned int m_uFirstID = Tolva_ContainerUID::kuNone;
    unsigned int m_uLastID = Tolva_ContainerUID::kuNone;
    Tolva_ClientContainerInstance_Mesh const* m_pxFirstMesh = nullptr;
    Tolva_ClientContainerInstance_Mesh const* m_pxLastMesh = nullptr;
};
