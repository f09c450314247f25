/*
 * Rebuilds a cutscene from a run of chunks and writes one out as such a run. The cutscene chunk
 * comes first and sizes the actor and event tables; each later chunk fills the next slot of the
 * cutscene or actor current at that time. That place is kept in static members shared by the
 * handlers, so the order of chunks carries meaning: an actor comes before its tracks and
 * attachments, and actors come before the events that name them. A chunk that is refused leaves
 * its slot empty, and empty event slots are closed up after the last event.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Cutscene.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Track.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <string>

// Points at the cutscene being filled, which the cutscene system holds. While it is null, the
// actor, track, attachment and event handlers return false.
Tolva_Cutscene* Tolva_Chunk_Cutscene::CurrentCutscene = nullptr;
unsigned int Tolva_Chunk_Cutscene::NextActorIndex = 0;
unsigned int Tolva_Chunk_Cutscene::NextEventIndex = 0;
// Not owned: the actor lives in its cutscene's table. Null after a refused actor, so that its
// tracks and attachments are refused too.
Tolva_Cutscene_Actor* Tolva_Chunk_Actor::CurrentActor = nullptr;
unsigned int Tolva_Chunk_Actor::NextTrackIndex = 0;

namespace Tolva_Chunk_Cutscene_Local
{
namespace
{
constexpr int kiNameVersion = 5;   // the game-only flag follows the name from here
constexpr int kiDroppedWordVersion = 6;

// Empty slots go; every event left is told, once per removed slot, the index
// the slot had in the closed-up table.
void CloseUpEvents(Tolva_Cutscene& rxCutscene)
{
    std::vector<std::unique_ptr<Tolva_Cutscene_Event>> xKept;
    std::vector<int> xRemovedAt;
    for (std::unique_ptr<Tolva_Cutscene_Event>& rxEvent : rxCutscene.m_xEvents)
        if (rxEvent)
            xKept.push_back(std::move(rxEvent));
        else
            xRemovedAt.push_back(static_cast<int>(xKept.size()));
    // Each index counts on the earlier gaps being closed already, so all events hear of one gap
    // before the next. Slots A, empty, B, empty, C give 1 and 2: once the first gap is closed, the
    // second stands at 2 and no longer at 3.
    for (int iIndex : xRemovedAt)
        for (std::unique_ptr<Tolva_Cutscene_Event>& rxEvent : xKept)
            rxEvent->HandleEventDeletion(iIndex);
    rxCutscene.m_xEvents.swap(xKept);
}

// The handlers are given the archive's file handle; they read the chunk
// through a stream over it.
template <bool (*pfnProcess)(Tolva_Chunk_Header const&, Tolva_Chunk_Stream&)>
bool FromFileHandle(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    // The stream lives for this one call, so a handler must not keep a reference to it.
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return pfnProcess(rxHeader, xStream);
}

// Takes the bits as they are instead of converting the number: 0x3F800000 gives 1.0, where a cast
// would give 1065353216.0.
float FloatOf(unsigned int uBits)
{
    float f = 0.0f;
    std::memcpy(&f, &uBits, 4);
    return f;
}
} // namespace
} // namespace Tolva_Chunk_Cutscene_Local

void Tolva_Chunk_Cutscene::RegisterHandlers()
{
    using Tolva_Chunk_Cutscene_Local::FromFileHandle;
    // Each Process is passed as a template argument, which makes a separate plain function with
    // the file handle signature for every chunk type.
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &FromFileHandle<&Tolva_Chunk_Cutscene::Process>);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_Actor::kuID, &FromFileHandle<&Tolva_Chunk_Actor::Process>);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_CutsceneTrack::kuID, &FromFileHandle<&Tolva_Chunk_CutsceneTrack::Process>);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_CutsceneAttachment::kuID,
                                                         &FromFileHandle<&Tolva_Chunk_CutsceneAttachment::Process>);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_CutsceneEvent::kuID, &FromFileHandle<&Tolva_Chunk_CutsceneEvent::Process>);
}

// Forgets the current cutscene and actor and starts the slot counts again at 0. It does not touch
// the cutscenes already loaded.
void Tolva_Chunk_Cutscene::ResetLoadingCursor()
{
    CurrentCutscene = nullptr;
    NextActorIndex = NextEventIndex = 0;
    Tolva_Chunk_Actor::CurrentActor = nullptr;
    Tolva_Chunk_Actor::NextTrackIndex = 0;
}

Tolva_Cutscene_Actor* Tolva_Chunk_Cutscene::GetActor(char const* szName)
{
    return CurrentCutscene ? CurrentCutscene->FindActor(szName) : nullptr;
}

bool Tolva_Chunk_Cutscene::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    // Comes before anything that can fail or return early. Otherwise the chunks that follow a
    // refused, game-only or already loaded cutscene would be filed under the one before it.
    ResetLoadingCursor();
    int const iVersion = rxHeader.m_iVersion;
    Tolva_String xName;
    int iGameOnly = 0;
    {
        // The reader is confined to this block. The cutscene's own record is then read from
        // rxStream directly, from where the reader stopped.
        Tolva_RecordReader xIn(rxStream);
        xIn.ReadString(xName);
        // The name is cut before it is hashed below, so the search for a loaded cutscene and the
        // new cutscene use the same text.
        if (xName.GetLength() > kuMaxNameLength)
            xName = std::string(xName.c_str(), kuMaxNameLength).c_str();
        if (iVersion >= Tolva_Chunk_Cutscene_Local::kiNameVersion)
            xIn.Read(iGameOnly);
        if (iVersion >= Tolva_Chunk_Cutscene_Local::kiDroppedWordVersion)
            xIn.Skip(4);
        if (!xIn.IsOk())
        {
            Tolva_CommandConsole::Printf("Chunk \"CUTS\": cut short before its record; cutscene skipped");
            return false;
        }
    }
    if (Tolva_Cutscene_System::s_xHandler.GetCutsceneByHash(Tolva_GetHashID(xName.c_str())))
        return true;   // loaded before: this one and its chunks are ignored
    unsigned int const uNumActors = rxHeader.m_auExtraWords[0];
    unsigned int const uNumEvents = rxHeader.m_auExtraWords[1];
    // Both counts size tables further down, so they are held to their limits before anything is
    // allocated.
    if (uNumActors > kuMaxActors || uNumEvents > kuMaxEvents)
    {
        Tolva_CommandConsole::Printf("Chunk \"CUTS\": %u actors and %u events are more than a cutscene holds; \"%s\" skipped", uNumActors,
                                     uNumEvents, xName.c_str());
        return false;
    }
    Tolva_Cutscene* const pxCutscene = Tolva_Cutscene::AllocateCutscene(iGameOnly, xName);
    if (!pxCutscene)
        return true;   // game-only, and the game makes none
    pxCutscene->m_iGameOnly = iGameOnly;
    // Extra words 0 and 1 are the actor and event counts; words 2 to 4 are kept as they are, and
    // Create writes them back.
    for (unsigned int u = 0; u < 3; ++u)
        pxCutscene->m_auHeaderWords[u] = rxHeader.m_auExtraWords[2 + u];
    // Until AddCutscene the cutscene belongs to this function. A damaged record can therefore be
    // dropped with a plain delete, before the cutscene system has seen it.
    if (!pxCutscene->ReadFromChunkStream(rxStream, iVersion))
    {
        Tolva_CommandConsole::Printf("Chunk \"CUTS\": the record of \"%s\" (version %d) is damaged; cutscene skipped", xName.c_str(), iVersion);
        delete pxCutscene;
        return false;
    }
    // The tables start out full of null pointers and are filled by position. A refused actor or
    // event leaves its null behind, so code that walks the tables has to test each entry, as
    // Create does.
    pxCutscene->m_xActors.resize(uNumActors);
    pxCutscene->m_xEvents.resize(uNumEvents);
    Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
    CurrentCutscene = pxCutscene;
    return true;
}

bool Tolva_Chunk_Actor::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    Tolva_Cutscene* const pxCutscene = Tolva_Chunk_Cutscene::CurrentCutscene;
    // Cleared before any test, so that tracks following a refused actor do not end up on the
    // previous one.
    CurrentActor = nullptr;
    NextTrackIndex = 0;
    if (!pxCutscene)
        return false;
    // The slot is used up even when the actor is refused. If the second of three actors is
    // damaged, slot 1 stays empty and the third still goes to slot 2.
    unsigned int const uSlot = Tolva_Chunk_Cutscene::NextActorIndex++;
    int const iKind = static_cast<int>(rxHeader.m_auExtraWords[0]);
    unsigned int const uNumTracks = rxHeader.m_auExtraWords[1];
    if (uSlot >= pxCutscene->m_xActors.size() || uNumTracks > kuMaxTracks)
    {
        Tolva_CommandConsole::Printf("Chunk \"CTAC\": no actor slot %u or %u tracks in \"%s\"; actor skipped", uSlot, uNumTracks,
                                     pxCutscene->m_xName.c_str());
        return false;
    }
    std::unique_ptr<Tolva_Cutscene_Actor> pxActor(Tolva_Cutscene_Actor::AllocateActor(iKind, pxCutscene->m_bActorSwitch, pxCutscene));
    if (!pxActor)
    {
        Tolva_CommandConsole::Printf("Chunk \"CTAC\": no actor of kind %d is made; slot %u stays empty", iKind, uSlot);
        return false;
    }
    if (!pxActor->ReadFromChunkStream(rxStream, rxHeader.m_iVersion, *pxCutscene))
    {
        Tolva_CommandConsole::Printf("Chunk \"CTAC\": actor record (version %d) damaged; slot %u stays empty", rxHeader.m_iVersion, uSlot);
        return false;
    }
    pxActor->m_xTracks.resize(uNumTracks);
    // Taken before the move, which leaves pxActor null. The actor itself stays where it is in
    // memory, so the pointer holds good afterwards.
    CurrentActor = pxActor.get();
    pxCutscene->m_xActors[uSlot] = std::move(pxActor);
    return true;
}

bool Tolva_Chunk_CutsceneTrack::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_Chunk_Cutscene::CurrentCutscene)
        return false;
    Tolva_Cutscene_Actor* const pxActor = Tolva_Chunk_Actor::CurrentActor;
    // Counts refused tracks too, as with actors; the next actor chunk sets it back to 0.
    unsigned int const uSlot = Tolva_Chunk_Actor::NextTrackIndex++;
    if (!pxActor || uSlot >= pxActor->m_xTracks.size())
    {
        Tolva_CommandConsole::Printf("Chunk \"CTTR\": no actor or no track slot %u for it; track skipped", uSlot);
        return false;
    }
    int const iVersion = rxHeader.m_iVersion;
    std::unique_ptr<Tolva_Cutscene_Track> pxTrack = std::make_unique<Tolva_Cutscene_Track>();
    // Records older than kiVersion go to the old reader, which is also told whether the header's
    // hold times flag is set. Up to version 5 it is given the actor's default track flags as well;
    // for later old versions it gets 0.
    bool const bOk = iVersion >= kiVersion ? pxTrack->ReadFromChunkStream(rxStream)
                                           : pxTrack->ReadFromChunkStream_Old(rxStream, static_cast<unsigned int>(iVersion),
                                                                              (rxHeader.m_uFlags & kuFlagHoldTimes) != 0,
                                                                              iVersion <= 5 ? pxActor->GetDefaultTrackFlags() : 0u);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Chunk \"CTTR\": track record (version %d) damaged; track slot %u stays empty", iVersion, uSlot);
        return false;
    }
    pxActor->m_xTracks[uSlot] = std::move(pxTrack);
    return true;
}

bool Tolva_Chunk_CutsceneAttachment::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    Tolva_Cutscene* const pxCutscene = Tolva_Chunk_Cutscene::CurrentCutscene;
    if (!pxCutscene)
        return false;
    Tolva_Cutscene_Actor* const pxActor = Tolva_Chunk_Actor::CurrentActor;
    // Nothing in this handler sizes the attachment table, so an actor whose table is still empty
    // after its own record takes no attachments.
    if (!pxActor || pxActor->GetKind() != Tolva_Cutscene_Actor::KIND_HIERARCHY || pxActor->m_xAttachments.empty())
    {
        Tolva_CommandConsole::Printf("Chunk \"CTAT\": no model actor with attachment slots; attachment skipped");
        return false;
    }
    int const iKind = static_cast<int>(rxHeader.m_auExtraWords[0]);
    std::unique_ptr<Tolva_Cutscene_Attachment> pxAttachment(Tolva_Cutscene_Attachment::AllocateAttachment(pxActor, iKind));
    if (!pxAttachment)
    {
        Tolva_CommandConsole::Printf("Chunk \"CTAT\": no attachment of kind %d is made; skipped", iKind);
        return false;
    }
    if (!pxAttachment->ReadFromChunkStream(rxStream, rxHeader.m_iVersion, *pxCutscene))
    {
        Tolva_CommandConsole::Printf("Chunk \"CTAT\": attachment record (version %d) damaged; skipped", rxHeader.m_iVersion);
        return false;
    }
    // The first empty slot; with every slot taken, the first slot's attachment is replaced.
    unsigned int uSlot = 0;
    // Attachments have no running index like tracks: a refused one leaves no gap, and the next
    // takes the same slot.
    while (uSlot < pxActor->m_xAttachments.size() && pxActor->m_xAttachments[uSlot])
        ++uSlot;
    if (uSlot == pxActor->m_xAttachments.size())
        uSlot = 0;
    pxActor->m_xAttachments[uSlot] = std::move(pxAttachment);
    return true;
}

bool Tolva_Chunk_CutsceneEvent::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    Tolva_Cutscene* const pxCutscene = Tolva_Chunk_Cutscene::CurrentCutscene;
    if (!pxCutscene)
        return false;
    // Advanced before any test, because the closing up at the end compares it with the number of
    // slots.
    unsigned int const uSlot = Tolva_Chunk_Cutscene::NextEventIndex++;
    if (uSlot >= pxCutscene->m_xEvents.size())
    {
        Tolva_CommandConsole::Printf("Chunk \"CTEV\": no event slot %u in \"%s\"; event skipped", uSlot, pxCutscene->m_xName.c_str());
        return false;
    }
    int const iKind = static_cast<int>(rxHeader.m_auExtraWords[0]);
    // From here on failures set no early return. A refused event may be the last one, and it must
    // still reach the closing up below.
    bool bResult = false;
    if (!Tolva_Cutscene_Event::IsObsoleteKind(iKind))
    {
        std::unique_ptr<Tolva_Cutscene_Event> pxEvent(Tolva_Cutscene_Event::AllocateEvent(iKind, pxCutscene));
        if (!pxEvent)
            Tolva_CommandConsole::Printf("Chunk \"CTEV\": no event of kind %d is made; slot %u stays empty", iKind, uSlot);
        else
        {
            // The time is stored in the header as the bits of a float, not in the event's record.
            pxEvent->m_fTime = Tolva_Chunk_Cutscene_Local::FloatOf(rxHeader.m_auExtraWords[1]);
            if (!pxEvent->ReadFromChunkStream(rxStream, rxHeader.m_iVersion, *pxCutscene))
                Tolva_CommandConsole::Printf("Chunk \"CTEV\": event record (kind %d, version %d) damaged; slot %u stays empty", iKind,
                                             rxHeader.m_iVersion, uSlot);
            else
            {
                // Names are turned into pointers here, once, so an actor has to be loaded before
                // the event that names it.
                pxEvent->m_pxFirstActor = Tolva_Chunk_Cutscene::GetActor(pxEvent->m_xFirstActorName.c_str());
                pxEvent->m_pxSecondActor = Tolva_Chunk_Cutscene::GetActor(pxEvent->m_xSecondActorName.c_str());
                pxCutscene->m_xEvents[uSlot] = std::move(pxEvent);
                bResult = true;
            }
        }
    }
    // True when the last announced event has been handled, whether kept or not. With three slots,
    // the third chunk takes slot 2 and raises the counter to 3. Closing up any earlier would shift
    // slots that later chunks still count on.
    if (Tolva_Chunk_Cutscene::NextEventIndex == pxCutscene->m_xEvents.size())
        Tolva_Chunk_Cutscene_Local::CloseUpEvents(*pxCutscene);
    return bResult;
}

void Tolva_Chunk_Cutscene::Create(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene& rxCutscene)
{
    // Only filled slots are counted, since empty ones get no chunk. A count that included them
    // would make Process wait for events that never come, and the closing up would not run.
    unsigned int uNumActors = 0, uNumEvents = 0;
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : rxCutscene.m_xActors)
        uNumActors += rxActor ? 1u : 0u;
    for (std::unique_ptr<Tolva_Cutscene_Event> const& rxEvent : rxCutscene.m_xEvents)
        uNumEvents += rxEvent ? 1u : 0u;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), Tolva_Cutscene::kiVersion, 0);
    rxStream << uNumActors << uNumEvents << rxCutscene.m_auHeaderWords[0] << rxCutscene.m_auHeaderWords[1] << rxCutscene.m_auHeaderWords[2];
    rxStream.WriteString(rxCutscene.m_xName);
    // The zero stands in the place of the word that Process passes over.
    rxStream << rxCutscene.m_iGameOnly << 0u;
    rxCutscene.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();

    // Each actor is followed at once by its own tracks and attachments, because Process gives
    // those to the actor read last.
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : rxCutscene.m_xActors)
    {
        if (!rxActor)
            continue;
        unsigned int uNumTracks = 0;
        for (std::unique_ptr<Tolva_Cutscene_Track> const& rxTrack : rxActor->m_xTracks)
            uNumTracks += rxTrack ? 1u : 0u;
        rxStream.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Actor::kuID), Tolva_Cutscene_Actor::kiVersion, 0);
        // These two words come back as extra words 0 and 1 of the header, so they must precede the
        // actor's record. The track count again leaves out empty slots.
        rxStream << static_cast<unsigned int>(rxActor->GetKind()) << uNumTracks;
        rxActor->WriteToChunkStream(rxStream, rxCutscene);
        rxStream.WriteChunk_End();
        for (std::unique_ptr<Tolva_Cutscene_Track> const& rxTrack : rxActor->m_xTracks)
        {
            if (!rxTrack)
                continue;
            rxStream.WriteChunk_Start(static_cast<int>(Tolva_Chunk_CutsceneTrack::kuID), Tolva_Chunk_CutsceneTrack::kiVersion, 0);
            rxTrack->WriteToChunkStream(rxStream);
            rxStream.WriteChunk_End();
        }
        for (std::unique_ptr<Tolva_Cutscene_Attachment> const& rxAttachment : rxActor->m_xAttachments)
        {
            if (!rxAttachment)
                continue;
            rxStream.WriteChunk_Start(static_cast<int>(Tolva_Chunk_CutsceneAttachment::kuID), Tolva_Cutscene_Attachment::kiVersion, 0);
            rxStream << static_cast<unsigned int>(rxAttachment->GetKind());
            rxAttachment->WriteToChunkStream(rxStream, rxCutscene);
            rxStream.WriteChunk_End();
        }
    }
    // Events go last, when every actor they may name has been written.
    for (std::unique_ptr<Tolva_Cutscene_Event> const& rxEvent : rxCutscene.m_xEvents)
    {
        if (!rxEvent)
            continue;
        rxStream.WriteChunk_Start(static_cast<int>(Tolva_Chunk_CutsceneEvent::kuID), Tolva_Cutscene_Event::kiVersion, 0);
        // The time is written as a float and read back through FloatOf from the second extra word.
        rxStream << static_cast<unsigned int>(rxEvent->GetKind()) << rxEvent->m_fTime;
        rxEvent->WriteToChunkStream(rxStream, rxCutscene);
        rxStream.WriteChunk_End();
    }
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Cutscene::RegisterHandlers);
