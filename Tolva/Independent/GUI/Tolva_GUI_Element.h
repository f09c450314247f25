#pragma once
// Tolva_GUI_Element: one element of the light GUI layer (Tolva_GUI_System.h).
// Elements form a tree; each is placed relative to its parent (a pixel
// offset, a fraction of the parent's computed size, the parent's rotation)
// and draws one image and one line of text (its properties). Animation
// graphs (Tolva_GUI_AnimationGraph.h) run transitions on it: a transition's
// timeline scales its size, turns it and tints its colours.
//
//   xElement.Update(xParentPosition, xParentSize, 0.0f);   // places the subtree
//   xElement.Render();                                      // draws it
//
// Stored records (little-endian, strings are chunk strings), each starting
// with its own u32 version:
// - properties (versions 0 and 1, no writer): text string, size 2 x f32,
//   parameter hash u32, text id (page u32, string u32), colour u32, text
//   colour u32, font name string, texture name string, (1) bool size from
//   parent;
// - property override (version 0): target id u32, kind i32, then for kind 7
//   a texture name string, for any other kind a variant record;
// - timeline (version 0): four bools each followed by its curve when set
//   (colour, text colour, size, rotation), then the duration f32.
// Damaged records are refused with a console line; what was read before the
// damage stays in the object.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_LocalisedTextID.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

template <class T>
class Tolva_Graph;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_GUI_FlowGraph;

// One property change carried by an animation state.
class Tolva_GUI_PropertyOverride
{
public:
    enum KIND : int
    {
        KIND_TEXT = 0,
        KIND_PARAMETER_HASH = 1,
        KIND_SIZE = 2,
        KIND_TEXT_ID = 3,
        KIND_COLOUR = 4,
        KIND_TEXT_COLOUR = 5,
        KIND_FONT_HANDLE = 6,
        KIND_TEXTURE_INDEX = 7,
    };
    static constexpr unsigned int kuRecordVersion = 0;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int m_uTargetID = 0;
    int m_iKind = 0;
    Tolva_Any_Type m_xValue;
};

// One transition between two animation states: optional curves over the
// fraction of the duration that has elapsed (0 to 1).
class Tolva_GUI_AnimationTimeline
{
public:
    static constexpr unsigned int kuRecordVersion = 0;

    Tolva_GUI_AnimationTimeline() = default;
    Tolva_GUI_AnimationTimeline(Tolva_GUI_AnimationTimeline const&) = delete;
    Tolva_GUI_AnimationTimeline& operator=(Tolva_GUI_AnimationTimeline const&) = delete;
    ~Tolva_GUI_AnimationTimeline();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Elapsed over the duration; 1 for a duration of 0 or less.
    float GetFraction(float fElapsed) const { return m_fDuration > 0.0f ? fElapsed / m_fDuration : 1.0f; }
    // Destroys every curve.
    void ClearCurves();

    Tolva_Graph<Tolva_RGBA>* m_pxColourCurve = nullptr;
    Tolva_Graph<Tolva_RGBA>* m_pxTextColourCurve = nullptr;
    Tolva_Graph<Tolva_Vector_2>* m_pxSizeCurve = nullptr;
    Tolva_Graph<float>* m_pxRotationCurve = nullptr;
    float m_fDuration = 0.0f;
};

// What one element draws.
class Tolva_GUI_ElementProperties
{
public:
    static constexpr unsigned int kuNewestVersion = 1;
    // Text alignment: centred horizontally and vertically on the position.
    static constexpr unsigned int kuTextFlags = 0x44;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    void Render(Tolva_Vector_2 const& xPosition, float fRotation) const;
    // A value of the kind's type code sets that property; any other leaves
    // the properties unchanged.
    void ApplyOverride(Tolva_GUI_PropertyOverride const& rxOverride);
    // Multiplies the colours by the timeline's colour curves at the fraction.
    void BlendColours(Tolva_GUI_AnimationTimeline const& rxTimeline, float fElapsed);

    Tolva_String m_xText;
    Tolva_Vector_2 m_xSize = Tolva_Vector_2(300.0f, 300.0f);
    unsigned int m_uParameterHash = 0;
    Tolva_LocalisedTextID m_xTextID;
    unsigned int m_uColour = 0xFFFFFFFFu;
    unsigned int m_uTextColour = 0xFFFFFFFFu;
    int m_iFontHandle = 0;
    int m_iTextureIndex = -1;
    bool m_bSizeFromParent = false;
};

// An animation state of one graph: graph id (the name's hash) and node index.
struct Tolva_GUI_AnimationNodeID
{
    unsigned int m_uGraphID = 0;
    int m_iNodeIndex = -1;
};

class Tolva_GUI_Element
{
public:
    // A transition running on the element, keyed by its graph's id.
    struct RunningAnimation
    {
        int m_iFromNode = -1;
        int m_iToNode = -1;
        float m_fElapsed = 0.0f;
    };
    typedef Tolva_Collection_HashTable<unsigned int, RunningAnimation> AnimationTable;
    typedef Tolva_Collection_HashTable<unsigned int, Tolva_GUI_FlowGraph*> FlowGraphTable;
    static constexpr unsigned int kuTriggerCount = 4;
    static constexpr unsigned int kuConsoleNameCapacity = 64;

    Tolva_GUI_Element();
    Tolva_GUI_Element(Tolva_GUI_Element const&) = delete;
    Tolva_GUI_Element& operator=(Tolva_GUI_Element const&) = delete;
    // Destroys the children, then the flow graphs and running transitions;
    // drops the element's console variable.
    ~Tolva_GUI_Element();

    void Update(Tolva_Vector_2 xParentPosition, Tolva_Vector_2 xParentSize, float fParentRotation);
    void Render() const;
    void TriggerAnimation(Tolva_GUI_AnimationNodeID const& rxID);
    void UpdateAnimations();
    void CheckTriggers() {}
    // Hides the element and registers "GUI.Show.0x<id>" bound to its visible
    // flag (removed with the element, or by the next registration).
    void RegisterWithConsole(unsigned int uID);
    // This element when its id matches, else the first match depth-first
    // among the children in order, never descending into pxSkip.
    Tolva_GUI_Element* FindElement(unsigned int uID, Tolva_GUI_Element const* pxSkip);

    // Takes ownership; the child is drawn after those already held.
    void AddChild(Tolva_GUI_Element* pxChild);
    // Takes ownership and attaches the graph to the element (a graph already
    // held under that key is kept, and the new one destroyed).
    void AddFlowGraph(unsigned int uKey, Tolva_GUI_FlowGraph* pxGraph);

    Tolva_GUI_ElementProperties m_xProperties;
    Tolva_GUI_AnimationNodeID m_axTriggers[kuTriggerCount];
    Tolva_Vector_2 m_xOffset;
    Tolva_Vector_2 m_xRelativeOffset;
    float m_fRotation = 0.0f;
    unsigned int m_uID = 0;
    bool m_bVisible = true;

    Tolva_Vector_2 const& GetComputedPosition() const { return m_xComputedPosition; }
    Tolva_Vector_2 const& GetComputedSize() const { return m_xComputedSize; }
    float GetComputedRotation() const { return m_fComputedRotation; }
    AnimationTable const& GetRunningAnimations() const { return m_xAnimations; }
    FlowGraphTable const& GetFlowGraphs() const { return m_xFlowGraphs; }
    Tolva_Collection_Vector<Tolva_GUI_Element*> const& GetChildren() const { return m_xChildren; }

private:
    void UnregisterFromConsole();

    AnimationTable m_xAnimations{1};
    FlowGraphTable m_xFlowGraphs{1};
    Tolva_Collection_Vector<Tolva_GUI_Element*> m_xChildren;
    Tolva_Vector_2 m_xComputedPosition;
    Tolva_Vector_2 m_xComputedSize;
    float m_fComputedRotation = 0.0f;
    wchar_t m_awcConsoleName[kuConsoleNameCapacity] = {};
};
