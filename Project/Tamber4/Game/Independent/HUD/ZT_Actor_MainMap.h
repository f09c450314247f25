/*
 * Keeps one view of the level map as a ZT_Map_Position_Data and changes it either directly or by
 * blending from a stored start view to a stored target. The map class adds selection, list-box and
 * tooltip state, and implements the icon and filter slots that the base map calls for its dots.
 * Zoom level and three mode bits share one byte, so the zoom helpers mask it. Values that belong
 * to the screen rather than to one map, such as the cached zoom level and list visibility, are
 * class statics and outlive an instance. The front-end class reuses this and replaces five virtual
 * methods.
 */
#pragma once
// ZT_Actor_MainMap: the full-screen map of the in-game map-and-objectives
// screen, a map of ZT_Actor_Map. A scrollable, zoomable picture of the
// level's map texture with a crosshair cursor, the dots of the base map, a
// tooltip for the icon under the cursor and the objectives list beside it.
// ZT_Actor_MainMap_FrontEnd is its front-end variant, which shows missions.
//
// Coordinate spaces: world (metres on the ground plane, (x, z) as a
// 2-vector, y northwards), texture (0..1 across the map texture), screen
// ratio (fractions of the viewport, (0, 0) top-left) and pixels.
//
// One map at a time; the screen's GUI pages drive it by console names:
//   "ZT.MainMap.InitialiseMainMap"   (on opening)
//   "ZT.MainMap.UpdateMainMap", "ZT.MainMap.RenderMainMap"   (every frame)
//   "ZT.MainMap.ShutdownMainMap"     (on closing)
//
// What it asks of other systems goes through ZT_Actor_Map_Neighbours and
// ZT_Actor_MainMap_Neighbours.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap_Neighbours.h"

#include <vector>

// Used here through pointers, so a declaration is enough and the header stays free of the GUI and
// pool includes.
class Tolva_GUIMenu_Element_Base;
class Tolva_Mempool;

// The view state: the current one, or a transition's start or target.
struct ZT_Map_Position_Data
{
    // The defaults form a neutral view: corners and both rectangles span the unit square, the
    // cursor sits in the middle and the zoom is 1.
    Tolva_Vector_2 m_xTopLeft{0.0f, 0.0f};
    Tolva_Vector_2 m_xBottomRight{1.0f, 1.0f};
    Tolva_Vector_2 m_xCursor{0.5f, 0.5f};
    Tolva_Bounding_Rectangle m_xTextureRect{0.0f, 0.0f, 1.0f, 1.0f};
    Tolva_Bounding_Rectangle m_xScreenRect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_fZoom = 1.0f;

    // Everything but the texture rectangle from + (to - from) * t; the
    // texture rectangle from the interpolated corners.
    void Interpolate(ZT_Map_Position_Data const& rxFrom, ZT_Map_Position_Data const& rxTo, float fT,
                     class ZT_Actor_MainMap const& rxMap);
};

// Per-map state lives in the members and screen-wide state in the statics at the end. The static
// entry points can be called without an object, while the ordinary methods need the live one.
class ZT_Actor_MainMap : public ZT_Actor_Map
{
public:
    static constexpr unsigned int kuGUIPage = 5;
    // Tied to kuZoomMask: three bits hold levels 0 to 7, which is eight levels. A higher limit
    // needs a wider mask, and the next bit up is already kuFlagWide.
    static constexpr unsigned int kuMaxZoomLevels = 8;
    // At this speed the two limits below correspond to 90 m of travel (0.3 s) and 375 m (1.25 s).
    static constexpr float kfTransitionMetresPerSecond = 300.0f;
    static constexpr float kfMinTransition = 0.3f;
    static constexpr float kfMaxTransition = 1.25f;
    static constexpr unsigned int kuStatMapOpened = 118;
    static constexpr unsigned int kuMapClosedTrigger = 0xF43CB9AFu;

    // Control actions.
    enum Action : unsigned int
    {
        // Each value is written out, so the names can be reordered without changing an action's
        // number.
        ACTION_MOVE_X = 0,
        ACTION_MOVE_Y = 1,
        ACTION_SELECT = 2,
        ACTION_TOGGLE_ZOOM = 3,
        ACTION_ZOOM_IN = 4,
        ACTION_ZOOM_OUT = 5,
        ACTION_LIST_NEXT = 6,
        ACTION_LIST_PREVIOUS = 7,
        ACTION_MARKER_NEXT = 8,
        ACTION_MARKER_PREVIOUS = 9,
        ACTION_CENTRE_ON_PLAYER = 10,
        ACTION_TRACK = 11,
        ACTION_CLOSE = 12,
        ACTION_TOGGLE_OBJECTIVES = 13,
        // Numbered apart from ACTION_TRACK (11), so a test for tracking has to name both values
        // and cannot use a range.
        ACTION_TRACK_SECOND = 14
    };
    // m_uFlags bits.
    static constexpr unsigned char kuZoomMask = 0x07;
    // The flags start just above the zoom bits. For example 0x1A is gamepad (0x10), wide (0x08)
    // and zoom level 2. Bits 0x40 and 0x80 are unused by these constants.
    static constexpr unsigned char kuFlagWide = 0x08;
    static constexpr unsigned char kuFlagGamepad = 0x10;
    static constexpr unsigned char kuFlagDragged = 0x20;

    ZT_Actor_MainMap();
    // Being an override, it shows that the base destructor is virtual, so deleting a map through a
    // ZT_Actor_Map pointer runs this one too.
    ~ZT_Actor_MainMap() override;

    // Static entry points.
    static bool Initialise();
    static void Shutdown();
    // Statics keep their values when a map is destroyed, so anything that must not carry over into
    // the next opening has to be put back explicitly.
    static void ResetStaticData();
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    // Static, so a notifier needs no map pointer. HandleObjectiveChanged_Internal is the
    // counterpart that works on an instance.
    static void HandleObjectiveChanged();
    // Does nothing and ignores its argument, so a texture reset changes no state in this class.
    static void HandleMarkerTextureReset(unsigned int) {}
    static unsigned int GetSelectedObjectiveMarkerGuid();
    static bool EntryHasMultipleMarkers(unsigned int uEntry);
    static void PlayListboxNavigationSoundEvent();
    // Null until a map has been registered in s_pxMainMap, so callers must test the result before
    // using it.
    static ZT_Actor_MainMap* GetLive() { return s_pxMainMap; }

    bool Update();
    bool Render();

    // -- Spaces (each transforms in place) --------------------------------------------------
    void WorldSpaceToScreenSpace(Tolva_Vector_2& rxPoint) const;
    // The input is overwritten, so copy the point first if the original is still needed, for
    // instance when comparing a cursor in both spaces.
    void ScreenSpaceToWorldSpace(Tolva_Vector_2& rxPoint) const;
    void WorldSpaceToTextureSpace(Tolva_Vector_2& rxPoint) const;
    // By the definition of the two spaces, ratio (0.5, 0.5) on a 1920 by 1080 viewport is pixel
    // (960, 540).
    void RatioToPixels(Tolva_Vector_2& rxPoint) const;
    void PixelsToRatio(Tolva_Vector_2& rxPoint) const;
    // Both corners are passed by non-const reference and can be rewritten, while the box is
    // read-only. Being static, it depends on no map state.
    static void ClampCoordinatesToBox(Tolva_Vector_2& rxTL, Tolva_Vector_2& rxBR, Tolva_Vector_2 const& rxBoxTL,
                                      Tolva_Vector_2 const& rxBoxBR);
    static void ClampCoordinatesToBoxMaintainingExtents(Tolva_Vector_2& rxTL, Tolva_Vector_2& rxBR, Tolva_Vector_2 const& rxBoxTL,
                                                        Tolva_Vector_2 const& rxBoxBR);
    void ClampToOuterZone(Tolva_Vector_2& rxRatio) const;
    void ClampToInnerZone(Tolva_Vector_2& rxRatio) const;
    bool InScrollingRegion(Tolva_Vector_2 const& rxRatio) const;

    // -- Set-up ----------------------------------------------------------------------------
    void InitialiseBlueprintedValues();
    // rxCentre is a reference, so a caller must supply a vector even when bUseCentre is false.
    void InitialiseMapPosition(bool bCentreOnPlayer, bool bCursorToCentre, bool bUseCentre, Tolva_Vector_2 const& rxCentre);
    // Const, with all three results returned through references: the caller has to store them
    // before the view changes.
    void CalculateMapSizeOnScreen(Tolva_Vector_2& rxSize, Tolva_Bounding_Rectangle& rxTextureRect,
                                  Tolva_Bounding_Rectangle& rxScreenRect) const;
    void InitialiseMovementZones();
    void SetNewMapPosition(Tolva_Vector_2 const& rxCentre, Tolva_Vector_2 const& rxSize, bool bCursorToCentre);
    void MoveMap(Tolva_Vector_2 const& rxDelta);
    bool CrosshairIsOnMap() const;

    // -- Navigation and selection ----------------------------------------------------------
    void HandleUserInput();
    void UpdateMainMapPostion();
    void UpdateTransition();
    // A negative duration asks for the automatic one.
    void InitialiseTransition(Tolva_Vector_2 const& rxCentre, unsigned int uZoomLevel, bool bCursorToCentre, float fDuration);
    // Eases in and out: 0 gives 0, 0.25 gives 0.15625, 0.5 gives 0.5 and 1 gives 1, with zero
    // slope at both ends. The input is not clamped and the curve turns back past 1 (2 gives -4),
    // so fT must be kept within 0 to 1.
    static float SmoothTransitionGenerator(float fT) { return fT * fT * (3.0f - 2.0f * fT); }
    void UpdateZoomInput();
    void UpdateMapSelectionInput();
    void UpdateMoveTowardsIcon(Tolva_Vector_2& rxRatio);
    // Const, so its effect on the cursor comes out through rxRatio and the caller has to write
    // that back to the view.
    void ApplyMovementTowardsIcon(Tolva_Vector_2& rxRatio, Tolva_Vector_2 const& rxTarget, float fWeight) const;
    // The non-const rfBest lets a search over several lists carry the best score from one call to
    // the next.
    ZT_MapDot* FindNearestIconFromList(Tolva_Vector_2 const& rxRatio, DotList const& rxList, float& rfBest) const;
    // DotRange can be either container taken by the two FindNearestIconFromList overloads. As with
    // any member template, the definition must be visible where it is instantiated.
    template <class DotRange>
    ZT_MapDot* NearestIconOf(Tolva_Vector_2 const& rxRatio, DotRange const& rxList, float& rfBest) const;
    ZT_MapDot* FindNearestIconFromList(Tolva_Vector_2 const& rxRatio, DotVector const& rxList, float& rfBest) const;
    // Unlike the list searches it hands back no score, so a caller cannot rank its result against
    // theirs by rfBest alone.
    ZT_ObjectiveMapDot* FindNearestCustomObjectiveIcon(Tolva_Vector_2 const& rxRatio);
    // Both points are in pixels, whereas the icon searches take screen ratios. Convert with
    // RatioToPixels before calling, or the test compares unlike units.
    bool IsCursorOnCustomTexture(ZT_ObjectiveMapDot const* pxDot, Tolva_Vector_2 const& rxCursorPixels,
                                 Tolva_Vector_2 const& rxDotPixels) const;
    void SelectIcon(ZT_MapDot* pxDot);
    void DeselectIcon();
    void SelectIconGroup(ZT_MapDot* pxDot, bool bOn);
    void SetSelectedIconConsoleVariable(ZT_MapDot const* pxDot);
    void SetListElementToBeSelected(ZT_MapDot const* pxDot);
    void SetListItem(unsigned int uObjectiveGuid, bool bMoveTo);
    void CycleMarkerIcon(unsigned int uObjectiveGuid, bool bForward, bool bMoveTo);
    void SetSelectedIndexOfMapListbox(int iIndex);
    void RefreshMultipleMarkerTracker();
    void UpdateObjectivePriorityInput();
    void ToggleSelectedPriority();
    void UpdateObjectivesListToggle();
    void UpdateTrackPromptState();
    // Drops the two pointers without dereferencing them, so it works even after the dots are gone.
    // It leaves m_uSelectedObjective, s_iSelectedIconType and the dots' own state as they were.
    void ResetSelectedAndHighlightedDots() { m_pxSelectedDot = m_pxHighlightedDot = nullptr; }
    void HandleObjectiveChanged_Internal();
    bool EntryHasMultipleMarkers_Internal(unsigned int uEntry) const;
    void UpdateTooltip();
    bool IsTooltipTextValid() const;
    // The tooltip text from its page, else the fallback page, else empty.
    wchar_t const* GetTooltipString() const;
    // "ZT.MainMap.OnClickedListboxEntry" once the platform accepts the click.
    void OnClickedListboxEntry();
    void UpdateLocalPlayerIcon();

    // Slots added by this map.
    virtual void InitialiseUserResolution();
    // The four virtuals in this group are all overridden by the front-end map, so a change to
    // their signatures or to when they are called affects both classes.
    virtual void UpdateListboxInput();
    virtual bool ChangeListItem(bool bNext, int iEntry);
    virtual ZT_MapDot* FindNearestIcon(Tolva_Vector_2 const& rxRatio);

    // The base map's slots.
    void Initialise_Internal() override;
    void ResetDots() override;
    void DestroyDot(ZT_MapDot const* pxDot) override;
    void UpdateNPCList() override;
    ZT_MapDot* AllocateNPCMapDot() override;
    bool ShouldRenderDot(ZT_MapDot* pxDot) const override;
    Tolva_Vector_2 CalculateCustomTextureSize(Tolva_Vector_2 const& rxTexelSize) const override;
    void RenderCustomObjectiveDotIcons(ZT_ObjectiveMapDot* pxDot) override;
    void SetInitialLevelAreaDisplayParameters() override;
    void SetAuthenticDifficultyDisplayParameters() override;
    void SetDefaultDisplayParameters() override;
    unsigned int FindAppropriateMissionIcon(int iState) override;
    unsigned int FindAppropriateObjectiveIcon(bool bSecondary, bool bAlternate, ZT_ObjectiveMapDot const* pxDot) override;
    unsigned int FindAppropriateNPCIcon(ZT_ClientEntity_Actor const* pxActor) override;
    unsigned int FindAppropriateVehicleIcon(ZT_ClientEntity_Vehicle const& rxVehicle) override;
    unsigned int FindAppropriatePlayerIcon(ZT_ClientEntity_PlayerInfo const* pxInfo, ZT_ClientEntity_Actor const* pxActor) override;
    unsigned int FindAppropriateSniperNestIcon() override { return 162; }
    unsigned int FindAppropriateOverwatchIcon(ZT_ClientEntity_OverwatchMarker const* pxMarker) override;
    // Fixed at 0, as are the kill-zone, player-sound and both flag slots, so these results do not
    // depend on the state of the game.
    unsigned int FindAppropriateHeavyUnitIcon() override { return 0; }
    unsigned int FindAppropriateKillZoneIcon() override { return 0; }
    unsigned int FindAppropriateAmmoCrateIcon(ZT_ClientEntity_AmmoCrate const& rxCrate) override;
    unsigned int FindAppropriateSnuffBoxIcon(ZT_ClientEntity_SnuffBox const& rxBox) override;
    // True gives the lower number here, while in FindAppropriateHeightDifferenceIcon true gives
    // the higher one. The two pairs cannot be swapped by pattern.
    unsigned int FindAppropriateEnvironmentTagIcon(bool bLocal) override { return bLocal ? 186u : 187u; }
    unsigned int FindAppropriatePlayerSoundIcon() override { return 0; }
    unsigned int FindAppropriateHeightDifferenceIcon(bool bBelow) override { return bBelow ? 159u : 158u; }
    unsigned int FindAppropriateTrapIcon(ZT_ClientEntity_Trap const& rxTrap, ZT_ClientEntity_Actor const& rxPlayer) override;
    unsigned int FindAppropriateContainerIcon(ZT_ClientEntity_Container const* pxContainer) override;
    unsigned int FindAppropriateCommandPostIcon(ZT_ClientEntity_CommandPostVolume const& rxVolume) override;
    unsigned int FindAppropriateCustomObjectiveAreaMarker(ZT_ObjectiveMapDot const* pxDot) override;
    // The parameters are unnamed because the answer is the same for each team and state.
    unsigned int FindAppropriateFlagMarker(ZT_TEAM, bool, bool) override { return 0; }
    unsigned int FindAppropriateFlagBaseMarker(ZT_TEAM) override { return 0; }
    bool IsValidNPC(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxPlayer) const override;
    bool IsValidVehicle(ZT_ClientEntity_Vehicle const* pxVehicle, Tolva_Vector_3 const& rxPlayer) const override;
    bool IsValidPlayer(ZT_ClientEntity_Actor const* pxActor) const override;

    // -- Read-only views (the GUI, tests) ----------------------------------------------------
    unsigned char GetMode() const { return m_eMode; }
    // Returns a reference to the live view, which changes as the map moves. Copy it to compare the
    // view before and after an update.
    ZT_Map_Position_Data const& GetPosition() const { return m_xPosition; }
    ZT_Map_Position_Data const& GetTransitionTarget() const { return m_xTransitionTarget; }
    float GetTransitionDuration() const { return m_fTransitionDuration; }
    Tolva_Vector_2 const& GetMapTopLeft() const { return m_xMapTopLeft; }
    Tolva_Vector_2 const& GetMapBottomRight() const { return m_xMapBottomRight; }
    Tolva_Vector_2 const& GetTextureSize() const { return m_xTextureSize; }
    Tolva_Vector_2 const& GetUserResolution() const { return m_xUserResolution; }
    std::vector<float> const& GetZoomScales() const { return m_xZoomScales; }
    // This is an index from 0 to 7 into the zoom scales, not a magnification.
    unsigned int GetZoomLevel() const { return m_uFlags & kuZoomMask; }
    float GetScrollSpeed() const { return m_fScrollSpeed; }
    float GetZoomTransitionTime() const { return m_fZoomTransitionTime; }
    float GetToggleTransitionTime() const { return m_fToggleTransitionTime; }
    Tolva_Bounding_Rectangle const& GetOuterZone() const { return m_xOuterZone; }
    Tolva_Bounding_Rectangle const& GetInnerZone() const { return m_xInnerZone; }
    unsigned char GetFlags() const { return m_uFlags; }
    ZT_MapDot* GetSelectedDot() const { return m_pxSelectedDot; }
    ZT_MapDot* GetHighlightedDot() const { return m_pxHighlightedDot; }
    unsigned int GetSelectedObjective() const { return m_uSelectedObjective; }
    unsigned int GetLevelMapTexture() const { return m_uLevelMapTexture; }
    unsigned int GetTooltipText() const { return m_uTooltipText; }
    unsigned int GetLocalPlayerIcon() const { return m_eLocalPlayerIcon; }
    float GetListPanelRight() const { return m_fListPanelRight; }
    bool IsObjectiveDot(ZT_MapDot const* pxDot) const;

    // This getter and the static ones after it work without a live map, and then return whatever
    // was last stored.
    static int GetListboxHighlightedEntry() { return s_iListboxHighlightedEntry; }
    static int GetSelectedIconType() { return s_iSelectedIconType; }
    static int GetCachedZoomLevel() { return s_iCachedZoomLevel; }
    static bool IsObjectiveListboxVisible() { return s_bObjectiveListboxVisible; }
    static bool IsObjectiveDescriptionVisible() { return s_bObjectiveDescriptionVisible; }
    static bool IsObjectiveListEmpty() { return s_bObjectiveListEmpty; }
    static float GetTooltipTimeLine() { return s_fTooltipTimeLine; }
    static float GetListboxToggleAnimator() { return s_fListboxToggleAnimator; }
    static int GetTrackPromptState() { return s_iTrackPromptState; }

    // Tests: the view state and a few set-up values directly.
    void Test_SetMapCorners(Tolva_Vector_2 const& rxTL, Tolva_Vector_2 const& rxBR)
    {
        // Sets the corners alone. The current view, zones and texture size keep their values, so a
        // test must set those it relies on.
        m_xMapTopLeft = rxTL;
        m_xMapBottomRight = rxBR;
    }
    // Stores the view as given, with no clamping and no recalculated texture rectangle, so its
    // fields must already agree with each other.
    void Test_SetPosition(ZT_Map_Position_Data const& rxPosition) { m_xPosition = rxPosition; }
    void Test_SetZoomScales(std::vector<float> const& rxScales, unsigned int uLevel)
    {
        m_xZoomScales = rxScales;
        // Only the low three bits of uLevel survive, so 9 selects level 1. The level is not
        // checked against the number of scales just stored.
        SetZoomLevel(uLevel);
    }
    // Replaces the whole byte, including the zoom level: passing 0x10 sets gamepad and puts the
    // zoom back to level 0. Call it before Test_SetZoomScales when both are needed.
    void Test_SetFlags(unsigned char uFlags) { m_uFlags = uFlags; }
    void Test_SetListPanelRight(float fRight) { m_fListPanelRight = fRight; }
    void Test_SetTextureSize(Tolva_Vector_2 const& rxSize) { m_xTextureSize = rxSize; }
    void Test_SetHighlightedDot(ZT_MapDot* pxDot) { m_pxHighlightedDot = pxDot; }
    void Test_SetSelectedDot(ZT_MapDot* pxDot) { m_pxSelectedDot = pxDot; }
    using ZT_Actor_Map::Dots;
    DotVector& Test_NPCDots() { return m_xNPCDots; }
    // Changes a static, so the value stays set for later tests until something resets it.
    static void Test_SetListboxVisible(bool bVisible) { s_bObjectiveListboxVisible = bVisible; }

protected:
    // Replaces the zoom bits and keeps the rest: flags 0x1A with level 3 become 0x18 | 3 = 0x1B. A
    // level above 7 wraps instead of clamping, so 8 becomes 0. The cast is needed because the bit
    // operations yield a wider integer.
    void SetZoomLevel(unsigned int uLevel) { m_uFlags = static_cast<unsigned char>((m_uFlags & ~kuZoomMask) | (uLevel & kuZoomMask)); }
    // A level beyond the list falls back to 1.0 instead of reading out of range. With the default
    // single scale, level 3 therefore gives 1.0, and a mismatch shows as an unzoomed map rather
    // than a failure.
    float ZoomScale(unsigned int uLevel) const { return uLevel < m_xZoomScales.size() ? m_xZoomScales[uLevel] : 1.0f; }
    bool IsGamepad() const { return (m_uFlags & kuFlagGamepad) != 0; }
    bool IsWide() const { return (m_uFlags & kuFlagWide) != 0; }
    bool IsAuthentic() const;
    void FindStoredWidgets();
    void RestoreSelection();
    void RenderMainMapBackground();
    void RenderVignette();
    void RenderCrosshair();
    void RenderPlayerFlash();
    void RenderTooltip();
    void UpdateInfoPanel();
    void UpdateListboxClassData();
    void HighlightDot(ZT_MapDot* pxDot);
    void ClearHighlight();
    Tolva_GUIMenu_Element_Base* PageElement(unsigned int uWidget) const;
    // The word class in the return type also declares the list-box type, so no include is needed
    // for it.
    class Tolva_GUIMenu_Widget_ListBox* ListBox() const;
    void SetListBoxIndex(int iIndex);
    // The list entry, or false past the end (no entry).
    bool ListEntry(int iEntry, ZT_Actor_MainMap_Neighbours::ListEntry& rxEntry) const;

    unsigned char m_eMode = 0;
    // Both corners start equal, which gives a map of zero size. Real corners must be set before
    // anything divides by the map's width or height.
    Tolva_Vector_2 m_xMapTopLeft{0.0f, 0.0f};
    Tolva_Vector_2 m_xMapBottomRight{0.0f, 0.0f};
    Tolva_Vector_2 m_xTextureSize{1920.0f, 1080.0f};
    // Non-zero from the start, so dividing pixels by the resolution is defined even before
    // InitialiseUserResolution has run.
    Tolva_Vector_2 m_xUserResolution{1920.0f, 1080.0f};
    ZT_Map_Position_Data m_xPosition;
    // Kept apart from m_xPosition because Interpolate needs fixed ends. Blending from the moving
    // current view would alter the easing curve.
    ZT_Map_Position_Data m_xTransitionStart;
    ZT_Map_Position_Data m_xTransitionTarget;
    // The non-zero default keeps a division of elapsed time by duration defined before a first
    // transition is set up.
    float m_fTransitionDuration = 1.0f;
    float m_fTransitionTime = 0.0f;
    Tolva_Vector_2 m_xPressPoint;
    Tolva_Vector_2 m_xPressView[2];
    // This and the other element pointers start null and are raw, so they do not keep a GUI
    // element alive. Test them before use and do not use them after the page is gone.
    Tolva_GUIMenu_Element_Base* m_pxBackground = nullptr;
    unsigned int m_uLevelMapTexture = 0;
    Tolva_GUIMenu_Element_Base* m_pxPage = nullptr;
    Tolva_GUIMenu_Element_Base* m_pxCrosshair = nullptr;
    Tolva_GUIMenu_Element_Base* m_pxTooltip = nullptr;
    Tolva_GUIMenu_Element_Base* m_pxVignette = nullptr;
    float m_fScrollSpeed = 0.0f;
    float m_fCursorSpeed = 1.0f;
    // Starts with one scale so that level 0 is valid. Entries past index 7 could not be selected,
    // since the level has three bits.
    std::vector<float> m_xZoomScales{1.0f};
    float m_fZoomTransitionTime = 0.2f;
    float m_fToggleTransitionTime = 0.5f;
    Tolva_Bounding_Rectangle m_xOuterZone{0.0f, 0.0f, 1.0f, 1.0f};
    Tolva_Bounding_Rectangle m_xInnerZone{0.0f, 0.0f, 1.0f, 1.0f};
    // Raw pointers to dots, which a dot's destruction does not clear by itself. Both must be
    // dropped before the dot's memory is freed or reused, or the next access goes through a
    // dangling pointer.
    ZT_MapDot* m_pxSelectedDot = nullptr;
    ZT_MapDot* m_pxHighlightedDot = nullptr;
    unsigned int m_uTooltipPage = 0;
    unsigned int m_uTooltipFallbackPage = 0;
    unsigned int m_uTooltipText = 0;
    unsigned int m_eLocalPlayerIcon = 0;
    unsigned char m_uFlags = 0;
    // Starts at 999 rather than 0, so a test for zero does not show whether it still has its
    // initial value.
    unsigned int m_uSelectedObjective = 999;
    float m_fListPanelRight = 0.0f;
    // Starts empty, and operator[] does not check bounds, so an entry number must be compared with
    // size() before indexing.
    std::vector<bool> m_xMultipleMarkers;

    // Inline statics can be defined in the header and still be a single object across all the
    // sources that include it.
    static inline ZT_Actor_MainMap* s_pxMainMap = nullptr;
    static inline Tolva_Mempool* s_pxMainMapDotListMempool = nullptr;
    // -1 lies outside the valid levels 0 to 7, so it can stand for nothing cached. Test for it
    // before calling SetZoomLevel: converted to unsigned and masked, -1 would become level 7.
    static inline int s_iCachedZoomLevel = -1;
    static inline int s_iListboxHighlightedEntry = -1;
    static inline int s_iSelectedIconType = 0;
    static inline float s_fTooltipTimeLine = 0.0f;
    static inline bool s_bObjectiveListboxVisible = false;
    static inline bool s_bObjectiveDescriptionVisible = false;
    static inline bool s_bObjectiveListEmpty = false;
    static inline float s_fListboxToggleAnimator = 0.0f;
    static inline int s_iTrackPromptState = 0;
    static inline float s_fTouchMapSpeed = 15.0f;
    static inline float s_fTouchZoomScale = 1.0f;
    static inline float s_fTouchZoomThreshold = 0.1f;
};

// The front-end map: missions only, on page 6.
class ZT_Actor_MainMap_FrontEnd : public ZT_Actor_MainMap
{
public:
    // A separate constant, not an override: code in the base class that names kuGUIPage still gets
    // 5 when the object is a front-end map.
    static constexpr unsigned int kuFrontEndPage = 6;
    static constexpr unsigned int kuFrontEndMapTexture = 0x59E55792u;

    // While the base constructor runs, virtual calls resolve to the base versions. Front-end
    // behaviour reached through a virtual method takes effect only after that.
    ZT_Actor_MainMap_FrontEnd();
    void Initialise_Internal() override;
    void InitialiseUserResolution() override;
    // The empty body switches off this per-frame list-box step for the front end, so shared code
    // can call it without checking which map it has.
    void UpdateListboxInput() override {}
    // Still has its own version although UpdateListboxInput is empty, so a list change requested
    // by another route uses front-end rules.
    bool ChangeListItem(bool bNext, int iEntry) override;
    ZT_MapDot* FindNearestIcon(Tolva_Vector_2 const& rxRatio) override;
};
