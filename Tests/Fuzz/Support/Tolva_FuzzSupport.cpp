/*
 * Gives fuzz harnesses a shared engine start, a private folder for input files and ways to push
 * one input through the readers. Start() creates the folder, points the bundle and home paths at
 * it and starts the engine systems once per process; the file helpers write below those paths, so
 * they need it first. Damaged input is expected and merely ends a read early, whereas a broken
 * promise, such as a lost next chunk, an unstable rewrite or a changed record count, aborts or
 * traps so that the fuzzer reports it. Engine state outlives a single input, so harnesses rely on
 * the reset calls to clear what was loaded.
 */
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"

#include "Project/Kovo/ChunkSystem/Kovo_Chunk_Blackboards.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "StandIn/Foundation/NS_FileManager.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tolva_FuzzSupport_Local
{
// Set once by Start() and left empty when no temporary folder could be made, which is the case
// RemoveRoot() tests for.
std::string g_szRoot;
std::string g_szBundle;
bool g_bStarted = false;

// Runs at process exit. The error_code overload reports a failed removal through xError instead of
// throwing during exit.
void RemoveRoot()
{
    std::error_code xError;
    if (!g_szRoot.empty())
        std::filesystem::remove_all(g_szRoot, xError);
}

// Makes every parent folder first: "/a/b/c" creates "/a" and "/a/b". The mkdir results are ignored
// because the folders often exist already; a real failure shows when fopen fails.
bool WriteFileAt(std::string const& szPath, void const* pData, size_t uSize)
{
    for (size_t i = 1; i < szPath.size(); ++i)
        if (szPath[i] == '/')
            ::mkdir(szPath.substr(0, i).c_str(), 0755);
    FILE* pxFile = std::fopen(szPath.c_str(), "wb");
    if (!pxFile)
        return false;
    // An empty file skips fwrite, so pData may be null when uSize is 0.
    bool const bOk = !uSize || std::fwrite(pData, 1, uSize, pxFile) == uSize;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, since buffered data may fail only at that point.
    return (std::fclose(pxFile) == 0) && bOk;
}
} // namespace Tolva_FuzzSupport_Local

// Does its work once per process. The device must be set before its queue can be reached, and
// inline completion is switched on before the renderer initialises. The last flush leaves no
// start-up work pending when a harness takes its first counts.
void Tolva_FuzzSupport::StartRenderer()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    Tolva_RUVO::SetDevice(new mtl::Device);
    Tolva_RUVO::GetDevice()->GetCommandQueue()->StandIn_SetInlineCompletion(true);
    Tolva_RUVO::Initialise();
    Tolva_RUVO::FlushAllAndWaitForGPUs();
}

// The caller passes the counts it noted before the input. Flushing comes first because unfinished
// work may still hold records. Any difference traps, so fewer records than before fail just as a
// leak does.
void Tolva_FuzzSupport::ExpectRendererBack(uint32_t uLiveRecords, unsigned uDeviceErrors)
{
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    if (Tolva_RUVO::GetMemoryMgr()->GetLiveRecords() != uLiveRecords)
        __builtin_trap();
    if (MTL::StandIn_ErrorCount() != uDeviceErrors)
        __builtin_trap();
}

void Tolva_FuzzSupport::Start()
{
    using namespace Tolva_FuzzSupport_Local;
    if (g_bStarted)
        return;
    g_bStarted = true;

    char const* szVerbose = std::getenv("TOLVA_FUZZ_VERBOSE");
    // Output is silenced when the variable is unset, empty or starts with '0', so "1" keeps the
    // console lines and "0" does not.
    if (!szVerbose || !*szVerbose || *szVerbose == '0')
    {
        // Every damaged input prints console lines; the fuzzer's own report
        // goes to standard error.
        std::fflush(stdout);
        // Descriptor 1 is redirected and the spare one closed. If the open fails, output simply
        // stays on. The flush before it sends earlier text to the real output.
        int const iNull = ::open("/dev/null", O_WRONLY);
        if (iNull >= 0)
        {
            ::dup2(iNull, 1);
            ::close(iNull);
        }
    }

    char const* szTmp = std::getenv("TMPDIR");
    std::string szTemplate = std::string(szTmp && *szTmp ? szTmp : "/tmp") + "/tolva_fuzz_XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with its own
    // terminator.
    std::vector<char> acPath(szTemplate.begin(), szTemplate.end());
    acPath.push_back(0);
    g_szRoot = ::mkdtemp(acPath.data()) ? acPath.data() : "";
    std::atexit(&RemoveRoot);
    g_szBundle = g_szRoot + "/bundle";
    ::mkdir(g_szBundle.c_str(), 0755);
    // Both paths are set before the file layer and the other systems start, so nothing begins with
    // the default folders.
    NS::Bundle::SetMainBundleResourcePath(g_szBundle.c_str());
    NS::FileManager::SetUserDomainRoot((g_szRoot + "/home").c_str());

    Tolva_FileAccess::Initialise();
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_Blueprint_System::Initialise();
    Tolva_Blackboard_System::Initialise();
    Kovo_Chunk_Blackboards::Register();
    // Localised text pages and the animation archives' chunks.
    Tolva_Resource_System::Initialise();
    Tolva_HashedLocalisedText::Initialise();
    Tolva_Animation_System::Initialise();
    Tolva_Animation_Layer_System::Initialise();
}

// Text is shut down and started again, while the animation systems are only shut down. The layer
// system goes before the animation system, the reverse of their order in Start().
void Tolva_FuzzSupport::ResetLoadedAnimationAndText()
{
    Tolva_HashedLocalisedText::Shutdown();
    Tolva_HashedLocalisedText::Initialise();
    Tolva_Animation_IK_Template_System::Shutdown();
    Tolva_FacialAnimation_System::Shutdown();
    Tolva_CompoundAnimation_System::Shutdown();
    Tolva_Animation_Layer_System::Shutdown();
    Tolva_Animation_System::Shutdown();
}

bool Tolva_FuzzSupport::WriteBundleFile(char const* szRelative, void const* pData, size_t uSize)
{
    return Tolva_FuzzSupport_Local::WriteFileAt(Tolva_FuzzSupport_Local::g_szBundle + "/" + szRelative, pData, uSize);
}

bool Tolva_FuzzSupport::WriteDocumentsFile(char const* szRelative, void const* pData, size_t uSize)
{
    return Tolva_FuzzSupport_Local::WriteFileAt(Tolva_FuzzSupport_Local::g_szRoot + "/home/Documents/" + szRelative,
                                                 pData, uSize);
}

// The unlink result is ignored, so removing a file that does not exist is harmless.
void Tolva_FuzzSupport::RemoveBundleFile(char const* szRelative)
{
    ::unlink((Tolva_FuzzSupport_Local::g_szBundle + "/" + szRelative).c_str());
}

// Copies four bytes in host order, so pData needs no alignment but must have four readable bytes.
uint32_t Tolva_FuzzSupport::Word(uint8_t const* pData)
{
    uint32_t uWord = 0;
    std::memcpy(&uWord, pData, 4);
    return uWord;
}

// Reads headers only and steps over the bodies. A chunk counts once its header is read, so one
// whose body is cut off is still included. uMaxChunks bounds the walk for inputs made of countless
// tiny chunks. The caller opens and closes the handle.
unsigned int Tolva_FuzzSupport::WalkChunks(int iHandle, unsigned int uMaxChunks)
{
    Tolva_Chunk_File_Stream xStream(iHandle);
    unsigned int uChunks = 0;
    Tolva_Chunk_Header xHeader;
    while (uChunks < uMaxChunks && xStream.ReadChunk_GetNextID(xHeader))
    {
        if (!xStream.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_Header::kuBaseSize))
            break;
        ++uChunks;
        if (!xStream.ReadChunk_End(true))
            break;
    }
    return uChunks;
}

// Writes the input as a bundle file and reads it twice, first as plain bytes and then as chunks. A
// non-null szMagic must have eight readable bytes and is put in front; with null, the data
// supplies its own file header. uMaxBytes limits only the first pass.
void Tolva_FuzzSupport::ReadThroughFileLayer(char const* szMagic, uint8_t const* pData, size_t uSize,
                                            unsigned int uMaxBytes)
{
    std::vector<uint8_t> axFile;
    if (szMagic)
        axFile.assign(szMagic, szMagic + 8);
    axFile.insert(axFile.end(), pData, pData + uSize);
    if (!WriteBundleFile("fuzz/decode.tlx", axFile.data(), axFile.size()))
        return;

    // The body in pieces, as a reader that knows nothing of chunks takes it.
    int iHandle = Tolva_FileAccess::Open("fuzz\\decode.tlx");
    if (iHandle == -1)
        return;
    if (Tolva_FileAccess::ProcessTolvaFileHeader(iHandle))
    {
        unsigned char aucPiece[4096];
        unsigned int uRead = 0;
        unsigned int uPiece = 1;
        // The limit is checked before each read, so the total may pass uMaxBytes by less than one
        // piece.
        while (uRead < uMaxBytes && Tolva_FileAccess::ReadData(iHandle, aucPiece, static_cast<int>(uPiece)))
        {
            uRead += uPiece;
            // Piece sizes run 1, 4, 13, 40, 121, 364, 1093, 3280, then 4096 in place of 9841, and
            // start again at 1. Reads therefore end at many different offsets in the decoded data.
            uPiece = uPiece >= sizeof aucPiece ? 1 : uPiece * 3 + 1;
            if (uPiece > sizeof aucPiece)
                uPiece = sizeof aucPiece;
        }
    }
    // The first pass has moved through the body, so the file is closed and opened afresh to let
    // the chunk walk begin right after the file header.
    Tolva_FileAccess::Close(iHandle);

    // Then as chunks, skipped by size.
    iHandle = Tolva_FileAccess::Open("fuzz\\decode.tlx");
    if (iHandle == -1)
        return;
    if (Tolva_FileAccess::ProcessTolvaFileHeader(iHandle))
        WalkChunks(iHandle, 4096);
    Tolva_FileAccess::Close(iHandle);
}

// Runs the reader twice, on the record alone and inside a chunk with another behind it. On its own
// the data ends with the record; in the frame there are bytes to stray into. The reader's result
// is ignored, as refusing a record is allowed.
void Tolva_FuzzSupport::ReadRecordBareAndFramed(uint8_t const* pData, size_t uSize,
                                               bool (*pfnRead)(Tolva_Chunk_Stream& rxStream))
{
    // Inputs over 1 MiB are skipped, which also keeps the casts and the 16 + uSize below within 32
    // bits.
    if (uSize > 0x100000)
        return;
    {
        Tolva_Chunk_Memory_Stream xBare(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
        pfnRead(xBare);
    }

    // "FUZZ" <size> <version 0> <flags 0> record, "NEXT" 16-byte chunk, end marker.
    std::vector<uint8_t> axFramed;
    auto const xPut = [&axFramed](uint32_t uWord) {
        uint8_t aucWord[4];
        std::memcpy(aucWord, &uWord, 4);
        axFramed.insert(axFramed.end(), aucWord, aucWord + 4);
    };
    TOLVA_CHUNKID const uNextID = Tolva_ChunkID("NEXT");
    xPut(Tolva_ChunkID("FUZZ"));
    // A chunk's size includes its 16-byte header, so a 10-byte record gives 26 and the bare "NEXT"
    // chunk gives 16.
    xPut(static_cast<uint32_t>(16 + uSize));
    xPut(0);
    xPut(0);
    axFramed.insert(axFramed.end(), pData, pData + uSize);
    xPut(uNextID);
    xPut(16);
    xPut(0);
    xPut(0);
    for (int i = 0; i < 4; ++i)
        xPut(0);
    Tolva_Chunk_Memory_Stream xFramed(static_cast<void const*>(axFramed.data()), static_cast<unsigned int>(axFramed.size()));
    Tolva_Chunk_Header xHeader;
    if (!xFramed.ReadChunk_GetNextID(xHeader) || !xFramed.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_Header::kuBaseSize))
        std::abort(); // the frame is well formed
    pfnRead(xFramed);
    // The reader may have stopped early or failed, so closing the chunk has to bring the stream to
    // its end from wherever it was left. The check below then expects "NEXT"; any other ID means
    // the position was lost.
    xFramed.ReadChunk_End(true);
    Tolva_Chunk_Header xNext;
    if (!xFramed.ReadChunk_GetNextID(xNext) || xNext.m_uID != uNextID)
    {
        std::fprintf(stderr, "fuzz: the record reader left its chunk; the next chunk was lost\n");
        std::abort();
    }
}

// A wrong magic returns before anything is loaded. Otherwise chunks are read until one fails or
// 4096 have passed, and both systems are reset so that the next input starts empty.
void Tolva_FuzzSupport::ReadSaveBlockChunks(Tolva_SaveBlock_Base const& rxBlock)
{
    Tolva_Chunk_SaveBlockReader_Stream xStream(&rxBlock);
    char acMagic[8] = {};
    if (xStream.Read(8, acMagic) != 8 || std::memcmp(acMagic, Tolva_SaveBlock_Base::GetMagic(), 8) != 0)
        return;
    Tolva_Chunk_Header xHeader;
    for (unsigned int uChunks = 0; uChunks < 4096 && xStream.ReadChunk_GetNextID(xHeader); ++uChunks)
    {
        TOLVA_CHUNKID const uID = xHeader.m_uID;
        unsigned int const uHeaderSize = Tolva_ChunkLoading_System::GetHeaderSize(uID);
        // A header size of 0 from the lookup falls back to the base size, so chunks with unknown
        // IDs can still be stepped over.
        if (!xStream.ReadChunk_GetNextHeader(xHeader, static_cast<int>(uHeaderSize ? uHeaderSize : Tolva_Chunk_Header::kuBaseSize)))
            break;
        // Stays false for other IDs and for a failed read, and ReadChunk_End() is told which it
        // was.
        bool bRead = false;
        if (uID == Tolva_Chunk_Blueprints::kuChunkID)
            bRead = Tolva_Chunk_Blueprints::Process(xHeader, xStream);
        else if (uID == Kovo_Chunk_Blackboards::kuChunkID)
            bRead = Kovo_Chunk_Blackboards::ProcessStream(xHeader, xStream);
        if (!xStream.ReadChunk_End(bRead))
            break;
    }
    Tolva_Blueprint_System::Reset();
    Tolva_Blackboard_System::Reset();
}

// Expects a string, a count and that many words. puLastWord may be null; it is left untouched when
// the count is 0, which still succeeds, and after a failure partway it holds the last word that
// was read.
bool Tolva_FuzzSupport::ReadNamedWords(Tolva_Chunk_Stream& rxStream, unsigned int* puLastWord)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_String xName;
    unsigned int uCount = 0;
    // The room check turns away a count such as 0xFFFFFFFF before the loop starts, instead of
    // after a long run of reads.
    if (!xIn.ReadString(xName) || !xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 4))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uWord = 0;
        if (!xIn.Read(uWord))
            return false;
        if (puLastWord)
            *puLastWord = uWord;
    }
    return true;
}

// Does its work once per process, with the classified lists started ahead of the network.
void Tolva_FuzzSupport::StartClientNetwork()
{
    static bool s_bDone = false;
    if (s_bDone)
        return;
    s_bDone = true;
    Tolva_ClassifiedList_System::Initialise();
    Tolva_Network::Initialise(false, true, nullptr, nullptr, 1, 1, 1, nullptr);
}

// Delivers the payload from a heap block of its own, freed on return. With a memory checker, a
// handler that reads past the end or keeps the pointer is caught, which the fuzzer's larger buffer
// could hide.
void Tolva_FuzzSupport::DeliverCopy(Tolva_Entity& rxEntity, unsigned short usID, uint8_t const* pData, unsigned int uSize)
{
    std::unique_ptr<unsigned char[]> pxCopy(new unsigned char[uSize ? uSize : 1]);
    if (uSize)
        std::memcpy(pxCopy.get(), pData, uSize);
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uEntityGuid = xMessage.uTargetGuid = rxEntity.GetGuid();
    // An empty payload is delivered as null with size 0; the one byte allocated for it is never
    // passed on.
    xMessage.pData = uSize ? pxCopy.get() : nullptr;
    xMessage.uDataSize = uSize;
    xMessage.fTime = 1.0f;
    rxEntity.HandleMessage(&xMessage);
}

// Writes the first object, reads that into the second and writes the second; both outputs must be
// identical. The fuzzer's own bytes are not compared, since a reader may accept forms its writer
// never produces.
void Tolva_FuzzSupport::ExpectStableRewrite(void (*fnWrite)(void const* pFirst, Tolva_Chunk_Stream& rxOut),
                                            void const* pFirst,
                                            bool (*fnReadAgain)(void* pSecond, Tolva_Chunk_Stream& rxIn), void* pSecond)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    fnWrite(pFirst, xOut);
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    // The reader must accept what was just written and use all of it; stopping short aborts as
    // well. xAgainIn is built on xOut's buffer, so xOut has to stay unchanged.
    if (!fnReadAgain(pSecond, xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    fnWrite(pSecond, xOut2);
    // Lengths are compared first, so memcmp never runs past the shorter output.
    if (xOut2.GetPosition() != xOut.GetPosition() ||
        std::memcmp(xOut2.GetBuffer(), xOut.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}
