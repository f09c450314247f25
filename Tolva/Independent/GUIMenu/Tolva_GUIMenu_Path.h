#pragma once
// Tolva_GUIMenu_Element_Path (type 1003): an invisible element holding a
// 2-D curve over a parameter from 0 to 1 and a current value of it. Its
// children are moved by the curve's displacement from its start to the
// current value, so that setting the value slides them along the curve
// (scroll-bar thumbs and slider knobs are children of a path).
//
//   xPath.SetCurrentPathValue(0.5f);                       // children move
//   float t = xPath.GetPathValueNearestPosition(xPointer, true);
//
// The curve is in the path's unscaled units, relative to its top-left
// corner; positions it answers are in screen units. A curve read from menu
// data is its samples alone: straight lines between them, the last sample
// at and above 1.
//
// Record, after the element base record (version 0-1): v1: the curve (a
// 2-D graph record); v0: a 3-D graph record, read and dropped (no curve);
// then the child objects. A graph with no samples is no curve.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"

class Tolva_GUIMenu_Element_Path : public Tolva_GUIMenu_Element_Base
{
public:
    static constexpr unsigned int kuType = 1003;
    static constexpr unsigned int kuNewestVersion = 1;
    // Tried parameters of a curve of three or more samples: i / 100.
    static constexpr unsigned int kuNearestSteps = 100;

    Tolva_GUIMenu_Element_Path() : Tolva_GUIMenu_Element_Base(kuType) {}
    ~Tolva_GUIMenu_Element_Path() override;

    // Each child with the forced render flags; nothing while
    // rendering-disabled. The path draws nothing itself.
    void Render(unsigned int uRenderState) override;
    using Tolva_GUIMenu_Element_Base::Render;
    // A copy of the source's curve (none when it has none) and its value.
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    // Kind 5 from another path also copies the curve and the value.
    void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind) override;
    // The curve at the value less the curve at 0, screen units.
    Tolva_Vector_2 GetChildPosOffset() const override;
    // The path's own area on screen; always true.
    bool GetCropRectForChildren(Tolva_Bounding_Rectangle& rxRect) const override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // The element base record, the curve (baked; an empty graph without
    // one), the children.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override;

    // The curve at t scaled to the path's size on screen ((0, 0) without a
    // curve or with an unscaled side of 0; unscaled when both screen sides
    // are 0).
    Tolva_Vector_2 GetCurrentPathPosition(float fT) const;
    // Stores the value (not clamped) and lays the children out again.
    void SetCurrentPathValue(float fValue);
    float GetCurrentPathValue() const { return m_fCurrentPathValue; }
    // The parameter whose curve point is nearest a screen position: by
    // projection on a one- or two-sample curve (clamped to [0, 1] on
    // request), else the first nearest of 101 steps. 0 without a curve or
    // with a screen side of 0.
    float GetPathValueNearestPosition(Tolva_Vector_2 const& rxPos, bool bClamp) const;
    // A spline through the points in order (first at 0, last at 1); false
    // and nothing changed for no points.
    bool SetPointArray(Tolva_Vector_2 const* pxPoints, unsigned int uCount);
    // The curve's spline points without its two end points.
    unsigned int GetNumberOfPoints() const;
    // (0, 0) past the last point.
    Tolva_Vector_2 GetPoint(unsigned int uIndex) const;
    // Under a list box, a two-sample curve is fitted to the scroll bar's
    // thumb: a straight run of the path's height less the thumb's.
    void FixUpForScrollbar();
    Tolva_Graph<Tolva_Vector_2>* GetActiveGraphPointer() const { return m_pxActiveGraph; }
    // Takes the graph (the path destroys it later); the one held before is
    // the caller's now (it was got through GetActiveGraphPointer).
    void SetActiveGraphPointer(Tolva_Graph<Tolva_Vector_2>* pxGraph) { m_pxActiveGraph = pxGraph; }

private:
    void ReplaceGraph(Tolva_Graph<Tolva_Vector_2>* pxGraph);
    void CopyCurve(Tolva_GUIMenu_Element_Path const& rxSource);

    Tolva_Graph<Tolva_Vector_2>* m_pxActiveGraph = nullptr; // owned
    float m_fCurrentPathValue = 0.0f;
};
