#pragma once
// ZT_FrontEnd_Commands_Neighbours: what the front end's console commands,
// netlink gates, carousel and projected cursor ask of the systems around
// them. Installable; the default answers from the built systems (localised
// text, blueprints, the menu pages, the netlink manager and its gates, the
// game core's downloads, the local unscaled clock, the pointer, the
// viewport, the current camera, the menu system's render-to-texture pages,
// the environment's line of sight, the dynamic lights and the platform's
// achievements and leaderboards views) and leaves the unbuilt ones neutral:
// no second lobby request, the initial set-up, the lobby-ping flag and the
// online menu state only recorded by tests' fakes.
//
//   ZT_FrontEnd_Commands_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.

#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_FrontEnd_Commands_Neighbours
{
public:
    // A dynamic light used as a projector of the menu's texture: its
    // position, far distance and corners 0, 1 and 3 of its far-plane quad.
    struct ProjectorLight
    {
        Tolva_Vector_3 xPosition;
        float fFarDistance = 0.0f;
        Tolva_Vector_3 xCorner0;
        Tolva_Vector_3 xCorner1;
        Tolva_Vector_3 xCorner3;
    };

    virtual ~ZT_FrontEnd_Commands_Neighbours() = default;
    static ZT_FrontEnd_Commands_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_Commands_Neighbours* pxNeighbours);

    // -- Texts, pages, blueprints --------------------------------------------
    // The text of a localised text page, or null when the page lacks it.
    virtual wchar_t const* FindText(unsigned int uPage, unsigned int uText) const;
    // A blueprint's hash parameter, false when the blueprint or parameter is
    // missing.
    virtual bool GetBlueprintHash(unsigned int uType, unsigned int uBlueprint, unsigned int uParameter,
                                  unsigned int& ruValue) const;
    virtual bool DoesPageExist(unsigned int uPage) const;
    // 0 when no page has the focus.
    virtual unsigned int GetFocusedPage() const;
    // The page focused when the message-box page opened (0: none).
    virtual unsigned int GetPageBeforeMessageBox() const;
    // Opens a page through the shared menu utilities (resolution kept).
    virtual void OpenPage(unsigned int uPage, unsigned int uFlags);

    // -- Netlink -------------------------------------------------------------
    virtual bool IsNetlinkConnected(int iLevel) const;
    virtual unsigned int GetNetlinkType() const;
    virtual unsigned int GetNetlinkStatus() const;
    virtual void DisconnectNetlink();
    // Enters the gate; the success callback receives uPage.
    virtual void EnterGate(int iType, void (*pfnSuccess)(unsigned int), unsigned int uPage);
    virtual void ClearGate();
    // The lobby's second request: a network invitation waiting for the lobby page.
    virtual bool IsSecondLobbyRequestPending() const;
    // The multiplayer screens' lobby-ping display flag.
    virtual void SetShouldShowLobbyPings(bool bShow);
    // ACTIVE_ONLINE_MENU becomes the front end's pending state.
    virtual void RequestActiveOnlineMenu();
    // The end-of-update step's state part: in the title state, once the
    // platform's initial screens are done, the initial download becomes
    // pending; elsewhere the pointer stops waiting for the first menu
    // transition once none runs. The state machine's.
    virtual void UpdateTitleAndCursorWait();
    virtual bool IsInMenusState() const;

    // -- Game, profile, platform ---------------------------------------------
    virtual bool AreBlocksDownloaded(char const* szLevel) const;
    virtual void SetInitialSetupCompleted();
    // The platform game service's achievements and leaderboards views.
    virtual void ShowAchievements();
    virtual void ShowLeaderboards();
    virtual float GetLocalUnscaledTime() const;

    // -- Carousel (the main menu's list box) ---------------------------------
    virtual bool DoesCarouselExist() const;
    virtual void AdvanceCarousel();
    // The entry being populated shows the icon tile (nothing without it).
    virtual void SetCarouselEntryIcon(unsigned int uIcon);

    // -- Projected cursor ----------------------------------------------------
    // Whether a menu page draws into the menus' render target.
    virtual bool IsRenderToTextureMenuActive() const;
    // The camera position and the world-space line-of-sight vector through
    // the current cursor (the camera-space direction turned by the camera's
    // orientation; from the origin, unturned, without a camera).
    virtual void GetCursorRay(Tolva_Vector_3& rxOrigin, Tolva_Vector_3& rxVector) const;
    // The fraction along the vector of the first environment hit.
    virtual bool CastLineOfSight(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxVector, float& rfFraction) const;
    // The first active, visible projector light of the menu's texture
    // ("\GUIMenu_Output.bmp") whose frustum holds the point, in the
    // dynamic lights' order.
    virtual bool FindProjectorLight(Tolva_Vector_3 const& rxPoint, ProjectorLight& rxLight) const;
    virtual float GetViewWidth() const;
    virtual float GetViewHeight() const;
    virtual float GetPhysicalAspectRatio() const;
    virtual void SetCursorPosition(int iX, int iY);
};
