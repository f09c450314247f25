// Seeds of the dynamic_light_records harness (part of tolva_fuzz_seeds): the
// parameter records of the newest and older versions (each behind its
// version word), the state record, the server light's level record, client
// create data and the fade and client update payloads; light shaft
// parameters, level record and create data.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Entity/Lightshaft/Tolva_Entity_LightShaft.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Runs the light and light shaft writers into memory streams, copies out the bytes they wrote and
// hands each result to Put under one harness name. One sample parameter set feeds both the bare
// parameter seed and a server light. That light is given its trigger message first, then serves as
// the source of the state, level, create data and client update seeds. Older layouts are put
// together by hand, value by value, or by patching fresh output. The light shaft follows at the
// end with parameters of its own.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_DynamicLights_Local
{
namespace
{
constexpr char const* kszHarness = "dynamic_light_records";

// Copies only up to the write position, so a stream's capacity (2048 in one call, 256 in another)
// never shows in the length of a seed.
Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

Tolva_DynamicLight_Parameters Sample()
{
    Tolva_DynamicLight_Parameters xParams;
    xParams.m_uLightType = Tolva_DynamicLight_Parameters::LIGHT_TYPE_SPOT;
    // The flags are OR-ed in, so whatever flags a default parameter set carries stay set beside
    // these four.
    xParams.m_uFlags |= Tolva_DynamicLight_Parameters::kuFlagBlink | Tolva_DynamicLight_Parameters::kuFlagCorona |
                        Tolva_DynamicLight_Parameters::kuFlagRotate | Tolva_DynamicLight_Parameters::kuFlagCustomVolume;
    xParams.m_xPosition = Tolva_Vector_3(3.0f, -2.0f, 8.0f);
    xParams.m_xCustomVolume = Tolva_Bounding_Box(-1.0f, 1.0f, -2.0f, 2.0f, -1.0f, 3.0f);
    // Neither guid belongs to an entity made here; the light and the shaft below use 4002 and
    // 4003.
    xParams.m_uAttachGuid = 4000;
    xParams.m_uLightShaftGuid = 4001;
    xParams.m_uCoronaTextureHash = 0x1234ABCDu;
    return xParams;
}

// A version 10 parameter record, field by field.
Bytes Version10()
{
    // The leading 10u is the version word, so the caller adds none. After it, the order and type
    // of the literals are the layout: one value added or dropped shifts everything behind it.
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xOut << 10u << 2u << 0u << Tolva_Vector_3(1.0f, 2.0f, 3.0f) << Tolva_Matrix_3x3() << 50.0f << 5.0f;
    xOut << 1 << 90.0f << 45.0f << 0 << 180.0f << 0.0f << 0 << 0.0f << 0.0f;
    xOut << 0.0f << 20.0f << 90.0f << 180.0f;
    xOut.WriteString(Tolva_String());
    xOut << 0x11u;
    xOut.WriteString(Tolva_String());
    xOut << 0x12u << 6.0f << Tolva_Bounding_Box(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f) << Tolva_Quat();
    xOut << 0u << 0u << 3.0f << 0.5f << 25.0f << 0u << 60.0f << 30.0f << 2.0f << 2.5f;
    xOut << 77u << Tolva_Vector_3(0.0f, 0.0f, 0.0f) << 0u << 88u << 0u << 2.0f << 0u << 0.5f;
    // Sixteen floats and then six words make 88 bytes of plain values before the three strings.
    for (int i = 0; i < 16; ++i)
        xOut << 1.0f;
    for (int i = 0; i < 6; ++i)
        xOut << 0u;
    for (int i = 0; i < 3; ++i)
        xOut.WriteString(Tolva_String());
    // The two curves and the shadow come from the present writers, so this tail follows any change
    // in them while the values above stay fixed.
    Tolva_DynamicLight_Parameters const xDefaults;
    xDefaults.m_xColourCurve.WriteToChunkStream(xOut, false, false);
    xDefaults.m_xFlickerCurve.WriteToChunkStream(xOut, false, false);
    xDefaults.m_xShadow.WriteToChunkStream(xOut);
    return Written(xOut);
}
} // namespace
} // namespace Tolva_FuzzSeeds_DynamicLights_Local

void DynamicLightRecords()
{
    using namespace Tolva_FuzzSeeds_DynamicLights_Local;
    Tolva_DynamicLight_Parameters const xParams = Sample();
    {
        Tolva_Chunk_Memory_Stream xOut(2048u);
        // The parameter writer is given the version separately from its fields: the word has to go
        // in first, by hand.
        xOut << Tolva_DynamicLight_Parameters::kuVersion;
        Tolva_DynamicLight_Parameters::WriteToChunkStream(xParams, xOut);
        Put(kszHarness, "seed_parameters", Written(xOut));
    }
    Put(kszHarness, "seed_parameters_version10", Version10());
    {
        Tolva_DynamicLight_Parameters const xDefaults;
        Tolva_Chunk_Memory_Stream xOut(1024u);
        // Version 1 is laid out as its version word and then just the curves and the shadow, with
        // none of the plain fields that version 10 puts before them.
        xOut << 1u;
        xDefaults.m_xColourCurve.WriteToChunkStream(xOut, false, false);
        xDefaults.m_xFlickerCurve.WriteToChunkStream(xOut, false, false);
        xDefaults.m_xShadow.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_parameters_version1", Written(xOut));
    }
    Tolva_ServerEntity_DynamicLight xLight(4002u);
    // Parameters go in before the trigger, and both before any stream is filled, so all the seeds
    // taken from xLight below describe the same light after the message.
    xLight.SetParameters(xParams);
    Tolva_Message xTrigger;
    xTrigger.usMsgID = Tolva_ServerEntity_DynamicLight::kusMsgTrigger;
    xLight.HandleMessage(&xTrigger);
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << 15u;
        xLight.GetState().WriteToChunkStream(xOut, true);
        // Not const, because the retired bytes are inserted next. Offset 8 is past the 4-byte
        // version word and the 4 bytes of flags; the zeros push the rest of the state back.
        Bytes xState = Written(xOut);
        // Versions up to 15 carry retired bytes after the flags.
        xState.insert(xState.begin() + 8, Tolva_ServerEntity_DynamicLight_State::kuRetiredStateBytes, 0);
        Put(kszHarness, "seed_state_version15", xState);
    }
    {
        Tolva_Chunk_Memory_Stream xOut(4096u);
        xLight.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_server_light", Written(xOut));
    }
    {
        Tolva_Chunk_Memory_Stream xOut(4096u);
        xLight.WriteToClientCreateStream(xOut);
        Put(kszHarness, "seed_create_data", Written(xOut));
    }
    {
        Tolva_Message_DynamicLight_Fade xFade;
        // Initialise runs before the fields are set, so the values below are the ones that stay in
        // the message.
        Tolva_Message_DynamicLight_Fade::Initialise(xFade);
        xFade.m_afTarget[0] = 0.5f;
        xFade.m_fFadeTime = 2.0f;
        xFade.m_uFadeFlags = Tolva_DynamicLight_Fade::kuFadeColour | Tolva_DynamicLight_Fade::kuDeactivateAtEnd;
        // The seed is the message object's raw memory, sizeof(xFade) bytes, so its layout is that
        // of the struct in this build and not that of a chunk stream.
        auto const* const puc = reinterpret_cast<unsigned char const*>(&xFade);
        Put(kszHarness, "seed_fade", Bytes(puc, puc + sizeof(xFade)));
        // FillInLight packs the state into a payload of fixed size, and the whole array becomes
        // the seed.
        unsigned char aucUpdate[Tolva_Message_DynamicLight_ClientUpdate::kuPayloadSize];
        Tolva_Message_DynamicLight_ClientUpdate::FillInLight(xLight.GetState(), aucUpdate);
        Put(kszHarness, "seed_client_update", Bytes(aucUpdate, aucUpdate + sizeof(aucUpdate)));
    }
    Tolva_ServerEntity_LightShaft xShaft(4003u);
    Tolva_LightShaft_Parameters xShaftParams;
    xShaftParams.m_uCoronaTextureHash = 0x77u;
    xShaftParams.m_fEndDistance = 12.0f;
    xShaft.SetParameters(xShaftParams);
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        // As with the light's parameters, the version word is written here; the shaft's level
        // record and create data below are left wholly to the entity.
        xOut << Tolva_LightShaft_Parameters::kuVersion;
        xShaftParams.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_shaft_parameters", Written(xOut));
    }
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xShaft.WriteToChunkStream(xOut);
        Put(kszHarness, "seed_server_shaft", Written(xOut));
    }
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        xShaft.WriteToClientCreateStream(xOut);
        Put(kszHarness, "seed_shaft_create_data", Written(xOut));
    }
}
} // namespace Tolva_FuzzSeeds
