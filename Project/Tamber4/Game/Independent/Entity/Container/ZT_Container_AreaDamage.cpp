// What a blast asks of the game's containers: the client half, its parts by
// body, whether a part can take damage, the damageable meshes near the
// blast, and the server half's last damage.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_Container_AreaDamage_Local
{
// The meshes not left out of damage whose place (their body's, else their
// own) lies within the radius of the centre, in traversal order.
class NearbyMeshes final : public Tolva_Container_ClientFunctor_Const
{
public:
    // Squares the radius once so Process can compare squared lengths without a square root: a
    // radius of 5 is kept as 25. pxOut is only borrowed and must have room for uCapacity entries,
    // and the container must outlive the search.
    NearbyMeshes(Tolva_ClientEntity_Container const& rxContainer, Tolva_Vector_3 const& rxCentre, float fRadius,
                 ZT_EntityDamage_ContainerMesh* pxOut, unsigned int uCapacity)
        : m_rxContainer(rxContainer), m_xCentre(rxCentre), m_fRadiusSq(fRadius * fRadius), m_pxOut(pxOut), m_uCapacity(uCapacity)
    {
    }
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override
    {
        rxFlags = {0, Tolva_ContainerClass::Bit(Tolva_ContainerClass::kuMesh), Tolva_ContainerTraversalFlags::kuTestKinds};
    }
    void Process(Tolva_ClientContainerInstance const& rxInstance) override
    {
        // The kind is tested first because the static_cast to a mesh is only valid once the
        // classification has matched, whatever the traversal flags let through.
        if (rxInstance.GetClassification() != Tolva_ContainerClass::kuMesh ||
            static_cast<Tolva_ClientContainerInstance_Mesh const&>(rxInstance).IsIgnoreForDamage())
            return;
        unsigned int const uID = rxInstance.GetUniqueID();
        Tolva_Physics_Object const* const pxBody = m_rxContainer.GetPhysicsObject_Internal(uID);
        Tolva_Vector_3 const xAt = pxBody ? pxBody->GetPosition() : rxInstance.GetPosition();
        Tolva_Vector_3 const xOffset = xAt - m_xCentre;
        // Written as a negated "within" test so that an offset holding NaN is rejected too. The
        // edge counts as inside: with radius 5, an offset of (3, 0, 4) gives 25 <= 25 and is kept.
        if (!(xOffset.Dot(xOffset) <= m_fRadiusSq))
            return;
        // Checked after the range test and before the write, so the search stops only when a
        // further matching mesh has no slot. A capacity of 0 therefore writes nothing.
        if (m_uCount >= m_uCapacity)
        {
            Stop();
            return;
        }
        ZT_EntityDamage_ContainerMesh& rxOut = m_pxOut[m_uCount++];
        rxOut.iPart = static_cast<int>(uID);
        rxOut.bFound = true;
        rxOut.bHasBody = pxBody != nullptr;
        rxOut.xBodyPosition = xAt;
        // Only the flag is wanted here, so the return value is dropped. Meshes that can't take
        // damage are still listed, and the caller has to read bDamageable to tell them apart.
        m_rxContainer.GetHealthInstance(uID, rxOut.bDamageable);
    }
    unsigned int GetCount() const { return m_uCount; }

private:
    Tolva_ClientEntity_Container const& m_rxContainer;
    Tolva_Vector_3 m_xCentre;
    float m_fRadiusSq;
    ZT_EntityDamage_ContainerMesh* m_pxOut;
    unsigned int m_uCapacity;
    unsigned int m_uCount = 0;
};
} // namespace ZT_Container_AreaDamage_Local

// False means no such container, and rxOut is then left as it was. A container that exists without
// a root still returns true, with bHasInstance false.
bool ZT_EntityDamage_AreaNeighbours::GetClientContainer(unsigned int uGuid, ZT_EntityDamage_ContainerFacts& rxOut)
{
    Tolva_ClientEntity_Container const* const pxContainer = Tolva_ClientEntity_Container::s_xList.FindEntity(uGuid, false);
    if (!pxContainer)
        return false;
    rxOut.bDestroyed = pxContainer->IsDestroyed();
    rxOut.bHasInstance = pxContainer->GetRoot() != nullptr;
    return true;
}

int ZT_EntityDamage_AreaNeighbours::FindPartFromBody(unsigned int uGuid, int iBodyHandle)
{
    Tolva_ClientEntity_Container const* const pxContainer = Tolva_ClientEntity_Container::s_xList.FindEntity(uGuid, false);
    // The -1 for a missing container can be handed straight to IsContainerPartDamageable, which
    // answers false for negative parts.
    return pxContainer ? pxContainer->FindUniqueIDFromRigidBodyHandle(iBodyHandle) : -1;
}

bool ZT_EntityDamage_AreaNeighbours::IsContainerPartDamageable(unsigned int uGuid, int iPart)
{
    Tolva_ClientEntity_Container const* const pxContainer = Tolva_ClientEntity_Container::s_xList.FindEntity(uGuid, false);
    bool bDamageable = false;
    // The sign test must come before the cast, since -1 would otherwise turn into the id
    // 4294967295.
    if (pxContainer && iPart >= 0)
        pxContainer->GetHealthInstance(static_cast<unsigned int>(iPart), bDamageable);
    return bDamageable;
}

// Returns how many entries of pxOut were written; entries past that count are untouched. A result
// equal to uCapacity can mean that more meshes lay in range, because the search ends once the
// array is full.
unsigned int ZT_EntityDamage_AreaNeighbours::GetDamageableMeshes(unsigned int uGuid, Tolva_Vector_3 const& xCentre, float fRadius,
                                                                ZT_EntityDamage_ContainerMesh* pxOut, unsigned int uCapacity)
{
    Tolva_ClientEntity_Container const* const pxContainer = Tolva_ClientEntity_Container::s_xList.FindEntity(uGuid, false);
    if (!pxContainer || !pxContainer->GetRoot() || !pxOut)
        return 0;
    ZT_Container_AreaDamage_Local::NearbyMeshes xSearch(*pxContainer, xCentre, fRadius, pxOut, uCapacity);
    pxContainer->GetRoot()->TraverseWith(xSearch);
    return xSearch.GetCount();
}

// Reads the server container, unlike the functions above, which use the client one. True says only
// that the container was found, not that anything has damaged it; on false the three outputs keep
// the caller's values.
bool ZT_EntityDamage_AreaNeighbours::GetContainerLastDamage(unsigned int uGuid, unsigned int& ruDamager, unsigned int& ruAttackID,
                                                           unsigned int& ruDamageType)
{
    ZT_ServerEntity_Container const* const pxContainer = ZT_ServerEntity_Container::Find(uGuid);
    if (!pxContainer)
        return false;
    ZT_ServerContainer_GameState const& rxState = pxContainer->GetGameState();
    ruDamager = rxState.uLastAttacker;
    ruAttackID = rxState.uLastShotTicket;
    ruDamageType = rxState.uLastDamageType;
    return true;
}
