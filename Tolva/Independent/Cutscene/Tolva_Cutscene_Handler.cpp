#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Handler.h"

#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"

Tolva_Cutscene_Handler::Tolva_Cutscene_Handler() = default;
Tolva_Cutscene_Handler::~Tolva_Cutscene_Handler() = default;

Tolva_Cutscene* Tolva_Cutscene_Handler::GetCutsceneByHash(unsigned int uNameHash) const
{
    for (std::unique_ptr<Tolva_Cutscene> const& rxCutscene : m_xCutscenes)
        if (rxCutscene->m_uNameHash == uNameHash)
            return rxCutscene.get();
    return nullptr;
}

void Tolva_Cutscene_Handler::AddCutscene(Tolva_Cutscene* pxCutscene)
{
    if (pxCutscene)
        m_xCutscenes.emplace_back(pxCutscene);
}

void Tolva_Cutscene_Handler::RemoveCutscene(Tolva_Cutscene* pxCutscene)
{
    for (auto it = m_xCutscenes.begin(); it != m_xCutscenes.end(); ++it)
        if (it->get() == pxCutscene)
        {
            m_xCutscenes.erase(it);
            return;
        }
}

void Tolva_Cutscene_Handler::RemoveAllCutscenes()
{
    m_xCutscenes.clear();
}
