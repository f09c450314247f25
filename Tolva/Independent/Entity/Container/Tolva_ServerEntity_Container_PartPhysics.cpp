// The server container's answers about its parts' bodies: the live body of
// the client half first (same process, same guid), then the pose and
// velocities the server stored for the part, then the container's own
// placement or a neutral value, so callers always get something usable.
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>

// Ties the class constant to the hash of its name at compile time. FindCFXBlueprintHash uses that
// constant both as an override key and as a blueprint type, so a mismatch would make its lookups
// miss silently instead of stopping the build.
static_assert(Tolva_ServerEntity_Container::kuCollisionEffectHash == Tolva_GetHashID("collisioneffect"));

namespace Tolva_ServerEntity_Container_PartPhysics_Local
{
namespace
{
// The result can be null, and each caller here tests it. The entity is looked up again on every
// call and no pointer is kept, so the client half may appear or go away between calls without
// leaving a stale pointer behind.
Tolva_ClientEntity_Container* FindClientHalf(unsigned int uGuid)
{
    return Tolva_ClientEntity_Container::s_xList.FindEntity(uGuid, true);
}
} // namespace
} // namespace Tolva_ServerEntity_Container_PartPhysics_Local

namespace PPL = Tolva_ServerEntity_Container_PartPhysics_Local;

// Gives the live body or null, and is the first step of most queries below. Null covers several
// cases alike: no part named, container not on, no client half, or no body for that part. Callers
// therefore can't tell why it failed, only that they must use their fallback.
Tolva_Physics_Object* Tolva_ServerEntity_Container::GetPhysicsObject(unsigned int uUniqueID) const
{
    if (uUniqueID == Tolva_ContainerUID::kuNone || !IsOn())
        return nullptr;
    Tolva_ClientEntity_Container const* const pxClient = PPL::FindClientHalf(GetGuid());
    return pxClient ? pxClient->GetPhysicsObject_Internal(uUniqueID) : nullptr;
}

// This overload can't report failure: an unknown part yields the container's own position. Use the
// bool overload when that must be told apart from a real part position.
Tolva_Vector_3 Tolva_ServerEntity_Container::GetPosition(unsigned int uUniqueID) const
{
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID))
        return pxBody->GetPosition();
    Tolva_Container_PosOrientVel const* const pxStored = GetStoredPhysicsData(uUniqueID);
    return pxStored ? pxStored->xPosition : m_xPosition;
}

// Succeeds only with a live body or a stored pose. It never substitutes the container's position,
// and on false rxPosition keeps the value the caller gave it.
bool Tolva_ServerEntity_Container::GetPosition(unsigned int uUniqueID, Tolva_Vector_3& rxPosition) const
{
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID))
    {
        rxPosition = pxBody->GetPosition();
        return true;
    }
    Tolva_Container_PosOrientVel const* const pxStored = GetStoredPhysicsData(uUniqueID);
    if (!pxStored)
        return false;
    rxPosition = pxStored->xPosition;
    return true;
}

Tolva_Quat Tolva_ServerEntity_Container::GetOrientationQuat(unsigned int uUniqueID) const
{
    // The body hands out its orientation as a matrix, so it is converted here, while the stored
    // pose and the container already hold quaternions.
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID))
        return Tolva_Quat(pxBody->GetOrientation());
    Tolva_Container_PosOrientVel const* const pxStored = GetStoredPhysicsData(uUniqueID);
    return pxStored ? pxStored->xOrientation : m_xOrientation;
}

// Asks the live body only. Without one the result is a default-constructed matrix, not the stored
// pose, so code that needs the part's orientation with no body present should go through
// GetOrientationQuat.
Tolva_Matrix_3x3 Tolva_ServerEntity_Container::GetOrientation(unsigned int uUniqueID) const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID);
    return pxBody ? pxBody->GetOrientation() : Tolva_Matrix_3x3();
}

Tolva_Vector_3 Tolva_ServerEntity_Container::GetCentreOfMass(unsigned int uUniqueID) const
{
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID))
        return pxBody->GetCentreOfMass();
    // The stored data is read for its position here, so without a body the centre of mass is
    // approximated by the part's origin.
    Tolva_Container_PosOrientVel const* const pxStored = GetStoredPhysicsData(uUniqueID);
    return pxStored ? pxStored->xPosition : m_xPosition;
}

Tolva_Vector_3 Tolva_ServerEntity_Container::GetImpulse(unsigned int uUniqueID) const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID);
    return pxBody ? pxBody->GetLinImpulse() : Tolva_Vector_3();
}

Tolva_Vector_3 Tolva_ServerEntity_Container::GetVelocity(unsigned int uUniqueID) const
{
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID))
        return pxBody->GetLinImpulse();
    Tolva_Container_PosOrientVel const* const pxStored = GetStoredPhysicsData(uUniqueID);
    return pxStored ? pxStored->xLinearVelocity : Tolva_Vector_3();
}

void Tolva_ServerEntity_Container::GetAngVelocity(unsigned int uUniqueID, Tolva_Vector_3& rxAngular) const
{
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID))
    {
        // GetVelocities fills both velocities at once; the linear one is a scratch value that is
        // dropped.
        Tolva_Vector_3 xLinear;
        pxBody->GetVelocities(xLinear, rxAngular);
        return;
    }
    Tolva_Container_PosOrientVel const* const pxStored = GetStoredPhysicsData(uUniqueID);
    rxAngular = pxStored ? pxStored->xAngularVelocity : Tolva_Vector_3();
}

// A part with no body counts as ignored, so false guarantees that a body existed at the time of
// the call.
bool Tolva_ServerEntity_Container::IsPhysicsObjectIgnored(unsigned int uUniqueID) const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID);
    return !pxBody || pxBody->IsIgnore();
}

int Tolva_ServerEntity_Container::GetPhysicsObjectHandle(unsigned int uUniqueID) const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID);
    return pxBody ? pxBody->GetInstanceHandle() : -1;
}

float Tolva_ServerEntity_Container::GetInvMass(unsigned int uUniqueID, bool bZeroForUnmoved) const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID);
    // With no body the flag picks the answer: true gives 0, as for something that can't be moved,
    // and false gives 1, a neutral unit mass.
    if (!pxBody)
        return bZeroForUnmoved ? 0.0f : 1.0f;
    return pxBody->GetInvMass(bZeroForUnmoved);
}

void Tolva_ServerEntity_Container::GetBoundingBox(unsigned int uUniqueID, Tolva_Bounding_Box& rxBox) const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject(uUniqueID);
    // Without a body the box is overwritten with six zeros, so the caller's earlier contents never
    // survive.
    rxBox = pxBody ? pxBody->GetBroadphaseAABB() : Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Tries the client's model first, then rebuilds the marker from the skin's rest pose. The client
// half is asked directly, without the IsOn test that GetPhysicsObject makes, so an answer can come
// from it even while the container is off.
bool Tolva_ServerEntity_Container::GetMarkerLocation(unsigned int uUniqueID, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                     Tolva_Matrix_3x3& rxOrientation) const
{
    if (uUniqueID == Tolva_ContainerUID::kuNone || uMarker == 0)
        return false;
    Tolva_ClientEntity_Container const* const pxClient = PPL::FindClientHalf(GetGuid());
    if (pxClient && pxClient->GetMarkerLocation(uUniqueID, uMarker, rxPosition, rxOrientation))
        return true;
    // No model to ask (not built, or no client half here): the marker of the
    // part's skin in its rest pose, carried by the part's pose.
    Tolva_ServerContainerInstance const* const pxPart = FindFromUniqueID(uUniqueID);
    // This test must come before the cast below: only a mesh definition has a skin hash to read.
    if (!pxPart || pxPart->GetClassification() != Tolva_ContainerClass::kuMesh)
        return false;
    unsigned int const uSkinHash = static_cast<Tolva_Container_Mesh const&>(pxPart->GetDefinition()).m_uSkinHash;
    Tolva_Hierarchy_Skin const* const pxSkin = Tolva_Animation_System::GetSkin(uSkinHash);
    Tolva_Vector_3 xRestPosition;
    Tolva_Matrix_3x3 xRestOrientation;
    float afPosition[3] = {};
    if (!pxSkin || !pxSkin->GetMarkerPositionInRestPose(uMarker, afPosition, xRestOrientation.m))
        return false;
    xRestPosition = Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
    // Taken from the quaternion getter because it falls back to the stored pose and then the
    // container's, which GetOrientation does not.
    Tolva_Matrix_3x3 const xPart = GetOrientationQuat(uUniqueID).GetMatrix();
    // Rotate first, then translate. With the part at (10, 0, 0) turned half a turn about z, a rest
    // position of (1, 2, 0) becomes (-1, -2, 0) and the marker lands at (9, -2, 0).
    rxPosition = GetPosition(uUniqueID) + xPart * xRestPosition;
    rxOrientation = xPart * xRestOrientation;
    return true;
}

// Expresses a world pose relative to the part's animated model. It needs that model: there is no
// stored-pose fallback, and on false both outputs are left untouched.
bool Tolva_ServerEntity_Container::ConvertToObjectSpace(unsigned int uUniqueID, Tolva_Vector_3 const& rxPosition,
                                                        Tolva_Quat const& rxOrientation, Tolva_Vector_3& rxLocalPosition,
                                                        Tolva_Quat& rxLocalOrientation) const
{
    Tolva_ClientEntity_Container const* const pxClient = PPL::FindClientHalf(GetGuid());
    Tolva_Animation const* const pxAnimation = pxClient ? pxClient->GetAnimationFromUniqueID(uUniqueID) : nullptr;
    if (!pxAnimation)
        return false;
    Tolva_Quat const& rxModel = pxAnimation->GetOrientationQuat();
    // Undoes the model's transform in reverse order, translation first. With the model at (5, 0,
    // 0) turned half a turn about z, the point (7, 1, 0) gives the offset (2, 1, 0) and the local
    // position (-2, -1, 0).
    rxLocalPosition = rxModel.RotateByInverse(rxPosition - pxAnimation->GetPosition());
    // The conjugate stands in for the inverse, which holds only while the model's quaternion has
    // unit length.
    rxLocalOrientation = rxModel.GetConjugate() * rxOrientation;
    return true;
}

void Tolva_ServerEntity_Container::SetPhysicsHandleToIgnore(int iHandle)
{
    // Stored before the client half is looked for, so the setting isn't lost when there is none
    // yet: OnClientBodyRegistered applies it to bodies that register later.
    m_iPhysicsHandleToIgnore = iHandle;
    Tolva_ClientEntity_Container const* const pxClient = PPL::FindClientHalf(GetGuid());
    if (!pxClient)
        return;
    for (auto const& rxEntry : pxClient->GetPhysicsBlocks().GetBlocks())
        if (Tolva_Physics_Object* const pxBody = rxEntry.second.GetPhysics())
            pxBody->SetHandleToIgnore(iHandle);
}

// Brings a newly registered body in line with requests made before it existed: the handle to
// ignore and a pending wake.
void Tolva_ServerEntity_Container::OnClientBodyRegistered(Tolva_Physics_Object& rxBody)
{
    // Here -1 means no handle has been set, so the body keeps its own setting.
    if (m_iPhysicsHandleToIgnore != -1)
        rxBody.SetHandleToIgnore(m_iPhysicsHandleToIgnore);
    // Only a dynamic body that isn't ignored can answer the pending wake; others leave the awake
    // flag as it was. The waiting flag is tested but not cleared here, so further bodies that
    // register while it is set are woken too.
    if ((m_usFlags & kuFlagWakeWaiting) && rxBody.GetType() == Tolva_Physics_Object::TYPE_DYNAMIC && !rxBody.IsIgnore())
    {
        rxBody.WakeUp();
        SetFlag(kuFlagPhysicsAwake, true);
    }
}

int Tolva_ServerEntity_Container::GetDynamicPhysicsObjectHandleForMeshGroup(unsigned int uMeshGroup, bool bFirst) const
{
    Tolva_ClientEntity_Container* const pxClient = PPL::FindClientHalf(GetGuid());
    if (!pxClient)
        return -1;
    // The functor gathers handles while the traversal visits the meshes, so it must be read only
    // afterwards. One pass yields both the first and the last handle, and bFirst merely chooses
    // between them.
    Tolva_Container_ClientFunctor_FindPhysicsHandle xFind(uMeshGroup);
    pxClient->GetInterface().TraverseMeshes(xFind);
    return bFirst ? xFind.GetFirstHandle() : xFind.GetLastHandle();
}

Tolva_ClientContainerInstance* Tolva_ServerEntity_Container::GetClientInstance() const
{
    if (!IsOn())
        return nullptr;
    Tolva_ClientEntity_Container const* const pxClient = PPL::FindClientHalf(GetGuid());
    return pxClient ? pxClient->GetRoot() : nullptr;
}

// Looks in one of two places. The definition is found by container hash and needs no client half;
// the live instance tree needs the container on and its client half present. One source is never
// tried as a fallback for the other.
Tolva_Container const* Tolva_ServerEntity_Container::FindBlueprint(unsigned int uTypeHash, bool bFromDefinition) const
{
    if (bFromDefinition)
    {
        Tolva_Container const* const pxDefinition = Tolva_Container_System::FindContainer(m_uContainerHash);
        // Only collections hold blueprints, and the class test is also what makes the downcast
        // valid. Any other root gives null.
        return pxDefinition && pxDefinition->GetClassification() == Tolva_ContainerClass::kuCollection
                   ? static_cast<Tolva_Container_Collection const*>(pxDefinition)->FindBlueprintContainer(uTypeHash)
                   : nullptr;
    }
    Tolva_ClientContainerInstance const* const pxRoot = GetClientInstance();
    return pxRoot && pxRoot->GetClassification() == Tolva_ContainerClass::kuCollection
               ? static_cast<Tolva_ClientContainerInstance_Collection const*>(pxRoot)->FindBlueprint(uTypeHash, false)
               : nullptr;
}

// Goes from the specific to the general: the override of the mesh that was hit, then the
// container's own blueprint. 0 means neither names an effect.
unsigned int Tolva_ServerEntity_Container::FindCFXBlueprintHash(int iBodyHandle, bool bFromDefinition) const
{
    // A handle of -1 skips the per-mesh step. While the container is off that step is skipped as
    // well, and then only bFromDefinition can still find a blueprint, since the live lookup also
    // requires the container to be on.
    if (iBodyHandle != -1 && IsOn())
        if (Tolva_ClientEntity_Container const* const pxClient = PPL::FindClientHalf(GetGuid()))
        {
            // A mesh names its own effects through its blueprint.
            Tolva_ClientContainerInstance const* const pxPart = pxClient->FindFromRigidBodyHandle(iBodyHandle);
            if (pxPart && pxPart->GetClassification() == Tolva_ContainerClass::kuMesh)
                if (unsigned int const uHash = pxPart->GetDefinition().GetOverrideHash(kuCollisionEffectHash, 0u))
                    return uHash;
        }
    Tolva_Container const* const pxBlueprint = FindBlueprint(kuCollisionEffectHash, bFromDefinition);
    return pxBlueprint ? pxBlueprint->GetBlueprintHash() : 0u;
}
