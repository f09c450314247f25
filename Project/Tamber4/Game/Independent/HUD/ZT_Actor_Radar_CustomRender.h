#pragma once
// ZT_Actor_Radar_CustomRender: draws the radar with the shared overlay quad
// instead of letting GUI elements draw. A table of images taken once from
// in-game page 23 (stored widgets 350-483) gives each icon's texture, UV
// rectangle, size relative to the radar, colour and alpha; the renderer
// draws border, compass, map picture, inner-range circle, the LKP marker,
// the dots, the player arrow and the edge indicators inside a radial clip,
// animates the LKP marker, and tints the border and the player arrow by
// what the AI knows of the player (with a sound when the tint changes).
//
//   ZT_Actor_Radar_CustomRender xRender(&xRadar);
//   xRender.Initialise_Internal(uMapTexture);   // once per radar set-up
//   xRender.Update(); xRender.Render();          // every frame
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <map>

class Tolva_Overlay_Quad;
class ZT_Actor_Radar;
struct ZT_MapDot;
struct ZT_ObjectiveMapDot;

// The LKP marker's animation timers, which the marker's GUI animations read
// (through "ZT.HUD.LKPMarker.RotationTimer" and ".InitialZoomTimer"); the
// radar's renderer writes them every update, the LKP marker while the radar
// is switched off.
class ZT_HUD_LKP_Animator_Timers
{
public:
    static float GetRotationTimer() { return s_fRotationTimer; }
    static float GetInitialZoomInTimer() { return s_fInitialZoomInTimer; }
    // The LKP marker publishes its own timers while the radar is off.
    static void Publish(float fInitialZoomIn, float fRotation)
    {
        s_fInitialZoomInTimer = fInitialZoomIn;
        s_fRotationTimer = fRotation;
    }
    static void Test_Reset() { s_fRotationTimer = s_fInitialZoomInTimer = 0.0f; }

private:
    friend class ZT_Actor_Radar_CustomRender;
    static inline float s_fRotationTimer = 0.0f;
    static inline float s_fInitialZoomInTimer = 0.0f;
};

class ZT_Actor_Radar_CustomRender
{
public:
    static constexpr unsigned int kuGUIPage = 23;
    static constexpr unsigned int kuFirstImage = 350;
    static constexpr unsigned int kuLastImage = 483;
    static constexpr unsigned int kuBlueprint = 0x94FD5E8Fu;
    static constexpr unsigned int kuSoundLKP = 0x2256379Au;
    static constexpr unsigned int kuSoundPartialLKP = 0xDB279CCBu;
    static constexpr unsigned int kuNoTint = 0xFFFFFFFFu;

    struct Image_Data
    {
        bool m_bTiled = false;
        float m_fWidthRatio = 0.0f;
        float m_fHeightRatio = 0.0f;
        int m_iTexture = -1;
        float m_fLeftU = 0.0f, m_fTopV = 0.0f, m_fRightU = 1.0f, m_fBottomV = 1.0f;
        unsigned int m_uColour = 0xFFFFFFFFu; // ARGB
        float m_fAlphaMultiplier = 1.0f;
    };

    explicit ZT_Actor_Radar_CustomRender(ZT_Actor_Radar* pxRadar);
    ~ZT_Actor_Radar_CustomRender();
    ZT_Actor_Radar_CustomRender(ZT_Actor_Radar_CustomRender const&) = delete;
    ZT_Actor_Radar_CustomRender& operator=(ZT_Actor_Radar_CustomRender const&) = delete;

    void Initialise_Internal(unsigned int uMapTextureHash);
    void Update();
    // True when drawn (the radar's root exists and page 9 is open).
    bool Render();
    void RenderDot(ZT_MapDot const* pxDot);
    void RenderEdgeIndicator(ZT_MapDot const* pxDot);
    void RenderCustomObjectiveDot(ZT_ObjectiveMapDot const* pxDot);
    void UpdateEdgeIconAlphaValue(ZT_MapDot* pxDot) const;
    void TriggerLKPZoomAnimation() { m_fZoomTimer = 0.0f; }
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();

    // Image operations.
    Image_Data* FindImage(unsigned int uWidget);
    Image_Data const* FindImage(unsigned int uWidget) const;
    void RenderQuad(Image_Data const& rxImage, Tolva_Vector_2 const& rxPosition, float fRotation);
    void Initialise_Colour(Image_Data& rxImage, unsigned int uWidget, unsigned int uBlueprintHash) const;
    void InitialiseAMPColours();
    void UpdateColourValue(Image_Data& rxImage, unsigned int uTarget, float fSeconds) const;
    void PlaySoundEffects(unsigned int uTint);
    static unsigned int GetAlphaValue(Image_Data const& rxImage) { return rxImage.m_uColour >> 24; }
    static void ApplyAlphaValue(Image_Data& rxImage, float fAlpha);
    static void UpdateAlphaValue(Image_Data& rxImage, bool bUp, float fRate);
    static unsigned int CalculateRenderedColour(Image_Data const& rxImage);
    static float CalculateSmoothedTimeStep(float fX);
    // x + 0.5 (x - 0.5 below 0), truncated toward zero.
    static int Nearest(float fX) { return static_cast<int>(fX < 0.0f ? fX - 0.5f : fX + 0.5f); }
    // The inner-range circle's UV quarter for a ratio p.
    static void InnerRangeQuarter(float fRatio, float afUV[4]);

    // Read-only views (tests).
    unsigned int GetImageCount() const { return static_cast<unsigned int>(m_xImages.size()); }
    unsigned int GetLastTint() const { return m_uLastTint; }
    // The dots the last Render drew.
    unsigned int GetDotsDrawn() const { return m_uDotsDrawn; }
    float GetZoomTimer() const { return m_fZoomTimer; }
    float GetRotationPhase() const { return m_fRotationPhase; }
    float GetPulsePhase() const { return m_fPulsePhase; }
    Tolva_Bounding_Rectangle const& GetRootRect() const { return m_xRootRect; }
    static float GetRotationTimer() { return ZT_HUD_LKP_Animator_Timers::GetRotationTimer(); }
    static float GetInitialZoomInTimer() { return ZT_HUD_LKP_Animator_Timers::GetInitialZoomInTimer(); }
    // The eight file-scope colours, by their order of declaration.
    enum Colour : unsigned char
    {
        PLAYER_NO_LKP,
        PLAYER_LKP,
        PLAYER_PARTIAL_LKP,
        PLAYER_TEAM_RED,
        PLAYER_TEAM_BLUE,
        BORDER_DEFAULT,
        BORDER_TEAM_RED,
        BORDER_TEAM_BLUE,
        COLOUR_COUNT
    };
    static unsigned int GetColour(Colour eColour) { return s_auColours[eColour]; }
    static void Test_Reset();

private:
    void RenderBackgroundElements();
    void RenderMapImage();
    void RenderVisibilityCircle();
    void RenderAMPRelocation();
    void RenderLKP(unsigned int uState);
    void RenderFullLKPImages(unsigned int uIn, unsigned int uOut, Tolva_Vector_2 const& rxPosition, float fRotation);
    void RenderMinorLKP(ZT_MapDot const& rxDot);
    void RenderPlayer();
    void ResetQuad();
    Tolva_Vector_2 RootCentre() const;
    void SetTiledUVs(Image_Data& rxImage, unsigned int uTile) const;

    ZT_Actor_Radar* m_pxRadar;
    Tolva_Overlay_Quad* m_pxQuad = nullptr;
    Tolva_Bounding_Rectangle m_xRootRect{0.0f, 0.0f, 1.0f, 1.0f};
    // Kept ordered by stored widget (the table is walked to draw and tested).
    std::map<unsigned int, Image_Data> m_xImages;
    float m_fRotationPhase = 0.0f;
    float m_fUnreadMarkerSwitch = 0.0f;
    float m_fZoomTimer = 1.0f;
    float m_fMinorRotationPhase = 0.0f;
    float m_fPulsePhase = 0.0f;
    bool m_bLKPNear = true;
    float m_fInnerRangeThreshold = 10.0f;
    float m_fSmallRangePlayerAlpha = 0.5f;
    unsigned int m_uLastTint;
    unsigned int m_uDotsDrawn = 0;

    static inline unsigned int s_auColours[COLOUR_COUNT] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                                           0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
};
