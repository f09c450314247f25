/*
 * Exercises the analytics batch buffers and the two writers that fill them. Text gathers in the
 * write buffer, a flip hands it to the send buffer, and a lock word holds off the next flip until
 * the transport thread has unlocked. The UBJSON and JSON writers both work on the write buffer of
 * a Tolva_Recon_DoubleBuffer, so their tests read that buffer back and compare its bytes. Loops
 * over the buffer size run one event through buffers too small and large enough, to pin down what
 * a failed write may leave behind.
 */
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_DoubleBuffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Writer_JSON.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Writer_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"
#include "Tests/Support/Tolva_TestPython.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace tolva_recon_writers_test
{
// Takes the length from the byte count, not from a terminator, so a NUL that a writer put in the
// buffer takes part in the comparisons.
std::string Text(Tolva_Data_Buffer const& rxBuffer)
{
    return std::string(rxBuffer.GetStart(), rxBuffer.GetNumBytesWritten());
}

// Global because the callbacks take no argument; a test that counts with them has to zero them
// first.
int s_iFlips = 0;
int s_iUnlocks = 0;
void CountFlip() { ++s_iFlips; }
void CountUnlock() { ++s_iUnlocks; }

// A flip hands the open batch over and locks it; a second flip before the
// unlock is refused and leaves the open batch alone; only the transport
// thread locks and unlocks, and only a successful unlock frees the next flip.
TEST(Tolva_Recon_DoubleBuffer, FlipLockAndUnlock)
{
    s_iFlips = s_iUnlocks = 0;
    Tolva_Recon_DoubleBuffer xBuffers(64, CountFlip, CountUnlock);
    using B = Tolva_Recon_DoubleBuffer;
    // No flip has happened yet, so there is no batch to lock.
    EXPECT_FALSE(xBuffers.LockBuffers());
    ASSERT_TRUE(xBuffers.GetBuffer(B::BUFFER_WRITE).Write("first"));
    ASSERT_TRUE(xBuffers.FlipBuffers());
    EXPECT_EQ(Text(xBuffers.GetBuffer(B::BUFFER_SEND)), "first");
    EXPECT_EQ(xBuffers.GetBuffer(B::BUFFER_WRITE).GetNumBytesWritten(), 0u);
    EXPECT_EQ(s_iFlips, 1);

    ASSERT_TRUE(xBuffers.GetBuffer(B::BUFFER_WRITE).Write("second"));
    // "first" is still held for sending, and a swap now would put the open batch in its place. A
    // refused flip must not run the callback either, so the count stays at 1.
    EXPECT_FALSE(xBuffers.FlipBuffers());
    EXPECT_EQ(Text(xBuffers.GetBuffer(B::BUFFER_WRITE)), "second");
    EXPECT_EQ(Text(xBuffers.GetBuffer(B::BUFFER_SEND)), "first");
    EXPECT_EQ(s_iFlips, 1);

    // Another thread is not the transport: nothing happens.
    bool bOtherLock = true, bOtherUnlock = true;
    // Both flags start as true, so only a refusal seen by the thread can turn them false. The join
    // has to come before the checks because the lambda writes the flags by reference.
    std::thread([&] {
        bOtherLock = xBuffers.LockBuffers();
        bOtherUnlock = xBuffers.UnlockBuffers(true);
    }).join();
    EXPECT_FALSE(bOtherLock);
    EXPECT_FALSE(bOtherUnlock);
    // The flip alone set the word to 1; the refused calls did not move it.
    EXPECT_EQ(xBuffers.GetLockWord(), 1u);

    EXPECT_TRUE(xBuffers.LockBuffers());
    // An unlock that reports failure still returns true and runs the callback, but the batch stays
    // held and the flip after it is refused.
    EXPECT_TRUE(xBuffers.UnlockBuffers(false));
    EXPECT_EQ(s_iUnlocks, 1);
    EXPECT_FALSE(xBuffers.FlipBuffers());
    // After two successful unlocks the word is back at 0. The next flip then hands over "second",
    // which waited in the write buffer through both refusals.
    EXPECT_TRUE(xBuffers.UnlockBuffers(true));
    EXPECT_TRUE(xBuffers.UnlockBuffers(true));
    EXPECT_EQ(xBuffers.GetLockWord(), 0u);
    EXPECT_TRUE(xBuffers.FlipBuffers());
    EXPECT_EQ(Text(xBuffers.GetBuffer(B::BUFFER_SEND)), "second");
}

// An event that does not fit leaves the buffer byte for byte as it was, and
// EndEvent fails when fewer than 2 bytes would remain to close the batch.
TEST(Tolva_Recon_Writer_UBJSON, AnEventThatDoesNotFitLeavesTheBufferAsItWas)
{
    // Size 16 leaves 6 bytes after the ten-byte prefix, too few for the 11 of StartEvent; size 64
    // leaves 54, enough for the whole event and its reserve.
    for (unsigned int uSize = 16; uSize <= 64; ++uSize)
    {
        SCOPED_TRACE(uSize);
        Tolva_Recon_DoubleBuffer xBuffers(uSize, nullptr, nullptr);
        Tolva_Recon_Writer_UBJSON xWriter(xBuffers);
        Tolva_Data_Buffer& rxWrite = *xWriter.GetBuffer();
        // Ten bytes of earlier content, so that a rollback which clears too much is noticed as
        // well as one which clears too little.
        ASSERT_TRUE(rxWrite.Write("0123456789"));
        std::string const szBefore = Text(rxWrite);
        // The && chain stops at the first refused call, so no later field is added to an event
        // that already lacks one.
        bool bWhole = xWriter.StartEvent(Tolva_Recon_Event::xLEVEL_START) &&
                      xWriter.AddUint64(Tolva_Recon_Param::xUSERID, 7) &&
                      xWriter.AddDynamicString(Tolva_Recon_Param::xUSER_NAME, "name") &&
                      xWriter.AddStaticString(Tolva_Recon_Param::xPLATFORM, Tolva_Recon_Value::xPLATFORM_IOS);
        // Bytes for StartEvent, the three fields in order, and the closing byte: 48. With the
        // prefix and the 2 bytes of reserve the event needs 10 + 48 + 2 = 60, so size 59 fails and
        // size 60 passes.
        unsigned int const uEventBytes = 11 + 14 + 12 + 10 + 1;
        if (bWhole)
        {
            bool const bEnded = xWriter.EndEvent();
            EXPECT_EQ(bEnded, uSize >= 10 + uEventBytes + 2);
            bWhole = bEnded;
        }
        // Needed after a refused EndEvent too, not just after a refused field.
        if (!bWhole)
            xWriter.AbandonEvent();
        EXPECT_EQ(Text(rxWrite).size(), bWhole ? 10 + uEventBytes : szBefore.size());
        if (!bWhole)
            EXPECT_EQ(Text(rxWrite), szBefore);
    }
}

// A JSON batch reads [{static},{event},...] with no comma before a closing
// bracket, ends in a NUL byte, and Python's json module reads it: the text
// values are escaped.
TEST(Tolva_Recon_Writer_JSON, ABatchIsJSONThatPythonReads)
{
    Tolva_Recon_DoubleBuffer xBuffers(1024, nullptr, nullptr);
    Tolva_Recon_Writer_JSON xWriter(xBuffers);
    ASSERT_TRUE(xWriter.StartBatch());
    ASSERT_TRUE(xWriter.StartStaticParameters());
    // Quotes, a newline and a backslash each need escaping in JSON.
    ASSERT_TRUE(xWriter.AddDynamicString(Tolva_Recon_Param::xBUILD, "1.0 \"beta\"\n\\"));
    ASSERT_TRUE(xWriter.AddStaticString(Tolva_Recon_Param::xPLATFORM, Tolva_Recon_Value::xPLATFORM_IOS));
    ASSERT_TRUE(xWriter.EndStaticParameters());
    ASSERT_TRUE(xWriter.StartEvent(Tolva_Recon_Event::xLEVEL_START));
    ASSERT_TRUE(xWriter.AddBool(Tolva_Recon_Param::xHOST, true));
    ASSERT_TRUE(xWriter.AddChar(Tolva_Recon_Param::xTEAM, -3));
    ASSERT_TRUE(xWriter.AddInt(Tolva_Recon_Param::xPING, -70000));
    ASSERT_TRUE(xWriter.AddUshort(Tolva_Recon_Param::xPLAYERS, 4));
    // The largest 64-bit value; the expected output below has it as text, while the smaller
    // integers stay numbers.
    ASSERT_TRUE(xWriter.AddUint64(Tolva_Recon_Param::xUSERID, 18446744073709551615ull));
    ASSERT_TRUE(xWriter.AddFloat(Tolva_Recon_Param::xPLAYER_SPEED, 1.5f));
    ASSERT_TRUE(xWriter.AddVector2(Tolva_Recon_Param::xGUI_WIDGET, Tolva_Vector_2(1.0f, 2.0f)));
    ASSERT_TRUE(xWriter.AddVector3(Tolva_Recon_Param::xPLAYER_POS, Tolva_Vector_3(1.0f, 2.0f, 3.0f)));
    // Above 2147483647, so printing the hash as a signed 32-bit number would show up as a negative
    // value.
    ASSERT_TRUE(xWriter.AddHash(Tolva_Recon_Param::xLEVEL, 4000000000u));
    ASSERT_TRUE(xWriter.EndEvent());
    ASSERT_TRUE(xWriter.StartEvent(Tolva_Recon_Event::xLEVEL_END));
    ASSERT_TRUE(xWriter.EndEvent());
    ASSERT_TRUE(xWriter.EndBatch());
    std::string const szAll = Text(*xWriter.GetBuffer());
    ASSERT_GE(szAll.size(), 3u);
    // The explicit length 3 keeps the NUL, at which the plain string constructor would stop.
    EXPECT_EQ(szAll.substr(szAll.size() - 3), std::string("}]\0", 3));
    EXPECT_EQ(szAll.find(",}"), std::string::npos);
    EXPECT_EQ(szAll.find(",]"), std::string::npos);
    // Skipping here costs only the parse: the bracket, comma and NUL checks have already run.
    if (!Tolva_TestPython::IsPresent())
        GTEST_SKIP() << "python3 is not installed";
    std::string szOut;
    // Unpacking into s, e and f fails unless the batch has exactly three elements: the static
    // object and two events. The final NUL is cut off before the text is piped in.
    ASSERT_TRUE(Tolva_TestPython::Run("import json, sys\n"
                                      "b = json.loads(sys.stdin.buffer.read().rstrip(b'\\0').decode('utf-8'))\n"
                                      "s, e, f = b\n"
                                      "print(len(b), repr(s[str(" + std::to_string(Tolva_Recon_Param::xBUILD.uValue) + ")]))\n"
                                      "print(list(e.values()))\n"
                                      "print(f)\n",
                                      szAll.substr(0, szAll.size() - 1), szOut));
    std::string const szEvent = std::to_string(Tolva_Recon_Param::xEVENT.uValue);
    // Python dictionaries keep insertion order, so the list also checks the order in which the
    // fields were written. repr escapes the newline and backslash, and the C++ literal escapes
    // them once more.
    EXPECT_EQ(szOut, "3 '1.0 \"beta\"\\n\\\\'\n"
                     "[" + std::to_string(Tolva_Recon_Event::xLEVEL_START.uValue) +
                         ", '1', -3, -70000, 4, '18446744073709551615', 1.5, [1.0, 2.0], [1.0, 2.0, 3.0], 4000000000]\n"
                         "{'" + szEvent + "': " + std::to_string(Tolva_Recon_Event::xLEVEL_END.uValue) + "}\n");
}

// Closing an object or batch that holds nothing keeps its opening bracket
// (only a field's comma is stepped over), so the text stays JSON.
TEST(Tolva_Recon_Writer_JSON, EmptyObjectsAndBatchesStayWhole)
{
    Tolva_Recon_DoubleBuffer xBuffers(64, nullptr, nullptr);
    Tolva_Recon_Writer_JSON xWriter(xBuffers);
    EXPECT_FALSE(xWriter.EndBatch());   // nothing to close yet
    ASSERT_TRUE(xWriter.StartBatch());
    ASSERT_TRUE(xWriter.StartStaticParameters());
    ASSERT_TRUE(xWriter.EndStaticParameters());
    ASSERT_TRUE(xWriter.EndBatch());
    // Four characters and the NUL make 5 bytes, given explicitly so that the NUL is compared.
    EXPECT_EQ(Text(*xWriter.GetBuffer()), std::string("[{}]\0", 5));
}

// The closing operations step back over the last comma only; a failed write
// leaves the text as it was; EndEvent needs 4 bytes left over.
TEST(Tolva_Recon_Writer_JSON, WritesThatDoNotFitLeaveTheTextAlone)
{
    for (unsigned int uSize = 1; uSize <= 40; ++uSize)
    {
        SCOPED_TRACE(uSize);
        Tolva_Recon_DoubleBuffer xBuffers(uSize, nullptr, nullptr);
        Tolva_Recon_Writer_JSON xWriter(xBuffers);
        if (!xWriter.StartBatch())
            continue;
        std::string const szBefore = Text(*xWriter.GetBuffer());
        if (!xWriter.StartEvent(Tolva_Recon_Event::xCRASHED))
        {
            EXPECT_EQ(Text(*xWriter.GetBuffer()), szBefore);
            continue;
        }
        std::string const szStarted = Text(*xWriter.GetBuffer());
        // A refused field does not end the pass: the event is closed below with or without the
        // name.
        if (!xWriter.AddDynamicString(Tolva_Recon_Param::xUSER_NAME, "\"q\""))
            EXPECT_EQ(Text(*xWriter.GetBuffer()), szStarted);
        std::string const szFields = Text(*xWriter.GetBuffer());
        bool const bEnded = xWriter.EndEvent();
        std::string const szEnded = Text(*xWriter.GetBuffer());
        if (szEnded == szFields)
            EXPECT_FALSE(bEnded);
        else
        {
            // The closing brace takes the place of the last field's comma and a new comma follows,
            // so the text grows by one byte.
            EXPECT_EQ(szEnded, szFields.substr(0, szFields.size() - 1) + "},");
            // A false result can come with changed text: the event was closed, but fewer than 4
            // bytes remain after it.
            EXPECT_EQ(bEnded, xWriter.GetBuffer()->GetRoomLeft() >= 4);
        }
    }
}
} // namespace tolva_recon_writers_test
