/*
 * Binds the constraint parts of a client container to rigid bodies of its mesh parts. Creation and
 * binding are separate: the derived constructors ask for the physics constraint, while placement
 * only registers a timer whose expiry runs InitialiseConstraint. The parts keep handles and unique
 * ids rather than pointers and look the object up when they need it, so one that has gone shows as
 * null. A part without a constraint holds handle -1; for the one-body part on a pure client this
 * selects the second path, which marks the mesh itself.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Constraints.h"

#include "Tolva/Independent/Entity/Constraints/Tolva_ServerEntity_Physics_Constraint.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerServerSeam.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <bit>

namespace Tolva_ClientContainerInstance_Constraints_Local
{
namespace
{
// Asked afresh at each use and not stored, so creation, binding and the clearing of a mesh mark go
// by the hook's state at that moment.
bool RunsServer()
{
    return Tolva_Network::GetProjectServerMessageHandler() != nullptr;
}

// The joint frame of a part: its position, and its orientation's columns
// (the local axes) as the physics rows.
Tolva_AMatrix3x3 JointRows(Tolva_Matrix_3x3 const& rxOrientation)
{
    return Tolva_AMatrix3x3::FromMatrix3x3(rxOrientation);
}

// The parameter words of a container constraint written into a physics
// constraint: strength, break threshold, reserved, slack, the three limits
// and the limit flags.
class ParameterTarget final : public Tolva_Container_ConstraintTarget
{
public:
    // The three limits are preloaded from the constraint, so a limit word that is not delivered
    // goes back with its old value.
    explicit ParameterTarget(Tolva_Physics_Constraint& rxConstraint) : m_rxConstraint(rxConstraint) {}
    // SetLimits takes all three limits at once while the words arrive one by one, so they are
    // gathered and written when the target goes out of scope. The constraint must outlive the
    // target.
    ~ParameterTarget() override { m_rxConstraint.SetLimits(m_afLimits[0], m_afLimits[1], m_afLimits[2]); }
    ParameterTarget(ParameterTarget const&) = delete;
    ParameterTarget& operator=(ParameterTarget const&) = delete;

    void SetParameterWord(unsigned int uIndex, unsigned int uWord) override
    {
        // The word holds the raw bits of a float: 0x3F800000 becomes 1.0. Word 7 is a set of flags
        // and is passed on as the integer it is.
        float const fValue = std::bit_cast<float>(uWord);
        switch (uIndex)
        {
        case 0:
            m_rxConstraint.SetStrength(fValue);
            break;
        case 1:
            m_rxConstraint.SetBreakThreshold(fValue);
            break;
        case 3:
            m_rxConstraint.SetSlack(fValue);
            break;
        case 4:
        case 5:
        case 6:
            // Words 4 to 6 land in slots 0 to 2; word 5, for instance, becomes the second argument
            // of SetLimits.
            m_afLimits[uIndex - 4] = fValue;
            break;
        case 7:
            m_rxConstraint.SetLimitFlags(uWord);
            break;
        default:
            break; // the reserved word has no use here
        }
    }
    // Only bit 0 is read. When it is clear nothing is done, so this call does not mend a
    // constraint that is already broken.
    void SetLowStateBits(unsigned int uBits) override
    {
        if (uBits & 1u)
            m_rxConstraint.Break();
    }

private:
    // Must stay declared above m_afLimits: members are initialised in declaration order, and the
    // limits are read through this reference.
    Tolva_Physics_Constraint& m_rxConstraint;
    float m_afLimits[3] = {m_rxConstraint.GetSwingLimit1(), m_rxConstraint.GetSwingLimit2(), m_rxConstraint.GetTwistLimit()};
};

} // namespace
} // namespace Tolva_ClientContainerInstance_Constraints_Local

namespace L = Tolva_ClientContainerInstance_Constraints_Local;

// ---------------------------------------------------------------- base

Tolva_ClientContainerInstance_BaseConstraint::Tolva_ClientContainerInstance_BaseConstraint(Tolva_Container const& rxDefinition,
                                                                                           Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface),
      m_fHealth(static_cast<Tolva_Container_BaseConstraint const&>(rxDefinition).m_xParam.m_fStrength)
{
}

// DestroyConstraint is not virtual and asks the system directly, which matters here: the derived
// part is already gone, and FindBaseConstraint is pure virtual at this level.
Tolva_ClientContainerInstance_BaseConstraint::~Tolva_ClientContainerInstance_BaseConstraint()
{
    DestroyConstraint();
}

bool Tolva_ClientContainerInstance_BaseConstraint::DestroyConstraint()
{
    if (m_iConstraintHandle == -1)
        return false;
    // The base does not know which kind the handle names, so both tables are asked.
    bool const bHeld = Tolva_Physics_Constraint_System::FindOneBody(m_iConstraintHandle) != nullptr ||
                       Tolva_Physics_Constraint_System::FindTwoBody(m_iConstraintHandle) != nullptr;
    if (!bHeld)
        return false;
    Tolva_Physics_Constraint_System::Destroy(m_iConstraintHandle);
    m_iConstraintHandle = -1;
    return true;
}

// On a pure client the handle stays -1, so the find methods return null from then on. The derived
// constructors call this, not the base constructor, because it uses the virtual
// FindBaseConstraint.
void Tolva_ClientContainerInstance_BaseConstraint::CreateConstraint(bool bTwoBody)
{
    if (!L::RunsServer())
        return;
    DestroyConstraint();
    // DestroyConstraint keeps a handle it could not find in either table. Creation then stops, so
    // that the old handle is not overwritten.
    if (m_iConstraintHandle != -1)
        return;
    m_iConstraintHandle = bTwoBody ? Tolva_Physics_Constraint_System::CreateTwoBody() : Tolva_Physics_Constraint_System::CreateOneBody();
    if (Tolva_Physics_Constraint* const pxConstraint = FindBaseConstraint())
        CopyParameters(*pxConstraint);
}

// SetHealth only stores its value; the value reaches the physics constraint when this runs, at
// creation and again at the first full binding. The limits are written as xTarget is destroyed on
// return.
void Tolva_ClientContainerInstance_BaseConstraint::CopyParameters(Tolva_Physics_Constraint& rxConstraint) const
{
    L::ParameterTarget xTarget(rxConstraint);
    GetConstraintDefinition().m_xParam.CopyToConstraint(&xTarget, m_fHealth);
}

// Reads the flags from the physics constraint, not from the definition, so the parameters must
// have been copied first. CreateConstraint does that right after creation.
bool Tolva_ClientContainerInstance_BaseConstraint::BindsWithoutBody(Tolva_Physics_Constraint const& rxConstraint)
{
    return (rxConstraint.GetLimitFlags() & Tolva_ServerEntity_Physics_Constraint::kuBindWithoutBodyFlag) != 0;
}

// Reads the live strength and not m_fHealth. On a pure client it therefore gives -1 even though
// GetPartHealth still returns a value.
float Tolva_ClientContainerInstance_BaseConstraint::GetHealth() const
{
    Tolva_Physics_Constraint const* const pxConstraint = FindBaseConstraint();
    return pxConstraint && !pxConstraint->IsBroken() ? pxConstraint->GetStrength() : -1.0f;
}

// No binding is tried here; that is left to the timer registered by TeleportAndInitialise.
void Tolva_ClientContainerInstance_BaseConstraint::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                              Tolva_ContainerInstance_Properties& rxProperties)
{
    BeginInitialisation(pxParent, rxProperties);
    EndInitialisation();
}

void Tolva_ClientContainerInstance_BaseConstraint::TeleportAndInitialise(Tolva_Vector_3 const& rxPosition,
                                                                         Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_ClientContainerInstance::TeleportAndInitialise(rxPosition, rxOrientation);
    // The mesh bodies are placed by the rest of this placement: bind after it.
    RegisterEvent_OnTimerExpired(0.0f, kuTimerConstraintInit);
}

void Tolva_ClientContainerInstance_BaseConstraint::OnTimerExpired(unsigned int uTimerID)
{
    // The timer carries no place. Position and orientation are read as it fires, so a part moved
    // again in the meantime binds where it is now.
    if (uTimerID == kuTimerConstraintInit)
        InitialiseConstraint(GetPosition(), GetOrientation());
}

// One walk over the meshes finds both ends of the group, and bFirst picks the handle and the id
// from the same end. Without an interface nothing is visited and the functor's starting values
// come back.
int Tolva_ClientContainerInstance_BaseConstraint::GetPhysicsHandle(unsigned int uMeshGroup, bool bFirst, unsigned int* puUniqueID) const
{
    Tolva_Container_ClientFunctor_FindPhysicsHandle xFind(uMeshGroup);
    if (GetInterface())
        GetInterface()->TraverseMeshes(xFind);
    if (puUniqueID)
        *puUniqueID = bFirst ? xFind.GetFirstID() : xFind.GetLastID();
    return bFirst ? xFind.GetFirstHandle() : xFind.GetLastHandle();
}

// ---------------------------------------------------------------- two bodies

Tolva_ClientContainerInstance_TwoBodyConstraint::Tolva_ClientContainerInstance_TwoBodyConstraint(
    Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance_BaseConstraint(rxDefinition, pxInterface)
{
    // Called in this constructor's body, where the virtual FindBaseConstraint already resolves to
    // this class, so the parameters can be copied at once.
    CreateConstraint(true);
}

Tolva_Physics_Constraint_TwoBody* Tolva_ClientContainerInstance_TwoBodyConstraint::FindConstraint() const
{
    return GetConstraintHandle() == -1 ? nullptr : Tolva_Physics_Constraint_System::FindTwoBody(GetConstraintHandle());
}

Tolva_Physics_Constraint* Tolva_ClientContainerInstance_TwoBodyConstraint::FindBaseConstraint() const
{
    return FindConstraint();
}

// With A on handle 7 and B missing, a constraint that may bind without a body gets 7 and -1 and
// the part is not marked as bound. Once both bodies exist, the next run goes through the full
// binding below.
void Tolva_ClientContainerInstance_TwoBodyConstraint::InitialiseConstraint(Tolva_Vector_3 const& rxPosition,
                                                                           Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_Physics_Constraint_TwoBody* const pxConstraint = FindConstraint();
    if (!pxConstraint)
        return;
    Tolva_Container_TwoBodyConstraint const& rxDefinition = GetTwoBodyDefinition();
    int const iHandleA = GetPhysicsHandle(rxDefinition.m_uBodyAMeshID, false, nullptr);
    int const iHandleB = GetPhysicsHandle(rxDefinition.m_uBodyBMeshID, true, nullptr);
    bool const bMissing = iHandleA == -1 || iHandleB == -1;
    if (bMissing && !BindsWithoutBody(*pxConstraint))
        return;
    // Only the handles change here; the joint frame is left alone, whether it has been fixed
    // already or still waits for both bodies.
    if (bMissing || IsBoundOnce())
    {
        pxConstraint->SetHandleA(iHandleA);
        pxConstraint->SetHandleB(iHandleB);
    }
    else
    {
        SetFlag(kuFlagBoundOnce, true);
        pxConstraint->Initialise(Tolva_AVector3(rxPosition), L::JointRows(rxOrientation), iHandleA, iHandleB);
        // Must follow Initialise, which sets the frames from the part's place: the server's
        // frames, if they can be had, then replace them.
        CopyDataFromServerInstance(*pxConstraint);
        CopyParameters(*pxConstraint);
    }
    pxConstraint->SetAsleep(false);
}

// The seam's function pointers may be null, and the lookup itself may fail. In all these cases the
// constraint keeps the frames it had on entry.
void Tolva_ClientContainerInstance_TwoBodyConstraint::CopyDataFromServerInstance(Tolva_Physics_Constraint_TwoBody& rxConstraint) const
{
    Tolva_ContainerServerSeam const& rxSeam = Tolva_ContainerServerSeam::Get();
    Tolva_ServerEntity_Container* const pxEntity = rxSeam.m_pfnFindContainer ? rxSeam.m_pfnFindContainer(GetOwnerGuid()) : nullptr;
    Tolva_Vector_3 xPositionA, xPositionB;
    Tolva_Quat xOrientationA, xOrientationB;
    if (!pxEntity || !rxSeam.m_pfnGetConstraintRelativePosOri ||
        !rxSeam.m_pfnGetConstraintRelativePosOri(pxEntity, GetUniqueID(), xPositionA, xPositionB, xOrientationA, xOrientationB))
        return;
    Tolva_AMatrix3x3 xFrameA, xFrameB;
    xOrientationA.ToMatrix(xFrameA);
    xOrientationB.ToMatrix(xFrameB);
    rxConstraint.GetBodyA().SetLocalFrameAndAnchor(xFrameA, Tolva_AVector3(xPositionA));
    rxConstraint.GetBodyB().SetLocalFrameAndAnchor(xFrameB, Tolva_AVector3(xPositionB));
}

// ---------------------------------------------------------------- one body

Tolva_ClientContainerInstance_OneBodyConstraint::Tolva_ClientContainerInstance_OneBodyConstraint(
    Tolva_Container const& rxDefinition, Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance_BaseConstraint(rxDefinition, pxInterface)
{
    CreateConstraint(false);
}

Tolva_ClientContainerInstance_OneBodyConstraint::~Tolva_ClientContainerInstance_OneBodyConstraint()
{
    // Runs before the base destructor and needs the interface and its tree still reachable. It
    // does nothing where the server runs or when no mesh was anchored.
    ClearMeshOneBodyConstraintClientData(m_uAnchoredMeshID);
}

Tolva_Physics_Constraint_OneBody* Tolva_ClientContainerInstance_OneBodyConstraint::FindConstraint() const
{
    return GetConstraintHandle() == -1 ? nullptr : Tolva_Physics_Constraint_System::FindOneBody(GetConstraintHandle());
}

Tolva_Physics_Constraint* Tolva_ClientContainerInstance_OneBodyConstraint::FindBaseConstraint() const
{
    return FindConstraint();
}

Tolva_ClientContainerInstance_Mesh* Tolva_ClientContainerInstance_OneBodyConstraint::GetPhysicsMesh(unsigned int uMeshGroup) const
{
    Tolva_Container_ClientFunctor_FindPhysicsHandle xFind(uMeshGroup, false);
    if (GetInterface())
        GetInterface()->TraverseMeshes(xFind);
    // Takes the last mesh, matching the last handle that the constraint path asks for.
    return const_cast<Tolva_ClientContainerInstance_Mesh*>(xFind.GetLastMesh());
}

// The mesh is found again by id because it may have been destroyed since it was marked; in that
// case there is nothing to clear.
void Tolva_ClientContainerInstance_OneBodyConstraint::ClearMeshOneBodyConstraintClientData(unsigned int uUniqueID) const
{
    if (uUniqueID == Tolva_ContainerUID::kuNone || L::RunsServer() || !GetInterface())
        return;
    Tolva_ClientContainerInstance* const pxRoot = GetInterface()->GetRoot();
    if (Tolva_ClientContainerInstance* const pxMesh = pxRoot ? pxRoot->FindFromUniqueID_Mesh(uUniqueID) : nullptr)
        static_cast<Tolva_ClientContainerInstance_Mesh*>(pxMesh)->ClearOneBodyConstraintClientData();
}

void Tolva_ClientContainerInstance_OneBodyConstraint::InitialiseConstraint(Tolva_Vector_3 const& rxPosition,
                                                                           Tolva_Matrix_3x3 const& rxOrientation)
{
    // Saved first, because both paths below overwrite the member and then compare with the old id.
    unsigned int const uPrevious = m_uAnchoredMeshID;
    unsigned int const uGroup = GetOneBodyDefinition().m_uBodyMeshID;
    if (Tolva_Physics_Constraint_OneBody* const pxConstraint = FindConstraint())
    {
        unsigned int uMesh = Tolva_ContainerUID::kuNone;
        int const iHandle = GetPhysicsHandle(uGroup, false, &uMesh);
        m_uAnchoredMeshID = uMesh;
        if (iHandle == -1 && !BindsWithoutBody(*pxConstraint))
            return;
        if (iHandle == -1)
            pxConstraint->SetHandle(-1);
        else if (IsBoundOnce())
        {
            // The mesh id is compared as well as the handle: if handle 5 belonged to mesh 12 and
            // now belongs to mesh 20, the handle alone would show no change.
            if (iHandle != pxConstraint->GetBody().GetHandle() || uMesh != uPrevious)
                pxConstraint->SetHandle(iHandle);
        }
        else
        {
            SetFlag(kuFlagBoundOnce, true);
            pxConstraint->Initialise(Tolva_AVector3(rxPosition), L::JointRows(rxOrientation), iHandle);
            CopyParameters(*pxConstraint);
        }
        pxConstraint->SetAsleep(false);
        return;
    }
    if (L::RunsServer())
        return;
    // No constraint is simulated here: the mesh holds itself at the joint.
    Tolva_ClientContainerInstance_Mesh* const pxMesh = GetPhysicsMesh(uGroup);
    Tolva_Physics_Object const* const pxBody = pxMesh ? pxMesh->GetBody() : nullptr;
    if (pxBody && pxBody->GetInstanceHandle() != -1)
    {
        m_uAnchoredMeshID = pxMesh->GetUniqueID();
        // The same mesh keeps the joint it was given first. Returning here also keeps the clearing
        // below from wiping a mark that is still in use.
        if (m_uAnchoredMeshID == uPrevious)
            return;
        Tolva_Physics_Constraint_RigidBodyData xData;
        // The data object is used only to turn the joint's world position into an anchor in the
        // body's own frame; it is not registered anywhere.
        xData.Initialise(Tolva_AVector3(rxPosition), L::JointRows(rxOrientation), pxBody->GetInstanceHandle());
        pxMesh->SetOneBodyConstraintClientData(Tolva_Vector_3(xData.GetLocalAnchor()), rxPosition);
    }
    else
        m_uAnchoredMeshID = Tolva_ContainerUID::kuNone;
    // Reached only when the anchor has changed. Going from mesh 12 to 20, 20 is marked above and
    // 12 is cleared here; going from 12 to no body, only the clearing happens.
    if (uPrevious != Tolva_ContainerUID::kuNone)
        ClearMeshOneBodyConstraintClientData(uPrevious);
}
