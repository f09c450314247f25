#include "Tools/ContentBuilder/tamber4_fsfx_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FSFX.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tamber4_FSFXSamples
{
namespace
{
constexpr unsigned int kuFSFXSampleBlur = 0x5A4B3300u;
constexpr unsigned int kuFSFXSampleGrade = 0x5A4B3301u;
} // namespace

void AddNightComponents(Tolva_FSFX_Template& rxNight)
{
    auto* pxBloom = new Tolva_FSFX_Component_SM30_Bloom;
    pxBloom->m_xParams.m_fP1 = 0.4f;
    pxBloom->m_xParams.m_iBlurIterations = 2;
    rxNight.AddComponent(pxBloom);
}

void Write(Tolva_Chunk_Stream& rxOut)
{
    Tolva_FSFX_Template xBlur;
    xBlur.m_uNameHash = kuFSFXSampleBlur;
    xBlur.m_bEnvironmental = false;
    auto* pxBlur = new Tolva_FSFX_Component_RadialBlur;
    pxBlur->m_xParams.m_fStrength = 2.0f;
    pxBlur->m_xParams.m_fWeightPercent = 40.0f;
    xBlur.AddComponent(pxBlur);
    Tolva_Chunk_FSFX::Create(rxOut, xBlur);

    Tolva_FSFX_Template xGrade;
    xGrade.m_uNameHash = kuFSFXSampleGrade;
    auto* pxGrade = new Tolva_FSFX_Component_ColourCorrection;
    pxGrade->m_xTableName = "night_grade.tga";
    pxGrade->m_xParams.m_fStrength = 0.75f;
    xGrade.AddComponent(pxGrade);
    Tolva_Chunk_FSFX::Create(rxOut, xGrade);
}

int Check(unsigned int uNightHash)
{
    int iFailures = 0;
    auto Expect = [&iFailures](bool bOk, char const* szWhat) {
        if (!bOk)
        {
            Tolva_CommandConsole::Printf("content check: %s DOES NOT hold", szWhat);
            ++iFailures;
        }
    };
    Tolva_FSFX_Template const* pxNight = Tolva_FSFX_System::FindTemplate(uNightHash);
    Expect(pxNight && pxNight->GetComponentList().size() == 1 &&
               pxNight->GetComponentList()[0]->GetType() == Tolva_FSFX_Component::TYPE_BLOOM,
           "the night grade's bloom");
    Tolva_FSFX_Template const* pxBlur = Tolva_FSFX_System::FindTemplate(kuFSFXSampleBlur);
    Expect(pxBlur && pxBlur->GetComponentList().size() == 1 && !pxBlur->m_bEnvironmental, "the sample radial blur");
    Tolva_FSFX_Template const* pxGrade = Tolva_FSFX_System::FindTemplate(kuFSFXSampleGrade);
    Expect(pxGrade && pxGrade->GetComponentList().size() == 1 &&
               static_cast<Tolva_FSFX_Component_ColourCorrection const*>(pxGrade->GetComponentList()[0])->m_xParams.m_uTableHash ==
                   Tolva_GetHashID("night_grade"),
           "the sample colour correction");
    return iFailures;
}
} // namespace Tamber4_FSFXSamples
