// The statistics store's records: attribute bags, statistic values,
// statistics and the profile and checkpoint blocks.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Shared_StatTracker_Persistence_Local
{
namespace
{
// Written in front of a statistic's attribute entries and a manager's levels. Readers demand
// exactly this value, while record versions are also accepted when older.
constexpr unsigned int kuCollectionVersion = 1;
constexpr unsigned int kuBlockVersion = 0;
// Shared by both directions: WriteValue cuts text at this length and ReadValue refuses anything
// longer, so text written here passes the length check when it is read back.
constexpr unsigned int kuMaxText = 4096;
// The fewest bytes one stored value takes (type word and a bool).
constexpr unsigned int kuMinValueSize = 5;

// Copies raw bytes into rx and succeeds only if all of them arrived, so a stream that ends inside
// a field counts as a failure. T has to be a plain type with no pointers or constructors of its
// own.
template <class T>
bool Get(Tolva_Chunk_Stream& rxStream, T& rx)
{
    return rxStream.Read(sizeof(T), &rx) == sizeof(T);
}

// Goes through a byte because a stored value other than 0 or 1 must not be copied straight into a
// bool. Any non-zero byte gives true, and rb keeps its old value on failure.
bool GetBool(Tolva_Chunk_Stream& rxStream, bool& rb)
{
    unsigned char uc = 0;
    if (!Get(rxStream, uc))
        return false;
    rb = uc != 0;
    return true;
}

// A count that the bytes left can hold at uMinSize bytes per element.
bool CountFits(Tolva_Chunk_Stream& rxStream, unsigned int uCount, unsigned int uMinSize)
{
    // Keeps a damaged count from driving a huge allocation or loop. Dividing the bytes left avoids
    // the overflow that uCount * uMinSize could run into: with 100 bytes left and 9 per element,
    // 11 pass and 12 fail. A stream that cannot tell its length gets a fixed ceiling of 1048576
    // elements instead. uMinSize must not be 0.
    unsigned int const uLeft = rxStream.GetBytesLeft();
    if (uLeft == Tolva_Chunk_Stream::kuUnknownBytesLeft)
        return uCount <= 0x100000u;
    return uCount <= uLeft / uMinSize;
}

// Stores the type word first and then the payload of that type. ReadValue chooses its branch by
// that word, so a type added here needs a matching case there.
void WriteValue(Tolva_Chunk_Stream& rxStream, Tolva_Value const& xValue)
{
    rxStream << static_cast<int>(xValue.GetValueType());
    switch (xValue.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        rxStream << xValue.GetInt();
        break;
    case Tolva_Value::VALUE_TYPE_FLOAT:
        rxStream << xValue.GetFloat();
        break;
    case Tolva_Value::VALUE_TYPE_BOOL:
        rxStream << xValue.GetBool();
        break;
    case Tolva_Value::VALUE_TYPE_HASH:
        rxStream << xValue.GetHash();
        break;
    case Tolva_Value::VALUE_TYPE_STRING:
    {
        Tolva_String const* pxText = xValue.GetString();
        char const* szText = pxText ? pxText->c_str() : "";
        unsigned int uLength = 0;
        // Stops at the terminator or at kuMaxText, whichever comes first. A text of 5000
        // characters is stored as length 4096 with its first 4096 bytes; the terminator is not
        // stored, and a null string becomes length 0.
        while (szText[uLength] && uLength < kuMaxText)
            ++uLength;
        rxStream << uLength;
        rxStream.Write(uLength, szText);
        break;
    }
    }
}

// Sets rxValue only once the payload has been read whole, so a false return leaves it as it was.
// An unknown type word fails because the length of its payload cannot be told, and everything
// behind it would be misread.
bool ReadValue(Tolva_Chunk_Stream& rxStream, Tolva_Value& rxValue)
{
    int iType = 0;
    if (!Get(rxStream, iType))
        return false;
    switch (iType)
    {
    case Tolva_Value::VALUE_TYPE_INT:
    {
        int i = 0;
        if (!Get(rxStream, i))
            return false;
        rxValue.SetValue(i);
        return true;
    }
    case Tolva_Value::VALUE_TYPE_FLOAT:
    {
        float f = 0.0f;
        if (!Get(rxStream, f))
            return false;
        rxValue.SetValue(f);
        return true;
    }
    case Tolva_Value::VALUE_TYPE_BOOL:
    {
        bool b = false;
        if (!GetBool(rxStream, b))
            return false;
        rxValue.SetValue(b);
        return true;
    }
    case Tolva_Value::VALUE_TYPE_HASH:
    {
        unsigned int u = 0;
        if (!Get(rxStream, u))
            return false;
        rxValue.SetValue(u);
        return true;
    }
    case Tolva_Value::VALUE_TYPE_STRING:
    {
        unsigned int uLength = 0;
        // The limit is tested before the bytes are read, since acText has room for kuMaxText
        // characters and a terminator. A length of exactly 4096 is accepted and puts the
        // terminator at index 4096, the last element.
        if (!Get(rxStream, uLength) || uLength > kuMaxText || !CountFits(rxStream, uLength, 1))
            return false;
        char acText[kuMaxText + 1];
        if (rxStream.Read(uLength, acText) != uLength)
            return false;
        acText[uLength] = 0;
        rxValue.SetValue(Tolva_String(acText));
        return true;
    }
    default:
        return false;
    }
}

// Reads the older form of a statistic's values, a bare int without a type word.
// ReadFromChunkStream uses it for record versions below 2.
bool ReadInt32Value(Tolva_Chunk_Stream& rxStream, Tolva_Value& rxValue)
{
    int i = 0;
    if (!Get(rxStream, i))
        return false;
    rxValue.SetValue(i);
    return true;
}

// A hash table's entries by key, so a table read and written again gives
// the same bytes whatever order it iterates in.
template <class TMap>
std::vector<typename TMap::const_pointer> SortedByKey(TMap const& xMap)
{
    // Holds pointers to the map's own entries, so the result is usable only while the map lives
    // and no entry is erased.
    std::vector<typename TMap::const_pointer> axEntries;
    axEntries.reserve(xMap.size());
    for (auto const& xEntry : xMap)
        axEntries.push_back(&xEntry);
    std::sort(axEntries.begin(), axEntries.end(), [](auto a, auto b) { return a->first < b->first; });
    return axEntries;
}

bool Fail(char const* szWhat)
{
    Tolva_CommandConsole::Printf("StatTracker: %s", szWhat);
    return false;
}
} // namespace
} // namespace Shared_StatTracker_Persistence_Local

using namespace Shared_StatTracker_Persistence_Local;

// ---------------------------------------------------------------------------
// Attribute bags

void Shared_StatTracker_EventAttributeData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // ForEach hands out the pairs in table order, and ReadFromChunkStream depends on that order
    // when it rebuilds the table.
    rxStream << kuRecordVersion << m_uCount;
    ForEach([&](unsigned int uID, Tolva_Value const& xValue) {
        rxStream << uID;
        WriteValue(rxStream, xValue);
    });
}

bool Shared_StatTracker_EventAttributeData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!Get(rxStream, uVersion) || uVersion > kuRecordVersion)
        return false;
    // A version 0 record has no count field and holds exactly one pair, hence the starting value
    // of 1. Version 1 overwrites it with the stored count, which may be 0. A pair takes at least 9
    // bytes, 4 for the id and 5 for the value, so 90 bytes left allow at most 10 pairs.
    unsigned int uCount = 1;
    if (uVersion == 1 && (!Get(rxStream, uCount) || !CountFits(rxStream, uCount, 4 + kuMinValueSize)))
        return false;
    // Collects the pairs apart from this bag, which is assigned only after every read and
    // insertion has succeeded. A damaged record therefore leaves the bag's old contents in place.
    Shared_StatTracker_EventAttributeData xRead;
    // Read in table order, each chain front first: inserting in reverse
    // rebuilds the same chains, so the keys come out the same.
    struct Pair
    {
        unsigned int m_uID;
        Tolva_Value m_xValue;
    };
    // The count comes from the stream, so a failed allocation is turned into a failed read instead
    // of an exception. An empty bag allocates nothing, and the later delete[] accepts the null
    // pointer.
    Pair* pxPairs = uCount ? new (std::nothrow) Pair[uCount] : nullptr;
    if (uCount && !pxPairs)
        return false;
    bool bOk = true;
    for (unsigned int u = 0; bOk && u < uCount; ++u)
        bOk = Get(rxStream, pxPairs[u].m_uID) && ReadValue(rxStream, pxPairs[u].m_xValue);
    for (unsigned int u = uCount; bOk && u > 0; --u)
        bOk = xRead.AddAttribute(pxPairs[u - 1].m_uID, pxPairs[u - 1].m_xValue, false);
    // Freed before bOk is looked at, so the failing path releases the pairs too.
    delete[] pxPairs;
    if (!bOk)
        return false;
    *this = xRead;
    return true;
}

// Reads a single pair preceded by an int that is read only to step over it. The bag is cleared
// after all three reads have succeeded, so a failure leaves it unchanged.
bool Shared_StatTracker_EventAttributeData::ReadDepreciatedFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iUnused = 0;
    unsigned int uID = 0;
    Tolva_Value xValue;
    if (!Get(rxStream, iUnused) || !Get(rxStream, uID) || !ReadValue(rxStream, xValue))
        return false;
    Clear();
    AddAttribute(uID, xValue, true);
    return true;
}

// ---------------------------------------------------------------------------
// Statistic values

void Shared_StatTracker_Statistic::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_uStatHash << static_cast<unsigned int>(m_eScope) << m_bHasValue << m_bViewed;
    WriteValue(rxStream, m_xValue);
    WriteValue(rxStream, m_xBaseline);
    unsigned int const uCount = m_xAttributeValues.GetCount();
    rxStream << kuCollectionVersion << uCount;
    // Sorts positions rather than entries, because the table is const here and each bag has to
    // stay with its value. Ordering by key makes the bytes independent of the order in which
    // combinations were first recorded.
    std::vector<unsigned int> auOrder(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
        auOrder[u] = u;
    std::sort(auOrder.begin(), auOrder.end(), [&](unsigned int a, unsigned int b) {
        return m_xAttributeValues.GetKey(a) < m_xAttributeValues.GetKey(b);
    });
    for (unsigned int const u : auOrder)
    {
        m_xAttributeValues.GetBag(u).WriteToChunkStream(rxStream);
        WriteValue(rxStream, m_xAttributeValues.GetValue(u));
    }
}

// Fills the members as it goes, so a false return can leave the statistic partly overwritten.
// Callers have to treat the whole record as lost and cannot go on reading behind it.
bool Shared_StatTracker_Statistic::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0, uHash = 0, uScope = 0;
    bool bHasValue = false;
    if (!Get(rxStream, uVersion))
        return false;
    if (uVersion > kuRecordVersion)
        return Fail("a statistic record of a newer version");
    if (!Get(rxStream, uHash) || !Get(rxStream, uScope) || !GetBool(rxStream, bHasValue) || uScope > 3)
        return false;
    m_uStatHash = uHash;
    m_eScope = static_cast<ESTATTRACKING_VALUETYPE>(uScope);
    // A stored true switches the flag on, but a stored false does not switch it off. A statistic
    // that already holds its blueprint default therefore still counts as having a value.
    if (!m_bHasValue)
        m_bHasValue = bHasValue;
    if (uVersion == 3 && !GetBool(rxStream, m_bViewed))
        return false;
    // The layout by version: 0 has a bare int value and no baseline, 1 adds a bare int baseline, 2
    // stores both with a type word, and 3 puts the viewed flag in front of them. The values of the
    // attribute entries follow the same rule.
    bool const bValues = uVersion >= 2;
    if (!(bValues ? ReadValue(rxStream, m_xValue) : ReadInt32Value(rxStream, m_xValue)))
        return false;
    // Without a stored baseline the loaded value becomes the baseline, so an only-if-changed reset
    // sees the statistic as unchanged until something is recorded.
    if (uVersion == 0)
        m_xBaseline = m_xValue;
    else if (!(bValues ? ReadValue(rxStream, m_xBaseline) : ReadInt32Value(rxStream, m_xBaseline)))
        return false;
    m_xAttributeValues.Clear();
    unsigned int uCollection = 0, uCount = 0;
    // The smallest entry is 12 bytes: an empty bag with its version and count words, then a bare
    // int value.
    if (!Get(rxStream, uCollection) || uCollection != kuCollectionVersion || !Get(rxStream, uCount) ||
        !CountFits(rxStream, uCount, 8 + 4))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Shared_StatTracker_EventAttributeData xBag;
        Tolva_Value xValue;
        if (!xBag.ReadFromChunkStream(rxStream) ||
            !(bValues ? ReadValue(rxStream, xValue) : ReadInt32Value(rxStream, xValue)))
            return false;
        // Of two entries under one key the first stays.
        if (!m_xAttributeValues.Find(xBag.GetHash()))
            m_xAttributeValues.Add(xBag, xValue);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Statistics

void Shared_StatTracker_StatisticManager::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The current statistic is not part of this record; WriteCurrentToChunkStream stores that one
    // on its own.
    rxStream << kuRecordVersion << m_uStatHash;
    m_xTotal.WriteToChunkStream(rxStream);
    rxStream << kuCollectionVersion << static_cast<unsigned int>(m_xLevels.size());
    for (auto const* pxLevel : SortedByKey(m_xLevels))
    {
        rxStream << pxLevel->first;
        pxLevel->second.WriteToChunkStream(rxStream);
    }
    m_xAnyLevel.WriteToChunkStream(rxStream);
    rxStream << m_bLocked;
}

// A newer record is turned away before Clear, so it leaves the statistic untouched. The hash is
// read to advance the stream but not kept, because the block reader has already picked the
// statistic by the hash in front of the record.
bool Shared_StatTracker_StatisticManager::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0, uHash = 0;
    if (!Get(rxStream, uVersion))
        return false;
    if (uVersion > kuRecordVersion)
        return Fail("a statistic of a newer version");
    Clear();
    if (!Get(rxStream, uHash) || !m_xTotal.ReadFromChunkStream(rxStream))
        return false;
    // Clear only resets the levels and keeps their entries, so levels missing from the record have
    // to be erased here.
    m_xLevels.clear();
    unsigned int uCollection = 0, uCount = 0;
    // 28 bytes per level is a lower bound: 4 for the level's hash and at least 24 for its
    // statistic. The shortest form, version 0 without attribute entries, takes 25.
    if (!Get(rxStream, uCollection) || uCollection != kuCollectionVersion || !Get(rxStream, uCount) ||
        !CountFits(rxStream, uCount, 4 + 24))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uLevel = 0;
        if (!Get(rxStream, uLevel) || !GetOrAddLevel(uLevel).ReadFromChunkStream(rxStream))
            return false;
    }
    // Records before version 2 hold no any-level statistic; it then keeps the state Clear gave it.
    if (uVersion == 2 && !m_xAnyLevel.ReadFromChunkStream(rxStream))
        return false;
    return GetBool(rxStream, m_bLocked);
}

void Shared_StatTracker_StatisticManager::WriteCurrentToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    m_xCurrent.WriteToChunkStream(rxStream);
    rxStream << m_bLocked;
}

bool Shared_StatTracker_StatisticManager::ReadCurrentFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!Get(rxStream, uVersion))
        return false;
    if (uVersion > kuRecordVersion)
        return Fail("a current statistic of a newer version");
    ResetCurrent();
    return m_xCurrent.ReadFromChunkStream(rxStream) && GetBool(rxStream, m_bLocked);
}

// ---------------------------------------------------------------------------
// Blocks

namespace Shared_StatTracker_Persistence_Local
{
namespace
{
// Lays the block out as version, level, statistic count, statistics, then global attributes.
// ReadBlock and ReadBlockBody take the fields in the same order, so both sides have to change
// together.
void WriteBlock(Tolva_Chunk_Stream& rxStream, bool bCurrent)
{
    rxStream << kuBlockVersion << Shared_StatTracker::GetCurrentLevel() << Shared_StatTracker::GetNumStatistics();
    for (unsigned int u = 0; u < Shared_StatTracker::GetNumStatistics(); ++u)
    {
        Shared_StatTracker_StatisticManager const* pxStat = Shared_StatTracker::GetStatisticByIndex(u);
        // Stands in front of the record because the reader must know which statistic to fill
        // before it reads the rest.
        rxStream << pxStat->GetStatHash();
        if (bCurrent)
            pxStat->WriteCurrentToChunkStream(rxStream);
        else
            pxStat->WriteToChunkStream(rxStream);
    }
    Shared_StatTracker_EventAttributeData const& xGlobal = Shared_StatTracker::GetGlobalAttributes();
    rxStream << static_cast<int>(xGlobal.GetCount());
    xGlobal.ForEach([&](unsigned int uID, Tolva_Value const& xValue) {
        rxStream << uID;
        WriteValue(rxStream, xValue);
    });
}

// A block's statistics and global attributes. Any fault, a newer record
// included, fails the whole block: what follows it cannot be found.
bool ReadBlockBody(Tolva_Chunk_Stream& rxStream, bool bCurrent, bool bSkip)
{
    // A statistic takes at least 8 bytes here, its hash and the version word of its record.
    unsigned int uLevel = 0, uCount = 0;
    if (!Get(rxStream, uLevel) || !Get(rxStream, uCount) || !CountFits(rxStream, uCount, 8))
        return Fail("statistics block cut short");
    if (!bSkip)
        Shared_StatTracker::SetCurrentLevelHash(uLevel);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0;
        if (!Get(rxStream, uHash))
            return Fail("statistics block cut short");
        // When skipping, or when no statistic has the stored hash, the record is still read in
        // full, into xDiscard. That moves the stream to the next statistic without changing any
        // registered one.
        Shared_StatTracker_StatisticManager* pxStat = bSkip ? nullptr : Shared_StatTracker::FindStatistic(uHash);
        Shared_StatTracker_StatisticManager xDiscard(0u);
        Shared_StatTracker_StatisticManager& rxInto = pxStat ? *pxStat : xDiscard;
        if (!(bCurrent ? rxInto.ReadCurrentFromChunkStream(rxStream) : rxInto.ReadFromChunkStream(rxStream)))
            return Fail("statistic record damaged");
    }
    int iGlobals = 0;
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (!Get(rxStream, iGlobals) || iGlobals < 0 ||
        !CountFits(rxStream, static_cast<unsigned int>(iGlobals), 4 + kuMinValueSize))
        return Fail("statistics block: global attributes damaged");
    if (!bSkip)
        Shared_StatTracker::ClearGlobalAttributes();
    for (int i = 0; i < iGlobals; ++i)
    {
        unsigned int uID = 0;
        Tolva_Value xValue;
        if (!Get(rxStream, uID) || !ReadValue(rxStream, xValue))
            return Fail("statistics block: global attributes damaged");
        if (!bSkip)
            Shared_StatTracker::AddGlobalAttribute(uID, xValue);
    }
    return true;
}

bool ReadBlock(Tolva_Chunk_Stream& rxStream, bool bCurrent, bool bSkip)
{
    Shared_StatTracker::Initialise();
    unsigned int uVersion = 0;
    if (!Get(rxStream, uVersion))
        return Fail("statistics block cut short");
    // Only the exact block version passes; an older one is refused as well as a newer one.
    if (uVersion != kuBlockVersion)
        return Fail("statistics block of an unknown version");
    return ReadBlockBody(rxStream, bCurrent, bSkip);
}
} // namespace
} // namespace Shared_StatTracker_Persistence_Local

void Shared_StatTracker::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    WriteBlock(rxStream, false);
    // Only the full block clears the changed flag; writing the current statistics leaves it alone.
    SetChanged(false);
}

bool Shared_StatTracker::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) { return ReadBlock(rxStream, false, false); }

void Shared_StatTracker::WriteCurrentToChunkStream(Tolva_Chunk_Stream& rxStream) { WriteBlock(rxStream, true); }

// With bSkip the block is parsed and checked as usual but not applied, which leaves the stream
// just behind it.
bool Shared_StatTracker::ReadCurrentFromChunkStream(Tolva_Chunk_Stream& rxStream, bool bSkip)
{
    return ReadBlock(rxStream, true, bSkip);
}
