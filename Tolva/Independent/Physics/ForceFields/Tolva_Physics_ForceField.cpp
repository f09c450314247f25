/*
 * Keeps the live fields in a vector ordered by guid and carries out the conveyor's step.
 * Construction inserts a field and destruction removes it, and one binary search serves insertion,
 * removal and lookup. The walks remember a guid instead of an iterator, because an update may
 * insert or erase entries and so invalidate iterators. A conveyor collects candidates from the
 * body and ragdoll broad phases with an axis-aligned box around its own, then tests box against
 * box before it moves and wakes anything.
 */
#include "Tolva/Independent/Physics/ForceFields/Tolva_Physics_ForceField.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>

namespace Tolva_Physics_ForceField_Local
{
namespace
{
struct Entry
{
    uint32_t uGuid;
    Tolva_Physics_ForceField* pxField;
};

// Sorted by guid: guids only grow, so a new field goes at the back.
std::vector<Entry> g_xForceFieldList;
// The guid the next constructed field will take.
uint32_t g_uNextGuid = 0;

Tolva_Physics_ForceField::RagdollNeighbours g_xDefaultRagdolls;
Tolva_Physics_ForceField::RagdollNeighbours* g_pxRagdolls = &g_xDefaultRagdolls;

// Finds the first entry whose guid is not less than uGuid, or the end. With guids 0, 1 and 4
// listed, 2 lands on the entry for 4 and 5 on the end, so a caller that wants an exact match has
// to compare the guid again.
std::vector<Entry>::iterator LowerBound(uint32_t uGuid)
{
    return std::lower_bound(g_xForceFieldList.begin(), g_xForceFieldList.end(), uGuid,
                            [](const Entry& rxEntry, uint32_t u) { return rxEntry.uGuid < u; });
}

void Insert(uint32_t uGuid, Tolva_Physics_ForceField* pxField)
{
    g_xForceFieldList.insert(LowerBound(uGuid), Entry{uGuid, pxField});
}

void Erase(uint32_t uGuid, const Tolva_Physics_ForceField* pxField)
{
    const auto it = LowerBound(uGuid);
    // Both guid and pointer have to match, so an entry that belongs to another field is left in
    // place.
    if (it != g_xForceFieldList.end() && it->uGuid == uGuid && it->pxField == pxField)
        g_xForceFieldList.erase(it);
}

// The body's own box: its half extents about its rendering position, along
// its orientation rows.
Tolva_OBB BodyBox(const Tolva_Physics_RigidBodyInstance& rxBody)
{
    Tolva_OBB xBox;
    xBox.halfExtents = rxBody.GetHalfExtents();
    xBox.centre = rxBody.GetPosition();
    const Tolva_AMatrix3x3& rxRows = rxBody.GetOrientation();
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = rxRows.row[i];
    return xBox;
}
} // namespace
} // namespace Tolva_Physics_ForceField_Local

void Tolva_Physics_ForceField::RagdollNeighbours::QueryRagdolls(const Tolva_Bounding_Box& rxBox,
                                                                std::vector<Tolva_Physics_Ragdoll*>& rxOut)
{
    rxOut.clear();
    Tolva_Ragdoll_Broadphase_Query xQuery;
    xQuery.MakeQuery(rxBox);
    for (unsigned int u = 0; u < xQuery.GetCount(); ++u)
    {
        // The hash is the last step's: a ragdoll destroyed since then is
        // still in it.
        Tolva_Physics_Ragdoll* const pxRagdoll = xQuery.GetRagdoll(u);
        if (Tolva_Physics_Ragdoll_System::GetRagdollHandle(pxRagdoll) >= 0)
            rxOut.push_back(pxRagdoll);
    }
}

Tolva_Bounding_Box Tolva_Physics_ForceField::RagdollNeighbours::GetBroadphaseAABB(const Tolva_Physics_Ragdoll* pxRagdoll)
{
    return pxRagdoll->GetBroadphaseAABB();
}

void Tolva_Physics_ForceField::RagdollNeighbours::DisplaceAndWake(Tolva_Physics_Ragdoll* pxRagdoll,
                                                                  const Tolva_AVector3& rxDisplacement)
{
    pxRagdoll->Displace(rxDisplacement);
    pxRagdoll->WakeUp();
}

void Tolva_Physics_ForceField::SetRagdollNeighbours(RagdollNeighbours* pxNeighbours)
{
    using namespace Tolva_Physics_ForceField_Local;
    g_pxRagdolls = pxNeighbours ? pxNeighbours : &g_xDefaultRagdolls;
}

Tolva_Physics_ForceField::RagdollNeighbours& Tolva_Physics_ForceField::GetRagdollNeighbours()
{
    return *Tolva_Physics_ForceField_Local::g_pxRagdolls;
}

// The guid is taken in the initialiser list because the insertion sorts by it. The entry exists
// before the derived part is built, so no walk may run until the derived constructor has returned.
Tolva_Physics_ForceField::Tolva_Physics_ForceField() : m_uGuid(Tolva_Physics_ForceField_Local::g_uNextGuid++)
{
    Tolva_Physics_ForceField_Local::Insert(m_uGuid, this);
}

Tolva_Physics_ForceField::~Tolva_Physics_ForceField()
{
    Tolva_Physics_ForceField_Local::Erase(m_uGuid, this);
}

Tolva_Physics_ForceField* Tolva_Physics_ForceField::FindFrom(uint32_t uGuid)
{
    using namespace Tolva_Physics_ForceField_Local;
    // The search gives the starting point; from there the loop steps over marked fields one at a
    // time.
    for (auto it = LowerBound(uGuid); it != g_xForceFieldList.end(); ++it)
        if (!it->pxField->IsToBeDeleted())
            return it->pxField;
    return nullptr;
}

// Unlike FindFrom this also returns a field marked to be deleted. UpdateAll depends on that to
// recognise the field it has just run and delete it.
Tolva_Physics_ForceField* Tolva_Physics_ForceField::Find(uint32_t uGuid)
{
    using namespace Tolva_Physics_ForceField_Local;
    const auto it = LowerBound(uGuid);
    return it != g_xForceFieldList.end() && it->uGuid == uGuid ? it->pxField : nullptr;
}

unsigned int Tolva_Physics_ForceField::GetCount()
{
    // Marked fields count too until they are destroyed.
    return static_cast<unsigned int>(Tolva_Physics_ForceField_Local::g_xForceFieldList.size());
}

uint32_t Tolva_Physics_ForceField::GetNextGuid() { return Tolva_Physics_ForceField_Local::g_uNextGuid; }

void Tolva_Physics_ForceField::UpdateAll()
{
    // Each next field is looked up by guid after the last one ran, so an
    // update that makes or deletes fields never leaves the walk stale.
    for (Tolva_Physics_ForceField* pxField = FindFrom(0); pxField;)
    {
        // Read before the update, since the field may be gone afterwards. From then on pxField is
        // only compared as an address until Find has shown it is still registered.
        const uint32_t uGuid = pxField->GetGuid();
        if (pxField->IsActive())
            pxField->Update();
        // Another field's update may have deleted this one.
        if (Find(uGuid) == pxField && pxField->IsToBeDeleted())
            delete pxField;
        // Adding 1 to the largest guid would wrap to 0 and start the walk again, so that guid ends
        // it.
        pxField = uGuid == UINT32_MAX ? nullptr : FindFrom(uGuid + 1);
    }
}

void Tolva_Physics_ForceField::ResetAll()
{
    using namespace Tolva_Physics_ForceField_Local;
    for (Tolva_Physics_ForceField* pxField = FindFrom(0); pxField;)
    {
        // Read before the owner is told, because the callback may delete the field itself.
        const uint32_t uGuid = pxField->GetGuid();
        // The owner forgets its pointer first: it would free the field again
        // when it goes.
        if (Owner* const pxOwner = pxField->GetOwner())
            pxOwner->ReleaseForceField(pxField);
        // A field still registered here was not deleted by its owner's callback, so it is deleted
        // now.
        if (Find(uGuid) == pxField)
            delete pxField;
        pxField = uGuid == UINT32_MAX ? nullptr : FindFrom(uGuid + 1);
    }
    g_uNextGuid = 0;
}

void Tolva_Physics_ForceField::DebugRenderAll()
{
    for (Tolva_Physics_ForceField* pxField = FindFrom(0); pxField;)
    {
        const uint32_t uGuid = pxField->GetGuid();
        pxField->DebugRender();
        pxField = uGuid == UINT32_MAX ? nullptr : FindFrom(uGuid + 1);
    }
}

void Tolva_Physics_ForceField_Conveyor::Update()
{
    using namespace Tolva_Physics_ForceField_Local;
    // Worked out once, so everything carried in this step moves by the same amount. A velocity of
    // 3 with a step of 1/60 and a time scale of 1 gives 0.05.
    const Tolva_AVector3 xDisplacement =
        m_xVelocity * (Tolva_Physics_System::GetTimeStep() * Tolva_Physics_System::GetGameTimeScale());
    Tolva_Bounding_Box xEnclosing;
    m_xBox.CalculateEnclosingAABB(xEnclosing);

    Tolva_Physics_Broadphase_Query xQuery;
    xQuery.MakeQuery(xEnclosing, false, false, true, true);
    for (Tolva_Physics_Broadphase_Entry* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
    {
        Tolva_Physics_RigidBodyInstance* const pxBody = pxEntry->GetBody();
        // BodyBox and the new position below both start from the rendering position, so it has to
        // be current first.
        if (!pxBody->IsRenderingPositionValid())
            pxBody->CalculateRenderingPosition();
        // The enclosing box is larger than a turned conveyor: a 10 by 2 box at 45 degrees is
        // enclosed by a square of about 8.5, whose corners the conveyor does not reach. This test
        // drops bodies found there.
        if (!m_xBox.Intersects(BodyBox(*pxBody)))
            continue;
        pxBody->SetPosition(pxBody->GetPosition() + xDisplacement);
        pxBody->WakeUp();
    }

    RagdollNeighbours& rxRagdolls = GetRagdollNeighbours();
    std::vector<Tolva_Physics_Ragdoll*> xRagdolls;
    rxRagdolls.QueryRagdolls(xEnclosing, xRagdolls);
    for (Tolva_Physics_Ragdoll* pxRagdoll : xRagdolls)
    {
        // A ragdoll is tested as a single box, not part by part, so it is carried whole as soon as
        // that box meets the conveyor.
        const Tolva_Bounding_Box xRagdollBox = rxRagdolls.GetBroadphaseAABB(pxRagdoll);
        Tolva_OBB xBox;
        xBox.centre = Tolva_AVector3(xRagdollBox.GetCentre());
        xBox.halfExtents = Tolva_AVector3(xRagdollBox.GetHalfExtents());
        if (m_xBox.Intersects(xBox))
            rxRagdolls.DisplaceAndWake(pxRagdoll, xDisplacement);
    }
}
