/*
 * Registers the game's flinch and random animation kinds with the engine's class factory and reads
 * and writes their records. The two global functors add the classes under their own hashes during
 * static initialisation. RegisterClassReplacements then redirects the engine kinds' hashes to
 * them, so it has to run before the animation data is loaded. Loading goes through ReadMarker
 * first, then the engine kind's own reader.
 */
#include "Project/Tamber4/Game/Independent/Animation/ZT_CompoundAnimation_Kinds.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

namespace ZT_CompoundAnimation_Kinds_Local
{
namespace
{
Tolva_AbstractClassFactory_CreationFunctor<ZT_CompoundAnimation_FlinchTemplate, Tolva_CompoundAnimation> const g_xFlinch(
    Tolva_CompoundAnimation::GetClassFactory(), ZT_CompoundAnimation_FlinchTemplate::kuClassHash);
Tolva_AbstractClassFactory_CreationFunctor<ZT_CompoundAnimation_RandomAnim, Tolva_CompoundAnimation> const g_xRandom(
    Tolva_CompoundAnimation::GetClassFactory(), ZT_CompoundAnimation_RandomAnim::kuClassHash);

// Engine records start with a small version word, so a word above 999 can
// only be the game's marker.
bool ReadMarker(Tolva_Chunk_Stream& rxStream)
{
    // A first word of 3 is only peeked at, so the engine reader still finds it. A word of 1000 is
    // consumed, and 1001 fails the load. The cast makes negative words large, so they fail as
    // well.
    if (static_cast<unsigned int>(rxStream.PeekInt()) <= 999u)
        return true;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uMarker = 0;
    return xIn.Read(uMarker) && uMarker == 1000u;
}
} // namespace
} // namespace ZT_CompoundAnimation_Kinds_Local

bool ZT_CompoundAnimation_FlinchTemplate::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // A refused marker stops here, and the engine reader does not run on that record.
    return ZT_CompoundAnimation_Kinds_Local::ReadMarker(rxStream) &&
           Tolva_CompoundAnimation_FlinchTemplate::ReadFromChunkStream(rxStream);
}

bool ZT_CompoundAnimation_FlinchTemplate::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The marker has to come first, as ReadMarker looks only at the first word.
    rxStream << kuMarker;
    return Tolva_CompoundAnimation_FlinchTemplate::WriteToChunkStream(rxStream);
}

bool ZT_CompoundAnimation_RandomAnim::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    return ZT_CompoundAnimation_Kinds_Local::ReadMarker(rxStream) &&
           Tolva_CompoundAnimation_RandomAnim::ReadFromChunkStream(rxStream);
}

bool ZT_CompoundAnimation_RandomAnim::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuMarker;
    return Tolva_CompoundAnimation_RandomAnim::WriteToChunkStream(rxStream);
}

void ZT_CompoundAnimation_System::RegisterClassReplacements()
{
    Tolva_AbstractClassFactory<Tolva_CompoundAnimation>& rxFactory = Tolva_CompoundAnimation::GetClassFactory();
    rxFactory.AddClassHashRemapping(Tolva_CompoundAnimation_RandomAnim::kuClassHash, ZT_CompoundAnimation_RandomAnim::kuClassHash);
    rxFactory.AddClassHashRemapping(Tolva_CompoundAnimation_FlinchTemplate::kuClassHash,
                                    ZT_CompoundAnimation_FlinchTemplate::kuClassHash);
}
