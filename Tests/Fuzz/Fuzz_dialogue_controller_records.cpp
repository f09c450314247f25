// Dialogue controller records: the controller's level record (lines and
// mappings behind their counts) bare and framed in a chunk, read into a
// controller whose event names lines of the storage, then triggered and
// run through its messages so that whatever the record left is played. The
// same bytes as a dialogue graph entity's record, then run.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueController.h"
#include "Tolva/Independent/Entity/Dialogue/Tolva_ServerEntity_DialogueGraph.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"

#include <cstdint>
#include <vector>

namespace Fuzz_dialogue_controller_records_Local
{
void IgnorePlay(unsigned int, Tolva_DialogueController_PlayRequest const&) {}
void IgnoreStop(unsigned int, Tolva_DialogueController_StopRequest const&) {}

bool ReadController(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_DialogueController xController(760u);
    bool const bRead = xController.ReadFromChunkStream(rxStream);
    xController.SetEntityActive(true);
    int32_t aiFinished[2] = {0, 0};
    unsigned char aucToggle[5] = {0, 0, 0, 0, 1};
    for (int i = 0; i < 4; ++i)
    {
        Tolva_Message xMessage;
        xMessage.uEntityGuid = 760u;
        xMessage.usMsgID = Tolva_ServerEntity_DialogueController::kusMsgTrigger;
        xController.HandleMessage(&xMessage);
        xMessage.usMsgID = Tolva_ServerEntity_DialogueController::kusMsgLineFinished;
        aiFinished[0] = i == 2 ? 1 : 0;
        xMessage.pData = aiFinished;
        xMessage.uDataSize = sizeof(aiFinished);
        xController.HandleMessage(&xMessage);
        xMessage.usMsgID = Tolva_ServerEntity_DialogueController::kusMsgToggleLine;
        xMessage.pData = aucToggle;
        xMessage.uDataSize = sizeof(aucToggle);
        xController.HandleMessage(&xMessage);
        xController.Update();
    }
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xController.WriteToChunkStream(xOut);
    return bRead;
}

bool ReadGraph(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_DialogueGraph xGraph(761u);
    bool const bRead = xGraph.ReadFromChunkStream(rxStream);
    xGraph.SetEntityActive(true);
    Tolva_Message xMessage;
    xMessage.uEntityGuid = 761u;
    for (unsigned short usID : {5, 131, 5, 10})
    {
        xMessage.usMsgID = usID;
        xGraph.HandleMessage(&xMessage);
        xGraph.Update();
    }
    return bRead;
}
} // namespace Fuzz_dialogue_controller_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_dialogue_controller_records_Local;
    Tolva_FuzzSupport::Start();
    static bool const s_bReady = [] {
        Tolva_DialogueController_Playback::Install({&IgnorePlay, &IgnoreStop});
        bool bExists = false;
        Tolva_Dialogue_Storage::CreateLine("FUZZ_LINE", bExists);
        if (Tolva_Dialogue_Event* const pxEvent = Tolva_Dialogue_Storage::CreateEvent("FUZZ_EVENT", bExists))
        {
            Tolva_Dialogue_EventLine xLine;
            xLine.SetLineHash(Tolva_GetHashID("FUZZ_LINE"));
            pxEvent->m_xEventLines.push_back(xLine);
        }
        return true;
    }();
    (void)s_bReady;
    if (uSize > 0x10000)
        return 0;
    // Every selection type in turn, so each reading of the lines is run.
    Tolva_Dialogue_Event* const pxEvent = Tolva_Dialogue_Storage::FindEvent(Tolva_GetHashID("FUZZ_EVENT"));
    for (int iType = 0; iType < 5; ++iType)
    {
        if (pxEvent)
            pxEvent->m_iPlaybackType = iType;
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &ReadController);
    }
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &ReadGraph);
    return 0;
}
