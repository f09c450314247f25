/*
 * Moves a ragdoll description to and from its chunk record and finds indices that point past their
 * arrays. One set of templates serves both directions: Transfer walks the nodes, objects, joints
 * and pairs in record order, the reader or writer passed in decides which way the values go, and
 * A::kbReading guards the steps that change the description. Reading fills a temporary that is
 * sorted and then swapped in. An index out of range does not fail a read; FindIndexFault reports
 * it.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"

#include <algorithm>
#include <cstdio>

namespace Tolva_Physics_Ragdoll_Description_Local
{
namespace
{
// Sizes of the oldest layout, used to test a count against what the chunk can hold. A node is 12
// floats and one index, 13 values of 4 bytes or 52. Fields gated by version only add to this.
constexpr unsigned int kuMinNodeBytes = 52;    // orientation, offset, driving object
constexpr unsigned int kuMinObjectBytes = 68;  // orientation, offset, dimensions, bone, kind
constexpr unsigned int kuMinJointBytes = 36;   // pivots and indices
constexpr unsigned int kuPairBytes = 8;

template <class A, unsigned int N>
void Floats(A& a, float (&af)[N])
{
    for (float& rf : af)
        a.V(rf);
}

template <class A>
void Node(A& a, Tolva_Physics_Ragdoll_Desc_HierarchyNode& rx, int v)
{
    Floats(a, rx.m_afBoneOrientation);
    Floats(a, rx.m_afBoneOffset);
    a.V(rx.m_uDrivingObject);
    // Reading a version without the field leaves the struct's default in place.
    if (v >= 15)
        a.V(rx.m_uSecondIndex);
    if (v >= 17)
        a.SkipString();
}

template <class A>
void Object(A& a, Tolva_Physics_Ragdoll_Desc_CollisionObject& rx, int v)
{
    Floats(a, rx.m_afLocalOrientation);
    Floats(a, rx.m_afLocalOffset);
    Floats(a, rx.m_afDimensions);
    a.V(rx.m_uBone);
    a.V(rx.m_iShapeKind);
    if (v >= 14)
        a.V(rx.m_fInverseMass);
    if (v >= 19)
        a.V(rx.m_fDrag);
    if (v >= 16)
        a.SkipString();
    // The record holds no inertia, so it is worked out once the dimensions and inverse mass are
    // in; below version 14 that mass is the default 1.0.
    if (A::kbReading)
        rx.CalculateInvInertiaTensorDiagonal();
}

template <class A>
void Joint(A& a, Tolva_Physics_Ragdoll_Desc_Joint& rx, int v)
{
    if (v >= 12)
        Floats(a, rx.m_afFrameA);
    // Version 12 has one frame, which serves for both sides; older records leave both at identity.
    if (v >= 13)
        Floats(a, rx.m_afFrameB);
    else if (v == 12 && A::kbReading)
        std::copy(std::begin(rx.m_afFrameA), std::end(rx.m_afFrameA), rx.m_afFrameB);
    Floats(a, rx.m_afPivotA);
    Floats(a, rx.m_afPivotB);
    a.V(rx.m_uObjectA);
    a.V(rx.m_uObjectB);
    a.V(rx.m_uThirdIndex);
    if (v >= 11)
    {
        Floats(a, rx.m_afLimitFrameA);
        Floats(a, rx.m_afLimitFrameB);
        a.B(rx.m_bLimited);
        a.V(rx.m_fTwistLimit);
        a.V(rx.m_fSwingLimit1);
        a.V(rx.m_fSwingLimit2);
    }
    if (v >= 16)
        a.SkipString();
}

template <class A, class T, class F>
bool List(A& a, std::vector<T>& rxItems, unsigned int uMinBytes, F const& fnItem)
{
    unsigned int uCount = static_cast<unsigned int>(rxItems.size());
    if (!a.Count(uCount, uMinBytes))
        return false;
    if (A::kbReading)
        rxItems.assign(uCount, T());
    for (T& rxItem : rxItems)
    {
        fnItem(rxItem);
        if (!a.Ok())
            return false;
    }
    return true;
}

// The whole record, both directions.
template <class A>
bool Transfer(A& a, Tolva_Physics_Ragdoll_Description& rx, int v)
{
    if (!List(a, rx.m_xNodes, kuMinNodeBytes, [&](Tolva_Physics_Ragdoll_Desc_HierarchyNode& r) { Node(a, r, v); }) ||
        !List(a, rx.m_xObjects, kuMinObjectBytes, [&](Tolva_Physics_Ragdoll_Desc_CollisionObject& r) { Object(a, r, v); }) ||
        !List(a, rx.m_xJoints, kuMinJointBytes, [&](Tolva_Physics_Ragdoll_Desc_Joint& r) { Joint(a, r, v); }))
        return false;
    if (v >= 20)
    {
        // The vector is flat: 6 entries are written as a count of 3, and a count of 3 read back
        // makes 6 entries.
        unsigned int uPairs = static_cast<unsigned int>(rx.m_xSelfCollisionPairs.size() / 2);
        if (!a.Count(uPairs, kuPairBytes))
            return false;
        if (A::kbReading)
            rx.m_xSelfCollisionPairs.assign(static_cast<size_t>(uPairs) * 2, Tolva_Physics_Ragdoll_Description::kuNone);
        for (unsigned int& ru : rx.m_xSelfCollisionPairs)
            a.V(ru);
    }
    if (v >= 17)
        a.SkipString();
    if (v >= 18)
        a.SkipString();
    // A failure in the pair indices or the trailing strings is not tested where it happens and
    // shows up here.
    return a.Ok();
}
} // namespace
} // namespace Tolva_Physics_Ragdoll_Description_Local

void Tolva_Physics_Ragdoll_Desc_CollisionObject::CalculateInvInertiaTensorDiagonal()
{
    float const x = std::max(m_afDimensions[0], 0.01f), y = std::max(m_afDimensions[1], 0.01f),
                z = std::max(m_afDimensions[2], 0.01f);
    float const k = m_fInverseMass;
    if (m_iShapeKind == 0)
    {
        m_afInvInertiaDiagonal[0] = m_afInvInertiaDiagonal[1] = m_afInvInertiaDiagonal[2] = 2.5f * k / (x * x);
        return;
    }
    m_afInvInertiaDiagonal[0] = 3.0f * k / (y * y + z * z);
    m_afInvInertiaDiagonal[1] = 3.0f * k / (x * x + z * z);
    m_afInvInertiaDiagonal[2] = 3.0f * k / (x * x + y * y);
}

bool Tolva_Physics_Ragdoll_Description::ReadFromChunkStream(Tolva_RecordReader& rxIn, int iVersion)
{
    if (iVersion < 10)
        return true;
    Tolva_Physics_Ragdoll_Description xRead;
    Tolva_RecordTransfer_Reader a{rxIn};
    if (!Tolva_Physics_Ragdoll_Description_Local::Transfer(a, xRead, iVersion))
        return false;
    // By the smaller object index of each joint, compared as signed.
    auto fnKey = [](Tolva_Physics_Ragdoll_Desc_Joint const& rx) {
        return static_cast<int>(std::min(rx.m_uObjectA, rx.m_uObjectB));
    };
    // Joints (5, 2) and (1, 7) have keys 2 and 1, so the second comes first. Equal keys keep the
    // record's order, and a joint with kuNone on both sides has the largest signed int as its key.
    std::stable_sort(xRead.m_xJoints.begin(), xRead.m_xJoints.end(),
                     [&fnKey](Tolva_Physics_Ragdoll_Desc_Joint const& rxA, Tolva_Physics_Ragdoll_Desc_Joint const& rxB) {
                         return fnKey(rxA) < fnKey(rxB);
                     });
    // Reached on success alone, so a failed read changes nothing. m_xName is not swapped and keeps
    // its value.
    m_xNodes.swap(xRead.m_xNodes);
    m_xObjects.swap(xRead.m_xObjects);
    m_xJoints.swap(xRead.m_xJoints);
    m_xSelfCollisionPairs.swap(xRead.m_xSelfCollisionPairs);
    return true;
}

void Tolva_Physics_Ragdoll_Description::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_RecordTransfer_Writer a{rxStream};
    Tolva_Physics_Ragdoll_Description_Local::Transfer(a, const_cast<Tolva_Physics_Ragdoll_Description&>(*this), kiNewestVersion);
}

bool Tolva_Physics_Ragdoll_Description::FindIndexFault(char* szOut, unsigned int uOutSize) const
{
    const unsigned int uNodes = GetNumHierarchyNodes();
    const unsigned int uObjects = GetNumCollisionObjects();
    if (GetNumJoints() > kuMaxJoints)
    {
        std::snprintf(szOut, uOutSize, "%u joints, more than %u", GetNumJoints(), kuMaxJoints);
        return true;
    }
    for (unsigned int u = 0; u < uNodes; ++u)
    {
        const unsigned int uObject = m_xNodes[u].m_uDrivingObject;
        if (uObject != kuNone && uObject != kuKeepsLocalTransform && uObject >= uObjects)
        {
            std::snprintf(szOut, uOutSize, "node %u is driven by object %u of %u", u, uObject, uObjects);
            return true;
        }
    }
    // A bone index has no marker value: kuNone here counts as a fault.
    for (unsigned int u = 0; u < uObjects; ++u)
        if (m_xObjects[u].m_uBone >= uNodes)
        {
            std::snprintf(szOut, uOutSize, "object %u follows bone %u of %u", u, m_xObjects[u].m_uBone, uNodes);
            return true;
        }
    for (unsigned int u = 0; u < GetNumJoints(); ++u)
    {
        const Tolva_Physics_Ragdoll_Desc_Joint& rxJoint = m_xJoints[u];
        // A joint naming no object on a side is skipped wherever joints are
        // used.
        if (rxJoint.m_uObjectA == kuNone || rxJoint.m_uObjectB == kuNone)
            continue;
        if (rxJoint.m_uObjectA >= uObjects || rxJoint.m_uObjectB >= uObjects)
        {
            // Reports side A if it is out of range, else B: with 10 objects, a joint of 3 and 12
            // gives "object 12 of 10".
            std::snprintf(szOut, uOutSize, "joint %u names object %u of %u", u,
                          rxJoint.m_uObjectA >= uObjects ? rxJoint.m_uObjectA : rxJoint.m_uObjectB, uObjects);
            return true;
        }
    }
    return false;
}
