// The queue of lines printed by threads other than the main one.
#include "Tolva/Independent/Interface/Tolva_CommandConsole_LineQueue.h"

#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <atomic>
#include <mutex>
#include <new>

namespace Tolva_CommandConsole_LineQueue_Local
{
namespace
{
    constexpr unsigned int kuLineSize = Tolva_CommandConsole::kOUTPUT_LINE_SIZE;
    constexpr unsigned int kuLinesPerBlock = Tolva_CommandConsole_LineQueue::kLINES_PER_BLOCK;
    constexpr unsigned int kuMaxBlocks = Tolva_CommandConsole_LineQueue::kMAX_LINES / kuLinesPerBlock;
    static_assert(kuMaxBlocks * kuLinesPerBlock == Tolva_CommandConsole_LineQueue::kMAX_LINES);

    // Lines [uRead, uWrite) wait; a block is written once from front to back.
    struct Block
    {
        Block* pxNext;
        unsigned int uRead;
        unsigned int uWrite;
        wchar_t awcLines[kuLinesPerBlock][kuLineSize];
    };

    std::mutex g_xLock;
    // Oldest and newest block in use, blocks ready for reuse.
    Block* g_pxHead = nullptr;
    Block* g_pxTail = nullptr;
    Block* g_pxSpare = nullptr;
    unsigned int g_uBlocks = 0;   // in use and spare
    unsigned int g_uLost = 0;
    bool g_bOpen = false;
    // Set with every queued or lost line, cleared when the main thread finds
    // the queue empty: lets the main thread's prints skip the lock.
    std::atomic<bool> g_bPending{false};

    Block* TakeBlock()
    {
        Block* pxBlock = g_pxSpare;
        if (pxBlock)
            g_pxSpare = pxBlock->pxNext;
        else
        {
            if (g_uBlocks >= kuMaxBlocks)
                return nullptr;
            pxBlock = new (std::nothrow) Block;
            if (!pxBlock)
                return nullptr;
            ++g_uBlocks;
        }
        pxBlock->pxNext = nullptr;
        pxBlock->uRead = 0;
        pxBlock->uWrite = 0;
        return pxBlock;
    }

    void GiveBackBlock(Block* pxBlock)
    {
        pxBlock->pxNext = g_pxSpare;
        g_pxSpare = pxBlock;
    }

    // Lock held. The first uCount characters of the text as one line.
    bool Append(wchar_t const* pwcText, unsigned int uCount)
    {
        if (!g_pxTail || g_pxTail->uWrite == kuLinesPerBlock)
        {
            Block* const pxBlock = TakeBlock();
            if (!pxBlock)
                return false;
            if (g_pxTail)
                g_pxTail->pxNext = pxBlock;
            else
                g_pxHead = pxBlock;
            g_pxTail = pxBlock;
        }
        wchar_t* const pwcLine = g_pxTail->awcLines[g_pxTail->uWrite++];
        for (unsigned int i = 0; i < uCount; ++i)
            pwcLine[i] = pwcText[i];
        pwcLine[uCount] = 0;
        return true;
    }

    // Lock held. The oldest line, else the report of lost lines.
    bool TakeOldest(wchar_t* pwcLine)
    {
        Block* const pxBlock = g_pxHead;
        if (!pxBlock || pxBlock->uRead == pxBlock->uWrite)
        {
            if (g_uLost == 0)
                return false;
            Tolva_PrintfToBfr(pwcLine, L"%u lines from other threads were lost: too many were waiting.", kuLineSize,
                              Tolva_ForceNul::Yes, g_uLost);
            g_uLost = 0;
            return true;
        }
        wchar_t const* const pwcFrom = pxBlock->awcLines[pxBlock->uRead++];
        unsigned int i = 0;
        for (; pwcFrom[i]; ++i)
            pwcLine[i] = pwcFrom[i];
        pwcLine[i] = 0;
        if (pxBlock->uRead < pxBlock->uWrite)
            return true;
        if (pxBlock == g_pxTail)
        {
            // Emptied and still being written: start it again from the front.
            pxBlock->uRead = 0;
            pxBlock->uWrite = 0;
        }
        else
        {
            g_pxHead = pxBlock->pxNext;
            GiveBackBlock(pxBlock);
        }
        return true;
    }

    void FreeBlocks()
    {
        for (Block* pxList : {g_pxHead, g_pxSpare})
            while (pxList)
            {
                Block* const pxNext = pxList->pxNext;
                delete pxList;
                pxList = pxNext;
            }
        g_pxHead = nullptr;
        g_pxTail = nullptr;
        g_pxSpare = nullptr;
        g_uBlocks = 0;
    }
} // namespace
}

void Tolva_CommandConsole_LineQueue::Open()
{
    using namespace Tolva_CommandConsole_LineQueue_Local;
    std::lock_guard<std::mutex> const xLock(g_xLock);
    g_bOpen = true;
    if (!g_pxSpare && !g_pxHead)
    {
        Block* const pxBlock = TakeBlock();
        if (pxBlock)
            GiveBackBlock(pxBlock);
    }
}

void Tolva_CommandConsole_LineQueue::Close()
{
    using namespace Tolva_CommandConsole_LineQueue_Local;
    std::lock_guard<std::mutex> const xLock(g_xLock);
    g_bOpen = false;
    wchar_t awcLine[kuLineSize];
    while (TakeOldest(awcLine))
        Tolva_CommandConsole::Platform_Print(awcLine);
    FreeBlocks();
    g_bPending.store(false, std::memory_order_relaxed);
}

void Tolva_CommandConsole_LineQueue::Push(wchar_t const* wszText)
{
    using namespace Tolva_CommandConsole_LineQueue_Local;
    std::lock_guard<std::mutex> const xLock(g_xLock);
    if (!g_bOpen)
    {
        Tolva_CommandConsole::Platform_Print(wszText);
        return;
    }
    // Lines of at most 255 characters; an empty text is one empty line.
    do
    {
        unsigned int uCount = 0;
        while (uCount < kuLineSize - 1 && wszText[uCount])
            ++uCount;
        if (!Append(wszText, uCount))
            ++g_uLost;
        wszText += uCount;
    } while (*wszText);
    g_bPending.store(true, std::memory_order_release);
}

bool Tolva_CommandConsole_LineQueue::HasLines()
{
    return Tolva_CommandConsole_LineQueue_Local::g_bPending.load(std::memory_order_acquire);
}

bool Tolva_CommandConsole_LineQueue::Pop(wchar_t* pwcLine)
{
    using namespace Tolva_CommandConsole_LineQueue_Local;
    std::lock_guard<std::mutex> const xLock(g_xLock);
    if (TakeOldest(pwcLine))
        return true;
    g_bPending.store(false, std::memory_order_relaxed);
    return false;
}
