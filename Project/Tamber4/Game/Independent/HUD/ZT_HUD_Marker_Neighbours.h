#pragma once
// ZT_HUD_Marker_Neighbours: the in-game pages' widgets the HUD markers draw
// with, the screen clamp, the localised texts, the HUD statics the markers
// publish, and what the last-known-position marker reads of its actor and
// the local player. Installable; by default the widgets are the in-game
// front end's stored widgets (ZT_FrontEnd_InGame's cached lookups), the
// icon values go to the HUD handler's statics, the LKP timers to the LKP
// animator timers, and the LKP facts are the local player's actor, the
// marked client actor, its player info and its ghost handler's
// (ZT_HUD_Marker_LKPAnswers.cpp; the actor's awareness bit 24 reaches no
// client actor: false). Tests install a fake.
//
//   ZT_HUD_Marker_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_HUD_Marker_Neighbours
{
public:
    static constexpr unsigned int kuWidgetImage = 1001;
    static constexpr unsigned int kuWidgetText = 1002;

    virtual ~ZT_HUD_Marker_Neighbours() = default;
    static ZT_HUD_Marker_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_Marker_Neighbours* pxNeighbours);

    // The widget's GUI type (0: not found). bPageOpen: the page must be open.
    virtual unsigned int FindWidget(unsigned int uWidget, unsigned int uPage, bool bPageOpen);
    virtual void SetWidgetColour(unsigned int uWidget, unsigned int uPage, Tolva_RGBA const& rxColour);
    virtual void SetWidgetTexture(unsigned int uWidget, unsigned int uPage, int iTexture);
    virtual void SetWidgetText(unsigned int uWidget, unsigned int uPage, wchar_t const* wszText);
    // Clamps the marker widget (page 9) to the screen area of stored widget
    // 42 of page 9; false without either.
    virtual bool ClampToScreenArea(unsigned int uMarkerWidget, Tolva_Vector_3 const& rxWorld, ZT_Maths::ScreenClamp& rxClamp);
    // Repositions, updates (frame time) and renders the main widget.
    virtual void DrawMarkerWidget(unsigned int uWidget, unsigned int uPage, float fX, float fY);
    virtual void PublishIcon(float fDistanceFromEdge, float fDistanceFromCentreElliptical, float fRotation);

    virtual wchar_t const* GetLocalisedText(unsigned int uPageHash, unsigned int uStringHash);
    virtual bool IsAdversarialMP();
    virtual bool IsRadarEnabled();
    virtual void PublishLKPTimers(float fZoomIn, float fRotation);
    virtual float GetGameTimeStep();

    // What the last-known-position marker reads.
    struct LKPFacts
    {
        bool bHasLocalPlayerActor = false;
        Tolva_Vector_3 xLocalPlayerPosition;
        bool bHasActor = false;
        bool bHasGhostHandler = false;
        bool bHasPlayerInfo = false;
        bool bAwarenessBit24 = false;      // the actor's awareness flags, bit 24
        Tolva_Vector_3 xGhostPosition;
        bool bGhostVisible = false;        // the ghost handler's visible flag
        bool bHasGhostMarker = false;      // the ghost animation's Tag_Marker
        Tolva_Vector_3 xGhostMarker;
    };
    virtual void GetLKPFacts(unsigned int uActorGuid, LKPFacts& rxFacts);
};
