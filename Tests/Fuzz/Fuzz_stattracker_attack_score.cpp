// The apply-attack-score payload (message 0x80D8) as the attacker's machine
// reads it: the bytes go to ZT_StatTracker::UnPackStreamToApplyAttackScore.
// A payload taken must write back to bytes that read to the same record
// (distances already sanitised, vectors at most 255 entries); a cut one is
// refused.
// Seeds: a miss, a hit, a kill, a melee kill, a destroyed vehicle, a node
// with containers and every section, cut payloads and a NaN distance.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz_stattracker_attack_score
{
std::vector<unsigned char> Repacked(ZT_Message_ApplyAttackScore const& rxMessage)
{
    ZT_StatTracker::ScoreNode xNode;
    static_cast<ZT_StatTracker_AttackRecord&>(xNode) = rxMessage;
    Tolva_Chunk_Memory_Stream xOut(128u);
    ZT_StatTracker::PackScoreNodeToStream(xOut, xNode);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool Read(std::vector<unsigned char> const& raucBytes, ZT_Message_ApplyAttackScore& rxOut)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(raucBytes.data()), static_cast<unsigned int>(raucBytes.size()));
    return ZT_StatTracker::UnPackStreamToApplyAttackScore(xIn, rxOut);
}
} // namespace fuzz_stattracker_attack_score

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace fuzz_stattracker_attack_score;
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    // A buffer of its own, so a read past its end is caught.
    std::vector<unsigned char> const aucBytes(pData, pData + uSize);
    ZT_Message_ApplyAttackScore xMessage;
    if (!Read(aucBytes, xMessage))
        return 0;
    std::vector<unsigned char> const aucOnce = Repacked(xMessage);
    ZT_Message_ApplyAttackScore xAgain;
    if (!Read(aucOnce, xAgain) || Repacked(xAgain) != aucOnce)
        std::abort();
    return 0;
}
