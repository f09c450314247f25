// ZT_Multiplayer_Neighbours' answers for the scoreboard's marker list boxes
// and on-screen team markers, the lobby screen's player card, the
// scoreboard rows' images and the profile's name: the menu system, the
// HUD's marker frame, the current camera, the client actors, the engine
// lobby and the player profile.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <cmath>

namespace ZT_Multiplayer_NeighboursMarkers_Local
{
namespace
{
// The marker's point is a sphere of this radius for the view test.
constexpr float kfViewRadius = 0.25f;
// Added to the y of the eyes in GetPlayerMarkerPoint, which lowers the point because y grows
// downwards.
constexpr float kfEyesDrop = 0.15f;

// Looks up the widget whose bounds limit the on-screen markers. It can be null, which
// HasMarkerFrame reports and PlaceMarkerWidget treats as a failure.
Tolva_GUIMenu_Root* MarkerFrame()
{
    return ZT_FrontEnd_InGame::GetGUIMenuElement(static_cast<STORED_WIDGETS>(ZT_HUD_MarkerDraw::kiBoundsWidget),
                                                 static_cast<GUIMENU_ID>(ZT_HUD_MarkerDraw::kiMarkerPage), false, true, false);
}
} // namespace
} // namespace ZT_Multiplayer_NeighboursMarkers_Local

// Sizes the named list box to uEntries and then selects uSelected. A missing widget, or one of
// another type, is left alone.
void ZT_Multiplayer_Neighbours::SelectMarkerListBoxEntry(unsigned int uNameHash, unsigned int uEntries, unsigned int uSelected)
{
    Tolva_GUIMenu_Root* const pxWidget = Tolva_GUIMenu_System::FindWidgetObjectByID(uNameHash);
    // The type test must come before the static_cast below, which checks nothing itself.
    if (!pxWidget || pxWidget->GetType() != Tolva_GUIMenu_Widget_ListBox::kuType)
        return;
    auto* const pxListBox = static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxWidget);
    // The entry limit is set before the selection, so the index is applied to a list that already
    // has its new size.
    pxListBox->SetMaxAllowedEntries(uEntries);
    pxListBox->SetSelectedIndexAndFocus(uSelected);
}

bool ZT_Multiplayer_Neighbours::HasMarkerFrame() const { return ZT_Multiplayer_NeighboursMarkers_Local::MarkerFrame() != nullptr; }

// Goes from the player's guid to the client player info, from there to its puppet actor, and takes
// the actor's eyes marker. Any missing link returns false and leaves rafPoint unwritten.
bool ZT_Multiplayer_Neighbours::GetPlayerMarkerPoint(unsigned int uGuid, float (&rafPoint)[3]) const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo =
        uGuid == TOLVA_GUID_NONE ? nullptr : ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uGuid, true);
    ZT_ClientEntity_Actor* const pxActor =
        pxInfo && pxInfo->GetPuppetGuid() != TOLVA_GUID_NONE ? ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
    Tolva_Vector_3 xEyes;
    if (!pxActor || !pxActor->GetMarkerPosition(ZT_ClientEntity_Actor::kuMarkerEyes, xEyes))
        return false;
    // y points down: lower is larger.
    rafPoint[0] = xEyes.x;
    // With eyes at y = -1.70 the point is at -1.55, a little below them.
    rafPoint[1] = xEyes.y + ZT_Multiplayer_NeighboursMarkers_Local::kfEyesDrop;
    rafPoint[2] = xEyes.z;
    return true;
}

// Tests a small sphere around the point against the camera's side planes, so a marker at the very
// edge still counts as in view. There is no far limit: distance alone never hides a point.
bool ZT_Multiplayer_Neighbours::IsPointInView(float const (&afPoint)[3]) const
{
    using namespace ZT_Multiplayer_NeighboursMarkers_Local;
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    // The offset from the camera is projected on the camera's axes below, giving depth along the
    // view and distances to the side and up or down.
    Tolva_Vector_3 const xTo(afPoint[0] - rxCamera.m_xPosition.x, afPoint[1] - rxCamera.m_xPosition.y, afPoint[2] - rxCamera.m_xPosition.z);
    Tolva_Vector_3 const xRight = rxCamera.m_xOrientation.GetColumn(0);
    Tolva_Vector_3 const xUp = rxCamera.m_xOrientation.GetColumn(1);
    Tolva_Vector_3 const xForward = rxCamera.m_xOrientation.GetColumn(2);
    float const fDepth = xTo.x * xForward.x + xTo.y * xForward.y + xTo.z * xForward.z;
    // Rejects a sphere that lies wholly behind the camera. A depth of -0.2 still passes, because
    // -0.2 + 0.25 is above zero.
    if (fDepth + kfViewRadius < 0.0f)
        return false;
    float const fLateral = xTo.x * xRight.x + xTo.y * xRight.y + xTo.z * xRight.z;
    float const fVertical = xTo.x * xUp.x + xTo.y * xUp.y + xTo.z * xUp.z;
    // At a given depth the view reaches depth times the tangent of the half angle to each side.
    // The radius is divided by the cosine because the side planes are slanted. With a half angle
    // of 45 degrees and a depth of 10 the limit is 10 + 0.25 * 1.414, about 10.35. The absolute
    // values cover both sides at once, so the sign of the up axis does not matter.
    return std::fabs(fLateral) <= fDepth * rxCamera.m_fTanHalfHorizontalFOV + kfViewRadius * rxCamera.m_fOneOverCosHalfHorizontalFOV &&
           std::fabs(fVertical) <= fDepth * rxCamera.m_fTanHalfVerticalFOV + kfViewRadius * rxCamera.m_fOneOverCosHalfVerticalFOV;
}

// Moves the named widget to the point's screen position, clamped to the marker frame's bounds.
// When the frame or the widget is missing it returns false, moves nothing and leaves rfScreenX as
// it was.
bool ZT_Multiplayer_Neighbours::PlaceMarkerWidget(unsigned int uNameHash, float const (&afPoint)[3], float& rfScreenX)
{
    Tolva_GUIMenu_Root* const pxFrame = ZT_Multiplayer_NeighboursMarkers_Local::MarkerFrame();
    Tolva_GUIMenu_Root* const pxWidget = Tolva_GUIMenu_System::FindWidgetObjectByID(uNameHash);
    if (!pxFrame || !pxWidget)
        return false;
    ZT_Maths::ScreenClamp const xClamp =
        ZT_HUD_MarkerDraw::Clamp(Tolva_Vector_3(afPoint[0], afPoint[1], afPoint[2]), pxFrame->GetScaledWorldBounds(), *pxWidget);
    pxWidget->Reposition(Tolva_Vector_2(xClamp.fScreenX, xClamp.fScreenY));
    // The caller gets the clamped x, the same one the widget was placed at, not the raw
    // projection.
    rfScreenX = xClamp.fScreenX;
    return true;
}

float ZT_Multiplayer_Neighbours::GetViewportWidth() const { return static_cast<float>(Tolva_Viewport::GetWidth()); }

int ZT_Multiplayer_Neighbours::GetLobbyDisconnectReason() const { return Tolva_Lobby_System::GetErrorCode(); }
bool ZT_Multiplayer_Neighbours::IsLobbySystemInitialised() const { return Tolva_Lobby_System::IsInitialised(); }
bool ZT_Multiplayer_Neighbours::PrintProfilePlayerName() { return ZT_PlayerProfile::Cmd_PopulateCurrentPlayerName(false); }
unsigned int ZT_Multiplayer_Neighbours::GetLobbySelectedPlayer() const { return ZT_FrontEnd_Lobby2::GetSelectedPlayerGuid(); }
void ZT_Multiplayer_Neighbours::ClosePlayerCard() { Tolva_GUIMenu_System::CloseMenuPage(Tolva_GetHashID("PlayerCard"), false); }

bool ZT_Multiplayer_Neighbours::GetPlayerIcon(unsigned int, unsigned int&, float (&)[4]) const { return false; }

// Adds a textured image to a list box row, with afCoords passed on in order as the image's four
// coordinates. A negative index means the hash names no known texture; then nothing is added and
// the result is false.
bool ZT_Multiplayer_Neighbours::AddRowIcon(unsigned int uTextureHash, float const (&afCoords)[4])
{
    int const iTexture = Tolva_Texture_Management::GetIndexFromHashID(uTextureHash);
    if (iTexture < 0)
        return false;
    Tolva_GUIMenu_Widget_ListBoxEntry::AddImageElementCallback(
        Tolva_GUIMenu_ImageDesc(iTexture, afCoords[0], afCoords[1], afCoords[2], afCoords[3]));
    return true;
}

// Populates the image from a plain opaque white colour, with no texture involved.
void ZT_Multiplayer_Neighbours::ShowDefaultImage()
{
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f)));
}
