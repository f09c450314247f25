/*
 * Checks a byte buffer with separate read and write positions, and a bitfield stored in whole
 * bytes. The buffer either takes its memory from an allocator or wraps memory of the caller, which
 * it must not free. Two small allocators, one that refuses and one that counts, show what the
 * buffer does without memory and that it returns what it took. The tests fill buffers to the exact
 * byte, since the limits differ between Write and Printf.
 */
#include "Tolva/Independent/Collections/Tolva_Bitfield.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolva_databuffer_test
{

struct RefusingAllocator : Tolva_Allocator
{
    void* Allocate(unsigned int) override { return nullptr; }
};

struct CountingAllocator : Tolva_Allocator
{
    int iLive = 0;
    void* Allocate(unsigned int size) override
    {
        ++iLive;
        return Tolva_Allocator::Allocate(size);
    }
    void Deallocate(void* block) override
    {
        --iLive;
        Tolva_Allocator::Deallocate(block);
    }
};

TEST(Tolva_Data_Buffer, WriteFillsExactlyToCapacity)
{
    Tolva_Data_Buffer buffer(8, Tolva_Allocator::DefaultAllocator());
    // Write stores the characters without a terminator, so eight fit into 8 bytes.
    EXPECT_TRUE(buffer.Write("abcdefgh"));
    EXPECT_FALSE(buffer.Write("i"));
    EXPECT_EQ(buffer.GetNumBytesWritten(), 8u);
    EXPECT_EQ(std::memcmp(buffer.GetStart(), "abcdefgh", 8), 0);
}

TEST(Tolva_Data_Buffer, PrintfNeedsRoomForMoreThanItsResult)
{
    Tolva_Data_Buffer buffer(8, Tolva_Allocator::DefaultAllocator());
    // Formatted text needs a spare byte for the terminating zero, so 8 characters would need 9
    // bytes. The failed call must not move the write position.
    EXPECT_FALSE(buffer.Printf("%s", "12345678"));   // 8 characters into 8 bytes of room
    EXPECT_EQ(buffer.GetNumBytesWritten(), 0u);
    EXPECT_TRUE(buffer.Printf("%d-%s", 42, "ab"));
    EXPECT_EQ(buffer.GetNumBytesWritten(), 5u);
    // "42-ab" took 5 of the 8 bytes. Three characters do not fit the 3 left, but two do, which
    // makes 7 written.
    EXPECT_FALSE(buffer.Printf("%s", "xyz"));        // 3 into 3
    EXPECT_TRUE(buffer.Printf("%s", "xy"));
    EXPECT_EQ(std::memcmp(buffer.GetStart(), "42-abxy", 7), 0);
}

TEST(Tolva_Data_Buffer, ResetReadRereadsAndResetEmpties)
{
    Tolva_Data_Buffer buffer(16, Tolva_Allocator::DefaultAllocator());
    ASSERT_TRUE(buffer.Write("hello"));
    char out[6] = {};
    ASSERT_TRUE(buffer.Read(out, 5));
    EXPECT_FALSE(buffer.Read(out, 1));   // nothing unread
    // Moves only the read position back; the written bytes stay. Reset below drops them as well,
    // and the full 16 bytes are free again.
    buffer.ResetRead();
    std::memset(out, 0, sizeof out);
    ASSERT_TRUE(buffer.Read(out, 5));
    EXPECT_STREQ(out, "hello");
    buffer.Reset();
    EXPECT_EQ(buffer.GetNumBytesWritten(), 0u);
    EXPECT_EQ(buffer.GetNumBytesUnread(), 0u);
    EXPECT_EQ(buffer.GetRoomLeft(), 16u);
}

TEST(Tolva_Data_Buffer, WrapsCallerMemory)
{
    char memory[16] = "abcd";
    {
        // The last argument says how many bytes already count as written: those 4 can be read at
        // once, and the next write goes behind them.
        Tolva_Data_Buffer buffer(memory, 16, 4);
        EXPECT_EQ(buffer.GetNumBytesUnread(), 4u);
        EXPECT_TRUE(buffer.Write("ef"));
        EXPECT_EQ(std::memcmp(memory, "abcdef", 6), 0);
        // Discarding a partial record by moving the write position back.
        EXPECT_TRUE(buffer.SetWritePointer(buffer.GetStart() + 4));
        // One past the end is outside the buffer, so the write position is refused.
        EXPECT_FALSE(buffer.SetWritePointer(buffer.GetEnd() + 1));
    }
    EXPECT_EQ(memory[0], 'a');   // not owned, not freed

    char const readOnly[8] = "fixed";
    // Const memory makes the buffer read-only: writes fail although 3 bytes are free, while
    // reading still works.
    Tolva_Data_Buffer buffer(readOnly, 8, 5);
    EXPECT_TRUE(buffer.IsReadOnly());
    EXPECT_FALSE(buffer.Write("x"));
    EXPECT_FALSE(buffer.Printf("%d", 1));
    char out[5];
    EXPECT_TRUE(buffer.Read(out, 5));
}

TEST(Tolva_Data_Buffer, OwnsItsMemoryAndSurvivesNone)
{
    CountingAllocator counting;
    {
        Tolva_Data_Buffer buffer(32, counting);
        EXPECT_EQ(counting.iLive, 1);
    }
    EXPECT_EQ(counting.iLive, 0);

    RefusingAllocator refusing;
    // The allocation fails, so the buffer has no memory even though 32 bytes were asked for.
    Tolva_Data_Buffer empty(32, refusing);
    EXPECT_EQ(empty.GetStart(), nullptr);
    EXPECT_FALSE(empty.Write("a"));
    EXPECT_FALSE(empty.Printf("a"));
    EXPECT_FALSE(empty.Write(""));   // every write fails, even an empty one
}

// ---------------------------------------------------------------------------

TEST(Tolva_Bitfield, SizesRoundUpToWholeBytes)
{
    struct Case
    {
        unsigned int uBits;
        unsigned int uBytes;
    };
    for (Case const c : {Case{0, 0}, Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{64, 8}})
    {
        Tolva_Bitfield bits(c.uBits);
        EXPECT_EQ(bits.GetSizeInBytes(), c.uBytes) << c.uBits << " bits";
    }
}

TEST(Tolva_Bitfield, BitsLiveInByteNOverEightAndCopiesAreDeep)
{
    // 20 bits take 3 bytes, which hold bits 0 to 23, so 24 is the first one without a byte.
    Tolva_Bitfield bits(20);
    bits.Zero();
    bits.Set(0);
    bits.Set(9);
    bits.Set(19);
    bits.Set(24);   // past the end: ignored
    EXPECT_EQ(bits.GetBytes()[0], 0x01);
    // Bit n is bit n % 8 of byte n / 8, counted from the lowest: 9 is bit 1 of byte 1 (0x02), and
    // 19 is bit 3 of byte 2 (0x08).
    EXPECT_EQ(bits.GetBytes()[1], 0x02);
    EXPECT_EQ(bits.GetBytes()[2], 0x08);
    EXPECT_FALSE(bits.IsSet(24));

    Tolva_Bitfield copy(bits);
    // Changing the source after the copy shows that the two do not share bytes.
    bits.Reset(9);
    EXPECT_TRUE(copy.IsSet(9));
    EXPECT_FALSE(bits.IsSet(9));
    Tolva_Bitfield& same = copy;
    copy = same;   // self-assignment keeps the bits
    EXPECT_TRUE(copy.IsSet(19));
    Tolva_Bitfield assigned;
    assigned = bits;
    EXPECT_TRUE(assigned.IsSet(19));
    // Clear gives up the bytes themselves and leaves a size of 0, while Zero only clears the bits.
    assigned.Clear();
    EXPECT_EQ(assigned.GetSizeInBytes(), 0u);
    assigned.Zero();   // nothing to clear
}

}  // namespace tolva_databuffer_test
