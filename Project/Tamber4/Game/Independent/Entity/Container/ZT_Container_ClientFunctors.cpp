// The game's client container functors.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_ClientFunctors.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_Container_Mesh.h"

#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Forces.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>

namespace ZT_Container_ClientFunctors_Local
{
namespace
{
// Shared by the functors that look for a single kind; the classification becomes a one-bit mask.
// Their Process methods test the kind again themselves.
void KindsOnly(Tolva_ContainerTraversalFlags& rxFlags, unsigned int uClassification)
{
    rxFlags = {0, Tolva_ContainerClass::Bit(uClassification), Tolva_ContainerTraversalFlags::kuTestKinds};
}

// Null both for parts that aren't meshes and for meshes that aren't of the game's class, so
// callers must test the result before using it.
ZT_ClientContainerInstance_Mesh* GameMesh(Tolva_ClientContainerInstance& rxInstance)
{
    return rxInstance.GetClassification() == Tolva_ContainerClass::kuMesh ? dynamic_cast<ZT_ClientContainerInstance_Mesh*>(&rxInstance)
                                                                          : nullptr;
}
} // namespace
} // namespace ZT_Container_ClientFunctors_Local

namespace L_Functors = ZT_Container_ClientFunctors_Local;

void ZT_Container_ClientFunctor_FindBlueprintOfType::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    L_Functors::KindsOnly(rxFlags, Tolva_ContainerClass::kuBlueprint);
}

void ZT_Container_ClientFunctor_FindBlueprintOfType::Process(Tolva_ClientContainerInstance const& rxInstance)
{
    // m_bFound keeps the first match even if Process is called again after it. Disabled parts are
    // passed over only when m_bEnabledOnly is set; otherwise a disabled blueprint of the right
    // type is a valid answer.
    if (m_bFound || rxInstance.GetClassification() != Tolva_ContainerClass::kuBlueprint || (m_bEnabledOnly && rxInstance.IsDisabled()) ||
        rxInstance.GetDefinition().GetBlueprintTypeHash() != m_uType)
        return;
    m_bFound = true;
    m_uHash = rxInstance.GetDefinition().GetBlueprintHash();
    Stop();
}

void ZT_DamageAttachmentSearchFunctor::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    rxFlags = {0, Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuRadialForce) | Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuLinearForce),
               Tolva_ContainerTraversalFlags::kuTestKinds};
}

// Gathers every force part it is shown, without stopping at the first, and appends them to
// m_xFound in traversal order.
void ZT_DamageAttachmentSearchFunctor::Process(Tolva_ClientContainerInstance const& rxInstance)
{
    unsigned int const uKind = rxInstance.GetClassification();
    if (uKind != Tolva_ContainerClass::kuRadialForce && uKind != Tolva_ContainerClass::kuLinearForce)
        return;
    ZT_DamageContainer xFound;
    xFound.m_uType = uKind;
    xFound.m_uBlueprint = rxInstance.GetDefinition().GetBlueprintHash();
    xFound.m_uUniqueID = rxInstance.GetUniqueID();
    xFound.m_xPosition = rxInstance.GetPosition();
    xFound.m_xOrientation = rxInstance.GetOrientation();
    if (uKind == Tolva_ContainerClass::kuLinearForce)
    {
        // Only a linear force has this definition, so the cast depends on the kind test just above
        // it. m_pxShape points at the definition's own volume group, not a copy, and must not be
        // used once that definition is gone. It keeps its default for radial forces and for linear
        // ones without volumes.
        Tolva_VolumeGroup const& rxVolumes =
            static_cast<Tolva_ClientContainerInstance_LinearForce const&>(rxInstance).GetLinearDefinition().m_xVolumes;
        if (rxVolumes.GetNumVolumes() != 0)
            xFound.m_pxShape = &rxVolumes;
    }
    m_xFound.push_back(xFound);
}

void ZT_Container_ClientFunctor_FindNearestVisibleMeshContainer::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    L_Functors::KindsOnly(rxFlags, Tolva_ContainerClass::kuMesh);
}

void ZT_Container_ClientFunctor_FindNearestVisibleMeshContainer::Process(Tolva_ClientContainerInstance& rxInstance)
{
    Tolva_Animation* const pxAnimation =
        rxInstance.GetClassification() == Tolva_ContainerClass::kuMesh ? rxInstance.GetAnimation() : nullptr;
    if (!pxAnimation)
        return;
    // Distance is measured to the animation's position, not the instance's, so a mesh without an
    // animation can't be chosen.
    Tolva_Vector_3 const xDelta = pxAnimation->GetPosition() - m_xPoint;
    float const fDistanceSq = xDelta.Dot(xDelta);
    // Strictly less, so on a tie the mesh visited first wins: squared distances 9, 4, 4 pick the
    // second. The starting value of m_fBestDistanceSq also acts as a limit, and m_uBestID stays as
    // it was when nothing beats it.
    if (fDistanceSq < m_fBestDistanceSq)
    {
        m_fBestDistanceSq = fDistanceSq;
        m_uBestID = rxInstance.GetUniqueID();
    }
}

void ZT_LOS_Container_BoundingBoxFunctor::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    L_Functors::KindsOnly(rxFlags, Tolva_ContainerClass::kuMesh);
}

void ZT_LOS_Container_BoundingBoxFunctor::Process(Tolva_ClientContainerInstance& rxInstance)
{
    ZT_ClientContainerInstance_Mesh* const pxMesh = L_Functors::GameMesh(rxInstance);
    Tolva_Animation* const pxAnimation = pxMesh ? pxMesh->GetAnimation() : nullptr;
    // Only game meshes with a skin count, and a mesh can opt out through its game fields. Each
    // early return leaves the box gathered so far unchanged.
    if (!pxAnimation || !pxAnimation->GetSkin() || pxMesh->GetGameFields().bLeftOutOfLOSBox)
        return;
    Tolva_Bounding_Box const xSkinBox = pxAnimation->GetSkin()->GetCollisionBB();
    if (xSkinBox.IsEmpty())
        return;
    // The model's frame in the container's axes.
    Tolva_Matrix_3x3 const xToContainer = m_xOrientation.GetTranspose();
    Tolva_Matrix_3x3 const xTurn = xToContainer * pxAnimation->GetOrientation();
    // The skin box's centre may lie away from the model's origin, so it has to be turned with the
    // model before the model's own offset is added.
    Tolva_Vector_3 const xCentre = xToContainer.Transform(pxAnimation->GetPosition() - m_xPosition) + xTurn.Transform(xSkinBox.GetCentre());
    Tolva_Vector_3 const xHalf = xSkinBox.GetHalfExtents();
    Tolva_Vector_3 xExtent;
    float* const afExtent[3] = {&xExtent.x, &xExtent.y, &xExtent.z};
    // Absolute values give the smallest axis-aligned box around the turned one. Half extents (1,
    // 2, 3) turned 90 degrees about y become (3, 2, 1); with signed terms an extent could come out
    // negative and flip the box.
    for (int iRow = 0; iRow < 3; ++iRow)
        *afExtent[iRow] = std::fabs(xTurn(iRow, 0)) * xHalf.x + std::fabs(xTurn(iRow, 1)) * xHalf.y + std::fabs(xTurn(iRow, 2)) * xHalf.z;
    m_xBox.Expand(Tolva_Bounding_Box(xCentre - xExtent, xCentre + xExtent));
}

void ZT_Container_ClientFunctor_ChangePhysicsType::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    L_Functors::KindsOnly(rxFlags, Tolva_ContainerClass::kuMesh);
}

void ZT_Container_ClientFunctor_ChangePhysicsType::Process(Tolva_ClientContainerInstance& rxInstance)
{
    // Guards the static_cast below. The engine's mesh class is enough here, so meshes that aren't
    // the game's own are changed too; those without a body are skipped.
    if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh)
        return;
    if (Tolva_Physics_Object* const pxBody = static_cast<Tolva_ClientContainerInstance_Mesh&>(rxInstance).GetBody())
        pxBody->ChangeType(static_cast<Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE>(m_iType));
}

void ZT_Container_ClientFunctor_SetBinoculars::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    L_Functors::KindsOnly(rxFlags, Tolva_ContainerClass::kuMesh);
}

void ZT_Container_ClientFunctor_SetBinoculars::Process(Tolva_ClientContainerInstance& rxInstance)
{
    ZT_ClientContainerInstance_Mesh* const pxMesh = L_Functors::GameMesh(rxInstance);
    if (!pxMesh || !pxMesh->IsTagDriven())
        return;
    // Raised when at least one tag-driven mesh was met and never cleared here, so it can be read
    // after the traversal.
    m_bAnyTagDriven = true;
    pxMesh->SetBinocularsOrTagged(m_bOn);
}

void ZT_Container_ClientFunctor_SetMaterialResponseOverrideAndSkinEffect::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    L_Functors::KindsOnly(rxFlags, Tolva_ContainerClass::kuMesh);
}

void ZT_Container_ClientFunctor_SetMaterialResponseOverrideAndSkinEffect::Process(Tolva_ClientContainerInstance& rxInstance)
{
    ZT_ClientContainerInstance_Mesh* const pxMesh = L_Functors::GameMesh(rxInstance);
    if (!pxMesh)
        return;
    bool const bTagDriven = pxMesh->IsTagDriven();
    // Updated before the branch below, so the first tag-driven mesh already follows m_bOn. With
    // m_bOn false and the order plain, tag-driven, plain, the first has its skin effect turned on,
    // the second off, and the third is left alone.
    m_bAnyTagDriven = m_bAnyTagDriven || bTagDriven;
    if (!m_bAnyTagDriven)
        pxMesh->UpdateSkinEffect(true);
    else if (bTagDriven)
        pxMesh->UpdateSkinEffect(m_bOn);
    // Tag-driven meshes follow m_bOn alone; the others also need their own
    // RespectsMaterialOverrides. This runs for each game mesh with an animation, including those
    // whose skin effect was left alone above.
    if (Tolva_Animation* const pxAnimation = pxMesh->GetAnimation())
        pxAnimation->SetRespectMaterialOverrides(bTagDriven ? m_bOn : m_bOn && pxMesh->RespectsMaterialOverrides(), m_bSecond);
}
