/*
 * Copies the motion of a ragdoll out of its collision objects, carries it through a chunk stream
 * and puts it back on a ragdoll with the same number of objects. TakeFrom flattens each object
 * into an array of plain vectors with slots named by one enum; the writer streams those arrays as
 * they are, and Restore reads the same slots back. ReadFromChunkStream builds and checks a
 * separate record, so this one ends up either complete or empty. Restore sets bodies and timers
 * before it writes bones and animation, because those come from the restored state.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_StateRecord.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"

#include <cmath>
#include <new>

// The header only forward-declares the ragdoll and so spells these bits as numbers. This stops the
// build if the ragdoll's flags move, which would otherwise change the meaning of saved flags.
static_assert(Tolva_Physics_Ragdoll_StateRecord::kusStateFlags ==
                  (Tolva_Physics_Ragdoll::usFLAG_ASLEEP | Tolva_Physics_Ragdoll::usFLAG_WRITTEN_WHILE_ASLEEP |
                   Tolva_Physics_Ragdoll::usFLAG_WAKE_ON_CONTACT | Tolva_Physics_Ragdoll::usFLAG_TOUCHED_RIGID_BODY),
              "the record's state flags are the ragdoll's sleep and contact bits");

namespace Tolva_Physics_Ragdoll_StateRecord_Local
{
namespace
{
using RagdollRecord = Tolva_Physics_Ragdoll_StateRecord;

// Slots of Object::axVectors. The three-row entries name their first row, so the inertia takes 9
// to 11 and the next slot is 12. The arrays are streamed in index order, which makes these numbers
// part of the record layout: moving one calls for a new version.
enum : unsigned int
{
    kuRagdollRow0 = 0,
    kuRagdollCentre = 3,
    kuRagdollPreviousCentre = 4,
    kuRagdollLinear = 5,
    kuRagdollAngular = 6,
    kuRagdollLastLinear = 7,
    kuRagdollLastAngular = 8,
    kuRagdollInertia0 = 9,
    kuRagdollPendingLinear = 12,
    kuRagdollPendingAngular = 13,
};

// 14 vectors of three 4-byte floats, 168 bytes; the reader asks for this much room per object
// before it sizes its array.
constexpr unsigned int kuRagdollObjectBytes = RagdollRecord::kuObjectVectors * 12u;
// Applies to dot products, not lengths: a row of length 1.0004 gives about 1.0008 and passes, one
// of length 1.001 gives about 1.002 and is refused.
constexpr float kfRagdollUnitTolerance = 1.0e-3f;

Tolva_Vector_3 PlainOfRagdollState(const Tolva_AVector3& rxVector) { return Tolva_Vector_3(rxVector.x, rxVector.y, rxVector.z); }

// Returns false so that a reader can log, empty the record and leave in one statement.
bool RefuseRagdollState(RagdollRecord& rxRecord, char const* szWhy)
{
    Tolva_CommandConsole::Printf("Ragdoll state record refused: %s; the ragdoll falls from its animation's pose\n", szWhy);
    rxRecord.Reset();
    return false;
}

bool IsFiniteRagdollVector(const Tolva_Vector_3& rxVector)
{
    return std::isfinite(rxVector.x) && std::isfinite(rxVector.y) && std::isfinite(rxVector.z);
}

bool IsWithinRagdollBounds(const Tolva_Vector_3& rxVector)
{
    return std::fabs(rxVector.x) <= RagdollRecord::kfMaxCoordinate && std::fabs(rxVector.y) <= RagdollRecord::kfMaxCoordinate &&
           std::fabs(rxVector.z) <= RagdollRecord::kfMaxCoordinate;
}

// Takes the six distinct dot products of the rows: a row with itself must give 1, with another row
// 0. A NaN would pass, since comparing it with the tolerance is false, so callers test for finite
// values first.
bool IsOrthonormalRagdollFrame(const Tolva_Vector_3* pxRows)
{
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j)
            if (std::fabs(pxRows[i].Dot(pxRows[j]) - (i == j ? 1.0f : 0.0f)) > kfRagdollUnitTolerance)
                return false;
    return true;
}

// Why an object's values cannot be taken, or null.
char const* RagdollObjectFault(const RagdollRecord::Object& rxObject)
{
    for (const Tolva_Vector_3& rxVector : rxObject.axVectors)
        if (!IsFiniteRagdollVector(rxVector))
            return "a value not finite";
    // The two places alone are held to the bounds; velocities, inertia and impulses need only be
    // finite.
    if (!IsWithinRagdollBounds(rxObject.axVectors[kuRagdollCentre]) || !IsWithinRagdollBounds(rxObject.axVectors[kuRagdollPreviousCentre]))
        return "a place past the world's bounds";
    if (!IsOrthonormalRagdollFrame(&rxObject.axVectors[kuRagdollRow0]))
        return "an orientation not orthonormal";
    return nullptr;
}

bool IsGoodRagdollTime(float fTime) { return std::isfinite(fTime) && fTime >= 0.0f; }

// May leave the vectors partly filled on failure, so callers pass storage they throw away in that
// case.
bool ReadRagdollVectors(Tolva_RecordReader& rxIn, Tolva_Vector_3* pxVectors, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
        if (!rxIn.Read(pxVectors[u].x) || !rxIn.Read(pxVectors[u].y) || !rxIn.Read(pxVectors[u].z))
            return false;
    return true;
}

// Why a place (a position, then three orientation rows) cannot be taken, or
// null.
char const* RagdollPlaceFault(const Tolva_Vector_3* pxPlace)
{
    for (unsigned int u = 0; u < 4; ++u)
        if (!IsFiniteRagdollVector(pxPlace[u]))
            return "a value not finite";
    if (!IsWithinRagdollBounds(pxPlace[0]))
        return "a place past the world's bounds";
    if (!IsOrthonormalRagdollFrame(pxPlace + 1))
        return "an orientation not orthonormal";
    return nullptr;
}

// The animation's place and the blend snapshot of a version 2 record; why
// they cannot be taken, or null.
char const* ReadAnimationPlaceAndBlend(Tolva_RecordReader& rxIn, RagdollRecord& rxRead)
{
    if (!rxIn.ReadBool(rxRead.m_bAnimationPlace))
        return "cut short";
    if (rxRead.m_bAnimationPlace)
    {
        // Kept apart until checked; m_axAnimationRows otherwise stays at identity.
        Tolva_Vector_3 axPlace[4];
        if (!ReadRagdollVectors(rxIn, axPlace, 4))
            return "cut short";
        if (char const* szFault = RagdollPlaceFault(axPlace))
            return szFault;
        rxRead.m_xAnimationPosition = axPlace[0];
        for (int r = 0; r < 3; ++r)
            rxRead.m_axAnimationRows[r] = axPlace[1 + r];
    }
    unsigned int uBones = 0;
    if (!rxIn.ReadBool(rxRead.m_bBlendSnapshot))
        return "cut short";
    if (!rxRead.m_bBlendSnapshot)
        return nullptr;
    if (!rxIn.Read(rxRead.m_fBlendTime) || !rxIn.Read(uBones))
        return "cut short";
    if (!IsGoodRagdollTime(rxRead.m_fBlendTime))
        return "a time negative or not finite";
    // The cap comes before the multiplications below: 255 bones make at most 1020 vectors.
    if (uBones > RagdollRecord::kuMaxBlendBones)
        return "too many bones";
    // 48 bytes are one bone's position and three rows. Testing the room before the resize means a
    // count the stream cannot back allocates nothing. A count of 0 passes and gives a snapshot
    // that RestoreBlendSnapshot ignores.
    if (!rxIn.HasRoomFor(uBones, 48))
        return "cut short";
    rxRead.m_axBlendSnapshot.resize(uBones * 4u);
    if (!ReadRagdollVectors(rxIn, rxRead.m_axBlendSnapshot.data(), uBones * 4u))
        return "cut short";
    for (unsigned int u = 0; u < uBones; ++u)
        if (char const* szFault = RagdollPlaceFault(&rxRead.m_axBlendSnapshot[u * 4u]))
            return szFault;
    return nullptr;
}
}  // namespace
}  // namespace Tolva_Physics_Ragdoll_StateRecord_Local

using namespace Tolva_Physics_Ragdoll_StateRecord_Local;

void Tolva_Physics_Ragdoll_StateRecord::TakeFrom(const Tolva_Physics_Ragdoll& rxRagdoll)
{
    // The animation place and the blend snapshot are filled in only when the ragdoll has them, so
    // values from an earlier use must go first.
    Reset();
    m_axObjects.resize(rxRagdoll.GetNumberOfObjects());
    for (unsigned int u = 0; u < m_axObjects.size(); ++u)
    {
        const Tolva_Physics_Ragdoll_CollisionObject& rxObject = rxRagdoll.GetCollisionObject(u);
        const Tolva_Physics_BodyState& rxState = rxObject.GetState();
        Tolva_Vector_3* pxOut = m_axObjects[u].axVectors;
        for (unsigned int uRow = 0; uRow < 3; ++uRow)
        {
            pxOut[kuRagdollRow0 + uRow] = PlainOfRagdollState(rxState.m_xOrientation.row[uRow]);
            pxOut[kuRagdollInertia0 + uRow] = PlainOfRagdollState(rxState.m_xWorldInvInertiaTensor.row[uRow]);
        }
        pxOut[kuRagdollCentre] = PlainOfRagdollState(rxState.m_xCentreOfMass);
        pxOut[kuRagdollPreviousCentre] = PlainOfRagdollState(rxState.m_xPreviousCentreOfMass);
        pxOut[kuRagdollLinear] = PlainOfRagdollState(rxState.m_xLinearVelocity);
        pxOut[kuRagdollAngular] = PlainOfRagdollState(rxState.m_xAngularVelocity);
        pxOut[kuRagdollLastLinear] = PlainOfRagdollState(rxObject.GetLastLinearVelocity());
        pxOut[kuRagdollLastAngular] = PlainOfRagdollState(rxObject.GetLastAngularVelocity());
        pxOut[kuRagdollPendingLinear] = PlainOfRagdollState(rxObject.GetPendingLinearImpulse());
        pxOut[kuRagdollPendingAngular] = PlainOfRagdollState(rxObject.GetPendingAngularImpulse());
    }
    // Other flags are left out, and ReadFromChunkStream refuses a record that has them.
    m_usFlags = static_cast<uint16_t>(rxRagdoll.GetFlags() & kusStateFlags);
    m_usRememberedNeighbours = rxRagdoll.m_usRememberedNeighbours;
    m_fSleepTimer = rxRagdoll.m_fSleepTimer;
    m_fContactTime = rxRagdoll.m_fContactTime;
    m_fAge = rxRagdoll.m_fAge;
    m_fScaledAge = rxRagdoll.m_fScaledAge;
    m_uJointStateBits = rxRagdoll.m_uJointStateBits;
    m_bAnimationPlace = rxRagdoll.m_pxAnimation != nullptr;
    if (m_bAnimationPlace)
    {
        Tolva_Physics_Ragdoll_System::Neighbours& rxAnimations = Tolva_Physics_Ragdoll_System::GetNeighbours();
        m_xAnimationPosition = rxAnimations.GetPosition(rxRagdoll.m_pxAnimation);
        const Tolva_Matrix_3x3 xOrientation = rxAnimations.GetOrientation(rxRagdoll.m_pxAnimation);
        for (int r = 0; r < 3; ++r)
            m_axAnimationRows[r] = Tolva_Vector_3(xOrientation(r, 0), xOrientation(r, 1), xOrientation(r, 2));
    }
    // The snapshot needs both arrays and a bone count the reader will accept. With 256 bones it is
    // left out and the rest of the record is still taken.
    m_bBlendSnapshot = rxRagdoll.m_pxBlendStartMatrices && rxRagdoll.m_pxBlendStartPositions && rxRagdoll.m_uNumBones <= kuMaxBlendBones;
    if (!m_bBlendSnapshot)
        return;
    m_fBlendTime = rxRagdoll.m_fBlendTime;
    m_axBlendSnapshot.reserve(rxRagdoll.m_uNumBones * 4u);
    for (unsigned int u = 0; u < rxRagdoll.m_uNumBones; ++u)
    {
        // Four vectors per bone, position first, so bone 2 starts at index 8. The reader's checks
        // and RestoreBlendSnapshot depend on this grouping.
        const Tolva_Matrix_3x3& rxMatrix = rxRagdoll.m_pxBlendStartMatrices[u];
        m_axBlendSnapshot.push_back(rxRagdoll.m_pxBlendStartPositions[u]);
        for (int r = 0; r < 3; ++r)
            m_axBlendSnapshot.push_back(Tolva_Vector_3(rxMatrix(r, 0), rxMatrix(r, 1), rxMatrix(r, 2)));
    }
}

void Tolva_Physics_Ragdoll_StateRecord::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order of fields here must match ReadFromChunkStream value for value, as nothing in the
    // stream names them. A change of layout needs a new kuVersion and a gate in the reader.
    rxStream << kuVersion << static_cast<unsigned int>(m_axObjects.size()) << m_usFlags << m_usRememberedNeighbours;
    // The cast fixes the type handed to the stream, since uint64_t is unsigned long on some
    // platforms and unsigned long long on others.
    rxStream << m_fSleepTimer << m_fContactTime << m_fAge << m_fScaledAge << static_cast<unsigned long long>(m_uJointStateBits);
    for (const Object& rxObject : m_axObjects)
        for (const Tolva_Vector_3& rxVector : rxObject.axVectors)
            rxStream << rxVector.x << rxVector.y << rxVector.z;
    rxStream << m_bAnimationPlace;
    if (m_bAnimationPlace)
    {
        rxStream << m_xAnimationPosition.x << m_xAnimationPosition.y << m_xAnimationPosition.z;
        for (const Tolva_Vector_3& rxRow : m_axAnimationRows)
            rxStream << rxRow.x << rxRow.y << rxRow.z;
    }
    rxStream << m_bBlendSnapshot;
    if (!m_bBlendSnapshot)
        return;
    // The count is in bones, not vectors: 80 vectors are written as 20.
    rxStream << m_fBlendTime << static_cast<unsigned int>(m_axBlendSnapshot.size() / 4u);
    for (const Tolva_Vector_3& rxVector : m_axBlendSnapshot)
        rxStream << rxVector.x << rxVector.y << rxVector.z;
}

bool Tolva_Physics_Ragdoll_StateRecord::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Emptied before anything is read, and filled again only by the move at the end, so no failure
    // leaves old or partial values behind.
    Reset();
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uCount = 0;
    Tolva_Physics_Ragdoll_StateRecord xRead;
    if (!xIn.Read(uVersion) || !xIn.Read(uCount))
        return RefuseRagdollState(*this, "cut short");
    // Checked before the other fields because the layout depends on it; versions 1 and 2 are
    // taken.
    if (uVersion == 0 || uVersion > kuVersion)
        return RefuseRagdollState(*this, "unknown version");
    if (uCount > kuMaxObjects)
        return RefuseRagdollState(*this, "too many objects");
    if (!xIn.Read(xRead.m_usFlags) || !xIn.Read(xRead.m_usRememberedNeighbours) || !xIn.Read(xRead.m_fSleepTimer) ||
        !xIn.Read(xRead.m_fContactTime) || !xIn.Read(xRead.m_fAge) || !xIn.Read(xRead.m_fScaledAge) ||
        !xIn.Read(xRead.m_uJointStateBits) || !xIn.HasRoomFor(uCount, kuRagdollObjectBytes))
        return RefuseRagdollState(*this, "cut short");
    if ((xRead.m_usFlags & ~kusStateFlags) != 0)
        return RefuseRagdollState(*this, "flags other than the sleep and contact state");
    if (!IsGoodRagdollTime(xRead.m_fSleepTimer) || !IsGoodRagdollTime(xRead.m_fContactTime) || !IsGoodRagdollTime(xRead.m_fAge) ||
        !IsGoodRagdollTime(xRead.m_fScaledAge))
        return RefuseRagdollState(*this, "a time negative or not finite");
    // By now the count is at most 64 and the stream has been asked for room, at most 64 * 168 =
    // 10752 bytes.
    xRead.m_axObjects.resize(uCount);
    for (Object& rxObject : xRead.m_axObjects)
    {
        for (Tolva_Vector_3& rxVector : rxObject.axVectors)
            if (!xIn.Read(rxVector.x) || !xIn.Read(rxVector.y) || !xIn.Read(rxVector.z))
                return RefuseRagdollState(*this, "cut short");
        if (char const* szFault = RagdollObjectFault(rxObject))
            return RefuseRagdollState(*this, szFault);
    }
    // A version 1 record ends after its objects. Both optional parts then stay off, which Restore
    // takes as "stand the animation on the root bone" and "keep the ragdoll's own snapshot".
    if (uVersion >= 2)
        if (char const* szFault = ReadAnimationPlaceAndBlend(xIn, xRead))
            return RefuseRagdollState(*this, szFault);
    *this = std::move(xRead);
    return true;
}

// A ragdoll saved while blending in from its starting pose blends on from
// the saved starting pose (not the new animation's), over the saved time.
void Tolva_Physics_Ragdoll_StateRecord::RestoreBlendSnapshot(Tolva_Physics_Ragdoll& rxRagdoll) const
{
    const unsigned int uBones = static_cast<unsigned int>(m_axBlendSnapshot.size() / 4u);
    // Leaves the ragdoll's own snapshot and blend time alone when there is nothing to restore or
    // the bones would not match one to one.
    if (!m_bBlendSnapshot || uBones != rxRagdoll.m_uNumBones || uBones == 0)
        return;
    rxRagdoll.m_pxBlendStartMatrices.reset(new (std::nothrow) Tolva_Matrix_3x3[uBones]);
    rxRagdoll.m_pxBlendStartPositions.reset(new (std::nothrow) Tolva_Vector_3[uBones]);
    // Non-throwing new gives null on failure. The two arrays are useful only as a pair, so if
    // either is missing both are dropped and the blend time is not taken.
    if (!rxRagdoll.m_pxBlendStartMatrices || !rxRagdoll.m_pxBlendStartPositions)
    {
        rxRagdoll.m_pxBlendStartMatrices.reset();
        rxRagdoll.m_pxBlendStartPositions.reset();
        return;
    }
    for (unsigned int u = 0; u < uBones; ++u)
    {
        // Undoes the packing of TakeFrom: entry 0 is the position, entries 1 to 3 the matrix rows.
        const Tolva_Vector_3* pxIn = &m_axBlendSnapshot[u * 4u];
        rxRagdoll.m_pxBlendStartPositions[u] = pxIn[0];
        rxRagdoll.m_pxBlendStartMatrices[u] =
            Tolva_Matrix_3x3(pxIn[1].x, pxIn[1].y, pxIn[1].z, pxIn[2].x, pxIn[2].y, pxIn[2].z, pxIn[3].x, pxIn[3].y, pxIn[3].z);
    }
    rxRagdoll.m_fBlendTime = m_fBlendTime;
}

// Puts the saved state on a ragdoll that is already built. The object count is compared before any
// write, so a refusal leaves the ragdoll as it was; an empty record, such as a refused read
// leaves, fits only a ragdoll without objects. Flags outside kusStateFlags stay the ragdoll's own.
// True does not promise that the blend snapshot was taken, as that is decided separately.
bool Tolva_Physics_Ragdoll_StateRecord::Restore(Tolva_Physics_Ragdoll& rxRagdoll) const
{
    if (m_axObjects.size() != rxRagdoll.GetNumberOfObjects())
    {
        Tolva_CommandConsole::Printf("Ragdoll state record of %u objects not taken by a ragdoll of %u\n",
                                     static_cast<unsigned int>(m_axObjects.size()), rxRagdoll.GetNumberOfObjects());
        return false;
    }
    for (unsigned int u = 0; u < m_axObjects.size(); ++u)
    {
        Tolva_Physics_Ragdoll_CollisionObject& rxObject = rxRagdoll.GetCollisionObject(u);
        Tolva_Physics_BodyState& rxState = rxObject.GetState();
        const Tolva_Vector_3* pxIn = m_axObjects[u].axVectors;
        for (unsigned int uRow = 0; uRow < 3; ++uRow)
        {
            rxState.m_xOrientation.row[uRow] = Tolva_AVector3(pxIn[kuRagdollRow0 + uRow]);
            rxState.m_xWorldInvInertiaTensor.row[uRow] = Tolva_AVector3(pxIn[kuRagdollInertia0 + uRow]);
        }
        rxState.m_xCentreOfMass = Tolva_AVector3(pxIn[kuRagdollCentre]);
        rxState.m_xPreviousCentreOfMass = Tolva_AVector3(pxIn[kuRagdollPreviousCentre]);
        rxState.m_xLinearVelocity = Tolva_AVector3(pxIn[kuRagdollLinear]);
        rxState.m_xAngularVelocity = Tolva_AVector3(pxIn[kuRagdollAngular]);
        rxObject.SetLastVelocities(Tolva_AVector3(pxIn[kuRagdollLastLinear]), Tolva_AVector3(pxIn[kuRagdollLastAngular]));
        rxObject.SetPendingImpulses(Tolva_AVector3(pxIn[kuRagdollPendingLinear]), Tolva_AVector3(pxIn[kuRagdollPendingAngular]));
        // The contacts the new pose found are not the saved pose's.
        rxObject.DestroyContactClusters();
        // Comes after the object's state is set, and UpdateBroadphaseAABB after the loop, so both
        // run on the restored bodies and not on the pose the ragdoll was made in.
        rxObject.UpdateSweptBox();
    }
    // The bones are written from the restored bodies once more, asleep or
    // not, and the blend from the new animation's pose is over when the
    // saved ragdoll's was.
    rxRagdoll.m_usFlags = static_cast<uint16_t>((rxRagdoll.m_usFlags & ~kusStateFlags) | (m_usFlags & ~Tolva_Physics_Ragdoll::usFLAG_WRITTEN_WHILE_ASLEEP));
    rxRagdoll.m_usRememberedNeighbours = m_usRememberedNeighbours;
    rxRagdoll.m_fSleepTimer = m_fSleepTimer;
    rxRagdoll.m_fContactTime = m_fContactTime;
    rxRagdoll.m_fAge = m_fAge;
    rxRagdoll.m_fScaledAge = m_fScaledAge;
    rxRagdoll.m_uJointStateBits = m_uJointStateBits;
    // Has to come before UpdateAnimation, so that the write-back sees the saved starting pose and
    // blend time together with the saved ages.
    RestoreBlendSnapshot(rxRagdoll);
    rxRagdoll.UpdateBroadphaseAABB();
    rxRagdoll.UpdateAnimation();
    // The write-back places the animation on the root bone it wrote the
    // time before, here the new animation's own pose: the animation stands
    // where the saved one stood (it follows the root bone a write behind, and
    // an asleep ragdoll writes no more), or for an older record on the
    // restored root bone, and its posed bones are taken again there.
    if (rxRagdoll.m_pxAnimation && rxRagdoll.m_uNumBones > 0 && !(rxRagdoll.m_usFlags & Tolva_Physics_Ragdoll::usFLAG_ATTACHMENT))
    {
        Tolva_Physics_Ragdoll_System::Neighbours& rxAnimations = Tolva_Physics_Ragdoll_System::GetNeighbours();
        // False for a version 1 record, and also for a saved ragdoll that had no animation when
        // this one has. Bone 0 is the root bone used then, already written by UpdateAnimation
        // above.
        if (m_bAnimationPlace)
        {
            const Tolva_Vector_3* pxRows = m_axAnimationRows;
            const Tolva_Matrix_3x3 xOrientation(pxRows[0].x, pxRows[0].y, pxRows[0].z, pxRows[1].x, pxRows[1].y, pxRows[1].z, pxRows[2].x,
                                                pxRows[2].y, pxRows[2].z);
            rxAnimations.SetPositionAndOrientation(rxRagdoll.m_pxAnimation, m_xAnimationPosition, xOrientation);
        }
        else
            rxAnimations.SetPositionAndOrientation(rxRagdoll.m_pxAnimation, rxRagdoll.m_pxBonePositions[0], rxRagdoll.m_pxBoneMatrices[0]);
        // Follows both branches, once the animation has its final place; run earlier, it would
        // work from the place the write-back gave.
        Tolva_Physics_Ragdoll::UpdateAttachments(rxRagdoll.m_pxAnimation);
    }
    return true;
}
