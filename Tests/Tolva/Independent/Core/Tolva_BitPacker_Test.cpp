/*
 * Checks a bit stream writer and its reader against each other and against separately built
 * expectations. Values enter Tolva_BitPacker most significant bit first, GetResult hands out the
 * bytes with their count, and Tolva_BitUnpacker reads them back. Fixed-width fields carry no
 * description of themselves, so a reader has to repeat the writer's widths and ranges in the same
 * order. Some tests let the packer own its buffer, others lend it one with guard bytes behind the
 * end to show where writing stops. The later tests cover the encodings on top: floats, guids,
 * quaternions and vectors.
 */
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace bitpacker_test
{
// Packs with pack(packer), reads back with unpack(unpacker) and answers what
// unpack answered; the bits written go to *pBits when asked for.
template <class Pack, class Unpack>
auto RoundTrip(Pack pack, Unpack unpack, unsigned int* pBits = nullptr)
{
    // Eight bytes hold 64 bits, enough for the callers here, whose largest value takes 32. The
    // packer stays in scope until unpack has answered, so the bytes behind data are still there
    // while they are read.
    Tolva_BitPacker packer(8);
    pack(packer);
    if (pBits)
        *pBits = packer.GetBitPosition();
    unsigned int bytes = 0;
    unsigned char const* data = packer.GetResult(bytes);
    Tolva_BitUnpacker unpacker(data, bytes);
    return unpack(unpacker);
}
} // namespace bitpacker_test

TEST(Tolva_BitPacker, FieldsAreMostSignificantBitFirstAndBackToBack)
{
    Tolva_BitPacker packer(16);
    packer.Pack(1, 1);
    packer.Pack(0, 1);
    packer.Pack(5, 3);
    unsigned int bytes = 0;
    unsigned char const* data = packer.GetResult(bytes);
    EXPECT_EQ(bytes, 1u);
    // The bits 1, 0 and 101 followed by three zero padding bits give 1010 1000, which is 0xA8;
    // five bits are reported as one whole byte.
    EXPECT_EQ(data[0], 0xA8);

    Tolva_BitPacker dropped(4);
    // 0x1FF has nine bits set; the ninth does not fit the width of 8 and must be dropped without
    // moving or altering anything else.
    dropped.Pack(0x1FF, 8);
    EXPECT_EQ(dropped.GetResult(bytes)[0], 0xFF);
    EXPECT_EQ(bytes, 1u);
}

TEST(Tolva_BitPacker, MixedWidthsRoundTripAcrossByteBoundaries)
{
    struct Field { unsigned int value, bits; };
    // The widths add up to 205 bits, so the result is (205 + 7) / 8 = 26 bytes and the reader ends
    // with 208 - 205 = 3 padding bits. The first two fields fill one byte, so the first 32-bit
    // field starts aligned, while later ones start in the middle of a byte.
    Field const fields[] = {
        { 1, 1 }, { 0x5A, 7 }, { 0xFFFFFFFF, 32 }, { 0, 3 }, { 0x12345, 17 }, { 0xDEADBEEF, 32 },
        { 3, 2 }, { 0x7FF, 11 }, { 0, 32 }, { 1, 31 }, { 0x80000000u, 32 }, { 6, 5 },
    };
    Tolva_BitPacker packer(64);
    unsigned int totalBits = 0;
    for (Field const& f : fields)
    {
        packer.Pack(f.value, f.bits);
        totalBits += f.bits;
    }
    unsigned int bytes;
    unsigned char const* data = packer.GetResult(bytes);
    EXPECT_EQ(bytes, (totalBits + 7) / 8);
    EXPECT_FALSE(packer.HasOverflowed());

    Tolva_BitUnpacker unpacker(data, bytes);
    for (Field const& f : fields)
    {
        // Shifting a 32-bit value by 32 is undefined in C++, so the full width needs its own mask.
        unsigned int const mask = f.bits == 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1;
        // Peek must not move the position, otherwise the Unpack of the same width that follows
        // would answer the next bits.
        EXPECT_EQ(unpacker.Peek(f.bits), f.value & mask);
        EXPECT_EQ(unpacker.Unpack(f.bits), f.value & mask) << f.bits;
    }
    EXPECT_EQ(unpacker.GetBitsRemaining(), bytes * 8 - totalBits);
}

TEST(Tolva_BitPacker, ReaderNeverReadsPastItsLength)
{
    // 0xF8 is 1111 1000: the first three bits read as 7 and the other five, 11000, as 0x18.
    unsigned char const data[1] = { 0xF8 };
    Tolva_BitUnpacker unpacker(data, 1);
    EXPECT_EQ(unpacker.Unpack(3), 7u);
    EXPECT_EQ(unpacker.GetBitsRemaining(), 5u);
    // Five bits are left and eight are asked for: the answer is 0, not the five bits that exist.
    EXPECT_EQ(unpacker.Peek(8), 0u);     // a look past the end is no overrun
    EXPECT_FALSE(unpacker.HasOverrun());
    EXPECT_EQ(unpacker.Unpack(5), 0x18u);
    EXPECT_FALSE(unpacker.HasOverrun()); // the data used exactly
    // A read of no bits at the very end succeeds, so callers with a computed width of 0 do not
    // trip the overrun flag.
    EXPECT_EQ(unpacker.Unpack(0), 0u);
    EXPECT_FALSE(unpacker.HasOverrun());
    EXPECT_EQ(unpacker.Unpack(1), 0u);
    EXPECT_EQ(unpacker.GetBitsRemaining(), 0u);
    EXPECT_TRUE(unpacker.HasOverrun());
    EXPECT_EQ(unpacker.Unpack(1), 0u);   // stays empty
    EXPECT_TRUE(unpacker.HasOverrun());
}

TEST(Tolva_BitPacker, WriterReportsOverflowAndNeverWritesPastTheBuffer)
{
    unsigned char buffer[8];
    std::memset(buffer, 0xCC, sizeof buffer);
    {
        // The packer is told of 4 bytes although the array has 8; the upper four are there to
        // catch stray writes. The inner scope ends the packer before the array is examined, so its
        // destructor is covered too.
        Tolva_BitPacker packer(buffer, 4);
        for (int i = 0; i < 3; ++i)
            packer.Pack(0xFFFFFFFF, 32);
        EXPECT_TRUE(packer.HasOverflowed());
        unsigned int bytes;
        packer.GetResult(bytes);
        // The count covers what was asked for, 3 * 32 bits = 12 bytes, not the 4 that were stored.
        // Code that sends the result must therefore ask HasOverflowed before it reads that many
        // bytes.
        EXPECT_EQ(bytes, 12u);
    }
    EXPECT_EQ(buffer[3], 0xFF);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(buffer[i], 0xCC) << i;

    // An owned buffer absorbs the overrun in its spare bytes, and Reset clears it.
    Tolva_BitPacker owned(2);
    // 24 bits need three bytes and the capacity is two. The third byte, 0xEF, lands in the spare
    // area and can be read back, yet the overflow is still reported.
    owned.Pack(0xABCDEF, 24);
    EXPECT_TRUE(owned.HasOverflowed());
    unsigned int bytes;
    EXPECT_EQ(owned.GetResult(bytes)[2], 0xEF);
    owned.Reset();
    EXPECT_EQ(owned.GetResult(bytes)[2], 0);
    EXPECT_EQ(bytes, 0u);
}

namespace bitpacker_test
{
// Fields of one width after a lead of 0-7 bits, written until well past the
// end of the buffer, against a bit-by-bit model of the stream.
struct EdgeRun
{
    std::vector<unsigned char> expected;   // the model's bytes (zero past the stream)
    std::vector<unsigned int> values;      // each field's value as written (high bits set)
};

// Steps a linear congruential generator, relying on unsigned wrap-around, and answers the state
// with its top and bottom bits forced on. The top bit lies outside fields narrower than 32, so
// Pack has to mask it off; the bottom bit keeps a field of any width from being zero, so a lost
// field shows. The forced bits are not fed back into the state.
unsigned int NextValue(unsigned int& state)
{
    state = state * 1664525u + 1013904223u;
    return state | 0x80000001u;
}

// Writes the same fields to the packer and to a plain vector of bits, then turns that vector into
// bytes. The model grows regardless of the packer's capacity, so it gives the bytes that an
// unlimited buffer would hold. Writing stops at the first field end at or after stopBits.
EdgeRun WriteEdgeRun(Tolva_BitPacker& packer, unsigned int lead, unsigned int width, unsigned int stopBits)
{
    EdgeRun run;
    std::vector<bool> bits;
    // Keeps the low n bits, highest first, as Pack is expected to; with n of 0 the loop adds
    // nothing.
    auto put = [&](unsigned int value, unsigned int n) {
        packer.Pack(value, n);
        for (unsigned int i = n; i-- > 0;)
            bits.push_back(((value >> i) & 1u) != 0);
    };
    // 0x55 is 0101 0101, so a lead of 3 writes 101. The lead shifts the fields that follow off the
    // byte boundary.
    put(0x55u, lead);
    // Leads stay below 8, so each pair of width and lead starts from its own seed and a failing
    // case repeats exactly.
    unsigned int state = width * 131u + lead;
    while (bits.size() < stopBits)
    {
        run.values.push_back(NextValue(state));
        put(run.values.back(), width);
    }
    // Rounds up to whole bytes and adds eight zero bytes.
    run.expected.assign((bits.size() + 7) / 8 + 8, 0);
    // Bit i belongs to byte i / 8, counted from its top: bit 0 sets 0x80 of byte 0 and bit 9 sets
    // 0x40 of byte 1.
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            run.expected[i / 8] |= static_cast<unsigned char>(0x80u >> (i % 8));
    return run;
}
} // namespace bitpacker_test

TEST(Tolva_BitPacker, FieldsMeetingTheBufferEndMatchTheBitByBitStream)
{
    using namespace bitpacker_test;
    constexpr unsigned char kGuard = 0xA5;
    // The capacities lie below, at and above 8 bytes, and the widths run from one bit to the full
    // 32, so fields meet the end of the buffer at many different offsets.
    for (unsigned int capacity : { 1u, 3u, 7u, 8u, 9u, 12u, 17u })
        for (unsigned int width : { 1u, 3u, 8u, 13u, 24u, 31u, 32u })
            for (unsigned int lead = 0; lead < 8; ++lead)
            {
                SCOPED_TRACE(testing::Message() << "capacity " << capacity << " width " << width << " lead " << lead);
                // Borrowed buffer: nothing at or past its capacity is touched.
                std::vector<unsigned char> buffer(capacity + 16, kGuard);
                // Declared outside the scope of the packer because the model is needed again after
                // the packer is gone, both for the buffer check and for the reading part.
                EdgeRun run;
                {
                    Tolva_BitPacker packer(buffer.data(), capacity);
                    // Stopping three bytes past the capacity guarantees the overflow for every
                    // combination.
                    run = WriteEdgeRun(packer, lead, width, (capacity + 3) * 8);
                    EXPECT_TRUE(packer.HasOverflowed());
                }
                // A field that crosses the end still has to leave its leading bits: with capacity
                // 1, lead 0 and width 13, byte 0 holds the first 8 bits of the field.
                for (unsigned int i = 0; i < capacity; ++i)
                    ASSERT_EQ(buffer[i], run.expected[i]) << "byte " << i;
                for (unsigned int i = capacity; i < buffer.size(); ++i)
                    ASSERT_EQ(buffer[i], kGuard) << "byte " << i;

                // Owned buffer: whole up to its spare bytes.
                Tolva_BitPacker owned(capacity);
                // The spare bytes count as writable here, so the run is made long enough to go
                // past them as well.
                EdgeRun const ownedRun = WriteEdgeRun(owned, lead, width, (capacity + Tolva_BitPacker::kSpareBytes + 3) * 8);
                unsigned int bytes = 0;
                unsigned char const* data = owned.GetResult(bytes);
                for (unsigned int i = 0; i < capacity + Tolva_BitPacker::kSpareBytes; ++i)
                    ASSERT_EQ(data[i], ownedRun.expected[i]) << "owned byte " << i;

                // Reading the borrowed bytes back (from a block of exactly their
                // size, so a read past it is caught): every whole field, then nothing.
                std::vector<unsigned char> const exact(run.expected.begin(), run.expected.begin() + capacity);
                Tolva_BitUnpacker unpacker(exact.data(), capacity);
                // The lead has to be taken off first so that the reader stands at the first field;
                // a lead of 3 answers 0x55 & 7 = 5.
                ASSERT_EQ(unpacker.Unpack(lead), lead ? 0x55u & ((1u << lead) - 1u) : 0u);
                unsigned int const mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
                size_t field = 0;
                while (unpacker.GetBitsRemaining() >= width)
                    ASSERT_EQ(unpacker.Unpack(width), run.values[field++] & mask) << "field " << field;
                // With capacity 3, lead 2 and width 13 there are 22 bits after the lead, so one
                // whole field is read and 9 bits are left over.
                EXPECT_EQ(field, (capacity * 8 - lead) / width);
                // Fewer than width bits remain here. The read answers 0 and also gives up the
                // leftover bits, so nothing can be read from the tail afterwards.
                EXPECT_EQ(unpacker.Unpack(width), 0u);
                EXPECT_EQ(unpacker.GetBitsRemaining(), 0u);
            }
}

TEST(Tolva_BitPacker, WideFieldsWriteTheBitsOfTheirTwoHalves)
{
    // PackWide against Pack of the high part then the low 32 bits, for
    // widths up to 57 (and one above, taken as 57) after leads of 0-7 bits,
    // into borrowed buffers whose end falls inside the fields.
    constexpr unsigned char kGuard = 0xA5;
    for (unsigned int capacity : { 2u, 9u, 16u, 40u })
        for (unsigned int width : { 0u, 1u, 9u, 32u, 33u, 45u, 57u, 60u })
            for (unsigned int lead = 0; lead < 8; ++lead)
            {
                SCOPED_TRACE(testing::Message() << "capacity " << capacity << " width " << width << " lead " << lead);
                std::vector<unsigned char> wide(capacity + 8, kGuard);
                std::vector<unsigned char> halves(capacity + 8, kGuard);
                Tolva_BitPacker wideWriter(wide.data(), capacity);
                Tolva_BitPacker halvesWriter(halves.data(), capacity);
                wideWriter.Pack(0x55u, lead);
                halvesWriter.Pack(0x55u, lead);
                // Mirrors the limit that PackWide applies: 60 counts as 57, written by the
                // reference as 25 high bits and 32 low ones.
                unsigned int const taken = width > 57 ? 57 : width;
                unsigned long long state = 0x9E3779B97F4A7C15ull * (width + 1) + lead;
                // This relies on the bit position still advancing after the buffer is full; if it
                // stopped at the capacity, the loop would not end.
                while (wideWriter.GetBitPosition() < capacity * 8 + 16)
                {
                    state = state * 6364136223846793005ull + 1442695040888963407ull;
                    wideWriter.PackWide(state, width);
                    // For a width of 45, bits 44 to 32 go first as a 13-bit field and the low 32
                    // follow. Pack drops what the shifted value has above those 13.
                    if (taken > 32)
                        halvesWriter.Pack(static_cast<unsigned int>(state >> 32), taken - 32);
                    halvesWriter.Pack(static_cast<unsigned int>(state), taken > 32 ? 32 : taken);
                    // A width of 0 leaves the position where it is, so one write is all that can
                    // be tested before leaving the loop.
                    if (width == 0)
                        break;
                }
                EXPECT_EQ(wideWriter.GetBitPosition(), halvesWriter.GetBitPosition());
                ASSERT_EQ(wide, halves);
                // Equal buffers alone would not prove this, since both writers could have run over
                // the end in the same way.
                for (unsigned int i = capacity; i < wide.size(); ++i)
                    ASSERT_EQ(wide[i], kGuard) << "byte " << i;
            }
}

TEST(Tolva_BitPacker, RunsWriteTheBitsOfTheirPieces)
{
    // PackRun against Pack of its bits 32 at a time from the top, for widths
    // up to 121 (and one above, taken as 121) after leads of 0-7 bits, into
    // borrowed buffers whose end falls inside the runs.
    constexpr unsigned char kGuard = 0xA5;
    for (unsigned int capacity : { 2u, 9u, 16u, 17u, 40u })
        for (unsigned int width : { 0u, 1u, 33u, 64u, 65u, 103u, 121u, 125u })
            for (unsigned int lead = 0; lead < 8; ++lead)
            {
                SCOPED_TRACE(testing::Message() << "capacity " << capacity << " width " << width << " lead " << lead);
                std::vector<unsigned char> run(capacity + 16, kGuard);
                std::vector<unsigned char> pieces(capacity + 16, kGuard);
                Tolva_BitPacker runWriter(run.data(), capacity);
                Tolva_BitPacker piecesWriter(pieces.data(), capacity);
                runWriter.Pack(0x55u, lead);
                piecesWriter.Pack(0x55u, lead);
                // Mirrors the limit of PackRun. 121 is 128 less the 7 bits by which a position can
                // be off its byte boundary.
                unsigned int const taken = width > 121 ? 121 : width;
                unsigned long long state = 0x9E3779B97F4A7C15ull * (width + 1) + lead;
                while (runWriter.GetBitPosition() < capacity * 8 + 16)
                {
                    state = state * 6364136223846793005ull + 1442695040888963407ull;
                    // The lower half is the upper one with some bits flipped, so the halves differ
                    // and exchanging them would change the output.
                    unsigned __int128 const value =
                        static_cast<unsigned __int128>(state) << 64 | (state ^ 0xFFFF0000FFFF0000ull);
                    runWriter.PackRun(value, width);
                    unsigned int left = taken;
                    // For 103 bits the shifts are 71, 39 and 7, which writes 96 bits from the top;
                    // the remaining 7 are the lowest bits of the value and go out after the loop.
                    // The test is > 32, so a width of 64 ends with a last piece of 32 instead of
                    // an empty one.
                    for (; left > 32; left -= 32)
                        piecesWriter.Pack(static_cast<unsigned int>(value >> (left - 32)), 32);
                    piecesWriter.Pack(static_cast<unsigned int>(value), left);
                    if (width == 0)
                        break;
                }
                EXPECT_EQ(runWriter.GetBitPosition(), piecesWriter.GetBitPosition());
                ASSERT_EQ(run, pieces);
                for (unsigned int i = capacity; i < run.size(); ++i)
                    ASSERT_EQ(run[i], kGuard) << "byte " << i;
            }
}

TEST(Tolva_BitPacker, PeekedRunsAreTheNextBitsAndSkipOnlyWhatRemains)
{
    // At every position of a 40-byte stream: a look is had with 16 bytes of
    // data from the position's byte, its top 121 bits are the next fields,
    // and moving past them reads on where field-by-field reading would.
    std::vector<unsigned char> data(40);
    // 37 is odd, so the 40 bytes all differ and a look that starts at the wrong byte is noticed.
    for (unsigned int i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 37u + 11u);
    unsigned int const bytes = static_cast<unsigned int>(data.size());
    // The end position itself, 320, is included: there is no byte left there and the look must be
    // refused.
    for (unsigned int position = 0; position <= bytes * 8; ++position)
    {
        SCOPED_TRACE(testing::Message() << "position " << position);
        Tolva_BitUnpacker peeker(data.data(), bytes);
        Tolva_BitUnpacker reader(data.data(), bytes);
        // Both readers are brought to the same position in steps of at most 32 bits, the widest
        // field Unpack is used for.
        for (unsigned int left = position; left > 0; left -= left > 32 ? 32 : left)
        {
            peeker.Unpack(left > 32 ? 32 : left);
            reader.Unpack(left > 32 ? 32 : left);
        }
        // A marker value that shows whether a refused PeekRun wrote to its output.
        unsigned __int128 bits = 7;
        bool const bPeeked = peeker.PeekRun(bits);
        // A look needs 16 bytes counted from the byte that holds the position. In 40 bytes the
        // last position with a look is 199, in byte 24, where exactly 121 bits remain; at 200 it
        // is refused although 120 bits are left.
        ASSERT_EQ(bPeeked, (position >> 3) + 16 <= bytes);
        if (!bPeeked)
        {
            EXPECT_EQ(bits, 7u) << "a refused look leaves the value";
            continue;
        }
        for (unsigned int field = 0; field < 4; ++field)
        {
            // Three fields of 32 and one of 25 make up the 121 bits that a look provides even when
            // the position is 7 bits into its byte.
            unsigned int const width = field < 3 ? 32 : 25;
            unsigned int const expected = reader.Unpack(width);
            // The next unread bit is the top bit of the 128, so a field is shifted down to be
            // compared and the value is then shifted up by its width.
            ASSERT_EQ(static_cast<unsigned int>(bits >> (128 - width)), expected) << "field " << field;
            bits <<= width;
        }
        // Asking for one bit more than remains is refused and must leave the position alone, so
        // the valid skip below starts from the same place.
        EXPECT_FALSE(peeker.SkipPeeked(peeker.GetBitsRemaining() + 1));
        EXPECT_EQ(peeker.GetBitPosition(), position);
        ASSERT_TRUE(peeker.SkipPeeked(121));
        EXPECT_EQ(peeker.GetBitPosition(), reader.GetBitPosition());
        EXPECT_EQ(peeker.GetBitsRemaining(), reader.GetBitsRemaining());
        EXPECT_EQ(peeker.Unpack(5), reader.Unpack(5));
    }
    // After an overrun there is nothing to look at.
    Tolva_BitUnpacker overrun(data.data(), bytes);
    // The stream still holds 320 bits; it is the width of 33, over the 32 a single read can
    // return, that puts the reader into its overrun state.
    overrun.Unpack(33);
    unsigned __int128 bits = 0;
    EXPECT_FALSE(overrun.PeekRun(bits));
}

TEST(Tolva_BitPacker, HeaderBytesReservedAndFilledLater)
{
    Tolva_BitPacker packer(8);
    // Moves the position over two bytes, so the next field starts at bit 16. SetByte addresses
    // bytes by index and leaves the position alone, which is why the result is 20 bits, or 3
    // bytes.
    packer.SkipBytes(2);
    packer.Pack(0xA, 4);
    packer.SetByte(0, 0x12);
    packer.SetByte(1, 0x34);
    unsigned char const* data = nullptr;
    unsigned int bytes = 0;
    packer.GetResult(&data, &bytes);
    ASSERT_EQ(bytes, 3u);
    EXPECT_EQ(data[0], 0x12);
    EXPECT_EQ(data[1], 0x34);
    EXPECT_EQ(data[2], 0xA0);
}

TEST(Tolva_BitPacker, ResetLeavesNoByteOfTheLastMessage)
{
    // Owned and borrowed buffers: a long message, a header byte set far
    // past the bit position and an overflowing run, then Reset: every
    // writable byte is zero again and a short message reads as written.
    std::vector<unsigned char> borrowed(24, 0xFF);
    Tolva_BitPacker owned(16);
    Tolva_BitPacker lent(borrowed.data(), 24);
    for (Tolva_BitPacker* packer : { &owned, &lent })
    {
        // 40 fields of 32 bits are 160 bytes, far beyond both buffers, so Reset has to cope with a
        // position larger than the storage.
        for (unsigned int i = 0; i < 40; ++i)
            packer->Pack(0xFFFFFFFFu, 32);
        packer->Reset();
        packer->Pack(0x3, 2);
        // Byte 12 is written while the position is only 2. A Reset that cleared just the bytes up
        // to the position would leave 0x77 behind.
        packer->SetByte(12, 0x77);
        packer->Reset();
        packer->PackWide(~0ull, 57);
        packer->Reset();
        packer->Pack(0x5, 3);
        unsigned int bytes = 0;
        unsigned char const* data = packer->GetResult(bytes);
        ASSERT_EQ(bytes, 1u);
        EXPECT_EQ(data[0], 0xA0);
        // The spare bytes exist for the owned buffer alone; for the lent one the 24 bytes given
        // are the limit.
        unsigned int const writable = packer == &owned ? 16 + Tolva_BitPacker::kSpareBytes : 24;
        for (unsigned int i = 1; i < writable; ++i)
            ASSERT_EQ(data[i], 0) << "byte " << i;
    }
}

TEST(Tolva_BitPacker, RangedFloatsQuantiseOverTheirRangeAnd32BitsAreExact)
{
    Tolva_BitPacker packer(16);
    // 0.5 of 255 steps is 127.5, which is rounded up to 128 and therefore reads back as 128 / 255,
    // about 0.502. The two ends of a range map to the first and last step and come back as they
    // were.
    packer.PackFloat(0.5f, 0.0f, 1.0f, 8);
    packer.PackFloat(-2.0f, -2.0f, 6.0f, 10);
    packer.PackFloat(6.0f, -2.0f, 6.0f, 10);
    // At 32 bits the range plays no part: the value lies far outside 0 to 1 and still returns
    // exactly.
    packer.PackFloat(-123.456f, 0.0f, 1.0f, 32);
    unsigned int bytes;
    unsigned char const* data = packer.GetResult(bytes);
    EXPECT_EQ(data[0], 128);

    Tolva_BitUnpacker unpacker(data, bytes);
    EXPECT_FLOAT_EQ(unpacker.UnpackFloat(0.0f, 1.0f, 8), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(unpacker.UnpackFloat(-2.0f, 6.0f, 10), -2.0f);
    EXPECT_FLOAT_EQ(unpacker.UnpackFloat(-2.0f, 6.0f, 10), 6.0f);
    EXPECT_EQ(unpacker.UnpackFloat(0.0f, 1.0f, 32), -123.456f);
}

TEST(Tolva_BitPacker, SelfSizingFloatClasses)
{
    {
        Tolva_BitPacker packer(8);
        packer.PackFloat(-3.25f);
        unsigned int bytes;
        unsigned char const* data = packer.GetResult(bytes);
        Tolva_BitUnpacker raw(data, bytes);
        EXPECT_EQ(packer.GetBitPosition(), 15u);
        // Two bits of class come first, here 1. The 13 bits after them hold the whole part 3, the
        // fraction 0.25 as 64 / 256, and the sign in the lowest bit.
        EXPECT_EQ(raw.Unpack(2), 1u);
        EXPECT_EQ(raw.Unpack(13), (3u << 9) | (64u << 1) | 1u);
    }
    struct Case { float in, out; unsigned int bits; };
    // The size grows with the magnitude: 13 bits below 1, 15 for 15.5, 18 for 511 and 23 for 1000.
    // Fractions too fine for the class are cut off, as 511.01 becomes 511, and magnitudes beyond
    // 65535 are held there.
    Case const cases[] = {
        { 0.0f, 0.0f, 13 }, { -0.0f, 0.0f, 13 }, { 0.5f, 0.5f, 13 }, { -0.75f, -0.75f, 13 },
        { 15.5f, 15.5f, 15 }, { 511.01f, 511.0f, 18 }, { 511.015625f, 511.015625f, 18 }, { 1000.0625f, 1000.0625f, 23 },
        { -70000.0f, -65535.0f, 23 }, { 70000.0f, 65535.0f, 23 }, { 0.00048828125f, 0.0f, 13 },
    };
    for (Case const& c : cases)
    {
        unsigned int bits = 0;
        float const value = bitpacker_test::RoundTrip([&](Tolva_BitPacker& packer) { packer.PackFloat(c.in); },
                                                      [](Tolva_BitUnpacker& unpacker) {
                                                          // Starts at a value that is none of the expected
                                                          // results, so an UnpackFloat that left its argument
                                                          // alone would fail.
                                                          float v = 1.0f;
                                                          unpacker.UnpackFloat(v);
                                                          return v;
                                                      },
                                                      &bits);
        EXPECT_EQ(bits, c.bits) << c.in;
        EXPECT_EQ(value, c.out) << c.in;
    }
}

TEST(Tolva_BitPacker, FixedPointFloats)
{
    struct Case { float in; unsigned int whole, fraction; bool sign; float out; unsigned int word; };
    // The word holds the whole part, then the fraction, then a sign bit if one was asked for. 5.75
    // with 4 and 2 bits is 5 * 8 + 3 * 2 = 46, and its negative is 47. 3.3 with 3 fraction bits is
    // cut from 2.4 eighths to 2, giving 3.25.
    Case const cases[] = {
        { 5.75f, 4, 2, true, 5.75f, (5u << 3) | (3u << 1) },
        { -5.75f, 4, 2, true, -5.75f, (5u << 3) | (3u << 1) | 1u },
        { 20.5f, 4, 1, false, 15.5f, (15u << 1) | 1u },      // whole saturates at 2^4 - 1
        { 3.3f, 2, 3, false, 3.25f, (3u << 3) | 2u },        // fraction truncated
    };
    for (Case const& c : cases)
    {
        unsigned int word = 0;
        Tolva_BitPacker::CalculateCompressedFloat(c.in, word, c.whole, c.fraction, c.sign);
        EXPECT_EQ(word, c.word) << c.in;
        unsigned int bits = 0;
        float const value = bitpacker_test::RoundTrip(
            [&](Tolva_BitPacker& packer) { packer.PackFloat(c.in, c.whole, c.fraction, c.sign); },
            [&](Tolva_BitUnpacker& unpacker) {
                float v = 0.0f;
                // The stream has exactly the bits of whole, fraction and sign, with no room for
                // the layout, so the reader must be given the same three settings.
                unpacker.UnpackFloat(v, c.whole, c.fraction, c.sign);
                return v;
            },
            &bits);
        EXPECT_EQ(bits, c.whole + c.fraction + (c.sign ? 1 : 0));
        EXPECT_EQ(value, c.out) << c.in;
    }
}

TEST(Tolva_BitPacker, GuidsTakeTheSmallestOfFourWidths)
{
    struct Case { unsigned int guid, bits, back; };
    // The pairs 3 and 4, 2047 and 2048 show where the next larger form takes over, and 262144,
    // which is 2^18, already needs the largest. That form returns 24 bits, so 0x1234567 comes back
    // as 0x234567 and larger guids do not survive the trip.
    Case const cases[] = {
        { 0, 4, 0 }, { 3, 4, 3 }, { 4, 14, 4 }, { 1000, 14, 1000 }, { 2047, 14, 2047 }, { 2048, 20, 2048 },
        { 200000, 20, 200000 }, { 262144, 26, 262144 }, { 10000000, 26, 10000000 }, { 0x1234567, 26, 0x234567 },
    };
    for (Case const& c : cases)
    {
        unsigned int bits = 0;
        unsigned int const back = bitpacker_test::RoundTrip([&](Tolva_BitPacker& packer) { packer.PackGuid(c.guid); },
                                                            [](Tolva_BitUnpacker& unpacker) { return unpacker.UnpackGuid(); },
                                                            &bits);
        EXPECT_EQ(bits, c.bits) << c.guid;
        EXPECT_EQ(back, c.back) << c.guid;
    }
}

#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>

TEST(Tolva_BitPacker, QuaternionSmallestThree)
{
    Tolva_Comp_Quat_Fast const identity(Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f));
    // Three 10-bit components sit at bits 22, 12 and 2, and the lowest two bits tell which
    // component was left out; 0 stands for w. Zero lies between steps 511 and 512 of the 0 to 1023
    // scale, hence the tolerances on x, y and z below.
    EXPECT_EQ(identity.GetPacked(), (511u << 22) | (511u << 12) | (511u << 2) | 0u);
    Tolva_Quat const back = identity.GetQuat();
    EXPECT_FLOAT_EQ(back.w, 1.0f);
    EXPECT_NEAR(back.x, 0.0f, 1e-3f);
    EXPECT_NEAR(back.y, 0.0f, 1e-3f);
    EXPECT_NEAR(back.z, 0.0f, 1e-3f);

    // Every selector, negative dropped components, and the wire round trip.
    Tolva_Quat const cases[] = {
        Tolva_Quat(0.9f, 0.1f, -0.3f, 0.2f), Tolva_Quat(0.1f, -0.95f, 0.2f, 0.1f),
        Tolva_Quat(0.3f, 0.2f, -0.9f, -0.1f), Tolva_Quat(-0.5f, 0.5f, 0.5f, -0.5f),
    };
    for (Tolva_Quat q : cases)
    {
        // The literals are only roughly unit length; the first has a squared length of 0.95. The
        // left-out component is rebuilt from the other three on the assumption of length 1, so the
        // input must be normalised first.
        float const length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        q = Tolva_Quat(q.x / length, q.y / length, q.z / length, q.w / length);
        unsigned int bits = 0;
        Tolva_Quat const r = bitpacker_test::RoundTrip([&](Tolva_BitPacker& packer) { packer.PackQuat(q); },
                                                       [](Tolva_BitUnpacker& unpacker) {
                                                           Tolva_Quat v;
                                                           unpacker.UnpackQuat(v);
                                                           return v;
                                                       },
                                                       &bits);
        ASSERT_EQ(bits, 32u);
        // Same rotation: equal up to sign.
        float const dot = q.x * r.x + q.y * r.y + q.z * r.z + q.w * r.w;
        // A quaternion and its negative describe the same rotation, and the stored form does not
        // keep the sign of the left-out component, so the sign of the dot product is ignored.
        EXPECT_NEAR(std::fabs(dot), 1.0f, 2e-5f);
    }

    // A quaternion that is not unit does not spill into the neighbouring field.
    Tolva_Comp_Quat_Fast const big(Tolva_Quat(2.0f, 1.9f, 0.0f, 0.0f));
    // x is the largest and is left out, selector 1. In a unit quaternion the other components
    // cannot exceed about 0.707, so 1.9 is held at the top step 1023 and does not carry into other
    // bits.
    EXPECT_EQ(big.GetPacked() & 3, 1u);
    EXPECT_EQ((big.GetPacked() >> 22) & 1023, 1023u);
}

TEST(Tolva_BitPacker, VectorsQuantisePerAxisAndUnitVectorsKeepDirection)
{
    Tolva_BitPacker packer(32);
    packer.PackVector3(Tolva_Vector_3(1.0f, -2.0f, 0.5f), Tolva_Vector_3(0.0f, -4.0f, 0.0f), Tolva_Vector_3(2.0f, 0.0f, 1.0f), 8, 10, 12);
    packer.PackUnitVector3(Tolva_Vector_3(0.6f, -0.8f, 0.0f), 21);
    packer.PackUnitVector3(Tolva_Vector_3(0.0f, 0.6f, 0.8f), 21);
    EXPECT_EQ(packer.GetBitPosition(), 8u + 10u + 12u + 21u + 21u);
    unsigned int bytes;
    unsigned char const* data = packer.GetResult(bytes);

    Tolva_BitUnpacker unpacker(data, bytes);
    Tolva_Vector_3 v;
    unpacker.UnpackVector3(v, Tolva_Vector_3(0.0f, -4.0f, 0.0f), Tolva_Vector_3(2.0f, 0.0f, 1.0f), 8, 10, 12);
    // Each tolerance is one quantisation step of its axis: the range divided by 2^bits - 1.
    EXPECT_NEAR(v.x, 1.0f, 2.0f / 255);
    EXPECT_NEAR(v.y, -2.0f, 4.0f / 1023);
    EXPECT_NEAR(v.z, 0.5f, 1.0f / 4095);
    unpacker.UnpackUnitVector3(v, 21);
    EXPECT_NEAR(v.x, 0.6f, 1e-3f);
    EXPECT_NEAR(v.y, -0.8f, 2e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    unpacker.UnpackUnitVector3(v, 21);
    EXPECT_NEAR(v.y, 0.6f, 2e-3f);
    EXPECT_NEAR(v.z, 0.8f, 1e-3f);
}
