#pragma once
// Tolva_Fog: the level's fog settings (a distance fog, a height fog and one
// further value) and the graph that shapes the distance fog's density. Filled
// by the fog chunk ("FOG "); effect volumes write the override group.
//
//   Tolva_Fog::Reset();
//   Tolva_Fog::InitialiseData(xDistance, xHeight, 0.6f, false);
//
// Stored records (each starts with its own u32 version, 0 unless said):
//   fog:       version 0-2 (written 2); v2 a parameter group, v0/v1 a
//              distance fog only (the height fog and further value return to
//              their defaults); then a fog graph.
//   group:     distance fog, height fog, f32 further value.
//   distance:  bool enabled, RGBA colour, start, end, maximum density, sky factor.
//   height:    bool enabled, RGBA colour, height, first and second strength.
//   graph:     bool use-graph; when set, a float graph record.
// A version that does not match fails the read.
//
// Threads: main thread only (the loading thread between frames).
#include "Tolva/Independent/Core/Tolva_Colour.h"

#include <memory>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Vector_2;
template <class T>
class Tolva_Graph;

struct Tolva_Fog_DistanceFogParams
{
    float m_fStart = 0.0f;
    float m_fEnd = 100.0f;
    float m_fMaxDensity = 1.0f;
    float m_fInvRange = 0.01f;
    float m_fSkyFactor = 1.0f;
    Tolva_RGBA m_xColour{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bEnabled = false;

    // 1 / (end - start), 1 when they are equal.
    void UpdateInvRange() { m_fInvRange = m_fEnd != m_fStart ? 1.0f / (m_fEnd - m_fStart) : 1.0f; }
    // The distance record over these values (the inverse range recomputed);
    // false when cut short or of another version.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // Moves this fog toward the target by t (0..1): both on, every value
    // blends; the target on and this off, it fades in with the target's
    // colour and range and scaled densities; the target off, the densities
    // fade out and the fog switches off at t = 1.
    void BlendParameters(Tolva_Fog_DistanceFogParams const& rxTarget, float fT);
};

struct Tolva_Fog_HeightFogParams
{
    float m_fHeight = 10.0f;
    float m_fFirstStrength = 6.0f;
    float m_fSecondStrength = 0.06f;
    Tolva_RGBA m_xColour{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bEnabled = false;

    // As the distance fog's, with colour and height taking the part of
    // colour and range and the two strengths that of the densities.
    void BlendParameters(Tolva_Fog_HeightFogParams const& rxTarget, float fT);
};

struct Tolva_Fog_ParamsGroup
{
    Tolva_Fog_DistanceFogParams m_xDistance;
    Tolva_Fog_HeightFogParams m_xHeight;
    float m_fFurther = 0.6f;

    // Both fogs, then the further value like a distance fog's start.
    void BlendParameters(Tolva_Fog_ParamsGroup const& rxTarget, float fT);
    // The group record; false when cut short or a version does not match
    // (fields read so far are kept).
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;
};

class Tolva_Fog_Graph
{
public:
    // Replaces the graph by a 16-sample line from (0, 0) to (1, 1) with the
    // point (x, y) added.
    void CreateGraph(Tolva_Vector_2 const& rxPoint);
    Tolva_Fog_Graph();
    ~Tolva_Fog_Graph();
    Tolva_Fog_Graph(Tolva_Fog_Graph const&) = delete;
    Tolva_Fog_Graph& operator=(Tolva_Fog_Graph const&) = delete;
    // The graph's value at x; 0 without a graph.
    float GetFogDensityAtDistance(float fX) const;
    void Clear();

    std::unique_ptr<Tolva_Graph<float>> m_pxGraph;
    bool m_bUseGraph = false;
};

class Tolva_Fog
{
public:
    // The distance fog values skybox objects change, kept to be put back.
    struct SkyboxFogParams
    {
        float m_fEnd = 0.0f;
        float m_fMaxDensity = 0.0f;
        bool m_bUseGraph = false;
    };

    static void Initialise();
    // Both groups to the defaults, no graph, then as Initialise.
    static void Reset();
    static void Shutdown() {}
    static void InitialiseData(Tolva_Fog_DistanceFogParams const& rxDistance, Tolva_Fog_HeightFogParams const& rxHeight,
                               float fFurther, bool bUseGraph);
    // Reads a fog record into the level group and the graph; false when cut
    // short or a version does not match (fields read so far are kept).
    static bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxOut);
    // The density at a camera distance on the current group.
    static float GetFogDensityAtDistance(float fDistance);
    // Effect volumes: OverwriteFogParameters copies a group into the
    // override group for this frame; EndEffectsUpdate, after they ran and
    // once the update's render tasks are done (the frame's render data step),
    // makes a copy of the override current when one was written this frame,
    // else the level group, and asks for a new density table when the range
    // or maximum of the group now current moved. Render tasks read the
    // current group while the volumes write the next frame's override.
    static void OverwriteFogParameters(Tolva_Fog_ParamsGroup const& rxGroup);
    static void BeginEffectsUpdate() { s_bHasEffectsActive = false; }
    static void EndEffectsUpdate();
    // The copy of the override EndEffectsUpdate last made current.
    static Tolva_Fog_ParamsGroup const& GetRenderedOverride() { return s_xFogParamsGroupRendered; }
    // Whether any fog is drawn: a fog on, the "Render.Enable.Fog" switch on
    // and the x-ray view off.
    static bool IsFogVisible();
    // Platform_Render when the fog is visible, else Platform_NoRender.
    static void Render();
    static void Platform_Render();
    static void Platform_NoRender();
    // Around skybox objects: with the distance fog on, every distance past
    // the start answers the sky factor until RestoreSkyboxParams.
    static void ResetAndGetSkyboxParams(SkyboxFogParams& rxSaved);
    static void RestoreSkyboxParams(SkyboxFogParams const& rxSaved);

    static Tolva_Fog_ParamsGroup s_xFogParamsGroup;
    static Tolva_Fog_ParamsGroup s_xFogParamsGroupOverwrite;
    static Tolva_Fog_ParamsGroup* s_pxCurrentParams;
    static Tolva_Fog_Graph s_xFogGraph;
    static float s_afLastFrameInfo[3];
    static bool s_bNeedsDensFuncUpdate;
    static bool s_bHasEffectsActive;

private:
    static Tolva_Fog_ParamsGroup s_xFogParamsGroupRendered;
};
