#pragma once
// Tolva_GUI_System: the light GUI layer beside the data-driven menus. It
// holds three registries (animation graphs and parameters, each keyed by the
// hash of its name, and root elements keyed by id) and the frame entry
// points. Elements live in Tolva_GUI_Element.h, animation graphs in
// Tolva_GUI_AnimationGraph.h, parameters in Tolva_GUI_Parameter.h and the
// GUI flow graphs in Tolva_GUI_FlowGraph.h.
//
//   Tolva_GUI_System::CreateCallbackParameter("Hud.Fade", xSetter, xGetter);
//   Tolva_GUI_AnimationGraph* pxGraph = Tolva_GUI_System::CreateAnimationGraph(rxStream, 0);
//
// Render is the frame step "GUI Render": while the GUI render switch is on
// it draws every root element and flushes the display queue (also with no
// element at all). Update places the root elements on the viewport; it is
// not a frame step.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/GUI/Tolva_GUI_Parameter.h"

class Tolva_Chunk_Stream;
class Tolva_GUI_AnimationGraph;
class Tolva_GUI_Element;
class Tolva_String;

class Tolva_GUI_System
{
public:
    typedef Tolva_Collection_HashTable<unsigned int, Tolva_GUI_AnimationGraph*> AnimationGraphTable;
    typedef Tolva_Collection_HashTable<unsigned int, Tolva_GUI_Parameter*> ParameterTable;
    typedef Tolva_Collection_HashTable<unsigned int, Tolva_GUI_Element*> ElementTable;
    // The render system switch that turns GUI drawing on and off.
    static constexpr unsigned int kuRenderSwitch = 18;

    static void Initialise() {}
    // Destroys every animation graph, then every parameter, then every root element.
    static void Shutdown();
    static void Update();
    static void Render();

    static Tolva_GUI_Element* FindRootElement(unsigned int uID);

    // A code-callback parameter registered under the name's hash; a hash
    // already present keeps its first parameter (the new one is dropped).
    static void CreateCallbackParameter(char const* szName, Tolva_GUI_Parameter_CodeCallback::Setter const& rxSetter);
    static void CreateCallbackParameter(char const* szName, Tolva_GUI_Parameter_CodeCallback::Getter const& rxGetter);
    static void CreateCallbackParameter(char const* szName, Tolva_GUI_Parameter_CodeCallback::Setter const& rxSetter,
                                        Tolva_GUI_Parameter_CodeCallback::Getter const& rxGetter);
    static ParameterTable const& GetParameters() { return s_xParameters; }
    static Tolva_GUI_Parameter* FindParameter(unsigned int uHash);

    // A new graph registered under the name's hash. A hash already taken
    // keeps its first graph, which is answered (the new one is destroyed, so
    // no graph is left without an owner).
    static Tolva_GUI_AnimationGraph* CreateAnimationGraph(Tolva_String const& rxName);
    // A graph read from the stream and registered under the hash of its name
    // (a taken hash as above); null when the read fails (the graph is
    // destroyed, nothing registered).
    static Tolva_GUI_AnimationGraph* CreateAnimationGraph(Tolva_Chunk_Stream& rxStream, unsigned int);
    static AnimationGraphTable const& GetAnimationGraphs() { return s_xAnimationGraphs; }
    static Tolva_GUI_AnimationGraph* FindAnimationGraph(unsigned int uHash);

    // Tests only: a root element under that id (the table has no buckets
    // otherwise). Takes ownership; false (element destroyed) when the id is taken.
    static bool Test_AddRootElement(unsigned int uID, Tolva_GUI_Element* pxElement);

private:
    static void AddParameter(char const* szName, Tolva_GUI_Parameter* pxParameter);

    static AnimationGraphTable s_xAnimationGraphs;
    static ParameterTable s_xParameters;
    static ElementTable s_xRootElements;
};
