// The island solver's pair contacts of ragdolls: collision objects against
// the rigid bodies near their ragdoll, against other objects of the same
// ragdoll that its description pairs, and against the objects of other
// ragdolls of the island.
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_QueryShapes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_CollisionObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver.h"
#include "Tolva/Independent/Physics/Tolva_Physics_SpatialGrid.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <type_traits>
#include <vector>

// The pointer leads into the object itself, so it is good only while the object lives, and writes
// through it change the object directly. The argument must not be null.
Tolva_Physics_BodyState* Tolva_Physics_Solver_GetBodyState(Tolva_Physics_Ragdoll_CollisionObject* pxObject)
{
    return &pxObject->GetState();
}

namespace Tolva_Physics_Ragdoll_Contacts_Local
{
namespace
{
using Body = Tolva_Physics_RigidBodyInstance;
using Object = Tolva_Physics_Ragdoll_CollisionObject;
using Ragdoll = Tolva_Physics_Ragdoll;

// Below this y a contact normal holds the ragdoll up: it lies on the body.
constexpr float kfRestFrameNormalY = -0.70710677f;

// One hull of one collision object against the shapes of one rigid body.
template <class Hull>
struct Tolva_Physics_Functor_FindRagdollObjectContacts
{
    // Holds references only, so it must not outlive the hull, which is a local of
    // ProcessConvexHull.
    const Hull& rxHull;
    Object& rxObject;
    Ragdoll& rxRagdoll;
    Tolva_Physics_Solver_Data* pxBlock;
    Body& rxBody;

    template <class Shape>
    void Execute(const Shape& rxShape) const
    {
        Tolva_Vector_3 xNormal;
        float fDepth = 0.0f;
        // Everything below has side effects on the body or the ragdoll, so a miss must leave
        // first.
        if (!Tolva_ConvexHull::Intersects(rxHull, rxShape, xNormal, fDepth))
            return;
        // The two wake tests ask for opposite sleep states of the ragdoll. An awake ragdoll wakes
        // a sleeping body only while its sleep timer is exactly zero; one that has begun to settle
        // leaves the body asleep. A sleeping ragdoll is woken only by a body that is neither
        // asleep nor still.
        if (rxBody.IsAsleep() && rxRagdoll.GetSleepTimer() == 0.0f && !rxRagdoll.IsAsleep())
            rxBody.WakeUp();
        if (rxRagdoll.IsAsleep() && !(rxBody.GetFlags() & (Body::uFLAG_ASLEEP | Body::uFLAG_STILL)))
            rxRagdoll.WakeUp();
        Tolva_AVector3 n(xNormal);
        const Tolva_AVector3 q = rxObject.GetSupportPoint(n);
        if constexpr (std::is_same_v<Shape, Tolva_ConvexHull_Triangle>)
        {
            // A mesh's faces answer for their front: a normal against the
            // winding turns.
            const Tolva_Vector_3 xFace = (rxShape.p1 - rxShape.p0).Cross(rxShape.p2 - rxShape.p0);
            // Only the sign of the dot product counts, so the face vector need not be unit length.
            // A normal of (0, -1, 0) on a face pointing along +y gives a negative value and
            // becomes (0, 1, 0). A triangle with no area gives zero and leaves the normal alone.
            if (xNormal.Dot(xFace) < 0.0f)
                n = -n;
        }
        // A full block drops the contact alone; the touch flag, the effect report and the rest
        // frame link below still happen. Each arm runs from that side's centre to q: with q at (1,
        // 2, 0) and the object at (1, 3, 0), the object's arm is (0, -1, 0).
        if (Tolva_Physics_Solver::HasSpace(pxBlock))
            pxBlock->AddPairingContact(&rxObject, q - rxObject.GetPosition(), &rxBody, q - rxBody.GetCentreOfMass(), n,
                                       fDepth);
        rxRagdoll.SetFlags(static_cast<uint16_t>(rxRagdoll.GetFlags() | Ragdoll::usFLAG_TOUCHED_RIGID_BODY));
        if (rxRagdoll.GetFlags() & Ragdoll::usFLAG_REPORT_OBJECT_EFFECTS)
        {
            const Tolva_AVector3& rxVelocity = rxObject.GetState().m_xLinearVelocity;
            // The speed against the normal: a velocity of (0, -3, 0) with n = (0, 1, 0) gives 3.
            // Separating motion gives a negative value. Only an approach faster than the speed the
            // reporter holds is recorded.
            const float fApproach = -rxVelocity.Dot(n);
            Tolva_Physics_Ragdoll_CFX_Reporter& rxReporter = rxRagdoll.GetEffectReporter();
            if (fApproach > rxReporter.m_fSpeed)
                rxReporter.Record(rxVelocity, q, n, 0, rxBody.GetAssociatedEntityGuid(), rxBody.GetHandle(), fApproach);
        }
        if ((rxBody.GetFlags() & Body::uFLAG_PROVIDES_REST_FRAME) && n.y < kfRestFrameNormalY)
            rxRagdoll.LinkToRestFrame(rxBody.GetOwnedRestFrame());
    }

    // A mesh: its triangles near the hull, in world space.
    void Execute(const Tolva_ConvexHullUnion_CollisionMesh& rxMesh) const
    {
        // The zero sweep gathers the polygons near the hull where it stands. Each triangle goes
        // through the shape overload on its own, so one mesh can add several contacts for one
        // object.
        Tolva_Physics_QueryShapes::ForEachPolyNearSweep(rxHull, rxMesh, Tolva_Vector_3(), [&](unsigned int uPoly) {
            Tolva_Physics_QueryShapes::ForEachPolyTriangle(
                rxMesh, uPoly, [&](const Tolva_Physics_Tri& rxTri, unsigned int) { Execute(rxTri.GetConvexHullTriangle()); });
        });
    }

    // A compound proxy: every part.
    void Execute(const Tolva_ConvexHullUnion_CompoundProxy& rxProxy) const
    {
        Tolva_Physics_QueryShapes::ForEachCompoundPart(rxProxy, [&](const auto& rxPart) {
            Execute(rxPart);
            return false;
        });
    }
};

// The object's hull, then the body's own shape dispatch.
struct Tolva_Physics_Functor_FindObjectContacts
{
    // Two dispatches pair the shapes: the object picks its hull type and calls Execute here, then
    // the body picks its own shape and calls the inner functor. The contact code is thus compiled
    // for each pair of types.
    Object& rxObject;
    Ragdoll& rxRagdoll;
    Tolva_Physics_Solver_Data* pxBlock;
    Body* pxBody = nullptr;

    template <class Hull>
    void Execute(const Hull& rxHull)
    {
        // Dereferences pxBody unchecked, so the caller must set it before each dispatch.
        Tolva_Physics_Functor_FindRagdollObjectContacts<Hull> xInner{rxHull, rxObject, rxRagdoll, pxBlock, *pxBody};
        pxBody->ProcessConvexHull(xInner, Tolva_AVector3());
    }
};

// The second object's hull against the first's.
template <class HullA>
struct Tolva_Physics_Functor_FindRagdollCollisionContacts2
{
    const HullA& rxHullA;
    Object& rxA;
    Object& rxB;
    Tolva_Physics_Solver_Data* pxBlock;

    template <class HullB>
    void Execute(const HullB& rxHullB) const
    {
        Tolva_Vector_3 xNormal;
        float fDepth = 0.0f;
        // Unlike contacts with rigid bodies, a hit here has no effect beyond the block, so a full
        // block can end the work at once.
        if (!Tolva_ConvexHull::Intersects(rxHullA, rxHullB, xNormal, fDepth) || !Tolva_Physics_Solver::HasSpace(pxBlock))
            return;
        const Tolva_AVector3 n(xNormal);
        // The point is taken on A's hull and both arms are measured to it, so swapping A and B
        // would change the contact as well as its order.
        const Tolva_AVector3 q = rxA.GetSupportPoint(n);
        pxBlock->AddPairingContact(&rxA, q - rxA.GetPosition(), &rxB, q - rxB.GetPosition(), n, fDepth);
    }
};

struct Tolva_Physics_Functor_FindRagdollCollisionContacts
{
    Object& rxA;
    Object& rxB;
    Tolva_Physics_Solver_Data* pxBlock;

    template <class HullA>
    void Execute(const HullA& rxHullA) const
    {
        // The inner functor keeps a reference to A's hull, which stays alive because B's dispatch
        // runs inside A's.
        Tolva_Physics_Functor_FindRagdollCollisionContacts2<HullA> xInner{rxHullA, rxA, rxB, pxBlock};
        rxB.ProcessConvexHull(xInner);
    }
};
} // namespace
} // namespace Tolva_Physics_Ragdoll_Contacts_Local

void Tolva_Physics_Ragdoll_CollisionObject::FindObjectContacts(Tolva_Physics_Ragdoll* pxRagdoll,
                                                               Tolva_Physics_Solver_Data* pxBlock)
{
    using namespace Tolva_Physics_Ragdoll_Contacts_Local;
    // Tested here as well as in FindRagdollContacts, so a direct call also respects the flag.
    if ((m_ucObjectFlags & ucFLAG_NO_RIGID_BODY_CONTACTS) || pxRagdoll->GetNearbyBodies().GetFirst() == nullptr)
        return;
    Tolva_Physics_Functor_FindObjectContacts xFunctor{*this, *pxRagdoll, pxBlock};
    const bool bAsleep = pxRagdoll->IsAsleep();
    for (const Tolva_Physics_Broadphase_Entry* pxEntry = pxRagdoll->GetNearbyBodies().GetFirst(); pxEntry;
         pxEntry = pxEntry->GetNext())
    {
        Body* const pxBody = pxEntry->GetBody();
        if (pxBody == nullptr || pxRagdoll->ShouldIgnoreObject(pxBody) || pxBody->GetDefinition() == nullptr)
            continue;
        // An asleep ragdoll needs nothing of a body that sleeps too, unless
        // something outside the simulation moves it.
        if (bAsleep && (pxBody->GetFlags() & (Body::uFLAG_ASLEEP | Body::uFLAG_EXTERNALLY_CONTROLLED)) == Body::uFLAG_ASLEEP)
            continue;
        // One functor serves the whole list; only the body changes between dispatches.
        xFunctor.pxBody = pxBody;
        ProcessConvexHull(xFunctor);
    }
}

void Tolva_Physics_Ragdoll_CollisionObject::FindRagdollCollisionContacts(Tolva_Physics_Ragdoll_CollisionObject& rxA,
                                                                         Tolva_Physics_Ragdoll_CollisionObject& rxB,
                                                                         Tolva_Physics_Solver_Data* pxBlock)
{
    Tolva_Physics_Ragdoll_Contacts_Local::Tolva_Physics_Functor_FindRagdollCollisionContacts xFunctor{rxA, rxB, pxBlock};
    rxA.ProcessConvexHull(xFunctor);
}

// Fills the solver block in three passes over the island's ragdolls: nearby rigid bodies, pairs
// within a ragdoll, then pairs of ragdolls. The first pass can wake ragdolls, and the later two
// read the sleep state after it. Contacts go in by pass, so when space runs out the later passes
// are the first to lose theirs.
void Tolva_Physics_Ragdoll_System::FindRagdollContacts(Tolva_Physics_Island* pxIsland, Tolva_Physics_Solver_Data* pxData)
{
    using Ragdoll = Tolva_Physics_Ragdoll;
    using Object = Tolva_Physics_Ragdoll_CollisionObject;
    if (pxIsland == nullptr || pxData == nullptr)
        return;
    Tolva_Physics_Island_RagdollNode* const pxFirst = pxIsland->GetRagdolls();
    for (Tolva_Physics_Island_RagdollNode* pxNode = pxFirst; pxNode; pxNode = pxNode->m_pxNext)
    {
        Ragdoll* const pxRagdoll = pxNode->m_pxRagdoll;
        for (unsigned int i = 0; i < pxRagdoll->GetNumberOfObjects(); ++i)
        {
            Object& rxObject = pxRagdoll->GetCollisionObject(i);
            if (!(rxObject.GetObjectFlags() & Object::ucFLAG_NO_RIGID_BODY_CONTACTS))
                rxObject.FindObjectContacts(pxRagdoll, pxData);
        }
    }
    for (Tolva_Physics_Island_RagdollNode* pxNode = pxFirst; pxNode; pxNode = pxNode->m_pxNext)
    {
        Ragdoll* const pxRagdoll = pxNode->m_pxRagdoll;
        const Tolva_Physics_Ragdoll_Description* const pxDescription = pxRagdoll->GetDescription();
        if (pxDescription == nullptr || (pxRagdoll->GetFlags() & (Ragdoll::usFLAG_ASLEEP | Ragdoll::usFLAG_NO_SELF_COLLISION)))
            continue;
        const unsigned int uObjects = pxRagdoll->GetNumberOfObjects();
        const std::vector<unsigned int>& rxPairs = pxDescription->m_xSelfCollisionPairs;
        // The list is flat, two indices to a pair. Testing p + 1 drops an odd last entry and
        // avoids the unsigned wrap that size() - 1 would have on an empty list: with five entries
        // p takes 0 and 2, and 4 fails.
        for (std::size_t p = 0; p + 1 < rxPairs.size(); p += 2)
        {
            // Pairs are not checked when the description is loaded: one that
            // names an object the ragdoll lacks is left out here.
            const unsigned int uA = rxPairs[p];
            const unsigned int uB = rxPairs[p + 1];
            if (uA >= uObjects || uB >= uObjects)
                continue;
            Object& rxA = pxRagdoll->GetCollisionObject(uA);
            Object& rxB = pxRagdoll->GetCollisionObject(uB);
            // The box test spares the hull test for pairs that are plainly apart.
            if (rxA.GetSweptBox().Intersects(rxB.GetSweptBox()))
                Object::FindRagdollCollisionContacts(rxA, rxB, pxData);
        }
    }
    for (Tolva_Physics_Island_RagdollNode* pxNodeA = pxFirst; pxNodeA; pxNodeA = pxNodeA->m_pxNext)
    {
        Ragdoll* const pxA = pxNodeA->m_pxRagdoll;
        if (pxA->GetFlags() & Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS)
            continue;
        // Starting after A meets each pair once and never pairs a node with itself: three ragdolls
        // give 1-2, 1-3 and 2-3. One awake ragdoll is enough for a pair to be tested.
        for (Tolva_Physics_Island_RagdollNode* pxNodeB = pxNodeA->m_pxNext; pxNodeB; pxNodeB = pxNodeB->m_pxNext)
        {
            Ragdoll* const pxB = pxNodeB->m_pxRagdoll;
            if ((pxB->GetFlags() & Ragdoll::usFLAG_NO_RAGDOLL_CONTACTS) || (pxA->IsAsleep() && pxB->IsAsleep()))
                continue;
            FindRagdollVsRagdollContacts(pxA, pxB, pxData);
        }
    }
}

// Puts A's swept boxes in a grid built from both ragdolls' bounds, then asks it for candidates for
// each of B's objects. This avoids testing every object of A against every object of B.
void Tolva_Physics_Ragdoll_System::FindRagdollVsRagdollContacts(Tolva_Physics_Ragdoll* pxA, Tolva_Physics_Ragdoll* pxB,
                                                                 Tolva_Physics_Solver_Data* pxData)
{
    using Object = Tolva_Physics_Ragdoll_CollisionObject;
    Tolva_Physics_SpatialGrid<4u, 4u, 4u> xGrid;
    if (!xGrid.Initialise(pxA->GetBroadphaseAABB(), pxB->GetBroadphaseAABB()))
        return;
    // The cells hold 32 bits: a's objects past the first 32 meet no other
    // ragdoll.
    const unsigned int uObjectsA = pxA->GetNumberOfObjects() < 32u ? pxA->GetNumberOfObjects() : 32u;
    // The index given to the grid is the bit number that comes back in the mask, so it must stay
    // below 32 and match GetCollisionObject.
    for (unsigned int i = 0; i < uObjectsA; ++i)
        xGrid.AddObject(i, pxA->GetCollisionObject(i).GetSweptBox());
    if (xGrid.GetNumObjects() == 0)
        return;
    for (unsigned int j = 0; j < pxB->GetNumberOfObjects(); ++j)
    {
        Object& rxB = pxB->GetCollisionObject(j);
        const Tolva_Bounding_Box& rxBoxB = rxB.GetSweptBox();
        // Walks the set bits from the lowest; uMask & (uMask - 1) clears the one just handled. A
        // mask of binary 1010 gives object 1, becomes 1000, gives object 3 and ends at zero. The
        // loop condition also keeps zero from __builtin_ctz, whose result is undefined for it.
        for (uint32_t uMask = xGrid.TestObject(rxBoxB); uMask; uMask &= uMask - 1)
        {
            Object& rxA = pxA->GetCollisionObject(static_cast<unsigned int>(__builtin_ctz(uMask)));
            // The grid only proposes candidates, so the boxes themselves are compared before the
            // hull test. A stays first here, as in the solver's pair.
            if (rxBoxB.Intersects(rxA.GetSweptBox()))
                Object::FindRagdollCollisionContacts(rxA, rxB, pxData);
        }
    }
}
