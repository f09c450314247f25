#pragma once
// Tolva_PFX_Trail: one ribbon through a ring of elements (position and side
// vector; the side is zero for a camera-facing ribbon), newest last, the
// oldest dropped when the ring is full. A trail follows a point
// (UpdatePosition), is laid along a ray or a spline, or is given a path; each
// frame a trail of two or more elements is turned into two vertices per
// element (PrepareRenderData, through Tolva_RUVO_PFX_Trail).
//
//   Tolva_PFX_Trail xTrail(pxTrailTemplate, pxEffect);
//   xTrail.UpdatePosition(xHead, &xOrientation);   // once a frame
//   xTrail.Update(true);                           // ages over the template's lifetime
//
// Element counts come from the template: a distance trail (flag bit 0) holds
// ceil(L / spacing) + 1 elements for a length L drawn between the minimum and
// maximum lengths, a time trail ceil(rate x duration) + 1; never more than
// kuMaxElements, and none when the spacing is not above 0.
//
// Threads: inside its effect's update task; not locked.
#include "Tolva/Independent/Collections/Tolva_RingBuffer.h"
#include "Tolva/Independent/Core/Tolva_AHermiteSpline.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_RandomGenerator;

class Tolva_PFX_Effect;
class Tolva_RUVO_PFX_Trail;
struct Tolva_PFX_Trail_Template;
struct Tolva_PFX_Vertex;

// The trail template's flag bits.
namespace Tolva_PFX_TrailFlags
{
constexpr uint32_t kuDistance = 1u << 0;       // elements by distance (else by time)
constexpr uint32_t kuOffset = 1u << 1;         // offset direction x offset graph
constexpr uint32_t kuNoise = 1u << 2;          // noise vector x noise graph
constexpr uint32_t kuCameraFacing = 1u << 4;   // turned to the camera, no side vectors
constexpr uint32_t kuNearFade = 1u << 5;
constexpr uint32_t kuFarFade = 1u << 6;
constexpr uint32_t kuByAge = 1u << 7;          // width and position graphs read at the trail's age
constexpr uint32_t kuPathOffset = 1u << 8;     // a laid trail follows the path offset graph
constexpr uint32_t kuRay = 1u << 9;            // the source lays a ray once
constexpr uint32_t kuWidthWave = 1u << 10;
constexpr uint32_t kuPositionAlong = 1u << 11; // position graphs read along the trail's length
constexpr uint32_t kuHermite = 1u << 12;       // inserted elements follow a curve
constexpr uint32_t kuAgeWhenNotPlaying = 1u << 13;
constexpr uint32_t kuEdgeFade = 1u << 14;      // a camera-facing ribbon fades when seen end on
constexpr uint32_t kuLit = 1u << 15;
constexpr uint32_t kuStopAtOnce = 1u << 16;
constexpr uint32_t kuSortBit = 1u << 17;
} // namespace Tolva_PFX_TrailFlags

struct Tolva_PFX_Trail_Element
{
    Tolva_AVector3 m_xPosition;
    Tolva_AVector3 m_xSide;
};

class Tolva_PFX_Trail
{
public:
    // Element rings never hold more than this.
    static constexpr uint32_t kuMaxElements = 1024;

    // The vertex writer's callbacks: reserve n vertices (null when they do
    // not fit), and write one element's two vertices (position, side, the
    // element parameter a and the trail's age b).
    typedef Tolva_PFX_Vertex* (*AllocateCallback)(Tolva_RUVO_PFX_Trail& rxWriter, uint32_t uCount);
    typedef void (*VertexCallback)(Tolva_RUVO_PFX_Trail& rxWriter, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxSide,
                                   float a, float b);

    Tolva_PFX_Trail(Tolva_PFX_Trail_Template const* pxTemplate, Tolva_PFX_Effect const* pxEffect);
    ~Tolva_PFX_Trail() = default;
    Tolva_PFX_Trail(Tolva_PFX_Trail const&) = delete;
    Tolva_PFX_Trail& operator=(Tolva_PFX_Trail const&) = delete;

    // Ages by the effect's time slice over the template's lifetime (when advance).
    void Update(bool bAdvance);
    bool IsFinished() const { return m_fAge > 1.0f; }
    void Restart() { m_fAge = 0.0f; }
    // Empties the trail to one element; with redraw a distance trail draws a
    // new length (the ring is remade when its size changes).
    void Reset(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxSide, bool bRedraw);
    void AddElement(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxSide);
    Tolva_PFX_Trail_Element* GetLastElement() { return m_xElements.GetNewest(); }
    void Teleport(Tolva_Vector_3 const& rxOffset);
    // The first min(count, capacity) points (sides zero without them).
    void SetPath(Tolva_Vector_3 const* pxPoints, uint32_t uCount, Tolva_Vector_3 const* pxSides);
    void InitialiseFromRay(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxUp, Tolva_Vector_3 const& rxDirection, float fLength);
    void InitialiseFromSpline(Tolva_Spline<Tolva_Vector_3> const* pxSpline, Tolva_Vector_3 const& rxUp);
    // Moves the head to the position, inserting elements along the way.
    void UpdatePosition(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const* pxOrientation);

    // Hands every element to the vertex callback, once per active camera of
    // the mask (the camera's position written to pxCameraPosition first);
    // the reserved vertices, null with fewer than two elements, no template
    // or no room.
    Tolva_PFX_Vertex* PrepareRenderData(uint32_t uCameraMask, uint32_t uRenderType, Tolva_RUVO_PFX_Trail& rxWriter,
                                        Tolva_Vector_3* pxCameraPosition, AllocateCallback pfnAllocate,
                                        VertexCallback pfnVertex) const;
    // Writes the frame's vertices into the shared particle buffer; the first
    // one goes to the render vertex offset (-1 when none).
    void Platform_PrepareRenderData(uint32_t uCameraMask, uint32_t uRenderType, float const afLightingColour[3]);

    float GetAge() const { return m_fAge; }
    void SetAge(float fAge) { m_fAge = fAge; }
    float GetSegmentFraction() const { return m_fSegmentFraction; }
    void SetSegmentFraction(float f) { m_fSegmentFraction = f; }
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float fAlpha) { m_fAlpha = fAlpha; }
    float GetSpacing() const { return m_fSpacing; }
    Tolva_PFX_Trail_Template const* GetTemplate() const { return m_pxTemplate; }
    Tolva_PFX_Effect const* GetEffect() const { return m_pxEffect; }
    Tolva_RingBuffer<Tolva_PFX_Trail_Element, 0> const& GetElements() const { return m_xElements; }
    uint32_t GetNumElements() const { return m_xElements.GetCount(); }
    int32_t GetRenderVertexOffset() const { return m_iRenderVertexOffset; }
    void SetRenderVertexOffset(int32_t i) { m_iRenderVertexOffset = i; }
    // Empties the ring (age and fraction kept).
    void ClearElements() { m_xElements.Clear(); }

    // The element count a template asks for (0 to kuMaxElements) and the
    // spacing that goes with it; a distance trail draws its length here.
    static uint32_t SizeFromTemplate(Tolva_PFX_Trail_Template const& rxTemplate, float& rfSpacing, Tolva_RandomGenerator& rxRandom);
    // The generator a trail of this effect draws from: the effect's own, so
    // that its trails do not depend on which worker updates which effect
    // first (the shared one without an effect).
    static Tolva_RandomGenerator& GeneratorOf(Tolva_PFX_Effect const* pxEffect);

private:
    float GetTimeSlice() const;
    bool IsCameraFacing() const;
    // Writes the head at parameter t of the way from the new position to
    // the previous element, then opens a new head slot.
    void InsertElement(float t, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxHeadSide, Tolva_PFX_Trail_Element const& rxPrevious,
                       Tolva_AHermiteSpline const* pxCurve);
    void UpdateDistanceTrail(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxHeadSide, Tolva_AHermiteSpline const* pxCurve);
    void UpdateTimeTrail(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxHeadSide, Tolva_AHermiteSpline const* pxCurve);
    // Lays n = ceil(length / spacing) + 1 elements from a position function.
    template <class PositionAt>
    void LayElements(float fLength, Tolva_Vector_3 const& rxUp, PositionAt const& rxPositionAt);
    void WriteCamera(uint32_t uCamera, uint32_t uRenderType, Tolva_RUVO_PFX_Trail& rxWriter, Tolva_Vector_3* pxCameraPosition,
                     VertexCallback pfnVertex) const;

    Tolva_PFX_Effect const* m_pxEffect;
    float m_fAge = 0.0f;
    float m_fSegmentFraction = 0.0f;
    float m_fAlpha = 1.0f;
    float m_fSpacing = 0.0f;
    Tolva_PFX_Trail_Template const* m_pxTemplate;
    Tolva_RingBuffer<Tolva_PFX_Trail_Element, 0> m_xElements;
    int32_t m_iRenderVertexOffset = -1;
};
