/*
 * Keeps the sky box settings in static members, loads and saves them as a versioned record, and
 * runs the sky's draw order each frame. Loading goes through a temporary: ReadRecord fills a
 * Record, and UseRecord passes it to the setters only once the whole of it has been read.
 * WriteToChunkStream emits the same fields in the order ReadRecord expects, so the two must change
 * together. Initialise, Shutdown and the header's Reset share ResetInternal, which empties the
 * texture names and the object list but leaves colours and orientation alone.
 */
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <algorithm>

// Black until Initialise sets 40 for each channel.
float Tolva_Skybox::s_afColour[3] = {};
float Tolva_Skybox::s_fOrientation = 0.0f;
Tolva_String Tolva_Skybox::s_axTextures[kuNumTextures];
bool Tolva_Skybox::s_bBackIsFrontUpsideDown = false;
bool Tolva_Skybox::s_bRightIsLeftUpsideDown = false;
bool Tolva_Skybox::s_bMirrorBelowHorizon = false;
float Tolva_Skybox::s_afObjectColour[3] = {255.0f, 255.0f, 255.0f};
bool Tolva_Skybox::s_bUseSkyboxTextures = false;
bool Tolva_Skybox::s_bDrawClouds = false;
Tolva_Skybox::ShaderSettings Tolva_Skybox::s_xShaderSettings;

// Mirroring, texture mode and the shader settings are not touched here and keep whatever they
// held.
void Tolva_Skybox::Initialise()
{
    SetColours(40.0f, 40.0f, 40.0f);
    SetObjectColours(255.0f, 255.0f, 255.0f);
    SetOrientationAroundYAxis(0.0f);
    SetBackTextureIsFrontUpsideDown(false);
    SetRightTextureIsLeftUpsideDown(false);
    s_bDrawClouds = true;
    s_bSkyboxVisible = true;
    ResetInternal(false);
    Platform_Initialise();
}

void Tolva_Skybox::Shutdown()
{
    ResetInternal(false);
    Platform_Shutdown();
}

// Initialise and Shutdown pass false because they call their own platform hooks; Reset passes
// true. The objects are not owned, so their pointers are just dropped, and the running count of
// object draws carries on.
void Tolva_Skybox::ResetInternal(bool bCallPlatformReset)
{
    for (Tolva_String& rxName : s_axTextures)
        rxName = "";
    if (bCallPlatformReset)
        Platform_Reset();
    std::fill(s_apxSkyboxObjects, s_apxSkyboxObjects + kuMaxSkyboxObjects, nullptr);
    s_uNumSkyboxObjects = 0;
    s_bNeedToSortSkyboxObjects = false;
    s_bSkyboxVisible = true;
}

void Tolva_Skybox::SetColours(float fR, float fG, float fB)
{
    s_afColour[0] = fR;
    s_afColour[1] = fG;
    s_afColour[2] = fB;
}

void Tolva_Skybox::SetTexture(char const* szName, unsigned int uIndex)
{
    // An index past the last slot is ignored, and a null name clears the slot just as an empty one
    // does.
    if (uIndex < kuNumTextures)
        s_axTextures[uIndex] = szName ? szName : "";
}

void Tolva_Skybox::SetObjectColours(float fR, float fG, float fB)
{
    s_afObjectColour[0] = fR;
    s_afObjectColour[1] = fG;
    s_afObjectColour[2] = fB;
}

Tolva_Skybox::RecordResult Tolva_Skybox::ReadRecord(Tolva_Chunk_Stream& rxStream, Record& rxOut)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    // Only a version that was read and isn't 0 leaves here. A failed read of the version falls
    // through, and IsOk at the end reports it as cut short.
    if (xIn.Read(uVersion) && uVersion != 0)
        return RecordResult::kOtherVersion;
    for (Tolva_String& rxName : rxOut.m_axTextures)
        xIn.ReadString(rxName);
    // Seven floats in the order written: orientation, three for colour, three for object colour.
    for (float& rf : rxOut.m_afValues)
        xIn.Read(rf);
    xIn.ReadBool(rxOut.m_bBackIsFrontUpsideDown);
    xIn.ReadBool(rxOut.m_bRightIsLeftUpsideDown);
    xIn.ReadBool(rxOut.m_bUseSkyboxTextures);
    // Checked once for all the reads above, so on kCutShort rxOut may be partly filled and must
    // not be used.
    return xIn.IsOk() ? RecordResult::kRead : RecordResult::kCutShort;
}

// Clouds, mirroring and the shader settings aren't part of the record and keep their current
// values.
void Tolva_Skybox::UseRecord(Record const& rxRecord)
{
    for (unsigned int u = 0; u < kuNumTextures; ++u)
        SetTexture(rxRecord.m_axTextures[u].c_str(), u);
    float const* const pf = rxRecord.m_afValues;
    SetOrientationAroundYAxis(pf[0]);
    SetColours(pf[1], pf[2], pf[3]);
    SetObjectColours(pf[4], pf[5], pf[6]);
    SetBackTextureIsFrontUpsideDown(rxRecord.m_bBackIsFrontUpsideDown);
    SetRightTextureIsLeftUpsideDown(rxRecord.m_bRightIsLeftUpsideDown);
    s_bUseSkyboxTextures = rxRecord.m_bUseSkyboxTextures;
}

bool Tolva_Skybox::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Record xRecord;
    RecordResult const eResult = ReadRecord(rxStream, xRecord);
    // Only a cut-short record is reported on the console; another version returns false silently,
    // leaving the caller to deal with it.
    if (eResult == RecordResult::kCutShort)
        Tolva_CommandConsole::Printf("Sky box: its record is cut short; the sky box is unchanged");
    if (eResult != RecordResult::kRead)
        return false;
    UseRecord(xRecord);
    return true;
}

void Tolva_Skybox::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The version word ReadRecord compares with 0. A changed layout needs a new number on both
    // sides, or data already saved would be read into the wrong fields.
    rxStream << 0u;
    for (Tolva_String const& rxName : s_axTextures)
        rxStream.WriteString(rxName);
    rxStream << s_fOrientation << s_afColour[0] << s_afColour[1] << s_afColour[2] << s_afObjectColour[0]
             << s_afObjectColour[1] << s_afObjectColour[2];
    rxStream << s_bBackIsFrontUpsideDown << s_bRightIsLeftUpsideDown << s_bUseSkyboxTextures;
}

void Tolva_Skybox::Render()
{
    // Returns before the sky constants are updated too, so while the sky isn't drawn they stay as
    // they were last set.
    if (!Tolva_Render::IsSystemEnabled(kuRenderSwitch) || Tolva_Render::IsWireframe() ||
        Tolva_Visibility_System::IsXRayMode())
        return;
    // The sky model follows the sky as it is now; both modes draw the
    // procedural sky on this platform.
    Tolva_ProceduralSky::UpdateConstants();
    Platform_Render();
    // Early objects go between the sky and the effects, late ones on top of both: an object of
    // order 9 is drawn here, one of order 10 in the last call.
    RenderSkyboxObjects(false);
    Tolva_SpecialFX_System::RenderSkyboxEffects();
    RenderSkyboxObjects(true);
}

// Goes back to the values the static members start with, not to those of Initialise: colours are 0
// rather than 40 and clouds are off. The platform hooks are not called.
void Tolva_Skybox::Test_Reset()
{
    SetColours(0.0f, 0.0f, 0.0f);
    SetOrientationAroundYAxis(0.0f);
    for (unsigned int u = 0; u < kuNumTextures; ++u)
        SetTexture("", u);
    SetBackTextureIsFrontUpsideDown(false);
    SetRightTextureIsLeftUpsideDown(false);
    SetMirrorBelowHorizon(false);
    SetObjectColours(255.0f, 255.0f, 255.0f);
    s_bUseSkyboxTextures = false;
    s_bDrawClouds = false;
    s_xShaderSettings = ShaderSettings();
    ResetInternal(false);
}
