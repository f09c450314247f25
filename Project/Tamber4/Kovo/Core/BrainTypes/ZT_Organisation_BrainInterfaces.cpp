/*
 * Gives squads, teams and spawn managers, which have no body, harmless answers to the questions a
 * brain asks of its owner. Queries overwrite their output with a fixed neutral value, and those
 * with a result report success, so a brain can run the same code as for an owner with a body. Only
 * the guid and the squad's blueprint come from a real entity, through the reference held by the
 * entity-owned classes.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Organisation_BrainInterfaces.h"

#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

// The marker hash is ignored, so every marker gives the same position.
void ZT_Bodiless_BrainInterface::GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const { rxPosition = Tolva_Vector_3(); }
void ZT_Bodiless_BrainInterface::GetLookDirection(Tolva_Vector_3& rxDirection) const { rxDirection = Tolva_Vector_3(); }
void ZT_Bodiless_BrainInterface::GetVelocity(Tolva_Vector_3& rxVelocity) const { rxVelocity = Tolva_Vector_3(); }
void ZT_Bodiless_BrainInterface::GetOrientation(Tolva_Matrix_3x3& rxOrientation) const { rxOrientation = Tolva_Matrix_3x3(); }
void ZT_Bodiless_BrainInterface::FetchCurrentMetaTagContext(Tolva_MetaTag_Query& rxQuery) const { rxQuery = Tolva_MetaTag_Query(); }

bool ZT_Bodiless_BrainInterface::GetAnimLinearVelocity(Tolva_Vector_3& rxVelocity) const
{
    rxVelocity = Tolva_Vector_3();
    return true;
}

bool ZT_Bodiless_BrainInterface::GetAnimAngularVelocity(Tolva_Vector_3& rxAxis, float& rfRate) const
{
    // The axis stays a unit vector, so code that normalises or rotates about it still works; the
    // zero rate is what says there is no turning.
    rxAxis = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    rfRate = 0.0f;
    return true;
}

bool ZT_Bodiless_BrainInterface::GetAnimMovementOffset(Tolva_Vector_3& rxOffset, Tolva_Quat& rxRotation) const
{
    rxOffset = Tolva_Vector_3();
    rxRotation = Tolva_Quat();
    return true;
}

bool ZT_Bodiless_BrainInterface::GetBoundingBox(Tolva_Bounding_Box& rxBox) const
{
    rxBox = Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

bool ZT_Bodiless_BrainInterface::GetPhysicsObjectData(Kovo_PhysicsObjectData& rxData) const
{
    rxData.iCollisionProxy = 0;
    rxData.iBodyHandle = -1;
    return true;
}

unsigned int ZT_EntityOwned_BrainInterface::GetOwnerGuid() const { return m_rxOwner.GetGuid(); }

void ZT_Squad_BrainInterface::GetBlueprintRef(Tolva_Blueprint_Reference& rxRef) const
{
    rxRef.m_uTypeHash = m_rxOwner.GetBlueprintTypeHash();
    rxRef.m_uBlueprintHash = m_rxOwner.GetBlueprintHash();
}
