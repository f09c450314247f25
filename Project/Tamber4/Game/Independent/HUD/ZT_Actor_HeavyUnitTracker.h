#pragma once
// ZT_Actor_HeavyUnitTracker: the heavy units announced in survival games and
// their HUD markers. Each announced unit gets a marker shown over it for
// 20 seconds, fading in and out by the heavy-unit marker type's settings.
// The HUD handler owns one tracker, advances it each frame (Update) and the
// marker command draws it first among the world markers (Render).
//
//   xTracker.AddHeavyUnitMarker(uVehicleGuid);   // newest first, at most 10
//   xTracker.Update();                           // ages by the game step
//   xTracker.Render(fGlobalHUDAlpha);            // draws; drops the expired
//
// Threads: main thread.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

class Tolva_Vector_3;
class Tolva_Bounding_Rectangle;

struct ZT_HeavyUnitMarker
{
    unsigned int uUnitGuid = 999;
    // Seconds since the unit was announced.
    float fElapsedTime = 0.0f;
};

class ZT_Actor_HeavyUnitTracker
{
public:
    static constexpr unsigned int kuMaxMarkers = 10;
    static constexpr float kfMarkerLifetime = 20.0f;
    static constexpr int kiBoundsWidget = 42;
    static constexpr int kiMarkerWidget = 286;
    static constexpr int kiMarkerPage = 9;

    ZT_Actor_HeavyUnitTracker();
    ~ZT_Actor_HeavyUnitTracker();
    ZT_Actor_HeavyUnitTracker(ZT_Actor_HeavyUnitTracker const&) = delete;
    ZT_Actor_HeavyUnitTracker& operator=(ZT_Actor_HeavyUnitTracker const&) = delete;

    // A new marker at the front; a full list drops its oldest first.
    void AddHeavyUnitMarker(unsigned int uUnitGuid);
    // Every marker of the unit.
    void RemoveHeavyUnitMarker(unsigned int uUnitGuid);
    void ClearUnitMarkerLists();
    // Ages every marker by the frame's game-time step.
    void Update();
    void Render(float fAlpha);

    // The marker at the index (0 = newest), or null.
    ZT_HeavyUnitMarker* GetMarkerFromIndex(unsigned int uIndex) const;
    Tolva_Collection_Vector<ZT_HeavyUnitMarker*> const& GetMarkerList() const { return m_xMarkers; }
    // Projects the position to the screen in place; true when in front of
    // the camera and inside the rectangle (edges included).
    static bool IsIndicatorOnScreen(Tolva_Vector_3& rxPosition, Tolva_Bounding_Rectangle const* pxRectangle);

    // The fade factor of a marker of that age under the type's settings:
    // 0 until the start delay, then fading in, held, and fading out by 20 s.
    static float CalculateFade(float fElapsed, float fStartDelay, float fFadeIn, float fFadeOut);

private:
    Tolva_Collection_Vector<ZT_HeavyUnitMarker*> m_xMarkers;
};
