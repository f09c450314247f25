/*
 * Loads an archive as a run of chunks, handing each to the handler registered for its identifier.
 * LoadTolvaFile enters LoadTolvaFileMain, which checks the file header and then calls ProcessChunk
 * until the stream ends or termination is requested. A patch chunk sends a range of the base
 * archive through that same ProcessChunk. Handlers may load further archives, so static counters
 * tell the outermost load from nested ones. Handlers must be registered beforehand, since chunks
 * without one are passed over. The shared state has no locks and expects loads from one thread at
 * a time.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ProcessChunkTimingList.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cctype>
#include <cstdio>

// Starts at -1 so that the first load raises it to 0, the value that marks the outermost archive.
// A load started inside a handler sees 1 or more.
int Tolva_ChunkLoading_System::s_iRecursionLevel = -1;
void (*Tolva_ChunkLoading_System::s_pfnBeginLoadCallback)(char const*) = nullptr;
void (*Tolva_ChunkLoading_System::s_pfnEndLoadCallback)(bool) = nullptr;
// Called after each chunk of the outermost archive. A patch chunk counts once, however many base
// chunks it splices in.
void (*Tolva_ChunkLoading_System::s_pfnChunkProcessedCallback)(int) = nullptr;
// Tested between chunks by each active loop, so one request unwinds nested loads and splices
// together.
bool Tolva_ChunkLoading_System::s_bShouldTerminate = false;
bool Tolva_ChunkLoading_System::s_bLastLoadEndedInDamage = false;
// Number of LoadTolvaFileMain chunk loops now running. At zero there is nothing to stop, and
// requests are ignored.
int Tolva_ChunkLoading_System::s_iAllowTerminationCounter = 0;
// Asked only about identifiers found neither in the handler table nor in the skip list.
Tolva_ChunkLoading_System::ProjectChunkParser Tolva_ChunkLoading_System::ProjectSpecificChunkParser = nullptr;
unsigned int Tolva_ChunkLoading_System::s_uFileSize = 0;

namespace Tolva_ChunkLoading_System_Local
{
namespace
{
// One row of the dispatch table. A row's index is also the index of its registered handler in
// g_axHandlers.
struct TableEntry
{
    TOLVA_CHUNKID uID;
    // Counts the 16-byte base header too: 24 means the base and two extra 32-bit words.
    unsigned int uHeaderSize; // bytes read before the handler runs
    // Decides which of the two register functions accepts the identifier. HANDLER_PATCH is
    // accepted by neither, because ProcessChunk deals with it directly.
    Tolva_ChunkLoading_System::HANDLER_KIND eKind;
};

using enum Tolva_ChunkLoading_System::HANDLER_KIND;

// Every identifier the engine dispatches, with the header size read for it
// and what its handler receives (the owner named beside each).
constexpr TableEntry kaxTable[] = {
    {Tolva_ChunkID("AALG"), 16, HANDLER_STREAM}, // Tolva_Chunk_AnimationLayer::Process
    {Tolva_ChunkID("AAUT"), 16, HANDLER_STREAM}, // Tolva_Chunk_AudioAutomation::Process
    {Tolva_ChunkID("ADAM"), 16, HANDLER_STREAM}, // Tolva_Chunk_AudioArchitectureMission::Process
    {Tolva_ChunkID("ADSP"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_DSP::Process
    {Tolva_ChunkID("AFSO"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_FSFXOverrides::Process
    {Tolva_ChunkID("AMRO"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_MaterialResponseOverrides::Process
    {Tolva_ChunkID("APFO"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_PFXOverrides::Process
    {Tolva_ChunkID("ASTS"), 16, HANDLER_STREAM}, // Tolva_Chunk_StreamingSounds::Process
    {Tolva_ChunkID("ATBL"), 24, HANDLER_FILE_HANDLE}, // Tolva_Chunk_AnimationTable::Process
    {Tolva_ChunkID("ATRT"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Attractors::Process
    {Tolva_ChunkID("AUDA"), 16, HANDLER_STREAM}, // Tolva_Chunk_AudioArchitecture::Process
    {Tolva_ChunkID("BLUE"), 16, HANDLER_STREAM}, // Tolva_Chunk_Blueprints::Process
    {Tolva_ChunkID("CONA"), 16, HANDLER_STREAM}, // Tolva_Chunk_Container::Process
    {Tolva_ChunkID("CPAN"), 16, HANDLER_STREAM}, // Tolva_Chunk_CompoundAnimation::Process
    {Tolva_ChunkID("CRNA"), 20, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Corona::Process
    {Tolva_ChunkID("CTAC"), 24, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Actor::Process
    {Tolva_ChunkID("CTAT"), 20, HANDLER_FILE_HANDLE}, // Tolva_Chunk_CutsceneAttachment::Process
    {Tolva_ChunkID("CTEV"), 24, HANDLER_FILE_HANDLE}, // Tolva_Chunk_CutsceneEvent::Process
    {Tolva_ChunkID("CTTR"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_CutsceneTrack::Process
    {Tolva_ChunkID("CUTS"), 36, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Cutscene::Process
    {Tolva_ChunkID("DCAL"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Decals::Process
    {Tolva_ChunkID("DLCG"), 16, HANDLER_STREAM}, // Tolva_Chunk_ExtraBlueprint::ReadFromChunkStream
    {Tolva_ChunkID("DLCR"), 16, HANDLER_STREAM}, // Tolva_Chunk_Graph::ReadFromChunkStream
    {Tolva_ChunkID("DLET"), 16, HANDLER_STREAM}, // Tolva_Chunk_Dialogue_Event_Template::Process
    {Tolva_ChunkID("DLEV"), 16, HANDLER_STREAM}, // Tolva_Chunk_Dialogue_Event::Process
    {Tolva_ChunkID("DLLN"), 16, HANDLER_STREAM}, // Tolva_Chunk_Dialogue_Line::Process
    {Tolva_ChunkID("DLLT"), 16, HANDLER_STREAM}, // Tolva_Chunk_Dialogue_Line_Template::Process
    {Tolva_ChunkID("DYMC"), 16, HANDLER_STREAM}, // Tolva_Chunk_DynamicMusic_Common::Process
    {Tolva_ChunkID("DYMU"), 16, HANDLER_STREAM}, // Tolva_Chunk_DynamicMusic::Process
    {Tolva_ChunkID("EMOD"), 20, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Environment_ModuleList::Process
    {Tolva_ChunkID("ENTI"), 24, HANDLER_STREAM}, // Tolva_Chunk_Entity::Process
    {Tolva_ChunkID("ENTT"), 32, HANDLER_STREAM}, // Tolva_Chunk_Entity_ToolsData::Process
    {Tolva_ChunkID("FAAN"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_FacialAnimation_FaceAnimation::Process
    {Tolva_ChunkID("FACE"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_FacialAnimation_Face::Process
    {Tolva_ChunkID("FNFO"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_FileInfo::Process
    {Tolva_ChunkID("FNTK"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Font_Kerning::Process
    {Tolva_ChunkID("FOG "), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Fog::Process
    {Tolva_ChunkID("FONT"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Font::Process
    {Tolva_ChunkID("FSX2"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_FSFX::Process
    {Tolva_ChunkID("FXET"), 20, HANDLER_STREAM}, // Tolva_Chunk_PFX_EffectTemp::Process
    {Tolva_ChunkID("FXPT"), 20, HANDLER_STREAM}, // Tolva_Chunk_PFX_ParticleTemp::Process
    {Tolva_ChunkID("FXST"), 20, HANDLER_STREAM}, // Tolva_Chunk_PFX_SourceTemp::Process
    {Tolva_ChunkID("FXTT"), 20, HANDLER_STREAM}, // Tolva_Chunk_PFX_TrailTemp::Process
    {Tolva_ChunkID("GISN"), 20, HANDLER_FILE_HANDLE}, // Tolva_Chunk_GI_Solution::Process
    {Tolva_ChunkID("HANM"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Hierarchy_Anim::Process
    {Tolva_ChunkID("HCAN"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Hierarchy_CompressedAnim::Process
    {Tolva_ChunkID("HMPT"), 20, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Hierarchy_MarkerPoints::Process
    {Tolva_ChunkID("HRTF"), 16, HANDLER_STREAM}, // Tolva_Chunk_HRTF::Process
    {Tolva_ChunkID("HSBB"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Hierarchy_SectionBBs::Process
    {Tolva_ChunkID("HSKE"), 16, HANDLER_STREAM}, // Tolva_Chunk_Hierarchy_Skin_End::Process
    {Tolva_ChunkID("HSKL"), 16, HANDLER_STREAM}, // Tolva_Chunk_Hierarchy_SkinLOD::Process
    {Tolva_ChunkID("HSKN"), 24, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Hierarchy_Skin::Process
    {Tolva_ChunkID("HSND"), 20, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Hierarchy_Sounds::Process
    {Tolva_ChunkID("HTXT"), 20, HANDLER_FILE_HANDLE}, // Tolva_Chunk_HashedLocalisedText::Process
    {Tolva_ChunkID("IKTM"), 16, HANDLER_STREAM}, // Tolva_Chunk_IK_Template::Process
    {Tolva_ChunkID("INST"), 16, HANDLER_STREAM}, // Tolva_Chunk_Instance::Process
    {Tolva_ChunkID("IRTX"), 16, HANDLER_STREAM}, // Tolva_Chunk_IrradianceTextures::Process
    {Tolva_ChunkID("KVAT"), 16, HANDLER_FILE_HANDLE}, // Kovo_Chunk_AnimTemplates::Process
    {Tolva_ChunkID("KVBB"), 16, HANDLER_FILE_HANDLE}, // Kovo_Chunk_Blackboards::Process
    {Tolva_ChunkID("KVBT"), 16, HANDLER_FILE_HANDLE}, // Kovo_Chunk_BehaviourTrees::Process
    {Tolva_ChunkID("LTXT"), 20, HANDLER_FILE_HANDLE}, // Tolva_Chunk_LocalText::Process
    {Tolva_ChunkID("MARE"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_MaterialResponse::Process
    {Tolva_ChunkID("META"), 16, HANDLER_STREAM}, // Tolva_Chunk_MetaTag_Library_Animation::Process
    {Tolva_ChunkID("NAV1"), 24, HANDLER_STREAM}, // Tolva_Chunk_Navigation::Process
    {Tolva_ChunkID("OCMH"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_OcclusionMesh::Process
    {Tolva_ChunkID("PBRV"), 16, HANDLER_STREAM}, // Tolva_Chunk_PBRCubemapVolumes::Process
    {Tolva_ChunkID("PHBD"), 16, HANDLER_STREAM}, // Tolva_Chunk_PhysicsBodies::Process
    {Tolva_ChunkID("PHEN"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_PhysicsEnvironment::Process
    {Tolva_ChunkID("PLUT"), 16, HANDLER_STREAM}, // Tolva_Chunk_ProjectorLookUpTexture::Process
    {Tolva_ChunkID("PSKY"), 16, HANDLER_STREAM}, // Tolva_Chunk_ProceduralSky::Process
    {Tolva_ChunkID("PTCH"), 32, HANDLER_PATCH},
    {Tolva_ChunkID("PTXT"), 24, HANDLER_FILE_HANDLE}, // Tolva_Chunk_LocalText_Page::Process
    {Tolva_ChunkID("QCCA"), 16, HANDLER_STREAM}, // Tolva_Chunk_MetaTaggedResource_QueryCache_CompoundAnimation::Process
    {Tolva_ChunkID("QCHA"), 16, HANDLER_STREAM}, // Tolva_Chunk_MetaTaggedResource_QueryCache_HierarchyAnim::Process
    {Tolva_ChunkID("RAGD"), 16, HANDLER_STREAM}, // Tolva_Chunk_RagdollDescription::Process
    {Tolva_ChunkID("REND"), 16, HANDLER_STREAM}, // Tolva_Chunk_RenderSettings::Process
    {Tolva_ChunkID("RSCF"), 28, HANDLER_FILE_HANDLE}, // Tolva_Chunk_ResourceFile::Process
    {Tolva_ChunkID("RSFL"), 20, HANDLER_FILE_HANDLE}, // Tolva_Chunk_ResourceFileList::Process
    {Tolva_ChunkID("RVBP"), 16, HANDLER_STREAM}, // Tolva_Chunk_ReverbPresets::Process
    {Tolva_ChunkID("SDDC"), 16, HANDLER_STREAM}, // Tolva_Chunk_StaticDeferredDecals::Process
    {Tolva_ChunkID("SDEV"), 16, HANDLER_STREAM}, // Tolva_Chunk_SoundEvent_Event::Process
    {Tolva_ChunkID("SDGS"), 16, HANDLER_STREAM}, // Tolva_Chunk_SoundEvent_GlobalSettings::Process
    {Tolva_ChunkID("SDMA"), 16, HANDLER_STREAM}, // Tolva_Chunk_SoundEvent_Mapping::Process
    {Tolva_ChunkID("SDMX"), 16, HANDLER_STREAM}, // Tolva_Chunk_SoundEvent_Mixer::Process
    {Tolva_ChunkID("SDPH"), 16, HANDLER_STREAM}, // Tolva_Chunk_SoundEvent_Phonon::Process
    {Tolva_ChunkID("SDSM"), 16, HANDLER_STREAM}, // Tolva_Chunk_SoundEvent_Sample::Process
    {Tolva_ChunkID("SKYS"), 28, HANDLER_FILE_HANDLE}, // Tolva_Chunk_SkyBox_Shader::Process
    {Tolva_ChunkID("SMSG"), 20, HANDLER_STREAM}, // Tolva_Chunk_StaticMessages::Process
    {Tolva_ChunkID("STLX"), 20, HANDLER_STREAM}, // Tolva_Chunk_Use_Shared_TLX::Process
    {Tolva_ChunkID("STPS"), 64, HANDLER_FILE_HANDLE}, // Tolva_Chunk_StartPosition::Process
    {Tolva_ChunkID("SUBT"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_FMVSubtitles::Process
    {Tolva_ChunkID("TEXT"), 20, HANDLER_STREAM}, // Tolva_Chunk_TextureNames::Process
    {Tolva_ChunkID("TTXT"), 20, HANDLER_STREAM}, // Tolva_Chunk_TiledTexture::Process
    {Tolva_ChunkID("TXAN"), 16, HANDLER_STREAM}, // Tolva_Chunk_TextureAnimation::Process
    {Tolva_ChunkID("TXFL"), 20, HANDLER_STREAM}, // Tolva_Chunk_TextureFlags::Process
    {Tolva_ChunkID("TXST"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_Texture_Streaming::Process
    {Tolva_ChunkID("UIAN"), 16, HANDLER_STREAM}, // Tolva_Chunk_GUIMenu_AnimatorSequences::Process
    {Tolva_ChunkID("UIAU"), 16, HANDLER_STREAM}, // Tolva_Chunk_GUIMenu_Audio::Process
    {Tolva_ChunkID("UIMP"), 16, HANDLER_STREAM}, // Tolva_Chunk_GUIMenu::Process
    {Tolva_ChunkID("UITP"), 16, HANDLER_STREAM}, // Tolva_Chunk_GUIMenu_TextPage::Process
    {Tolva_ChunkID("VTEX"), 16, HANDLER_STREAM}, // Tolva_Chunk_VolumeTextureData::Process
    {Tolva_ChunkID("WOFX"), 16, HANDLER_STREAM}, // Tolva_Chunk_WorldEffects::Process
    {Tolva_ChunkID("WPSG"), 16, HANDLER_STREAM}, // Tolva_Chunk_WaypointingSettings::Process
    {Tolva_ChunkID("WTHR"), 16, HANDLER_FILE_HANDLE}, // Tolva_Chunk_WeatherSystem::Process
};
// Taken from the table itself, so adding a row also adds its slot in g_axHandlers.
constexpr unsigned int kuTableSize = sizeof kaxTable / sizeof kaxTable[0];

// Known identifiers consumed without a handler and without asking the game's parser.
constexpr TOLVA_CHUNKID kauSkipped[] = {
    Tolva_ChunkID("BOTD"),
    Tolva_ChunkID("BOTG"),
    Tolva_ChunkID("BOTI"),
    Tolva_ChunkID("BOTS"),
    Tolva_ChunkID("BOTT"),
    Tolva_ChunkID("ELT0"),
    Tolva_ChunkID("ENGU"),
    Tolva_ChunkID("GLIL"),
    Tolva_ChunkID("LBAB"),
    Tolva_ChunkID("LITE"),
    Tolva_ChunkID("LSCL"),
    Tolva_ChunkID("LVIS"),
    Tolva_ChunkID("MLIN"),
    Tolva_ChunkID("MRVB"),
    Tolva_ChunkID("MSHC"),
    Tolva_ChunkID("PLIT"),
    Tolva_ChunkID("PNFO"),
    Tolva_ChunkID("RVBV"),
    Tolva_ChunkID("SBIG"),
    Tolva_ChunkID("SBSN"),
    Tolva_ChunkID("SNDN"),
    Tolva_ChunkID("VISI"),
};

// At most one of the pointers is set, because each register function checks the row's kind before
// storing.
struct Handler
{
    Tolva_ChunkLoading_System::StreamHandler pfnStream = nullptr;
    Tolva_ChunkLoading_System::FileHandleHandler pfnFileHandle = nullptr;
    bool bReported = false; // "no handler" already printed once
};
// Runs parallel to kaxTable. Its initial value is a compile-time constant, so the slots are ready
// before any static object's constructor runs.
Handler g_axHandlers[kuTableSize];

// Plain linear search, so the rows need no particular order. The index returned serves both
// kaxTable and g_axHandlers; -1 means that the identifier has no row.
int FindEntry(TOLVA_CHUNKID uID)
{
    for (unsigned int u = 0; u < kuTableSize; ++u)
        if (kaxTable[u].uID == uID)
            return static_cast<int>(u);
    return -1;
}


// Compares two path characters, treating both slashes as equal and ignoring case, so 'D' matches
// 'd' and '\\' matches '/'.
bool SameSeparatorFolded(char cA, char cB)
{
    if (cA == '\\')
        cA = '/';
    if (cB == '\\')
        cB = '/';
    // The casts matter because tolower is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    return std::tolower(static_cast<unsigned char>(cA)) == std::tolower(static_cast<unsigned char>(cB));
}

// Set while a patched archive loads when a base range it splices in could
// not be read whole: the patch's own stream ends cleanly all the same.
bool g_bPatchBaseDamaged = false;
} // namespace
} // namespace Tolva_ChunkLoading_System_Local

bool LoadTolvaFile(char const* szName) { return Tolva_ChunkLoading_System::LoadTolvaFile(szName, nullptr); }

// Opens the archive by name, loads it and closes it again. Returns false for a null name, a file
// that does not open or a refused header. The buffer plays no part in loading; it is only passed
// on to Close.
bool Tolva_ChunkLoading_System::LoadTolvaFile(char const* szName, unsigned char* pucBuffer)
{
    if (!szName)
        return false;
    // Raised before the load and lowered on the one way out below, even when the open fails. A
    // missed decrement would make later outermost loads look nested and lose their patches and
    // callbacks.
    ++s_iRecursionLevel;
    int iHandle = Tolva_FileAccess::Open(szName);
    bool bResult = false;
    if (iHandle != -1)
    {
        bResult = LoadTolvaFileMain(iHandle);
        Tolva_FileAccess::Close(iHandle, pucBuffer);
    }
    --s_iRecursionLevel;
    return bResult;
}

// Loads from a handle the caller has already opened. The handle stays the caller's and is not
// closed here.
bool Tolva_ChunkLoading_System::LoadTolvaFile(int iFileHandle)
{
    ++s_iRecursionLevel;
    bool bResult = LoadTolvaFileMain(iFileHandle);
    --s_iRecursionLevel;
    return bResult;
}

// Runs one archive from header to last chunk. For an outermost archive with a patch beside it, the
// patch is the file read chunk by chunk, and the archive itself serves as the base that patch
// chunks draw from. The result tells only whether the header was accepted: a failing handler or a
// stream that breaks off later does not turn it false, and damage is recorded in
// s_bLastLoadEndedInDamage instead.
bool Tolva_ChunkLoading_System::LoadTolvaFileMain(int iFileHandle)
{
    // Patches, load callbacks and the damage flags belong to the outermost archive alone.
    bool bOutermost = s_iRecursionLevel == 0;
    int iPatchHandle = -1;
    int iBaseHandle = -1;
    int iFileToRead = iFileHandle;
    if (bOutermost)
    {
        char acPatchName[kuMaxFilenameLength];
        // The suffix goes after the full name, so "a.tlx" looks for "a.tlx.tlxpatch". snprintf
        // returns the length it wanted to write, which is how a cut name is noticed.
        int iLength = std::snprintf(acPatchName, sizeof acPatchName, "%s.tlxpatch", Tolva_FileAccess::GetFilename(iFileHandle));
        // A cut name would name another file: no patch lookup then.
        if (iLength > 0 && iLength < static_cast<int>(sizeof acPatchName))
            iPatchHandle = Tolva_FileAccess::Open(acPatchName);
        if (iPatchHandle != -1)
        {
            // The base's header has to be processed here because the common path below does so
            // only for the file being read, which is now the patch.
            if (!Tolva_FileAccess::ProcessTolvaFileHeader(iFileHandle))
            {
                Tolva_CommandConsole::Printf("Archive \"%s\": base of patch \"%s\" is not a valid archive",
                                             Tolva_FileAccess::GetFilename(iFileHandle), acPatchName);
                // Only the patch handle was opened here, so only it is closed. The begin callback
                // has not run yet, so leaving without the end callback keeps the two paired.
                Tolva_FileAccess::Close(iPatchHandle);
                return false;
            }
            // iFileHandle keeps naming the requested archive, so the callbacks report that archive
            // and not the patch.
            iBaseHandle = iFileHandle;
            iFileToRead = iPatchHandle;
        }
        if (s_pfnBeginLoadCallback)
            s_pfnBeginLoadCallback(Tolva_FileAccess::GetFilename(iFileHandle));
    }

    if (bOutermost)
    {
        // Cleared before the header is read, so a refused header does not leave the previous
        // load's damage showing.
        s_bLastLoadEndedInDamage = false;
        Tolva_ChunkLoading_System_Local::g_bPatchBaseDamaged = false;
    }
    Tolva_Chunk_File_Stream xStream(iFileToRead);
    bool bResult = ProcessTolvaFileHeader(xStream);
    if (bResult)
    {
        // A nested load arrives with the counter above zero and skips this, so it cannot cancel a
        // request meant for the loops around it.
        if (!s_iAllowTerminationCounter)
            s_bShouldTerminate = false;
        ++s_iAllowTerminationCounter;
        // ProcessChunk returns false only when no further identifier can be read. A chunk whose
        // handler failed is followed by the next one as usual.
        while (!s_bShouldTerminate && ProcessChunk(xStream, iBaseHandle))
        {
            if (bOutermost && s_pfnChunkProcessedCallback)
                s_pfnChunkProcessedCallback(iFileHandle);
        }
        // Only the last loop to finish clears the request. An inner loop leaves it set so that the
        // outer loop stops as well.
        if (!--s_iAllowTerminationCounter)
            s_bShouldTerminate = false;
        // Noted for the outermost archive only: a nested archive's damage is
        // the concern of the handler that loaded it. A decoder that failed
        // exactly between two chunks leaves the stream looking at a clean
        // end, so it is asked too, and a patch's base for the ranges spliced
        // in from it.
        if (bOutermost)
            s_bLastLoadEndedInDamage = xStream.GetState() == Tolva_Chunk_Stream::STATE_ERROR ||
                                       Tolva_FileAccess::HasDecoderFailed(iFileToRead) ||
                                       Tolva_ChunkLoading_System_Local::g_bPatchBaseDamaged;
    }

    // Runs after the damage flag is settled, so the callback can already consult it. It is also
    // called, with false, when the header was refused.
    if (bOutermost && s_pfnEndLoadCallback)
        s_pfnEndLoadCallback(bResult);
    if (iPatchHandle != -1)
        Tolva_FileAccess::Close(iPatchHandle);
    return bResult;
}

// Works on the handle beneath the stream and must succeed before the first chunk is read.
bool Tolva_ChunkLoading_System::ProcessTolvaFileHeader(Tolva_Chunk_File_Stream& rxStream)
{
    return Tolva_FileAccess::ProcessTolvaFileHeader(rxStream.GetFileHandle());
}

// Reads one chunk and sends it down one of four routes: patch splice, table handler, silent skip,
// or the project parser with a reported skip as fallback. Returns true once an identifier was
// read, whatever became of the chunk, so callers use the result only to know when to stop.
bool Tolva_ChunkLoading_System::ProcessChunk(Tolva_Chunk_File_Stream& rxStream, int iBaseHandle)
{
    using namespace Tolva_ChunkLoading_System_Local;
    Tolva_Chunk_Header xHeader;
    // The identifier is read on its own first, because it decides how many header bytes to read
    // next.
    if (!rxStream.ReadChunk_GetNextID(xHeader))
        return false;
    TOLVA_CHUNKID uID = xHeader.m_uID;
    bool bResult = false;
    int iEntry = FindEntry(uID);
    if (iEntry >= 0 && kaxTable[iEntry].eKind == HANDLER_PATCH)
        bResult = ProcessPatchChunk(rxStream, xHeader, iBaseHandle);
    else if (iEntry >= 0)
    {
        TableEntry const& xEntry = kaxTable[iEntry];
        Handler& xHandler = g_axHandlers[iEntry];
        // If the header cannot be read in full, no handler runs, and control still reaches
        // ReadChunk_End with a false result.
        if (rxStream.ReadChunk_GetNextHeader(xHeader, static_cast<int>(xEntry.uHeaderSize)))
        {
            if (xHandler.pfnStream || xHandler.pfnFileHandle)
            {
                // The timing brackets only the handler call, so reading the header is not counted.
                Tolva_ProcessChunkTimingList::BeginTiming();
                // A stream handler reads through the chunk stream, while a file-handle handler
                // gets the raw handle and reads from the file directly.
                bResult = xHandler.pfnStream ? xHandler.pfnStream(xHeader, rxStream)
                                             : xHandler.pfnFileHandle(xHeader, rxStream.GetFileHandle());
                Tolva_ProcessChunkTimingList::EndTiming(uID);
            }
            else if (!xHandler.bReported)
            {
                // Set before printing so that an archive with many such chunks gives one message
                // per kind, until UnregisterAllHandlers clears the mark.
                xHandler.bReported = true;
                Tolva_CommandConsole::Printf("Chunk \"%s\": no handler registered; chunks of this kind are skipped",
                                             Tolva_ChunkIDText(uID).acText);
            }
        }
    }
    else if (IsSkippedIdentifier(uID))
        rxStream.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_Header::kuBaseSize);
    else
    {
        bool bTaken = false;
        if (ProjectSpecificChunkParser)
        {
            bResult = ProjectSpecificChunkParser(&xHeader, rxStream);
            // Whether the parser took the chunk is judged by the stream, not by its return value:
            // a parser that wants the chunk reads the header, which moves the state on from
            // STATE_ID_READ.
            bTaken = rxStream.GetState() == Tolva_Chunk_Stream::STATE_HEADER_READ;
        }
        // If the parser left the stream at the identifier, the header is still unread and is read
        // here, which also supplies the size for the message. In any other state, such as an
        // error, nothing more is read.
        if (!bTaken && rxStream.GetState() == Tolva_Chunk_Stream::STATE_ID_READ &&
            rxStream.ReadChunk_GetNextHeader(xHeader, Tolva_Chunk_Header::kuBaseSize))
            Tolva_CommandConsole::Printf("Chunk \"%s\": unknown identifier; %u bytes skipped", Tolva_ChunkIDText(uID).acText,
                                         xHeader.m_uSize);
    }
    // All four routes meet here, handled or not, so that the chunk is closed before the next
    // identifier is asked for. The flag is false when nothing handled it.
    rxStream.ReadChunk_End(bResult);
    return true;
}

// Replaces a patch chunk with a range of the base archive, by dispatching the base's chunks in
// that range through ProcessChunk. Returns false if the header cannot be read or there is no base.
// A range that is unreachable or damaged returns true, so the rest of the patch still loads, and
// the loss is noted in g_bPatchBaseDamaged.
bool Tolva_ChunkLoading_System::ProcessPatchChunk(Tolva_Chunk_File_Stream& rxStream, Tolva_Chunk_Header& rxHeader,
                                                  int iBaseHandle)
{
    if (!rxStream.ReadChunk_GetNextHeader(rxHeader, kuPatchHeaderSize))
        return false;
    // Words after the 16-byte header: reserved, range length, range start (64-bit).
    unsigned int uLength = rxHeader.m_auExtraWords[1];
    // The low word comes first. The cast must precede the shift, since shifting a 32-bit value by
    // 32 is undefined. Words 0x10 and 1 give 0x100000010, which the range check below then
    // refuses.
    unsigned long long uStart = rxHeader.m_auExtraWords[2] | static_cast<unsigned long long>(rxHeader.m_auExtraWords[3]) << 32;
    unsigned int uCompressedOffset = 0;
    unsigned int uBlockOffset = 0;
    // From version 2 on, the payload starts with a compressed offset and a block offset, the pair
    // that Tolva_Archive_Compressor::FindZlibBlock returns. Older patches give only the
    // decompressed position and use SetOffset.
    if (rxHeader.m_iVersion >= 2)
        rxStream >> uCompressedOffset >> uBlockOffset;

    if (iBaseHandle == -1)
    {
        // Inside a base range, or in an archive that is not a patch.
        Tolva_CommandConsole::Printf("Chunk \"PTCH\" outside a patch archive: ignored");
        return false;
    }
    // Added in 64 bits, so start 0xFFFFFF00 with length 0x200 gives 0x100000100 and is refused
    // instead of wrapping to 0x100. The start is checked separately because a start near the
    // 64-bit limit could wrap the sum to a small value.
    unsigned long long uEnd = uStart + uLength;
    Tolva_Chunk_PatchBaseFile_Stream xBase(iBaseHandle);
    // Positions are 32-bit; a range beyond them cannot be in the base.
    bool bPositioned = uStart <= 0xFFFFFFFFull && uEnd <= 0xFFFFFFFFull &&
                       (rxHeader.m_iVersion >= 2 ? xBase.SetCompressedOffset(static_cast<unsigned long>(uStart), uCompressedOffset, uBlockOffset)
                                                 : xBase.SetOffset(static_cast<unsigned long>(uStart)));
    if (!bPositioned)
    {
        Tolva_CommandConsole::Printf("Chunk \"PTCH\": base range %llu+%u of \"%s\" cannot be reached; left out", uStart,
                                     uLength, Tolva_FileAccess::GetFilename(iBaseHandle));
        // The patch's own stream is still intact at this point, so this flag is the only way the
        // outermost load learns that content was left out.
        Tolva_ChunkLoading_System_Local::g_bPatchBaseDamaged = true;
        return true;
    }
    // The range is dispatched chunk by chunk as if it stood in the patch. A
    // range whose chunks stop advancing (a damaged base) ends the splice.
    while (xBase.GetPosition() < uEnd && !s_bShouldTerminate)
    {
        // The end of the range is compared only between chunks, so a chunk that starts before uEnd
        // is dispatched whole.
        unsigned int uBefore = xBase.GetPosition();
        // Passing -1 as the base makes a patch chunk inside the range report itself and be
        // ignored, so a splice cannot start another one. A false result means that no identifier
        // could be read; the check after the loop decides whether that was damage.
        if (!ProcessChunk(xBase, -1))
            break;
        // A chunk was consumed but the position did not move forward. Going on could repeat the
        // same chunk without end.
        if (xBase.GetPosition() <= uBefore)
        {
            Tolva_CommandConsole::Printf("Chunk \"PTCH\": base range of \"%s\" does not advance at %u; splice ended",
                                         Tolva_FileAccess::GetFilename(iBaseHandle), uBefore);
            Tolva_ChunkLoading_System_Local::g_bPatchBaseDamaged = true;
            break;
        }
    }
    // Checked once the loop is over, because a failed read can end it in the same way as a normal
    // end of the file.
    if (xBase.GetState() == Tolva_Chunk_Stream::STATE_ERROR || Tolva_FileAccess::HasDecoderFailed(iBaseHandle))
    {
        Tolva_CommandConsole::Printf("Chunk \"PTCH\": base range of \"%s\" is damaged; splice ended",
                                     Tolva_FileAccess::GetFilename(iBaseHandle));
        Tolva_ChunkLoading_System_Local::g_bPatchBaseDamaged = true;
    }
    return true;
}

// Stores a handler for an identifier whose row is marked HANDLER_STREAM. Returns false and stores
// nothing for identifiers without a row, which includes the skipped ones, and for rows of another
// kind. A second registration replaces the first.
bool Tolva_ChunkLoading_System::RegisterStreamHandler(TOLVA_CHUNKID uID, StreamHandler pfnHandler)
{
    using namespace Tolva_ChunkLoading_System_Local;
    int iEntry = FindEntry(uID);
    if (iEntry < 0 || kaxTable[iEntry].eKind != HANDLER_STREAM)
        return false;
    g_axHandlers[iEntry].pfnStream = pfnHandler;
    return true;
}

// The counterpart for HANDLER_FILE_HANDLE rows, with the same refusals, so a handler cannot be
// attached with the wrong signature.
bool Tolva_ChunkLoading_System::RegisterFileHandleHandler(TOLVA_CHUNKID uID, FileHandleHandler pfnHandler)
{
    using namespace Tolva_ChunkLoading_System_Local;
    int iEntry = FindEntry(uID);
    if (iEntry < 0 || kaxTable[iEntry].eKind != HANDLER_FILE_HANDLE)
        return false;
    g_axHandlers[iEntry].pfnFileHandle = pfnHandler;
    return true;
}

// Resets whole slots, which also clears bReported: a kind still without a handler is reported
// again by a later load.
void Tolva_ChunkLoading_System::UnregisterAllHandlers()
{
    for (Tolva_ChunkLoading_System_Local::Handler& xHandler : Tolva_ChunkLoading_System_Local::g_axHandlers)
        xHandler = Tolva_ChunkLoading_System_Local::Handler();
}

bool Tolva_ChunkLoading_System::IsRegistered(TOLVA_CHUNKID uID)
{
    int const iEntry = Tolva_ChunkLoading_System_Local::FindEntry(uID);
    // Either pointer counts. "PTCH" yields false even though it is processed, since it has a row
    // but can hold no handler.
    return iEntry >= 0 && (Tolva_ChunkLoading_System_Local::g_axHandlers[iEntry].pfnStream ||
                           Tolva_ChunkLoading_System_Local::g_axHandlers[iEntry].pfnFileHandle);
}

// Counts the table rows, including "PTCH" but not the skipped identifiers. Valid indices for
// GetIdentifier run from 0 to one below this.
unsigned int Tolva_ChunkLoading_System::GetNumIdentifiers() { return Tolva_ChunkLoading_System_Local::kuTableSize; }

TOLVA_CHUNKID Tolva_ChunkLoading_System::GetIdentifier(unsigned int uIndex)
{
    // An index past the end gives 0 rather than reading beyond the table.
    return uIndex < Tolva_ChunkLoading_System_Local::kuTableSize ? Tolva_ChunkLoading_System_Local::kaxTable[uIndex].uID : 0;
}

unsigned int Tolva_ChunkLoading_System::GetHeaderSize(TOLVA_CHUNKID uID)
{
    int iEntry = Tolva_ChunkLoading_System_Local::FindEntry(uID);
    // Gives 0 for an identifier without a row. That includes the skipped ones, although
    // ProcessChunk reads a base header for them.
    return iEntry < 0 ? 0 : Tolva_ChunkLoading_System_Local::kaxTable[iEntry].uHeaderSize;
}

bool Tolva_ChunkLoading_System::IsSkippedIdentifier(TOLVA_CHUNKID uID)
{
    for (TOLVA_CHUNKID uSkipped : Tolva_ChunkLoading_System_Local::kauSkipped)
        if (uSkipped == uID)
            return true;
    return false;
}

// Holds a single parser, so a new one replaces the old; null turns the step off, and unknown
// chunks then go straight to the reported skip.
void Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(ProjectChunkParser pfnParser)
{
    ProjectSpecificChunkParser = pfnParser;
}

// Sets both callbacks at once. Passing null for either one turns that one off.
void Tolva_ChunkLoading_System::SetFileLoadCallbacks(void (*pfnBegin)(char const*), void (*pfnEnd)(bool))
{
    s_pfnBeginLoadCallback = pfnBegin;
    s_pfnEndLoadCallback = pfnEnd;
}

// Takes effect at the next test between chunks, so the handler now running finishes first. With no
// load active the call does nothing, and a later load starts unaffected.
void Tolva_ChunkLoading_System::RequestTermination()
{
    if (s_iAllowTerminationCounter > 0)
        s_bShouldTerminate = true;
}

// Rewrites the directory part of szName in place with the archive's own spelling, if the two
// differ only in case or slash direction. With archive "Data/Maps/a.tlx", the name
// "data\maps\b.tlx" becomes "Data/Maps/b.tlx". Any other name is left as it was.
void Tolva_ChunkLoading_System::FixUpDirectoryPathInReferencedFile(int iFileHandle, char* szName)
{
    if (!szName)
        return;
    char const* szArchive = Tolva_FileAccess::GetFilename(iFileHandle);
    size_t uPrefix = 0;
    // Ends with the length of the directory part, last separator included: 10 for
    // "Data/Maps/a.tlx", and 0 for a bare file name, which leaves nothing to fix.
    for (size_t u = 0; szArchive[u]; ++u)
        if (szArchive[u] == '/' || szArchive[u] == '\\')
            uPrefix = u + 1;
    if (!uPrefix)
        return;
    // The whole prefix is compared before anything is written, so a mismatch cannot leave a
    // half-changed name. Stopping at the terminator keeps a shorter name from being read past its
    // end.
    for (size_t u = 0; u < uPrefix; ++u)
        if (!szName[u] || !Tolva_ChunkLoading_System_Local::SameSeparatorFolded(szName[u], szArchive[u]))
            return;
    // The name is known to have at least uPrefix characters, so this overwrites existing ones and
    // changes neither the length nor the terminator.
    for (size_t u = 0; u < uPrefix; ++u)
        szName[u] = szArchive[u];
}
