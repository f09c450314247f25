// The update hold of joining clients: an update package for a machine whose
// players are still being sent their create messages loses the entries of
// the entities the machine has not been created yet (their creates, when
// they go, carry the state those entries held).
#include "Tolva/Independent/Network/Tolva_Network_CreateHold.h"

#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_UpdateData.h"

namespace Tolva_Network_CreateHold_Local
{
namespace
{
// Copies uBits bits from one to the other (or, without a packer, skips them).
void CopyBits(Tolva_BitUnpacker& rxFrom, Tolva_BitPacker* pxTo, unsigned int uBits)
{
    while (uBits)
    {
        unsigned int const uChunk = uBits < 32u ? uBits : 32u;
        unsigned int const uValue = rxFrom.Unpack(uChunk);
        if (pxTo)
            pxTo->Pack(uValue, uChunk);
        uBits -= uChunk;
    }
}

// Whether the summaries cover the package's entries back to back from the
// count byte on (a package the summaries stopped inside is not understood).
bool EntriesAreWhole(Tolva_NetMsg_EntrySummary const* pxEntries, unsigned int uCount, unsigned int uPackageBits)
{
    unsigned int uNext = 8;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        if (pxEntries[i].uBitPosition != uNext || pxEntries[i].uBits == 0)
            return false;
        uNext += pxEntries[i].uBits;
    }
    return uNext <= uPackageBits;
}
} // namespace
} // namespace Tolva_Network_CreateHold_Local

Tolva_Network_CreateHold::Package Tolva_Network_CreateHold::HoldBackUncreatedEntries(Tolva_Message const& rxPackage,
                                                                                     int iMachine, unsigned char* pucOut,
                                                                                     unsigned int uCapacity, unsigned int& ruBytes)
{
    using namespace Tolva_Network_CreateHold_Local;
    ruBytes = 0;
    if (Tolva_Network::GetNumClientsAwaitingCreateMessages() == 0 && Tolva_Network::GetNumClientsReceivingCreateMessages() == 0)
        return Package::kSendAsItIs;
    unsigned char const* const pucIn = static_cast<unsigned char const*>(rxPackage.pData);
    if (rxPackage.usMsgID != Tolva_Network::kusMsgUpdatePackage || !pucIn || rxPackage.uDataSize == 0 || rxPackage.uDataSize > uCapacity ||
        !pucOut)
        return Package::kSendAsItIs;
    Tolva_NetMsg_EntrySummary axEntries[Tolva_NetMsg_UpdateData::kuMaxEntries];
    unsigned int const uCount = Tolva_NetMsg_System::GetMessageSummaries(pucIn, rxPackage.uDataSize,
                                                                         Tolva_NetMsg_UpdateData::kuMaxEntries, axEntries);
    if (uCount == 0 || uCount > Tolva_NetMsg_UpdateData::kuMaxEntries || !EntriesAreWhole(axEntries, uCount, rxPackage.uDataSize * 8u))
        return Package::kSendAsItIs;
    bool abHeld[Tolva_NetMsg_UpdateData::kuMaxEntries] = {};
    unsigned int uHeld = 0;
    unsigned int uKeptUpdates = 0;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        if (axEntries[i].bTimeOffset)
            continue;
        abHeld[i] = IsEntityCreatePendingOnMachine(iMachine, axEntries[i].uGuid);
        uHeld += abHeld[i] ? 1u : 0u;
        uKeptUpdates += abHeld[i] ? 0u : 1u;
    }
    if (uHeld == 0)
        return Package::kSendAsItIs;
    if (uKeptUpdates == 0)
        return Package::kSendNothing;
    Tolva_BitUnpacker xFrom(pucIn, rxPackage.uDataSize);
    Tolva_BitPacker xTo(pucOut, uCapacity);
    CopyBits(xFrom, nullptr, 8);
    xTo.Pack(0, 8);
    for (unsigned int i = 0; i < uCount; ++i)
        CopyBits(xFrom, abHeld[i] ? nullptr : &xTo, axEntries[i].uBits);
    xTo.SetByte(0, static_cast<unsigned char>(uCount - uHeld));
    if (xTo.HasOverflowed())
        return Package::kSendAsItIs;
    ruBytes = xTo.GetBytesUsed();
    return Package::kSendKept;
}
