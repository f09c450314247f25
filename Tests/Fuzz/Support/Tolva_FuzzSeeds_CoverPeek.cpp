// Seeds of the cover_peek_record harness (part of tolva_fuzz_seeds): the
// cover peek helper's state as its writer writes it, every older version
// built field by field, and records that must be refused.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_CoverPeek_Local
{
namespace
{
constexpr char const* kszHarness = "cover_peek_record";

template <class T>
void Append(Bytes& rxBytes, T const& xValue)
{
    unsigned char const* const puc = reinterpret_cast<unsigned char const*>(&xValue);
    rxBytes.insert(rxBytes.end(), puc, puc + sizeof(T));
}

// Version, count, that many states (right, left, over, ...), peek state and
// timer; then the fields of the version.
Bytes Head(unsigned int uVersion, unsigned int uCount, unsigned int uStates)
{
    Bytes xBytes;
    Append(xBytes, uVersion);
    Append(xBytes, uCount);
    for (unsigned int u = 0; u < uStates; ++u)
        Append(xBytes, static_cast<int>(PEEK_STATE_RIGHT) - static_cast<int>(u % 3));
    Append(xBytes, static_cast<int>(PEEK_STATE_LEFT));
    Append(xBytes, 1.5f);
    return xBytes;
}

Bytes Older(unsigned int uVersion)
{
    Bytes xBytes = Head(uVersion, 2, 2);
    if (uVersion == 0)
    {
        Append(xBytes, 8059u);
        return xBytes;
    }
    Append(xBytes, 0.75f);
    if (uVersion >= 4)
        xBytes.push_back(1);   // threatened while peeking
    xBytes.push_back(1);       // under threat
    if (uVersion <= 2)
        Append(xBytes, 8058u); // actor
    if (uVersion >= 2)
        Append(xBytes, 8040u); // cover point
    if (uVersion >= 5)
    {
        xBytes.push_back(1);   // in place
        Append(xBytes, 1u);
    }
    if (uVersion >= 6)
        xBytes.push_back(0);   // sidestep pending
    if (uVersion == 7)
        Append(xBytes, 0u);
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_CoverPeek_Local

void CoverPeekRecords()
{
    using namespace Tolva_FuzzSeeds_CoverPeek_Local;
    ZT_Behaviour_Helper_CoverPeek xPeek(8059u);
    Put(kszHarness, "seed_written_empty", Tolva_FuzzRecordBytes(xPeek));
    xPeek.allowedStates.PushBack(PEEK_STATE_LEFT);
    xPeek.allowedStates.PushBack(PEEK_STATE_OVER);
    xPeek.peekState = PEEK_STATE_LEFT;
    xPeek.peekTimer = 4.5f;
    xPeek.underThreat = true;
    xPeek.coverpointGuid = 8040u;
    xPeek.peekInStep = 2;
    xPeek.sidestepPending = true;
    Put(kszHarness, "seed_written_peeking", Tolva_FuzzRecordBytes(xPeek));
    xPeek.coverpointGuid = ZT_Behaviour_Helper_CoverPeek::kuNoCoverpoint;
    for (unsigned int uVersion = 0; uVersion < ZT_Behaviour_Helper_CoverPeek::kuSaveVersion; ++uVersion)
        Put(kszHarness, ("seed_version_" + std::to_string(uVersion)).c_str(), Older(uVersion));
    Bytes xFive = Head(0, 5, 5);
    Append(xFive, 8059u);
    Put(kszHarness, "seed_five_states", xFive);
    Bytes xLater = Older(7);
    xLater[0] = 9;
    Put(kszHarness, "seed_later_version", xLater);
    Put(kszHarness, "seed_count_past_bytes", Head(8, 0x40000000u, 1));
    Bytes xCut = Older(6);
    xCut.resize(xCut.size() - 3);
    Put(kszHarness, "seed_cut_short", xCut);
}
} // namespace Tolva_FuzzSeeds
