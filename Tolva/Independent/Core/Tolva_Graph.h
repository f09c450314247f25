#pragma once
// Tolva_Graph<T>: a value curve over one float parameter, for T = float,
// Tolva_Vector_2, Tolva_Vector_3 and Tolva_RGBA. Tuning data uses it for
// anything that changes over time or distance (fog by distance, light colour
// over time, fades, control response curves).
//
// A curve is authored as control points (the editable source data) and
// evaluated mostly from a table of evenly spaced samples baked over its
// domain [min, max]. Curves read from game data carry the samples only.
//
//   Tolva_Graph<float> xFade(5, 0.0f, 1.0f, 0.0f, 2.0f); // 5 samples, 0 at x=0 to 1 at x=2
//   float f = xFade.GetValueAtTime_Discrete(1.0f);        // 0.5
//
// Control points are a doubly linked list in ascending time. The first and
// last points are extrapolation points kept at 2 x (second) - (third) and
// 2 x (second-to-last) - (third-to-last), so an Initialise'd curve has four
// points and is linear. Interpolation between points: 0 Catmull-Rom, 1
// linear, 2 cosine, 3 monotone cubic (any other type evaluates to zero).
// Clamping (flag bit 0: to the minimum, bit 1: to the maximum) applies to
// evaluated values and to the inner points.
//
// Stored record: see WriteToChunkStream / ReadFromChunkStream. Writers write
// version 10005; readers take every version back to the oldest (which start
// directly with the point count).
//
// Threads: not locked: a curve is built on one thread and only read afterwards.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// The data type number a graph store gives each value type.
template <class T>
struct Tolva_Graph_DataType
{
};
template <>
struct Tolva_Graph_DataType<float>
{
    static constexpr int kValue = 1;
};
template <>
struct Tolva_Graph_DataType<Tolva_Vector_2>
{
    static constexpr int kValue = 2;
};
template <>
struct Tolva_Graph_DataType<Tolva_Vector_3>
{
    static constexpr int kValue = 3;
};
template <>
struct Tolva_Graph_DataType<Tolva_RGBA>
{
    static constexpr int kValue = 4;
};

template <class T>
struct Tolva_Graph_Point
{
    T m_xValue{};
    float m_fTime = 0.0f;
    Tolva_Graph_Point* m_pxNext = nullptr;
    Tolva_Graph_Point* m_pxPrevious = nullptr;
};

template <class T>
struct Tolva_Graph_Source_Data
{
    Tolva_Graph_Point<T>* m_pxFirstPoint = nullptr;
    T m_xClampMin{};
    T m_xClampMax{};
    unsigned int m_uClampFlags = 0;
};

template <class T>
class Tolva_Graph
{
public:
    enum INTERPOLATION_TYPE : int
    {
        INTERPOLATION_CATMULL_ROM = 0,
        INTERPOLATION_LINEAR = 1,
        INTERPOLATION_COSINE = 2,
        INTERPOLATION_MONOTONE_CUBIC = 3,
    };
    enum CLAMP_FLAGS : unsigned int
    {
        CLAMP_TO_MINIMUM = 1u,
        CLAMP_TO_MAXIMUM = 2u,
    };
    static constexpr unsigned int kuWriteVersion = 10005;
    // Values of the mode word that follows the version from 10002 on.
    static constexpr unsigned int kuModeEditable = 0;
    static constexpr unsigned int kuModeBaked = 1;
    // What an editable record may ask for. Its samples are computed on
    // reading, not stored, each at the cost of a walk over the points, so
    // neither count is backed by the record's bytes alone.
    static constexpr unsigned int kuMaxEditableSamples = 16384;
    static constexpr unsigned int kuMaxEditablePoints = 1024;

    Tolva_Graph() = default;
    Tolva_Graph(Tolva_Graph const& xOther) { CopyFrom(xOther); }
    Tolva_Graph& operator=(Tolva_Graph const& xOther)
    {
        if (this != &xOther)
            CopyFrom(xOther);
        return *this;
    }
    Tolva_Graph(unsigned int uSamples, T const& y0, T const& y1, float x0, float x1)
    {
        Initialise(uSamples, y0, y1, x0, x1);
    }
    explicit Tolva_Graph(Tolva_Chunk_Stream& rxStream) { ReadFromChunkStream(rxStream); }
    // Reads a record from a chunk buffer of uSize bytes and moves the pointer past it.
    Tolva_Graph(char const*& rpcBuffer, unsigned int uSize);
    // Reads a record from an open engine file at its current position.
    explicit Tolva_Graph(int iFileHandle) { ProcessFromFileHandle(iFileHandle); }
    ~Tolva_Graph();

    // Drops everything and makes the editable linear curve from (x0, y0) to
    // (x1, y1) over the domain [x0, x1] with uSamples samples.
    void Initialise(unsigned int uSamples, T const& y0, T const& y1, float x0, float x1);
    void CopyFrom(Tolva_Graph const& xOther);

    // -----------------------------------------------------------------
    // Evaluation
    // From the control points where the curve has them, else from the samples.
    T GetValueAtTime(float fX) const;
    // From the samples over the domain: below the first interval the first
    // sample, above the last the last sample.
    T GetValueAtTime_Discrete(float fX) const;
    // fX is a parameter from 0 to 1 (clamped): index and blend of the samples.
    void GetDiscreteIndexAndScale(float fX, unsigned int& ruIndex, float& rfScale) const;
    T GetDiscreteValueByIndexAndScale(unsigned int uIndex, float fScale) const;
    T GetAverageValue() const;
    // Over the samples from parameter 0 to fX (0 to 1).
    T GetMinDiscreteValue(float fX) const;
    T GetMaxDiscreteValue(float fX) const;
    T GetMinAveragedComponentDiscreteValue(float fX) const;
    T GetMaxAveragedComponentDiscreteValue(float fX) const;
    // The area under the sampled curve from the domain minimum to fX.
    T GetAreaUnderGraph(float fX) const;
    bool IsConstant() const;
    // Exactly four control points: the curve made by Initialise.
    bool IsLinear() const { return GetNumberOfSplinePoints() == 4; }
    unsigned int GetNumberOfSplinePoints() const;
    float GetDomainMin() const { return m_fDomainMin; }
    float GetDomainMax() const { return m_fDomainMax; }

    // -----------------------------------------------------------------
    // Editing. Point changes recompute the end points and tangents but not
    // the samples: Update() does that.
    // Null when no memory is left, or for a time that is not a number (it
    // has no place in the ordered points).
    Tolva_Graph_Point<T>* AddPoint(T const& xValue, float fTime);
    // Refuses the first two and the last two points and points of another curve.
    bool RemovePoint(Tolva_Graph_Point<T>* pxPoint);
    void SetClampingValues(bool bUseMin, bool bUseMax, float fMin, float fMax);
    void SetClampingValuesT(bool bUseMin, bool bUseMax, T const& xMin, T const& xMax);
    // False when that clamp is off (or there is no source data).
    bool GetClampMin(T& rxMin) const;
    bool GetClampMax(T& rxMax) const;
    void ApplyClamp();
    // Clamp, end points, tangents and samples.
    void Update();
    void SetInterpolationType(int iType);
    int GetInterpolationType() const { return m_iInterpolationType; }
    // Reallocates and recomputes only when the count changes.
    void SetNumDiscreteSamples(unsigned int uCount);
    unsigned int GetNumDiscreteSamples() const { return m_uNumDiscreteSamples; }
    // The sample at that index; the zero element past the end.
    T GetDiscreteSample(unsigned int uIndex) const;
    T const* GetDiscreteSamples() const { return m_pxDiscreteSamples; }
    T* GetDiscreteSamplesForEdit() { return m_pxDiscreteSamples; }
    Tolva_Graph_Point<T>* GetControlPoints() const { return m_pxSourceData ? m_pxSourceData->m_pxFirstPoint : nullptr; }
    void DeleteControlPoints();
    // Replaces every sample by the area under the curve up to its parameter.
    void IntegrateDiscreteSamples();
    // Scales the inner points and every sample.
    Tolva_Graph& operator*=(float fScale);
    void InvalidateComputedTangents();

    // -----------------------------------------------------------------
    // Records
    // Discards points and samples, then reads a record. False (with a
    // console line) when the record is cut short or damaged (an editable
    // record over the limits above, or with a point time that is not a
    // number); the curve then has no samples and evaluates to zero.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    bool ProcessFromFileHandle(int iFileHandle);
    // Version 10005, then the mode word: baked (1) writes the samples (or the
    // fewest values that describe a constant or linear curve), with
    // bIntegrate their running area instead; editable (0) writes the points,
    // clamps, sample count, domain and interpolation type.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, bool bBaked, bool bIntegrate) const;
    // The same into a chunk buffer of uSize bytes, moving the pointer past
    // what was written; false when the buffer is too small.
    bool FillInChunkBuffer(char*& rpcBuffer, unsigned int uSize, bool bBaked, bool bIntegrate) const;
    // The samples as a block: its size in bytes, and a copy of it at pDst
    // (the end of what was written is returned).
    unsigned int GetDataBlockSize() const { return m_uNumDiscreteSamples * static_cast<unsigned int>(sizeof(T)); }
    void* WriteDataBlock(void* pDst) const;

    // -----------------------------------------------------------------
    // Per-type operations.
    static T GetZeroElement();
    static T ClampToMinimum(T const& xValue, T const& xMin);
    static T ClampToMaximum(T const& xValue, T const& xMax);
    static void SetComponents(T& rxValue, float fValue);
    static float GetComponentAverage(T const& xValue);
    static void GetComponentWiseMin(T const& a, T const& b, T& rxOut);
    static void GetComponentWiseMax(T const& a, T const& b, T& rxOut);

private:
    // The discrete samples up to parameter fX folded by combine (the min,
    // max and averaged queries).
    template <class Combine>
    T FoldDiscreteValuesUpTo(float fX, Combine combine) const;
    T InterpolateValue(Tolva_Graph_Point<T> const* pxPoint, float fX, int iType) const;
    T ClampValue(T const& xValue) const;
    T GetSampleParameterValue(unsigned int uIndex, bool bIntegrate) const;
    float GetSampleParameter(unsigned int uIndex) const;
    unsigned int GetPointIndex(Tolva_Graph_Point<T> const* pxPoint) const;
    void ReCalculateEndPoints();
    void ReCalculateDiscreteSamples();
    void ComputeMonotoneCubicTangents();
    Tolva_Graph_Point<T>* AddPointInternal(T const& xValue, float fTime);
    void RemovePointInternal(Tolva_Graph_Point<T>* pxPoint);
    bool EnsureSourceData();
    void FreeSourceData();
    void FreeSamples();
    bool AllocateSamples(unsigned int uCount);
    bool ReadEditable(Tolva_RecordReader& rxReader);

    Tolva_Graph_Source_Data<T>* m_pxSourceData = nullptr;
    int m_iInterpolationType = INTERPOLATION_CATMULL_ROM;
    T* m_pxComputedTangents = nullptr; // one per point, monotone cubic only
    unsigned int m_uNumDiscreteSamples = 0;
    T* m_pxDiscreteSamples = nullptr;
    float m_fDomainMin = 0.0f;
    float m_fDomainMax = 1.0f;
};

// -------------------------------------------------------------------------
// Named curves of any of the four value types, as blueprint types and graph
// chunks keep them.

class Tolva_GraphStoreNode
{
public:
    // Data types of the stored curves.
    enum DATA_TYPE : int
    {
        DATA_TYPE_NONE = 0,
        DATA_TYPE_FLOAT = 1,
        DATA_TYPE_VECTOR2 = 2,
        DATA_TYPE_VECTOR3 = 3,
        DATA_TYPE_RGBA = 4,
    };
    virtual ~Tolva_GraphStoreNode() = default;
    virtual int GetNodeDataType() const { return DATA_TYPE_NONE; }
};

template <class T>
class Tolva_GraphStoreNode_Graph final : public Tolva_GraphStoreNode
{
public:
    static constexpr int kDataType = Tolva_Graph_DataType<T>::kValue;

    int GetNodeDataType() const override { return kDataType; }
    T GetDefaultValue() const { return Tolva_Graph<T>::GetZeroElement(); }
    Tolva_Graph<T>& GetGraph() { return m_xGraph; }
    Tolva_Graph<T> const& GetGraph() const { return m_xGraph; }

private:
    Tolva_Graph<T> m_xGraph;
};

class Tolva_Graph_Store
{
public:
    static constexpr unsigned int kuInitialCapacity = 256;

    Tolva_Graph_Store() : m_xTable(kuInitialCapacity) {}
    virtual ~Tolva_Graph_Store() { Reset(); }
    Tolva_Graph_Store(Tolva_Graph_Store const&) = delete;
    Tolva_Graph_Store& operator=(Tolva_Graph_Store const&) = delete;

    // Record: u32 count, then per curve its u32 name hash, u32 data type (1
    // to 4) and the curve's record. A hash already present keeps its first
    // curve. False (with a console line) when the record is cut short or
    // holds a data type outside 1 to 4 (whose length is unknown, so nothing
    // after it can be read); the curves read before stay.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    bool ReadFromRecord(Tolva_RecordReader& rxReader);
    // Writes every curve (baked, as game data holds them).
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // A node of that data type reading its curve from the record; null for a
    // type outside 1 to 4, when no memory is left or the curve is cut short.
    static Tolva_GraphStoreNode* CreateGraphNode(int iType, Tolva_RecordReader& rxReader);

    // Destroys every curve.
    void Reset();

    // Takes ownership of a node made elsewhere; false (node destroyed) when
    // the hash is present or the table cannot take it.
    bool AddNode(unsigned int uHash, Tolva_GraphStoreNode* pxNode);
    Tolva_GraphStoreNode* GetNode(unsigned int uHash) const { return m_xTable.Find(uHash); }
    // The node's data type; 0 when absent.
    int GetGraphDataType(unsigned int uHash) const;
    // The curve of that hash when it holds T values, else null.
    template <class T>
    Tolva_Graph<T>* GetGraph(unsigned int uHash) const
    {
        Tolva_GraphStoreNode* pxNode = GetNode(uHash);
        if (!pxNode || pxNode->GetNodeDataType() != Tolva_GraphStoreNode_Graph<T>::kDataType)
            return nullptr;
        return &static_cast<Tolva_GraphStoreNode_Graph<T>*>(pxNode)->GetGraph();
    }
    unsigned int GetNumGraphs() const { return m_xTable.GetNumEntries(); }

private:
    Tolva_HashTable<Tolva_GraphStoreNode> m_xTable;
};

extern template class Tolva_Graph<float>;
extern template class Tolva_Graph<Tolva_Vector_2>;
extern template class Tolva_Graph<Tolva_Vector_3>;
extern template class Tolva_Graph<Tolva_RGBA>;
