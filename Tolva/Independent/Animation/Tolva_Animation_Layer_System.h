#pragma once
// Tolva_Animation_Layer_System: animation layer state graphs. So far it holds
// the graphs and sequence graphs that "AALG" chunks load
// (Tolva_Chunk_AnimationLayer); playing them is still to be built here.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked. Life cycle and frame steps: main thread.
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"

class Tolva_Animation_Layer_System
{
public:
    static void Initialise();
    static void Reset() {}
    static void Shutdown();
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void DebugRender() {}

    // Discards every graph and sequence graph and reserves room for exactly
    // uGraphs and uSequences (the lists are then full at those counts).
    static bool InitialiseArrays(unsigned int uFullBody, unsigned int uGraphs, unsigned int uSequences);
    // Builds the full-body graphs' sequence tables and layer hash lists.
    static void PostLoadInitialise();

    static unsigned int s_uNumFullBodyLayerGraphs;
    static Tolva_Collection_Vector<Tolva_Animation_Layer_Graph> s_xLayerList;
    static Tolva_Collection_Vector<Tolva_Animation_Layer_SequenceGraph> s_xSequenceList;
};
