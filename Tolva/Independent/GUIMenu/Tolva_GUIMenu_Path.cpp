/*
 * Moves child elements along a 2-D curve by turning a stored parameter into a screen offset.
 * SetCurrentPathValue stores the parameter and lays the children out again, and GetChildPosOffset
 * supplies the displacement through GetCurrentPathPosition. GetPathValueNearestPosition goes the
 * other way, from a pointer position to a parameter, so that dragging can drive the value. The
 * curve is a single heap graph owned by the path; reading, copying and SetPointArray replace it
 * through ReplaceGraph, and a null graph means no curve, which the methods here accept.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cmath>

namespace Tolva_GUIMenu_Path_Local
{
namespace
{
float Dot(Tolva_Vector_2 const& a, Tolva_Vector_2 const& b) { return a.x * b.x + a.y * b.y; }

// A graph with neither samples nor points describes no curve.
bool IsUsable(Tolva_Graph<Tolva_Vector_2> const& rxGraph)
{
    return rxGraph.GetNumDiscreteSamples() != 0 || rxGraph.GetControlPoints() != nullptr;
}
} // namespace
} // namespace Tolva_GUIMenu_Path_Local

using namespace Tolva_GUIMenu_Path_Local;

Tolva_GUIMenu_Element_Path::~Tolva_GUIMenu_Element_Path() { delete m_pxActiveGraph; }

// Deletes the graph held before, unlike SetActiveGraphPointer, which leaves the old one to its
// caller. Pass a graph that nothing else owns, or null for no curve.
void Tolva_GUIMenu_Element_Path::ReplaceGraph(Tolva_Graph<Tolva_Vector_2>* pxGraph)
{
    // Handing back the graph already held must not delete it, or the path would keep a dangling
    // pointer.
    if (pxGraph == m_pxActiveGraph)
        return;
    delete m_pxActiveGraph;
    m_pxActiveGraph = pxGraph;
}

void Tolva_GUIMenu_Element_Path::Render(unsigned int uRenderState)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        m_apxChildren[u]->Render(uRenderState | m_uForcedRenderFlags);
}

// The duplicate is built before ReplaceGraph deletes the old graph, and the two paths share no
// graph afterwards, so each can destroy its own.
void Tolva_GUIMenu_Element_Path::CopyCurve(Tolva_GUIMenu_Element_Path const& rxSource)
{
    // A source without a curve (a version-0 record) gives none.
    ReplaceGraph(rxSource.m_pxActiveGraph ? new Tolva_Graph<Tolva_Vector_2>(*rxSource.m_pxActiveGraph) : nullptr);
    m_fCurrentPathValue = rxSource.m_fCurrentPathValue;
}

void Tolva_GUIMenu_Element_Path::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Element_Base::Copy(pxSource);
    if (auto const* pxPath = dynamic_cast<Tolva_GUIMenu_Element_Path const*>(pxSource); pxPath && pxPath != this)
        CopyCurve(*pxPath);
}

void Tolva_GUIMenu_Element_Path::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    Tolva_GUIMenu_Root::CopySpecial(pxSource, uKind);
    // Other kinds, a null source, the path itself and elements of another type stop after the
    // root's part of the copy.
    if (uKind != 5 || !pxSource || pxSource == this || pxSource->GetType() != kuType)
        return;
    if (auto const* pxPath = dynamic_cast<Tolva_GUIMenu_Element_Path const*>(pxSource))
        CopyCurve(*pxPath);
}

// Taking the curve's start away means that value 0 leaves the children where they were laid out.
// On a straight unscaled curve from (0, 10) to (0, 110), value 0.5 gives (0, 60) less (0, 10), an
// offset of (0, 50).
Tolva_Vector_2 Tolva_GUIMenu_Element_Path::GetChildPosOffset() const
{
    if (!m_pxActiveGraph)
        return Tolva_Vector_2();
    return GetCurrentPathPosition(m_fCurrentPathValue) - GetCurrentPathPosition(0.0f);
}

bool Tolva_GUIMenu_Element_Path::GetCropRectForChildren(Tolva_Bounding_Rectangle& rxRect) const
{
    rxRect = GetScaledWorldBounds();
    return true;
}

Tolva_Vector_2 Tolva_GUIMenu_Element_Path::GetCurrentPathPosition(float fT) const
{
    Tolva_Vector_2 const xValue = m_pxActiveGraph ? m_pxActiveGraph->GetValueAtTime(fT) : Tolva_Vector_2();
    float const fUnscaledW = m_xUnscaledLocalBounds.GetWidth();
    float const fUnscaledH = m_xUnscaledLocalBounds.GetHeight();
    // This test comes before the divisions below, which need both unscaled sides to be non-zero.
    if (fUnscaledW == 0.0f || fUnscaledH == 0.0f)
        return Tolva_Vector_2();
    Tolva_Bounding_Rectangle const xScaled = GetScaledWorldBounds();
    float const fScaledW = xScaled.GetWidth();
    float const fScaledH = xScaled.GetHeight();
    if (fScaledW == 0.0f && fScaledH == 0.0f)
        return xValue;
    // fabs keeps the curve's direction when a rectangle has its sides swapped. A path 100 units
    // wide shown 200 wide doubles x, so a curve x of 30 becomes 60.
    return Tolva_Vector_2(xValue.x * std::fabs(fScaledW / fUnscaledW), xValue.y * std::fabs(fScaledH / fUnscaledH));
}

void Tolva_GUIMenu_Element_Path::SetCurrentPathValue(float fValue)
{
    m_fCurrentPathValue = fValue;
    // The bounds do not change; setting them again is what makes the children pick up the new
    // offset.
    SetScaledWorldBounds(GetScaledWorldBounds());
}

float Tolva_GUIMenu_Element_Path::GetPathValueNearestPosition(Tolva_Vector_2 const& rxPos, bool bClamp) const
{
    Tolva_Bounding_Rectangle const xScaled = GetScaledWorldBounds();
    float const fScaledW = xScaled.GetWidth();
    float const fScaledH = xScaled.GetHeight();
    if (!m_pxActiveGraph || fScaledW == 0.0f || fScaledH == 0.0f)
        return 0.0f;
    float const fUnscaledW = m_xUnscaledLocalBounds.GetWidth();
    float const fUnscaledH = m_xUnscaledLocalBounds.GetHeight();
    // Brings the screen position into the curve's own units, relative to the top-left corner. With
    // 100 units shown 200 wide, a pointer 50 to the right of x0 lands at x = 25.
    Tolva_Vector_2 const xPos((rxPos.x - xScaled.x0) * std::fabs(fUnscaledW / fScaledW),
                              (rxPos.y - xScaled.y0) * std::fabs(fUnscaledH / fScaledH));
    unsigned int const uSamples = m_pxActiveGraph->GetNumDiscreteSamples();
    if (uSamples == 1 || uSamples == 2)
    {
        Tolva_Vector_2 const xStart = m_pxActiveGraph->GetValueAtTime(0.0f);
        Tolva_Vector_2 const xRun = m_pxActiveGraph->GetValueAtTime(1.0f) - xStart;
        float const fLengthSquared = Dot(xRun, xRun);
        // A curve whose ends coincide has no direction to project on. The negated test also
        // catches a length that is not a number.
        if (!(fLengthSquared > 0.0f))
            return 0.0f;
        // Projection on the straight run: from (0, 0) to (0, 100), the position (3, 25) gives 2500
        // / 10000 = 0.25. Unclamped, a position beyond either end gives a parameter below 0 or
        // above 1.
        float const fT = Dot(xPos - xStart, xRun) / fLengthSquared;
        return bClamp ? std::fmin(std::fmax(fT, 0.0f), 1.0f) : fT;
    }
    float fBest = 0.0f;
    float fBestDistance = 1e30f;
    for (unsigned int u = 0; u <= kuNearestSteps; ++u)
    {
        float const fT = static_cast<float>(u) / static_cast<float>(kuNearestSteps);
        Tolva_Vector_2 const xAway = m_pxActiveGraph->GetValueAtTime(fT) - xPos;
        float const fDistance = Dot(xAway, xAway);
        // The strict comparison keeps the lowest parameter when two steps are equally near. The
        // steps stay within 0 to 1, so bClamp has no effect here.
        if (fDistance < fBestDistance)
        {
            fBestDistance = fDistance;
            fBest = fT;
        }
    }
    return fBest;
}

bool Tolva_GUIMenu_Element_Path::SetPointArray(Tolva_Vector_2 const* pxPoints, unsigned int uCount)
{
    if (!pxPoints || uCount == 0)
        return false;
    auto* pxGraph = new Tolva_Graph<Tolva_Vector_2>(uCount, pxPoints[0], pxPoints[uCount - 1], 0.0f, 1.0f);
    // Spaces the points evenly in the parameter, whatever their distance apart: five points get 0,
    // 0.25, 0.5, 0.75 and 1. The constructor takes the first and last, so the loop adds the inner
    // ones, none for one or two points.
    float const fStep = uCount > 1 ? 1.0f / static_cast<float>(uCount - 1) : 0.0f;
    for (unsigned int u = 1; u + 1 < uCount; ++u)
        pxGraph->AddPoint(pxPoints[u], static_cast<float>(u) * fStep);
    // Clamp, end points and samples.
    pxGraph->Update();
    ReplaceGraph(pxGraph);
    return true;
}

unsigned int Tolva_GUIMenu_Element_Path::GetNumberOfPoints() const
{
    unsigned int const uPoints = m_pxActiveGraph ? m_pxActiveGraph->GetNumberOfSplinePoints() : 0;
    // The comparison also keeps the unsigned subtraction from wrapping when there are fewer than
    // two spline points.
    return uPoints > 2 ? uPoints - 2 : 0;
}

Tolva_Vector_2 Tolva_GUIMenu_Element_Path::GetPoint(unsigned int uIndex) const
{
    // Without a graph the count is 0, so this test also protects the dereference below, and it
    // bounds the walk along the list.
    if (uIndex >= GetNumberOfPoints())
        return Tolva_Vector_2();
    // Past the end point before the first.
    Tolva_Graph_Point<Tolva_Vector_2> const* pxPoint = m_pxActiveGraph->GetControlPoints()->m_pxNext;
    for (unsigned int u = 0; u < uIndex; ++u)
        pxPoint = pxPoint->m_pxNext;
    return pxPoint->m_xValue;
}

// The thumb's size is the vertical extent of all the children together. The curve places the
// thumb's centre, so it stops half a thumb short of each end: height 200 and thumb 40 give a run
// from 20 to 180. The new y values do not depend on the old samples, so repeating the call does
// not shrink the run further.
void Tolva_GUIMenu_Element_Path::FixUpForScrollbar()
{
    if (!m_pxParent || m_pxParent->GetType() != kuTypeListBox || !m_pxActiveGraph || m_pxActiveGraph->GetNumDiscreteSamples() != 2)
        return;
    float fTop = 1000000.0f;
    float fBottom = -10000000.0f;
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
    {
        fTop = std::fmin(fTop, pxChild->GetUnscaledLocalBounds().y0);
        fBottom = std::fmax(fBottom, pxChild->GetUnscaledLocalBounds().y1);
    }
    float const fHalfThumb = (fBottom - fTop) * 0.5f;
    float const fHeight = std::fabs(m_xUnscaledLocalBounds.GetHeight());
    Tolva_Vector_2 const xStart(m_pxActiveGraph->GetDiscreteSample(0).x, fHalfThumb);
    Tolva_Vector_2 const xEnd(m_pxActiveGraph->GetDiscreteSample(1).x, fHeight - fHalfThumb);
    m_pxActiveGraph->Initialise(2, xStart, xEnd, 0.0f, 1.0f);
}

bool Tolva_GUIMenu_Element_Path::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Element_Base::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    // The old curve goes before the new one is read, so a record that fails from here on leaves
    // the path without one.
    ReplaceGraph(nullptr);
    if (uVersion == 0)
    {
        // The graph must still be read in full, because the child objects follow it in the record.
        Tolva_Graph<Tolva_Vector_3> xDropped;
        if (!xDropped.ReadFromRecord(rxIn))
            return false;
    }
    else
    {
        auto* pxGraph = new Tolva_Graph<Tolva_Vector_2>();
        if (!pxGraph->ReadFromRecord(rxIn))
        {
            delete pxGraph;
            return false;
        }
        if (IsUsable(*pxGraph))
            ReplaceGraph(pxGraph);
        else
            delete pxGraph;
    }
    return ReadAllChildObjects(rxIn, this);
}

void Tolva_GUIMenu_Element_Path::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Element_Base::WriteToChunkStream(rxStream, szName);
    if (m_pxActiveGraph)
        m_pxActiveGraph->WriteToChunkStream(rxStream, true, false);
    else
        Tolva_Graph<Tolva_Vector_2>().WriteToChunkStream(rxStream, true, false);
    WriteAllChildObjects(rxStream);
}

void Tolva_GUIMenu_Element_Path::WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const { WriteToChunkStream(rxStream, ""); }
