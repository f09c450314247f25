#pragma once
// State the console's own files share (registries, line editor, output,
// display). Not for use outside Tolva/Independent/Interface.

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

class Tolva_CommandConsole_IO;

// Presentation object (owned) and open state.
extern Tolva_CommandConsole_IO* g_pxIO;
extern bool g_bConsoleDown;
extern bool g_bConsoleEnabled;
extern Tolva_CommandConsole::OutputFunction g_pfnOutputOverride;

// Output store: 128 lines of 256 characters in one block (null when the
// presentation object stores output itself, or outside the console's life).
extern wchar_t* g_pwszConsoleContents[Tolva_CommandConsole::kNUM_OUTPUT_LINES];
extern unsigned int g_uConsoleNumLinesUsed;
extern unsigned int g_uConsoleFirstLineUsed;
extern unsigned int g_uConsoleLastLineUsed;

// Line editor.
extern wchar_t g_wszConsoleInputBuffer[Tolva_CommandConsole::kLINE_SIZE];
extern unsigned int g_uConsoleInputCursorPosition;
extern wchar_t g_wszTabCompletionBuffer[Tolva_CommandConsole::kLINE_SIZE];
constexpr unsigned int kuCONSOLE_NUM_INPUT_HISTORY_LINES = 8;
extern wchar_t g_awszConsoleInputHistory[kuCONSOLE_NUM_INPUT_HISTORY_LINES][Tolva_CommandConsole::kLINE_SIZE];
extern unsigned int g_uConsoleNumInputHistoryLines;
extern unsigned int g_uConsoleFirstInputHistoryLine;
extern int g_iConsoleCurInputHistoryEntry;

namespace Tolva_CommandConsole_Internal
{
    // Empties the line editor and the history.
    void ResetLineEditor();
    // Registers the built-in commands.
    void AddBuiltInCommands();
    // Copies a line for display with the argument masked when the line sets a
    // secret variable; answers whether it did mask.
    bool MaskSecretLine(wchar_t const* wszLine, wchar_t* wszOut, unsigned int uOutSize);
}

// Name hash -> entry. Open addressing over a power-of-two table with
// triangular probing; grows at three quarters full (deleted slots included).
// Until the engine's shared Tolva_HashTable is available to the console.
template <typename T>
class Tolva_CommandConsole_NameTable
{
public:
    Tolva_CommandConsole_NameTable() = default;
    Tolva_CommandConsole_NameTable(Tolva_CommandConsole_NameTable const&) = delete;
    Tolva_CommandConsole_NameTable& operator=(Tolva_CommandConsole_NameTable const&) = delete;
    ~Tolva_CommandConsole_NameTable() { delete[] m_pxSlots; }

    T* Find(unsigned int uKey) const
    {
        Slot const* pxSlot = Locate(uKey);
        return pxSlot ? pxSlot->m_pxValue : nullptr;
    }
    // False when the key is present or the table cannot grow.
    bool Insert(unsigned int uKey, T* pxValue)
    {
        if (!pxValue || Locate(uKey))
            return false;
        if ((m_uUsed + 1) * 4 > m_uCapacity * 3 && !Grow())
            return false;
        for (unsigned int uStep = 0, uIndex = uKey & (m_uCapacity - 1);; ++uStep, uIndex = (uIndex + uStep) & (m_uCapacity - 1))
        {
            if (!m_pxSlots[uIndex].m_pxValue)
            {
                if (!m_pxSlots[uIndex].m_bDeleted)
                    ++m_uUsed;
                m_pxSlots[uIndex] = Slot{uKey, pxValue, false};
                return true;
            }
        }
    }
    // Answers what was stored under the key (null when absent).
    T* Erase(unsigned int uKey)
    {
        Slot* pxSlot = const_cast<Slot*>(Locate(uKey));
        if (!pxSlot)
            return nullptr;
        T* pxValue = pxSlot->m_pxValue;
        pxSlot->m_pxValue = nullptr;
        pxSlot->m_bDeleted = true;
        return pxValue;
    }
    void Internal_Reset()
    {
        delete[] m_pxSlots;
        m_pxSlots = nullptr;
        m_uCapacity = 0;
        m_uUsed = 0;
    }

private:
    struct Slot
    {
        unsigned int m_uKey;
        T* m_pxValue;
        bool m_bDeleted;
    };

    Slot const* Locate(unsigned int uKey) const
    {
        if (!m_uCapacity)
            return nullptr;
        // Triangular steps visit every slot of a power-of-two table once.
        for (unsigned int uStep = 0, uIndex = uKey & (m_uCapacity - 1); uStep < m_uCapacity;
             ++uStep, uIndex = (uIndex + uStep) & (m_uCapacity - 1))
        {
            Slot const& xSlot = m_pxSlots[uIndex];
            if (!xSlot.m_pxValue && !xSlot.m_bDeleted)
                return nullptr;
            if (xSlot.m_pxValue && xSlot.m_uKey == uKey)
                return &xSlot;
        }
        return nullptr;
    }

    bool Grow()
    {
        unsigned int const uNewCapacity = m_uCapacity ? m_uCapacity * 2 : 64;
        Slot* pxNew = new (std::nothrow) Slot[uNewCapacity]();
        if (!pxNew)
            return false;
        Slot* pxOld = m_pxSlots;
        unsigned int const uOldCapacity = m_uCapacity;
        m_pxSlots = pxNew;
        m_uCapacity = uNewCapacity;
        m_uUsed = 0;
        for (unsigned int i = 0; i < uOldCapacity; ++i)
            if (pxOld[i].m_pxValue)
                Insert(pxOld[i].m_uKey, pxOld[i].m_pxValue);
        delete[] pxOld;
        return true;
    }

    Slot* m_pxSlots = nullptr;
    unsigned int m_uCapacity = 0;
    unsigned int m_uUsed = 0;   // live and deleted slots
};
