/*
 * Checks how the class factory writes polymorphic objects to a chunk stream and makes them again,
 * then how enum wrappers and modification records pass through the same streams. An object travels
 * as a form word, a class hash and, in form 2, a byte length, followed by what the object writes
 * itself. The factory looks the hash up among the functors registered during static
 * initialisation, creates the object and lets it read its own record. Several tests put a marker
 * word after a record to prove that the stream ends up in step.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"
#include "Tolva/Independent/Core/Tolva_ModificationInfo.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tolva_classfactory_stream_test
{

constexpr unsigned int kGaugeHash = 0x51A70001;
constexpr unsigned int kDialHash = 0x51A70002;

// A record with a version word: version 1 holds the value, version 2 adds a
// scale.
struct Gauge
{
    // The factory returns a Dial through a Gauge pointer and the tests delete it that way, so the
    // destructor has to be virtual.
    virtual ~Gauge() = default;
    virtual unsigned int GetClassHash() const { return kGaugeHash; }
    virtual bool WriteToChunkStream(Tolva_Chunk_Stream& stream) const
    {
        stream << 2u << iValue << fScale;
        return true;
    }
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& stream)
    {
        unsigned int version = 0;
        stream >> version;
        // Checked before any field is read. Because version starts at 0, a read that stores
        // nothing is refused here too.
        if (version < 1 || version > 2)
            return false;
        stream >> iValue;
        // Version 1 carries no scale, so the default is put back even if this object held another
        // value before.
        fScale = 1.0f;
        if (version >= 2)
            stream >> fScale;
        return true;
    }
    int iValue = 0;
    float fScale = 1.0f;
};

// Adds no data, so in the stream a Dial differs from a Gauge by its hash alone.
struct Dial : Gauge
{
    unsigned int GetClassHash() const override { return kDialHash; }
};

Tolva_AbstractClassFactory<Gauge>& GaugeFactory()
{
    // Built on the first call, so the registrations below can use it during static initialisation.
    static Tolva_AbstractClassFactory<Gauge> ls_xFactory;
    return ls_xFactory;
}
Tolva_AbstractClassFactory_CreationFunctor<Gauge> s_xGauge(GaugeFactory(), kGaugeHash);
Tolva_AbstractClassFactory_CreationFunctor<Dial, Gauge> s_xDial(GaugeFactory(), kDialHash);

using tolva_test::Words;

TEST(Tolva_ClassFactory_Stream, ObjectRoundTripsWithItsClassAndLength)
{
    Dial dial;
    dial.iValue = -42;
    dial.fScale = 2.5f;
    Tolva_Chunk_Memory_Stream out(256u);
    ASSERT_TRUE(Tolva_ClassFactory_Base::WriteToChunkStream_Internal<Gauge>(out, &dial));
    out << 0xC0FFEEu;   // whatever follows must stay in step
    unsigned int const written = out.GetPosition();

    // form 2, class hash, length 12, then version 2, value, scale
    ASSERT_EQ(written, 4u * 7);
    // Six words of record plus the marker. The length of 12 counts version, value and scale, and
    // leaves out the form, the hash and itself.
    unsigned int words[7];
    std::memcpy(words, out.GetBuffer(), sizeof words);
    EXPECT_EQ(words[0], 2u);
    EXPECT_EQ(words[1], kDialHash);
    EXPECT_EQ(words[2], 12u);

    Tolva_Chunk_Memory_Stream in(static_cast<void const*>(out.GetBuffer()), written);
    Gauge* read = nullptr;
    ASSERT_TRUE(GaugeFactory().CreateFromChunkStream(in, read));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetClassHash(), kDialHash);
    EXPECT_EQ(read->iValue, -42);
    EXPECT_EQ(read->fScale, 2.5f);
    // The caller owns the created object.
    delete read;
    unsigned int tail = 0;
    in >> tail;
    EXPECT_EQ(tail, 0xC0FFEEu);
}

TEST(Tolva_ClassFactory_Stream, AbsentObjectIsFormAndZero)
{
    Tolva_Chunk_Memory_Stream out(64u);
    EXPECT_TRUE(Tolva_ClassFactory_Base::WriteToChunkStream_Internal<Gauge>(out, nullptr));
    // Two words: no length follows the zero hash. Writing null counts as success, although reading
    // it back answers false.
    ASSERT_EQ(out.GetPosition(), 8u);
    Tolva_Chunk_Memory_Stream in(static_cast<void const*>(out.GetBuffer()), 8u);
    // A dummy that is not dereferenced; starting from non-null, the null check below proves that
    // the factory cleared the pointer.
    Gauge* read = reinterpret_cast<Gauge*>(0x10);
    EXPECT_FALSE(GaugeFactory().CreateFromChunkStream(in, read));
    EXPECT_EQ(read, nullptr);
}

TEST(Tolva_ClassFactory_Stream, ReadsTheOlderRecordForm)
{
    // Form 1: no length word; the object's own record is version 1.
    std::vector<unsigned char> const bytes = Words({1u, kGaugeHash, 1u, 77u});
    Tolva_Chunk_Memory_Stream in(static_cast<void const*>(bytes.data()), unsigned(bytes.size()));
    Gauge* read = nullptr;
    ASSERT_TRUE(GaugeFactory().CreateFromChunkStream(in, read));
    EXPECT_EQ(read->GetClassHash(), kGaugeHash);
    EXPECT_EQ(read->iValue, 77);
    // The record ends after the value, so the scale comes from the default that the version 1 path
    // sets.
    EXPECT_EQ(read->fScale, 1.0f);
    delete read;
}

TEST(Tolva_ClassFactory_Stream, UnknownClassesAndFormsAreSteppedOverOrRefused)
{
    // An unregistered class in form 2 is skipped by its length.
    std::vector<unsigned char> const unknown = Words({2u, 0xDEADu, 8u, 1u, 2u, 0xAABBu});
    Tolva_Chunk_Memory_Stream in(static_cast<void const*>(unknown.data()), unsigned(unknown.size()));
    Gauge* read = nullptr;
    EXPECT_FALSE(GaugeFactory().CreateFromChunkStream(in, read));
    EXPECT_EQ(read, nullptr);
    // Form, hash and length take 12 bytes and the skipped body 8, so reading goes on at offset 20.
    unsigned int next = 0;
    in >> next;
    EXPECT_EQ(next, 0xAABBu);

    // Form 3 is newer than this reader: refused without reading on.
    std::vector<unsigned char> const newer = Words({3u, kGaugeHash, 4u, 1u});
    Tolva_Chunk_Memory_Stream newerIn(static_cast<void const*>(newer.data()), unsigned(newer.size()));
    EXPECT_FALSE(GaugeFactory().CreateFromChunkStream(newerIn, read));
    // Just the form word was consumed, since the layout behind an unknown form cannot be relied
    // on.
    EXPECT_EQ(newerIn.GetPosition(), 4u);

    // Truncated: no crash, no object.
    std::vector<unsigned char> const cut = Words({2u, kGaugeHash});
    Tolva_Chunk_Memory_Stream cutIn(static_cast<void const*>(cut.data()), unsigned(cut.size()));
    // The data ends where the length word would be.
    EXPECT_FALSE(GaugeFactory().CreateFromChunkStream(cutIn, read));
    EXPECT_EQ(read, nullptr);
}

TEST(Tolva_ClassFactory_Stream, ALongerRecordIsReadAndItsTailSkipped)
{
    // A form-2 record with 4 bytes this reader does not know about.
    std::vector<unsigned char> const bytes = Words({2u, kGaugeHash, 12u, 1u, 5u, 0x1234u, 0x5678u});
    Tolva_Chunk_Memory_Stream in(static_cast<void const*>(bytes.data()), unsigned(bytes.size()));
    Gauge* read = nullptr;
    ASSERT_TRUE(GaugeFactory().CreateFromChunkStream(in, read));
    // The version 1 record uses 8 of the 12 bytes. The factory moves on by the length and not by
    // what the object read, so 0x1234 is passed over.
    EXPECT_EQ(read->iValue, 5);
    delete read;
    unsigned int next = 0;
    in >> next;
    EXPECT_EQ(next, 0x5678u);
}

// ---------------------------------------------------------------------------

TEST(Tolva_Enum_Wrapper, RoundTripsValueAndType)
{
    Tolva_Chunk_Memory_Stream out(64u);
    Tolva_Enum_Wrapper const written{-3, 0xFEEDBEEFu};
    out << written;
    // One 4-byte word for the value and one for its type.
    ASSERT_EQ(out.GetPosition(), 8u);
    Tolva_Chunk_Memory_Stream in(static_cast<void const*>(out.GetBuffer()), 8u);
    Tolva_Enum_Wrapper read;
    in >> read;
    EXPECT_EQ(read.iValue, -3);
    EXPECT_EQ(read.uEnumType, 0xFEEDBEEFu);
}

TEST(Tolva_ModificationInfo, BlankRecordAndFullRecordAreStepped)
{
    Tolva_Chunk_Memory_Stream out(256u);
    Tolva_ModificationInfo::WriteBlankDataToChunkStream(out);
    // The full record, laid out by hand: a leading 1, two texts and four words. The marker after
    // it shows where the skip has to stop.
    out << 1u;
    out << "author";
    out << "a rather longer comment than the scratch buffer holds, sixty-four bytes or more";
    for (unsigned int i = 0; i < 4; ++i)
        out << i;
    out << 0xE11Du;
    unsigned int const size = out.GetPosition();

    Tolva_Chunk_Memory_Stream in(static_cast<void const*>(out.GetBuffer()), size);
    EXPECT_TRUE(Tolva_ModificationInfo::SkipInChunkStream(in));
    EXPECT_EQ(in.GetPosition(), 4u);
    EXPECT_TRUE(Tolva_ModificationInfo::SkipInChunkStream(in));
    unsigned int next = 0;
    in >> next;
    EXPECT_EQ(next, 0xE11Du);

    // A record cut short is reported, not read past.
    Tolva_Chunk_Memory_Stream cut(static_cast<void const*>(out.GetBuffer()), 12u);
    // 12 bytes hold the 4-byte blank record and the first 8 bytes of the full one, so the first
    // skip succeeds and the second runs out of data.
    EXPECT_TRUE(Tolva_ModificationInfo::SkipInChunkStream(cut));
    EXPECT_FALSE(Tolva_ModificationInfo::SkipInChunkStream(cut));
}

}  // namespace tolva_classfactory_stream_test
