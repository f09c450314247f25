/*
 * Expands detail levels into option values, infers the level back from them, and moves requested
 * options into the current set. Console variables write straight into s_xRequestedOptions and
 * raise a flag. Update expands a requested level first, then hands a copy to ApplySettings, which
 * compares it with s_xCurrentOptions and calls the platform where they differ.
 * s_bNeedToUpdateGraphicsDetails puts off inferring the level until the changes are in. Initialise
 * has to run before Update, since it gives both sets their defaults. The stride getters read the
 * current set, while the analytics report reads the requested one.
 */
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_GraphicsOptions_Local
{
namespace
{
// Tries szPart at each position of szText, so a folder matches at any depth: "fonts\" is found in
// "UI\Fonts\a". strncasecmp stops at the terminator, so a tail shorter than szPart is a mismatch
// and not an overrun. An empty szText gives false.
bool ContainsNoCase(char const* szText, char const* szPart)
{
    size_t const uPart = std::strlen(szPart);
    for (; *szText; ++szText)
        if (strncasecmp(szText, szPart, uPart) == 0)
            return true;
    return false;
}

constexpr uint32_t kuLevels = 4;
// Indexed by draw distance. The values have to agree with fLODMultiplier in g_axPresets, because a
// preset writes both numbers without converting one to the other.
float const g_afDrawDistanceToLODMultiplier[kuLevels] = {0.75f, 1.0f, 2.0f, 3.0f};
// Per reflection quality: screen-space stride, water stride.
uint32_t const g_auSSReflectionsStrides[kuLevels][2] = {{8, 16}, {6, 12}, {4, 10}, {2, 8}};

struct Preset
{
    uint32_t uTexture, uShadow, uAntiAliasing, uDrawDistance, uReflections, uAnisotropy;
    bool bAmbientOcclusion, bTessellation, bMotionBlur, bObscuranceFields;
    float fLODMultiplier;
};
// The row index is the detail level, and uTexture equals it in each row.
// SetGraphicsDetailFromOtherSettings depends on that to pick the one row to compare.
Preset const g_axPresets[kuLevels] = {
    {0, 0, 1, 0, 0, 1, false, false, false, false, 0.75f},
    {1, 1, 1, 1, 1, 4, true, false, true, false, 1.0f},
    {2, 2, 2, 2, 2, 8, true, true, true, true, 2.0f},
    {3, 3, 3, 3, 3, 16, true, true, true, true, 3.0f},
};

uint32_t Min(uint32_t uA, uint32_t uB) { return uA < uB ? uA : uB; }
float Difference(float fA, float fB) { return fA > fB ? fA - fB : fB - fA; }
}  // namespace
}  // namespace Tolva_GraphicsOptions_Local

// Stores the level and, if it has a preset row, overwrites the options of its group; resolution,
// brightness and render scale stay as they were. Custom changes the label alone. The platform is
// not told until ApplySettings gets the set.
void Tolva_BaseGraphicsOptionsSet::SetGraphicsDetail(uint32_t uPreset)
{
    using namespace Tolva_GraphicsOptions_Local;
    m_uGraphicDetail = uPreset;
    if (uPreset == kuCustomDetail)
        return;
    // There is no row to copy, so the draw distance stays and just the multiplier is brought back
    // in line with it.
    if (uPreset >= kuLevels)
    {
        SetLODMultiplerFromDrawDistance();
        return;
    }
    Preset const& xPreset = g_axPresets[uPreset];
    m_uTextureDetail = xPreset.uTexture;
    m_uShadowDetail = xPreset.uShadow;
    // Ultra is limited by the hardware: with a texture maximum of 2, m_uTextureDetail becomes 2
    // while draw distance and reflections still become 3.
    if (uPreset == 3)
    {
        m_uTextureDetail = Min(Tolva_GraphicsOptions::Platform_GetHardwareMaxTextureDetail(), 3);
        m_uShadowDetail = Min(Tolva_GraphicsOptions::Platform_GetHardwareMaxShadowDetail(), 3);
    }
    m_uAntiAliasing = xPreset.uAntiAliasing;
    m_uDrawDistance = xPreset.uDrawDistance;
    m_uSSReflectionsQuality = xPreset.uReflections;
    m_uMaxAnisotropy = xPreset.uAnisotropy;
    m_bAmbientOcclusion = xPreset.bAmbientOcclusion;
    m_bTessellation = xPreset.bTessellation;
    m_bMotionBlur = xPreset.bMotionBlur;
    m_bObscuranceFields = xPreset.bObscuranceFields;
    m_fLODMultiplier = xPreset.fLODMultiplier;
}

// Compares the options a preset writes except the LOD multiplier, for which the draw distance
// stands in. A multiplier of 1.2 with draw distance 1 can still count as medium.
bool Tolva_BaseGraphicsOptionsSet::DoSettingsControlledByGraphicsDetailMatch(Tolva_BaseGraphicsOptionsSet const& x) const
{
    return m_uTextureDetail == x.m_uTextureDetail && m_uShadowDetail == x.m_uShadowDetail &&
           m_uAntiAliasing == x.m_uAntiAliasing && m_uSSReflectionsQuality == x.m_uSSReflectionsQuality &&
           m_uDrawDistance == x.m_uDrawDistance && m_uMaxAnisotropy == x.m_uMaxAnisotropy &&
           m_bMotionBlur == x.m_bMotionBlur && m_bAmbientOcclusion == x.m_bAmbientOcclusion &&
           m_bTessellation == x.m_bTessellation && m_bObscuranceFields == x.m_bObscuranceFields;
}

// Texture detail names the only candidate, and the rest of the group must then match that preset:
// the high options give 2, but with motion blur turned off they become custom.
void Tolva_BaseGraphicsOptionsSet::SetGraphicsDetailFromOtherSettings()
{
    uint32_t uCandidate = m_uTextureDetail > 3 ? kuCustomDetail : m_uTextureDetail;
    if (uCandidate != kuCustomDetail)
    {
        // Built through SetGraphicsDetail and not read from g_axPresets, so that the ultra
        // candidate carries the same hardware limits as an applied one.
        Tolva_BaseGraphicsOptionsSet xPreset;
        xPreset.Tolva_BaseGraphicsOptionsSet::SetGraphicsDetail(uCandidate);
        if (!DoSettingsControlledByGraphicsDetailMatch(xPreset))
            uCandidate = kuCustomDetail;
    }
    m_uGraphicDetail = uCandidate;
}

void Tolva_BaseGraphicsOptionsSet::SetDrawDistance(uint32_t uLevel)
{
    if (uLevel >= Tolva_GraphicsOptions_Local::kuLevels)
        return;
    m_uDrawDistance = uLevel;
    SetLODMultiplerFromDrawDistance();
}

// Only the level is snapped to the table; the multiplier is kept as given. 1.2 stays 1.2, with
// draw distance 1.
void Tolva_BaseGraphicsOptionsSet::SetLODMultiplier(float fValue)
{
    m_fLODMultiplier = fValue;
    SetDrawDistanceFromLODMultiplier();
}

void Tolva_BaseGraphicsOptionsSet::SetLODMultiplerFromDrawDistance()
{
    using namespace Tolva_GraphicsOptions_Local;
    if (m_uDrawDistance < kuLevels)
        m_fLODMultiplier = g_afDrawDistanceToLODMultiplier[m_uDrawDistance];
}

// Picks the table entry nearest to the multiplier. The strict comparison leaves a tie with the
// lower level: 1.5 is 0.5 away from both 1.0 and 2.0 and gives level 1.
void Tolva_BaseGraphicsOptionsSet::SetDrawDistanceFromLODMultiplier()
{
    using namespace Tolva_GraphicsOptions_Local;
    uint32_t uBest = 0;
    for (uint32_t u = 1; u < kuLevels; ++u)
        if (Difference(g_afDrawDistanceToLODMultiplier[u], m_fLODMultiplier) <
            Difference(g_afDrawDistanceToLODMultiplier[uBest], m_fLODMultiplier))
            uBest = u;
    m_uDrawDistance = uBest;
}

// Rounds to the nearest step of 0.05: 1.33 * 20 + 0.5 is 27.1, floored to 27, which gives 1.35.
float Tolva_BaseGraphicsOptionsSet::GetQuantisedRenderScale() const
{
    return std::floor(m_fRenderScale * 20.0f + 0.5f) / 20.0f;
}

// Floats are compared exactly. Window position, draw distance and detail level are left out; a
// draw distance set through SetDrawDistance still shows up in m_fLODMultiplier.
bool Tolva_BaseGraphicsOptionsSet::operator==(Tolva_BaseGraphicsOptionsSet const& x) const
{
    return m_uResolutionWidth == x.m_uResolutionWidth && m_uResolutionHeight == x.m_uResolutionHeight &&
           m_uWindowedState == x.m_uWindowedState && m_bWindowedStateFlag == x.m_bWindowedStateFlag &&
           m_uTextureDetail == x.m_uTextureDetail && m_uShadowDetail == x.m_uShadowDetail &&
           m_uAntiAliasing == x.m_uAntiAliasing && m_uSSReflectionsQuality == x.m_uSSReflectionsQuality &&
           m_uMaxAnisotropy == x.m_uMaxAnisotropy && m_fBrightness == x.m_fBrightness &&
           m_fLODMultiplier == x.m_fLODMultiplier && m_bAmbientOcclusion == x.m_bAmbientOcclusion &&
           m_bVerticalSync == x.m_bVerticalSync && m_bTessellation == x.m_bTessellation &&
           m_bMotionBlur == x.m_bMotionBlur && m_bObscuranceFields == x.m_bObscuranceFields &&
           m_bReduceMouseLag == x.m_bReduceMouseLag && m_bAsyncCompute == x.m_bAsyncCompute &&
           m_bMetalFX == x.m_bMetalFX && m_fRenderScale == x.m_fRenderScale && m_bStereo3D == x.m_bStereo3D &&
           m_fStereo3DStrength == x.m_fStereo3DStrength && m_uReverbQuality == x.m_uReverbQuality &&
           m_bBinauralAudio == x.m_bBinauralAudio && m_uLastValue == x.m_uLastValue;
}

// Gives the console the addresses of fields in the static requested set, so they stay valid after
// this returns. Writing a variable does not reach the renderer by itself; Update picks it up
// through the bound flag.
void Tolva_GraphicsOptions::AddConsoleCmdsAndVars()
{
    Tolva_BaseGraphicsOptionsSet& r = s_xRequestedOptions;
    bool* const pbChanged = &s_bRequestedOptionsChanged;
    // Links a variable to the flag that makes Update call ApplySettings. Without it, an edit would
    // sit in the requested set unnoticed.
    auto Bind = [pbChanged](Tolva_CommandConsole::VarBase* pxVar) { pxVar->m_pbChanged = pbChanged; };
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.TextureDetails", &r.m_uTextureDetail, 0, Platform_GetHardwareMaxTextureDetail()));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.ShadowQuality", &r.m_uShadowDetail, 0, Platform_GetHardwareMaxShadowDetail()));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.AnisotropicFiltering", &r.m_uMaxAnisotropy, 1, 16));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.AmbientOcclusion", &r.m_bAmbientOcclusion));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.VerticalSync", &r.m_bVerticalSync));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.Tessellation", &r.m_bTessellation));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.FXAAQuality", &r.m_uAntiAliasing, 0, 4));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.MotionBlur", &r.m_bMotionBlur));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.DrawDistance", &r.m_uDrawDistance, 0, 3));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.SSReflectionsQuality", &r.m_uSSReflectionsQuality, 0, 3));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.ReduceMouseLag", &r.m_bReduceMouseLag));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.AsyncCompute", &r.m_bAsyncCompute));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.MetalFX", &r.m_bMetalFX));
    // Has its own flag because a level must first be expanded by SetGraphicsDetail; with the
    // shared flag the number would change and its options would not.
    Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.GraphicDetail", &r.m_uGraphicDetail, 0, 3)->m_pbChanged =
        &s_bGraphicsDetailChanged;
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.WindowedState", &r.m_uWindowedState, 0, 2));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.RenderScale", &r.m_fRenderScale, 0.5f, 2.0f));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.Stereo3D", &r.m_bStereo3D));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.Stereo3DStrength", &r.m_fStereo3DStrength, 0.0f, 1.2f));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.UseObscuranceFields", &r.m_bObscuranceFields));
    Bind(Tolva_CommandConsole::AddVar(L"Frontend.Options.Display.Brightness", &r.m_fBrightness, 0.0f, 1.0f));
    Bind(Tolva_CommandConsole::AddVar(L"Camera.LODMultiplier", &r.m_fLODMultiplier, 0.0001f, 1000.0f));
}

// A repeated call registers the variables again but leaves the options alone, so settings made
// since the first call survive.
void Tolva_GraphicsOptions::Initialise()
{
    AddConsoleCmdsAndVars();
    if (s_bInitialisedOptions)
        return;
    s_xRequestedOptions.SetToDefaults();
    // Handed over here because the copy below makes both sets equal, and ApplySettings would then
    // find no difference to act on.
    Platform_SetUseVerticalSync(s_xRequestedOptions.m_bVerticalSync);
    s_xCurrentOptions = s_xRequestedOptions;
    s_bInitialisedOptions = true;
}

// The order matters: a level is expanded before the options are applied, so both happen in one
// frame. While applying is held back, s_bRequestedOptionsChanged stays set and the request waits.
void Tolva_GraphicsOptions::Update()
{
    Tolva_BaseGraphicsOptionsSet& rxRequested = s_xRequestedOptions;
    if (s_bGraphicsDetailChanged)
    {
        rxRequested.SetGraphicsDetail(rxRequested.m_uGraphicDetail);
        s_bGraphicsDetailChanged = false;
        s_bRequestedOptionsChanged = true;
    }
    if (s_bRequestedOptionsChanged)
    {
        rxRequested.QuantiseRenderScale();
        // Brightness takes effect even while s_bApplyRequestedSettingsOnUpdate is cleared. The
        // tolerance skips tiny differences: 0.5 to 0.5005 is ignored, 0.5 to 0.51 is not.
        if (Tolva_GraphicsOptions_Local::Difference(rxRequested.m_fBrightness, s_xCurrentOptions.m_fBrightness) >= 0.001f)
        {
            Platform_SetGamma(rxRequested.m_fBrightness);
            // Takes back what the platform stored, so that ApplySettings finds no difference and
            // does not set gamma a second time.
            rxRequested.m_fBrightness = s_xCurrentOptions.m_fBrightness;
        }
    }
    // Once a frame, and only while the requested options are to be applied.
    if (!s_bApplyRequestedSettingsOnUpdate)
        return;
    if (s_bRequestedOptionsChanged)
    {
        // ApplySettings writes to s_xRequestedOptions as it goes; given a reference to that set,
        // its later steps would read values already replaced.
        Tolva_BaseGraphicsOptionsSet const xRequested = rxRequested;
        ApplySettings(xRequested);
        s_bRequestedOptionsChanged = false;
    }
    // ApplySettings clears this flag itself, so it is still set here only when raised elsewhere,
    // as by a direct call of SetDrawDistance.
    if (s_bNeedToUpdateGraphicsDetails)
    {
        s_xCurrentOptions.SetGraphicsDetailFromOtherSettings();
        rxRequested.SetGraphicsDetail(s_xCurrentOptions.m_uGraphicDetail);
        s_bNeedToUpdateGraphicsDetails = false;
    }
}

// The usual step compares x with the current set, calls the platform on a difference and copies
// the current value back to the requested set. The copy back lets the menu show a value the
// platform refused or limited. x must not be s_xRequestedOptions itself.
void Tolva_GraphicsOptions::ApplySettings(Tolva_BaseGraphicsOptionsSet const& x)
{
    Tolva_BaseGraphicsOptionsSet& rxCur = s_xCurrentOptions;
    Tolva_BaseGraphicsOptionsSet& rxReq = s_xRequestedOptions;
    // 1. Resolution (to a multiple of the blur tile, 8).
    s_bResolutionChanged = true;
    if (x.m_uResolutionWidth != rxCur.m_uResolutionWidth || x.m_uResolutionHeight != rxCur.m_uResolutionHeight)
    {
        Platform_SetResolution(x.m_uResolutionWidth, x.m_uResolutionHeight, false);
        // Read after the platform call, so it starts from the size in force. Clearing the low
        // three bits rounds down: 1366 becomes 1360, 1080 stays.
        rxReq.m_uResolutionWidth = rxCur.m_uResolutionWidth & ~7u;
        rxReq.m_uResolutionHeight = rxCur.m_uResolutionHeight & ~7u;
    }
    // 2. Window position.
    if (x.m_iWindowX != rxCur.m_iWindowX || x.m_iWindowY != rxCur.m_iWindowY)
    {
        // Recorded only on success, so a refused position still counts as a difference the next
        // time it is passed in.
        if (Platform_SetWindowPosition(x.m_iWindowX, x.m_iWindowY, false))
        {
            rxCur.m_iWindowX = x.m_iWindowX;
            rxCur.m_iWindowY = x.m_iWindowY;
        }
    }
    // 3. Texture, shadow, anti-aliasing.
    if (x.m_uTextureDetail != rxCur.m_uTextureDetail)
    {
        Platform_SetTextureDetail(x.m_uTextureDetail);
        s_bNeedToUpdateGraphicsDetails = true;
    }
    rxReq.m_uTextureDetail = rxCur.m_uTextureDetail;
    if (x.m_uShadowDetail != rxCur.m_uShadowDetail)
    {
        Platform_SetShadowDetail(x.m_uShadowDetail);
        s_bNeedToUpdateGraphicsDetails = true;
    }
    rxReq.m_uShadowDetail = Tolva_GraphicsOptions_Local::Min(rxCur.m_uShadowDetail, 2);
    if (x.m_uAntiAliasing != rxCur.m_uAntiAliasing)
    {
        Platform_SetAntiAliasing(x.m_uAntiAliasing);
        s_bNeedToUpdateGraphicsDetails = true;
    }
    rxReq.m_uAntiAliasing = rxCur.m_uAntiAliasing;
    // 4. Reflections: the swap chain is made again.
    if (x.m_uSSReflectionsQuality != rxCur.m_uSSReflectionsQuality)
    {
        Tolva_RUVO_SwapChain::RequestRecreate(true);
        // Stored before the reaction call, so that the platform already sees the new quality
        // there.
        rxCur.m_uSSReflectionsQuality = x.m_uSSReflectionsQuality;
        Platform_SSReflectionsQualityChanged();
        s_bNeedToUpdateGraphicsDetails = true;
    }
    rxReq.m_uSSReflectionsQuality = rxCur.m_uSSReflectionsQuality;
    // 5. Anisotropy.
    if (x.m_uMaxAnisotropy != rxCur.m_uMaxAnisotropy)
    {
        // The platform limits the value to 1..16, so a request of 32 is read back as 16 below.
        Platform_SetMaxAnisotropy(x.m_uMaxAnisotropy);
        s_bNeedToUpdateGraphicsDetails = true;
    }
    rxReq.m_uMaxAnisotropy = rxCur.m_uMaxAnisotropy;
    // 6. Gamma.
    if (Tolva_GraphicsOptions_Local::Difference(x.m_fBrightness, rxCur.m_fBrightness) >= 0.001f)
        Platform_SetGamma(x.m_fBrightness);
    rxReq.m_fBrightness = rxCur.m_fBrightness;
    // 7. Draw distance, then the multiplier.
    SetDrawDistance(x.m_uDrawDistance);
    // Has to follow SetDrawDistance, which overwrites the multiplier with its table value. In this
    // order a multiplier between levels, such as 1.2 with draw distance 1, survives.
    SetLODMultiplier(x.m_fLODMultiplier);
    // 8. Switches.
    struct Switch
    {
        bool Tolva_BaseGraphicsOptionsSet::*pbField;
        void (*pfnSetter)(bool);
        // True for options in a detail level's group: changing one means the level must be
        // inferred again.
        bool bDetail;
    };
    Switch const axSwitches[] = {
        {&Tolva_BaseGraphicsOptionsSet::m_bAmbientOcclusion, &Platform_SetUseAmbientOcclusion, true},
        {&Tolva_BaseGraphicsOptionsSet::m_bVerticalSync, &Platform_SetUseVerticalSync, false},
        {&Tolva_BaseGraphicsOptionsSet::m_bTessellation, &Platform_SetUseTessellation, true},
        {&Tolva_BaseGraphicsOptionsSet::m_bMotionBlur, &Platform_SetUseFullscreenMotionBlur, true},
        {&Tolva_BaseGraphicsOptionsSet::m_bObscuranceFields, &Platform_SetUseObscuranceFields, true},
        {&Tolva_BaseGraphicsOptionsSet::m_bReduceMouseLag, &Platform_SetSyncToGPU, false},
    };
    for (Switch const& xSwitch : axSwitches)
    {
        if (x.*xSwitch.pbField != rxCur.*xSwitch.pbField)
        {
            // The setter stores the value, not this loop; if it declines, the copy below returns
            // the requested switch to the old state.
            xSwitch.pfnSetter(x.*xSwitch.pbField);
            // Or-ed in, so that a later switch outside the group cannot clear what an earlier one
            // raised.
            s_bNeedToUpdateGraphicsDetails |= xSwitch.bDetail;
        }
        rxReq.*xSwitch.pbField = rxCur.*xSwitch.pbField;
    }
    // 9. Stored only.
    rxCur.m_bAsyncCompute = rxReq.m_bAsyncCompute = x.m_bAsyncCompute;
    rxCur.m_bMetalFX = rxReq.m_bMetalFX = x.m_bMetalFX;
    rxCur.m_uReverbQuality = rxReq.m_uReverbQuality = x.m_uReverbQuality;
    rxCur.m_bBinauralAudio = rxReq.m_bBinauralAudio = x.m_bBinauralAudio;
    // 10. Render scale.
    SetRenderScale(x.m_fRenderScale);
    rxReq.m_fRenderScale = rxCur.m_fRenderScale;
    // 11. Windowed state, only while the window mode may change.
    if (s_bIsChangingWindowMode)
        rxCur.m_uWindowedState = x.m_uWindowedState;
    // While the window mode may not change, this withdraws a requested new state.
    rxReq.m_uWindowedState = rxCur.m_uWindowedState;
    // 12. Resolution index.
    rxCur.m_uLastValue = rxReq.m_uLastValue = x.m_uLastValue;
    // 13. The level these options now make.
    if (s_bNeedToUpdateGraphicsDetails)
    {
        // Comes last because the inference compares the whole group and would otherwise judge a
        // half-applied set. Clearing the flag keeps Update from repeating it.
        rxCur.SetGraphicsDetailFromOtherSettings();
        rxReq.m_uGraphicDetail = rxCur.m_uGraphicDetail;
        s_bNeedToUpdateGraphicsDetails = false;
    }
}

// Changes both sets at once, multiplier included, without waiting for Update to apply it. The
// detail level is inferred later, by ApplySettings or Update.
void Tolva_GraphicsOptions::SetDrawDistance(uint32_t uLevel)
{
    if (uLevel >= Tolva_GraphicsOptions_Local::kuLevels || uLevel == s_xCurrentOptions.m_uDrawDistance)
        return;
    s_xCurrentOptions.SetDrawDistance(uLevel);
    s_xRequestedOptions.SetDrawDistance(uLevel);
    s_bNeedToUpdateGraphicsDetails = true;
}

void Tolva_GraphicsOptions::SetLODMultiplier(float fValue)
{
    if (fValue == s_xCurrentOptions.m_fLODMultiplier)
        return;
    s_xCurrentOptions.SetLODMultiplier(fValue);
    s_xRequestedOptions.SetLODMultiplier(fValue);
    s_bNeedToUpdateGraphicsDetails = true;
}

// Starts from the current set, so options outside the level's group equal the current ones and
// cause no setter calls.
void Tolva_GraphicsOptions::SetGraphicsDetail(uint32_t uLevel)
{
    if (uLevel == s_xCurrentOptions.m_uGraphicDetail)
        return;
    Tolva_BaseGraphicsOptionsSet xSet = s_xCurrentOptions;
    xSet.SetGraphicsDetail(uLevel);
    ApplySettings(xSet);
}

// Higher quality gives a smaller stride: 8 at quality 0, 2 at quality 3. Min keeps a larger
// quality inside the table.
uint32_t Tolva_GraphicsOptions::GetSSReflectionStride()
{
    uint32_t const uQuality = Tolva_GraphicsOptions_Local::Min(s_xCurrentOptions.m_uSSReflectionsQuality, 3);
    return Tolva_GraphicsOptions_Local::g_auSSReflectionsStrides[uQuality][0];
}

uint32_t Tolva_GraphicsOptions::GetWaterReflectionStride()
{
    uint32_t const uQuality = Tolva_GraphicsOptions_Local::Min(s_xCurrentOptions.m_uSSReflectionsQuality, 3);
    return Tolva_GraphicsOptions_Local::g_auSSReflectionsStrides[uQuality][1];
}

bool Tolva_GraphicsOptions::IsTextureResizable(int iIndex, bool bForced)
{
    using Tolva_GraphicsOptions_Local::ContainsNoCase;
    Tolva_Texture_Management::Texture const* const pxTexture = Tolva_Texture_Management::GetTexture(iIndex);
    // Tested before bForced, so the flag keeps a texture's size even in a forced call.
    if (pxTexture && (pxTexture->m_uFlags & 0x2000) != 0)
        return false;
    if (bForced)
        return true;
    // A forced call has already returned true, even with no texture. Unforced, there is no name to
    // judge by and the size is kept.
    if (!pxTexture || pxTexture->m_xName.IsEmpty())
        return false;
    char const* const szName = pxTexture->m_xName.c_str();
    // The backslash makes the folder itself count: "hud\a" is kept, while "hudson" does not match.
    for (char const* szKept : {"autottl_", "buttons\\", "fonts\\", "hud\\", "menus\\"})
        if (ContainsNoCase(szName, szKept))
            return false;
    return !ContainsNoCase(szName, "skybox\\");
}

namespace Tolva_GraphicsOptions_Local
{
// Report values by level (0 low to 4 custom) and by window state.
Tolva_Recon_Identifier const* const g_apxLevelValues[] = {
    &Tolva_Recon_Value::xGRAPHICS_LOW,  &Tolva_Recon_Value::xGRAPHICS_MEDIUM, &Tolva_Recon_Value::xGRAPHICS_HIGH,
    &Tolva_Recon_Value::xGRAPHICS_ULTRA, &Tolva_Recon_Value::xGRAPHICS_CUSTOM,
};
// Starts with off, so numbers sit one step lower than in g_apxLevelValues: anti-aliasing 1 is low,
// texture detail 1 is medium.
Tolva_Recon_Identifier const* const g_apxAntiAliasingValues[] = {
    &Tolva_Recon_Value::xGRAPHICS_OFF,  &Tolva_Recon_Value::xGRAPHICS_LOW,   &Tolva_Recon_Value::xGRAPHICS_MEDIUM,
    &Tolva_Recon_Value::xGRAPHICS_HIGH, &Tolva_Recon_Value::xGRAPHICS_ULTRA,
};
Tolva_Recon_Identifier const* const g_apxWindowedValues[] = {
    &Tolva_Recon_Value::xWINDOWED_STATE_FULLSCREEN,
    &Tolva_Recon_Value::xWINDOWED_STATE_WINDOW,
    &Tolva_Recon_Value::xWINDOWED_STATE_FULLSCREEN_BORDERLESS_WINDOW,
};

// A value past its table reports as unknown.
template <unsigned int N>
Tolva_Recon_Identifier const* Lookup(Tolva_Recon_Identifier const* const (&apxTable)[N], uint32_t uValue)
{
    return uValue < N ? apxTable[uValue] : nullptr;
}
} // namespace Tolva_GraphicsOptions_Local

void Tolva_GraphicsOptions::RecordReconData(Tolva_Recon_Report& rxReport)
{
    using namespace Tolva_GraphicsOptions_Local;
    // Reports what was asked for, which can differ from the current set while applying is held
    // back.
    Tolva_BaseGraphicsOptionsSet const& rxSet = s_xRequestedOptions;
    rxReport.AddChar(Tolva_Recon_Param::xOPTION_GRAPHICS_GAMMA, rxSet.m_fBrightness * 100.0f);
    rxReport.AddInt(Tolva_Recon_Param::xOPTION_GRAPHICS_RESOLUTION_HEIGHT, rxSet.m_uResolutionHeight);
    rxReport.AddInt(Tolva_Recon_Param::xOPTION_GRAPHICS_RESOLUTION_WIDTH, rxSet.m_uResolutionWidth);
    // Up to 200: a signed 8-bit item would turn 1.5 into -106.
    rxReport.AddUchar(Tolva_Recon_Param::xOPTION_GRAPHICS_RENDER_SCALE, rxSet.m_fRenderScale * 100.0f);
    rxReport.AddStaticString(Tolva_Recon_Param::xOPTION_GRAPHICS_WINDOWED, Lookup(g_apxWindowedValues, rxSet.m_uWindowedState));
    rxReport.AddStaticString(Tolva_Recon_Param::xOPTION_GRAPHICS_DETAIL, Lookup(g_apxLevelValues, rxSet.m_uGraphicDetail));
    rxReport.AddStaticString(Tolva_Recon_Param::xOPTION_GRAPHICS_TEXTURE_DETAIL, Lookup(g_apxLevelValues, rxSet.m_uTextureDetail));
    // Level 3 is cut to 2 before the lookup, so ultra shadows are reported as high.
    rxReport.AddStaticString(Tolva_Recon_Param::xOPTION_GRAPHICS_SHADOW_DETAIL,
                             Lookup(g_apxLevelValues, rxSet.m_uShadowDetail < 2 ? rxSet.m_uShadowDetail : 2));
    rxReport.AddStaticString(Tolva_Recon_Param::xOPTION_GRAPHICS_REFLECTION_DETAIL,
                             Lookup(g_apxLevelValues, rxSet.m_uSSReflectionsQuality));
    rxReport.AddStaticString(Tolva_Recon_Param::xOPTION_GRAPHICS_DRAW_DISTANCE, Lookup(g_apxLevelValues, rxSet.m_uDrawDistance));
    rxReport.AddStaticString(Tolva_Recon_Param::xOPTION_GRAPHICS_ANTI_ALIASING, Lookup(g_apxAntiAliasingValues, rxSet.m_uAntiAliasing));
    rxReport.AddChar(Tolva_Recon_Param::xOPTION_GRAPHICS_ANISOTROPIC_FILTERING, static_cast<int>(rxSet.m_uMaxAnisotropy));
    rxReport.AddBool(Tolva_Recon_Param::xOPTION_GRAPHICS_MOTION_BLUR, rxSet.m_bMotionBlur);
    rxReport.AddBool(Tolva_Recon_Param::xOPTION_GRAPHICS_AMBIENT_OCCLUSION, rxSet.m_bAmbientOcclusion);
    rxReport.AddBool(Tolva_Recon_Param::xOPTION_GRAPHICS_TESSELLATION, rxSet.m_bTessellation);
    rxReport.AddBool(Tolva_Recon_Param::xOPTION_GRAPHICS_OBSCURANCE_FIELDS, rxSet.m_bObscuranceFields);
    rxReport.AddBool(Tolva_Recon_Param::xOPTION_GRAPHICS_STEREO3D, rxSet.m_bStereo3D);
    // The console bound of 1.2 gives about 120, below the signed 8-bit limit of 127.
    rxReport.AddChar(Tolva_Recon_Param::xOPTION_GRAPHICS_STEREO3D_STRENGTH, rxSet.m_fStereo3DStrength * 100.0f);
    rxReport.AddBool(Tolva_Recon_Param::xOPTION_GRAPHICS_USE_VSYNC, rxSet.m_bVerticalSync);
    rxReport.AddBool(Tolva_Recon_Param::xOPTION_GRAPHICS_DX12_ASYNC_COMPUTE, rxSet.m_bAsyncCompute);
}
