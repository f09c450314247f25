/*
 * Answers a brain's questions about a server container entity and carries out its moves by
 * forwarding them to the entity. Queries that a container cannot answer write neutral values and
 * return false, so the result must be checked before the values are used. The only state is the
 * reference to the entity, which must therefore outlive this object.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container_BrainInterface.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_Reference.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

unsigned int Tolva_Container_BrainInterface::GetOwnerGuid() const { return m_rxOwner.GetGuid(); }

void Tolva_Container_BrainInterface::GetGuid(unsigned int& ruGuid) const { ruGuid = m_rxOwner.GetGuid(); }

void Tolva_Container_BrainInterface::CanUpdateBehaviours(bool& rbCan) const
{
    // Tested first, so the client list is not searched while entities are being taken down.
    if (m_rxOwner.IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        rbCan = false;
    else if (m_rxOwner.IsInClientUpdateLists())
        rbCan = Tolva_ClientEntity_Container::s_xList.FindEntity(m_rxOwner.GetGuid(), true) != nullptr;
    else
        rbCan = true;
}

void Tolva_Container_BrainInterface::GetBlueprintRef(Tolva_Blueprint_Reference& rxRef) const
{
    rxRef.m_uTypeHash = m_rxOwner.GetBlueprintTypeHash();
    rxRef.m_uBlueprintHash = m_rxOwner.GetBlueprintHash();
}

void Tolva_Container_BrainInterface::GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const { rxPosition = m_rxOwner.GetPosition(); }

// The second parameter is unnamed because forcing makes no difference here.
bool Tolva_Container_BrainInterface::SetPosition(Tolva_Vector_3 const& rxTarget, bool)
{
    m_rxOwner.SetPositionFromGS2(rxTarget);
    return true;
}

// The zero vector stands for no direction, so a caller must not normalise it without a check.
void Tolva_Container_BrainInterface::GetLookDirection(Tolva_Vector_3& rxDirection) const { rxDirection = Tolva_Vector_3(0.0f, 0.0f, 0.0f); }

void Tolva_Container_BrainInterface::GetVelocity(Tolva_Vector_3& rxVelocity) const
{
    // Written before the early return, so that a container without a pending velocity reports
    // zero.
    rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    if (!m_rxOwner.HasPendingVelocity())
        return;
    // The call hands back both velocities; the angular one is dropped.
    Tolva_Vector_3 xAngular;
    // Zeroed again, so that nothing a failed call may have written reaches the caller.
    if (!m_rxOwner.GetStoredPhysicsVelocity(0xFFFFFFFFu, rxVelocity, xAngular, true))
        rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

void Tolva_Container_BrainInterface::SetVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const& rxAngular)
{
    m_rxOwner.SetPendingVelocity(rxLinear, rxAngular);
}

void Tolva_Container_BrainInterface::GetOrientation(Tolva_Matrix_3x3& rxOrientation) const { m_rxOwner.GetOrientation().ToMatrix(rxOrientation); }

void Tolva_Container_BrainInterface::SetOrientation(Tolva_Matrix_3x3 const& rxOrientation) { m_rxOwner.SetOrientationFromGS2(rxOrientation); }

void Tolva_Container_BrainInterface::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bSend)
{
    m_rxOwner.TeleportTo(rxPosition, rxOrientation, bSend);
}

bool Tolva_Container_BrainInterface::GetAnimLinearVelocity(Tolva_Vector_3& rxVelocity) const
{
    rxVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    return false;
}

bool Tolva_Container_BrainInterface::GetAnimAngularVelocity(Tolva_Vector_3& rxAxis, float& rfAmount) const
{
    rxAxis = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rfAmount = 0.0f;
    return false;
}

// The false result tells the caller that there is no animation movement to apply.
bool Tolva_Container_BrainInterface::GetAnimMovementOffset(Tolva_Vector_3& rxTranslation, Tolva_Quat& rxRotation) const
{
    rxTranslation = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rxRotation = Tolva_Quat();
    return false;
}

void Tolva_Container_BrainInterface::GetPhysicsObjectType(int& riType) const
{
    // The type is derived from one flag bit, so only two answers are possible: 3 with the bit set
    // and 4 without it.
    bool const bExternal = (m_rxOwner.GetFlags() & Tolva_ServerEntity_Container::kuFlagExternallyControlled) != 0;
    riType = bExternal ? kiTypeExternallyControlled : kiTypeNotExternallyControlled;
}

void Tolva_Container_BrainInterface::SetPhysicsObjectType(int iType)
{
    // Types other than 3 are not remembered: setting 7 switches external control off, and the
    // getter then answers 4.
    m_rxOwner.SetExternallyControlled(iType == kiTypeExternallyControlled);
}

bool Tolva_Container_BrainInterface::GetBoundingBox(Tolva_Bounding_Box& rxBox) const
{
    // A box of no size at the origin, which is not the container's real extent; the false result
    // says so.
    rxBox = Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return false;
}

bool Tolva_Container_BrainInterface::GetPhysicsObjectData(Kovo_PhysicsObjectData& rxData) const
{
    // Only this field is written; the others keep what the caller had in them.
    rxData.iCollisionProxy = 0;
    return false;
}

// The entity's class id serves as its classification.
void Tolva_Container_BrainInterface::GetClassification(unsigned short& rusClass) const { rusClass = m_rxOwner.GetClassID(); }
