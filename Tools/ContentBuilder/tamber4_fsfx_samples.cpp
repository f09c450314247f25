/*
 * Writes two effect templates, a radial blur and a colour correction with its lookup table, and
 * for the level also the entities that use them. Everything is tied together by hash or index: the
 * effect volume names the grade's template, the message names its template, and the timeline
 * trigger refers to a message block by the index the caller passes in. Check looks the loaded
 * templates up by hash and tests their contents, so a change to a template here usually needs a
 * matching change there.
 */
#include "Tools/ContentBuilder/tamber4_fsfx_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FSFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_VolumeTexture.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Entity.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_FSFXSamples
{
namespace
{
constexpr unsigned int kuFSFXSampleBlur = kuBlurTemplate;
constexpr unsigned int kuFSFXSampleGrade = kuGradeTemplate;

// An identity grade of kuGradeTableSize^3 blue-green-red-alpha texels, red
// varying fastest, with blue lifted a little.
void WriteFSFXSampleGradeTable(Tolva_Chunk_Stream& rxOut)
{
    // The step of 17 covers a byte exactly at a size of 16, where the last index gives 15 * 17 =
    // 255. With a larger size green and red would wrap in the cast to a byte.
    constexpr unsigned int kuN = kuGradeTableSize;
    std::vector<unsigned char> aucTexels(kuN * kuN * kuN * 4);
    for (unsigned int uB = 0; uB < kuN; ++uB)
        for (unsigned int uG = 0; uG < kuN; ++uG)
            for (unsigned int uR = 0; uR < kuN; ++uR)
            {
                // Four bytes a texel: one step of red moves 4 bytes, one of green 4 * kuN and one
                // of blue 4 * kuN * kuN.
                unsigned char* const puc = &aucTexels[((uB * kuN + uG) * kuN + uR) * 4];
                // The lift makes the clamp necessary. uB = 0 gives 24 and uB = 13 gives 245, but
                // uB = 14 gives 262, which is held at 255; without the clamp the cast would turn
                // it into 6.
                puc[0] = static_cast<unsigned char>(std::min(255u, uB * 17u + 24u));
                puc[1] = static_cast<unsigned char>(uG * 17u);
                puc[2] = static_cast<unsigned char>(uR * 17u);
                puc[3] = 255;
            }
    // The entry is given a pointer to the texels, so aucTexels has to stay alive until Create has
    // returned.
    Tolva_Chunk_VolumeTextureData::Entry const xEntry{Tolva_GetHashID("night_grade"), kuN, kuN, kuN, aucTexels.data()};
    Tolva_Chunk_VolumeTextureData::Create(rxOut, &xEntry, 1);
}
} // namespace

// Check expects the night template to hold exactly one component, a bloom, so adding another here
// means changing that test too.
void AddNightComponents(Tolva_FSFX_Template& rxNight)
{
    auto* pxBloom = new Tolva_FSFX_Component_SM30_Bloom;
    pxBloom->m_xParams.m_fP1 = 0.4f;
    pxBloom->m_xParams.m_iBlurIterations = kiNightBlurIterations;
    rxNight.AddComponent(pxBloom);
}

void WriteTemplates(Tolva_Chunk_Stream& rxOut)
{
    Tolva_FSFX_Template xBlur;
    xBlur.m_uNameHash = kuFSFXSampleBlur;
    // Cleared for the blur alone; the grade keeps the constructor's setting. Check tests that the
    // blur still has it clear after loading.
    xBlur.m_bEnvironmental = false;
    auto* pxBlur = new Tolva_FSFX_Component_RadialBlur;
    pxBlur->m_xParams.m_fStrength = 2.0f;
    pxBlur->m_xParams.m_fWeightPercent = 40.0f;
    xBlur.AddComponent(pxBlur);
    Tolva_Chunk_FSFX::Create(rxOut, xBlur);

    Tolva_FSFX_Template xGrade;
    xGrade.m_uNameHash = kuFSFXSampleGrade;
    auto* pxGrade = new Tolva_FSFX_Component_ColourCorrection;
    // The name carries its extension here, while the table is stored under the hash of
    // "night_grade" without one. Check compares the loaded component's table hash with the latter,
    // so the two names must change together.
    pxGrade->m_xTableName = "night_grade.tga";
    pxGrade->m_xParams.m_fStrength = 0.75f;
    xGrade.AddComponent(pxGrade);
    Tolva_Chunk_FSFX::Create(rxOut, xGrade);
}

void Write(Tolva_Chunk_Stream& rxOut)
{
    WriteTemplates(rxOut);
    WriteFSFXSampleGradeTable(rxOut);
}

void WriteLevel(Tolva_Chunk_Stream& rxOut, unsigned short usBlock)
{
    // The played level carries the templates and the grade's table itself:
    // the volume and the message name them, and the grade draws nothing
    // without its table.
    Write(rxOut);
    Tolva_ServerEntity_EffectVolume xVolume(kuEffectVolumeGuid);
    // A reference, so the settings below go straight into the volume that is written at the end.
    Tolva_EffectVolume_EntityParameters& rxParams = xVolume.GetParameters();
    rxParams.m_fFadeInTime = kfVolumeFadeIn;
    rxParams.m_fFadeOutTime = kfVolumeFadeIn;
    float const(&af)[6] = kafEffectVolumeBox;
    rxParams.GetMainVolume().AddVolume(
        new Tolva_Volume_Cuboid(Tolva_Bounding_Box(af[0], af[1], af[2], af[3], af[4], af[5]), Tolva_Quat()));
    // AddEffect picks the class by hash, and the cast holds just because the hash belongs to the
    // same class; the two must be changed as a pair.
    auto* const pxGrade = static_cast<Tolva_EffectVolume_Effect_FSFX*>(xVolume.AddEffect(Tolva_EffectVolume_Effect_FSFX::kuTypeHash));
    pxGrade->m_xParams.m_uTemplateHash = kuGradeTemplate;
    pxGrade->m_xParams.m_fTemplateValue = 1.0f;
    auto* const pxFog = static_cast<Tolva_EffectVolume_Effect_Fog*>(xVolume.AddEffect(Tolva_EffectVolume_Effect_Fog::kuTypeHash));
    pxFog->m_xParams.m_xDistance.m_fEnd = kfVolumeFogEnd;
    // Has to follow the change of m_fEnd, since it refreshes a value derived from the fog's range.
    pxFog->m_xParams.m_xDistance.UpdateInvRange();
    xVolume.SetEntityActive(true);
    // With its client half: the camera reads the client half's parameters.
    Tolva_Chunk_Entity::Create(&xVolume, rxOut);

    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuMessageTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock xEntry;
    xEntry.uNameHash = Tolva_GetHashID("raise the blur");
    xEntry.fTime = kfMessageTime;
    // The entry stores an index and not the message itself, so usBlock must be the block that
    // holds the message from MakeMessageBlock for the trigger to send it.
    xEntry.xBlock.SetIndex(usBlock);
    xTimeline.SetEntries(1, &xEntry);
    // Unlike the volume, the trigger is written as a server half alone.
    Tamber4_WorldSamples::WriteServerHalf(rxOut, xTimeline);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    // Stored form: version 0, the template, the value, the time.
    uint32_t auPayload[4] = {0u, kuMessageTemplate, 0u, 0u};
    float const afValues[2] = {1.0f, kfMessageRaiseTime};
    // Copies the floats' bits into the last two words unchanged: word 2 holds the value 1.0 and
    // word 3 the raise time. Assigning them would convert them to integers instead.
    std::memcpy(&auPayload[2], afValues, sizeof afValues);
    Tolva_StaticMessage xRaise;
    xRaise.m_usMessageID = Tolva_FSFX_System::kusValueMessageID;
    xRaise.m_uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    // The buffer must exist before GetData is copied into; the payload is four 32-bit words, 16
    // bytes.
    xRaise.AllocateMessageData(sizeof auPayload, true);
    std::memcpy(xRaise.GetData(), auPayload, sizeof auPayload);
    rxBlock.AddMessage(xRaise);
}

// Needs the templates to be loaded already. Each of the three tests adds at most one failure, so
// the result lies between 0 and 3.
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
    // The order of the tests matters: the pointer first, then the size, and the first component is
    // read only once the list is known to hold one.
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
