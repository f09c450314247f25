/*
 * Holds one authored tree and moves it to and from a stream. Reading collects the header words in
 * locals, then has the parameter records build their tree, and touches the members only after both
 * succeed, so a refused read leaves the earlier tree in place. Adopting a root instead renumbers
 * its records and takes the node count from the same pass.
 */
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"

#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <map>

Kovo_BehaviourTree::~Kovo_BehaviourTree()
{
    delete m_pxRoot;
}

bool Kovo_BehaviourTree::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    unsigned int uHash = 0;
    int iCount = 0;
    unsigned int auWords[3] = {};
    {
        Tolva_RecordReader xReader(rxStream);
        if (!xReader.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Behaviour tree: record cut short before its version");
            return false;
        }
        if (uVersion > kuVersion)
        {
            Tolva_CommandConsole::Printf("Behaviour tree: record version %u is newer than this build reads (%u)",
                                         uVersion, kuVersion);
            return false;
        }
        xReader.Read(uHash);
        xReader.Read(iCount);
        // Each version from 1 on adds one word, so the version doubles as the word count: version
        // 2 fills auWords[0] and auWords[1] and leaves the flags at 0. The newer-version check
        // above keeps the index below 3.
        for (unsigned int u = 0; u < uVersion; ++u)
            xReader.Read(auWords[u]);
        if (!xReader.IsOk())
        {
            Tolva_CommandConsole::Printf("Behaviour tree: record cut short");
            return false;
        }
    }
    if (iCount < 0)
    {
        Tolva_CommandConsole::Printf("Behaviour tree 0x%08X: node count %d", uHash, iCount);
        return false;
    }
    bool bOk = true;
    Kovo_BehaviourParams* pxRoot = Kovo_BehaviourParams::ReadTreeFromChunkStream(rxStream, bOk);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Behaviour tree 0x%08X: its record tree does not read", uHash);
        delete pxRoot;
        return false;
    }
    delete m_pxRoot;
    m_pxRoot = pxRoot;
    m_uTreeHash = uHash;
    m_iNodeCount = iCount;
    m_uNextUniqueID = auWords[0];
    m_uSourceRevision = auWords[1];
    m_uFlags = auWords[2];
    return true;
}

void Kovo_BehaviourTree::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uTreeHash << m_iNodeCount << m_uNextUniqueID << m_uSourceRevision << m_uFlags;
    Kovo_BehaviourParams::WriteTreeToChunkStream(m_pxRoot, rxStream);
}

void Kovo_BehaviourTree::AdoptNodes(Kovo_BehaviourParams* pxRoot)
{
    // Adopting the current root must stop here, since the delete below would destroy the very tree
    // about to be numbered.
    if (pxRoot == m_pxRoot)
        return;
    delete m_pxRoot;
    m_pxRoot = pxRoot;
    unsigned int uCounter = 0;
    std::map<unsigned int, unsigned int> xOldToNew;
    if (m_pxRoot)
        m_pxRoot->DoAllocatePerTreeUniqueID(uCounter, xOldToNew);
    // With numbering from 1, three records get 1, 2 and 3 and both members end at 3; a null root
    // leaves both at 0.
    m_uNextUniqueID = uCounter;
    m_iNodeCount = static_cast<int>(uCounter);
}

Kovo_BehaviourParams const* Kovo_BehaviourTree::GetNodeByID(unsigned int uUniqueID) const
{
    return m_pxRoot ? m_pxRoot->DoFindByUniqueID(uUniqueID) : nullptr;
}
