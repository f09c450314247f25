// Record readers on bare streams (outside any chunk): the stream's own end
// bounds what a stored count may ask for.
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ChunkBuffer_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Spline.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Tolva_RecordReader_Test_Local
{
// Each record below is built from 32-bit words, so a record of five words is only 20 bytes long.
typedef std::vector<unsigned char> Bytes;

using tolva_test::Words;

// The payload is a single word, so the held case exercises the factory's length check rather than
// anything in the object's own reader.
struct Held
{
    virtual ~Held() = default;
    virtual unsigned int GetClassHash() const { return 0x4E1D0001u; }
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        return xIn.Read(m_uValue);
    }
    unsigned int m_uValue = 0;
};
Tolva_AbstractClassFactory<Held>& HeldFactory()
{
    // A function-local static is built on first use, so the registration below finds a live
    // factory during static initialisation.
    static Tolva_AbstractClassFactory<Held> ls_xFactory;
    return ls_xFactory;
}
Tolva_AbstractClassFactory_CreationFunctor<Held> const s_xHeld(HeldFactory(), 0x4E1D0001u);

bool ReadBlueprints(Tolva_Chunk_Stream& rxStream) { return Tolva_Blueprint_System::ReadFromChunkStream(rxStream, false); }
bool ReadSpline(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Spline<Tolva_Vector_3> xSpline;
    return xSpline.ReadFromChunkStream(rxStream);
}
bool ReadHeld(Tolva_Chunk_Stream& rxStream)
{
    // Starts as null because the delete below runs whether or not an object was made.
    Held* pxHeld = nullptr;
    bool const bRead = HeldFactory().CreateFromChunkStream(rxStream, pxHeld);
    bool const bMade = pxHeld != nullptr;
    delete pxHeld;
    // True if the read claims success or leaves an object behind, so the caller's EXPECT_FALSE
    // demands both a failure and a null pointer.
    return bRead || bMade;
}
} // namespace Tolva_RecordReader_Test_Local

TEST(Tolva_RecordReader, BareStreamsBoundStoredCountsByTheirData)
{
    using namespace Tolva_RecordReader_Test_Local;
    struct Case
    {
        char const* szWhat;
        bool (*pfnRead)(Tolva_Chunk_Stream&);
        Bytes xRecord;
        char const* szMessage;
    };
    Case const axCases[] = {
        // Version 3, one type claiming 0x7FFFFFF0 blueprints: a bucket table of gigabytes.
        {"blueprint type", &ReadBlueprints, Words({3u, 1u, 0x1234u, 0x7FFFFFF0u, 1u}), "more than its record holds"},
        {"blueprint types", &ReadBlueprints, Words({3u, 0x7FFFFFF0u, 0x1234u, 1u}), "Blueprints"},
        {"spline points", &ReadSpline, Words({1u, 0x7FFFFFF0u, 0u, 0u}), "too long (2147483632 points)"},
        {"class-factory length", &ReadHeld, Words({2u, 0x4E1D0001u, 0x7FFFFFF0u, 7u}), "claims 2147483632 bytes"},
    };
    // The loop uses EXPECT rather than ASSERT, so a failed case does not return early and Shutdown
    // still runs.
    Tolva_Blueprint_System::Initialise();
    for (Case const& c : axCases)
    {
        testing::internal::CaptureStdout();
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(c.xRecord.data()), static_cast<unsigned int>(c.xRecord.size()));
        EXPECT_FALSE(c.pfnRead(xIn)) << c.szWhat;
        EXPECT_LE(xIn.GetPosition(), c.xRecord.size()) << c.szWhat;
        std::string const szOutput = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, szOutput.find(c.szMessage)) << c.szWhat << ": " << szOutput;
        // Checked after each case: a refused record must leave nothing registered under the type
        // it named.
        EXPECT_EQ(0u, Tolva_Blueprint_System::GetNumBlueprintsInType(0x1234u)) << c.szWhat;
    }
    Tolva_Blueprint_System::Shutdown();

    // The same bound holds on a caller's buffer.
    Bytes const xWords = Words({1u, 2u, 3u});
    char const* pcCursor = reinterpret_cast<char const*>(xWords.data());
    // The vector holds 12 bytes but the stream is told 8, so the bound must come from the size
    // given. Two elements of 4 bytes fit exactly; three need 12 and are refused, although the
    // memory is there.
    Tolva_Chunk_ChunkBuffer_Stream xBuffer(pcCursor, 8);
    Tolva_RecordReader xFromBuffer(xBuffer);
    EXPECT_TRUE(xFromBuffer.HasRoomFor(2, 4));
    EXPECT_FALSE(xFromBuffer.HasRoomFor(3, 4));
    EXPECT_EQ(8u, xFromBuffer.GetRemaining());
}
