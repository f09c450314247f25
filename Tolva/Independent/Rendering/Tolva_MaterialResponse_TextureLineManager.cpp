/*
 * Gives each hashed texture line a row of the material-response texture and fills that row from a
 * chunk stream. Initialise reads the texture's height and lists its rows as free; a line takes one
 * when it is created and gives it back when it is destroyed. While the height is 0 the readers
 * skip the stored bytes, so the stream still ends up behind them. Lines must be destroyed before
 * the free list is refilled or cleared, because their destructors push into it.
 */
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_TextureLineManager.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Window_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <vector>

namespace Tolva_MaterialResponse_TextureLineManager_Local
{
namespace
{
// The free rows, the next to take last (so rows go out in ascending order).
std::vector<int>& FreeRows()
{
    static std::vector<int> ls_xRows;
    return ls_xRows;
}

// A line holds its row while it lives.
struct TextureLine
{
    explicit TextureLine(int iRow) : m_iRow(iRow) {}
    // A line created when no row was free holds -1 and has nothing to give back.
    ~TextureLine()
    {
        if (m_iRow >= 0)
            FreeRows().push_back(m_iRow);
    }
    // A copy would give the same row back a second time, and two later lines would then share it.
    TextureLine(TextureLine const&) = delete;
    TextureLine& operator=(TextureLine const&) = delete;
    int m_iRow;
};

Tolva_ResourceSet<TextureLine, unsigned int, 10u>& Lines()
{
    // Built after the row list, so it is destroyed first and its lines can
    // still give their rows back.
    FreeRows();
    static Tolva_ResourceSet<TextureLine, unsigned int, 10u> ls_xLines;
    return ls_xLines;
}

// Rows of the texture; 0 before Initialise and after Shutdown, which turns lookups into -1 and
// reads into skips.
unsigned int s_uHeight = 0;

// Expects that no line is alive. A height of 3 stores 2, 1, 0, so TakeRow hands out 0 first. The
// clear drops the rows that dying lines have just pushed back, which would otherwise be listed
// twice.
void RefillRows()
{
    std::vector<int>& rxRows = FreeRows();
    rxRows.clear();
    rxRows.reserve(s_uHeight);
    // Counting down to 1 and storing u - 1 keeps the unsigned counter from wrapping below 0.
    for (unsigned int u = s_uHeight; u > 0; --u)
        rxRows.push_back(static_cast<int>(u - 1));
}

int TakeRow()
{
    std::vector<int>& rxRows = FreeRows();
    if (rxRows.empty())
        return -1;
    int const iRow = rxRows.back();
    rxRows.pop_back();
    return iRow;
}

bool Skip(Tolva_Chunk_Stream& rxStream, unsigned long long uBytes)
{
    // The size stays in 64 bits until it is known to fit, so a large count cannot be cut down to a
    // small skip. When the stream cannot tell what is left, the number of bytes really skipped
    // decides.
    unsigned int const uLeft = rxStream.GetBytesLeft();
    if (uBytes > 0xFFFFFFFFull || (uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft && uBytes > uLeft))
        return false;
    return rxStream.Skip(static_cast<unsigned int>(uBytes)) == uBytes;
}

// A known hash gains the current bank; a new line takes a row and, when it
// got one, is filled from the line's bytes within a window of them, so the
// fill cannot read on into the next line. The stream then stands at the
// line's end.
int AddLine(unsigned int uHash, unsigned int uVersion, Tolva_Chunk_Stream& rxStream, bool& rbOk)
{
    using Manager = Tolva_MaterialResponse_TextureLineManager;
    Tolva_ResourceSet<TextureLine, unsigned int, 10u>& rxLines = Lines();
    Tolva_Chunk_Window_Stream xLine(rxStream, Manager::kuLineBytes);
    int iRow = -1;
    if (TextureLine* pxExisting = rxLines.GetResource(uHash))
    {
        // The row keeps its first contents: the repeated line's bytes are not used, just passed
        // over by SkipRest below.
        rxLines.AddResource(uHash, pxExisting);
        iRow = pxExisting->m_iRow;
    }
    else
    {
        // With no row free the line is still filed, holding -1. Its hash is then known, and
        // reading it again does not give it a row while it lives.
        if (TextureLine* const pxLine = new (std::nothrow) TextureLine(TakeRow()))
        {
            // The row is read first: once filed, the set owns the line.
            int const iTaken = pxLine->m_iRow;
            if (rxLines.AddResource(uHash, pxLine))
                iRow = iTaken;
            else
                delete pxLine;
        }
        if (iRow >= 0)
        {
            // A line known to be shorter than a full one is not handed to the platform; SkipRest
            // then decides what rbOk reports.
            unsigned int const uLeft = rxStream.GetBytesLeft();
            if (uLeft == Tolva_Chunk_Stream::kuUnknownBytesLeft || uLeft >= Manager::kuLineBytes)
                Manager::Platform_FillTextureLine(static_cast<unsigned int>(iRow), uVersion, xLine);
        }
    }
    // Runs on each path, filled or not, so the next line starts at the right byte.
    rbOk = xLine.SkipRest();
    if (!rbOk)
        Tolva_CommandConsole::Printf("Materials: texture line %08X is cut short\n", uHash);
    return iRow;
}
} // namespace
} // namespace Tolva_MaterialResponse_TextureLineManager_Local

void Tolva_MaterialResponse_TextureLineManager::Initialise()
{
    using namespace Tolva_MaterialResponse_TextureLineManager_Local;
    s_uHeight = Tolva_MaterialResponse_System::Platform_GetMaterialResponseTextureHeight();
    // The order matters on a repeated call: destroying the lines after the refill would add their
    // rows to a list that already has them.
    Lines().DestroyAllResourceBanks();
    RefillRows();
}

void Tolva_MaterialResponse_TextureLineManager::Shutdown()
{
    using namespace Tolva_MaterialResponse_TextureLineManager_Local;
    // The dying lines push their rows back, so the list is cleared after them.
    Lines().DestroyAllResourceBanks();
    s_uHeight = 0;
    FreeRows().clear();
}

void Tolva_MaterialResponse_TextureLineManager::Reset()
{
    using namespace Tolva_MaterialResponse_TextureLineManager_Local;
    // The material system's full reset calls this whether or not there is a texture; with no
    // height there is nothing to rebuild.
    if (!s_uHeight)
        return;
    Lines().DestroyAllResourceBanks();
    RefillRows();
}

bool Tolva_MaterialResponse_TextureLineManager::HasTextureLines()
{
    return Tolva_MaterialResponse_TextureLineManager_Local::s_uHeight != 0;
}

unsigned int Tolva_MaterialResponse_TextureLineManager::GetFreeRowCount()
{
    return static_cast<unsigned int>(Tolva_MaterialResponse_TextureLineManager_Local::FreeRows().size());
}

int Tolva_MaterialResponse_TextureLineManager::GetTextureLineIndexFromHash(unsigned int uHash)
{
    using namespace Tolva_MaterialResponse_TextureLineManager_Local;
    // -1 stands for three cases: no texture, an unknown hash, or a line that got no row.
    if (!s_uHeight)
        return -1;
    TextureLine const* const pxLine = Lines().GetResource(uHash);
    return pxLine ? pxLine->m_iRow : -1;
}

int Tolva_MaterialResponse_TextureLineManager::AddLine(unsigned int uHash, unsigned int uVersion,
                                                       Tolva_Chunk_Stream& rxStream, bool& rbOk)
{
    // The qualified name is needed: a plain AddLine would find this member first and call itself
    // without end.
    return Tolva_MaterialResponse_TextureLineManager_Local::AddLine(uHash, uVersion, rxStream, rbOk);
}

bool Tolva_MaterialResponse_TextureLineManager::SkipInChunkStream(unsigned int uCount, unsigned int,
                                                                  Tolva_Chunk_Stream& rxStream)
{
    // Widened before the multiplication, so a large count cannot overflow 32 bits and pass the
    // size test.
    if (Tolva_MaterialResponse_TextureLineManager_Local::Skip(
            rxStream, static_cast<unsigned long long>(uCount) * kuStoredLineBytes))
        return true;
    Tolva_CommandConsole::Printf("Materials: %u texture lines do not fit their entry\n", uCount);
    return false;
}

bool Tolva_MaterialResponse_TextureLineManager::ReadFromChunkStream(unsigned int uCount, unsigned int uVersion,
                                                                    Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_MaterialResponse_TextureLineManager_Local;
    if (!uCount)
        return true;
    if (!s_uHeight)
        return SkipInChunkStream(uCount, uVersion, rxStream);
    // The whole batch is measured before the first line is read, so an entry known to be too short
    // takes no rows. With an unknown length a cut shows up midway, and the lines read before it
    // stay filed.
    unsigned int const uLeft = rxStream.GetBytesLeft();
    if (uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft &&
        static_cast<unsigned long long>(uCount) * kuStoredLineBytes > uLeft)
    {
        Tolva_CommandConsole::Printf("Materials: %u texture lines do not fit their entry\n", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0;
        bool bOk = false;
        if (rxStream.Read(sizeof uHash, &uHash) != sizeof uHash)
        {
            Tolva_CommandConsole::Printf("Materials: texture line %u of %u is cut short\n", u, uCount);
            return false;
        }
        // The returned row is ignored: running out of rows is not a read failure, and the
        // remaining lines are still passed over.
        Tolva_MaterialResponse_TextureLineManager_Local::AddLine(uHash, uVersion, rxStream, bOk);
        if (!bOk)
            return false;
    }
    return true;
}

bool Tolva_MaterialResponse_TextureLineManager::Legacy_ReadFromChunkStream(unsigned int uCount,
                                                                           Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_MaterialResponse_TextureLineManager_Local;
    unsigned long long const uBytes = static_cast<unsigned long long>(uCount) * kuLegacyLineBytes;
    unsigned int const uLeft = rxStream.GetBytesLeft();
    bool bOk = uBytes <= 0xFFFFFFFFull && (uLeft == Tolva_Chunk_Stream::kuUnknownBytesLeft || uBytes <= uLeft);
    // Without a texture the block is skipped in one step, and the loop below does not run.
    if (bOk && !s_uHeight)
        bOk = Skip(rxStream, uBytes);
    // Each line is filed under the hash of its bytes and filled from a copy.
    for (unsigned int u = 0; bOk && s_uHeight && u < uCount; ++u)
    {
        // One buffer serves each line in turn, so two threads must not run this at once.
        static unsigned char s_aucLine[kuLegacyLineBytes];
        bOk = rxStream.Read(kuLegacyLineBytes, s_aucLine) == kuLegacyLineBytes;
        if (!bOk)
            break;
        Tolva_Chunk_Memory_Stream xLine(static_cast<void const*>(s_aucLine), kuLegacyLineBytes);
        bool bLineOk = false;
        // Equal bytes give equal hashes, so repeated lines share a row: with rows to spare, three
        // lines of which the first and third match take two.
        AddLine(Tolva_GetHashID_Binary(s_aucLine, kuLegacyLineBytes), 2, xLine, bLineOk);
    }
    if (!bOk)
        Tolva_CommandConsole::Printf("Materials: %u legacy texture lines do not fit their entry\n", uCount);
    return bOk;
}
