/*
 * Keeps one table of templates keyed by name hash, loads and saves each template's list of chains,
 * and turns that list into chains for a solver. A template tries to enter the table in its
 * constructor and, if it got in, leaves it in its destructor. Reading picks the class of each
 * chain from its stored kind, and SetupIKSolver later asks each one for a chain to hand over.
 * Shutdown empties the table itself and uses a shared flag to hold off the destructors' own
 * removal.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"

#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Chain.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

namespace Tolva_Animation_IK_Template_Local
{
namespace
{
// Built on the first call, so a template constructed during static initialisation still finds a
// table.
Tolva_Collection_HashTable<unsigned int, Tolva_Animation_IK_Template*>& Templates()
{
    // Never freed: templates may leave it while the program ends.
    static auto* ls_pxTable = new Tolva_Collection_HashTable<unsigned int, Tolva_Animation_IK_Template*>(8);
    return *ls_pxTable;
}

bool g_bShuttingDown = false;
} // namespace
} // namespace Tolva_Animation_IK_Template_Local

Tolva_Animation_IK_Template::Tolva_Animation_IK_Template(char const* szName)
{
    // Copies at most 127 characters into 128 zeroed bytes, so the last byte stays the terminator.
    // The hash is taken from the cut copy: names alike in their first 127 characters share one.
    std::strncpy(m_acName, szName ? szName : "", kuMaxNameLength);
    m_uNameHash = Tolva_GetHashID(m_acName);
    // False when the hash is taken: the template then lives outside the table, and Shutdown does
    // not delete it.
    m_bRegistered = Tolva_Animation_IK_Template_System::AddTemplateToTree(*this);
}

Tolva_Animation_IK_Template::~Tolva_Animation_IK_Template()
{
    if (m_bRegistered)
        Tolva_Animation_IK_Template_System::RemoveTemplateFromTree(*this);
}

bool Tolva_Animation_IK_Template::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    unsigned int uCount = 0;
    if (!xIn.Read(iVersion) || iVersion > kiVersion || !xIn.Read(m_uWord) || !xIn.Read(uCount))
        return false;
    // Each chain is at least its kind and a few words of base record.
    if (!xIn.HasRoomFor(uCount, 8))
    {
        Tolva_CommandConsole::Printf("IK template \"%s\": %u chains do not fit the record; refused", m_acName, uCount);
        return false;
    }
    // The old chains are dropped only after the header has passed; a failure below leaves the
    // chains read so far.
    m_xChains.clear();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        int iType = -1;
        if (!xIn.Read(iType))
            return false;
        // Held by the unique_ptr from the start, so a failed ReadRecord frees the chain on return.
        std::unique_ptr<Tolva_Animation_IK_Template_Chain> pxChain(Tolva_Animation_IK_Template_Chain::Create(iType));
        if (!pxChain)
        {
            Tolva_CommandConsole::Printf("IK template \"%s\": chain kind %d is unknown; refused", m_acName, iType);
            return false;
        }
        if (!pxChain->ReadRecord(xIn))
            return false;
        m_xChains.push_back(std::move(pxChain));
    }
    return xIn.IsOk();
}

bool Tolva_Animation_IK_Template::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_uWord << static_cast<unsigned int>(m_xChains.size());
    for (auto const& rxChain : m_xChains)
    {
        // The kind goes ahead of the chain's own record because the reader needs it to choose the
        // class.
        rxStream << static_cast<int>(rxChain->GetType());
        rxChain->WriteToChunkStream(rxStream);
    }
    return true;
}

void Tolva_Animation_IK_Template::SetupIKSolver(Tolva_Animation_IK_Solver* pxSolver, Tolva_Animation* pxAnimation) const
{
    if (!pxSolver)
        return;
    Tolva_Hierarchy_Skin const* pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    for (auto const& rxTemplate : m_xChains)
    {
        // A null result is skipped, so the solver can get fewer chains than there are templates.
        Tolva_Animation_IK_Chain* pxChain = rxTemplate->CreateChainFromTemplate(pxAnimation);
        if (!pxChain)
            continue;
        pxChain->SetFlag(Tolva_Animation_IK_Chain::FROM_TEMPLATE, true);
        // Without a skin and rest pose the axes are left alone, and the chain is still added.
        if (pxSkin && pxSkin->m_pxRestPose)
            pxChain->SetAxesFromRestPose(pxSkin->m_pxRestPose, static_cast<unsigned int>(pxSkin->m_iNumBones));
        pxSolver->AddChain(*pxChain, rxTemplate->m_uChainHash);
    }
}

void Tolva_Animation_IK_Template_System::Initialise() {}

void Tolva_Animation_IK_Template_System::Shutdown()
{
    using namespace Tolva_Animation_IK_Template_Local;
    auto& rxTemplates = Templates();
    g_bShuttingDown = true;
    while (rxTemplates.GetCount())
    {
        Tolva_Animation_IK_Template* pxTemplate = rxTemplates.Begin().GetValue();
        // Erased while the template still exists, since the key is read from it; each turn then
        // takes a fresh Begin.
        rxTemplates.Erase(pxTemplate->m_uNameHash);
        delete pxTemplate;
    }
    rxTemplates.Clear();
    // Lowered again so that templates made after a Reset can take themselves out as usual.
    g_bShuttingDown = false;
}

Tolva_Animation_IK_Template* Tolva_Animation_IK_Template_System::FindTemplate(unsigned int uHash)
{
    Tolva_Animation_IK_Template* const* ppxTemplate = Tolva_Animation_IK_Template_Local::Templates().Find(uHash);
    return ppxTemplate ? *ppxTemplate : nullptr;
}

unsigned int Tolva_Animation_IK_Template_System::GetNumTemplates()
{
    return Tolva_Animation_IK_Template_Local::Templates().GetCount();
}

bool Tolva_Animation_IK_Template_System::AddTemplateToTree(Tolva_Animation_IK_Template& rxTemplate)
{
    // The table holds the bare address under this hash, so m_uNameHash must not change while the
    // template is registered: removal looks it up again.
    return Tolva_Animation_IK_Template_Local::Templates().Insert(rxTemplate.m_uNameHash, &rxTemplate);
}

void Tolva_Animation_IK_Template_System::RemoveTemplateFromTree(Tolva_Animation_IK_Template const& rxTemplate)
{
    using namespace Tolva_Animation_IK_Template_Local;
    if (g_bShuttingDown)
        return;
    auto& rxTemplates = Templates();
    Tolva_Animation_IK_Template* const* ppxTemplate = rxTemplates.Find(rxTemplate.m_uNameHash);
    // The address is compared too, so a template sharing a hash cannot remove the holder's entry.
    if (ppxTemplate && *ppxTemplate == &rxTemplate)
        rxTemplates.Erase(rxTemplate.m_uNameHash);
}
