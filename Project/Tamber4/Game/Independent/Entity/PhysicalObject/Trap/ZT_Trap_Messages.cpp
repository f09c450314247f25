/*
 * Turns the trap's placement and defuse messages into payload bytes and back, and describes the
 * trap's client update to the network layer. Each reader checks the pointer and size before
 * touching a byte; a refusal prints a console line, returns false and leaves the output as it was.
 * The writers clear the whole buffer first, so unused bytes go out as zero. Readers and writers
 * share fixed byte offsets, so a change to one side needs the same change on the other.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PayloadBytes.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <cstring>

namespace ZT_Trap_Messages_Local
{
namespace
{
using ZT_PayloadBytes::Get;

Tolva_Vector_3 GetVector(unsigned char const* puc, unsigned int uAt)
{
    return Tolva_Vector_3(Get<float>(puc, uAt), Get<float>(puc, uAt + 4), Get<float>(puc, uAt + 8));
}

Tolva_Quat GetQuat(unsigned char const* puc, unsigned int uAt)
{
    return Tolva_Quat(Get<float>(puc, uAt), Get<float>(puc, uAt + 4), Get<float>(puc, uAt + 8), Get<float>(puc, uAt + 12));
}

// A rotation worth the name: finite and of some length (then made unit).
bool Normalised(Tolva_Quat& rxQuat)
{
    // Components so large that their squares overflow make no rotation either.
    float const fLengthSqd = rxQuat.MagnitudeSqd();
    // The limit on the squared length stands for a length of about 1e-6; anything shorter has no
    // dependable direction to normalise. A quaternion (0, 0, 0, 2) passes and becomes (0, 0, 0,
    // 1).
    if (!Tolva_IsFinite(rxQuat) || !Tolva_IsFinite(fLengthSqd) || !(fLengthSqd > 1e-12f))
        return false;
    rxQuat.Normalise();
    return true;
}

template <class T>
void Put(unsigned char* puc, unsigned int uAt, T const& xValue)
{
    // Copying bytes works at any offset, whatever alignment T would need.
    std::memcpy(puc + uAt, &xValue, sizeof(T));
}

void PutQuat(unsigned char* puc, unsigned int uAt, Tolva_Quat const& xQuat)
{
    // The components are named one by one, so the order on the wire matches GetQuat and does not
    // hang on how Tolva_Quat stores them.
    float const af[4] = {xQuat.x, xQuat.y, xQuat.z, xQuat.w};
    std::memcpy(puc + uAt, af, sizeof af);
}

void PutVector(unsigned char* puc, unsigned int uAt, Tolva_Vector_3 const& xVector)
{
    float const af[3] = {xVector.x, xVector.y, xVector.z};
    std::memcpy(puc + uAt, af, sizeof af);
}
} // namespace
} // namespace ZT_Trap_Messages_Local

bool ZT_Message_CreateTrap::Read(unsigned char const* puc, unsigned int uSize, unsigned int uSender, ZT_Message_CreateTrap& rxOut)
{
    using namespace ZT_Trap_Messages_Local;
    // A placement must have exactly kuBytes, whereas the defuse readers accept longer messages and
    // ignore the rest.
    if (!puc || uSize != kuBytes)
    {
        Tolva_CommandConsole::Printf("Trap placement from %u refused: %u bytes, not %u\n", uSender, puc ? uSize : 0u, kuBytes);
        return false;
    }
    // Decoded into a local first, so rxOut changes only once the whole placement has passed.
    ZT_Message_CreateTrap xIn;
    xIn.xPosition = GetVector(puc, 0);
    xIn.xOrientation = GetQuat(puc, 12);
    xIn.uBlueprintHash = Get<unsigned int>(puc, 28);
    xIn.xWireEndPosition = GetVector(puc, 32);
    xIn.xWireEndOrientation = GetQuat(puc, 44);
    xIn.bChained = puc[60] != 0;
    // The flag takes byte 60 alone and the partner guid starts at 64; bytes 61 to 63 are not read.
    xIn.uChainedPartnerGuid = Get<unsigned int>(puc, 64);
    // Normalised also changes its argument, so this test is what makes both rotations unit length
    // before they are copied out.
    if (!Tolva_IsFinite(xIn.xPosition) || !Tolva_IsFinite(xIn.xWireEndPosition) || !Normalised(xIn.xOrientation) ||
        !Normalised(xIn.xWireEndOrientation))
    {
        Tolva_CommandConsole::Printf("Trap placement from %u refused: a position or rotation is not usable\n", uSender);
        return false;
    }
    rxOut = xIn;
    return true;
}

void ZT_Message_CreateTrap::Write(unsigned char (&aucOut)[kuBytes]) const
{
    using namespace ZT_Trap_Messages_Local;
    // No field covers bytes 61 to 63; without this they would carry whatever the caller's array
    // held.
    std::memset(aucOut, 0, kuBytes);
    PutVector(aucOut, 0, xPosition);
    PutQuat(aucOut, 12, xOrientation);
    Put(aucOut, 28, uBlueprintHash);
    PutVector(aucOut, 32, xWireEndPosition);
    PutQuat(aucOut, 44, xWireEndOrientation);
    aucOut[60] = bChained ? 1 : 0;
    Put(aucOut, 64, uChainedPartnerGuid);
}

bool ZT_Message_DefuseTrap::Read(unsigned char const* puc, unsigned int uSize, unsigned int uTrap, ZT_Message_DefuseTrap& rxOut)
{
    if (!puc || uSize < kuBytes)
    {
        Tolva_CommandConsole::Printf("Trap %u: defuse message of %u bytes refused (needs %u)\n", uTrap, puc ? uSize : 0u, kuBytes);
        return false;
    }
    rxOut.uWord0 = ZT_PayloadBytes::Get<unsigned int>(puc, 0);
    rxOut.uWord1 = ZT_PayloadBytes::Get<unsigned int>(puc, 4);
    rxOut.bFlag = puc[8] != 0;
    return true;
}

bool ZT_Message_DefuseTrap::ReadActor(unsigned char const* puc, unsigned int uSize, unsigned int uTrap, ZT_Message_DefuseTrap& rxOut)
{
    // Four bytes are enough for the guid. uWord1 and bFlag keep the values rxOut had before.
    if (!puc || uSize < 4)
    {
        Tolva_CommandConsole::Printf("Trap %u: removal message of %u bytes refused (needs 4)\n", uTrap, puc ? uSize : 0u);
        return false;
    }
    rxOut.uWord0 = ZT_PayloadBytes::Get<unsigned int>(puc, 0);
    return true;
}

void ZT_Message_DefuseTrap::Write(unsigned char (&aucOut)[kuBytes]) const
{
    std::memset(aucOut, 0, kuBytes);
    ZT_Trap_Messages_Local::Put(aucOut, 0, uWord0);
    ZT_Trap_Messages_Local::Put(aucOut, 4, uWord1);
    aucOut[8] = bFlag ? 1 : 0;
}

void ZT_Message_TrapClientUpdate::FillMine(ZT_ServerEntity_Trap const* pxTrap)
{
    // The part shared with other physical objects is filled first, then the two trap flags as 0 or
    // 1.
    xPhysical.FillPhysical(pxTrap);
    ucLaunched = pxTrap->IsLaunched() ? 1 : 0;
    ucChained = pxTrap->IsChained() ? 1 : 0;
}

bool ZT_Message_TrapClientUpdate::RegisterFields(Tolva_NetMsg* pxType)
{
    using M = ZT_Message_TrapClientUpdate;
    constexpr Tolva_NetMsg_ThresholdType kxAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    // The base message's fields are registered before the trap's own two, whose offsets are taken
    // within the whole derived message.
    Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(pxType);
    return pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_INT8, offsetof(M, ucLaunched), 8, 1, kxAny, 0.0f) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_INT8, offsetof(M, ucChained), 8, 1, kxAny, 0.0f);
}

bool ZT_Message_TrapClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usSubID)
{
    // Another message id is turned down before anything is allocated.
    if (usMsgID != Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID)
        return false;
    Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usSubID, kuFieldCount, sizeof(ZT_Message_TrapClientUpdate));
    RegisterFields(pxType);
    pxType->EndRegistration();
    return true;
}
