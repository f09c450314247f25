// The audio system's listener, master effects, binaural switch, occlusion
// settings and stream index.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Audio_HRTF.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace Tolva_Audio_System_Master_Local
{
namespace
{
// Elapsed over length; a fade of no length is complete.
float FadeFactor(float fElapsed, float fLength)
{
    // With a length of 2 s and 0.5 s elapsed this gives 0.25. Nothing is clamped here:
    // AdvanceCrossFades caps the elapsed time at the length, which keeps the factor from passing
    // 1.
    return fLength > 0.0f ? fElapsed / fLength : 1.0f;
}

char g_acStreamingSoundsFilename[128];

bool ConsoleCmd_BinauralAvailable(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::Printf("%d", Tolva_Audio_System::IsBinauaralAvailable() ? 1 : 0);
    return true;
}
}  // namespace
}  // namespace Tolva_Audio_System_Master_Local

void Tolva_Audio_Listener::SetFromCamera(int iCamera)
{
    // A bad index leaves the listener where it was.
    if (iCamera < 0 || static_cast<unsigned int>(iCamera) >= Tolva_Camera::kuMaxCameras)
        return;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCameraStorage(static_cast<unsigned int>(iCamera));
    m_xPosition = rxCamera.m_xPosition;
    m_xOrientation = rxCamera.m_xOrientation;
}

void Tolva_Audio_System::InitialiseMaster()
{
    Tolva_CommandConsole::AddVar(L"Audio.Binaural.IsEnabled", &s_bBinaural);
    Tolva_CommandConsole::AddCmd(L"Audio.Binaural.Available", &Tolva_Audio_System_Master_Local::ConsoleCmd_BinauralAvailable);
    s_axListeners[0].SetActive(true);
    s_auOcclusionGUIDsToIgnore[0] = 0;
    // Both slots take the same setting, so the blend has equal ends whichever slot is current.
    s_xLimiterParams[0] = s_xLimiterParams[1] = Tolva_DSP_Params_Limiter::GetDefaultParams();
    s_xCompressorParams[0] = s_xCompressorParams[1] = Tolva_DSP_Params_Compressor::GetDefaultParams();
    s_xMasterEQParams = Tolva_DSP_Params_Biquad::Params();
}

// Touches only these variables. The platform is not called, so a master chain still pending is
// dropped, and the listener's active flag, the speakers and the stream index keep their state.
void Tolva_Audio_System::Test_Reset()
{
    s_pfnListenerUpdateCallback = nullptr;
    s_auOcclusionGUIDsToIgnore[0] = 0;
    s_xLimiterParams[0] = s_xLimiterParams[1] = Tolva_DSP_Params_Limiter::GetDefaultParams();
    s_iCurrentLimiter = 0;
    s_fLimiterCrossFade = s_fLimiterCrossFadeTime = 1.0f;
    s_xCompressorParams[0] = s_xCompressorParams[1] = Tolva_DSP_Params_Compressor::GetDefaultParams();
    s_fCompressorCrossFade = s_fCompressorCrossFadeTime = 1.0f;
    s_xMasterEQParams = Tolva_DSP_Params_Biquad::Params();
    s_uCurrentMasterDSP = 0;
    s_bPendingMasterDSPChange = false;
    s_fPendingMasterDSPFade = 0.0f;
    s_bBinaural = false;
    s_fBinauralWetDry = 1.0f;
    s_bShouldUpdateOcclusion = true;
}

void Tolva_Audio_System::UpdateListeners()
{
    Tolva_Audio_Listener& rxListener = s_axListeners[0];
    // The callback comes second so that its placement wins over the camera's. An inactive listener
    // skips the camera but still gets the callback.
    if (rxListener.IsActive())
        rxListener.SetFromCamera(0);
    if (s_pfnListenerUpdateCallback)
        s_pfnListenerUpdateCallback(0, rxListener);
}

void Tolva_Audio_System::AdvanceCrossFades(float fDelta)
{
    // Negated so that NaN, which compares false, becomes 0 along with negative steps; a NaN let
    // through would stay in both elapsed times.
    if (!(fDelta > 0.0f))
        fDelta = 0.0f;
    s_fLimiterCrossFade = std::min(s_fLimiterCrossFade + fDelta, s_fLimiterCrossFadeTime);
    s_fCompressorCrossFade = std::min(s_fCompressorCrossFade + fDelta, s_fCompressorCrossFadeTime);
    // Several SetMasterDSP calls between two updates reach the platform as one change, with the
    // last accepted chain and fade.
    if (s_bPendingMasterDSPChange)
    {
        Platform_SetMasterDSP(s_uCurrentMasterDSP, s_fPendingMasterDSPFade);
        s_bPendingMasterDSPChange = false;
        s_fPendingMasterDSPFade = 0.0f;
    }
}

void Tolva_Audio_System::SetMasterLimiter(Tolva_DSP_Params_Limiter::Params const& rxParams, float fFade)
{
    // A fade still running is frozen first: its present blend goes into slot 0 and starts the new
    // fade, so the setting does not jump. Interrupted halfway from A to B, the new fade starts at
    // their midpoint. With no fade running the index flips instead: if slot 0 was current, it
    // becomes the start and slot 1 takes the new setting.
    if (s_fLimiterCrossFade < s_fLimiterCrossFadeTime)
    {
        GetCurrentMasterLimiterParams(s_xLimiterParams[0]);
        s_iCurrentLimiter = 1;
    }
    else
        s_iCurrentLimiter ^= 1;
    s_xLimiterParams[s_iCurrentLimiter] = rxParams;
    // A fade of no length applies at once (elapsed = length = 0 would divide
    // 0 by 0).
    s_fLimiterCrossFadeTime = fFade > 0.0f ? fFade : 0.0f;
    // With a length of 0, elapsed is not below it, so the next call sees a finished fade.
    s_fLimiterCrossFade = 0.0f;
}

void Tolva_Audio_System::GetCurrentMasterLimiterParams(Tolva_DSP_Params_Limiter::Params& rxParams)
{
    float const fT = Tolva_Audio_System_Master_Local::FadeFactor(s_fLimiterCrossFade, s_fLimiterCrossFadeTime);
    // The slot opposite the current one is the fade's start. SetMasterLimiter passes slot 0 as the
    // output, so LerpParams must accept an output that is also one of its inputs.
    Tolva_DSP_Params_Limiter::LerpParams(s_xLimiterParams[s_iCurrentLimiter ^ 1], s_xLimiterParams[s_iCurrentLimiter], fT,
                                         rxParams);
}

void Tolva_Audio_System::SetMasterCompressor(Tolva_DSP_Params_Compressor::Params const& rxParams, float fFade)
{
    // There is no slot index here: slot 0 is the start and slot 1 the target, so a finished fade
    // must copy its target down before slot 1 is overwritten.
    if (s_fCompressorCrossFade < s_fCompressorCrossFadeTime)
        GetCurrentMasterCompressorParams(s_xCompressorParams[0]);
    else
        s_xCompressorParams[0] = s_xCompressorParams[1];
    s_xCompressorParams[1] = rxParams;
    s_fCompressorCrossFadeTime = fFade > 0.0f ? fFade : 0.0f;
    s_fCompressorCrossFade = 0.0f;
}

void Tolva_Audio_System::GetCurrentMasterCompressorParams(Tolva_DSP_Params_Compressor::Params& rxParams)
{
    float const fT = Tolva_Audio_System_Master_Local::FadeFactor(s_fCompressorCrossFade, s_fCompressorCrossFadeTime);
    Tolva_DSP_Params_Compressor::LerpParams(s_xCompressorParams[0], s_xCompressorParams[1], fT, rxParams);
}

void Tolva_Audio_System::SetMasterDSP(unsigned int uChainHash, float fFade)
{
    // Asking again for the chain in force does nothing, and the new fade time is ignored.
    if (uChainHash == s_uCurrentMasterDSP)
        return;
    s_uCurrentMasterDSP = uChainHash;
    s_bPendingMasterDSPChange = true;
    s_fPendingMasterDSPFade = fFade;
}

bool Tolva_Audio_System::EnableBinaural(bool bEnable)
{
    if (bEnable == s_bBinaural)
        return true;
    if (bEnable && !Platform_IsBinauralAvailable())
    {
        s_bBinaural = false;
        return false;
    }
    // A refused switch leaves the flag and the wet/dry level as they were, so IsBinauralEnabled,
    // not the true returned below, tells whether it took effect.
    if (Platform_EnableBinaural(bEnable))
    {
        s_bBinaural = bEnable;
        s_fBinauralWetDry = Tolva_Audio_HRTF::GetGlobalWetDry();
    }
    return true;
}

void Tolva_Audio_System::SetGUIDToIgnoreForOcclusion(unsigned int uGUID, unsigned int uListener)
{
    // kiMaxListeners is 1, so only index 0 is stored; the getter answers 0 for other indices.
    if (uListener < static_cast<unsigned int>(kiMaxListeners))
        s_auOcclusionGUIDsToIgnore[uListener] = uGUID;
}

unsigned int Tolva_Audio_System::GetGUIDToIgnoreForOcclusion(unsigned int uListener)
{
    return uListener < static_cast<unsigned int>(kiMaxListeners) ? s_auOcclusionGUIDsToIgnore[uListener] : 0u;
}

Tolva_Audio_System::StreamInfoSet& Tolva_Audio_System::GetStreamInfoSet()
{
    static StreamInfoSet ls_xStreamInfoSet;
    return ls_xStreamInfoSet;
}

Tolva_Audio_StreamInfo const* Tolva_Audio_System::AddStreamInfo(char const* szName, char const* szFile, unsigned int uOffset,
                                                                bool bLooping)
{
    unsigned int const uHash = Tolva_GetHashID(szName ? szName : "");
    StreamInfoSet& rxSet = GetStreamInfoSet();
    // The file, offset and looping flag passed for a known hash are ignored, even when they
    // differ.
    if (Tolva_Audio_StreamInfo* pxExisting = rxSet.GetResource(uHash))
    {
        rxSet.AddResource(uHash, pxExisting);
        return pxExisting;
    }
    Tolva_Audio_StreamInfo* pxInfo = new (std::nothrow) Tolva_Audio_StreamInfo;
    if (!pxInfo)
        return nullptr;
    pxInfo->m_xFileName = Tolva_String(szFile ? szFile : "");
    pxInfo->m_uOffset = uOffset;
    pxInfo->m_bLooping = bLooping;
    // Until the set accepts the entry it belongs to this function, so a refusal must delete it
    // here.
    if (!rxSet.AddResource(uHash, pxInfo))
    {
        delete pxInfo;
        return nullptr;
    }
    return pxInfo;
}

Tolva_Audio_StreamInfo const* Tolva_Audio_System::GetStreamInfo(unsigned int uHash)
{
    return GetStreamInfoSet().GetResource(uHash);
}

void Tolva_Audio_System::ClearStreamInfo()
{
    GetStreamInfoSet().DestroyAllResourceBanks();
}

char const* Tolva_Audio_System::GetStreamingSoundsFilename(char const* szName, bool bStreamed)
{
    char* const acBuffer = Tolva_Audio_System_Master_Local::g_acStreamingSoundsFilename;
    // The size is taken from the array because acBuffer is only a pointer. Long names are cut: 127
    // characters less 7 for the folder and 4 for the extension leave 116 for the name.
    std::snprintf(acBuffer, sizeof(Tolva_Audio_System_Master_Local::g_acStreamingSoundsFilename),
                  bStreamed ? "Sounds\\%s.ssm" : "Sounds\\%s.tlx", szName ? szName : "");
    return acBuffer;
}
