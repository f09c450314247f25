#pragma once
// ZT_PlayerLoadout_Confirm: the replicated form of a loadout confirmation
// (message 0x80CA): a 32-bit value and a 9-bit field in a 16-bit word whose
// bits 3 to 8 are six item-override flags (override i in bit i + 3).
//
// The loadout confirmation itself travels as a chunk stream
// (ZT_Player::SendLoadoutConfirmMessage); nothing registers this type at
// start-up.
//
//   ZT_PlayerLoadout_Confirm xConfirm;
//   xConfirm.SetItemOverride(2, 1);   // bit 5
//
// Threads: main thread.
#include <cstddef>

class Tolva_NetMsg;

struct ZT_PlayerLoadout_Confirm
{
    static constexpr unsigned short kusMsgID = 0x80CA;
    static constexpr unsigned int kuNumItemOverrides = 6;
    static constexpr unsigned int kuFirstOverrideBit = 3;
    static constexpr unsigned int kuBitfieldBits = 9;

    unsigned int uValue = 0;
    unsigned short usBits = 0;

    // Indices 0 to 5 take the value's low bit; others change nothing.
    void SetItemOverride(unsigned int uIndex, unsigned int uValue);
    // 0 for an index above 5.
    unsigned int GetItemOverride(unsigned int uIndex) const;

    // The two replicated fields, in order.
    static bool RegisterFields(Tolva_NetMsg& rxMessage);
    // For 0x80CA makes and registers the replicated type (the second value
    // its classification) and answers true; false for any other identifier.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usSecond);
};
