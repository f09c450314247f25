// Score nodes: the server's list of open attacks, the records that fill a
// node without neighbours, and the 0x80D8 payload a node travels as.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_StatTracker_ScoreNodes_Local
{
namespace
{
constexpr unsigned int kuShotMask = 0x00FFFFFFu;
constexpr uint32_t kuVictimStanceNotSet = 1u << 28;
constexpr size_t kuMaxVectorCount = 255;

Tolva_Collection_LinkedList<ZT_StatTracker::ScoreNode>& Nodes()
{
    // Built on the first call, so the list is ready however early another file's code asks for it;
    // the functions below all reach the nodes through here.
    static Tolva_Collection_LinkedList<ZT_StatTracker::ScoreNode> s_xNodes;
    return s_xNodes;
}

// A saturating two-bit counter at uShift of a word.
template <class T>
T CountUpTwoBits(T xWord, unsigned int uShift)
{
    // At shift 14, 0x4001 holds a count of 1 and becomes 0x8001, with the other bits kept. A count
    // of 3 returns early: one more would be 4, which no longer fits the field, and 0xC000 in a u16
    // would fall back to 0.
    unsigned int const uCount = (static_cast<unsigned int>(xWord) >> uShift) & 3u;
    if (uCount >= 3u)
        return xWord;
    return static_cast<T>((xWord & ~(3u << uShift)) | ((uCount + 1u) << uShift));
}

// -- Writing ------------------------------------------------------------------
template <class TKey>
void WriteVector(Tolva_Chunk_Stream& rxStream, ZT_ScoreNodeVector<TKey> const& raxVector)
{
    // The count byte and the number of pairs must agree. Uncapped, 256 entries would announce 0,
    // and the reader would take the pairs for the fields that follow.
    size_t const uCount = raxVector.size() < kuMaxVectorCount ? raxVector.size() : kuMaxVectorCount;
    rxStream << static_cast<uint8_t>(uCount);
    // A wider key loses its upper bytes here: category 0x1234 travels as 0x34. Categories that
    // share a low byte stay separate entries, since neither side merges them.
    for (size_t i = 0; i < uCount; ++i)
        rxStream << static_cast<uint8_t>(raxVector[i].first) << raxVector[i].second;
}

// The stream carries no tags or lengths for these fields, so the order here must match
// ReadKillSection step for step. It is not the record's declaration order: hit locations are
// declared last but go out straight after the enemy types.
void WriteKillSection(Tolva_Chunk_Stream& rxStream, ZT_StatTracker_AttackRecord const& rxNode)
{
    if (rxNode.m_usFlags & ZT_AttackFlags::kuMelee)
        rxStream << rxNode.m_ucMeleeType;
    rxStream << rxNode.m_ucDirectKills << rxNode.m_ucExplosiveKills;
    rxStream << rxNode.m_uShotFlagsA << rxNode.m_uShotFlagsB << rxNode.m_uNotableVictim;
    rxStream << rxNode.m_fTotalDistance;
    WriteVector(rxStream, rxNode.m_axEnemyTypes);
    if (rxNode.m_ucKills)
        WriteVector(rxStream, rxNode.m_axHitLocations);
    if (rxNode.m_ucVehiclesDestroyed)
        WriteVector(rxStream, rxNode.m_axVehicleTypes);
    WriteVector(rxStream, rxNode.m_axItemCategories);
}

// -- Reading ------------------------------------------------------------------
// Each read moves the whole value or nothing; the first failure sticks.
struct Reader
{
    Tolva_Chunk_Stream& m_rxStream;
    // Once false, the && in the call operator skips further reads and their targets keep the
    // values they had. Callers can therefore chain reads and test this once at the end.
    bool m_bOk = true;

    template <class T>
    void operator()(T& rxValue)
    {
        m_bOk = m_bOk && m_rxStream.ReadWhole(rxValue);
    }

    template <class TKey>
    void Vector(ZT_ScoreNodeVector<TKey>& raxVector)
    {
        // Starts at 0 so that a failed count read leaves the loop nothing to do.
        uint8_t ucCount = 0;
        (*this)(ucCount);
        for (unsigned int i = 0; m_bOk && i < ucCount; ++i)
        {
            uint8_t ucKey = 0;
            uint8_t ucValue = 0;
            (*this)(ucKey);
            (*this)(ucValue);
            // A pair cut in half is dropped, but complete pairs before it stay in the vector, so
            // the caller must go by m_bOk and not by the vector's contents.
            if (m_bOk)
                raxVector.emplace_back(static_cast<TKey>(ucKey), ucValue);
        }
    }
};

// Negative and not-a-number distances read as 0.
float SanitisedDistance(float fDistance)
{
    // Not-a-number compares false with everything, so the sign test alone would let it through.
    return std::isnan(fDistance) || fDistance < 0.0f ? 0.0f : fDistance;
}

// Relies on the flags and both kill counts already being in the message, because they decide which
// optional parts are read.
void ReadKillSection(Reader& rxRead, ZT_Message_ApplyAttackScore& rxMessage)
{
    if (rxMessage.m_usFlags & ZT_AttackFlags::kuMelee)
        rxRead(rxMessage.m_ucMeleeType);
    rxRead(rxMessage.m_ucDirectKills);
    rxRead(rxMessage.m_ucExplosiveKills);
    rxRead(rxMessage.m_uShotFlagsA);
    rxRead(rxMessage.m_uShotFlagsB);
    rxRead(rxMessage.m_uNotableVictim);
    rxRead(rxMessage.m_fTotalDistance);
    rxMessage.m_fTotalDistance = SanitisedDistance(rxMessage.m_fTotalDistance);
    rxRead.Vector(rxMessage.m_axEnemyTypes);
    if (rxMessage.m_ucKills)
        rxRead.Vector(rxMessage.m_axHitLocations);
    if (rxMessage.m_ucVehiclesDestroyed)
        rxRead.Vector(rxMessage.m_axVehicleTypes);
    rxRead.Vector(rxMessage.m_axItemCategories);
}
} // namespace
} // namespace ZT_StatTracker_ScoreNodes_Local

// A linear search in which the oldest match wins. 0x05001234 finds a node stored as 0x00001234:
// the exclusive-or leaves 0x05000000, which the mask clears. The result points into the list, so
// it must not be kept once the node may be removed.
ZT_StatTracker::ScoreNode* ZT_StatTracker::FindScoreNode(unsigned int uShot)
{
    using namespace ZT_StatTracker_ScoreNodes_Local;
    for (ScoreNode& rxNode : Nodes())
        if (((rxNode.m_uShotIdentifier ^ uShot) & kuShotMask) == 0)
            return &rxNode;
    return nullptr;
}

unsigned int ZT_StatTracker::GetNumScoreNodes()
{
    return ZT_StatTracker_ScoreNodes_Local::Nodes().GetCount();
}

void ZT_StatTracker::DestroyScoreNodes()
{
    ZT_StatTracker_ScoreNodes_Local::Nodes().Clear();
}

unsigned int ZT_StatTracker::GetDamagingItemHash(unsigned int uShot)
{
    // The answer 0 covers two cases: no node for the shot, and a node whose damaging item has not
    // been set.
    ScoreNode const* const pxNode = FindScoreNode(uShot);
    return pxNode ? pxNode->m_uDamagingItem : 0u;
}

// Does not look for an existing node with the same shot; after a duplicate, FindScoreNode still
// returns the older one. The argument is moved from, so callers continue with the returned
// pointer, which may be null.
ZT_StatTracker::ScoreNode* ZT_StatTracker::AppendScoreNode(ScoreNode&& rxNode)
{
    auto* const pxLink = ZT_StatTracker_ScoreNodes_Local::Nodes().PushBack(std::move(rxNode));
    return pxLink ? &pxLink->m_xData : nullptr;
}

void ZT_StatTracker_ForEachScoreNode(ZT_StatTracker_ScoreNodeVisitor const& rfnVisit)
{
    auto& rxNodes = ZT_StatTracker_ScoreNodes_Local::Nodes();
    for (auto* pxLink = rxNodes.GetHead(); pxLink;)
    {
        // Taken before the visit because the current link may be erased below. The visitor must
        // therefore not remove the following node itself, and a node it appends while the last one
        // is visited is not reached in this pass.
        auto* const pxNext = rxNodes.GetNext(pxLink);
        if (rfnVisit(pxLink->m_xData))
            rxNodes.EraseNode(pxLink);
        pxLink = pxNext;
    }
}

ZT_StatTracker::ScoreNode* ZT_StatTracker::Test_AddScoreNode(unsigned int uShot)
{
    using namespace ZT_StatTracker_ScoreNodes_Local;
    ScoreNode xNode;
    xNode.m_uShotIdentifier = uShot;
    xNode.m_ucMultiplier = 1;
    xNode.m_uShotFlagsA = kuVictimStanceNotSet;
    return AppendScoreNode(std::move(xNode));
}

// Counts in the top two bits of the flags, so the fourth and later incapacitations of one attack
// still read as 3. An attack without a node is ignored.
void ZT_StatTracker::RecordIncapacitation(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    if (ScoreNode* const pxNode = FindScoreNode(rxRequest.m_uAttackID))
        pxNode->m_usFlags = ZT_StatTracker_ScoreNodes_Local::CountUpTwoBits(pxNode->m_usFlags, ZT_AttackFlags::kuCountShift);
}

void ZT_StatTracker::RecordWeakPointDestroyed(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uType)
{
    if (uType != 1u && uType != 2u)
        return;
    // The multiplier byte also holds two counters: type 1 in bits 3-4, type 2 in bits 5-6. A fresh
    // multiplier of 1 becomes 0x09 after one type 1 and 0x21 after one type 2; the low three bits
    // are untouched.
    if (ScoreNode* const pxNode = FindScoreNode(rxRequest.m_uAttackID))
        pxNode->m_ucMultiplier =
            ZT_StatTracker_ScoreNodes_Local::CountUpTwoBits(pxNode->m_ucMultiplier, uType == 1u ? 3u : 5u);
}

// The flags go out ahead of the optional parts because the reader chooses its branches by them.
// With no flags and no kills the payload is 13 bytes: five for the first four fields, then
// distance and damaging item.
void ZT_StatTracker::PackScoreNodeToStream(Tolva_Chunk_Stream& rxStream, ScoreNode const& rxNode)
{
    using namespace ZT_StatTracker_ScoreNodes_Local;
    rxStream << rxNode.m_ucTaggedKills << rxNode.m_ucDetonations << rxNode.m_usFlags << rxNode.m_ucExtraFlags;
    if (!(rxNode.m_usFlags & ZT_AttackFlags::kuMelee))
        rxStream << rxNode.m_fDistance << rxNode.m_uDamagingItem;
    if (rxNode.m_usFlags & ZT_AttackFlags::kuFiringItemDiffers)
        rxStream << rxNode.m_uFiringItem;
    if (rxNode.m_usFlags & ZT_AttackFlags::kuDamaged)
        rxStream << rxNode.m_ucKills << rxNode.m_ucVehiclesDestroyed << rxNode.m_ucMultiplier;
    if (rxNode.m_usFlags & ZT_AttackFlags::kuContainers)
        WriteVector(rxStream, rxNode.m_axContainers);
    // Depends on the counts, not on a flag of its own. A node with kills or vehicles must also
    // carry kuDamaged, as the reader learns the counts from that part alone.
    if (rxNode.HasKillSection())
        WriteKillSection(rxStream, rxNode);
}

// Expects a freshly constructed message: fields absent from the payload are not reset, and vector
// entries are appended. The player info is left for the caller to fill.
bool ZT_StatTracker::UnPackStreamToApplyAttackScore(Tolva_Chunk_Stream& rxStream, ZT_Message_ApplyAttackScore& rxMessage)
{
    using namespace ZT_StatTracker_ScoreNodes_Local;
    Reader xRead{rxStream};
    xRead(rxMessage.m_ucTaggedKills);
    xRead(rxMessage.m_ucDetonations);
    xRead(rxMessage.m_usFlags);
    xRead(rxMessage.m_ucExtraFlags);
    uint16_t const usFlags = rxMessage.m_usFlags;
    if (!(usFlags & ZT_AttackFlags::kuMelee))
    {
        xRead(rxMessage.m_fDistance);
        xRead(rxMessage.m_uDamagingItem);
    }
    rxMessage.m_fDistance = SanitisedDistance(rxMessage.m_fDistance);
    // The firing item is sent only when its flag is set, so the damaging item stands in first. For
    // a melee attack without that flag both keep their initial value.
    rxMessage.m_uFiringItem = rxMessage.m_uDamagingItem;
    if (usFlags & ZT_AttackFlags::kuFiringItemDiffers)
        xRead(rxMessage.m_uFiringItem);
    if (usFlags & ZT_AttackFlags::kuDamaged)
    {
        xRead(rxMessage.m_ucKills);
        xRead(rxMessage.m_ucVehiclesDestroyed);
        xRead(rxMessage.m_ucMultiplier);
    }
    if (usFlags & ZT_AttackFlags::kuContainers)
        xRead.Vector(rxMessage.m_axContainers);
    // A cut-short stream may already have filled in the kills, so the counts are trusted only
    // while the reads have succeeded.
    if (xRead.m_bOk && rxMessage.HasKillSection())
        ReadKillSection(xRead, rxMessage);
    if (!xRead.m_bOk)
        Tolva_CommandConsole::Printf("Statistics: attack score message 0x%04x is cut short: refused",
                                     ZT_StatTracker::kusApplyAttackScore);
    return xRead.m_bOk;
}
