/*
 * Keeps the distance and height fog settings, blends one set towards another, reads and writes
 * them as versioned records, and gives the fog density at a distance. Density, visibility and
 * skybox code go through s_pxCurrentParams, which points to the base group or, while effects are
 * active, to the rendered group. OverwriteFogParameters only stages a set; EndEffectsUpdate copies
 * it and switches the pointer. ResetAndGetSkyboxParams changes the current set in place, so it
 * must be paired with RestoreSkyboxParams.
 */
#include "Tolva/Independent/Rendering/Tolva_Fog.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <cmath>

Tolva_Fog_ParamsGroup Tolva_Fog::s_xFogParamsGroup;
Tolva_Fog_ParamsGroup Tolva_Fog::s_xFogParamsGroupOverwrite;
// A separate copy of the overwrite group, so that a newly staged set is not seen halfway, before
// EndEffectsUpdate.
Tolva_Fog_ParamsGroup Tolva_Fog::s_xFogParamsGroupRendered;
Tolva_Fog_ParamsGroup* Tolva_Fog::s_pxCurrentParams = &Tolva_Fog::s_xFogParamsGroup;
Tolva_Fog_Graph Tolva_Fog::s_xFogGraph;
// Start, end and maximum density as last recorded, in that order; RangeMoved depends on it.
float Tolva_Fog::s_afLastFrameInfo[3] = {};
bool Tolva_Fog::s_bNeedsDensFuncUpdate = true;
bool Tolva_Fog::s_bHasEffectsActive = false;

namespace Tolva_Fog_Local
{
namespace
{
bool ReadVersion0(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 1;
    // A failed read answers false before the value is looked at.
    return rxIn.Read(uVersion) && uVersion == 0;
}

bool ReadColour(Tolva_RecordReader& rxIn, Tolva_RGBA& rxColour)
{
    rxIn.Read(rxColour.r);
    rxIn.Read(rxColour.g);
    rxIn.Read(rxColour.b);
    return rxIn.Read(rxColour.a);
}

void WriteColour(Tolva_Chunk_Stream& rxOut, Tolva_RGBA const& rxColour)
{
    // The order must match ReadColour.
    rxOut << rxColour.r << rxColour.g << rxColour.b << rxColour.a;
}

bool ReadDistance(Tolva_RecordReader& rxIn, Tolva_Fog_DistanceFogParams& rx)
{
    if (!ReadVersion0(rxIn))
        return false;
    rxIn.ReadBool(rx.m_bEnabled);
    ReadColour(rxIn, rx.m_xColour);
    rxIn.Read(rx.m_fStart);
    rxIn.Read(rx.m_fEnd);
    rxIn.Read(rx.m_fMaxDensity);
    rxIn.Read(rx.m_fSkyFactor);
    // The inverse range is not in the record, so it has to be derived once start and end are
    // known.
    rx.UpdateInvRange();
    // The results of the reads above are not checked one by one; the reader's own state decides.
    return rxIn.IsOk();
}

bool ReadHeight(Tolva_RecordReader& rxIn, Tolva_Fog_HeightFogParams& rx)
{
    if (!ReadVersion0(rxIn))
        return false;
    rxIn.ReadBool(rx.m_bEnabled);
    ReadColour(rxIn, rx.m_xColour);
    rxIn.Read(rx.m_fHeight);
    rxIn.Read(rx.m_fFirstStrength);
    return rxIn.Read(rx.m_fSecondStrength);
}

constexpr float kfEnabledAbove = 0.000001f;
constexpr float kfDisabledFrom = 0.999999f;
constexpr float kfRangeMoved = 0.00001f;
constexpr unsigned int kuFogSwitch = 15;

// a at t <= 0, b at t >= 1, the straight line between.
float Blend(float fA, float fB, float fT)
{
    if (fT <= 0.0f || fA == fB)
        return fA;
    // Returns the target itself at the end of the blend, with no rounding left over. From 10 to
    // 20, t = 0.25 gives 12.5.
    return fT >= 1.0f ? fB : fA + (fB - fA) * fT;
}

Tolva_RGBA BlendColour(Tolva_RGBA const& rxA, Tolva_RGBA const& rxB, float fT)
{
    // Does not limit fT as Blend does, so the caller should keep it within 0 to 1.
    return {rxA.r + (rxB.r - rxA.r) * fT, rxA.g + (rxB.g - rxA.g) * fT, rxA.b + (rxB.b - rxA.b) * fT,
            rxA.a + (rxB.a - rxA.a) * fT};
}

// The target's value scaled by t: 0 at t <= 0, the whole at t >= 1.
float FadeIn(float fTarget, float fT)
{
    if (fT <= 0.0f)
        return 0.0f;
    return fT >= 1.0f ? fTarget : fTarget * fT;
}

// The value scaled by 1 - t: kept at t <= 0, 0 at t >= 1.
float FadeOut(float fValue, float fT)
{
    if (fT <= 0.0f || fValue == 0.0f)
        return fValue;
    return fT >= 1.0f ? 0.0f : fValue * (1.0f - fT);
}

bool RangeMoved(Tolva_Fog_DistanceFogParams const& rx, float const afLast[3])
{
    return std::fabs(rx.m_fStart - afLast[0]) > kfRangeMoved || std::fabs(rx.m_fEnd - afLast[1]) > kfRangeMoved ||
           std::fabs(rx.m_fMaxDensity - afLast[2]) > kfRangeMoved;
}
} // namespace
} // namespace Tolva_Fog_Local

void Tolva_Fog_DistanceFogParams::BlendParameters(Tolva_Fog_DistanceFogParams const& rxTarget, float fT)
{
    using namespace Tolva_Fog_Local;
    // Three cases: both on blends every value; only the target on fades it in; otherwise this fog
    // fades out, which changes nothing visible if it was already off.
    if (rxTarget.m_bEnabled && m_bEnabled)
    {
        m_xColour = BlendColour(m_xColour, rxTarget.m_xColour, fT);
        m_fStart = Blend(m_fStart, rxTarget.m_fStart, fT);
        m_fEnd = Blend(m_fEnd, rxTarget.m_fEnd, fT);
        m_fMaxDensity = Blend(m_fMaxDensity, rxTarget.m_fMaxDensity, fT);
        m_fSkyFactor = Blend(m_fSkyFactor, rxTarget.m_fSkyFactor, fT);
        UpdateInvRange();
    }
    else if (rxTarget.m_bEnabled)
    {
        // This fog was off, so its old colour and range mean nothing. They are taken over at once
        // and only the strengths grow: a target density of 0.8 gives 0.2 at t = 0.25.
        m_xColour = rxTarget.m_xColour;
        m_fStart = rxTarget.m_fStart;
        m_fEnd = rxTarget.m_fEnd;
        m_fMaxDensity = FadeIn(rxTarget.m_fMaxDensity, fT);
        m_fSkyFactor = FadeIn(rxTarget.m_fSkyFactor, fT);
        UpdateInvRange();
        // At t = 0 the fog stays off, although the target's colour and range have already been
        // copied.
        m_bEnabled = fT > kfEnabledAbove;
    }
    else
    {
        // Colour and range are kept, so the fog thins out where it is; it is switched off only at
        // the very end of the blend.
        m_fMaxDensity = FadeOut(m_fMaxDensity, fT);
        m_fSkyFactor = FadeOut(m_fSkyFactor, fT);
        if (fT >= kfDisabledFrom)
            m_bEnabled = false;
    }
}

void Tolva_Fog_HeightFogParams::BlendParameters(Tolva_Fog_HeightFogParams const& rxTarget, float fT)
{
    using namespace Tolva_Fog_Local;
    // The same three cases as for distance fog, with the two strengths in the part of the density;
    // there is no derived value to refresh.
    if (rxTarget.m_bEnabled && m_bEnabled)
    {
        m_xColour = BlendColour(m_xColour, rxTarget.m_xColour, fT);
        m_fHeight = Blend(m_fHeight, rxTarget.m_fHeight, fT);
        m_fFirstStrength = Blend(m_fFirstStrength, rxTarget.m_fFirstStrength, fT);
        m_fSecondStrength = Blend(m_fSecondStrength, rxTarget.m_fSecondStrength, fT);
    }
    else if (rxTarget.m_bEnabled)
    {
        m_xColour = rxTarget.m_xColour;
        m_fHeight = rxTarget.m_fHeight;
        m_fFirstStrength = FadeIn(rxTarget.m_fFirstStrength, fT);
        m_fSecondStrength = FadeIn(rxTarget.m_fSecondStrength, fT);
        m_bEnabled = fT > kfEnabledAbove;
    }
    else
    {
        m_fFirstStrength = FadeOut(m_fFirstStrength, fT);
        m_fSecondStrength = FadeOut(m_fSecondStrength, fT);
        if (fT >= kfDisabledFrom)
            m_bEnabled = false;
    }
}

void Tolva_Fog_ParamsGroup::BlendParameters(Tolva_Fog_ParamsGroup const& rxTarget, float fT)
{
    m_xDistance.BlendParameters(rxTarget.m_xDistance, fT);
    m_xHeight.BlendParameters(rxTarget.m_xHeight, fT);
    // Blended whether or not either fog is enabled.
    m_fFurther = Tolva_Fog_Local::Blend(m_fFurther, rxTarget.m_fFurther, fT);
}

// Defined here because the owning pointer needs the complete Tolva_Graph type to delete the graph,
// and its header is included in this source.
Tolva_Fog_Graph::Tolva_Fog_Graph() = default;
Tolva_Fog_Graph::~Tolva_Fog_Graph() = default;

float Tolva_Fog_Graph::GetFogDensityAtDistance(float fX) const
{
    return m_pxGraph ? m_pxGraph->GetValueAtTime(fX) : 0.0f;
}

void Tolva_Fog_Graph::Clear()
{
    m_pxGraph.reset();
}

void Tolva_Fog_Graph::CreateGraph(Tolva_Vector_2 const& rxPoint)
{
    // Replaces any earlier graph with one built from a single point. The point's y is passed first
    // and its x second.
    m_pxGraph = std::make_unique<Tolva_Graph<float>>(16u, 0.0f, 1.0f, 0.0f, 1.0f);
    m_pxGraph->AddPoint(rxPoint.y, rxPoint.x);
    m_pxGraph->Update();
}

void Tolva_Fog::Initialise()
{
    // Leaves the parameter groups and the graph alone; Reset clears those first and then calls
    // this.
    s_pxCurrentParams = &s_xFogParamsGroup;
    s_afLastFrameInfo[0] = s_afLastFrameInfo[1] = s_afLastFrameInfo[2] = 0.0f;
    s_bNeedsDensFuncUpdate = true;
    s_bHasEffectsActive = false;
}

void Tolva_Fog::Reset()
{
    s_xFogParamsGroup = Tolva_Fog_ParamsGroup();
    s_xFogParamsGroupOverwrite = Tolva_Fog_ParamsGroup();
    s_xFogParamsGroupRendered = Tolva_Fog_ParamsGroup();
    s_xFogGraph.Clear();
    s_xFogGraph.m_bUseGraph = false;
    Initialise();
}

void Tolva_Fog::InitialiseData(Tolva_Fog_DistanceFogParams const& rxDistance, Tolva_Fog_HeightFogParams const& rxHeight, float fFurther,
                               bool bUseGraph)
{
    Tolva_Fog_ParamsGroup const xGroup{rxDistance, rxHeight, fFurther};
    // All three groups get the same values, so the new settings show whichever group the current
    // pointer selects.
    s_xFogParamsGroup = xGroup;
    s_xFogParamsGroupOverwrite = xGroup;
    s_xFogParamsGroupRendered = xGroup;
    // Recorded as already seen, so the next EndEffectsUpdate finds no movement in them; the update
    // flag is raised directly below instead.
    s_afLastFrameInfo[0] = rxDistance.m_fStart;
    s_afLastFrameInfo[1] = rxDistance.m_fEnd;
    s_afLastFrameInfo[2] = rxDistance.m_fMaxDensity;
    s_xFogGraph.m_bUseGraph = bUseGraph;
    s_bNeedsDensFuncUpdate = true;
}

bool Tolva_Fog_DistanceFogParams::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return Tolva_Fog_Local::ReadDistance(rxIn, *this);
}

bool Tolva_Fog_ParamsGroup::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Fog_Local;
    // The chain follows the record order and stops at the first failure. Members read up to then
    // keep their new values.
    return ReadVersion0(rxIn) && ReadDistance(rxIn, m_xDistance) && ReadHeight(rxIn, m_xHeight) && rxIn.Read(m_fFurther);
}

void Tolva_Fog_ParamsGroup::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    using namespace Tolva_Fog_Local;
    // The first zero is the group's version, the second that of the distance record;
    // ReadFromChunkStream checks each in turn.
    rxOut << 0u << 0u << m_xDistance.m_bEnabled;
    WriteColour(rxOut, m_xDistance.m_xColour);
    rxOut << m_xDistance.m_fStart << m_xDistance.m_fEnd << m_xDistance.m_fMaxDensity << m_xDistance.m_fSkyFactor;
    // The version of the height record.
    rxOut << 0u << m_xHeight.m_bEnabled;
    WriteColour(rxOut, m_xHeight.m_xColour);
    rxOut << m_xHeight.m_fHeight << m_xHeight.m_fFirstStrength << m_xHeight.m_fSecondStrength << m_fFurther;
}

bool Tolva_Fog::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Fog_Local;
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion) || uVersion > 2)
        return false;
    if (uVersion == 2)
    {
        if (!s_xFogParamsGroup.ReadFromChunkStream(rxIn))
            return false;
    }
    else
    {
        // Versions 0 and 1 hold distance fog only, so the rest falls back to defaults. Reading
        // into a local leaves the base group untouched if the distance record fails.
        Tolva_Fog_DistanceFogParams xDistance;
        if (!ReadDistance(rxIn, xDistance))
            return false;
        s_xFogParamsGroup = Tolva_Fog_ParamsGroup();
        s_xFogParamsGroup.m_xDistance = xDistance;
    }
    if (!ReadVersion0(rxIn) || !rxIn.ReadBool(s_xFogGraph.m_bUseGraph))
        return false;
    // An existing graph is kept here, but the density code does not consult it while the flag is
    // off.
    if (!s_xFogGraph.m_bUseGraph)
        return true;
    // Built aside and moved in only on success, so a failed read does not destroy the former
    // graph.
    auto xGraph = std::make_unique<Tolva_Graph<float>>();
    if (!xGraph->ReadFromRecord(rxIn))
        return false;
    s_xFogGraph.m_pxGraph = std::move(xGraph);
    return true;
}

void Tolva_Fog::WriteToChunkStream(Tolva_Chunk_Stream& rxOut)
{
    using namespace Tolva_Fog_Local;
    rxOut << 2u;
    s_xFogParamsGroup.WriteToChunkStream(rxOut);
    // Written as true only if a graph really follows, since the reader expects one after a true
    // flag.
    bool const bUseGraph = s_xFogGraph.m_bUseGraph && s_xFogGraph.m_pxGraph;
    rxOut << 0u << bUseGraph;
    if (bUseGraph)
        s_xFogGraph.m_pxGraph->WriteToChunkStream(rxOut, false, false);
}

float Tolva_Fog::GetFogDensityAtDistance(float fDistance)
{
    Tolva_Fog_DistanceFogParams const& rx = s_pxCurrentParams->m_xDistance;
    if (!rx.m_bEnabled || fDistance < rx.m_fStart)
        return 0.0f;
    // Tested before the inverse range is used; the skybox override relies on that.
    if (fDistance > rx.m_fEnd)
        return rx.m_fMaxDensity;
    // With start 100, end 300, an inverse range of 1/200 and a maximum of 0.5, distance 150 gives
    // a fraction of 0.25 and a density of 0.125. A graph, if used, reshapes the fraction before
    // the scaling.
    float const fX = (fDistance - rx.m_fStart) * rx.m_fInvRange;
    return (s_xFogGraph.m_bUseGraph ? s_xFogGraph.GetFogDensityAtDistance(fX) : fX) * rx.m_fMaxDensity;
}

void Tolva_Fog::OverwriteFogParameters(Tolva_Fog_ParamsGroup const& rxGroup)
{
    // Takes effect at the next EndEffectsUpdate; until then the current group is unchanged.
    s_xFogParamsGroupOverwrite = rxGroup;
    s_bHasEffectsActive = true;
}

void Tolva_Fog::EndEffectsUpdate()
{
    // Read before the pointer is switched, so that the frame in which the effects end still
    // compares the range against the base group.
    bool const bWasOverride = s_pxCurrentParams == &s_xFogParamsGroupRendered;
    if (s_bHasEffectsActive)
        s_xFogParamsGroupRendered = s_xFogParamsGroupOverwrite;
    s_pxCurrentParams = s_bHasEffectsActive ? &s_xFogParamsGroupRendered : &s_xFogParamsGroup;
    // The base group was in use before and still is, so no switch of groups can have moved the
    // range.
    if (!s_bHasEffectsActive && !bWasOverride)
        return;
    Tolva_Fog_DistanceFogParams const& rx = s_pxCurrentParams->m_xDistance;
    if (Tolva_Fog_Local::RangeMoved(rx, s_afLastFrameInfo))
        s_bNeedsDensFuncUpdate = true;
    s_afLastFrameInfo[0] = rx.m_fStart;
    s_afLastFrameInfo[1] = rx.m_fEnd;
    s_afLastFrameInfo[2] = rx.m_fMaxDensity;
}

bool Tolva_Fog::IsFogVisible()
{
    Tolva_Fog_ParamsGroup const& rx = *s_pxCurrentParams;
    return (rx.m_xDistance.m_bEnabled || rx.m_xHeight.m_bEnabled) &&
           Tolva_Render::IsSystemEnabled(Tolva_Fog_Local::kuFogSwitch) && !Tolva_Visibility_System::IsXRayMode();
}

void Tolva_Fog::Render()
{
    // One of the two platform calls is made each time, so the platform also learns when there is
    // no fog.
    if (IsFogVisible())
        Platform_Render();
    else
        Platform_NoRender();
}

void Tolva_Fog::ResetAndGetSkyboxParams(SkyboxFogParams& rxSaved)
{
    Tolva_Fog_DistanceFogParams& rx = s_pxCurrentParams->m_xDistance;
    // rxSaved is left unwritten when distance fog is off. RestoreSkyboxParams makes the same test,
    // so the enabled flag and the current group must not change between the two calls.
    if (!rx.m_bEnabled)
        return;
    rxSaved.m_fEnd = rx.m_fEnd;
    rxSaved.m_fMaxDensity = rx.m_fMaxDensity;
    rxSaved.m_bUseGraph = s_xFogGraph.m_bUseGraph;
    // The inverse range stays: past the new end the maximum answers anyway.
    rx.m_fEnd = 0.0f;
    // With the end at 0, a positive distance that is not before the start gets this maximum, so
    // the sky takes the sky factor as its density.
    rx.m_fMaxDensity = rx.m_fSkyFactor;
    s_xFogGraph.m_bUseGraph = false;
}

void Tolva_Fog::RestoreSkyboxParams(SkyboxFogParams const& rxSaved)
{
    Tolva_Fog_DistanceFogParams& rx = s_pxCurrentParams->m_xDistance;
    if (!rx.m_bEnabled)
        return;
    // The inverse range was not touched by the override, so it fits the restored end without being
    // recomputed.
    rx.m_fEnd = rxSaved.m_fEnd;
    rx.m_fMaxDensity = rxSaved.m_fMaxDensity;
    s_xFogGraph.m_bUseGraph = rxSaved.m_bUseGraph;
}
