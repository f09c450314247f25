/*
 * Moves a flock's state and its landing spots between the entities and fixed byte layouts. On the
 * sending side a message is filled from the server flock or from lists and then copied out by
 * Write; on the receiving side Read checks the size before it copies anything in, and the values
 * then go on to the client flock or to the caller's lists. Values are copied in the machine's own
 * byte order, with no conversion. The offsets in Write, Read and RegisterFields describe the same
 * bytes and have to change together.
 */
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_Messages.h"

#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <algorithm>
#include <cstring>

void ZT_Message_Flock_ClientUpdate::FillInFlock(ZT_ServerEntity_Flock const& rxFlock)
{
    iState = rxFlock.GetFlockState();
    xCentre = rxFlock.GetCentre();
}

void ZT_Message_Flock_ClientUpdate::FillOutFlock(ZT_ClientEntity_Flock& rxFlock) const { rxFlock.SetTarget(iState, xCentre); }

// pBytes needs room for kuBytes: the state takes bytes 0 to 3 and the centre 4 to 15.
void ZT_Message_Flock_ClientUpdate::Write(void* pBytes) const
{
    auto* const pucBytes = static_cast<unsigned char*>(pBytes);
    std::memcpy(pucBytes, &iState, 4);
    std::memcpy(pucBytes + 4, &xCentre, 12);
}

bool ZT_Message_Flock_ClientUpdate::Read(void const* pBytes, unsigned int uBytes)
{
    // A null payload is handled as an empty one and printed as 0 bytes. A longer payload is
    // accepted and its tail ignored.
    if (!pBytes || uBytes < kuBytes)
    {
        Tolva_CommandConsole::Printf("Flock: update of %u bytes is shorter than %u; ignored\n", pBytes ? uBytes : 0u, kuBytes);
        return false;
    }
    auto const* const pucBytes = static_cast<unsigned char const*>(pBytes);
    std::memcpy(&iState, pucBytes, 4);
    std::memcpy(&xCentre, pucBytes + 4, 12);
    return true;
}

bool ZT_Message_Flock_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    if (usMsgID != ZT_FlockData::kusMsgClientUpdate)
        return false;
    Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usClassID, 2, kuBytes);
    // The two fields repeat the layout of Write: 32 bits at offset 0, then 96 bits, three floats,
    // at offset 4. Together they make the 16 bytes of kuBytes.
    bool bOk = pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT32, 0, 32, 3, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE);
    // The &= does not short-circuit, so this field is registered even if the first one failed, and
    // the result still reports the failure.
    bOk &= pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_VECTOR3, 4, 96, 1, TOLVA_NETMSG_THRESHOLD_DISTANCE, 0.0001f);
    pxType->EndRegistration();
    return bOk;
}

void ZT_Message_Flock_BirdsLandingLocations::SetLocations(std::vector<Tolva_Vector_3> const& rxPositions,
                                                          std::vector<Tolva_Quat> const& rxOrientations)
{
    uCount = static_cast<unsigned int>(std::min<size_t>({rxPositions.size(), rxOrientations.size(), ZT_FlockData::kuMaxBirds}));
    // Runs over all the slots, not just the used ones, because Write sends the whole arrays. Spare
    // slots get a default position and the identity rotation instead of values from an earlier
    // call.
    for (unsigned int u = 0; u < ZT_FlockData::kuMaxBirds; ++u)
    {
        axPositions[u] = u < uCount ? rxPositions[u] : Tolva_Vector_3();
        axOrientations[u] = u < uCount ? rxOrientations[u] : Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void ZT_Message_Flock_BirdsLandingLocations::GetLocations(std::vector<Tolva_Vector_3>& rxPositions,
                                                          std::vector<Tolva_Matrix_3x3>& rxOrientations) const
{
    for (unsigned int u = 0; u < uCount && u < ZT_FlockData::kuMaxBirds; ++u)
    {
        // The caller has to reserve both lists first: a list with no spare capacity takes nothing,
        // and the lists never reallocate here. Two empty lists of capacity 2 get the first 2 spots
        // of a message of 4.
        if (rxPositions.size() >= rxPositions.capacity() || rxOrientations.size() >= rxOrientations.capacity())
            return;
        Tolva_Matrix_3x3 xMatrix;
        // Normalised first, since Read takes the quaternion as it comes and a length other than 1
        // would put scale into the matrix.
        axOrientations[u].GetNormalised().ToMatrix(xMatrix);
        rxPositions.push_back(axPositions[u]);
        rxOrientations.push_back(xMatrix);
    }
}

// Writes 116 bytes whatever uCount is: 4 for the count, 4 x 12 = 48 for the positions up to offset
// 52, and 4 x 16 = 64 for the orientations.
void ZT_Message_Flock_BirdsLandingLocations::Write(void* pBytes) const
{
    auto* const pucBytes = static_cast<unsigned char*>(pBytes);
    std::memcpy(pucBytes, &uCount, 4);
    std::memcpy(pucBytes + kuPositionsOffset, axPositions, sizeof axPositions);
    std::memcpy(pucBytes + kuOrientationsOffset, axOrientations, sizeof axOrientations);
}

bool ZT_Message_Flock_BirdsLandingLocations::Read(void const* pBytes, unsigned int uBytes)
{
    if (!pBytes || uBytes < kuBytes)
    {
        Tolva_CommandConsole::Printf("Flock: landing spots of %u bytes are shorter than %u; ignored\n", pBytes ? uBytes : 0u, kuBytes);
        return false;
    }
    auto const* const pucBytes = static_cast<unsigned char const*>(pBytes);
    // Held in a local until it has passed the limit, so that a refused payload leaves the message
    // unchanged.
    unsigned int uRead = 0;
    std::memcpy(&uRead, pucBytes, 4);
    if (uRead > ZT_FlockData::kuMaxBirds)
    {
        Tolva_CommandConsole::Printf("Flock: %u landing spots are more than %u; ignored\n", uRead, ZT_FlockData::kuMaxBirds);
        return false;
    }
    uCount = uRead;
    std::memcpy(axPositions, pucBytes + kuPositionsOffset, sizeof axPositions);
    std::memcpy(axOrientations, pucBytes + kuOrientationsOffset, sizeof axOrientations);
    return true;
}
