// The ragdoll's bridge to its animation: world bones from the animation's
// records, the frame's write-back of the bodies into the records, the boxes,
// the attachments' refresh, and the push out of static geometry a new
// ragdoll starts inside.
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"

#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tolva_Physics_Ragdoll_WriteBack_Local
{
namespace
{
using Neighbours = Tolva_Physics_Ragdoll_System::Neighbours;

// Components are in the same order as a record's m_afOrientation, and the default is the identity
// rotation. ToMatrix, Conjugate and Slerp expect unit length; nothing on the way in from a record
// normalises it.
struct Quaternion
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

Quaternion FromRecord(const Neighbours::BoneRecord& rxRecord)
{
    const float* q = rxRecord.m_afOrientation;
    return {q[0], q[1], q[2], q[3]};
}

Tolva_Vector_3 PositionOf(const Neighbours::BoneRecord& rxRecord)
{
    return Tolva_Vector_3(rxRecord.m_afPosition[0], rxRecord.m_afPosition[1], rxRecord.m_afPosition[2]);
}

void Store(Neighbours::BoneRecord& rxRecord, const Tolva_Vector_3& p, const Quaternion& q)
{
    rxRecord.m_afPosition[0] = p.x;
    rxRecord.m_afPosition[1] = p.y;
    rxRecord.m_afPosition[2] = p.z;
    rxRecord.m_afOrientation[0] = q.x;
    rxRecord.m_afOrientation[1] = q.y;
    rxRecord.m_afOrientation[2] = q.z;
    rxRecord.m_afOrientation[3] = q.w;
}

// The rotation of a unit quaternion, mapping local vectors to world ones.
Tolva_Matrix_3x3 ToMatrix(const Quaternion& q)
{
    // Column c of the result is where local axis c ends up in world space. A quarter turn about z,
    // q = (0, 0, 0.7071, 0.7071), gives zz = wz = 0.5, so the rows are (0, -1, 0), (1, 0, 0), (0,
    // 0, 1) and local x maps to world y.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {1.0f - 2.0f * (yy + zz), 2.0f * (xy - wz),        2.0f * (xz + wy),
            2.0f * (xy + wz),        1.0f - 2.0f * (xx + zz), 2.0f * (yz - wx),
            2.0f * (xz - wy),        2.0f * (yz + wx),        1.0f - 2.0f * (xx + yy)};
}

// The inverse of ToMatrix, for pure rotations only: scale or shear in m would give a quaternion
// that is not of unit length. q and -q are the same rotation, so a round trip may return the
// opposite sign.
Quaternion FromMatrix(const Tolva_Matrix_3x3& m)
{
    const float fTrace = m(0, 0) + m(1, 1) + m(2, 2);
    Quaternion q;
    if (fTrace > 0.0f)
    {
        // The trace of a rotation is 4w² - 1, so s is 2w and w comes out positive. For the
        // identity the trace is 3, s is 2, f is 0.25, and the result is (0, 0, 0, 1).
        const float s = std::sqrt(fTrace + 1.0f);
        const float f = 0.5f / s;
        q.w = 0.5f * s;
        q.x = (m(2, 1) - m(1, 2)) * f;
        q.y = (m(0, 2) - m(2, 0)) * f;
        q.z = (m(1, 0) - m(0, 1)) * f;
        return q;
    }
    // With w small, dividing by it would lose precision, so the largest diagonal element picks the
    // largest of x, y and z to divide by instead. A half turn about x has the diagonal (1, -1,
    // -1): i = 0, s = sqrt(1 + 2 + 1) = 2, so x = 1 and w = 0.
    int i = m(1, 1) > m(0, 0) ? 1 : 0;
    if (m(2, 2) > m(i, i))
        i = 2;
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    const float s = std::sqrt(m(i, i) - (m(j, j) + m(k, k)) + 1.0f);
    const float f = 0.5f / s;
    float afV[3];
    afV[i] = 0.5f * s;
    afV[j] = (m(j, i) + m(i, j)) * f;
    afV[k] = (m(k, i) + m(i, k)) * f;
    q.w = (m(k, j) - m(j, k)) * f;
    q.x = afV[0];
    q.y = afV[1];
    q.z = afV[2];
    return q;
}

// Equals the inverse only for a unit quaternion, which is how MakeAttachmentRecordsRelative uses
// it.
Quaternion Conjugate(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

// a then b applied first: R(a ⊗ b) = R(a) R(b).
Quaternion Multiply(const Quaternion& a, const Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Near-equal orientations blend linearly: the sine weights lose their
// precision there.
constexpr float kfSlerpLinearCosine = 0.99945068f;

// Gives q0 at t = 0 and q1, perhaps negated, at t = 1. The weights come from the absolute cosine,
// and a cosine at or below zero flips the sign of w1: -q1 is the same rotation as q1 but lies
// nearer to q0.
Quaternion Slerp(const Quaternion& q0, const Quaternion& q1, float t)
{
    const float c = q0.x * q1.x + q0.y * q1.y + q0.z * q1.z + q0.w * q1.w;
    const float fAbs = std::fabs(c);
    float w0 = 1.0f - t, w1 = t;
    if (fAbs < kfSlerpLinearCosine)
    {
        // Below the threshold the angle is between about 0.033 radians and pi/2, because the
        // cosine is taken as an absolute value. The sine is therefore well away from zero and can
        // be divided by.
        const float fTheta = std::acos(std::clamp(fAbs, -1.0f, 1.0f));
        const float fSin = std::sin(fTheta);
        w0 = std::sin((1.0f - t) * fTheta) / fSin;
        w1 = std::sin(t * fTheta) / fSin;
    }
    // The shorter way round.
    if (c <= 0.0f)
        w1 = -w1;
    Quaternion q{w0 * q0.x + w1 * q1.x, w0 * q0.y + w1 * q1.y, w0 * q0.z + w1 * q1.z, w0 * q0.w + w1 * q1.w};
    // The linear weights cut across the arc and give a result slightly shorter than one, which
    // ToMatrix would turn into a scaled matrix. A zero-length result is returned as it is rather
    // than divided by zero.
    const float fLength = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (fLength > 0.0f)
    {
        const float fInv = 1.0f / fLength;
        q = {q.x * fInv, q.y * fInv, q.z * fInv, q.w * fInv};
    }
    return q;
}

// True only when both the flags and the records are there, so the ragdoll's methods below
// dereference them without a further test. m_puWrittenBones may still be null; MarkWritten checks
// it.
bool GetBoneData(Tolva_Animation* pxAnimation, Neighbours::BoneData& rxData)
{
    return pxAnimation != nullptr && Tolva_Physics_Ragdoll_System::GetNeighbours().GetBoneData(pxAnimation, rxData) &&
           rxData.m_pusFlags != nullptr && rxData.m_pxRecords != nullptr;
}

// A bone index at or past the record count (a root's -1 among them) reads
// record 0.
unsigned int RecordIndex(int iBone, unsigned int uRecords)
{
    return iBone >= 0 && static_cast<unsigned int>(iBone) < uRecords ? static_cast<unsigned int>(iBone) : 0u;
}

// One bit per bone, 32 to a word: bone 37 is bit 5 of word 1. A bone past the last word is left
// unmarked rather than written out of bounds.
void MarkWritten(const Neighbours::BoneData& rxData, unsigned int uBone)
{
    if (rxData.m_puWrittenBones != nullptr && uBone / 32u < rxData.m_uWrittenBoneWords)
        rxData.m_puWrittenBones[uBone / 32u] |= 1u << (uBone % 32u);
}

Tolva_Vector_3 ToVector(const Tolva_AVector3& v) { return Tolva_Vector_3(v.x, v.y, v.z); }

// The probe shape of a collision object for the placement and movement
// queries: spheres as the sphere proxy, capsules as the capsule; other kinds
// are not probed.
bool GetProbe(const Tolva_Physics_Ragdoll_CollisionObject& rxObject, Tolva_OBB& rxBox,
              Tolva_Physics_MovementQuery::TOLVA_PMQ_COLLISION_PROXY& reProxy)
{
    // On false neither output has been touched, so callers must skip the object.
    const Tolva_Physics_Ragdoll_Desc_CollisionObject* pxRecord = rxObject.GetRecord();
    if (pxRecord == nullptr || (pxRecord->m_iShapeKind != 0 && pxRecord->m_iShapeKind != 2))
        return false;
    reProxy = pxRecord->m_iShapeKind == 0 ? Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE
                                          : Tolva_Physics_MovementQuery::PMQ_PROXY_CAPSULE;
    const Tolva_AMatrix3x3& rxRows = rxObject.GetState().m_xOrientation;
    rxBox.halfExtents = Tolva_AVector3(pxRecord->m_afDimensions[0], pxRecord->m_afDimensions[1],
                                       pxRecord->m_afDimensions[2]);
    // The box stays at the origin because the queries are given the object's position separately;
    // a centre here would add to it.
    rxBox.centre = Tolva_AVector3();
    // Row i of the body's orientation is its axis i in world space, the same reading
    // WriteBonesFromBodies makes of it.
    for (int i = 0; i < 3; ++i)
        rxBox.axes[i] = rxRows.row[i];
    return true;
}
} // namespace
} // namespace Tolva_Physics_Ragdoll_WriteBack_Local

// --- World bones ---

bool Tolva_Physics_Ragdoll_System::Neighbours::IsPoseWrittenByRagdoll(Tolva_Animation* pxAnimation)
{
    // UpdateAnimation sets this bit together with the world-space one.
    // MakeAttachmentRecordsRelative clears only the latter, so an attachment's pose still reports
    // as written by the ragdoll after its records have become relative.
    BoneData xData;
    return GetBoneData(pxAnimation, xData) && xData.m_pusFlags != nullptr &&
           (*xData.m_pusFlags & kusBONES_WRITTEN_BY_RAGDOLL) != 0;
}

void Tolva_Physics_Ragdoll_System::Neighbours::GetOrientationQuaternion(Tolva_Animation* pxAnimation,
                                                                        float (&afQuaternion)[4])
{
    const Tolva_Physics_Ragdoll_WriteBack_Local::Quaternion q =
        Tolva_Physics_Ragdoll_WriteBack_Local::FromMatrix(GetOrientation(pxAnimation));
    afQuaternion[0] = q.x;
    afQuaternion[1] = q.y;
    afQuaternion[2] = q.z;
    afQuaternion[3] = q.w;
}

// Fills uBones entries of both arrays, which the caller must have sized for it. When the animation
// has no usable bone data it returns without writing to them, so they keep whatever they held. A
// bone with no record of its own is built from record 0.
void Tolva_Physics_Ragdoll_System::Neighbours::GetWorldSpaceBones(Tolva_Animation* pxAnimation,
                                                                  const Tolva_Vector_3& rxOffset,
                                                                  const Tolva_Vector_3& rxPosition,
                                                                  const Tolva_Matrix_3x3& rxOrientation,
                                                                  Tolva_Matrix_3x3* pxMatrices,
                                                                  Tolva_Vector_3* pxPositions, unsigned int uBones)
{
    using namespace Tolva_Physics_Ragdoll_WriteBack_Local;
    BoneData xData;
    if (!GetBoneData(pxAnimation, xData) || xData.m_pusFlags == nullptr || xData.m_pxRecords == nullptr)
        return;
    const unsigned int uRecords = xData.GetNumRecords();
    // Records already in world space are copied out as they are, and the offset, position and
    // orientation passed in play no part.
    const bool bWorld = (*xData.m_pusFlags & kusBONES_IN_WORLD_SPACE) != 0;
    for (unsigned int i = 0; i < uBones; ++i)
    {
        const BoneRecord& rxRecord = xData.m_pxRecords[RecordIndex(static_cast<int>(i), uRecords)];
        const Tolva_Vector_3 p = PositionOf(rxRecord);
        const Tolva_Matrix_3x3 R = ToMatrix(FromRecord(rxRecord));
        // Bone 0 is the root by definition here, so its parent is not asked for.
        const int iParent = i == 0 ? -1 : GetBoneParent(pxAnimation, i);
        if (bWorld)
        {
            pxPositions[i] = p;
            pxMatrices[i] = R;
        }
        else if (iParent < 0 || static_cast<unsigned int>(iParent) >= i)
        {
            // The root, and a bone whose parent has not been placed before
            // it: at the animation's root transform.
            pxPositions[i] = rxOrientation.Transform(p + rxOffset) + rxPosition;
            pxMatrices[i] = rxOrientation * R;
        }
        else
        {
            // The parent's index is lower than i, so its world transform was stored earlier in
            // this loop. With no rotation, a root record at the origin, offset (0, 1, 0) and
            // position (10, 0, 0), the root lands at (10, 1, 0), and a child with local position
            // (0, 0, 2) at (10, 1, 2).
            const Tolva_Matrix_3x3& S = pxMatrices[iParent];
            pxPositions[i] = S.Transform(p) + pxPositions[iParent];
            pxMatrices[i] = S * R;
        }
    }
}

void Tolva_Physics_Ragdoll::GetWorldSpaceBones(const Tolva_Vector_3& rxOffset, const Tolva_Vector_3& rxPosition,
                                               const Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3* pxPositions,
                                               Tolva_Matrix_3x3* pxMatrices) const
{
    // Both arrays need room for every hierarchy node of the description. The call takes matrices
    // before positions, the reverse of this method's own order.
    if (m_pxAnimation != nullptr && m_pxDescription != nullptr)
        Tolva_Physics_Ragdoll_System::GetNeighbours().GetWorldSpaceBones(
            m_pxAnimation, rxOffset, rxPosition, rxOrientation, pxMatrices, pxPositions,
            m_pxDescription->GetNumHierarchyNodes());
}

// --- Write-back ---

void Tolva_Physics_Ragdoll::UpdateAnimation()
{
    using namespace Tolva_Physics_Ragdoll_WriteBack_Local;
    // Bone 0 is read without a test further down, so a ragdoll with no bones must leave here.
    if (m_pxAnimation == nullptr || m_pxDescription == nullptr || m_uNumBones == 0)
        return;
    Neighbours& rxAnimations = Tolva_Physics_Ragdoll_System::GetNeighbours();
    if (!HasNewPoseToWrite())
        return;

    if (!(m_usFlags & usFLAG_ATTACHMENT))
        rxAnimations.SetPositionAndOrientation(m_pxAnimation, m_pxBonePositions[0], m_pxBoneMatrices[0]);

    // The snapshot is usable only as a pair. Once the age reaches the blend time both halves are
    // dropped, and a blend time of zero drops them at once, before it could become a divisor.
    const bool bSnapshot = m_pxBlendStartMatrices && m_pxBlendStartPositions;
    if (bSnapshot && !(m_fScaledAge < m_fBlendTime))
    {
        m_pxBlendStartMatrices.reset();
        m_pxBlendStartPositions.reset();
    }
    const bool bBlending = m_pxBlendStartMatrices && m_pxBlendStartPositions;
    // An age of 0.1 in a blend of 0.4 gives t = 0.25, a quarter of the way from the snapshot to
    // the bodies. Without a blend t is 1 and goes unused.
    const float t = bBlending ? m_fScaledAge / m_fBlendTime : 1.0f;

    Neighbours::BoneData xData;
    if (GetBoneData(m_pxAnimation, xData))
    {
        WriteBonesFromBodies(xData, bBlending, t);
        *xData.m_pusFlags |= Neighbours::kusBONES_WRITTEN_BY_RAGDOLL | Neighbours::kusBONES_IN_WORLD_SPACE;
        rxAnimations.RaisePoseChangeCounter(m_pxAnimation);
        // Has to come after the bones are written and before an attachment's records are made
        // relative, because it reads the record positions as world positions.
        UpdateBoundingBox(&xData);
        if (m_usFlags & usFLAG_ATTACHMENT)
            MakeAttachmentRecordsRelative(xData);

        // The animation's box lives in the frame of bone 0.
        Tolva_Bounding_Box xBox = m_xBoundingBox;
        // Worked on a copy, so m_xBoundingBox itself stays in world space. Moving bone 0 to the
        // origin and then turning by the transpose, the inverse of its rotation, brings the box
        // into that bone's frame.
        xBox.Translate(-m_pxBonePositions[0]);
        rxAnimations.SetBoundingBox(m_pxAnimation,
                                    Tolva_Bounding_Box::FromOBB(xBox, m_pxBoneMatrices[0].GetTranspose(), false));
        rxAnimations.RefreshPose(m_pxAnimation);
        UpdateAttachments(m_pxAnimation);
    }
    else
        UpdateBoundingBox(nullptr);

    // Set only after the write, so a ragdoll that has just fallen asleep gets its final pose
    // stored before HasNewPoseToWrite starts turning it away.
    if (IsAsleep())
        m_usFlags |= usFLAG_WRITTEN_WHILE_ASLEEP;
}

// A sleeper on a still floor has nothing new to write after its first
// write asleep; on a moving rest frame it is carried every frame.
bool Tolva_Physics_Ragdoll::HasNewPoseToWrite()
{
    // Besides answering, this clears usFLAG_WRITTEN_WHILE_ASLEEP whenever the ragdoll is awake or
    // carried, so that the next time it rests it is written once more. Without a rest frame the
    // floor counts as still.
    bool bStill = true;
    if (m_pxRestFrame != nullptr)
    {
        Tolva_AVector3 xMoved;
        m_pxRestFrame->GetDisplacement(xMoved);
        // Compared squared: a displacement shorter than 0.001 counts as no movement.
        bStill = xMoved.MagnitudeSqd() < 1e-6f;
    }
    if (IsAsleep() && bStill)
    {
        if (m_usFlags & usFLAG_WRITTEN_WHILE_ASLEEP)
            return false;
    }
    else
        m_usFlags &= static_cast<uint16_t>(~usFLAG_WRITTEN_WHILE_ASLEEP);
    return true;
}

// Each bone driven by a body takes the body's pose (along the animation's
// frame for a local-space ragdoll; blended from the snapshot at t while
// bBlending); one that keeps its local transform follows its parent's
// record. Written bones are marked.
void Tolva_Physics_Ragdoll::WriteBonesFromBodies(Tolva_Physics_Ragdoll_System::Neighbours::BoneData& rxData, bool bBlending,
                                                 float t)
{
    using namespace Tolva_Physics_Ragdoll_WriteBack_Local;
    using Description = Tolva_Physics_Ragdoll_Description;
    Neighbours& rxAnimations = Tolva_Physics_Ragdoll_System::GetNeighbours();
    const unsigned int uRecords = rxData.GetNumRecords();
    // Bounds both the animation's records and the ragdoll's own bone arrays, whichever is shorter.
    const unsigned int uBones = std::min(uRecords, m_uNumBones);
    Neighbours::BoneRecord* pxRecords = rxData.m_pxRecords;
    // A local-space ragdoll's bodies are along the animation's frame.
    const bool bLocal = (m_usFlags & usFLAG_LOCAL_SPACE) != 0;
    const Tolva_Vector_3 xFramePosition = bLocal ? rxAnimations.GetPosition(m_pxAnimation) : Tolva_Vector_3();
    const Tolva_Matrix_3x3 xFrame = bLocal ? rxAnimations.GetOrientation(m_pxAnimation) : Tolva_Matrix_3x3();
    for (unsigned int i = 0; i < uBones; ++i)
    {
        const Tolva_Physics_Ragdoll_Desc_HierarchyNode& rxNode = m_pxDescription->GetHierarchyNode(i);
        // Either an index into m_pxObjects or one of two special values, which are tested before
        // the range check. A bone marked kuNone, or with an index out of range, keeps its record
        // and is not marked as written.
        const unsigned int k = rxNode.m_uDrivingObject;
        if (k == Description::kuNone)
            continue;
        if (k == Description::kuKeepsLocalTransform)
        {
            // Relies on parents coming before their children, so that the parent's record already
            // holds this frame's pose. During a blend that is the blended pose, and the bone
            // follows it without needing a blend of its own.
            const Neighbours::BoneRecord& rxParent =
                pxRecords[RecordIndex(rxAnimations.GetBoneParent(m_pxAnimation, i), uRecords)];
            const Tolva_Matrix_3x3 xParent = ToMatrix(FromRecord(rxParent));
            // For these bones m_pxBonePositions and m_pxBoneMatrices hold the transform relative
            // to the parent, not a world one, and this branch leaves them unchanged. Overwriting
            // them with the result would apply the parent again on the next write.
            Store(pxRecords[i], PositionOf(rxParent) + xParent.Transform(m_pxBonePositions[i]),
                  FromMatrix(xParent * m_pxBoneMatrices[i]));
        }
        else if (k < m_uNumObjects)
        {
            const Tolva_Physics_BodyState& rxState = m_pxObjects[k].GetState();
            Tolva_Vector_3 x = ToVector(rxState.m_xCentreOfMass);
            Tolva_Vector_3 axRows[3] = {ToVector(rxState.m_xOrientation.row[0]),
                                        ToVector(rxState.m_xOrientation.row[1]),
                                        ToVector(rxState.m_xOrientation.row[2])};
            if (bLocal)
            {
                // The position is turned and then shifted by the frame; the axes are directions
                // and are only turned.
                x = xFramePosition + xFrame.Transform(x);
                for (Tolva_Vector_3& rxRow : axRows)
                    rxRow = xFrame.Transform(rxRow);
            }
            // B[r][c] = sum_j N[c][j] O[j][r]: the body's axes taken back
            // through the node's bone-to-body turn.
            const float* N = rxNode.m_afBoneOrientation;
            // With N the identity, B(r, c) is axRows[c][r]: the body's axes become the columns of
            // B, which then maps bone-local vectors to world ones as ToMatrix does.
            Tolva_Matrix_3x3 B;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    B(r, c) = N[c * 3 + 0] * axRows[0][r] + N[c * 3 + 1] * axRows[1][r] + N[c * 3 + 2] * axRows[2][r];
            // The offset from the centre of mass to the bone is expressed in the bone's own frame,
            // hence the turn by B and not by the body's axes. With B the identity, a centre at (0,
            // 2, 0) and an offset of (0, -0.5, 0) put the bone at (0, 1.5, 0).
            const Tolva_Vector_3 v(rxNode.m_afBoneOffset[0], rxNode.m_afBoneOffset[1], rxNode.m_afBoneOffset[2]);
            // The arrays keep the unblended pose of the body; only the animation's record receives
            // the blend. At t = 0.25 a bone going from x = 0 to x = 4 is recorded at 1 while
            // m_pxBonePositions holds 4.
            m_pxBoneMatrices[i] = B;
            m_pxBonePositions[i] = x + B.Transform(v);
            const Quaternion q = FromMatrix(B);
            if (bBlending)
                Store(pxRecords[i], m_pxBlendStartPositions[i] * (1.0f - t) + m_pxBonePositions[i] * t,
                      Slerp(FromMatrix(m_pxBlendStartMatrices[i]), q, t));
            else
                Store(pxRecords[i], m_pxBonePositions[i], q);
        }
        else
            continue;
        MarkWritten(rxData, i);
    }
}

// An attachment's records go back to being relative to their parents,
// children first so that each parent is still in world space when its
// children use it; the root relative to the animation's orientation.
void Tolva_Physics_Ragdoll::MakeAttachmentRecordsRelative(Tolva_Physics_Ragdoll_System::Neighbours::BoneData& rxData)
{
    using namespace Tolva_Physics_Ragdoll_WriteBack_Local;
    Neighbours& rxAnimations = Tolva_Physics_Ragdoll_System::GetNeighbours();
    const unsigned int uRecords = rxData.GetNumRecords();
    Neighbours::BoneRecord* pxRecords = rxData.m_pxRecords;
    // With four records this visits 3, 2 and 1. Record 0 is left for last because it is measured
    // against the animation and not against another record.
    for (unsigned int i = uRecords; i-- > 1;)
    {
        const Neighbours::BoneRecord& rxParent =
            pxRecords[RecordIndex(rxAnimations.GetBoneParent(m_pxAnimation, i), uRecords)];
        // For a parent at (1, 0, 0) turned a quarter about z and a child at (1, 2, 0), the
        // difference (0, 2, 0) turned back gives the local position (2, 0, 0).
        const Quaternion qInverse = Conjugate(FromRecord(rxParent));
        Store(pxRecords[i], ToMatrix(qInverse).Transform(PositionOf(pxRecords[i]) - PositionOf(rxParent)),
              Multiply(qInverse, FromRecord(pxRecords[i])));
    }
    float afRoot[4];
    rxAnimations.GetOrientationQuaternion(m_pxAnimation, afRoot);
    // The root's position becomes zero and only its turn against the animation is kept. The
    // world-space bit is cleared after all records have changed over, so that GetWorldSpaceBones
    // composes them through their parents again.
    if (uRecords > 0)
        Store(pxRecords[0], Tolva_Vector_3(),
              Multiply(Conjugate({afRoot[0], afRoot[1], afRoot[2], afRoot[3]}), FromRecord(pxRecords[0])));
    *rxData.m_pusFlags &= static_cast<uint16_t>(~Neighbours::kusBONES_IN_WORLD_SPACE);
}

void Tolva_Physics_Ragdoll::UpdateBoundingBox()
{
    Tolva_Physics_Ragdoll_System::Neighbours::BoneData xData;
    // A null animation or missing bone data ends up as a null pointer, which the overload below
    // turns into an empty box at the origin.
    UpdateBoundingBox(Tolva_Physics_Ragdoll_WriteBack_Local::GetBoneData(m_pxAnimation, xData) ? &xData : nullptr);
}

void Tolva_Physics_Ragdoll::UpdateBoundingBox(const Tolva_Physics_Ragdoll_System::Neighbours::BoneData* pxData)
{
    using namespace Tolva_Physics_Ragdoll_WriteBack_Local;
    if (pxData == nullptr || m_pxDescription == nullptr)
    {
        m_xBoundingBox = Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    Tolva_Bounding_Box xBox;
    const unsigned int uBones = std::min(pxData->GetNumRecords(), m_pxDescription->GetNumHierarchyNodes());
    // The box encloses bone origins only, with no allowance for the thickness of the shapes. Bones
    // that keep their local transform count as well; those marked kuNone do not.
    for (unsigned int i = 0; i < uBones; ++i)
        if (m_pxDescription->GetHierarchyNode(i).m_uDrivingObject != Tolva_Physics_Ragdoll_Description::kuNone)
            xBox.Expand(PositionOf(pxData->m_pxRecords[i]));
    m_xBoundingBox = xBox;
}

void Tolva_Physics_Ragdoll::UpdateAttachments(Tolva_Animation* pxAnimation)
{
    if (pxAnimation == nullptr)
        return;
    Tolva_Physics_Ragdoll_System::Neighbours& rxAnimations = Tolva_Physics_Ragdoll_System::GetNeighbours();
    // Done before going down a level, so that each attached animation is visited after the one
    // that carries it. The recursion goes through attachments of attachments and ends only if no
    // animation is attached, directly or indirectly, to itself.
    rxAnimations.UpdateTransformsAndAttachmentLocations(pxAnimation);
    const unsigned int uAttachments = rxAnimations.GetNumAttachments(pxAnimation);
    for (unsigned int u = 0; u < uAttachments; ++u)
        if (Tolva_Animation* pxAttached = rxAnimations.GetAttachedAnimation(pxAnimation, u))
            UpdateAttachments(pxAttached);
}

// --- Initial intersection ---

void Tolva_Physics_Ragdoll::RemoveInitialIntersectionWithEnvironment(const Tolva_AVector3& rxHint)
{
    if (m_usFlags & usFLAG_ATTACHMENT)
        return;
    const float fMaxDisplacement = Tolva_Physics_Ragdoll_System::GetIntersectionMaxDisplacement();
    // A configured distance of 0.001 or less turns the push off.
    if (fMaxDisplacement > 0.001f)
        RemoveInitialIntersection(fMaxDisplacement, Tolva_Physics_Ragdoll_System::GetIntersectionMinTweenTime(), rxHint);
}

void Tolva_Physics_Ragdoll::RemoveInitialIntersection(float fMaxDisplacement, float fMinTweenTime,
                                                      const Tolva_AVector3& rxHint)
{
    using namespace Tolva_Physics_Ragdoll_WriteBack_Local;
    using Query = Tolva_Physics_MovementQuery;
    const float D = fMaxDisplacement;
    // The bodies of a local-space ragdoll are not in world coordinates, so testing them against
    // the static world would mean nothing.
    if (!(D > 0.0f) || (m_usFlags & (usFLAG_ATTACHMENT | usFLAG_LOCAL_SPACE)) || m_pxDescription == nullptr ||
        !m_pxObjects || m_uNumObjects == 0)
        return;

    // Which probes are stuck, and the way out they point to together. The
    // queries see the static world only.
    Tolva_AVector3 s, u;
    // Counts only the probes found stuck. It is non-zero past the early return, which the division
    // by it below depends on.
    unsigned int n = 0;
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        Tolva_OBB xBox;
        Query::TOLVA_PMQ_COLLISION_PROXY eProxy;
        if (!GetProbe(m_pxObjects[j], xBox, eProxy))
            continue;
        const Tolva_Physics_PlacementQuery xQuery(
            m_pxObjects[j].GetPosition(), xBox, eProxy, m_usFlagsOfPolysToIgnore, m_iHandleToIgnore,
            Tolva_Physics_PlacementQuery::kusCOLLIDE_WITH_EVERY_FACE, true, false, false, true, false,
            m_uCollisionGroups, m_uCollisionGroupsToCollideWith);
        const Tolva_Physics_PlacementQuery_Results xResults(xQuery);
        if (xResults.m_bIsFree)
            continue;
        s += xResults.m_xCollisionNormal;
        u += m_pxObjects[j].GetState().m_xLinearVelocity;
        ++n;
    }
    if (n == 0)
        return;
    const float fLength = s.Magnitude();
    // Normals that cancel out, as between two facing walls, leave a zero vector here, and the
    // velocities and the hint alone then decide the direction.
    const Tolva_AVector3 xOut = fLength > 0.0f ? s * (1.0f / fLength) : s;
    Tolva_AVector3 e = xOut - u * (1.0f / (Tolva_Physics_System::GetTimeStep() * float(n))) + rxHint * 5.0f;
    const float fE = e.Magnitude();
    // With no clear direction the ragdoll stays where it is. No body has been moved before the
    // loop that applies xPush, so each return up to there leaves the pose unchanged.
    if (fE < 0.001f)
        return;
    e = e * (1.0f / fE);

    // Sweep every probe back from D out: the shortest way back in is as far
    // as the ragdoll may be moved out without leaving any probe stuck.
    float m = D;
    // With D = 1, a probe that travels the full 1 back is free where it started, and one stopped
    // after 0.7 is free only from 0.3 outwards. The minimum m = 0.7 gives a push of 0.3, which
    // puts both on the part of their path found clear.
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        Tolva_OBB xBox;
        Query::TOLVA_PMQ_COLLISION_PROXY eProxy;
        if (!GetProbe(m_pxObjects[j], xBox, eProxy))
            continue;
        // Stopping at the first face met: a slide along it would count
        // distance that does not bring the probe back in.
        Query xQuery(m_pxObjects[j].GetPosition() + e * D, e * -D, xBox, eProxy, m_usFlagsOfPolysToIgnore, true, true,
                     false, false, true, false, m_uCollisionGroups, m_uCollisionGroupsToCollideWith);
        xQuery.SetHandleToIgnore(m_iHandleToIgnore);
        const Tolva_Physics_MovementQuery_Results xResults(xQuery);
        const float L = xResults.m_xMovement.Magnitude();
        m = std::min(m, L);
        // A probe that cannot move even from D out has no clear place within reach, so the whole
        // push is given up.
        if (L <= 0.001f)
            return;
    }
    // m still equal to D means that no sweep was stopped on its way back, and there is nothing to
    // push out of.
    if (!(m > 0.0f && m < D))
        return;
    const Tolva_AVector3 xPush = e * (D - m);
    const Tolva_Vector_3 xPushed = ToVector(xPush);
    // Every body moves by the same vector, including those whose shape was not probed, so the
    // distances between joined bodies do not change.
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        Tolva_Physics_BodyState& rxState = m_pxObjects[j].GetState();
        rxState.m_xCentreOfMass += xPush;
        // Moved along with the current centre, so that the difference between the two stays as it
        // was and the push does not look like motion.
        rxState.m_xPreviousCentreOfMass += xPush;
        // The swept box keeps holding the hull.
        m_pxObjects[j].TranslateSweptBox(xPushed);
    }

    // Blend from the pose it had into the one it is pushed to.
    m_fBlendTime = std::max(m_fBlendTime, fMinTweenTime < 0.01f ? 0.0f : fMinTweenTime);
    // A snapshot already in use is left alone together with its age, so a blend under way
    // continues from its original start.
    if (m_fBlendTime > 0.0f && !(m_pxBlendStartMatrices && m_pxBlendStartPositions))
    {
        if (!m_pxBlendStartMatrices)
            m_pxBlendStartMatrices.reset(new (std::nothrow) Tolva_Matrix_3x3[m_uNumBones]);
        if (!m_pxBlendStartPositions)
            m_pxBlendStartPositions.reset(new (std::nothrow) Tolva_Vector_3[m_uNumBones]);
        if (m_pxBlendStartMatrices && m_pxBlendStartPositions)
        {
            // Must be taken before UpdateAnimation below, which overwrites the bone arrays with
            // the pushed pose.
            std::copy(m_pxBoneMatrices.get(), m_pxBoneMatrices.get() + m_uNumBones, m_pxBlendStartMatrices.get());
            std::copy(m_pxBonePositions.get(), m_pxBonePositions.get() + m_uNumBones, m_pxBlendStartPositions.get());
            // Starts t at 0, so the first write shows the driven bones where they were before the
            // push.
            m_fScaledAge = 0.0f;
        }
        else
        {
            // Out of memory: no blend rather than half a snapshot.
            m_pxBlendStartMatrices.reset();
            m_pxBlendStartPositions.reset();
        }
    }
    // Comes before the write because HasNewPoseToWrite would turn away a sleeper that had already
    // been written, and the push would not reach the animation.
    WakeUp();
    UpdateAnimation();
    // Copied last, since UpdateAnimation has only now rebuilt the box from the records.
    m_xBroadphaseAABB = m_xBoundingBox;
}
