/*
 * Writes the mission's entities into the level stream and fills the message blocks that carry it
 * from step to step. Write hands out block numbers counted from usFirstBlock, while
 * MakeMessageBlock goes by the number within the sample, so the caller must store block uIndex at
 * usFirstBlock + uIndex. From there the mission runs by messages: the reach trigger sends the
 * reached block, and the eliminated block restarts the timeline that sends the wave and defended
 * blocks.
 */
#include "Tools/ContentBuilder/tamber4_mission_samples.h"
#include "Tools/ContentBuilder/tamber4_objective_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_volume_trigger_samples.h"
#include "Tools/ContentBuilder/tamber4_wave_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"

namespace Tamber4_MissionSamples
{
namespace
{
namespace O = Tamber4_ObjectiveSamples;
// The timeline's restart message (from 0, switched on).
constexpr unsigned short kusMissionMsgRestartTimeline = 14;

void AddRestart(Tolva_StaticMessageBlock& rxBlock, unsigned int uTimelineGuid)
{
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = kusMissionMsgRestartTimeline;
    xMessage.m_uTargetGuid = uTimelineGuid;
    rxBlock.AddMessage(xMessage);
}

void WriteDefendTimeline(Tolva_Chunk_Stream& out, unsigned short usWaveBlock, unsigned short usDefendedBlock)
{
    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuDefendTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock axEntries[2];
    axEntries[0].uNameHash = Tolva_GetHashID("wave called");
    axEntries[0].fTime = kfWaveCallTime;
    axEntries[0].xBlock.SetIndex(usWaveBlock);
    axEntries[1].uNameHash = Tolva_GetHashID("ledge defended");
    axEntries[1].fTime = kfDefendTime;
    axEntries[1].xBlock.SetIndex(usDefendedBlock);
    xTimeline.SetEntries(2, axEntries);
    // Written switched off, so the times count from the message AddRestart makes: the wave is
    // called at 0.2 s and the defended block follows at 4 s, 3.8 s later.
    xTimeline.SetEntityActive(false);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}
} // namespace

void AddReticle(Tolva_GUIMenu_Menu_Page& rxPage)
{
    auto* const pxReticle = new Tolva_GUIMenu_Element_Image();
    pxReticle->SetID(kuReticleID);
    // Half of 12 off the centre (512, 384) puts the left and top at 506 and 378, so the square
    // ends at 518 and 390.
    float const fLeft = 512.0f - 0.5f * kfReticleSize, fTop = 384.0f - 0.5f * kfReticleSize;
    pxReticle->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(fLeft, fTop, fLeft + kfReticleSize, fTop + kfReticleSize));
    pxReticle->SetColourFromARGB(kuReticleARGB);
    rxPage.AddToThisContainer(pxReticle);
}

void MakeMessageBlock(unsigned int uIndex, Tolva_StaticMessageBlock& rxBlock)
{
    if (uIndex == kuBlockReached)
    {
        O::AddObjectiveMessage(rxBlock, O::kusMsgComplete, kuReachGuid);
        O::AddMarkerSwitchOff(rxBlock, kuFirstMarkerGuid);
        O::AddObjectiveMessage(rxBlock, O::kusMsgReady, kuEliminateGuid);
        return;
    }
    if (uIndex == kuBlockEliminated)
    {
        O::AddObjectiveMessage(rxBlock, O::kusMsgComplete, kuEliminateGuid);
        O::AddMarkerSwitchOff(rxBlock, kuFirstMarkerGuid + 1);
        O::AddObjectiveMessage(rxBlock, O::kusMsgReady, kuDefendGuid);
        AddRestart(rxBlock, kuDefendTimelineGuid);
        return;
    }
    if (uIndex == kuBlockWave)
    {
        Tamber4_WaveSamples::AddWave(rxBlock);
        return;
    }
    // This is the case for kuBlockDefended, the one index not tested above, so uIndex must be
    // below kuBlocks. No further objective is readied: the third one sends the level's end block
    // itself.
    O::AddObjectiveMessage(rxBlock, O::kusMsgComplete, kuDefendGuid);
    O::AddMarkerSwitchOff(rxBlock, kuFirstMarkerGuid + 2);
}

void Write(Tolva_Chunk_Stream& out, unsigned short usFirstBlock, unsigned short usLevelEndBlock)
{
    for (unsigned int u = 0; u < kuObjectives; ++u)
    {
        // Guids, numbers and markers all step with u: 15400 to 15402 get numbers 3 to 5 and
        // markers 15403 to 15405, so these constants have to stay consecutive. Only the first
        // objective starts ready, and only the last is given the end block.
        unsigned int const uGuid = kuReachGuid + u;
        O::WriteGameObjective(out, uGuid, kuFirstNumber + u, kuFirstMarkerGuid + u,
                              uGuid == kuReachGuid ? TOLVA_OBJECTIVE_STATE_READY : TOLVA_OBJECTIVE_STATE_PENDING,
                              uGuid == kuDefendGuid ? usLevelEndBlock : static_cast<unsigned short>(0xFFFFu));
    }
    // The ledge, the shot soldier and the ground the wave comes from.
    float const afMarkerZ[kuObjectives] = {Tamber4_SoldierSamples::kfPlayerStopZ,
                                           Tamber4_SoldierSamples::kafSoldierZ[Tamber4_SoldierSamples::kuShotSoldierGuid -
                                                                               Tamber4_SoldierSamples::kuFirstSoldierGuid],
                                           kfDefendMarkerZ};
    // Marker u belongs to objective u, so the array above has to keep the objectives' order.
    for (unsigned int u = 0; u < kuObjectives; ++u)
        O::WriteGameMarker(out, kuFirstMarkerGuid + u, 0.0f, 0.0f, afMarkerZ[u], kfMarkerRange);
    // The sum is wider than a 16-bit block number, hence the cast, and usFirstBlock + 3 must not
    // pass 65535. With usFirstBlock 10 the reached block is 10, the defended 12 and the wave 13.
    Tamber4_VolumeTriggerSamples::WriteGameTrigger(out, kuReachTriggerGuid, kafReachBox, kuReachMask, TOLVA_GUID_NONE,
                                                   static_cast<unsigned short>(usFirstBlock + kuBlockReached));
    WriteDefendTimeline(out, static_cast<unsigned short>(usFirstBlock + kuBlockWave), static_cast<unsigned short>(usFirstBlock + kuBlockDefended));
    Tamber4_WaveSamples::Write(out);
}
} // namespace Tamber4_MissionSamples
