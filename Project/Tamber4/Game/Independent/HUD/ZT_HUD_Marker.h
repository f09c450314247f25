#pragma once
// ZT_HUD_Marker: a small screen marker made of in-game page widgets: a main
// widget placed at a world position clamped to the screen, and element
// widgets (texts and images) whose text, texture and colour the marker sets
// before drawing. ZT_HUD_LKP_Marker is the marker of where an enemy last
// located a player (its ghost image), with the distance to it and a zoom-in
// (0.2 s, once) and rotation (1 s, cycling) timer the page animates.
//
//   ZT_HUD_LKP_Marker xMarker(uActorGuid);
//   xMarker.Update();   // each frame, by the actor's ghost image handler
//   xMarker.Render();
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_HUD_Marker;

struct ZT_HUD_Marker_Element
{
    unsigned int eKind = 0; // 0 text, 1 image
    unsigned int eWidget = 0;
    void (*pfnCreateText)(ZT_HUD_Marker const*, wchar_t*, unsigned int) = nullptr;
    int iTexture = -1;
    Tolva_RGBA xColour = Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
    bool bUseColour = false;
};

class ZT_HUD_Marker
{
public:
    static constexpr unsigned int kuMarkerPage = 9;
    static constexpr unsigned int kuTextCapacity = 128;

    ZT_HUD_Marker(unsigned int uPage, unsigned int uMarkerWidget);
    ZT_HUD_Marker(ZT_HUD_Marker const&) = delete;
    ZT_HUD_Marker& operator=(ZT_HUD_Marker const&) = delete;

    virtual void Update() {}
    virtual void Render() const;

    Tolva_RGBA GetElementColour(unsigned int uIndex) const;
    void SetElementColour(unsigned int uIndex, Tolva_RGBA const& rxColour);
    bool AddElement(ZT_HUD_Marker_Element const& rxElement) { return m_axElements.PushBack(rxElement); }
    void ReleaseElements() { m_axElements.Clear(); }
    unsigned int GetNumElements() const { return m_axElements.GetCount(); }

    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    Tolva_Vector_3 const& GetPosition() const { return m_vPosition; }
    void SetPosition(Tolva_Vector_3 const& rxPosition) { m_vPosition = rxPosition; }
    unsigned int GetMarkerWidget() const { return m_eMarkerWidget; }

protected:
    // Not destroyed through a base pointer.
    ~ZT_HUD_Marker() = default;

    unsigned int m_eMarkerWidget;
    unsigned int m_ePage;
    bool m_bVisible = true;
    Tolva_Collection_Vector<ZT_HUD_Marker_Element> m_axElements;
    Tolva_Vector_3 m_vPosition;
};

class ZT_HUD_LKP_Marker final : public ZT_HUD_Marker
{
public:
    static constexpr unsigned int kuWidgetAdversarial = 297;
    static constexpr unsigned int kuTextAdversarial = 298;
    static constexpr unsigned int kuWidget = 299;
    static constexpr unsigned int kuText = 300;
    static constexpr float kfZoomInTime = 0.2f;

    explicit ZT_HUD_LKP_Marker(unsigned int uActorGuid);
    ~ZT_HUD_LKP_Marker() = default;

    void Update() override;
    void Render() const override;
    void ResetTimers()
    {
        m_fRotationTimer = 0.0f;
        m_fZoomInTimer = 0.0f;
    }
    static void CreateDistanceText(ZT_HUD_Marker const* pxMarker, wchar_t* wszBuffer, unsigned int uCapacity);

    int GetDistance() const { return m_iDistance; }
    float GetRotationTimer() const { return m_fRotationTimer; }
    float GetZoomInTimer() const { return m_fZoomInTimer; }

private:
    unsigned int m_uActorGuid;
    int m_iDistance = 0;
    float m_fRotationTimer = 0.0f;
    float m_fZoomInTimer = 0.0f;
};
