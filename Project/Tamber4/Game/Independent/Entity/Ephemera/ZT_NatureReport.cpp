/*
 * Counts the birds' nests, the occupied ones and the live ephemera, and prints one console line
 * when the three differ from those last printed. The last printed counts live in a file-wide
 * array, so repeated calls with nothing changed stay silent.
 */
#include "Project/Tamber4/Game/Independent/Entity/Ephemera/ZT_NatureReport.h"

#include "Project/Tamber4/Game/Independent/Entity/Ephemera/ZT_ClientEntity_Ephemeron.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_BirdsNest.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

namespace ZT_NatureReport_Local
{
namespace
{
// Nests, occupied nests, live ephemera at the last line (none printed yet:
// all ones).
unsigned int g_auLastNature[3] = {~0u, ~0u, ~0u};
} // namespace
} // namespace ZT_NatureReport_Local

void ZT_NatureReport::Print()
{
    unsigned int uOccupied = 0;
    ZT_ServerEntity_BirdsNest::GetList().ForEach([&uOccupied](ZT_ServerEntity_BirdsNest const* pxNest) {
        uOccupied += pxNest->IsOccupied() ? 1u : 0u;
    });
    unsigned int const auNow[3] = {ZT_ServerEntity_BirdsNest::GetNumNests(), uOccupied, ZT_ClientEntity_Ephemeron::GetNumLive()};
    unsigned int* const puLast = ZT_NatureReport_Local::g_auLastNature;
    // Before the first line, zero nests and zero ephemera print nothing. Once a line is out, a
    // fall back to 0, 0, 0 is printed like any other change.
    if (std::equal(auNow, auNow + 3, puLast) || (auNow[0] == 0 && auNow[2] == 0 && puLast[0] == ~0u))
        return;
    std::copy(auNow, auNow + 3, puLast);
    Tolva_CommandConsole::Printf("Nature: %u birds' nests, %u occupied, %u ephemera", auNow[0], auNow[1], auNow[2]);
}
