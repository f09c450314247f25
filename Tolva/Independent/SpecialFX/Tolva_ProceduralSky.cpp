/*
 * Holds the level's sky state in static members and turns it into light and shader values. Load or
 * Initialise sets the orientations, turbidity, day flag and layers. Update creates the main light
 * and scrolls the layers, and UpdateConstants derives the sun direction, the sky coefficients and
 * the light's colour. GetSkyColour, GetSkyIrradiance and FillConstants read those results, so they
 * depend on UpdateConstants having run since the last change; GetSkyIrradiance runs it itself by
 * day. Update has to come before UpdateConstants for the light to be set in the same frame.
 */
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"

#include <algorithm>
#include <cmath>

namespace Tolva_ProceduralSky_Local
{
namespace
{
// "Render.Enable.Fog".
constexpr unsigned int kuFogSwitch = 15;

void Store(Tolva_AMatrix4x4 const& rxMatrix, float afOut[16])
{
    // Written row by row: element (3, 0) lands at index 12.
    for (int iRow = 0; iRow < 4; ++iRow)
        for (int iColumn = 0; iColumn < 4; ++iColumn)
            afOut[4 * iRow + iColumn] = rxMatrix(iRow, iColumn);
}

void Store(float fX, float fY, float fZ, float fW, float afOut[4])
{
    afOut[0] = fX;
    afOut[1] = fY;
    afOut[2] = fZ;
    afOut[3] = fW;
}
// Sun and moon both start from the same diagonal.
Tolva_Matrix_3x3 DefaultLightOrient()
{
    Tolva_Matrix_3x3 xOrient;
    // Each component is 1/sqrt(3), so the direction has unit length.
    Tolva_Maths::OrientationFromDirection(xOrient, Tolva_Vector_3(0.5773503f, 0.5773503f, 0.5773503f));
    return xOrient;
}

// A layer's stored fields: texture name, offset, speed, brightness.
constexpr unsigned int kuMinLayerBytes = 4 + 3 * 4;

// The sky record in stored order, both directions; rxOut holds what was read
// (or what is written). The layer count is checked against the record's room,
// so a damaged count cannot walk far past the chunk.
template <class A>
bool TransferSky(A& a, Tolva_ProceduralSky::Settings& rx, int iVersion)
{
    // Padding in either type would change the size of the stored fields and shift all that follow.
    static_assert(sizeof(Tolva_Matrix_3x3) == 36 && sizeof(Tolva_Vector_3) == 12, "stored as plain floats");
    a.V(rx.m_xSunOrient);
    a.V(rx.m_xMoonOrient);
    a.V(rx.m_xNorthOrient);
    a.V(rx.m_xSunPosition);
    a.V(rx.m_xMoonPosition);
    a.V(rx.m_xNorthPosition);
    a.V(rx.m_fTurbidity);
    a.B(rx.m_bIsDay);
    if (iVersion >= 1)
        a.V(rx.m_fBounceStrength);
    if (iVersion >= 4)
    {
        a.B(rx.m_bUseCustomLightColour);
        a.V(rx.m_xCustomLightColour);
    }
    if (iVersion >= 5)
    {
        a.V(rx.m_xSkyLightTint);
        a.V(rx.m_xNightBoost);
    }
    if (iVersion < 6)
        return a.Ok();
    // When writing, this start value is what goes into the record; when reading, it is
    // overwritten. It stays out of rx until the checks below have passed.
    unsigned int uCount = static_cast<unsigned int>(rx.m_iSkyLayerCount);
    a.V(uCount);
    if (iVersion >= 7)
        a.V(rx.m_fHorizon);
    if (iVersion >= 8)
        a.V(rx.m_xSunColour);
    if (iVersion >= 11)
    {
        // Version 11 has one more flag here. It is read and discarded, and written as false,
        // purely to keep the layers that follow at the right place.
        bool bDropped = false;
        a.B(bDropped);
    }
    // The count is signed in the record: a negative one cannot be right.
    if (!a.Ok() || static_cast<int>(uCount) < 0)
        return false;
    // Checked the way a count is, after the fields between it and the layers.
    if constexpr (A::kbReading)
    {
        // A layer takes at least 16 bytes (4 for the name, 12 for three floats), so a count of
        // 1000 is refused unless 16000 bytes remain. Without this the loop below would run for as
        // long as a damaged count says.
        if (!a.m_rxIn.HasRoomFor(uCount, kuMinLayerBytes))
            return false;
    }
    // The full stored count is kept, even above kiMaxSkyLayers; Load cuts it down when it takes
    // the values over.
    rx.m_iSkyLayerCount = static_cast<int>(uCount);
    for (unsigned int u = 0; u < uCount && a.Ok(); ++u)
    {
        // Layers past the third still have to pass through the stream, or the fields after them
        // would be misread. With a count of 5, reading puts layers 3 and 4 into xDropped, while
        // writing repeats m_axLayers[2] for both so that the count and the data agree. Neither
        // touches memory past the array.
        Tolva_ProceduralSky::Settings::Layer xDropped;
        Tolva_ProceduralSky::Settings::Layer& rxLayer =
            u < static_cast<unsigned int>(Tolva_ProceduralSky::kiMaxSkyLayers)
                ? rx.m_axLayers[u]
                : (A::kbReading ? xDropped : rx.m_axLayers[Tolva_ProceduralSky::kiMaxSkyLayers - 1]);
        a.S(rxLayer.m_xTexture);
        a.V(rxLayer.m_fOffset);
        a.V(rxLayer.m_fSpeed);
        a.V(rxLayer.m_fHDRBrightness);
    }
    if (iVersion >= 9)
    {
        a.V(rx.m_fHDRBloomCutoff);
        a.V(rx.m_fHDRBloomStrength);
        a.V(rx.m_fGodRaysCutoff);
        a.V(rx.m_fGodRaysStrength);
    }
    return a.Ok();
}

// Linear in x between (x0, y0) and (x1, y1).
float Ramp(float x, float x0, float x1, float y0, float y1) { return y0 + (y1 - y0) * (x - x0) / (x1 - x0); }

// The daylight colour of a sun at c = the cosine of its zenith angle (0 or
// more), in 8-bit units divided by 32.
Tolva_Vector_3 SunlightColour(float c)
{
    // Neighbouring ramps share their end values, so the colour does not jump at a threshold: at c
    // = 0.5 green is 255 and blue 155 from either side. For c = 0.45 the result is (255, 242,
    // 127.5) / 32, about (7.97, 7.56, 3.98). Changing one end value means changing its neighbour
    // too.
    Tolva_Vector_3 x;
    if (c > 0.5f)
        x = {255.0f, 255.0f, Ramp(c, 0.5f, 1.0f, 155.0f, 220.0f)};
    else if (c >= 0.4f)
        x = {255.0f, Ramp(c, 0.4f, 0.5f, 229.0f, 255.0f), Ramp(c, 0.4f, 0.5f, 100.0f, 155.0f)};
    else if (c >= 0.28f)
        x = {255.0f, Ramp(c, 0.28f, 0.4f, 170.0f, 229.0f), Ramp(c, 0.28f, 0.4f, 50.0f, 100.0f)};
    else if (c >= 0.08f)
        x = {Ramp(c, 0.08f, 0.28f, 80.0f, 255.0f), Ramp(c, 0.08f, 0.28f, 39.0f, 170.0f), Ramp(c, 0.08f, 0.28f, 0.0f, 50.0f)};
    else
        x = {Ramp(c, 0.0f, 0.08f, 8.0f, 80.0f), Ramp(c, 0.0f, 0.08f, 3.0f, 39.0f), 0.0f};
    return {x.x / 32.0f, x.y / 32.0f, x.z / 32.0f};
}
}  // namespace
}  // namespace Tolva_ProceduralSky_Local

// The moon copies the sun's matrix, which works because m_xSunOrient is declared first and so is
// initialised first.
Tolva_ProceduralSky::Settings::Settings()
    : m_xSunOrient(Tolva_ProceduralSky_Local::DefaultLightOrient()), m_xMoonOrient(m_xSunOrient)
{
}

void Tolva_ProceduralSky::Initialise()
{
    // The Settings defaults are the single source for most values here, so a new level and a
    // default record start out alike.
    Settings const xDefaults;
    s_xSunOrient = xDefaults.m_xSunOrient;
    s_xMoonOrient = xDefaults.m_xMoonOrient;
    s_xNorthOrient = {};
    s_xStarsOrient = {};
    s_xSunPosition = xDefaults.m_xSunPosition;
    s_xMoonPosition = xDefaults.m_xMoonPosition;
    s_xNorthPosition = xDefaults.m_xNorthPosition;
    s_fTurbidity = xDefaults.m_fTurbidity;
    s_fBounceStrength = 1.0f;
    s_fHorizon = 0.0f;
    s_bIsDay = true;
    s_bUseCustomLightColour = false;
    s_xCustomLightColour = s_xSkyLightTint = s_xNightBoost = {0.0f, 0.0f, 0.0f};
    s_xSunColour = xDefaults.m_xSunColour;
    s_iSkyLayerCount = 0;
    for (int i = 0; i < kiMaxSkyLayers; ++i)
    {
        s_aiSkyLayerTextureIndices[i] = -1;
        s_afSkyLayerOffset[i] = 0.0f;
        s_afSkyLayerSpeed[i] = 0.0f;
        s_afSkyHDRBrightness[i] = 1.0f;
    }
    // The pointer is dropped, not destroyed, so a light the sky still owns has to go through Reset
    // or Shutdown before this runs.
    s_pxPhoton = nullptr;
    Platform_Initialise();
    ResetHDRBloomToDefaults();
    ResetGodRaysToDefaults();
}

void Tolva_ProceduralSky::Reset()
{
    // Just the light and the platform's resources go; the sky's values stay. Clearing the pointer
    // makes the next Update create a new light, and keeps the getters off the destroyed one.
    Tolva_Photon_System::DestroyPhoton(s_pxPhoton);
    s_pxPhoton = nullptr;
    Platform_Reset();
}

void Tolva_ProceduralSky::Shutdown()
{
    Tolva_Photon_System::DestroyPhoton(s_pxPhoton);
    s_pxPhoton = nullptr;
    Platform_Shutdown();
}

void Tolva_ProceduralSky::ResetHDRBloomToDefaults()
{
    s_fHDRBloomStrength = 0.3f;
    s_fHDRBloomCutoff = 8.0f;
}

void Tolva_ProceduralSky::ResetGodRaysToDefaults()
{
    s_fGodRaysStrength = 0.3f;
    s_fGodRaysCutoff = 2.0f;
}

bool Tolva_ProceduralSky::Load(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    using namespace Tolva_ProceduralSky_Local;
    if (iVersion < 0 || iVersion > kiMaxVersion)
    {
        Tolva_CommandConsole::Printf("Procedural sky: version %d is not read (0 to %d are); the sky is unchanged", iVersion,
                                     kiMaxVersion);
        return false;
    }
    // Read whole before any of it is used: a record cut short changes nothing.
    Settings xIn;
    xIn.m_xSunOrient = s_xSunOrient;
    xIn.m_xMoonOrient = s_xMoonOrient;
    Tolva_RecordReader xReader(rxStream);
    Tolva_RecordTransfer_Reader xTransfer{xReader};
    // The sky box's record follows from version 2: one of another version
    // keeps the sky box as it was, one cut short refuses the whole record.
    Tolva_Skybox::Record xBox;
    Tolva_Skybox::RecordResult eBox = Tolva_Skybox::RecordResult::kOtherVersion;
    // Everything goes into xIn and xBox first. The static state is not touched until both records
    // have been read, so each failure path can simply return.
    bool bRead = TransferSky(xTransfer, xIn, iVersion);
    if (bRead && iVersion >= 2)
    {
        eBox = Tolva_Skybox::ReadRecord(rxStream, xBox);
        bRead = eBox != Tolva_Skybox::RecordResult::kCutShort;
    }
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Procedural sky: the record (version %d) is damaged or cut short; the sky is unchanged",
                                     iVersion);
        return false;
    }

    s_xSunOrient = xIn.m_xSunOrient;
    s_xMoonOrient = xIn.m_xMoonOrient;
    // Versions 0 to 2 do store a north orientation, but it is read past and replaced by the
    // default matrix.
    s_xNorthOrient = iVersion <= 2 ? Tolva_Matrix_3x3() : xIn.m_xNorthOrient;
    s_xSunPosition = xIn.m_xSunPosition;
    s_xMoonPosition = xIn.m_xMoonPosition;
    s_xNorthPosition = xIn.m_xNorthPosition;
    s_fTurbidity = xIn.m_fTurbidity;
    s_bIsDay = xIn.m_bIsDay;
    // Version 0 has no bounce strength and leaves the current one. Versions 1 to 9 store one that
    // is ignored in favour of 1, so only versions 10 and 11 set it from the record. The other
    // fields a version lacks likewise keep their current value.
    if (iVersion >= 1)
        s_fBounceStrength = iVersion <= 9 ? 1.0f : xIn.m_fBounceStrength;
    if (iVersion >= 4)
    {
        s_bUseCustomLightColour = xIn.m_bUseCustomLightColour;
        s_xCustomLightColour = xIn.m_xCustomLightColour;
    }
    if (iVersion >= 5)
    {
        s_xSkyLightTint = xIn.m_xSkyLightTint;
        s_xNightBoost = xIn.m_xNightBoost;
    }
    // Versions before 6 have no layers. They have no god-ray values either, so a night sky
    // switches the rays off and a day sky keeps the strength already set; versions 6 to 8 do the
    // same below.
    if (iVersion <= 5)
    {
        s_iSkyLayerCount = 0;
        if (!s_bIsDay)
            s_fGodRaysStrength = 0.0f;
    }
    else
    {
        // TransferSky has refused negative counts, so only the upper end needs a limit: a stored 5
        // becomes 3. This keeps the loop below inside the static arrays.
        s_iSkyLayerCount = xIn.m_iSkyLayerCount < kiMaxSkyLayers ? xIn.m_iSkyLayerCount : kiMaxSkyLayers;
        if (iVersion >= 7)
            s_fHorizon = xIn.m_fHorizon;
        if (iVersion >= 8)
            s_xSunColour = xIn.m_xSunColour;
        for (int i = 0; i < s_iSkyLayerCount; ++i)
        {
            Settings::Layer const& rxLayer = xIn.m_axLayers[i];
            // Textures are requested only now that the record is accepted, so a refused one adds
            // none. They are tied to the current reset group.
            s_aiSkyLayerTextureIndices[i] =
                rxLayer.m_xTexture.IsEmpty()
                    ? -1
                    : Tolva_Texture_Management::AddTextureWithResetGroup(rxLayer.m_xTexture.c_str(),
                                                                         Tolva_Texture_Management::s_uCurResetGroup);
            s_afSkyLayerOffset[i] = rxLayer.m_fOffset;
            s_afSkyLayerSpeed[i] = rxLayer.m_fSpeed;
            s_afSkyHDRBrightness[i] = rxLayer.m_fHDRBrightness;
        }
        if (iVersion >= 9)
        {
            s_fHDRBloomCutoff = xIn.m_fHDRBloomCutoff;
            s_fHDRBloomStrength = xIn.m_fHDRBloomStrength;
            s_fGodRaysCutoff = xIn.m_fGodRaysCutoff;
            s_fGodRaysStrength = xIn.m_fGodRaysStrength;
        }
        else if (!s_bIsDay)
            s_fGodRaysStrength = 0.0f;
    }
    // The main light is a photon, and photons are made and changed on the
    // main thread only: a record read by the loader's thread leaves both to
    // the main thread's next frame (the special effects' update and the
    // skybox step run them every frame).
    if (Tolva_Thread_System::IsMainThread())
    {
        // Update goes first because it creates the light, and UpdateConstants returns before
        // setting colour and orientation when there is none.
        Update();
        UpdateConstants();
    }
    // Below version 2 eBox still has its initial kOtherVersion, so the sky box is left alone there
    // as well.
    if (eBox == Tolva_Skybox::RecordResult::kRead)
        Tolva_Skybox::UseRecord(xBox);
    return true;
}

void Tolva_ProceduralSky::Write(Tolva_Chunk_Stream& rxStream, Settings const& rxSettings, int iVersion)
{
    // TransferSky serves both directions and needs a reference it may change, hence the copy.
    Settings xOut = rxSettings;
    Tolva_RecordTransfer_Writer xTransfer{rxStream};
    Tolva_ProceduralSky_Local::TransferSky(xTransfer, xOut, iVersion);
    // The sky box has to follow the sky record directly, since Load reads them from the stream in
    // that order.
    if (iVersion >= 2)
        Tolva_Skybox::WriteToChunkStream(rxStream);
}

void Tolva_ProceduralSky::Update()
{
    if (!s_pxPhoton)
    {
        // If no photon can be had, the function returns before the layers move, and the next call
        // tries again.
        s_pxPhoton = Tolva_Photon_System::CreatePhoton();
        if (!s_pxPhoton)
            return;
        s_pxPhoton->SetAsActive(true);
        // A global light: never culled, lights everything.
        s_pxPhoton->m_uFlags |= Tolva_Photon::kuGlobal;
        // The bounding box depends on these two distances, so it is marked invalid only when one
        // of them really changes.
        if (s_pxPhoton->m_fNearDistance != 1.0f || s_pxPhoton->m_fRange != 150.0f)
        {
            s_pxPhoton->m_fNearDistance = 1.0f;
            s_pxPhoton->m_fRange = 150.0f;
            s_pxPhoton->m_bBoundingBoxValid = false;
        }
        s_pxPhoton->m_fAngularOffset = 0.0f;
        s_pxPhoton->m_fFalloffScale = 0.0f;
    }
    float const fStep = Tolva_Timers::GetGameTime();
    for (int i = 0; i < kiMaxSkyLayers; ++i)
    {
        // A layer that stands still keeps its stored offset exactly, without being wrapped.
        if (s_afSkyLayerSpeed[i] == 0.0f)
            continue;
        float& rfOffset = s_afSkyLayerOffset[i];
        // Speeds may be negative, so both ends wrap: 359.5 + 1 gives 0.5, and 0.5 - 1 gives 359.5.
        // One correction is enough as long as a step is shorter than a full turn. All the layers
        // move, including those past the current count.
        rfOffset += fStep * s_afSkyLayerSpeed[i];
        if (rfOffset > 360.0f)
            rfOffset -= 360.0f;
        if (rfOffset < 0.0f)
            rfOffset += 360.0f;
    }
}

void Tolva_ProceduralSky::UpdateConstants()
{
    using namespace Tolva_ProceduralSky_Local;
    // By day the third column of the sun's matrix points to the sun, so its y is the cosine of the
    // zenith angle. At night the sun is placed straight below, which makes c 0 and the zenith
    // angle 90 degrees and leaves a very dim sky from the same formulas.
    s_xSunDir = s_bIsDay ? s_xSunOrient.GetColumn(2) : Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    float const fSunY = s_xSunDir.y;
    float const c = fSunY > 0.0f ? fSunY : 0.0f;
    // The cosine is held within 0 to 1, because rounding in the matrix could push it just past 1
    // and acos would then return NaN.
    float const fTheta = std::acos(c > 1.0f ? 1.0f : c);
    float const T = s_fTurbidity;

    // Perez coefficients A to E, each as (x, y, Y).
    Tolva_Vector_3 axPerez[5] = {
        {-0.01925f * T - 0.25922f, -0.01669f * T - 0.26078f, 0.17872f * T - 1.46303f},
        {-0.06651f * T + 0.00081f, -0.09495f * T + 0.00921f, -0.3554f * T + 0.42749f},
        {-0.00041f * T + 0.21247f, -0.00792f * T + 0.21023f, -0.02266f * T + 5.32505f},
        {-0.06409f * T - 0.89887f, -0.04405f * T - 1.65369f, 0.12064f * T - 2.57705f},
        {-0.00325f * T + 0.04517f, -0.01092f * T + 0.05291f, -0.06696f * T + 0.37027f},
    };

    // Zenith values; the luminance fades out as the sun goes below the horizon.
    float const t1 = fTheta, t2 = t1 * t1, t3 = t2 * t1, T2 = T * T;
    // Chromaticity x and y at the zenith: cubics in the sun's angle, weighted by T squared, T and
    // 1.
    float const fXz = (0.00166f * t3 - 0.00375f * t2 + 0.00209f * t1) * T2 +
                      (-0.02903f * t3 + 0.06377f * t2 - 0.03202f * t1 + 0.00394f) * T +
                      (0.11693f * t3 - 0.21196f * t2 + 0.06052f * t1 + 0.25886f);
    float const fYz = (0.00275f * t3 - 0.00610f * t2 + 0.00317f * t1) * T2 +
                      (-0.04214f * t3 + 0.08970f * t2 - 0.04153f * t1 + 0.00516f) * T +
                      (0.15346f * t3 - 0.26756f * t2 + 0.06670f * t1 + 0.26688f);
    // Zenith luminance. With turbidity 2 and the sun overhead, fChi is about 1.344 and its tangent
    // about 4.33, so fLz comes to about 15.5 before the scaling below.
    float const fChi = (4.0f / 9.0f - T / 120.0f) * (3.14159265f - 2.0f * fTheta);
    float fLz = (4.0453f * T - 4.971f) * std::tan(fChi) - 0.2155f * T + 2.4192f;
    // The factor is 0.1 while fSunY is at least -0.01, then falls in a straight line: 0.05 at
    // -0.51 and 0.001 at -1. The two branches meet at 0.1, so the sky does not jump at sunset.
    fLz *= fSunY + 1.01f < 1.0f ? (fSunY + 1.01f) / 10.0f : 0.1f;

    float const afZenith[3] = {fXz, fYz, fLz};
    float afScaled[3];
    for (int k = 0; k < 3; ++k)
    {
        float const A = axPerez[0][k], B = axPerez[1][k], C = axPerez[2][k], D = axPerez[3][k], E = axPerez[4][k];
        // The distribution looking straight up, where the view cosine is 1 and the angle to the
        // sun equals fTheta. Dividing the zenith value by it lets GetSkyColour multiply by the
        // distribution for its own direction and get exactly the zenith value back when it looks
        // up.
        float const fPerez = (1.0f + A * std::exp(B)) * (1.0f + C * std::exp(D * fTheta) + E * c * c);
        afScaled[k] = fPerez != 0.0f ? afZenith[k] / fPerez : 0.0f;
    }
    for (int i = 0; i < 5; ++i)
        s_xPreetham[i] = axPerez[i];
    // Rows 0 to 4 hold A to E and row 5 the scaled zenith values; GetSkyColour and the constant
    // block rely on this order.
    s_xPreetham[5] = {afScaled[0], afScaled[1], afScaled[2]};

    // The coefficients above are complete without a light, but the stars' orientation below is
    // then not refreshed.
    if (!s_pxPhoton)
        return;
    if (s_bIsDay)
    {
        // A custom colour of 1 becomes 8, about the brightest SunlightColour gives (255 / 32 =
        // 7.97), so both sources share one scale. At night the factor is 0.125, close to the
        // default 0.1075.
        s_pxPhoton->m_xColour = s_bUseCustomLightColour ? s_xCustomLightColour * 8.0f : SunlightColour(c);
        s_pxPhoton->SetOrientation(s_xSunOrient);
        return;
    }
    s_pxPhoton->m_xColour = s_bUseCustomLightColour ? s_xCustomLightColour * 0.125f : Tolva_Vector_3(0.1075f, 0.1075f, 0.1075f);
    s_pxPhoton->SetOrientation(s_xMoonOrient);
    // The stars turn with north.
    float const h = std::atan2(s_xNorthOrient(0, 2), s_xNorthOrient(2, 2));
    // F0, F1 and F2 are perpendicular unit vectors. Turning F0 and F2 into each other by h while
    // F1 stays keeps the rows perpendicular and of unit length, so the result is still a rotation;
    // with h = 0 the rows are F0, F1 and F2 themselves.
    float const fCos = std::cos(h), fSin = std::sin(h);
    Tolva_Vector_3 const F0(-0.097062f, 0.995278f, 0.0f), F1(-0.860194f, -0.083888f, -0.50302f),
        F2(-0.500645f, -0.048824f, 0.864275f);
    s_xStarsOrient = Tolva_Matrix_3x3::FromRows(F0 * fCos + F2 * fSin, F1, F2 * fCos - F0 * fSin);
}

void Tolva_SphericalHarmonics_Order3::AddSampleForDirection(float fWeight, Tolva_Vector_3 const& rxDirection)
{
    float const x = rxDirection.x, y = rxDirection.y, z = rxDirection.z;
    // The order has to match afScale in ScaleCoefficientsForIrradiance. Samples add up, so the
    // coefficients must start from zero.
    float const afBasis[9] = {1.0f, x, y, z, x * y, y * z, x * z, 3.0f * z * z - 1.0f, x * x - y * y};
    for (int i = 0; i < 9; ++i)
        m_afCoefficients[i] += fWeight * afBasis[i];
}

void Tolva_SphericalHarmonics_Order3::ScaleCoefficientsForIrradiance()
{
    // Each factor is the basis function's squared normalisation times the cosine lobe's band
    // factor (pi, 2pi/3, pi/4), giving 1/4, 1/2, 15/16, 5/64 and 15/64, all times 16/17. That
    // makes a sample of weight 1 along z evaluate to 4/17 + 8/17 + 4 * 5/68 = 1 along z. The
    // scaling is done in place, so it belongs after the last sample and must run once only.
    float const afScale[9] = {4.0f / 17.0f,  8.0f / 17.0f,  8.0f / 17.0f,  8.0f / 17.0f, 15.0f / 17.0f,
                              15.0f / 17.0f, 15.0f / 17.0f, 5.0f / 68.0f, 15.0f / 68.0f};
    for (int i = 0; i < 9; ++i)
        m_afCoefficients[i] *= afScale[i];
}

void Tolva_ProceduralSky::GetSkyColour(Tolva_Vector_3& rxColour, Tolva_Vector_3 const& rxDirection)
{
    // A direction along the horizon would divide by zero in the sky's
    // falloff; it takes the value just above it.
    float const fCosTheta = std::max(std::fabs(rxDirection.y), 1e-4f);
    // The clamp keeps rounding in the dot product from giving acos a value outside its range. The
    // absolute height used above means that directions below the horizon get the same falloff as
    // their mirror image, though their angle to the sun differs.
    float const fCosGamma = std::clamp(rxDirection.Dot(s_xSunDir), -1.0f, 1.0f);
    float const fGamma = std::acos(fCosGamma);
    float afValue[3];
    for (int k = 0; k < 3; ++k)
    {
        float const A = s_xPreetham[0][k], B = s_xPreetham[1][k], C = s_xPreetham[2][k], D = s_xPreetham[3][k],
                    E = s_xPreetham[4][k];
        afValue[k] = s_xPreetham[5][k] * (1.0f + A * std::exp(B / fCosTheta)) *
                     (1.0f + C * std::exp(D * fGamma) + E * fCosGamma * fCosGamma);
    }
    // xyY to XYZ to linear RGB (D65).
    float const fx = afValue[0], fy = afValue[1], fY = afValue[2];
    // X = xY / y and Z = (1 - x - y)Y / y. White at (0.3127, 0.3290) with Y = 1 gives X about
    // 0.950 and Z about 1.089, which the matrix turns into roughly (1, 1, 1). Before the first
    // UpdateConstants all coefficients are 0, and the test on y makes that black instead of NaN.
    float const X = fy != 0.0f ? fx * fY / fy : 0.0f;
    float const Z = fy != 0.0f ? (1.0f - fx - fy) * fY / fy : 0.0f;
    rxColour = {3.2404542f * X - 1.5371385f * fY - 0.4985314f * Z, -0.9692660f * X + 1.8760108f * fY + 0.0415560f * Z,
                0.0556434f * X - 0.2040259f * fY + 1.0572252f * Z};
}

void Tolva_ProceduralSky::GetSkyIrradiance(Tolva_SphericalHarmonics_Order3& rxRed, Tolva_SphericalHarmonics_Order3& rxGreen,
                                           Tolva_SphericalHarmonics_Order3& rxBlue)
{
    // AddSampleForDirection accumulates, so whatever the caller passed in is cleared first.
    rxRed = rxGreen = rxBlue = {};
    Tolva_SphericalHarmonics_Order3* const apxOut[3] = {&rxRed, &rxGreen, &rxBlue};
    if (s_bIsDay)
    {
        // Brings the coefficients up to date for GetSkyColour. It also rewrites the main light's
        // colour and orientation when there is one, so this query is not read-only.
        UpdateConstants();
        constexpr int kiSteps = 64;
        unsigned int uUsed = 0;
        for (int j = 0; j < kiSteps; ++j)
        {
            // With a spread evenly over 0 to 1, cos(2 * acos(sqrt(a))) = 2a - 1 is spread evenly
            // over -1 to 1. Each step in j is therefore a band of equal area on the sphere, and
            // the samples need no weight for their angle. For j = 0, a is 0.9921875 and z is
            // 0.984375.
            float const a = 1.0f - (static_cast<float>(j) + 0.5f) / kiSteps;
            float const fTheta = std::acos(std::sqrt(a));
            float const fSin2 = std::sin(2.0f * fTheta), fCos2 = std::cos(2.0f * fTheta);
            for (int k = 0; k < kiSteps; ++k)
            {
                float const fPhi = (static_cast<float>(k) + 0.5f) / kiSteps * 2.0f * 3.14159265f;
                Tolva_Vector_3 const xDirection(std::cos(fPhi) * fSin2, std::sin(fPhi) * fSin2, fCos2);
                // Up is y, while the rings run around z, so half of each ring is skipped: k = 0 to
                // 31 pass, which makes 64 * 32 = 2048 samples and keeps uUsed from being 0 in the
                // division below.
                if (!(xDirection.y > 0.0f))
                    continue;
                Tolva_Vector_3 xColour;
                GetSkyColour(xColour, xDirection);
                // The sample is filed under the direction the light travels, from the sky down, as
                // the night sample is.
                Tolva_Vector_3 const xTowards = xDirection * -1.0f;
                for (int c = 0; c < 3; ++c)
                    apxOut[c]->AddSampleForDirection(4.0f * xColour[c], xTowards);
                ++uUsed;
            }
        }
        for (Tolva_SphericalHarmonics_Order3* px : apxOut)
            for (float& rf : px->m_afCoefficients)
                rf /= static_cast<float>(uUsed);
    }
    else
    {
        // The vector is deliberately short of unit length: its y term is only a tenth, so the
        // light is nearly even from all sides. Red ends with a constant of 0.32 * 4/17, about
        // 0.075, and a y term of -0.032 * 8/17, about -0.015.
        Tolva_Vector_3 const xBelow(0.0f, -0.1f, 0.0f);
        float const afWeights[3] = {0.32f, 0.64f, 4.0f};
        for (int c = 0; c < 3; ++c)
            apxOut[c]->AddSampleForDirection(afWeights[c], xBelow);
    }
    for (Tolva_SphericalHarmonics_Order3* px : apxOut)
        px->ScaleCoefficientsForIrradiance();
}

void Tolva_ProceduralSky::GetMainLightDirection(Tolva_Vector_3& rxOut)
{
    rxOut = s_pxPhoton ? s_pxPhoton->m_xOrientation.GetColumn(2) * -1.0f : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

void Tolva_ProceduralSky::GetMainLightColour(Tolva_Vector_3& rxOut)
{
    // Black until Update has made the light, and again after Reset or Shutdown.
    rxOut = s_pxPhoton ? s_pxPhoton->m_xColour : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

int Tolva_ProceduralSky::GetDrawnLayerCount()
{
    // Keeps loops over the layer arrays in range whatever the count holds: -1 gives 0 and 5 gives
    // 3.
    if (s_iSkyLayerCount < 0)
        return 0;
    return s_iSkyLayerCount > kiMaxSkyLayers ? kiMaxSkyLayers : s_iSkyLayerCount;
}

void Tolva_ProceduralSky::FillConstants(Constants& rxOut)
{
    using namespace Tolva_ProceduralSky_Local;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    float const fFar = rxCamera.m_fFarClipDistance;

    // The view without its translation, times the projection.
    Tolva_AMatrix4x4 xView, xProjection;
    Tolva_Camera::GetViewMatrix(xView);
    Tolva_Camera::GetProjectionMatrix(xProjection);
    // Row 3 holds the translation. Clearing it keeps the sky centred on the camera, so it turns
    // with the view but does not shift as the camera moves.
    xView(3, 0) = xView(3, 1) = xView(3, 2) = 0.0f;
    Tolva_AMatrix4x4 const xM = xView * xProjection;
    Tolva_AMatrix4x4 xInverse;
    // A matrix that cannot be inverted is replaced by the identity, so the block still holds
    // defined numbers.
    if (!xM.Invert(xInverse))
        xInverse.SetIdentity();
    Store(xInverse, rxOut.m_afInvViewProjection);

    // The stars' orientation transposed and pushed out to the far plane.
    Tolva_AMatrix4x4 xStars;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            xStars(iRow, iColumn) = fFar * s_xStarsOrient(iColumn, iRow);
    Store(xStars * xM, rxOut.m_afStarsTransform);

    for (int i = 0; i < 6; ++i)
        Store(s_xPreetham[i].x, s_xPreetham[i].y, s_xPreetham[i].z, 0.0f, rxOut.m_aafPreetham[i]);
    Store(s_xSunDir.x, s_xSunDir.y, s_xSunDir.z, fFar + 500.0f, rxOut.m_afSunDirAndFar);
    Tolva_Matrix_3x3 const& O = s_xMoonOrient;
    // The moon's axes go out with elements 2, 5 and 8 first, then 0, 3, 6 and 1, 4, 7.
    Store(O[2], O[5], O[8], 0.0f, rxOut.m_aafMoon[0]);
    Store(O[0], O[3], O[6], 0.0f, rxOut.m_aafMoon[1]);
    Store(O[1], O[4], O[7], 0.0f, rxOut.m_aafMoon[2]);

    Tolva_Fog_ParamsGroup const& rxFog = *Tolva_Fog::s_pxCurrentParams;
    // Either kind of fog is enough to switch this on, but colour and strength come from the
    // distance settings alone. A sky factor of 0.5 and a density of 0.8 give a strength of 0.4;
    // with fog off it is 0.
    bool const bFog =
        (rxFog.m_xDistance.m_bEnabled || rxFog.m_xHeight.m_bEnabled) && Tolva_Render::IsSystemEnabled(kuFogSwitch);
    Store(rxFog.m_xDistance.m_xColour.r, rxFog.m_xDistance.m_xColour.g, rxFog.m_xDistance.m_xColour.b,
          (bFog ? rxFog.m_xDistance.m_fSkyFactor : 0.0f) * rxFog.m_xDistance.m_fMaxDensity,
          rxOut.m_afFogColourAndStrength);

    // The fourth float is not written here, nor are the last horizon float and the layers past the
    // count; they keep what the caller's block held.
    rxOut.m_afSunColour[0] = s_xSunColour.x;
    rxOut.m_afSunColour[1] = s_xSunColour.y;
    rxOut.m_afSunColour[2] = s_xSunColour.z;

    // A count past the block's three layers draws three.
    int const iLayers = GetDrawnLayerCount();
    rxOut.m_iSkyLayerCount = iLayers;
    // A horizon of -1 or less would divide by zero or flip the sky: no terms.
    float const fHorizon = s_fHorizon;
    bool const bHorizon = fHorizon > -1.0f;
    // The two terms are h / (h + 1) and 1 / (h + 1): a horizon of 0 gives 0 and 1, a horizon of 1
    // gives 0.5 and 0.5.
    rxOut.m_afHorizon[0] = bHorizon ? fHorizon / (fHorizon + 1.0f) : 0.0f;
    rxOut.m_afHorizon[1] = bHorizon ? 1.0f / (fHorizon + 1.0f) : 0.0f;
    // The offset goes from degrees to a fraction of a turn, so 90 becomes 0.25.
    for (int i = 0; i < iLayers; ++i)
        Store(s_afSkyLayerOffset[i] / 360.0f, s_afSkyHDRBrightness[i], 0.0f, 0.0f, rxOut.m_aafLayers[i]);
}

void Tolva_ProceduralSky::Test_Reset()
{
    // The result differs from Initialise in places: the moon gets the default matrix instead of
    // the diagonal, the sun colour is 1 and the layer brightness 0. A test that needs the level
    // defaults should call Initialise.
    Settings const xDefaults;
    s_xSunOrient = xDefaults.m_xSunOrient;
    s_xNorthOrient = {};
    s_xSunPosition = xDefaults.m_xSunPosition;
    s_xMoonPosition = xDefaults.m_xMoonPosition;
    s_xNorthPosition = xDefaults.m_xNorthPosition;
    s_fTurbidity = xDefaults.m_fTurbidity;
    s_fBounceStrength = 1.0f;
    s_bIsDay = true;
    s_bUseCustomLightColour = false;
    s_xCustomLightColour = s_xSkyLightTint = s_xNightBoost = {0.0f, 0.0f, 0.0f};
    for (float& rf : s_afSkyLayerSpeed)
        rf = 0.0f;
    ResetHDRBloomToDefaults();
    ResetGodRaysToDefaults();
    s_xStarsOrient = {};
    s_xMoonOrient = {};
    // With these at zero, GetSkyColour returns black until UpdateConstants runs.
    for (Tolva_Vector_3& rx : s_xPreetham)
        rx = {};
    s_xSunDir = {0.0f, 1.0f, 0.0f};
    s_xSunColour = {1.0f, 1.0f, 1.0f};
    s_iSkyLayerCount = 0;
    s_fHorizon = 0.0f;
    for (int i = 0; i < kiMaxSkyLayers; ++i)
    {
        s_afSkyLayerOffset[i] = 0.0f;
        s_afSkyHDRBrightness[i] = 0.0f;
        s_aiSkyLayerTextureIndices[i] = -1;
    }
    Platform_Reset();
}
