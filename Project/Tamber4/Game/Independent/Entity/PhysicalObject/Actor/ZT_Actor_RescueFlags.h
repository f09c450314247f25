#pragma once
// ZT_Actor_RescueFlags: what the rescue manager marks on each half of an
// actor while he takes part in a rescue (four one-byte flags, the partner
// and the pickup side). Only the rescue manager writes them; cleared flags
// are all four false, partner 999 and side 2.

struct ZT_Actor_RescueFlags
{
    static constexpr unsigned int kuNoPartner = 999;
    static constexpr int kiNoSide = 2;

    bool bIsRescuer = false;
    bool bIsWounded = false;
    bool bInCarry = false; // in a carry sequence
    bool bInDrop = false;  // in a drop sequence
    unsigned int uPartnerGuid = kuNoPartner;
    int iPickupSide = kiNoSide; // 0 left, 1 right, 2 none

    bool operator==(ZT_Actor_RescueFlags const&) const = default;
};
