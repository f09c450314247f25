/*
 * Turns a server container's state into the byte layouts its clients receive, and registers those
 * layouts field by field for replication. Each client update starts with the same eight index
 * bytes; the larger kinds add poses, given by the caller or collected through the root instance.
 * Registration goes from a message id to a struct, which creates a Tolva_NetMsg and passes it to
 * the struct's other RegisterFields overload. The create message fills a fixed header and a record
 * stream side by side, and Assemble joins them once FillIn has returned true.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container_Messages.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <cstddef>
#include <cstring>

namespace Tolva_Container_Messages_Local
{
namespace
{
constexpr float kfPositionThreshold = 0.0075f;
constexpr float kfOrientationThreshold = 0.0001f;

// PoseSource::Fill writes only the records it has poses for, so without this a reused message
// would still carry old ones.
void ResetPose(Tolva_Container_PhysicsParam& rxPose) { rxPose = Tolva_Container_PhysicsParam(); }

// Records of one kind through a fill pass: false when the stream refused
// one or there are more than the header's count byte holds.
template <class F>
bool FillCount(Tolva_Container_Create_Stream& rxStream, unsigned char& rucCount, char const* szKind, F const& fnFill)
{
    rxStream.ResetRecordCount();
    fnFill();
    unsigned int const uCount = rxStream.GetRecordCount();
    // The limit keeps the cast below from wrapping: 256 records would become a count of 0, and the
    // reader would take their bytes for the next kind.
    if (rxStream.WasRefused() || uCount > 255u)
    {
        Tolva_CommandConsole::Printf("Container create message: %s records do not fit (%u); not sent", szKind, uCount);
        return false;
    }
    rucCount = static_cast<unsigned char>(uCount);
    return true;
}
} // namespace
} // namespace Tolva_Container_Messages_Local

namespace CML = Tolva_Container_Messages_Local;

// ---------------------------------------------------------------- index bytes

void Tolva_Message_Container_ClientUpdate::FillInInputState(Tolva_Container_InputState const& rxState,
                                                            Tolva_ContainerStateMachine const* pxMachine)
{
    Tolva_Container_InputState_Index const xIndex(rxState, pxMachine);
    for (unsigned int u = 0; u < kuNumIndices; ++u)
    {
        // An index past a byte cannot travel; machines of more states are
        // refused at load, so this only guards a machine built in code.
        unsigned int const uIndex = u < rxState.GetCount() ? xIndex.GetIndex(u) : 0u;
        // Inputs past the count send 0, which reads as "off". State k travels as 2 + k, so k = 253
        // gives 255 and fits, while k = 254 gives 256 and is sent as 0.
        aucIndices[u] = static_cast<unsigned char>(uIndex <= 0xFFu ? uIndex : 0u);
    }
}

void Tolva_Message_Container_ClientUpdate::FillOutInputState(Tolva_Container_InputState& rxState, unsigned int uNumInputs,
                                                             Tolva_ContainerStateMachine const* pxMachine) const
{
    // The message has eight bytes whatever the real count, and an unused byte looks the same as an
    // input that is "off", so the count must come from the caller.
    rxState.Set(Tolva_Container_InputState_Index(uNumInputs, aucIndices, kuNumIndices), pxMachine);
}

// ---------------------------------------------------------------- poses

unsigned int Tolva_Message_Container_PoseSource::Fill(Tolva_Container_PhysicsParam* pxOut, unsigned int uCapacity) const
{
    // Answers 0 without touching pxOut, so callers that send the records anyway must reset them
    // first.
    if (!pxRoot || uCapacity == 0 || uNumStored == 0)
        return 0;
    if (uNumStored <= uCapacity)
    {
        Tolva_Container_PhysicsParamWriter xAll(pxOut, uCapacity, uLatestFrame, true, true);
        pxRoot->FillPhysicsParam(xAll);
        return uCapacity - xAll.GetCapacity();
    }
    // Too many poses take two passes, newest frame first. With 15 stored, 4 of them on
    // uLatestFrame, and a capacity of 12, the first pass writes 4, the second starts at pxOut + 4
    // with room for 8, and 3 older poses are left out.
    Tolva_Container_PhysicsParamWriter xNewest(pxOut, uCapacity, uLatestFrame, true, false);
    pxRoot->FillPhysicsParam(xNewest);
    unsigned int const uWritten = uCapacity - xNewest.GetCapacity();
    Tolva_Container_PhysicsParamWriter xRest(pxOut + uWritten, xNewest.GetCapacity(), uLatestFrame, false, true);
    pxRoot->FillPhysicsParam(xRest);
    return uCapacity - xRest.GetCapacity();
}

void Tolva_Message_Container_ClientUpdate_Extended1::FillIn(Tolva_Container_InputState const& rxState,
                                                            Tolva_ContainerStateMachine const* pxMachine,
                                                            Tolva_Message_Container_PoseSource const& rxPoses)
{
    xUpdate.FillInInputState(rxState, pxMachine);
    // This layout has no count, so an unfilled record can be told only by its reset id 0xFFFFFFFF.
    // The reset therefore has to come before Fill.
    CML::ResetPose(xPose);
    rxPoses.Fill(&xPose, 1);
}

void Tolva_Message_Container_ClientUpdate_PosOri::FillIn(Tolva_Container_InputState const& rxState, Tolva_ContainerStateMachine const* pxMachine,
                                                         Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation)
{
    xUpdate.FillInInputState(rxState, pxMachine);
    xPosition = rxPosition;
    xOrientation = rxOrientation;
}

void Tolva_Message_Container_ClientUpdate_Extended::FillIn(Tolva_Container_InputState const& rxState,
                                                           Tolva_ContainerStateMachine const* pxMachine,
                                                           Tolva_Message_Container_PoseSource const& rxPoses)
{
    xUpdate.FillInInputState(rxState, pxMachine);
    for (Tolva_Container_PhysicsParam& rxPose : axPoses)
        CML::ResetPose(rxPose);
    // With 5 poses stored the capacity is 5 and Fill needs a single pass; with 15 it is 12 and the
    // newest go first. A null root gives 0 whatever uNumStored says.
    uCount = rxPoses.Fill(axPoses, rxPoses.uNumStored < kuMaxPoses ? rxPoses.uNumStored : kuMaxPoses);
}

// ---------------------------------------------------------------- replicated fields

bool Tolva_Message_Container_ClientUpdate::RegisterFields(Tolva_NetMsg* pxNetMsg)
{
    // Offset 0 also holds for the larger structs because xUpdate is their first member. They call
    // this overload first and stop when it fails, so the null test here covers their use of
    // pxNetMsg too.
    return pxNetMsg && pxNetMsg->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT8, 0, 8, kuNumIndices, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
}

bool Tolva_Message_Container_ClientUpdate_Extended1::RegisterFields(Tolva_NetMsg* pxNetMsg)
{
    using M = Tolva_Message_Container_ClientUpdate_Extended1;
    // The offsets rely on the pose record being 12 bytes of position, 16 of quaternion and the id
    // at 28. With xPose at 8, the fields lie at 8, 20 and 36.
    return Tolva_Message_Container_ClientUpdate::RegisterFields(pxNetMsg) &&
           pxNetMsg->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, offsetof(M, xPose), 96, 1, TOLVA_NETMSG_THRESHOLD_DISTANCE,
                                   CML::kfPositionThreshold) &&
           pxNetMsg->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_QUAT, offsetof(M, xPose) + 12, 128, 1,
                                   TOLVA_NETMSG_THRESHOLD_DISTANCE, CML::kfOrientationThreshold) &&
           pxNetMsg->RegisterField(nullptr, TOLVA_NETMSG_FIELD_CONTAINER_ID, offsetof(M, xPose) + 28, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE,
                                   0.0f);
}

bool Tolva_Message_Container_ClientUpdate_Extended::RegisterFields(Tolva_NetMsg* pxNetMsg)
{
    using M = Tolva_Message_Container_ClientUpdate_Extended;
    // Four bits can express 0 to 15, enough while kuMaxPoses is 12.
    if (!Tolva_Message_Container_ClientUpdate::RegisterFields(pxNetMsg) ||
        !pxNetMsg->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, offsetof(M, uCount), 32, 4, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE))
        return false;
    for (unsigned int k = 0; k < kuMaxPoses; ++k)
    {
        // axPoses starts at 12, after the index bytes and uCount, so record 2 has its position at
        // 76, its quaternion at 88 and its id at 104.
        unsigned int const uAt = static_cast<unsigned int>(offsetof(M, axPoses)) + 32u * k;
        if (!pxNetMsg->RegisterField(nullptr, TOLVA_NETMSG_FIELD_OPTIONAL_POSITION, uAt, 96, 1, TOLVA_NETMSG_THRESHOLD_DISTANCE,
                                     CML::kfPositionThreshold) ||
            !pxNetMsg->RegisterField(nullptr, TOLVA_NETMSG_FIELD_OPTIONAL_QUAT, uAt + 12, 128, 1, TOLVA_NETMSG_THRESHOLD_DISTANCE,
                                     CML::kfOrientationThreshold) ||
            !pxNetMsg->RegisterField(nullptr, TOLVA_NETMSG_FIELD_CONTAINER_ID, uAt + 28, 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f))
            return false;
    }
    return true;
}

bool Tolva_Message_Container_ClientUpdate_PosOri::RegisterFields(Tolva_NetMsg* pxNetMsg)
{
    using M = Tolva_Message_Container_ClientUpdate_PosOri;
    return Tolva_Message_Container_ClientUpdate::RegisterFields(pxNetMsg) &&
           pxNetMsg->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, offsetof(M, xPosition), 96, 1,
                                   TOLVA_NETMSG_THRESHOLD_DISTANCE, CML::kfPositionThreshold) &&
           pxNetMsg->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_QUAT, offsetof(M, xOrientation), 128, 1,
                                   TOLVA_NETMSG_THRESHOLD_DISTANCE, CML::kfOrientationThreshold);
}

namespace Tolva_Container_Messages_Local
{
namespace
{
// ucFields is given by hand and has to match what M::RegisterFields adds, with the index array
// counted as eight. For Extended that is 8 + 1 + 12 * 3 = 45, so a new field in a layout needs its
// caller's number raised too.
template <class M>
bool RegisterType(unsigned short usMsgID, unsigned short usClassID, unsigned char ucFields)
{
    auto* const pxNetMsg = new Tolva_NetMsg(usMsgID, usClassID, ucFields, static_cast<unsigned short>(sizeof(M)));
    bool const bOk = M::RegisterFields(pxNetMsg);
    // Registration is closed even after a refused field; bOk alone carries that failure to the
    // caller.
    pxNetMsg->EndRegistration();
    return bOk;
}
} // namespace
} // namespace Tolva_Container_Messages_Local

bool Tolva_Message_Container_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    return CML::RegisterType<Tolva_Message_Container_ClientUpdate>(usMsgID, usClassID, 8);
}

bool Tolva_Message_Container_ClientUpdate_Extended1::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    return CML::RegisterType<Tolva_Message_Container_ClientUpdate_Extended1>(usMsgID, usClassID, 11);
}

bool Tolva_Message_Container_ClientUpdate_Extended::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    return CML::RegisterType<Tolva_Message_Container_ClientUpdate_Extended>(usMsgID, usClassID, 45);
}

bool Tolva_Message_Container_ClientUpdate_PosOri::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    return CML::RegisterType<Tolva_Message_Container_ClientUpdate_PosOri>(usMsgID, usClassID, 10);
}

bool Tolva_Container_MessageID::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    // Ids 169, 212 and 215 share the namespace but reach the default, so no Tolva_NetMsg is
    // created for them here.
    switch (usMsgID)
    {
    case kusClientUpdate: return Tolva_Message_Container_ClientUpdate::RegisterFields(usMsgID, usClassID);
    case kusExtended1: return Tolva_Message_Container_ClientUpdate_Extended1::RegisterFields(usMsgID, usClassID);
    case kusExtended: return Tolva_Message_Container_ClientUpdate_Extended::RegisterFields(usMsgID, usClassID);
    case kusPosOri: return Tolva_Message_Container_ClientUpdate_PosOri::RegisterFields(usMsgID, usClassID);
    default: return false;
    }
}

// ---------------------------------------------------------------- create

bool Tolva_Message_Container_Create::FillIn(Tolva_Container_Create_Stream& rxStream, Tolva_Message_Container_CreateSource const& rxSource)
{
    *this = Tolva_Message_Container_Create();
    // The header is back at its defaults here, so a kind of record that is not reached below keeps
    // a count of 0.
    uContainerHash = rxSource.uContainerHash;
    xPosition = rxSource.xPosition;
    xOrientation = rxSource.xOrientation;
    Tolva_BitPacker xPacker(&uPackedPlaneNormal, sizeof uPackedPlaneNormal);
    xPacker.PackUnitVector3(rxSource.xPlaneNormal, kuPlaneNormalBits);
    Tolva_Vector_3 const& rxN = rxSource.xPlaneNormal;
    Tolva_Vector_3 const& rxP = rxSource.xPlanePoint;
    // Projects the plane point on the normal: normal (0, -1, 0) and point (0, 3, 0) give -3.
    fPlaneDistance = rxN.x * rxP.x + rxN.y * rxP.y + rxN.z * rxP.z;
    // The mask keeps the kind inside bits 3 and 4: a cuboid gives 2 << 3 = 16, and shadows off
    // makes that 18.
    unsigned int const uVolume = rxSource.uVolumeKind & 3u;
    unsigned int uFlags = uVolume << kuVolumeShift;
    if (rxSource.bExternallyControlled)
        uFlags |= kuFlagExternallyControlled;
    if (rxSource.bShadowsDisabled)
        uFlags |= kuFlagShadowsDisabled;
    if (rxSource.bCascadedShadowsDisabled)
        uFlags |= kuFlagCascadedShadowsDisabled;
    ucFlags = static_cast<unsigned char>(uFlags);
    // The volume has no count byte, so the reader must look at the flags to know what comes before
    // the input hashes.
    if (uVolume == Tolva_Message_Container_CreateSource::kuVolumeCuboid)
        rxStream << rxSource.xVolumeBox << rxSource.xVolumeOrientation;
    else if (uVolume == Tolva_Message_Container_CreateSource::kuVolumePlane)
        rxStream << rxN << fPlaneDistance;
    ucNumInputs = static_cast<unsigned char>(rxSource.xInputState.GetCount());
    for (unsigned int u = 0; u < rxSource.xInputState.GetCount(); ++u)
        rxStream << rxSource.xInputState.GetHash(u);
    // Clamped rather than refused, unlike the record counts: 300 is sent as 255.
    ucNumPerPartValues = static_cast<unsigned char>(rxSource.uPerPartValues > 255u ? 255u : rxSource.uPerPartValues);
    Tolva_ServerContainerInstance const* const pxRoot = rxSource.pxRoot;
    // Without a root there are no records to write, and the game-data callback is skipped as well.
    if (!pxRoot)
        return !rxStream.WasRefused();
    // The order of these calls is the order of the stream, and && stops at the first kind that
    // does not fit.
    bool bOk = CML::FillCount(rxStream, ucNumPhysicsParams, "physics", [&] { pxRoot->FillPhysicsParam(rxStream); }) &&
               CML::FillCount(rxStream, ucNumFloatParams, "float", [&] { pxRoot->FillFloatParam(rxStream); }) &&
               CML::FillCount(rxStream, ucNumSharedMeshes, "shared-mesh", [&] { pxRoot->FillSharedMeshCachedData(rxStream); });
    // No header field gives the length of this block, so the receiver must read exactly what the
    // callback wrote to find the override records.
    if (bOk && rxSource.pfnWriteGameData)
        rxSource.pfnWriteGameData(rxStream, rxSource.pGameDataContext);
    bOk = bOk && CML::FillCount(rxStream, ucNumOverrides, "override", [&] { pxRoot->FillOverrideStates(rxStream); }) &&
          CML::FillCount(rxStream, ucNumForcedOff, "forced-off", [&] { pxRoot->FillForcedOffInstanceParam(rxStream); });
    // On false the header and the stream may be partly filled and must not be assembled.
    return bOk && !rxStream.WasRefused() && rxStream.HasRoomToWrite(0);
}

void Tolva_Message_Container_Create::Assemble(Tolva_Message_Container_Create const& rxHeader, Tolva_Container_Create_Stream const& rxStream,
                                              std::vector<unsigned char>& rxPayload)
{
    rxPayload.resize(kuHeaderSize + rxStream.GetPosition());
    // The struct's memory is the wire layout, so reordering its members changes the message.
    std::memcpy(rxPayload.data(), &rxHeader, kuHeaderSize);
    if (rxStream.GetPosition() > 0)
        std::memcpy(rxPayload.data() + kuHeaderSize, rxStream.GetBuffer(), rxStream.GetPosition());
}
