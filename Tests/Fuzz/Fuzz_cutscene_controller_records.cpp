// The cutscene controller pair's outside bytes: the first byte picks the
// reader (0 the server half's stored record, bare and framed; 1 a start
// message 179 and 2 a 178 for the client half; 3 to 6 the server half's
// timed activation 19, event groups 22 and 23 and camera 84), the rest are
// the record or payload. A cutscene "fuzz" with a camera is loaded (a start
// record's hash 0 names it).
// Seeds: records of every version and start records, written by hand.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ClientEntity_CutsceneController.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <vector>

namespace Fuzz_cutscene_controller_records_Local
{
bool ReadRecord(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_CutsceneController xController(3u, 710u);
    bool const bRead = xController.ReadFromChunkStream(rxStream);
    if (bRead)
        xController.Update();
    return bRead;
}

void LoadCutscene()
{
    auto* pxCutscene = new Tolva_Cutscene(Tolva_String("fuzz"));
    pxCutscene->m_fEndTime = 3.0f;
    auto* pxCamera = new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA);
    pxCamera->m_xName = "Camera";
    pxCutscene->m_xActors.emplace_back(pxCamera);
    Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
}

void Deliver(unsigned char ucPick, uint8_t const* pData, size_t uSize)
{
    static unsigned short const kausMessages[] = {179, 178, 19, 22, 23, 84};
    std::vector<uint8_t> xPayload(pData, pData + uSize);
    // A start record naming hash 0 names the loaded cutscene.
    unsigned int uHash = 0;
    if (ucPick <= 2 && xPayload.size() >= 4 && std::memcmp(xPayload.data(), &uHash, 4) == 0)
    {
        uHash = Tolva_GetHashID("fuzz");
        std::memcpy(xPayload.data(), &uHash, 4);
    }
    Tolva_Message xMessage;
    xMessage.usMsgID = kausMessages[(ucPick - 1) % 6];
    xMessage.uEntityGuid = 711u;
    xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
    xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
    if (ucPick <= 2)
    {
        Tolva_ClientEntity_CutsceneController xClient(3u, 711u);
        xClient.HandleMessage(&xMessage);
        xClient.Update();
    }
    else
    {
        Tolva_ServerEntity_CutsceneController xServer(3u, Tolva_String("fuzz"), 712u);
        xServer.HandleMessage(&xMessage);
        xServer.Update();
    }
}
} // namespace Fuzz_cutscene_controller_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_cutscene_controller_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x10000)
        return 0;
    LoadCutscene();
    unsigned char const ucPick = pData[0] % 7;
    if (ucPick == 0)
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &ReadRecord);
    else
        Deliver(ucPick, pData + 1, uSize - 1);
    Tolva_Cutscene_System::Reset();
    return 0;
}
