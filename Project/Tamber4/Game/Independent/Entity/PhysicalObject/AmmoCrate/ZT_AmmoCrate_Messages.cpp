/*
 * Packs and unpacks the crate's messages by fixed byte offsets, so a Write and its Read must
 * change together. Each Write clears the buffer it is given, so one vector can serve several
 * messages. Each Read does its length checks before it assigns a member, and it ignores bytes
 * beyond the layout.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_AmmoCrate_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PayloadBytes.h"

using ZT_PayloadBytes::Get;
using ZT_PayloadBytes::Put;

void ZT_AmmoCrate_SearchState::Write(std::vector<unsigned char>& raucOut) const
{
    raucOut.clear();
    Put(raucOut, uActorGuid);
    raucOut.push_back(bSearched ? 1 : 0);
    // These zeros fill bytes 5 to 7, so the two floats land at offsets 8 and 12, where Read looks
    // for them.
    raucOut.insert(raucOut.end(), 3, 0);
    Put(raucOut, fSearchProgress);
    Put(raucOut, fLastRevealTime);
}

bool ZT_AmmoCrate_SearchState::Read(void const* pData, unsigned int uBytes)
{
    if (!pData || uBytes < kuBytes)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    uActorGuid = Get<unsigned int>(puc, 0);
    bSearched = puc[4] != 0;
    fSearchProgress = Get<float>(puc, 8);
    fLastRevealTime = Get<float>(puc, 12);
    return true;
}

void ZT_AmmoCrate_TakeItem::Write(std::vector<unsigned char>& raucOut) const
{
    raucOut.clear();
    Put(raucOut, uItemHash);
    raucOut.push_back(bCollectible ? 1 : 0);
}

bool ZT_AmmoCrate_TakeItem::Read(void const* pData, unsigned int uBytes)
{
    if (!pData || uBytes < kuBytes)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    uItemHash = Get<unsigned int>(puc, 0);
    bCollectible = puc[4] != 0;
    return true;
}

void ZT_AmmoCrate_RollRequest::Write(std::vector<unsigned char>& raucOut) const
{
    raucOut.clear();
    Put(raucOut, uActorGuid);
    Put(raucOut, uB);
    Put(raucOut, fA);
    Put(raucOut, fC);
}

bool ZT_AmmoCrate_RollRequest::Read(void const* pData, unsigned int uBytes)
{
    if (!pData || uBytes < kuBytes)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    uActorGuid = Get<unsigned int>(puc, 0);
    uB = Get<unsigned int>(puc, 4);
    fA = Get<float>(puc, 8);
    fC = Get<float>(puc, 12);
    return true;
}

void ZT_AmmoCrate_Contents::Write(std::vector<unsigned char>& raucOut) const
{
    raucOut.clear();
    raucOut.push_back(bReceived ? 1 : 0);
    unsigned int uCount = 0;
    // The count goes ahead of the entries, so it needs its own pass. With 22 entries, one of them
    // taken, 21 qualify and the count stops at 20; the second loop then writes the first 20 and
    // skips the rest. Taken entries leave no gap, so an entry's index can differ after a round
    // trip.
    for (ZT_AmmoCrate_Entry const& rxEntry : axEntries)
        if (rxEntry.uItemHash != 0 && uCount < kuMaxEntries)
            ++uCount;
    Put(raucOut, uCount);
    unsigned int uWritten = 0;
    for (ZT_AmmoCrate_Entry const& rxEntry : axEntries)
    {
        if (rxEntry.uItemHash == 0 || uWritten == uCount)
            continue;
        Put(raucOut, rxEntry.uItemHash);
        Put(raucOut, rxEntry.fRevealTime);
        Put(raucOut, rxEntry.uQuantity);
        ++uWritten;
    }
}

bool ZT_AmmoCrate_Contents::Read(void const* pData, unsigned int uBytes)
{
    if (!pData || uBytes < kuHeadBytes)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    unsigned int const uCount = Get<unsigned int>(puc, 1);
    // The limit on the count is tested first, so the product is at most 240 and cannot wrap; the
    // head check above keeps the subtraction from going below zero. Two entries need 24 bytes
    // after the head, 29 in all.
    if (uCount > kuMaxEntries || uCount * kuEntryBytes > uBytes - kuHeadBytes)
        return false;
    bReceived = puc[0] != 0;
    axEntries.resize(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Entry 1 starts at 5 + 12 = 17, with its hash at 17, its reveal time at 21 and its
        // quantity at 25.
        unsigned int const uAt = kuHeadBytes + u * kuEntryBytes;
        axEntries[u] = {Get<unsigned int>(puc, uAt), Get<float>(puc, uAt + 4), Get<unsigned int>(puc, uAt + 8)};
    }
    return true;
}
