#pragma once
// ZT_MapDot and its two extensions: one icon on a map (the full-screen map,
// its front-end variant, the radar). Plain records without virtual
// operations; the map that lists a dot owns it (ZT_Actor_Map).
//
// World positions are on the ground plane (world x, world z); the screen
// position is in the coordinates of the GUI root the map draws into and is
// written by the map's positioning step every frame.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_EdgeIndicator;

struct ZT_MapDot
{
    static constexpr unsigned int kuNoGuid = 999;

    unsigned int m_uGuid = kuNoGuid;      // the entity (player sounds: the local player actor)
    Tolva_Vector_2 m_xWorldPos;           // world x, world z
    Tolva_Vector_2 m_xDirection;          // heading (x, z), not normalised
    Tolva_Vector_2 m_xScreenPos;          // in the map root's coordinates
    unsigned int m_eIcon = 0;             // stored widget of the map's page; 0: none
    float m_fAngle = 0.0f;                // icon rotation, radians
    bool m_bFixedOrientation = false;     // heading not read, map rotation not added
    ZT_EdgeIndicator* m_pxEdgeIndicator = nullptr; // owned (the radar makes them)
    bool m_bInsideRadar = false;
    bool m_bTagged = false;
    float m_fAlpha = 1.0f;                // 0..1
    bool m_bHighlighted = false;
    bool m_bSelected = false;
    bool m_bRender = false;               // this frame's ShouldRenderDot
    bool m_bValid = true;                 // cleared when the entity stops qualifying
    bool m_bCustomArea = false;           // objective dots drawn as an area texture

    // One second of game time takes a dot fully out or in (fFrameTime is the
    // frame's game time).
    void FadeIconAlpha(float fFrameTime)
    {
        if (m_fAlpha > 0.0f)
            m_fAlpha = m_fAlpha - fFrameTime > 0.0f ? m_fAlpha - fFrameTime : 0.0f;
    }
    void FadeInIconAlpha(float fFrameTime)
    {
        if (m_fAlpha < 1.0f)
            m_fAlpha = m_fAlpha + fFrameTime < 1.0f ? m_fAlpha + fFrameTime : 1.0f;
    }
    // With the frame's game time (Tolva_Timers).
    void FadeIconAlpha();
    void FadeInIconAlpha();
};

struct ZT_ObjectiveMapDot : ZT_MapDot
{
    unsigned int m_uObjectiveGuid = kuNoGuid;
    unsigned int m_uCustomTexture = 0; // hash; 0: none
    bool m_bLocalPlayerPriority = false;
    bool m_bCoopPartnerPriority = false;
    bool m_bAreaOutline = false;       // the marker's fourth create flag
};

struct ZT_SoundMapDot : ZT_MapDot
{
    float m_fTimeRemaining = 0.0f; // seconds
    float m_fDuration = 0.0f;      // seconds
    float m_fRadius = 0.0f;        // the sound's radius
    Tolva_Bounding_Rectangle m_xBounds; // filled by the map before drawing
};
