#pragma once
// ZT_HUD_Scope and ZT_HUD_Binoculars: the console names of the scope page
// (in-game page 3) and the binocular page (in-game page 7). While a page is
// open its update drives a depth-of-field effect around the player's focus
// distances that fades in over a quarter of a second; the scope also plays
// the zoom-click effect along its curve after the rifle zoom is toggled, and
// keeps the ammunition and stance readouts up for a few seconds after they
// change. Both print the magnification of the optics held.
//
// Registered from ZT_FrontEnd_SPMenus. What the pages ask of the player's
// actor (its focus distances, camera handler and optics), the full-screen
// effects and the blueprints goes through ZT_HUD_ScopePages_Neighbours.
//
// Threads: main thread.

class ZT_HUD_ScopePages_Neighbours
{
public:
    virtual ~ZT_HUD_ScopePages_Neighbours() = default;
    static ZT_HUD_ScopePages_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_ScopePages_Neighbours* pxNeighbours);

    // The player actor's focus distances (near, far); false without a
    // player actor. The actor's focus pair is not reachable from the page
    // yet: false.
    virtual bool GetPlayerFocusDistances(float& /*rfNear*/, float& /*rfFar*/) const { return false; }
    virtual bool HasCameraHandler() const { return false; }
    // The camera handler's base field of view (radians) and the held item's
    // zoom range (degrees); false without a camera handler or optics.
    virtual bool GetOptics(float& /*rfBaseFieldOfView*/, float& /*rfZoomMin*/, float& /*rfZoomMax*/) const { return false; }
    virtual float GetGameFrameTime() const;
    virtual void SetFocusDistances(unsigned int uEffect, float const (&afValues)[4]);
    virtual void SetEffectValue(unsigned int uEffect, float fValue);
    // The game's effect handler updated at once, when it exists (a page that
    // closes takes its effects away in the same frame).
    virtual void UpdateEffectHandler();
    virtual void SetScopePrePass(bool bActive);
    // The binoculars' upgrade levels of the profile's item data.
    virtual unsigned int GetBinocularsTaggingLevel() const;
    virtual unsigned int GetBinocularsZoomLevel() const;
    // The live tagging system's owner's current and largest tag counts;
    // false without a tagging system.
    virtual bool GetTagCounts(unsigned int& ruCurrent, unsigned int& ruMaximum) const;
};

// Shared by both pages: the depth of field's four values from the focus
// pair, the page's offsets, the time since it opened and the nearest near
// start allowed.
struct ZT_HUD_ScopeFocus
{
    static void Compute(float fNear, float fFar, float const (&afOffsets)[4], float fTimer, float fNearestStart,
                        float (&afOut)[4]);
    // The magnification readout ("%2.2fx - %2.2fx"); empty (false) when the
    // zoom is not a positive finite angle or the figure does not fit.
    static bool FormatMagnification(float fBaseFieldOfView, float fZoomMax, bool bQuarterSteps, char (&acOut)[32]);
};

class ZT_HUD_Scope
{
public:
    static constexpr unsigned int kuPlayerType = 0xC53E9AE1u;
    static constexpr unsigned int kuScopeBlueprint = 0xA4A1F279u;
    static constexpr float kfDefaultDisplayTime = 3.0f;

    static void AddCommands();
    static void AddVariables();
    static void Initialise();
    static void Update();
    static void Shutdown();
    static void DisplayAmmo(bool bKeepStance);
    static void DisplayStanceIcons();
    static void ResetDisplayConditions();
    static void StartZoomClick() { s_fZoomClickTimer = 0.0f; }
    static bool IsDisplayingAmmo() { return s_bDisplayAmmo; }
    static bool IsDisplayingStance() { return s_bDisplayStanceIcons; }
    static void Test_Reset();

private:
    struct Console;
    static void AddReticleTextureCommand();
    static void UpdateZoomClick(float fFrameTime);

    static inline float s_fBlurTimer = 0.0f;
    static inline unsigned int s_uScopeCamFSFX = 0;
    static inline float s_afScopeCamFSFXFocusOffsets[4] = {-9999.9f, -10.0f, 20.0f, 50.0f};
    static inline unsigned int s_uZoomClickFSFX = 0;
    static inline float s_fZoomClickTime = 1.0f;
    static inline float s_fZoomClickTimer = 1.0f;
    static inline unsigned int s_uZoomClickCurve = 0;
    static inline float s_fHUDDisplayTime = kfDefaultDisplayTime;
    static inline bool s_bDisplayAmmo = false;
    static inline bool s_bDisplayStanceIcons = false;
    static inline bool s_bDisplayHeartBeat = false;
    static inline float s_fAmmoDisplayTimer = -1.0f;
    static inline float s_fStanceDisplayTimer = -1.0f;
};

class ZT_HUD_Binoculars
{
public:
    static constexpr unsigned int kuBinocularsBlueprint = 0xA440C355u;

    static void AddCommands();
    static void AddVariables() {}
    static void Initialise();
    static void Update();
    static void Shutdown();
    static void Test_Reset();
    // The crosshair's element of the binocular page drawn where it stands.
    static void RenderReticle();

    // The distance of the last physical-tag line of sight (the tagging
    // system's), for the crosshair's range.
    static inline float s_fReticleDistance = 0.0f;

private:
    struct Console;
    static void AddReticleCommands();

    static inline float s_fBlurTimer = 0.0f;
    static inline unsigned int s_uBinocularsCamFSFX = 0;
    static inline float s_afBinocularsCamFSFXFocusOffsets[4] = {-9999.9f, -10.0f, 20.0f, 50.0f};
};
