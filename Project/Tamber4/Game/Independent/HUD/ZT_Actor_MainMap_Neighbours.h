#pragma once
// ZT_Actor_MainMap_Neighbours: what the full-screen map (ZT_Actor_MainMap)
// and its front-end variant ask of systems that are not their own: the
// top-down map control map and the input device, the pointer, the GUI
// pages' stored widgets, the objective tracker's list of list-box entries,
// the HUD handler's remembered selection, statistics, action triggers,
// localised text and the GUI's navigation sound.
// Installable; the default answers from the built systems (stored widgets,
// the level's map hash, the texture table, the physical aspect ratio, the
// front-end state, the statistics, the action triggers, the localised text,
// the pointer, the platform's list-box clicks, the live HUD handler's
// objective tracker: the objectives list, its overlay and the priority
// markers, the top-down map control map's activation, values, the starts
// and ends of its actions between frames and its touch child map's pan,
// press and pinch, the engine's last input device, the actors' enemy types,
// the tiled textures' tiles; the local player actor's HUD handler keeps
// the selection between openings, the player's triangulation and threat
// state come from its actor and player object) and neutrally where a system is not built yet: no
// cutscene holds the camera. Tests install a fake.
//
//   ZT_Actor_MainMap_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_GUIMenu_Element_Base;
class Tolva_GUIMenu_Root;
class ZT_ClientEntity_Actor;

class ZT_Actor_MainMap_Neighbours
{
public:
    virtual ~ZT_Actor_MainMap_Neighbours() = default;
    static ZT_Actor_MainMap_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_Actor_MainMap_Neighbours* pxNeighbours);

    // -- The top-down map control map ------------------------------------------------------
    // By default the front end's (ZT_FrontEnd_TopDownMapControlMap).
    virtual void ActivateControlMap();
    virtual void DeactivateControlMap();
    // An action's value: non-zero while it is active.
    virtual float GetActionValue(unsigned int uAction) const;
    bool IsActionActive(unsigned int uAction) const { return GetActionValue(uAction) != 0.0f; }
    // The map calls this once at the start of each frame's input: the
    // action values of this frame are sampled against the last frame's.
    virtual void BeginInputFrame();
    // The action became active / inactive this frame (by default: between
    // the last two BeginInputFrame calls; activating the control map
    // forgets the earlier values, so a held action starts again).
    virtual bool HasActionStarted(unsigned int uAction) const;
    virtual bool HasActionEnded(unsigned int uAction) const;
    // Touch mappings of child map 0 (0 pan, 2 press, 4 pinch): position in
    // screen ratio, this frame's delta in screen ratio and the pinch scale
    // of this frame; false when the mapping does not exist.
    struct TouchMapping
    {
        Tolva_Vector_2 m_xPosition;
        Tolva_Vector_2 m_xDelta;
        float m_fScale = 1.0f;
    };
    virtual bool GetTouchMapping(unsigned int uMapping, TouchMapping& rxOut) const;

    enum class Device : unsigned char
    {
        Mouse,
        Gamepad,
        Touch
    };
    // By default the engine's last input device: touch, a gamepad, else the mouse.
    virtual Device GetInputDevice() const;
    // The engine cursor in screen ratio.
    virtual Tolva_Vector_2 GetCursorRatio() const;

    // -- Game state and GUI ----------------------------------------------------------------
    virtual bool IsFrontEnd() const;
    // By default any running cutscene that controls the camera.
    virtual bool IsCutsceneControllingCamera() const;
    virtual void ReleaseMapAndObjectivesScreen();
    virtual Tolva_GUIMenu_Element_Base* GetElement(unsigned int uWidget, unsigned int uPage) const;
    // The stored widget as any menu object (the objectives list box is a
    // widget, which GetElement does not answer).
    virtual Tolva_GUIMenu_Root* GetWidget(unsigned int uWidget, unsigned int uPage) const;
    // A GUI object found by its hash (the front-end map's page): by default
    // the loaded menu object with that id when it is an element (a page or
    // a widget is not), else null.
    virtual Tolva_GUIMenu_Element_Base* FindElementByHash(unsigned int uHash) const;
    virtual unsigned int GetLevelMapTexture() const;
    virtual int GetTextureIndex(unsigned int uHash) const;
    virtual float GetPhysicalAspectRatio() const;
    virtual void ReportMapOpened();
    virtual void TriggerMapClosed();
    virtual void PlayNavigationSound();
    virtual bool IsValidString(unsigned int uPage, unsigned int uText) const;
    virtual wchar_t const* GetString(unsigned int uPage, unsigned int uText) const;
    virtual bool AcceptsListboxClicks() const;

    // -- The objectives list (the objective tracker's list-box entries) -------------------
    struct ListEntry
    {
        unsigned int m_uObjectiveGuid = 999;
        unsigned char m_uKind = 0;
        unsigned int m_uState = 0;
        bool IsObjectiveTextEntry() const { return m_uKind >= 3 && m_uKind <= 5; }
    };
    virtual unsigned int GetListLength() const;
    virtual bool GetListEntry(unsigned int uIndex, ListEntry& rxEntry) const;
    // The entry index the tracker gives an objective (-1: none).
    virtual int GetListIndexFromGuid(unsigned int uObjectiveGuid) const;
    virtual void TriggerObjectivesOverlay();

    // -- The local player's HUD handler ----------------------------------------------------
    // The dot and objective selected when the map last closed, kept by the
    // local player actor's HUD handler (false without the handler or a
    // stored dot).
    virtual bool GetStoredSelection(unsigned int& ruDotGuid, unsigned int& ruObjectiveGuid) const;
    virtual void StoreSelection(unsigned int uObjectiveGuid, unsigned int uDotGuid);
    virtual bool IsLocalPriorityMarker(unsigned int uObjectiveGuid, unsigned int uMarkerGuid) const;
    virtual void MakeObjectiveMarkerPriority(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake, bool bLocal);
    // The local player's threat state for its icon: triangulated (its
    // actor's last-known-position state 3), being triangulated (that state
    // not 0) and the player object's general AI threat state (0 without a
    // player or an actor).
    virtual bool IsTriangulated() const;
    virtual bool IsBeingTriangulated() const;
    virtual unsigned int GetGeneralThreatState() const;

    // -- Entities and textures -------------------------------------------------------------
    // An NPC's enemy type (1 to 14; 0 unknown): by default the actor's own.
    virtual unsigned int GetEnemyType(ZT_ClientEntity_Actor const& rxActor) const;
    // A custom objective texture's tile: its UV corners, texture-table
    // index and texel size (the atlas size times the UV extent); false
    // without the tile (by default the tiled texture management's).
    struct CustomTile
    {
        Tolva_Vector_2 m_xUV0;
        Tolva_Vector_2 m_xUV1;
        int m_iTexture = -1;
        Tolva_Vector_2 m_xTexels;
    };
    virtual bool GetCustomTextureTile(unsigned int uTextureHash, CustomTile& rxTile) const;
    // The tile's texel size alone.
    virtual bool GetCustomTextureTexels(unsigned int uTextureHash, Tolva_Vector_2& rxTexels) const;

private:
    static constexpr unsigned int kuNumActions = 15;
    // The action values of the last two frames and the pinch scales.
    float m_afActionBefore[kuNumActions] = {};
    float m_afActionNow[kuNumActions] = {};
    float m_fPinchBefore = 1.0f;
    float m_fPinchNow = 1.0f;
};
