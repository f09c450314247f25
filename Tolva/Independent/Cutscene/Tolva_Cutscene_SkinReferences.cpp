#include "Tolva/Independent/Cutscene/Tolva_Cutscene_SkinReferences.h"

#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"

void Tolva_Cutscene_SkinReferences::Read(Tolva_RecordTransfer_Reader& a, FORM eForm, Tolva_Cutscene const& rxCutscene)
{
    m_uNumSkins = 0;
    if (eForm == FORM_SINGLE)
    {
        int iSkin = 0, iAnimation = 0;
        a.V(iSkin);
        a.V(iAnimation);
        m_auSkinHashes[0] = rxCutscene.Legacy_ConvertSkinIndexToHash(iSkin);
        m_uNumSkins = 1;
        m_uAnimationHash = rxCutscene.Legacy_ConvertAnimIndexToHash(iAnimation);
        return;
    }
    int iCount = 0;
    a.V(iCount);
    if (iCount > 0)
    {
        if (!a.Ok() || !a.m_rxIn.HasRoomFor(static_cast<unsigned int>(iCount), 4))
        {
            a.m_rxIn.Fail();
            return;
        }
        unsigned int const uCount = static_cast<unsigned int>(iCount);
        m_uNumSkins = uCount < kuMaxSkins ? uCount : kuMaxSkins;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int uWord = 0;
            a.V(uWord);
            if (u >= m_uNumSkins)
                continue;
            m_auSkinHashes[u] = eForm == FORM_HASH ? uWord : rxCutscene.Legacy_ConvertSkinIndexToHash(static_cast<int>(uWord));
        }
    }
    unsigned int uAnimation = 0;
    a.V(uAnimation);
    m_uAnimationHash = eForm == FORM_HASH ? uAnimation : rxCutscene.Legacy_ConvertAnimIndexToHash(static_cast<int>(uAnimation));
}

void Tolva_Cutscene_SkinReferences::Write(Tolva_RecordTransfer_Writer& a)
{
    int iCount = static_cast<int>(m_uNumSkins);
    a.V(iCount);
    for (unsigned int u = 0; u < m_uNumSkins && u < kuMaxSkins; ++u)
        a.V(m_auSkinHashes[u]);
    a.V(m_uAnimationHash);
}
