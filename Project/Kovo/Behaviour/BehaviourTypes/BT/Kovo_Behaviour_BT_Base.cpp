/*
 * Ties a tree node to its authored parameter record and saves only the two numbers needed to find
 * that record again. GetParams fills a cached pointer on first use. Reading a saved record clears
 * that pointer, so the next GetParams looks the record up with the loaded id and tree hash.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Kovo_Behaviour_BT_Base.h"

#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

void Kovo_Behaviour_BT_Base::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    if (!pxParams)
        return;
    m_pxParams = pxParams;
    m_uParamsUniqueID = pxParams->GetUniqueID();
    SetUpdateOnFinish(pxParams->GetUpdateOnFinish());
}

Kovo_BehaviourParams const* Kovo_Behaviour_BT_Base::GetParams() const
{
    if (!m_pxParams)
    {
        Kovo_BehaviourTree const* pxTree = Kovo_BehaviourTree_System::GetBT(m_uTreeHash);
        Kovo_BehaviourParams const* pxFound = pxTree ? pxTree->GetNodeByID(m_uParamsUniqueID) : nullptr;
        // A failed lookup caches the shared empty record too, so GetParams never returns null and
        // does not search again until the pointer is cleared.
        m_pxParams = pxFound ? pxFound : &Kovo_BehaviourParams::s_xEmptyParams;
    }
    return m_pxParams;
}

bool Kovo_Behaviour_BT_Base::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    if (uVersion > kuRecordVersion)
        return true;
    if (!Kovo_Behaviour::ReadFromChunkStream(rxStream))
        return false;
    if (uVersion == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uID = 0, uHash = 0;
    xIn.Read(uID);
    xIn.Read(uHash);
    if (uVersion == 1)
        xIn.Skip(8);
    if (!xIn.IsOk())
        return false;
    // Set only after both reads succeeded, so a short record leaves the old id and hash in place.
    m_uParamsUniqueID = uID;
    m_uTreeHash = uHash;
    m_pxParams = nullptr;
    return true;
}

void Kovo_Behaviour_BT_Base::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Kovo_Behaviour::WriteToChunkStream(rxStream);
    rxStream << m_uParamsUniqueID << m_uTreeHash;
}
