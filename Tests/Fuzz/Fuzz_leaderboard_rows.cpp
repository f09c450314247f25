// Leaderboard rows as a back end reports them: counts, totals, the user's
// position, names in three encodings, ranks, column values and flags, each
// fetch followed by paging and the row commands of the shown page.
//
// Input: repeated { op u8, [op's arguments], report }; a report is
// { rows u32, total i32, error u8, user i32, then per row up to the rows
// claimed and the window: encoding u8, name length u8, name bytes, rank u32,
// column u8, value f32, private u8 }.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"

#include <cwchar>
#include <string>

namespace
{
// Cursor over the fuzz input. It doesn't own the bytes, so pData must outlive each read through
// it.
struct FuzzLeaderboardBytes
{
    uint8_t const* m_pData = nullptr;
    size_t m_uLeft = 0;

    // Takes all of uSize or nothing. On a shortfall the output is zeroed and the rest is dropped:
    // with 3 bytes left, a 4-byte read yields 0 and sets m_uLeft to 0, which also ends the loops
    // that test it.
    bool Take(void* pOut, size_t uSize)
    {
        if (m_uLeft < uSize)
        {
            m_uLeft = 0;
            std::memset(pOut, 0, uSize);
            return false;
        }
        std::memcpy(pOut, m_pData, uSize);
        m_pData += uSize;
        m_uLeft -= uSize;
        return true;
    }
    template <typename T>
    T Get()
    {
        T xValue{};
        Take(&xValue, sizeof(T));
        return xValue;
    }
};
// Global because Platform_UpdateFetch takes no arguments; operations and reports therefore consume
// one shared stream in turn.
FuzzLeaderboardBytes g_xFuzzLeaderboardBytes;

class FuzzLeaderboardView : public Tolva_Leaderboard
{
public:
    using Tolva_Leaderboard::Tolva_Leaderboard;
    void Platform_Initialise() override {}
    void Platform_Release() override {}
    bool Platform_StartFetch() override { return true; }
    // Finishes a fetch in a single call by reading one report. The claimed row count is passed on
    // unclamped, while the row loop also stops once the input runs out, so a huge claim with few
    // bytes stays cheap.
    bool Platform_UpdateFetch() override
    {
        FuzzLeaderboardBytes& rxIn = g_xFuzzLeaderboardBytes;
        unsigned int const uRows = rxIn.Get<uint32_t>();
        SetNumRowsHeld(uRows);
        SetTotalEntries(rxIn.Get<int32_t>());
        SetError(rxIn.Get<uint8_t>() & 1);
        SetLoggedInUserPosition(rxIn.Get<int32_t>());
        for (unsigned int u = 0; u < uRows && u <= kuWindowRows && rxIn.m_uLeft; ++u)
            ReadRow(rxIn, u);
        return true;
    }

private:
    void ReadRow(FuzzLeaderboardBytes& rxIn, unsigned int uRow)
    {
        uint8_t const ucEncoding = rxIn.Get<uint8_t>();
        uint8_t const ucLength = rxIn.Get<uint8_t>();
        // A name cut short by the end of input becomes all zeros, so c_str() gives an empty
        // string. A zero byte inside a name likewise ends it early.
        std::string xName(ucLength, '\0');
        rxIn.Take(xName.data(), xName.size());
        unsigned int const uRank = rxIn.Get<uint32_t>();
        if (ucEncoding % 3 == 0)
            SetASCIINameAndRank(uRow, xName.c_str(), uRank);
        else if (ucEncoding % 3 == 1)
            SetUTF8NameAndRank(uRow, xName.c_str(), uRank);
        else
        {
            // Widens byte by byte without decoding, so where char is signed, bytes from 0x80 up
            // turn into sign-extended values.
            std::wstring xWide(xName.begin(), xName.end());
            SetUCS2NameAndRank(uRow, xWide.c_str(), uRank);
        }
        // Any column from 0 to 255 is passed on, and the float's raw bits may be a NaN or an
        // infinity.
        unsigned int const uColumn = rxIn.Get<uint8_t>();
        SetData(uRow, uColumn, rxIn.Get<float>());
        SetIsPrivateUser(uRow, rxIn.Get<uint8_t>() & 1);
        // The top bit sorts in the middle of a report, with later rows still to come. It combines
        // with every encoding: 0x80 % 3 is 2 (wide), 0x81 gives 0 (ASCII), 0x82 gives 1 (UTF-8).
        if (ucEncoding & 0x80)
            SortData();
    }
};

class FuzzLeaderboardBackEnd : public Tolva_Leaderboard_System
{
public:
    unsigned int GetClassHash() const override { return 0xF022B0A2u; }
    void Platform_Initialise() override {}
    void Platform_Shutdown() override {}
    Tolva_Leaderboard* Platform_CreateLeaderboard(unsigned int uIndex, bool bFriendsOnly) override
    {
        return new FuzzLeaderboardView(uIndex, bFriendsOnly);
    }
    void Platform_DoPlayerListAction(unsigned int) override {}
};

void FuzzLeaderboardDiscard(wchar_t const*) {}

void FuzzLeaderboardReadPage()
{
    static wchar_t const* const kawszRowCommands[] = {
        L"Network.Leaderboards.Rank", L"Network.Leaderboards.Name", L"Network.Leaderboards.IsPrivate",
        L"Network.Leaderboards.Col0", L"Network.Leaderboards.Col5", L"Network.Leaderboards.Col6",
        L"Network.Leaderboards.Col14", L"Network.Leaderboards.LoggedInUserVis", L"Network.Leaderboards.DoPlayerListAction"};
    for (unsigned int uRow = 0; uRow < 12; ++uRow)
        for (wchar_t const* wszCommand : kawszRowCommands)
        {
            // The longest command is 39 characters; a space, a two-digit row and the terminator
            // make 43, within 64.
            wchar_t awcLine[64];
            std::swprintf(awcLine, 64, L"%ls %u", wszCommand, uRow);
            Tolva_CommandConsole::Execute(awcLine, nullptr, &FuzzLeaderboardDiscard);
        }
    for (wchar_t const* wszQuery : {L"Network.Leaderboards.NumEntries", L"Network.Leaderboards.IsOnFirstPage",
                                    L"Network.Leaderboards.IsOnLastPage", L"Network.Leaderboards.IsDataPending",
                                    L"Network.Leaderboards.FoundLoggedInUser"})
        Tolva_CommandConsole::Execute(wszQuery, nullptr, &FuzzLeaderboardDiscard);
}

void FuzzLeaderboardOperation(FuzzLeaderboardBytes& rxIn)
{
    Tolva_Leaderboard* pxView = Tolva_Leaderboard_System::GetCurrentLeaderboard();
    // Read before the null check, so a step without a current leaderboard still uses up a byte.
    uint8_t const ucOp = rxIn.Get<uint8_t>();
    if (!pxView)
        return;
    switch (ucOp % 8)
    {
    case 0: pxView->PageUp(); break;
    case 1: pxView->PageDown(); break;
    case 2:
    {
        // Read in its own statement because the evaluation order of two Get calls in one argument
        // list is unspecified, and the same input must always replay alike.
        unsigned int const uPosition = rxIn.Get<uint32_t>();
        pxView->SetViewPosition(uPosition, rxIn.Get<uint32_t>());
        break;
    }
    case 3: pxView->FindLoggedInUser(); break;
    case 4: Tolva_Leaderboard_System::SetCurrentLeaderboard(rxIn.Get<uint8_t>(), false, false); break;
    case 5: Tolva_Leaderboard_System::SetFriendsOnly(!Tolva_Leaderboard_System::IsFriendsOnly()); break;
    case 6: Tolva_Leaderboard_System::ResetErrorFlag(); break;
    // Remainder 7 changes nothing itself, but the updates and page reads still follow.
    default: break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_Leaderboard_System::AddConsoleCmdsAndVars();
    g_xFuzzLeaderboardBytes = {pData, uSize};
    FuzzLeaderboardBackEnd xBackEnd;
    Tolva_Leaderboard_System::Initialise();
    // The step cap bounds the run time of long inputs.
    for (unsigned int uStep = 0; uStep < 64 && g_xFuzzLeaderboardBytes.m_uLeft; ++uStep)
    {
        FuzzLeaderboardOperation(g_xFuzzLeaderboardBytes);
        Tolva_Leaderboard_System::Update(); // starts a wanted fetch
        Tolva_Leaderboard_System::Update(); // completes it from the report
        FuzzLeaderboardReadPage();
    }
    // The system's state is static and the fuzzer runs many inputs in one process, so the board
    // and friends filter are put back to keep one input from affecting the next.
    Tolva_Leaderboard_System::SetCurrentLeaderboard(0, false, false);
    Tolva_Leaderboard_System::SetFriendsOnly(false);
    Tolva_Leaderboard_System::Shutdown();
    return 0;
}
