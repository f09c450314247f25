#include "Tools/ContentBuilder/tamber4_dialogue_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dialogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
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
    for (size_t i = 0; i < aiSamples.size(); ++i)
        aiSamples[i] = int16_t(6000.0 * std::sin(double(i) * (0.06 - 0.000001 * double(i))));
    std::vector<uint8_t> const aucFile = AT::StandIn_WriteIMA4CAF(aiSamples.data(), aiSamples.size(), 22050.0);
    Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_WAVE, 0, 0u, kszHaltStream, aucFile.data(),
                                     static_cast<unsigned int>(aucFile.size()));

    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock xEntry;
    xEntry.uNameHash = Tolva_GetHashID("guard halts");
    xEntry.fTime = kfHaltTime;
    xEntry.xBlock.SetIndex(usBlock);
    xTimeline.SetEntries(1, &xEntry);
    Tamber4_WorldSamples::WriteServerHalf(rxOut, xTimeline);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    // Stored form: version 0, the line, a second hash (none).
    uint32_t const auPayload[3] = {0u, Tolva_GetHashID(kszHaltLine), 0u};
    Tolva_StaticMessage xHalt;
    xHalt.m_usMessageID = Tolva_Dialogue_System::kusMsgPlayLine;
    xHalt.m_uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS;
    xHalt.AllocateMessageData(sizeof auPayload, true);
    std::memcpy(xHalt.GetData(), auPayload, sizeof auPayload);
    rxBlock.AddMessage(xHalt);
}
} // namespace Tamber4_DialogueSamples
