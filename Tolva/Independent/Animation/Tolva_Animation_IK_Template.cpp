#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"

#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Animation/Tolva_Animation_HashListRecord.h"

#include <cstring>

namespace Tolva_Animation_IK_Template_Local
{
namespace
{
Tolva_Collection_HashTable<unsigned int, Tolva_Animation_IK_Template*>& Templates()
{
    // Never freed: templates may leave it while the program ends.
    static auto* ls_pxTable = new Tolva_Collection_HashTable<unsigned int, Tolva_Animation_IK_Template*>(64);
    return *ls_pxTable;
}
} // namespace
} // namespace Tolva_Animation_IK_Template_Local

Tolva_Animation_IK_Template::Tolva_Animation_IK_Template(char const* szName)
{
    std::strncpy(m_acName, szName ? szName : "", kuMaxNameLength);
    m_uNameHash = Tolva_GetHashID(m_acName);
    m_bRegistered = Tolva_Animation_IK_Template_System::Register(*this);
}

Tolva_Animation_IK_Template::~Tolva_Animation_IK_Template()
{
    if (m_bRegistered)
        Tolva_Animation_IK_Template_System::Unregister(*this);
}

bool Tolva_Animation_IK_Template::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    return Tolva_ReadHashListRecord(rxStream, kuVersion, m_uFlags, m_xBones);
}

bool Tolva_Animation_IK_Template::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_WriteHashListRecord(rxStream, kuVersion, m_uFlags, m_xBones);
    return true;
}

void Tolva_Animation_IK_Template_System::Initialise() {}

void Tolva_Animation_IK_Template_System::Shutdown()
{
    auto& rxTemplates = Tolva_Animation_IK_Template_Local::Templates();
    while (rxTemplates.GetCount())
        delete rxTemplates.Begin().GetValue(); // unregisters itself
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

bool Tolva_Animation_IK_Template_System::Register(Tolva_Animation_IK_Template& rxTemplate)
{
    return Tolva_Animation_IK_Template_Local::Templates().Insert(rxTemplate.m_uNameHash, &rxTemplate);
}

void Tolva_Animation_IK_Template_System::Unregister(Tolva_Animation_IK_Template& rxTemplate)
{
    auto& rxTemplates = Tolva_Animation_IK_Template_Local::Templates();
    Tolva_Animation_IK_Template* const* ppxTemplate = rxTemplates.Find(rxTemplate.m_uNameHash);
    if (ppxTemplate && *ppxTemplate == &rxTemplate)
        rxTemplates.Erase(rxTemplate.m_uNameHash);
}
