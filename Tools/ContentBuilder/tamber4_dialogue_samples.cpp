/*
 * Writes the sample level's speech: templates and a guard's line, the synthesised recording it
 * plays, a timeline trigger that sends a message block, and a two-line conversation graph. The
 * parts find each other by hash or index, so names must match exactly. MakeMessageBlock fills the
 * block the trigger sends; the caller places it in the level and passes its index to WriteLevel as
 * usBlock.
 */
#include "Tools/ContentBuilder/tamber4_dialogue_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dialogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueGraph.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_DialogueSamples
{
namespace
{
// The patroller's conversation: start -> greet -> onward -> end, its one
// character cast from the first gamescene node while someone uses it.
void WriteConversation(Tolva_Chunk_Stream& rxOut)
{
    wchar_t const* const apszTexts[2] = {L"Morning. Anything to report?", L"Right, on we go."};
    for (unsigned int u = 0; u < 2; ++u)
    {
        Tolva_Dialogue_Line xLine;
        xLine.m_uCharacterHash = Tolva_GetHashID(kszPatrolCharacter);
        // Both lines share the guard's stream, so their 1.5 s duration has to follow that
        // recording's length.
        xLine.m_uStreamHash = Tolva_GetHashID(kszHaltStream);
        xLine.m_fDuration = 1.5f;
        xLine.m_xLanguageTexts = {{0, apszTexts[u]}};
        Tolva_Chunk_Dialogue_Line::Create(rxOut, kaszPatrolLines[u], xLine);
    }
    Tolva_ServerEntity_DialogueGraph xEntity(kuConversationGuid);
    Tolva_Dialogue_FlowGraph& rxGraph = *xEntity.GetGraph();
    Tolva_Dialogue_CharacterMappingList::Entry xCast;
    // Must be the same hash the two lines carry, so that the cast character and the lines'
    // character agree.
    xCast.m_uCharacterHash = Tolva_GetHashID(kszPatrolCharacter);
    xCast.m_bGamesceneFilled = true;
    xCast.m_bAnyCharacter = true;
    rxGraph.GetCharacterMappings().m_xEntries.push_back(xCast);
    rxGraph.GetGS2Links().PushBack(Tamber4_GamesceneSamples::kuFirstNodeGuid);
    rxGraph.SetStartWhenCast(true);
    // pxLast is the tail of the chain: each pass links it to the new line node and then moves it
    // on, so after two passes it is the PATROL_ONWARD node, which is joined to the end handle.
    Tolva_FlowGraph_Node* pxLast = rxGraph.GetNode(Tolva_FlowGraph::kiStartHandle);
    for (char const* szLine : kaszPatrolLines)
    {
        auto* pxLine = static_cast<Tolva_FlowGraph_DialogueLineNode*>(
            rxGraph.GetNode(rxGraph.CreateNode(Tolva_FlowGraph_DialogueLineNode::kuTypeHash)));
        pxLine->SetDialogueLine(Tolva_GetHashID(szLine));
        pxLine->SetSpeakerOverride(0); // the cast speaks
        pxLast->AddOutput(pxLine);
        pxLast = pxLine;
    }
    pxLast->AddOutput(Tolva_FlowGraph::kiEndHandle);
    Tamber4_WorldSamples::WriteServerHalf(rxOut, xEntity);
}
} // namespace

void WriteLevel(Tolva_Chunk_Stream& rxOut, unsigned short usBlock)
{
    Tolva_Dialogue_Event_Template xDefault;
    xDefault.m_uFlags = Tolva_Dialogue_Event_Template::FLAG_VOICE_OVER | Tolva_Dialogue_Event_Template::FLAG_SUBTITLE_DURATION_FROM_TEXT;
    Tolva_Chunk_Dialogue_Event_Template::Create(rxOut, "Default", "Voices", xDefault);
    Tolva_Chunk_Dialogue_Line_Template::Create(rxOut, "Default", Tolva_Dialogue_Line_Template());
    Tolva_Dialogue_Line xHalt;
    xHalt.m_uCharacterHash = Tolva_GetHashID("Guard");
    xHalt.m_uStreamHash = Tolva_GetHashID(kszHaltStream);
    xHalt.m_fDuration = 1.5f;
    xHalt.m_xLanguageTexts = {{0, L"Halt! Who goes there?"}};
    Tolva_Chunk_Dialogue_Line::Create(rxOut, kszHaltLine, xHalt);

    // A falling shout, 1.5 s.
    std::vector<int16_t> aiSamples(33075);
    // The phase is i * (0.06 - 0.000001 * i), so the pitch is its slope, 0.06 - 0.000002 * i
    // radians a sample: about 211 Hz at the start, falling to zero at sample 30000 (1.36 s). The
    // peak of 6000 stays well inside int16_t.
    for (size_t i = 0; i < aiSamples.size(); ++i)
        aiSamples[i] = int16_t(6000.0 * std::sin(double(i) * (0.06 - 0.000001 * double(i))));
    // 33075 samples at 22050 Hz last 1.5 s, the m_fDuration given to the lines here; change one
    // and the others must follow.
    std::vector<uint8_t> const aucFile = AT::StandIn_WriteIMA4CAF(aiSamples.data(), aiSamples.size(), 22050.0);
    // Stored under kszHaltStream, the name whose hash the lines carry as m_uStreamHash.
    Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_WAVE, 0, 0u, kszHaltStream, aucFile.data(),
                                     static_cast<unsigned int>(aucFile.size()));

    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock xEntry;
    xEntry.uNameHash = Tolva_GetHashID("guard halts");
    xEntry.fTime = kfHaltTime;
    // The entry holds just an index, so usBlock must be the place in the level's list of the block
    // MakeMessageBlock filled.
    xEntry.xBlock.SetIndex(usBlock);
    xTimeline.SetEntries(1, &xEntry);
    Tamber4_WorldSamples::WriteServerHalf(rxOut, xTimeline);
    WriteConversation(rxOut);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    // Stored form: version 0, the line, a second hash (none).
    uint32_t const auPayload[3] = {0u, Tolva_GetHashID(kszHaltLine), 0u};
    Tolva_StaticMessage xHalt;
    xHalt.m_usMessageID = Tolva_Dialogue_System::kusMsgPlayLine;
    xHalt.m_uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    // Room for the three words, 12 bytes, must be allocated before the copy into GetData().
    xHalt.AllocateMessageData(sizeof auPayload, true);
    std::memcpy(xHalt.GetData(), auPayload, sizeof auPayload);
    rxBlock.AddMessage(xHalt);
}
} // namespace Tamber4_DialogueSamples
