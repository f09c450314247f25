/*
 * Packs six one-bit flags into usBits and describes uValue and usBits to a message type. The
 * overload that takes an identifier builds that type, hands it to the other overload to add both
 * fields, and only then ends registration.
 */
#include "Project/Tamber4/Game/Independent/Player/ZT_PlayerLoadout_Confirm.h"

#include "Tolva/Independent/Network/Tolva_NetMsg.h"

void ZT_PlayerLoadout_Confirm::SetItemOverride(unsigned int uIndex, unsigned int uOverride)
{
    if (uIndex >= kuNumItemOverrides)
        return;
    // Index 5 gives 1u << 8, or 0x100, the highest of the nine registered bits. Bits 0 to 2 are
    // never touched here.
    unsigned short const usMask = static_cast<unsigned short>(1u << (uIndex + kuFirstOverrideBit));
    // Only the low bit of uOverride counts, so 2 clears the flag and 3 sets it.
    usBits = static_cast<unsigned short>((uOverride & 1u) ? (usBits | usMask) : (usBits & ~usMask));
}

unsigned int ZT_PlayerLoadout_Confirm::GetItemOverride(unsigned int uIndex) const
{
    return uIndex < kuNumItemOverrides ? (usBits >> (uIndex + kuFirstOverrideBit)) & 1u : 0u;
}

bool ZT_PlayerLoadout_Confirm::RegisterFields(Tolva_NetMsg& rxMessage)
{
    bool bOk = rxMessage.RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(ZT_PlayerLoadout_Confirm, uValue), 32, 1,
                                       TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    bOk &= rxMessage.RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, offsetof(ZT_PlayerLoadout_Confirm, usBits), 16,
                                               kuBitfieldBits, 0, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, nullptr);
    return bOk;
}

bool ZT_PlayerLoadout_Confirm::RegisterFields(unsigned short usMsgID, unsigned short usSecond)
{
    if (usMsgID != kusMsgID)
        return false;
    // The type table owns the type from here.
    Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usSecond, 2, sizeof(ZT_PlayerLoadout_Confirm));
    RegisterFields(*pxType);
    pxType->EndRegistration();
    return true;
}
