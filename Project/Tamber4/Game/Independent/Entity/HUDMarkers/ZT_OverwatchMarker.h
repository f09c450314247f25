#pragma once
// ZT_ServerEntity_OverwatchMarker / ZT_ClientEntity_OverwatchMarker: the
// overwatch marker (class 0x802F), a placed point of interest of one of
// nine kinds for the overwatch mode. The server half carries it in the
// level and the save and never updates or sends client updates; the client
// half draws itself when the HUD calls RenderMarkers.
//
// Widget choice, first match wins (widget, kind passed to the alpha):
// flag 0 287/3; flags 1-3 281/2; 4 282/4; 5 283/5; 6 284/6; 7 285/7; 8
// 287/3; the fallback flag 281/2; none: nothing drawn. Kind 7 has no
// distance alpha: while highlighted its alpha is the active time over the
// HUD's fade setting (a setting of 0 counts as 1), at most 1; else 1.
//
// Server record: u32 version (3 written; above 3 is refused with a console
// line after the version word), the server entity's record, the position
// (3 floats), kind flags 0-3, from version 1 flags 4-7, from 2 flag 8, from
// 3 the fallback flag (a byte each). Create stream (169): the position, the
// nine flags and the fallback flag.
//
// What the marker asks of the HUD goes through ZT_OverwatchMarker_Neighbours
// (installable): by default the HUD's marker page, alpha and screen clamp.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_HUDMarker.h"

// Where a marker lands on the screen once clamped inside the root widget.
struct ZT_OverwatchMarker_ScreenPlace
{
    float fX = 0.0f;
    float fY = 0.0f;
    float fEdgeDistance = 0.0f;
    float fEllipticalDistance = 0.0f;
    // The clamp angle, radians.
    float fClampAngle = 0.0f;
};

class ZT_OverwatchMarker_Neighbours
{
public:
    static constexpr unsigned int kuRootWidget = 42;
    static constexpr int kiMarkerWidgetType = 2006;
    static constexpr int kiNoWidget = -1;

    virtual ~ZT_OverwatchMarker_Neighbours() = default;
    // The GUI element type of the in-game front end's stored HUD widget;
    // kiNoWidget when it has none of that number. (The defaults answer from
    // the HUD's marker page, ZT_HUD_OverwatchMarkerAnswers.cpp.)
    virtual int GetWidgetType(unsigned int uWidget) const;
    virtual bool IsWidgetRenderEnabled(unsigned int uWidget) const;
    virtual void SetWidgetRenderEnabled(unsigned int uWidget, bool bEnabled);
    // The frame's game time (the engine's by default).
    virtual float GetFrameGameTime() const;
    // The HUD's marker alpha for a position and marker kind.
    virtual float CalculateMarkerAlpha(Tolva_Vector_3 const& xPosition, int iKind) const;
    // The HUD marker setting kind 7 fades in over.
    virtual float GetMarkerFadeSetting() const;
    // The position clamped to the screen inside the root widget's rectangle.
    virtual ZT_OverwatchMarker_ScreenPlace ClampToScreen(Tolva_Vector_3 const& xPosition, unsigned int uRootWidget) const;
    // Publishes the place and rotation (0 to 1), colours every item of the
    // widget white with the alpha, places the widget, updates and draws it.
    virtual void DrawWidget(unsigned int uWidget, ZT_OverwatchMarker_ScreenPlace const& rxPlace, float fRotation, float fAlpha);

    // Null installs the default.
    static void Install(ZT_OverwatchMarker_Neighbours* pxNeighbours);
    static ZT_OverwatchMarker_Neighbours& Get();
};

// The kind flags both halves keep.
struct ZT_OverwatchMarker_Kinds
{
    static constexpr unsigned int kuNumKindFlags = 9;
    bool abKindFlags[kuNumKindFlags] = {};
    bool bFallbackFlag = false;
};

class ZT_ServerEntity_OverwatchMarker : public ZT_ServerEntity_HUDMarker
{
public:
    static constexpr unsigned short kusClassID = 0x802F;
    static constexpr unsigned int kuRecordVersion = 3;

    explicit ZT_ServerEntity_OverwatchMarker(unsigned int uGuid);
    ~ZT_ServerEntity_OverwatchMarker() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    ZT_OverwatchMarker_Kinds& GetKinds() { return m_xKinds; }
    ZT_OverwatchMarker_Kinds const& GetKinds() const { return m_xKinds; }

    static Tolva_EntityHashTable<ZT_ServerEntity_OverwatchMarker>& GetList() { return s_xList; }

private:
    ZT_OverwatchMarker_Kinds m_xKinds;

    static Tolva_EntityHashTable<ZT_ServerEntity_OverwatchMarker> s_xList;
};

class ZT_ClientEntity_OverwatchMarker : public ZT_ClientEntity_HUDMarker
{
public:
    static constexpr unsigned short kusClassID = ZT_ServerEntity_OverwatchMarker::kusClassID;
    static constexpr unsigned int kuNoWidget = 0;
    static constexpr int kiKindTimed = 7;
    static constexpr float kfHighlightTime = 5.0f;

    explicit ZT_ClientEntity_OverwatchMarker(unsigned int uGuid);
    ~ZT_ClientEntity_OverwatchMarker() override;
    // Only for 169: the half, invisible, which reads the message, then
    // OnCreate; visible and highlighted when it is active. Null for anything
    // else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 2: SetNoRender, then the client entity's; the rest as any HUD marker.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) override;
    // The renderable's, then visible and highlighted.
    void OnEntityActivate() override;
    // The renderable's only.
    void OnEntityDeactivate() override;

    // The HUD's call each frame (see above).
    void RenderMarkers();
    // Disables the rendering of the widget chosen without flags 1, 2 and 8
    // or the fallback.
    void SetNoRender();
    // Adds the frame's game time; clears the highlight while the total is
    // 5 s or less.
    void UpdateActiveTimer();

    // The widget and alpha kind RenderMarkers uses; kuNoWidget when none.
    unsigned int ChooseWidget(int& riKind) const;
    unsigned int ChooseNoRenderWidget() const;

    ZT_OverwatchMarker_Kinds const& GetKinds() const { return m_xKinds; }
    bool IsMarkerVisible() const { return m_bVisible; }
    bool IsHighlighted() const { return m_bHighlight; }
    float GetActiveTime() const { return m_fActiveTime; }

    static Tolva_EntityHashTable<ZT_ClientEntity_OverwatchMarker>& GetList() { return s_xList; }

private:
    ZT_OverwatchMarker_Kinds m_xKinds;
    bool m_bVisible = false;
    bool m_bHighlight = false;
    float m_fActiveTime = 0.0f;

    static Tolva_EntityHashTable<ZT_ClientEntity_OverwatchMarker> s_xList;
};
