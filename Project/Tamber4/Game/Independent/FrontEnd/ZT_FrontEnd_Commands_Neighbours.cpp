/*
 * Carries the front end's requests to the engine and to the other front end modules through a
 * single object, which can be swapped with Set and is otherwise a built-in default. Apart from
 * that choice nothing is remembered here: pages, link, camera and lights are asked afresh at each
 * call. Control also comes back: EnterGate hands a ZT_FrontEnd success handler to the netlink
 * helper, and that handler uses this object again to request the online menu state and open its
 * page. Lookups that can fail answer null or false, which callers must test before using the
 * result.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Commands_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager_Helper.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace ZT_FrontEnd_Commands_Neighbours_Local
{
namespace
{
// The texture the menus are drawn into when a page renders to texture.
constexpr unsigned int kuMenuOutputTexture = Tolva_GetHashID_IgnoreExtension("\\GUIMenu_Output.bmp");
// Null selects the default object. The pointer is not owned, so whoever installs an object must
// keep it alive until Set is called again.
ZT_FrontEnd_Commands_Neighbours* g_pxNeighbours = nullptr;

// The main menu's carousel: stored widget 569 of in-game page 33.
Tolva_GUIMenu_Widget_ListBox* Carousel()
{
    // Null both when the widget isn't there and when it is not a list box, so callers have one
    // test to make. It is looked up on each call, so no pointer outlives the page.
    return dynamic_cast<Tolva_GUIMenu_Widget_ListBox*>(
        ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(569), static_cast<GUIMENU_ID>(33)));
}

// The failure callback given with each gate. It does nothing, so a refused gate opens no page and
// changes no front end state from here.
void NoGateFailure(unsigned int) {}
} // namespace
} // namespace ZT_FrontEnd_Commands_Neighbours_Local

// The default is built on the first call, even when another object is installed, and lives until
// the program ends.
ZT_FrontEnd_Commands_Neighbours& ZT_FrontEnd_Commands_Neighbours::Get()
{
    static ZT_FrontEnd_Commands_Neighbours s_xDefault;
    return ZT_FrontEnd_Commands_Neighbours_Local::g_pxNeighbours ? *ZT_FrontEnd_Commands_Neighbours_Local::g_pxNeighbours : s_xDefault;
}

bool ZT_FrontEnd_Commands_Neighbours::IsSecondLobbyRequestPending() const { return ZT_FrontEnd_Lobby2::IsRequested(); }
// Passing null brings the default object back.
void ZT_FrontEnd_Commands_Neighbours::Set(ZT_FrontEnd_Commands_Neighbours* pxNeighbours) { ZT_FrontEnd_Commands_Neighbours_Local::g_pxNeighbours = pxNeighbours; }

// The text is checked first so that a missing one comes back as null, which PrintText relies on to
// print nothing.
wchar_t const* ZT_FrontEnd_Commands_Neighbours::FindText(unsigned int uPage, unsigned int uText) const
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText)
                                                                   : nullptr;
}

// Fails when the blueprint is missing, has no such parameter, or holds a value that is not a hash.
// On failure ruValue is left untouched, so the caller must go by the answer.
bool ZT_FrontEnd_Commands_Neighbours::GetBlueprintHash(unsigned int uType, unsigned int uBlueprint, unsigned int uParameter,
                                                      unsigned int& ruValue) const
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uType, uBlueprint);
    Tolva_Value const* const pxValue = pxBlueprint ? pxBlueprint->GetParameterValueByHashID(uParameter) : nullptr;
    // The type is tested before GetHash, so a value of another type is never read as a hash.
    if (!pxValue || pxValue->GetValueType() != Tolva_Value::VALUE_TYPE_HASH)
        return false;
    ruValue = pxValue->GetHash();
    return true;
}

bool ZT_FrontEnd_Commands_Neighbours::DoesPageExist(unsigned int uPage) const
{
    return Tolva_GUIMenu_Page_Neighbours::Get().DoesPageExist(uPage);
}

unsigned int ZT_FrontEnd_Commands_Neighbours::GetFocusedPage() const
{
    return Tolva_GUIMenu_Page_Neighbours::Get().GetFocusedPage();
}

// Tells which page lies under a message box, so it is of use while the box has the focus;
// PrintMenuHeader calls it only then.
unsigned int ZT_FrontEnd_Commands_Neighbours::GetPageBeforeMessageBox() const
{
    return Tolva_GUIMenu_MessageBox_System::GetState().uLastOpenedMenuHash;
}

void ZT_FrontEnd_Commands_Neighbours::OpenPage(unsigned int uPage, unsigned int uFlags)
{
    Shared_GUIMenu_Utils::OpenMenuPage(uPage, uFlags, Shared_GUIMenu_Utils::eRESOLUTION_KEEP, 0, 0);
}

bool ZT_FrontEnd_Commands_Neighbours::IsNetlinkConnected(int iLevel) const { return Tolva_NetLinkManager::IsConnected(iLevel); }

unsigned int ZT_FrontEnd_Commands_Neighbours::GetNetlinkType() const { return Tolva_NetLinkManager::GetType(); }

// UpdateConnectionType waits for 0 here before it enters the new gate.
unsigned int ZT_FrontEnd_Commands_Neighbours::GetNetlinkStatus() const { return Tolva_NetLinkManager::GetStatus(); }

void ZT_FrontEnd_Commands_Neighbours::DisconnectNetlink() { Tolva_NetLinkManager::Disconnect(false); }

// The page's hash is bound into the callback and comes back as pfnSuccess's argument, so the
// caller need not store it while the connection is made.
void ZT_FrontEnd_Commands_Neighbours::EnterGate(int iType, void (*pfnSuccess)(unsigned int), unsigned int uPage)
{
    Tolva_NetLinkManager_Helper::EnterGate(iType, Tolva_NetLinkManager_Helper::Callback(pfnSuccess, uPage),
                                           Tolva_NetLinkManager_Helper::Callback(&ZT_FrontEnd_Commands_Neighbours_Local::NoGateFailure, uPage));
}

void ZT_FrontEnd_Commands_Neighbours::ClearGate() { Tolva_NetLinkManager_Helper::ClearGate(); }

bool ZT_FrontEnd_Commands_Neighbours::AreBlocksDownloaded(char const* szLevel) const
{
    return ZT_Core::AreBlocksDownloaded(szLevel);
}

float ZT_FrontEnd_Commands_Neighbours::GetLocalUnscaledTime() const { return Tolva_Timers::GetLocalUnscaledTime(); }

bool ZT_FrontEnd_Commands_Neighbours::DoesCarouselExist() const { return ZT_FrontEnd_Commands_Neighbours_Local::Carousel() != nullptr; }

void ZT_FrontEnd_Commands_Neighbours::AdvanceCarousel()
{
    // Looks the carousel up and tests it again, so it can be called without DoesCarouselExist and
    // does nothing when there is none.
    if (Tolva_GUIMenu_Widget_ListBox* const pxCarousel = ZT_FrontEnd_Commands_Neighbours_Local::Carousel())
        pxCarousel->AutoScrollIncrement();
}

// EndUpdate_InMenus moves the projected cursor only while this holds.
bool ZT_FrontEnd_Commands_Neighbours::IsRenderToTextureMenuActive() const
{
    return Tolva_GUIMenu_System::FindFirstActiveRenderToTexturePage() != nullptr;
}

// Gives the ray under the cursor in world space: the camera's position and the cursor's direction
// turned by the camera's orientation.
void ZT_FrontEnd_Commands_Neighbours::GetCursorRay(Tolva_Vector_3& rxOrigin, Tolva_Vector_3& rxVector) const
{
    Tolva_Vector_3 xLocal;
    Tolva_Cursor::GetLOSDirection(xLocal);
    // Must come before GetCurrentCamera, as there is no camera to ask. The ray then starts at the
    // world's origin with the direction left in cursor space.
    if (Tolva_Camera::GetCameraIndex() == Tolva_Camera::kuNoCamera)
    {
        rxOrigin = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        rxVector = xLocal;
        return;
    }
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    rxOrigin = rxCamera.m_xPosition;
    // Each row dotted with the local vector is the matrix times a column vector. With rows
    // (0,0,1), (0,1,0) and (-1,0,0), a local (0,0,1) becomes (1,0,0).
    rxVector = Tolva_Vector_3(rxCamera.m_xOrientation.GetRow(0).Dot(xLocal), rxCamera.m_xOrientation.GetRow(1).Dot(xLocal),
                              rxCamera.m_xOrientation.GetRow(2).Dot(xLocal));
}

bool ZT_FrontEnd_Commands_Neighbours::CastLineOfSight(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxVector,
                                                      float& rfFraction) const
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxOrigin, rxVector, 0);
    Tolva_LOS_OutputData xAnswer;
    // Starts the distance at the unlimited value, so a test that hits nothing leaves it there and
    // can be told from a hit.
    xAnswer.Reset(Tolva_LOS_InputData::kfUnlimited);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    // Written as a negated "less than" so that a distance that is not a number also counts as a
    // miss. On a miss rfFraction keeps its old value.
    if (!(xAnswer.fHitDistance < Tolva_LOS_InputData::kfUnlimited))
        return false;
    rfFraction = xAnswer.fHitDistance;
    return true;
}

// Finds the light that throws the menu's texture onto the given point. On false rxLight is
// untouched.
bool ZT_FrontEnd_Commands_Neighbours::FindProjectorLight(Tolva_Vector_3 const& rxPoint, ProjectorLight& rxLight) const
{
    // The traversal takes a plain function and one user pointer, so the lambda can't capture; this
    // struct carries the point, the texture and the result.
    struct Search
    {
        Tolva_Vector_3 xPoint;
        int iTexture;
        Tolva_Photon const* pxFound;
    };
    Search xSearch{rxPoint, Tolva_Texture_Management::FindTexture(ZT_FrontEnd_Commands_Neighbours_Local::kuMenuOutputTexture), nullptr};
    // Without a texture there is nothing to match, and a negative index would equal that of a
    // light holding the same negative value.
    if (xSearch.iTexture < 0)
        return false;
    Tolva_Photon_System::TraverseAll(
        [](Tolva_Photon& rxPhoton, void* pUser) {
            Search& rxSearch = *static_cast<Search*>(pUser);
            // The first match is kept; once pxFound is set, the remaining lights fail the first
            // test and skip the costlier frustum check. A light must be active, have a frustum,
            // project the menu's texture, be visible and contain the point.
            if (!rxSearch.pxFound && rxPhoton.HasFlag(Tolva_Photon::kuActive) && rxPhoton.HasFlag(Tolva_Photon::kuFrustum) &&
                rxPhoton.m_iProjectedTexture == rxSearch.iTexture && rxPhoton.IsVisible() && rxPhoton.PointInFrustum(rxSearch.xPoint, 0.0f))
                rxSearch.pxFound = &rxPhoton;
        },
        &xSearch, false, true);
    if (!xSearch.pxFound)
        return false;
    // The far plane's quad is corners 4 to 7 of the light's frustum.
    rxLight.xPosition = xSearch.pxFound->m_xPosition;
    // The light's range serves as the distance to its far plane.
    rxLight.fFarDistance = xSearch.pxFound->m_fRange;
    rxLight.xCorner0 = xSearch.pxFound->m_axFrustumCorners[4];
    rxLight.xCorner1 = xSearch.pxFound->m_axFrustumCorners[5];
    // Corner 6 is not copied. If the corners run round the quad in order and its opposite sides
    // are parallel, it follows from the others as xCorner1 + xCorner3 - xCorner0.
    rxLight.xCorner3 = xSearch.pxFound->m_axFrustumCorners[7];
    return true;
}

float ZT_FrontEnd_Commands_Neighbours::GetViewWidth() const { return Tolva_Cursor::GetViewWidth(); }

float ZT_FrontEnd_Commands_Neighbours::GetViewHeight() const { return Tolva_Cursor::GetViewHeight(); }

float ZT_FrontEnd_Commands_Neighbours::GetPhysicalAspectRatio() const { return Tolva_GUIMenu_System::GetPhysicalAspectRatio(); }

void ZT_FrontEnd_Commands_Neighbours::SetCursorPosition(int iX, int iY) { Tolva_Cursor::SetScreenSpaceCoords(iX, iY); }

// The state machine's side of the gates and the end-of-update step.
void ZT_FrontEnd_Commands_Neighbours::SetShouldShowLobbyPings(bool bShow) { ZT_FrontEnd_Multiplayer::SetShouldShowLobbyPings(bShow); }

// Sets the pending state, not the current one, so GetState need not show the change straight after
// this call.
void ZT_FrontEnd_Commands_Neighbours::RequestActiveOnlineMenu()
{
    ZT_FrontEnd::SetPendingState(&ZT_FrontEnd_States::ActiveOnlineMenu());
}

void ZT_FrontEnd_Commands_Neighbours::UpdateTitleAndCursorWait()
{
    // States are told apart by address, so IIS() has to return the same object on each call, as
    // InMenus() does for the test further down.
    if (ZT_FrontEnd::GetState() == &ZT_FrontEnd_States::IIS())
    {
        ZT_FrontEnd::EndUpdate_States();
        // In this state the cursor's wait is left as it is; the test below is reached only from
        // other states.
        return;
    }
    // The wait ends on the first pass that finds no transition cutscene running, and stays ended
    // until something sets it again.
    if (ZT_FrontEnd::IsCursorWaitingForFirstTransition() && !Tolva_GUIMenu_Cutscenes::IsTransitionCutscene())
        ZT_FrontEnd::SetCursorWaitingForFirstTransition(false);
}

bool ZT_FrontEnd_Commands_Neighbours::IsInMenusState() const
{
    return ZT_FrontEnd::GetState() == &ZT_FrontEnd_States::InMenus();
}

// The completed mark is kept in two places, the game options and the player's profile, and both
// are set here so that they agree.
void ZT_FrontEnd_Commands_Neighbours::SetInitialSetupCompleted()
{
    ZT_FrontEnd_Options_Game::SetInitialSetUpCompleted();
    ZT_PlayerProfile& rxProfile = ZT_FrontEnd_Options_Neighbours::Get().GetProfile();
    // Works on a copy of the whole settings, so the other fields go back unchanged. Changing the
    // copy alone does nothing to the profile until SetGeneralGameSettings stores it.
    ZT_GeneralGameSettings xSettings = rxProfile.GetGeneralGameSettings();
    xSettings.m_bInitialSetUpCompleted = true;
    rxProfile.SetGeneralGameSettings(xSettings);
}
