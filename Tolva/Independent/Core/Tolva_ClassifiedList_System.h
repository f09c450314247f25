#pragma once
// Tolva_ClassifiedList_System: the two shared pools from which every
// classified entity list takes its list nodes (32 bytes, grown 512 at a time)
// and class markers (24 bytes, grown 50 at a time), so that adding and
// removing entities never touches the general heap. Both pools are
// thread-safe: lists may change from worker threads.
//
// Threads: Initialise and Shutdown in the engine's life cycle; the pools
// lock, so lists take nodes from any thread.

class Tolva_ResizingMempool;

class Tolva_ClassifiedList_System
{
public:
    static constexpr unsigned int kNodeSize = 32;
    static constexpr unsigned int kNodesPerBlock = 512;
    static constexpr unsigned int kClassMarkerSize = 24;
    static constexpr unsigned int kClassMarkersPerBlock = 50;

    // Creates both pools (late initialisation).
    static void Initialise();
    // Frees both pools and everything in them; a second call does nothing.
    static void Shutdown();
    // Returns every element of both pools.
    static void Reset();

    // Null before Initialise or when no memory is left.
    static void* AllocateNode();
    static void FreeNode(void* node);
    static void* AllocateClassMarker();
    static void FreeClassMarker(void* marker);

    static Tolva_ResizingMempool* s_pxNodePool;
    static Tolva_ResizingMempool* s_pxClassMarkerPool;
};
