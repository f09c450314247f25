// Dynamic light and light shaft records. Lights: the parameter record of
// every version (1 to 17),
// the state record, the server light's level record, the client half's
// create data (packed block behind its length, then the curves and the
// state) and the fade (85) and client update (168) payloads as the network
// hands them over. Shafts: the parameters of every version (0 to 4), the
// server shaft's level record and the client half's create data. Each record bare and framed in a chunk. A parameter record
// of the newest version that reads back is written and read again: a second
// save must give the same bytes as the first. Seeds: records as the entities
// write them and older versions built field by field.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Entity/Lightshaft/Tolva_Entity_LightShaft.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Fuzz_dynamic_light_records_Local
{
std::vector<unsigned char> Saved(Tolva_DynamicLight_Parameters const& rxParams)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    Tolva_DynamicLight_Parameters::WriteToChunkStream(rxParams, xOut);
    auto const* const puc = reinterpret_cast<unsigned char const*>(xOut.GetBuffer());
    return std::vector<unsigned char>(puc, puc + xOut.GetPosition());
}

// The first word picks the version, as a stored record's does.
bool ReadParameters(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    Tolva_DynamicLight_Parameters xParams;
    if (!Tolva_DynamicLight_Parameters::ReadFromRecord(xParams, xIn, uVersion))
        return false;
    xParams.GetAttenuationReciprocal();
    if (uVersion != Tolva_DynamicLight_Parameters::kuVersion)
        return true;
    std::vector<unsigned char> const xFirst = Saved(xParams);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xFirst.data()), static_cast<unsigned int>(xFirst.size()));
    Tolva_RecordReader xBackIn(xBack);
    Tolva_DynamicLight_Parameters xReread;
    if (!Tolva_DynamicLight_Parameters::ReadFromRecord(xReread, xBackIn, uVersion) || Saved(xReread) != xFirst)
    {
        std::fprintf(stderr, "fuzz: dynamic light parameters change on a second save\n");
        std::abort();
    }
    return true;
}

bool ReadState(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    Tolva_ServerEntity_DynamicLight_State xState;
    if (!xState.ReadFromRecord(xIn, uVersion))
        return false;
    Tolva_DynamicLight_Parameters xParams;
    xParams.m_uFlags &= ~Tolva_DynamicLight_Parameters::kuFlagCycleCurves;
    for (int i = 0; i < 4; ++i)
        xState.UpdateFade(xParams);
    return true;
}

bool ReadServerLight(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_DynamicLight xLight(730u);
    bool const bRead = xLight.ReadFromChunkStream(rxStream);
    xLight.Update();
    return bRead;
}

bool ReadClientCreateData(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ClientEntity_DynamicLight xLight(731u);
    Tolva_ClientEntity_DynamicLight::g_bReadingFromChunkStream = true;
    bool const bRead = xLight.ReadFromClientCreateStream(rxStream);
    Tolva_ClientEntity_DynamicLight::g_bReadingFromChunkStream = false;
    xLight.Update();
    xLight.UpdatePositionAfterEntityUpdate();
    return bRead;
}

bool ReadShaftParameters(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    Tolva_LightShaft_Parameters xParams;
    return xIn.Read(uVersion) && xParams.ReadFromRecord(xIn, uVersion);
}

bool ReadServerShaft(Tolva_Chunk_Stream& rxStream)
{
    Tolva_ServerEntity_LightShaft xShaft(734u);
    return xShaft.ReadFromChunkStream(rxStream);
}

bool ReadShaftCreateData(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_LightShaft_Parameters xParams;
    if (!xParams.ReadFromNetworkRecord(xIn))
        return false;
    Tolva_ClientEntity_LightShaft xShaft(735u);
    xShaft.SetParams(xParams);
    xShaft.DetachFromLight();
    return true;
}

// The bytes as a payload of each message a light answers, on both halves.
void HandleMessages(uint8_t const* pData, size_t uSize)
{
    std::vector<unsigned char> xPayload(pData, pData + uSize);
    Tolva_ServerEntity_DynamicLight xServer(732u);
    Tolva_ClientEntity_DynamicLight xClient(733u);
    for (unsigned short usID : {5, 10, 85, 168, 169})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        xMessage.uEntityGuid = 733u;
        xClient.HandleMessage(&xMessage);
        xClient.Update();
        if (usID == 169)
            continue;
        xMessage.uEntityGuid = 732u;
        xServer.HandleMessage(&xMessage);
        xServer.Update();
    }
}
} // namespace Fuzz_dynamic_light_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_dynamic_light_records_Local;
    Tolva_FuzzSupport::Start();
    static bool const s_bPhotons = (Tolva_Photon_System::Initialise(), true);
    (void)s_bPhotons;
    if (uSize > 0x10000)
        return 0;
    for (bool (*pfnRead)(Tolva_Chunk_Stream&) : {&ReadParameters, &ReadState, &ReadServerLight, &ReadClientCreateData,
                                                 &ReadShaftParameters, &ReadServerShaft, &ReadShaftCreateData})
        Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, pfnRead);
    HandleMessages(pData, uSize);
    return 0;
}
