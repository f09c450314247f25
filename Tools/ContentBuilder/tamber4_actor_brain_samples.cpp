#include "Tools/ContentBuilder/tamber4_actor_brain_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include <cstring>
#include <new>
#include <vector>

namespace Tamber4_ActorBrainSamples
{
namespace
{
constexpr unsigned int kuNone = 999;
constexpr unsigned int kuNoFidgetOverride = 0xFFFFFFFFu;
constexpr unsigned int kuStaticBehaviours = 4;
constexpr unsigned int kuCoverPeekVersion = 8;
constexpr unsigned int kuTacticalRouteVersion = 1;

std::vector<unsigned char> FreshTailBytes()
{
    std::vector<unsigned char> aucBytes(4096);
    Tolva_Chunk_Memory_Stream xOut(aucBytes.data(), static_cast<unsigned int>(aucBytes.size()));
    WriteFreshTail(xOut);
    aucBytes.resize(xOut.GetPosition());
    return aucBytes;
}
} // namespace

void WriteFreshTail(Tolva_Chunk_Stream& out, unsigned int uSniperPoint)
{
    // No blackboard of its own (the brain keeps the one its template made),
    // the mode value of a new brain, the sniper point, misses, no physics
    // object type, no fidget override, passive, no known states.
    out << false << 1u << uSniperPoint << 2u << 2u << -1 << kuNoFidgetOverride << 0 << false << 0u;
    // No turret, no current tree beyond the framework's, no knowledge record,
    // no locked nodes, no shot, look context 0, four static behaviours absent.
    out << kuNone << false << false << 0u << false << 0u << false << 0u << kuStaticBehaviours;
    for (unsigned int u = 0; u < kuStaticBehaviours; ++u)
        out << false;
    // No delayed visual event; the four stored values.
    out << false << 0u << 0u << 0.0f << 0.0f;
    // The cover peek helper: no allowed states, no peek, no cover point.
    out << kuCoverPeekVersion << 0u << 0 << 0.0f << 0.0f << false << false << kuNone << false << 0u << false << 0.0f;
    // Slide stop, charge, the saved patrol and its flag, no sequence played.
    out << false << false << 0u << kuNone << false << false << 0u;
    // No vehicle threat, no salute partner or salutes.
    out << kuNone << kuNone << 0.0f << 0.0f << 0.0f << 0.0f << false << kuNone << 0u;
    // Follow switch, pitch look-ahead, fired this frame, no danger zone, not following.
    out << false << 0.0f << false << kuNone << false;
    // No tactical route.
    out << kuTacticalRouteVersion << kuNone << kuNone << 0 << 0;
    // The knowledge update not yet registered: no time since it ran, none
    // asked for, no slot in its scheduler.
    out << 0.0f << false << -1;
    // Looking straight ahead, no body forward followed yet.
    out << 0.0f << 0.0f << 1.0f << false << 0.0f << 0.0f << 1.0f;
}

void WriteFreshRecord(Tolva_Chunk_Stream& out, Kovo_Brain const& rxBrain, unsigned int uSniperPoint)
{
    out << kuActorBrainRecordVersion << false;
    rxBrain.Kovo_Brain::WriteToChunkStream(out);
    WriteFreshTail(out, uSniperPoint);
}

void ActorBrain::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { WriteFreshRecord(rxStream, *this, m_uSniperPoint); }

bool ActorBrain::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    unsigned char ucReactions = 1;
    rxStream >> uVersion >> ucReactions;
    if (uVersion != kuActorBrainRecordVersion || ucReactions != 0 || !Kovo_Brain::ReadFromChunkStream(rxStream))
        return false;
    std::vector<unsigned char> const aucExpected = FreshTailBytes();
    if (rxStream.GetBytesLeft() < aucExpected.size())
        return false;
    std::vector<unsigned char> aucRead(aucExpected.size());
    unsigned int const uSize = static_cast<unsigned int>(aucRead.size());
    return rxStream.Read(uSize, aucRead.data()) == uSize && aucRead == aucExpected;
}

Kovo_Brain* MakeBrain(Kovo_Brain* pxMade)
{
    if (!pxMade)
        return nullptr;
    Kovo_Brain_OwnerInterface* const pxOwner = pxMade->GetOwnerInterface();
    delete pxMade;
    return new (std::nothrow) ActorBrain(pxOwner);
}
} // namespace Tamber4_ActorBrainSamples
