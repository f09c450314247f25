#pragma once
// Tolva_DeferredDecals_System: decals drawn into the geometry buffer. Holds the
// level's static decals (filled by the static-decal chunk) with a visibility
// entry, a visibility query word, a material cache entry and a bounding box
// each; drawing is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecal.h"

#include <vector>

struct Tolva_MaterialResponse;

class Tolva_DeferredDecals_System
{
public:
    // Frame step; empty until drawing is built.
    static void Render() {}
    // Replaces the static decals and makes their per-decal entries.
    static void SetStaticDecals(std::vector<Tolva_DeferredDecal>&& rxDecals);
    static void ResetAll();
    // The decal's box turned into world space: the box of half sizes (the
    // extents) turned by the normalised axes (an axis of length 0 is used as
    // it is) and moved to the position.
    static void SetDecalAABB(Tolva_DeferredDecal const& rxDecal, Tolva_Bounding_Box& rxBox);

    static std::vector<Tolva_DeferredDecal> s_xStaticDecals;
    static std::vector<unsigned int> s_xStaticVisList;
    static std::vector<unsigned int> s_xStaticVisibilityQueryList;
    static std::vector<Tolva_MaterialResponse const*> s_xStaticDecalsMaterialCache;
    static std::vector<Tolva_Bounding_Box> s_xStaticDecalAABBList;
};
