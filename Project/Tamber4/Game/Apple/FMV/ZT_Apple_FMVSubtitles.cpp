// Where movie subtitles go on this platform's screens: a box across the
// middle 70 per cent of the width, down to the bottom edge, its top placed
// from the bars a 2.37:1 picture would leave; the font is the subtitle font,
// at 0.9 on 16:9 screens and wider, smaller on narrower ones.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/FMV/Tolva_FMVSubtitles.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <algorithm>

namespace ZT_Apple_FMVSubtitles_Local
{
namespace
{
constexpr unsigned int kuSubtitleFontHash = 0x7430BBF4u;
constexpr float kfPictureAspect = 2.37f;
constexpr float kfWidescreenAspect = 1.778f;
} // namespace
} // namespace ZT_Apple_FMVSubtitles_Local

int Tolva_FMVSubtitles::PlatformProject_GetFontHandleForSubtitles()
{
    return Tolva_Font_System::GetFontHandle(ZT_Apple_FMVSubtitles_Local::kuSubtitleFontHash);
}

float Tolva_FMVSubtitles::PlatformProject_GetFontScale()
{
    float const fAspect = Tolva_Camera::GetPhysicalScreenAspectRatio();
    // Several screens side by side: by the height of one.
    if (fAspect > Tolva_Viewport::s_fMinEyefinityAspectRatio)
        return static_cast<float>(Tolva_RUVO_Graphics::GetScreenHeight()) / 1080.0f * 0.9f;
    return fAspect < ZT_Apple_FMVSubtitles_Local::kfWidescreenAspect ? fAspect * 0.5061867f : 0.9f;
}

void Tolva_FMVSubtitles::PlatformProject_GetBoundingRect(wchar_t const*&, Tolva_Bounding_Rectangle& rxBox, unsigned int&)
{
    using namespace ZT_Apple_FMVSubtitles_Local;
    float fAspect = Tolva_Camera::GetPhysicalScreenAspectRatio();
    if (fAspect > Tolva_Viewport::s_fMinEyefinityAspectRatio)
        fAspect /= 3.0f;
    // The height of one letterbox bar, as a fraction of the screen.
    float const fBar = fAspect < kfPictureAspect ? (1.0f - fAspect / kfPictureAspect) * 0.5f : 0.0f;
    rxBox.x0 = 0.15f;
    rxBox.x1 = 0.85f;
    rxBox.y1 = 1.0f;
    rxBox.y0 = fBar >= 0.09f ? 1.0f - 0.91f * fBar : std::min(1.0f - fBar - 0.09f, 0.91f);
}
