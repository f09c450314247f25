// Printing from threads other than the main one: lines wait in a queue and
// the main thread prints them, in order, with nothing lost unnoticed.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_IO.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_LineQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tolva_commandconsole_threads_test
{

using Tolva_CommandConsole_TestSupport::StoredLines;
typedef std::vector<std::wstring> Lines;

// Records the test's own thread as the main one, so that a line printed by another thread waits in
// the queue instead of being stored at once.
class Tolva_CommandConsole_ThreadsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        // The main thread is recorded before the console starts and forgotten after it has shut
        // down, so both steps run with it known and later tests do not inherit it.
        Tolva_Core::Platform_SetMainThread();
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        Tolva_Core::Platform_ForgetMainThread();
    }

    // Runs the function on a thread of its own and waits for it to end.
    template <typename TFunction>
    static void OnAnotherThread(TFunction xFunction)
    {
        // Joining here means that all lines of the thread have been handed over when this returns,
        // so callers can check the result without a race.
        std::thread xThread(xFunction);
        xThread.join();
    }

    // The format must take exactly one unsigned number. The numbers run from uFirst to uFirst +
    // uCount - 1, which makes a gap or a swap visible.
    static void PrintNumbered(wchar_t const* wszFormat, unsigned int uFirst, unsigned int uCount)
    {
        for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
            Tolva_CommandConsole::Printf(wszFormat, i);
    }

    // Builds the lines that PrintNumbered prints for the same arguments. A line must fit 64 wide
    // characters with its terminator.
    static Lines Numbered(wchar_t const* wszFormat, unsigned int uFirst, unsigned int uCount)
    {
        Lines xLines;
        wchar_t awcLine[64];
        for (unsigned int i = uFirst; i < uFirst + uCount; ++i)
        {
            swprintf(awcLine, 64, wszFormat, i);
            xLines.emplace_back(awcLine);
        }
        return xLines;
    }
};

TEST_F(Tolva_CommandConsole_ThreadsTest, LinesWaitForTheMainThreadAndComeBeforeItsNextLine)
{
    // More than a block of the queue, fewer than the store holds.
    OnAnotherThread([] { PrintNumbered(L"worker %u", 0, 100); });
    // The worker has already ended, yet nothing is stored: handing a line over does not print it.
    EXPECT_TRUE(StoredLines().empty());

    // A print on the main thread empties the queue first, so the 100 older lines end up before
    // this one.
    Tolva_CommandConsole::Printf(L"main");
    Lines xExpected = Numbered(L"worker %u", 0, 100);
    xExpected.push_back(L"main");
    EXPECT_EQ(xExpected, StoredLines());

    // The frame update and drawing print them too; a long text comes in lines of 255.
    Tolva_CommandConsole_TestSupport::ClearStore();
    // 300 characters come out as 255 + 45: raw text is split and loses nothing, whereas a
    // formatted line is cut at 255.
    std::wstring const xLong(300, L'y');
    OnAnotherThread([&xLong] { Tolva_CommandConsole::PrintRaw(xLong.c_str()); });
    Tolva_CommandConsole::Update();
    OnAnotherThread([] { Tolva_CommandConsole::PrintRaw(L"drawn"); });
    Tolva_CommandConsole::Render();
    EXPECT_EQ((Lines{std::wstring(255, L'y'), std::wstring(45, L'y'), L"drawn"}), StoredLines());
}

TEST_F(Tolva_CommandConsole_ThreadsTest, ThreadsPrintingTogetherLoseNothingAndKeepTheirOrder)
{
    constexpr unsigned int kuThreads = 4;
    // The total is 4 * 29 + 8 = 124 lines. It must fit in the store, because the test counts and
    // checks every line at the end.
    constexpr unsigned int kuLinesEach = 29;
    constexpr unsigned int kuMainLines = 8;
    std::atomic<unsigned int> xReady{0};
    std::vector<std::thread> xThreads;
    for (unsigned int t = 0; t < kuThreads; ++t)
        xThreads.emplace_back([t, &xReady] {
            // All start together so that their lines interleave.
            xReady.fetch_add(1);
            // The count to reach is 5: four workers plus the main thread, which adds its own one
            // only after it has seen all four ready.
            while (xReady.load() < kuThreads + 1)
                std::this_thread::yield();
            for (unsigned int i = 0; i < kuLinesEach; ++i)
                Tolva_CommandConsole::Printf(L"t%u %u", t, i);
        });
    while (xReady.load() < kuThreads)
        std::this_thread::yield();
    xReady.fetch_add(1);
    // These prints can run while the workers are still queueing, so emptying the queue and filling
    // it may overlap.
    PrintNumbered(L"main %u", 0, kuMainLines);
    for (std::thread& xThread : xThreads)
        xThread.join();
    // Workers may have queued lines after the last main line, and those are printed here. Without
    // this call the count below could fall short.
    Tolva_CommandConsole::Update();

    Lines const xLines = StoredLines();
    ASSERT_EQ(kuThreads * kuLinesEach + kuMainLines, xLines.size());
    // One expected index for each worker, and slot kuThreads for the main thread. Lines of
    // different threads may mix in any way, but those of one thread must read 0, 1, 2 and so on.
    unsigned int auNext[kuThreads + 1] = {};
    for (std::wstring const& xLine : xLines)
    {
        // The preset is what sends main lines to the last slot: for "main 3" the first swscanf
        // fails at the letter m and leaves uThread at 4.
        unsigned int uThread = kuThreads;
        unsigned int uIndex = 0;
        if (swscanf(xLine.c_str(), L"t%u %u", &uThread, &uIndex) != 2)
        {
            ASSERT_EQ(1, swscanf(xLine.c_str(), L"main %u", &uIndex)) << xLine;
        }
        ASSERT_LE(uThread, kuThreads);
        EXPECT_EQ(auNext[uThread], uIndex) << xLine;
        auNext[uThread] = uIndex + 1;
    }
}

TEST_F(Tolva_CommandConsole_ThreadsTest, AFullQueueReportsTheLinesItDropped)
{
    constexpr unsigned int kuMax = Tolva_CommandConsole_LineQueue::kMAX_LINES;
    // Five lines more than the queue holds, with no print on the main thread in between to make
    // room.
    OnAnotherThread([] { PrintNumbered(L"line %u", 0, kuMax + 5); });
    Tolva_CommandConsole::PrintQueuedLines();
    Lines xLines = StoredLines();
    // The queue holds more lines than the store, so the store is full and its oldest lines are
    // gone. That is why only the last three are compared.
    ASSERT_EQ(Tolva_CommandConsole::kNUM_OUTPUT_LINES, xLines.size());
    // The newest lines kept are kuMax - 2 and kuMax - 1: a full queue refuses new lines and keeps
    // those already waiting. The report follows them.
    Lines xExpected = Numbered(L"line %u", kuMax - 2, 2);
    xExpected.push_back(L"5 lines from other threads were lost: too many were waiting.");
    EXPECT_EQ(xExpected, Lines(xLines.end() - 3, xLines.end()));

    // The queue takes lines again, with nothing more reported lost.
    Tolva_CommandConsole_TestSupport::ClearStore();
    OnAnotherThread([] { PrintNumbered(L"again %u", 0, 3); });
    Tolva_CommandConsole::PrintQueuedLines();
    EXPECT_EQ(Numbered(L"again %u", 0, 3), StoredLines());
}

// Collect receives only the text, so what it gathers has to live in a global, which a test clears
// before use.
Lines g_xCollected;
void Collect(wchar_t const* wszText)
{
    g_xCollected.emplace_back(wszText);
}

// The worker is joined before the answer is printed, so its line is already waiting when the main
// thread prints. That print is the moment at which the two could get mixed.
bool Cmd_AskAWorker(bool)
{
    std::thread xWorker([] { Tolva_CommandConsole::Printf(L"from the worker"); });
    xWorker.join();
    Tolva_CommandConsole::Printf(L"the answer");
    return true;
}

TEST_F(Tolva_CommandConsole_ThreadsTest, QueuedLinesNeverReachTheOutputFunctionOfALine)
{
    Tolva_CommandConsole::AddCmd(L"Test.AskAWorker", &Cmd_AskAWorker);
    g_xCollected.clear();
    bool bResult = false;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Test.AskAWorker", &bResult, &Collect));
    // The lines part ways: the command's own answer goes to Collect and not to the store, the
    // worker's line to the store and not to Collect.
    EXPECT_EQ(Lines{L"the answer"}, g_xCollected);
    EXPECT_EQ(Lines{L"from the worker"}, StoredLines());
}

TEST_F(Tolva_CommandConsole_ThreadsTest, ShutdownPrintsWhatWaitsAndLaterLinesGoToTheLog)
{
    testing::internal::CaptureStdout();
    OnAnotherThread([] { Tolva_CommandConsole::Printf(L"waiting"); });
    // The waiting line has to be printed by this call. TearDown calls Shutdown once more
    // afterwards.
    Tolva_CommandConsole::Shutdown();
    OnAnotherThread([] { Tolva_CommandConsole::Printf(L"after the end"); });
    EXPECT_EQ("waiting\nafter the end\n", testing::internal::GetCapturedStdout());
}

// A panel that holds one thread inside the printing of a line until let go.
class HoldingPanel : public Tolva_CommandConsole_IO_Default
{
public:
    // Blocks only the thread whose id is in s_xHeld; others go straight on to the default split.
    // The wait releases the mutex, so another thread can pass through here, or let the held one
    // go, in the meantime.
    unsigned int GetLineSplitPoint(wchar_t const* wszText) override
    {
        std::unique_lock<std::mutex> xLock(s_xMutex);
        if (s_xHeld == std::this_thread::get_id())
        {
            // This flag works in both directions: set, it tells the test that the thread has
            // arrived; cleared by the test, it lets the thread continue.
            s_bHolding = true;
            s_xChanged.notify_all();
            s_xChanged.wait(xLock, [] { return !s_bHolding; });
        }
        xLock.unlock();
        return Tolva_CommandConsole_IO_Default::GetLineSplitPoint(wszText);
    }
    static Tolva_CommandConsole_IO* Create() { return new HoldingPanel; }

    static std::mutex s_xMutex;
    static std::condition_variable s_xChanged;
    static std::thread::id s_xHeld;
    static bool s_bHolding;
};
std::mutex HoldingPanel::s_xMutex;
std::condition_variable HoldingPanel::s_xChanged;
std::thread::id HoldingPanel::s_xHeld;
bool HoldingPanel::s_bHolding = false;

// Runs in four steps: a thread takes "first" from the queue and is held while printing it, this
// thread becomes the main one and prints "second", the held thread is let go, and "third" shows
// that queueing works as before. It uses no fixture because it needs its own panel and changes the
// main thread midway.
TEST(Tolva_CommandConsole_Threads, AThreadStillPrintingTheQueueFromBeforeAMainThreadWasSetNeverStopsTheMainThread)
{
    // A console an earlier test left up would keep its own output: this one
    // needs the holding panel.
    Tolva_CommandConsole::Shutdown();
    Tolva_CommandConsole_TestSupport::g_pfnCreateIO = &HoldingPanel::Create;
    Tolva_CommandConsole::EarlyInitialise();
    // Cleared at once, so that consoles started by later tests do not get the holding panel.
    Tolva_CommandConsole_TestSupport::g_pfnCreateIO = nullptr;
    Tolva_CommandConsole_TestSupport::ClearStore();

    // A line waits; then no main thread is recorded, so any thread may print it.
    Tolva_Core::Platform_SetMainThread();
    // With a main thread recorded this line is queued, which leaves something for the early thread
    // to take.
    std::thread([] { Tolva_CommandConsole::Printf(L"first"); }).join();
    Tolva_Core::Platform_ForgetMainThread();
    std::thread xEarly([] {
        {
            std::lock_guard<std::mutex> const xLock(HoldingPanel::s_xMutex);
            // The thread names itself before it prints, so the panel is sure to hold this thread
            // and no other.
            HoldingPanel::s_xHeld = std::this_thread::get_id();
        }
        Tolva_CommandConsole::PrintQueuedLines();
    });
    {
        std::unique_lock<std::mutex> xLock(HoldingPanel::s_xMutex);
        // Waits until the early thread is inside the printing of "first". Going on sooner, this
        // thread might take that line itself and the test would prove nothing.
        HoldingPanel::s_xChanged.wait(xLock, [] { return HoldingPanel::s_bHolding; });
    }

    // That thread is still printing "first" when this one becomes the main thread.
    Tolva_Core::Platform_SetMainThread();
    std::thread([] { Tolva_CommandConsole::Printf(L"second"); }).join();
    // This call must return while "first" is still held. If it waited for the early thread the
    // test would hang, since the release comes further down in this same thread.
    Tolva_CommandConsole::PrintQueuedLines();
    Lines const xSeen = StoredLines();

    {
        std::lock_guard<std::mutex> const xLock(HoldingPanel::s_xMutex);
        HoldingPanel::s_bHolding = false;
        // The id is cleared along with the flag. Otherwise another line printed by the same thread
        // would raise the flag again and block with nobody left to release it.
        HoldingPanel::s_xHeld = std::thread::id();
    }
    HoldingPanel::s_xChanged.notify_all();
    xEarly.join();
    // The earlier thread ends the line it had taken; later lines wait for the main thread.
    std::thread([] { Tolva_CommandConsole::Printf(L"third"); }).join();
    Lines const xAfter = StoredLines();
    Tolva_CommandConsole::PrintQueuedLines();
    Lines const xAtLast = StoredLines();
    Tolva_CommandConsole::Shutdown();
    Tolva_Core::Platform_ForgetMainThread();
    EXPECT_EQ(Lines{L"second"}, xSeen);
    // "first" was taken earlier but is stored when its printing ends, hence after "second".
    // "third" is absent until the main thread prints the queue.
    EXPECT_EQ((Lines{L"second", L"first"}), xAfter);
    EXPECT_EQ((Lines{L"second", L"first", L"third"}), xAtLast);
}

}  // namespace tolva_commandconsole_threads_test
