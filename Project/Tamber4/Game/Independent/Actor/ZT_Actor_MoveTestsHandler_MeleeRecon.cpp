// The analytics report of a melee request: who asked (its record and
// stance), the victim's stance and how far away it stood, and the move.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

namespace
{
// Builds the analytics entry for a melee request and hands it to the recon system.
// ReportMeleeRequest gives Tolva_Recon::Report a lambda, and the lambda passes the report object
// on to FillMeleeRequestReport, which reads stances and positions from the actors themselves. Two
// table lookups turn the stance and move numbers into identifiers, and a number outside its table
// becomes xUNKNOWN.
constexpr unsigned int kuMeleeReconCategory = 1;

Tolva_Recon_Identifier const& MeleeRecon_Stance(unsigned int uStance)
{
    constexpr unsigned int kuCount = sizeof ZT_Recon_Value::apxStanceIdentifiers / sizeof ZT_Recon_Value::apxStanceIdentifiers[0];
    // The range check must come before the index, since the table entry is dereferenced at once; a
    // stance equal to kuCount already gives xUNKNOWN.
    return uStance < kuCount ? *ZT_Recon_Value::apxStanceIdentifiers[uStance] : Tolva_Recon_Value::xUNKNOWN;
}

Tolva_Recon_Identifier const& MeleeRecon_Move(unsigned int uMove)
{
    constexpr unsigned int kuCount =
        sizeof ZT_Recon_Value::apxActorMoveIdentifiers / sizeof ZT_Recon_Value::apxActorMoveIdentifiers[0];
    return uMove < kuCount ? *ZT_Recon_Value::apxActorMoveIdentifiers[uMove] : Tolva_Recon_Value::xUNKNOWN;
}
} // namespace

void ZT_Actor_MoveTestsHandler::FillMeleeRequestReport(Tolva_Recon_Report& rxReport, ZT_ClientEntity_Actor const& rxAttacker,
                                                       ZT_ClientEntity_Actor const* pxVictim, unsigned int uMove)
{
    rxAttacker.RecordReconData(rxReport, false, 0x10000u);
    rxReport.AddStaticString(ZT_Recon_Param::xSTANCE, MeleeRecon_Stance(rxAttacker.GetStance()));
    // Without a victim the enemy stance and the distance are left out rather than sent as zeros,
    // while the move below is still added.
    if (pxVictim)
    {
        rxReport.AddStaticString(ZT_Recon_Param::xENEMY_STANCE, MeleeRecon_Stance(pxVictim->GetStance()));
        rxReport.AddFloat(ZT_Recon_Param::xDISTANCE,
                          (pxVictim->GetCurrentPosition() - rxAttacker.GetCurrentPosition()).Magnitude());
    }
    rxReport.AddStaticString(ZT_Recon_Param::xMOVE_TYPE, MeleeRecon_Move(uMove));
}

void ZT_Actor_MoveTestsHandler::ReportMeleeRequest(unsigned int uVictimGuid, unsigned int uMove) const
{
    ZT_ClientEntity_Actor const* const pxAttacker = m_pxOwner;
    if (!pxAttacker)
        return;
    // The lambda copies the attacker pointer and the two numbers, so the actor must still exist
    // when it runs; the victim is looked up by guid at that moment.
    Tolva_Recon::Report(ZT_Recon_Event::xMELEE_KILL, kuMeleeReconCategory, [pxAttacker, uVictimGuid, uMove](Tolva_Recon_Report& rxReport) {
        FillMeleeRequestReport(rxReport, *pxAttacker, ZT_ClientEntity_Actor::FindActor(uVictimGuid), uMove);
    });
}
