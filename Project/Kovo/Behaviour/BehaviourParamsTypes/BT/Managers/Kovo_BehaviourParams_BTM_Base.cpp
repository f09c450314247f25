/*
 * Reads and writes the saved records of the composite tree nodes. A record is layered: the derived
 * reader takes its own version word, then hands the stream to the composite base, which takes
 * another version word and passes on to the tree-node base before reading the policy. The writers
 * go through the same layers in the same order, so a change on one side needs the matching change
 * on the other. A reader answers false for a cut record or a count that cannot fit, and true for a
 * version newer than it knows, leaving that layer's fields as they were.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>


// The constructors take the record type from their own kuTypeID, so a creator passes on only the
// behaviour type. Type 700 gets no creator here: it is the layer these six kinds share.
void Kovo_BehaviourParams_BTM_Base::RegisterCreators()
{
    RegisterCreator(Kovo_BehaviourParams_BTM_Serial::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTM_Serial>);
    RegisterCreator(Kovo_BehaviourParams_BTM_Parallel::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTM_Parallel>);
    RegisterCreator(Kovo_BehaviourParams_BTM_Continuous::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTM_Continuous>);
    RegisterCreator(Kovo_BehaviourParams_BTM_Probability::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTM_Probability>);
    RegisterCreator(Kovo_BehaviourParams_BTM_Reference::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTM_Reference>);
    RegisterCreator(Kovo_BehaviourParams_BTM_Sentinel::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTM_Sentinel>);
}

bool Kovo_BehaviourParams_BTM_Base::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!Kovo_BehaviourParams_BT_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iPolicy = 0;
    if (!xIn.Read(iPolicy))
        return false;
    // The range check comes first, then the record kind's rule through a virtual call, so a
    // derived correction applies even though the base is reading. A serial record holding 7 falls
    // back to its default 1 and keeps it, one holding 4 gets 3, and a continuous record ends at 4
    // whatever was stored.
    m_iPolicy = CorrectPolicy(iPolicy >= 0 && iPolicy <= 4 ? iPolicy : m_iDefaultPolicy);
    return true;
}

void Kovo_BehaviourParams_BTM_Base::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_BehaviourParams_BT_Base::WriteToChunkStream(rxStream);
    rxStream << m_iPolicy;
}

bool Kovo_BehaviourParams_BTM_Base::ReadWithOwnVersion(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    bool bRead = false;
    if (!ReadVersion(rxStream, 0, uVersion, bRead))
        return false;
    // The qualified name matters: an unqualified call would dispatch to the derived override,
    // which calls this method again and would take the next word as another version.
    return !bRead || Kovo_BehaviourParams_BTM_Base::ReadFromChunkStream(rxStream);
}

void Kovo_BehaviourParams_BTM_Base::WriteWithOwnVersion(Tolva_Chunk_Stream& rxStream) const
{
    // Has to stay equal to the newest version ReadWithOwnVersion accepts; a higher number here
    // would make that reader skip the record's contents.
    rxStream << 0u;
    Kovo_BehaviourParams_BTM_Base::WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTM_Continuous::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!Kovo_BehaviourParams_BTM_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    float fInterval = 0.0f;
    if (!xIn.Read(fInterval))
        return false;
    // Assigned only after a full read, so a cut record keeps the earlier interval, although the
    // base layer may already have replaced the policy.
    m_fRecheckInterval = fInterval;
    return true;
}

void Kovo_BehaviourParams_BTM_Continuous::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_BehaviourParams_BTM_Base::WriteToChunkStream(rxStream);
    rxStream << m_fRecheckInterval;
}

bool Kovo_BehaviourParams_BTM_Probability::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!Kovo_BehaviourParams_BTM_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    // Checks the count against the smallest possible entry before looping: 4 bytes for a bare
    // float, 8 for an id and a value. A count of 3 therefore needs at least 12 bytes in version 0
    // and 24 in version 1.
    if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, uVersion == 0 ? 4u : 8u))
    {
        Tolva_CommandConsole::Printf("Probability record: %u weights do not fit the record", uCount);
        return false;
    }
    // AddWeight never replaces an existing key, so without this a second read into the same record
    // would keep the old weights.
    m_xWeights.clear();
    if (uVersion == 0)
    {
        // Version 0 stores no ids, so weights are matched to children by position. This works only
        // if the children are already linked and in their saved order.
        Kovo_BehaviourParams const* pxChild = GetFirstChild();
        for (unsigned int u = 0; u < uCount; ++u)
        {
            // Read even when the children have run out: with two children and three weights, the
            // third is consumed and dropped. With three children and two weights, the last child
            // gets no entry and GetWeight answers null for it.
            float fWeight = 0.0f;
            if (!xIn.Read(fWeight))
                return false;
            if (pxChild)
            {
                AddWeight(pxChild->GetUniqueID(), Kovo_MetaValue::MakeLiteral(fWeight));
                pxChild = pxChild->GetNextSibling();
            }
        }
        return true;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uChild = 0;
        Kovo_MetaValue xWeight;
        if (!xIn.Read(uChild) || !xWeight.ReadFromRecord(xIn))
            return false;
        AddWeight(uChild, xWeight);
    }
    return true;
}

void Kovo_BehaviourParams_BTM_Probability::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Writes the newest layout whatever version was read, so positional weights are saved with
    // child ids from then on.
    rxStream << kuVersion;
    Kovo_BehaviourParams_BTM_Base::WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_xWeights.size());
    for (auto const& rxEntry : m_xWeights)
    {
        rxStream << rxEntry.first;
        rxEntry.second.WriteToChunkStream(rxStream);
    }
}

bool Kovo_BehaviourParams_BTM_Reference::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!Kovo_BehaviourParams_BTM_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Filled locally and moved into the member at the end, so a record cut among its entries
    // leaves the previous list in place.
    std::vector<ExpressionAndTarget> axEntries;
    if (uVersion == 0)
    {
        // The single entry keeps a default-constructed expression and gets only a target. The flag
        // is not part of this version and stays unchanged.
        axEntries.resize(1);
        if (!xIn.Read(axEntries[0].m_uTarget))
            return false;
        m_axEntries = std::move(axEntries);
        return true;
    }
    unsigned int uCount = 0;
    // An entry is at least an empty expression (5 bytes) and its target.
    if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 9u))
    {
        Tolva_CommandConsole::Printf("Reference record: %u entries do not fit the record", uCount);
        return false;
    }
    // A count of 0 is accepted and leaves the list empty, unlike a new record, which starts with
    // one entry.
    axEntries.resize(uCount);
    for (ExpressionAndTarget& rxEntry : axEntries)
        if (!rxEntry.m_xExpression.ReadFromRecord(xIn) || !xIn.Read(rxEntry.m_uTarget))
            return false;
    bool bFlag = false;
    if (!xIn.ReadBool(bFlag))
        return false;
    m_axEntries = std::move(axEntries);
    m_bFlag = bFlag;
    return true;
}

void Kovo_BehaviourParams_BTM_Reference::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_BehaviourParams_BTM_Base::WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_axEntries.size());
    for (ExpressionAndTarget const& rxEntry : m_axEntries)
    {
        rxEntry.m_xExpression.WriteToChunkStream(rxStream);
        rxStream << rxEntry.m_uTarget;
    }
    rxStream << m_bFlag;
}

bool Kovo_BehaviourParams_BTM_Sentinel::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!Kovo_BehaviourParams_BTM_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 4u))
    {
        Tolva_CommandConsole::Printf("Sentinel record: %u child ids do not fit the record", uCount);
        return false;
    }
    // Zeros stand for roles the record does not mention. A count of 2 with ids 11 and 12 gives
    // opening 11, main 12 and closing 0, replacing any earlier closing id.
    unsigned int auIDs[kuRoles] = {0, 0, 0};
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uID = 0;
        if (!xIn.Read(uID))
            return false;
        // Ids past the third role are still read, which moves the stream past them, but must not
        // be stored: the array has only kuRoles slots.
        if (u < kuRoles)
            auIDs[u] = uID;
    }
    for (unsigned int u = 0; u < kuRoles; ++u)
        m_auChildIDs[u] = auIDs[u];
    return true;
}

void Kovo_BehaviourParams_BTM_Sentinel::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    Kovo_BehaviourParams_BTM_Base::WriteToChunkStream(rxStream);
    rxStream << kuRoles;
    for (unsigned int uID : m_auChildIDs)
        rxStream << uID;
}
