// This platform's graphics options: maxima, the setters and the renderer
// reaction each starts, the default set and the options file.
#include <cstdio>
#include <cstring>

#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Independent/Core/Threads/Tolva_MemoryManagement_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_AntiAliasing.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

// The same limit that Platform_SetTextureDetail checks, so levels 0 to 3 are accepted there.
uint32_t Tolva_GraphicsOptions::Platform_GetHardwareMaxTextureDetail()
{
    return 3;
}

uint32_t Tolva_GraphicsOptions::Platform_GetHardwareMaxShadowDetail()
{
    return 2;
}

bool Tolva_GraphicsOptions::Platform_HardwareSupportsSkinTessellation()
{
    return !Tolva_MemoryManagement_System::Platform_IsLowMemorySystem();
}

void Tolva_GraphicsOptions::Platform_SetResolution(uint32_t uWidth, uint32_t uHeight, bool)
{
    Tolva_Render::SetVideoMode(uWidth, uHeight, false, 0, 0);
    s_xCurrentOptions.m_uResolutionWidth = uWidth;
    s_xCurrentOptions.m_uResolutionHeight = uHeight;
}

// The position is ignored and success reported, so callers need no special case for this platform.
bool Tolva_GraphicsOptions::Platform_SetWindowPosition(int32_t, int32_t, bool)
{
    return true;
}

void Tolva_GraphicsOptions::Platform_SetTextureDetail(uint32_t uLevel)
{
    // A level out of range changes neither the stored option nor the streaming memory limit.
    if (uLevel > 3)
        return;
    s_xCurrentOptions.m_uTextureDetail = uLevel;
    Tolva_Texture_Streaming_System::Platform_SetMaximumTextureMemoryFromTextureDetail(uLevel);
}

void Tolva_GraphicsOptions::Platform_SetShadowDetail(uint32_t uLevel)
{
    // The level is stored even before the shadow system is up. Only the rebuild that follows needs
    // a running system: the shadows are reset first, then the cascade textures take the new size.
    s_xCurrentOptions.m_uShadowDetail = uLevel;
    if (!Tolva_Shadow_System::s_bInitialised)
        return;
    Tolva_RUVO_Shadows::Reset();
    Tolva_CSM::Platform_ChangeTextureSize(Tolva_Shadow_System::s_uMaxShadowTextureSize);
}

void Tolva_GraphicsOptions::Platform_SetAntiAliasing(uint32_t uLevel)
{
    s_xCurrentOptions.m_uAntiAliasing = uLevel;
    // Levels 0 to 4 are passed on and anything higher becomes -1: level 5 sends -1, although the
    // option itself still stores 5.
    Tolva_RUVO_AntiAliasing::SetAAQuality(uLevel <= 4 ? static_cast<int32_t>(uLevel) : -1);
}

void Tolva_GraphicsOptions::Platform_RenderScaleChanged()
{
    static_cast<void>(GetSuperSamplingMultiplier());
    Tolva_RUVO_Graphics::ResetBackBuffers();
}

void Tolva_GraphicsOptions::Platform_SSReflectionsQualityChanged()
{
    Tolva_RUVO_SharedReflectionsBuffers::ResizeBuffersIfRequired();
}

void Tolva_GraphicsOptions::Platform_SetMaxAnisotropy(uint32_t uMax)
{
    // Held between 1 and 16, so 0 becomes 1 and 32 becomes 16. The pipeline manager is told after
    // the new value is in place.
    s_xCurrentOptions.m_uMaxAnisotropy = uMax < 1 ? 1 : (uMax > 16 ? 16 : uMax);
    Tolva_RUVO_PipelineManager::UpdateAnisotropy();
}

void Tolva_GraphicsOptions::Platform_SetGamma(float fValue)
{
    s_xCurrentOptions.m_fBrightness = fValue;
    Tolva_RUVO_Graphics::SetGamma(fValue);
}

void Tolva_GraphicsOptions::Platform_SetUseAmbientOcclusion(bool bUse)
{
    s_xCurrentOptions.m_bAmbientOcclusion = bUse;
}

void Tolva_GraphicsOptions::Platform_SetUseVerticalSync(bool bUse)
{
    s_xCurrentOptions.m_bVerticalSync = bUse;
}

void Tolva_GraphicsOptions::Platform_SetUseTessellation(bool bUse)
{
    s_xCurrentOptions.m_bTessellation = bUse;
}

// No renderer call is needed: the motion blur's Platform_Render reads this flag each time it runs
// and returns early when it is off.
void Tolva_GraphicsOptions::Platform_SetUseFullscreenMotionBlur(bool bUse)
{
    s_xCurrentOptions.m_bMotionBlur = bUse;
}

void Tolva_GraphicsOptions::Platform_SetUseObscuranceFields(bool bUse)
{
    s_xCurrentOptions.m_bObscuranceFields = bUse;
}

void Tolva_GraphicsOptions::Platform_SetSyncToGPU(bool bUse)
{
    s_xCurrentOptions.m_bReduceMouseLag = bUse;
}

void Tolva_GraphicsOptions::Platform_SetMaxGraphicsOptions(bool) {}

bool Tolva_BaseGraphicsOptionsSet::Platform_GetDefaultFilename(char const*& rszName)
{
    rszName = "GraphicsOptions_ios.ini";
    return true;
}

bool Tolva_BaseGraphicsOptionsSet::Platform_Save(char const* szFileName, char const* szText)
{
    if (!szFileName || !szText)
        return false;
    auto const uLength = static_cast<unsigned int>(std::strlen(szText));
    // Written beside the file, then moved over it: the file is replaced whole
    // (no tail of a longer earlier text) and stays as it was if writing fails.
    char acTemporary[Tolva_Apple_FileAccess::kuMaxPathLength];
    int const iLength = std::snprintf(acTemporary, sizeof(acTemporary), "%s.new", szFileName);
    // snprintf returns the length the whole path would need, so a value at or above the buffer
    // size means it was cut. Writing to a shortened name could hit another file, hence the early
    // return.
    if (iLength < 0 || static_cast<size_t>(iLength) >= sizeof(acTemporary))
        return false;
    int iHandle = -1;
    if (!Tolva_Apple_FileAccess::Open(acTemporary, iHandle, TOLVA_APPLE_OPEN_DOCUMENTS))
        return false;
    // A leftover from an earlier failure may be longer.
    Tolva_Apple_FileAccess::Delete(iHandle);
    // The handle is closed and the file opened again after the delete, so the text goes into a
    // new, empty file.
    Tolva_Apple_FileAccess::Close(iHandle);
    if (!Tolva_Apple_FileAccess::Open(acTemporary, iHandle, TOLVA_APPLE_OPEN_DOCUMENTS))
        return false;
    // Flushed before the rename, so that the old file is replaced only after the new text has been
    // written out without an error.
    bool bWritten = Tolva_Apple_FileAccess::Write(iHandle, szText, uLength, nullptr, nullptr) &&
                    Tolva_Apple_FileAccess::Flush(iHandle);
    // Deleted through the handle, so this has to come before Close. The rename below is then
    // skipped by the && and the earlier options file remains.
    if (!bWritten)
        Tolva_Apple_FileAccess::Delete(iHandle);
    Tolva_Apple_FileAccess::Close(iHandle);
    return bWritten && Tolva_Apple_FileAccess::Rename(acTemporary, szFileName, TOLVA_APPLE_OPEN_DOCUMENTS);
}

void Tolva_BaseGraphicsOptionsSet::Platform_SetToDefaults()
{
    m_uResolutionWidth = 0;
    m_uResolutionHeight = 0;
    m_iWindowX = 0;
    m_iWindowY = 0;
    m_uWindowedState = 1;
    m_bWindowedStateFlag = false;

    m_fBrightness = 0.5f;
    m_bVerticalSync = true;
    m_bReduceMouseLag = false;
    m_bAsyncCompute = false;
    m_bMetalFX = true;
    m_fRenderScale = 1.0f;
    m_bStereo3D = false;
    m_fStereo3DStrength = 1.0f;
    m_bStereo3DFlag = false;
    m_uLastValue = 10;

    // Applied before the single values below because it may set the same options. The lines after
    // it have the last word, so texture detail, shadow detail and anti-aliasing end at 2 and
    // motion blur on, whatever the preset chose.
    SetGraphicsDetail(0);

    m_uTextureDetail = 2;
    m_uShadowDetail = 2;
    m_uAntiAliasing = 2;
    m_bMotionBlur = true;
}
