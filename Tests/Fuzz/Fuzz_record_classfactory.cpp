// Class-factory records: a run of stored factory objects read from a bare
// stream and framed in a chunk. The harness registers the kinds of object
// game data holds: one holding a value curve and a variant, one holding a
// spline, and one with a plain versioned record.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"

namespace Tolva_Fuzz_RecordClassFactory
{
constexpr unsigned int kuCurveHolderHash = 0xF0220001u;
constexpr unsigned int kuSplineHolderHash = 0xF0220002u;
constexpr unsigned int kuPlainHash = 0xF0220003u;

struct FuzzObject
{
    virtual ~FuzzObject() = default;
    virtual unsigned int GetClassHash() const { return kuPlainHash; }
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uVersion = 0;
        return xIn.Read(uVersion) && xIn.Read(m_iValue) && uVersion == 1;
    }
    virtual bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
    {
        rxStream << 1u << m_iValue;
        return true;
    }
    int m_iValue = 0;
};

struct FuzzCurveHolder : FuzzObject
{
    unsigned int GetClassHash() const override { return kuCurveHolderHash; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        bool const bCurve = m_xCurve.ReadFromChunkStream(rxStream);
        bool const bValue = bCurve && m_xValue.ReadFromChunkStream(rxStream);
        m_xCurve.GetValueAtTime(0.5f);
        return bValue;
    }
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        m_xCurve.WriteToChunkStream(rxStream, false, false);
        m_xValue.WriteToChunkStream(rxStream);
        return true;
    }
    Tolva_Graph<float> m_xCurve;
    Tolva_Any_Type m_xValue;
};

struct FuzzSplineHolder : FuzzObject
{
    unsigned int GetClassHash() const override { return kuSplineHolderHash; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override { return m_xSpline.ReadFromChunkStream(rxStream); }
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        m_xSpline.WriteToChunkStream(rxStream);
        return true;
    }
    Tolva_Oriented_Spline m_xSpline;
};

Tolva_AbstractClassFactory<FuzzObject>& Factory()
{
    static Tolva_AbstractClassFactory<FuzzObject> ls_xFactory;
    return ls_xFactory;
}
Tolva_AbstractClassFactory_CreationFunctor<FuzzObject> const s_xPlain(Factory(), kuPlainHash);
Tolva_AbstractClassFactory_CreationFunctor<FuzzCurveHolder, FuzzObject> const s_xCurveHolder(Factory(), kuCurveHolderHash);
Tolva_AbstractClassFactory_CreationFunctor<FuzzSplineHolder, FuzzObject> const s_xSplineHolder(Factory(), kuSplineHolderHash);

bool Read(Tolva_Chunk_Stream& rxStream)
{
    bool bAll = true;
    // A run of objects, as a list of factory objects is stored; a record
    // that fails ends the run.
    for (int i = 0; i < 16; ++i)
    {
        FuzzObject* pxObject = nullptr;
        unsigned int const uBefore = rxStream.GetPosition();
        bool const bRead = Factory().CreateFromChunkStream(rxStream, pxObject);
        delete pxObject;
        bAll = bAll && bRead;
        if (!bRead || rxStream.GetPosition() == uBefore)
            break;
    }
    return bAll;
}
} // namespace Tolva_Fuzz_RecordClassFactory

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_RecordClassFactory::Read);
    return 0;
}
