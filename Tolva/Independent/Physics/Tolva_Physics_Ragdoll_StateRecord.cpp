#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_StateRecord.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"

#include <cmath>

static_assert(Tolva_Physics_Ragdoll_StateRecord::kusStateFlags ==
                  (Tolva_Physics_Ragdoll::usFLAG_ASLEEP | Tolva_Physics_Ragdoll::usFLAG_WRITTEN_WHILE_ASLEEP |
                   Tolva_Physics_Ragdoll::usFLAG_WAKE_ON_CONTACT | Tolva_Physics_Ragdoll::usFLAG_TOUCHED_RIGID_BODY),
              "the record's state flags are the ragdoll's sleep and contact bits");

namespace Tolva_Physics_Ragdoll_StateRecord_Local
{
namespace
{
using RagdollRecord = Tolva_Physics_Ragdoll_StateRecord;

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

constexpr unsigned int kuRagdollObjectBytes = RagdollRecord::kuObjectVectors * 12u;
constexpr float kfRagdollUnitTolerance = 1.0e-3f;

Tolva_Vector_3 PlainOfRagdollState(const Tolva_AVector3& rxVector) { return Tolva_Vector_3(rxVector.x, rxVector.y, rxVector.z); }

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
    if (!IsWithinRagdollBounds(rxObject.axVectors[kuRagdollCentre]) || !IsWithinRagdollBounds(rxObject.axVectors[kuRagdollPreviousCentre]))
        return "a place past the world's bounds";
    if (!IsOrthonormalRagdollFrame(&rxObject.axVectors[kuRagdollRow0]))
        return "an orientation not orthonormal";
    return nullptr;
}

bool IsGoodRagdollTime(float fTime) { return std::isfinite(fTime) && fTime >= 0.0f; }
}  // namespace
}  // namespace Tolva_Physics_Ragdoll_StateRecord_Local

using namespace Tolva_Physics_Ragdoll_StateRecord_Local;

void Tolva_Physics_Ragdoll_StateRecord::TakeFrom(const Tolva_Physics_Ragdoll& rxRagdoll)
{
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
    m_usFlags = static_cast<uint16_t>(rxRagdoll.GetFlags() & kusStateFlags);
    m_usRememberedNeighbours = rxRagdoll.m_usRememberedNeighbours;
    m_fSleepTimer = rxRagdoll.m_fSleepTimer;
    m_fContactTime = rxRagdoll.m_fContactTime;
    m_fAge = rxRagdoll.m_fAge;
    m_fScaledAge = rxRagdoll.m_fScaledAge;
    m_uJointStateBits = rxRagdoll.m_uJointStateBits;
}

void Tolva_Physics_Ragdoll_StateRecord::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << static_cast<unsigned int>(m_axObjects.size()) << m_usFlags << m_usRememberedNeighbours;
    rxStream << m_fSleepTimer << m_fContactTime << m_fAge << m_fScaledAge << static_cast<unsigned long long>(m_uJointStateBits);
    for (const Object& rxObject : m_axObjects)
        for (const Tolva_Vector_3& rxVector : rxObject.axVectors)
            rxStream << rxVector.x << rxVector.y << rxVector.z;
}

bool Tolva_Physics_Ragdoll_StateRecord::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Reset();
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uCount = 0;
    Tolva_Physics_Ragdoll_StateRecord xRead;
    if (!xIn.Read(uVersion) || !xIn.Read(uCount))
        return RefuseRagdollState(*this, "cut short");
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
    xRead.m_axObjects.resize(uCount);
    for (Object& rxObject : xRead.m_axObjects)
    {
        for (Tolva_Vector_3& rxVector : rxObject.axVectors)
            if (!xIn.Read(rxVector.x) || !xIn.Read(rxVector.y) || !xIn.Read(rxVector.z))
                return RefuseRagdollState(*this, "cut short");
        if (char const* szFault = RagdollObjectFault(rxObject))
            return RefuseRagdollState(*this, szFault);
    }
    *this = std::move(xRead);
    return true;
}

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
    rxRagdoll.UpdateBroadphaseAABB();
    rxRagdoll.UpdateAnimation();
    // The write-back places the animation on the root bone it last wrote,
    // here the new pose's: the animation stands on the restored bodies, as
    // the saved one stood on its own (an asleep ragdoll writes no more).
    if (rxRagdoll.m_pxAnimation && rxRagdoll.m_uNumBones > 0 && !(rxRagdoll.m_usFlags & Tolva_Physics_Ragdoll::usFLAG_ATTACHMENT))
        Tolva_Physics_Ragdoll_System::GetNeighbours().SetPositionAndOrientation(rxRagdoll.m_pxAnimation, rxRagdoll.m_pxBonePositions[0],
                                                                                rxRagdoll.m_pxBoneMatrices[0]);
    return true;
}
