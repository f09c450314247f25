/*
 * Moves sky, world effect, cube-map and weather chunks between archives and the systems that own
 * those settings. The sky box uses one template, TransferSkyBox, for both directions: it starts
 * from the current settings, passes each field through a transfer object that reads or writes it,
 * and applies the values only when reading. The field order and the version tests in it are
 * therefore the file format itself. The other handlers check the version and then hand over to
 * their system or read a short record directly.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sky.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"
#include "Tolva/Independent/SpecialFX/Tolva_Weather_System.h"

#include <cstring>

namespace Tolva_Chunk_Sky_Local
{
namespace
{
// Version 2 stores 6 names, versions 3 and 4 store 7, and 5 to 13 store 8. Other versions give 0.
unsigned int NumTextureNames(int iVersion)
{
    if (iVersion >= 5 && iVersion <= 13)
        return 8;
    if (iVersion == 3 || iVersion == 4)
        return 7;
    return iVersion == 2 ? 6u : 0u;
}

// Texture slot of the i-th stored name: older versions store 2 and 3 swapped.
unsigned int TextureSlot(unsigned int uName, int iVersion)
{
    // Subtracting from 5 swaps the pair: name 2 goes to slot 3 and name 3 to slot 2. The same
    // mapping serves reading and writing.
    if (iVersion < 6 && (uName == 2 || uName == 3))
        return 5 - uName;
    return uName;
}

template <class A>
void Floats3(A& a, float (&af)[3])
{
    for (float& rf : af)
        a.V(rf);
}

// The sky box's payload after the header: both directions.
template <class A>
bool TransferSkyBox(A& a, int iVersion)
{
    // Version 1 has no payload. Reading it resets the orientation and empties the texture slots;
    // writing it adds nothing.
    if (iVersion == 1)
    {
        if (A::kbReading)
        {
            Tolva_Skybox::SetOrientationAroundYAxis(0.0f);
            for (unsigned int u = 0; u < Tolva_Skybox::kuNumTextures; ++u)
                Tolva_Skybox::SetTexture("", u);
        }
        return true;
    }
    // The pattern used from here on: fetch the current value, then transfer it. A writer stores
    // it, while a reader replaces it in the local variable.
    float fOrientation = Tolva_Skybox::GetOrientationAroundYAxis();
    a.V(fOrientation);
    unsigned int const uNames = NumTextureNames(iVersion);
    Tolva_String axNames[Tolva_Skybox::kuNumTextures];
    for (unsigned int u = 0; u < uNames; ++u)
    {
        axNames[u] = Tolva_Skybox::GetTexture(TextureSlot(u, iVersion));
        a.S(axNames[u]);
    }
    bool bDrawClouds = Tolva_Skybox::GetDrawClouds();
    bool bBackFlip = Tolva_Skybox::GetBackTextureIsFrontUpsideDown();
    bool bRightFlip = Tolva_Skybox::GetRightTextureIsLeftUpsideDown();
    bool bMirror = Tolva_Skybox::GetMirrorBelowHorizon();
    if (iVersion >= 6)
    {
        // Clouds and mirror together give 1 + 8 = 9. The flags are unpacked again after the
        // transfer, which changes nothing for a writer and picks up the stored bits for a reader.
        unsigned int uFlags = (bDrawClouds ? 1u : 0u) | (bBackFlip ? 2u : 0u) | (bRightFlip ? 4u : 0u) | (bMirror ? 8u : 0u);
        a.V(uFlags);
        bDrawClouds = uFlags & 1u;
        bBackFlip = uFlags & 2u;
        bRightFlip = uFlags & 4u;
        bMirror = uFlags & 8u;
    }
    else if (iVersion >= 4)
    {
        // Versions 4 and 5 store a whole word for the clouds alone. Before version 4 nothing is
        // stored, so the current cloud setting stays.
        unsigned int uClouds = bDrawClouds ? 1u : 0u;
        a.V(uClouds);
        bDrawClouds = uClouds != 0;
    }
    if (iVersion >= 7 && iVersion <= 11)
    {
        // Sky objects of an older format: passed over (none are written).
        unsigned int uObjects = 0;
        // 56 is the least an object takes: 52 skipped bytes and the word. A count too large for
        // the record is turned down here.
        if (!a.Count(uObjects, 56))
            return false;
        for (unsigned int u = 0; u < uObjects && a.Ok(); ++u)
        {
            unsigned int uWord = 0;
            a.Skip(12 + 36 + 4);
            a.V(uWord);
            // The tail depends on the version and on the word just read. In version 11 with a
            // non-zero word, an object is 52 + 4 + 12 = 68 bytes.
            a.Skip((uWord ? 4u : 0u) + (iVersion >= 9 ? 4u : 0u) + (iVersion == 11 ? 4u : 0u));
        }
    }
    // Stays in force when reading versions below 8, which store no object colours.
    float afObjects[3] = {255.0f, 255.0f, 255.0f};
    if (iVersion >= 8)
    {
        Tolva_Skybox::GetObjectColours(afObjects[0], afObjects[1], afObjects[2]);
        Floats3(a, afObjects);
    }
    if (iVersion >= 10)
        a.SkipString();
    // Over the settings as they are, put back whole once the record has read
    // whole (the writer writes them from there).
    Tolva_Skybox::ShaderSettings xShader = Tolva_Skybox::GetShaderSettings();
    // The fields have no tags, so their order and widths must not change for version 13.
    if (iVersion >= 13)
    {
        Floats3(a, xShader.m_afSkyboxColour);
        Floats3(a, xShader.m_afHazeColour1);
        Floats3(a, xShader.m_afHazeColour2);
        a.B(xShader.m_bDisableHaze);
        a.B(xShader.m_bDisable2Haze);
        a.B(xShader.m_b1MirrorBelowHorizon);
        a.B(xShader.m_b2MirrorBelowHorizon);
        Floats3(a, xShader.m_afSunColour1);
        Floats3(a, xShader.m_afSunColour2);
        a.B(xShader.m_bDisableSun);
        a.B(xShader.m_bDisable2Sun);
        a.V(xShader.m_fHazeStrength1);
        a.V(xShader.m_fHazeStrength2);
        a.V(xShader.m_fSunStrength1);
        a.V(xShader.m_fSunStrength2);
        Floats3(a, xShader.m_afSunDir1);
        Floats3(a, xShader.m_afSunDir2);
        // Belongs to no setting, but its byte has a place in the record.
        unsigned char ucUnused = 0;
        a.V(ucUnused);
    }
    // From version 2 on, no setting has been changed up to this point, so a record that is cut
    // short leaves the sky box as it was.
    if (!a.Ok())
        return false;
    if (A::kbReading)
    {
        if (iVersion >= 13)
            Tolva_Skybox::SetShaderSettings(xShader);
        Tolva_Skybox::SetOrientationAroundYAxis(fOrientation);
        // Slots are emptied first because older versions do not name all of them; otherwise a
        // version 2 sky would keep textures of the previous one.
        for (unsigned int u = 0; u < Tolva_Skybox::kuNumTextures; ++u)
            Tolva_Skybox::SetTexture("", u);
        for (unsigned int u = 0; u < uNames; ++u)
            Tolva_Skybox::SetTexture(axNames[u].c_str(), TextureSlot(u, iVersion));
        // Older versions store none of these three, so the current values stay.
        if (iVersion >= 6)
        {
            Tolva_Skybox::SetBackTextureIsFrontUpsideDown(bBackFlip);
            Tolva_Skybox::SetRightTextureIsLeftUpsideDown(bRightFlip);
            Tolva_Skybox::SetMirrorBelowHorizon(bMirror);
        }
        Tolva_Skybox::SetDrawClouds(bDrawClouds);
        // Must follow the loop that sets the names, which could fill slots 6 and 7 again.
        if (!bDrawClouds)
        {
            Tolva_Skybox::SetTexture("", 6);
            Tolva_Skybox::SetTexture("", 7);
        }
        Tolva_Skybox::SetObjectColours(afObjects[0], afObjects[1], afObjects[2]);
    }
    return true;
}
} // namespace
} // namespace Tolva_Chunk_Sky_Local

void Tolva_Chunk_Sky::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_SkyBox_Shader::kuID, &Tolva_Chunk_SkyBox_Shader::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_ProceduralSky::kuID, &Tolva_Chunk_ProceduralSky::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_WorldEffects::kuID, &Tolva_Chunk_WorldEffects::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_PBRCubemapVolumes::kuID, &Tolva_Chunk_PBRCubemapVolumes::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_RenderSettings::kuID, &Tolva_Chunk_RenderSettings::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_WeatherSystem::kuID, &Tolva_Chunk_WeatherSystem::Process);
}

bool Tolva_Chunk_SkyBox_Shader::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    float afColour[3];
    // The three extra words hold the bits of floats. They are copied, not converted, so the values
    // come out exactly as stored.
    std::memcpy(afColour, rxHeader.m_auExtraWords, sizeof afColour);
    // Set before the payload is read, so the colours change even when the rest turns out to be
    // damaged.
    Tolva_Skybox::SetColours(afColour[0], afColour[1], afColour[2]);
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    Tolva_RecordTransfer_Reader xReader{xIn};
    if (!Tolva_Chunk_Sky_Local::TransferSkyBox(xReader, rxHeader.m_iVersion))
    {
        Tolva_CommandConsole::Printf("Chunk \"SKYS\" (version %d): damaged or cut short; the sky box keeps its textures",
                                     rxHeader.m_iVersion);
        return false;
    }
    return true;
}

void Tolva_Chunk_SkyBox_Shader::Create(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    // Takes its content from the current sky box, not from arguments. The colours go first, where
    // Process expects them as extra words.
    rxStream.WriteChunk_Start(static_cast<int>(kuID), iVersion, 0);
    float afColour[3];
    Tolva_Skybox::GetColours(afColour[0], afColour[1], afColour[2]);
    rxStream << afColour[0] << afColour[1] << afColour[2];
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    Tolva_Chunk_Sky_Local::TransferSkyBox(xWriter, iVersion);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_ProceduralSky::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    // Refused before Load sees the stream, so the current sky is not touched.
    if (rxHeader.m_iVersion >= 12)
    {
        Tolva_CommandConsole::Printf("Chunk \"PSKY\": version %d is not read; the sky is unchanged", rxHeader.m_iVersion);
        return false;
    }
    return Tolva_ProceduralSky::Load(rxStream, rxHeader.m_iVersion);
}

void Tolva_Chunk_ProceduralSky::Create(Tolva_Chunk_Stream& rxStream, Tolva_ProceduralSky::Settings const& rxSky, int iVersion)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), iVersion, 0);
    Tolva_ProceduralSky::Write(rxStream, rxSky, iVersion);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_WorldEffects::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion < 0 || rxHeader.m_iVersion > 1)
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Read into locals first: effect and intensity change together or not at all. Version 1 adds a
    // string that must be present but is not used.
    unsigned int uEffect = 0;
    float fIntensity = 0.0f;
    if (!xIn.Read(uEffect) || !xIn.Read(fIntensity) || (rxHeader.m_iVersion == 1 && !xIn.SkipString()))
    {
        Tolva_CommandConsole::Printf("Chunk \"WOFX\": cut short; the world effect is unchanged");
        return false;
    }
    Tolva_EffectVolume_System::s_uWorldFSFX = uEffect;
    Tolva_EffectVolume_System::s_fWorldFSFXIntensity = fIntensity;
    return true;
}

void Tolva_Chunk_WorldEffects::Create(Tolva_Chunk_Stream& rxStream, unsigned int uEffect, float fIntensity)
{
    // Version 0 is written, so no string has to follow the two values.
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uEffect << fIntensity;
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_PBRCubemapVolumes::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    // Must agree with the version that Create writes.
    if (rxHeader.m_iVersion != 2)
        return false;
    if (Tolva_PBRCubemapVolume_System::ReadFromChunkStream(rxStream, 2))
        return true;
    Tolva_CommandConsole::Printf("Chunk \"PBRV\": damaged or cut short; no cube-map volumes kept");
    return false;
}

void Tolva_Chunk_PBRCubemapVolumes::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 2, 0);
    Tolva_PBRCubemapVolume_System::WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_RenderSettings::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    // The string is passed over and changes no setting. For a version other than 0 nothing is
    // read.
    return rxHeader.m_iVersion == 0 && Tolva_RecordReader(rxStream).SkipString();
}

// Ignores both arguments: whatever the version, the weather system is reset and the chunk counts
// as handled.
bool Tolva_Chunk_WeatherSystem::Process(Tolva_Chunk_Header const&, int)
{
    // The old weather format is not used any more: the loader passes over it.
    Tolva_Weather_System::Reset();
    return true;
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Sky::RegisterHandlers);
