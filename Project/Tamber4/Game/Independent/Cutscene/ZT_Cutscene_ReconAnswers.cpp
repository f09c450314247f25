// The cutscene's target-kill report through the analytics front: the way
// the downloadable mission's final target died and the players' actors.
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

namespace
{
// Hashes the text and compares it with the known ways by value. Null text and a way not in the
// list both give the unknown identifier, so the report still gets a damage type.
Tolva_Recon_Identifier const& CutsceneRecon_KillWay(char const* szDamageType)
{
    if (!szDamageType)
        return Tolva_Recon_Value::xUNKNOWN;
    unsigned int const uValue = Tolva_Recon_Identifier::ValueOf(szDamageType);
    for (Tolva_Recon_Identifier const* pxWay : ZT_Recon_Value::apxTargetKillIdentifiers)
        if (pxWay->uValue == uValue)
            return *pxWay;
    return Tolva_Recon_Value::xUNKNOWN;
}
} // namespace

// Adds the damage type once, then walks the client player infos. A player whose puppet has no
// client actor at the moment is left out.
void ZT_Cutscene_Neighbours::FillTargetKillReport(Tolva_Recon_Report& rxReport, char const* szDamageType)
{
    rxReport.AddStaticString(ZT_Recon_Param::xDAMAGE_TYPE, CutsceneRecon_KillWay(szDamageType));
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true); xIt.GetCurrent();
         xIt.Next())
        if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(xIt.GetCurrent()->GetPuppetGuid()))
            pxActor->RecordReconData(rxReport, false, 0);
}

// Without an event name no report is made. The fill function captures the damage type's pointer
// and not its text, so the text must live until the report has been filled; the literals
// ZT_Cutscene passes do.
void ZT_Cutscene_Neighbours::ReportTargetKill(unsigned int uCategory, char const* szEvent, char const* szDamageType)
{
    if (!szEvent)
        return;
    Tolva_Recon::Report(Tolva_Recon_Identifier(szEvent), uCategory,
                        [szDamageType](Tolva_Recon_Report& rxReport) { FillTargetKillReport(rxReport, szDamageType); });
}
