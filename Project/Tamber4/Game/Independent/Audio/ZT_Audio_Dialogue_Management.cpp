/*
 * Gives the engine's dialogue system a factory for the game's active lines and moves a line's
 * sound towards the listener while the player watches its speaker through binoculars. Each Update
 * fades the line's enhancement factor up or down, and GetSoundPosition shifts the engine's
 * position only while that factor is above 0. Speaker and listener facts come from the installed
 * ZT_Audio_Neighbours, whose current instance is also kept here.
 */
#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Dialogue_Management.h"

#include "Project/Tamber4/Game/Independent/Audio/ZT_Audio_Neighbours.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include <algorithm>
#include <new>

namespace ZT_Audio_Dialogue_Management_Local
{
namespace
{
ZT_Audio_Neighbours g_xDefaultAudioNeighbours;
ZT_Audio_Neighbours* g_pxAudioNeighbours = &g_xDefaultAudioNeighbours;
} // namespace
} // namespace ZT_Audio_Dialogue_Management_Local

using namespace ZT_Audio_Dialogue_Management_Local;

ZT_Audio_Neighbours& ZT_Audio_Neighbours::Get()
{
    return *g_pxAudioNeighbours;
}

void ZT_Audio_Neighbours::Install(ZT_Audio_Neighbours* pxNeighbours)
{
    // Only the pointer is kept, so an installed object must outlive its use. Falling back to the
    // default keeps the pointer non-null for Get.
    g_pxAudioNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultAudioNeighbours;
}

void ZT_Audio_Neighbours::GetListener(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    rxPosition = rxCamera.m_xPosition;
    rxOrientation = rxCamera.m_xOrientation;
}

ZT_Dialogue_ActiveLine::ZT_Dialogue_ActiveLine(int iHandle) : Tolva_Dialogue_ActiveLine(iHandle)
{
    // A line that starts while its speaker is already being watched begins at full strength, with
    // no fade in.
    m_fEnhancementFactor = ShouldPlayEnhanced() ? 1.0f : 0.0f;
}

bool ZT_Dialogue_ActiveLine::ShouldPlayEnhanced() const
{
    ZT_Audio_Neighbours const& rxNeighbours = ZT_Audio_Neighbours::Get();
    uint32_t uRenderedFrame = 0;
    // A speaker last rendered in frame 100 counts up to frame 104 and no longer in 105.
    return rxNeighbours.IsLocalPlayerInBinoculars() &&
           rxNeighbours.GetSpeakerRenderedFrame(GetSpeaker(), uRenderedFrame) &&
           uRenderedFrame + kuRenderedFrames > Tolva_Timers::GetFrameNumber();
}

void ZT_Dialogue_ActiveLine::Update()
{
    Tolva_Dialogue_ActiveLine::Update();
    const float fStep = kfFadeRate * Tolva_Timers::GetFrameTime();
    m_fEnhancementFactor =
        std::clamp(m_fEnhancementFactor + (ShouldPlayEnhanced() ? fStep : -fStep), 0.0f, 1.0f);
}

float ZT_Dialogue_ActiveLine::CalculateLerpFactor() const
{
    Tolva_Vector_3 xChest;
    if (!ZT_Audio_Neighbours::Get().GetSpeakerChestPosition(GetSpeaker(), xChest))
        return 0.0f;
    // The projection overwrites xChest with screen coordinates, where 0.5, 0.5 is the centre. A
    // chest at 0.8, 0.5 gives a squared distance of 0.09 and a factor of 0.91.
    Tolva_Camera::ProjectWorldCoordsToScreenSpace(xChest, false);
    const float dx = 0.5f - xChest.x, dy = 0.5f - xChest.y;
    const float fDistanceSqd = dx * dx + dy * dy;
    if (fDistanceSqd < 0.01f)
        return 1.0f;
    return fDistanceSqd <= 0.25f ? 1.0f - fDistanceSqd : 0.0f;
}

bool ZT_Dialogue_ActiveLine::GetSoundPosition(Tolva_Vector_3& rxPosition) const
{
    if (!Tolva_Dialogue_ActiveLine::GetSoundPosition(rxPosition))
        return false;
    if (m_fEnhancementFactor > 0.0f)
    {
        Tolva_Vector_3 xListener;
        Tolva_Matrix_3x3 xOrientation;
        ZT_Audio_Neighbours::Get().GetListener(xListener, xOrientation);
        // The target lies one step along the orientation's third axis, so a factor of 1 puts the
        // sound at that offset, not on the listener itself.
        const Tolva_Vector_3 xTarget = xListener + xOrientation.GetColumn(2);
        rxPosition += (xTarget - rxPosition) * CalculateLerpFactor();
    }
    return true;
}

void ZT_Audio_Dialogue_Management::Initialise()
{
    Tolva_Dialogue_System::SetProjectCreateActiveLine(&CreateActiveDialogueLine);
}

Tolva_Dialogue_ActiveLine* ZT_Audio_Dialogue_Management::CreateActiveDialogueLine(int iHandle)
{
    // Yields null instead of throwing when memory runs out.
    return new (std::nothrow) ZT_Dialogue_ActiveLine(iHandle);
}
