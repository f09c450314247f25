// Neutral game hooks of the analytics session: no level, no player, an
// empty build string, the debug configuration.
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

// Null is the answer for a missing blueprint here and in the two getters below, so a caller has to
// test the pointer before reading through it.
TOLVA_NEUTRAL_HOOK Tolva_Blueprint const* Tolva_Recon_Base::Project_GetGametypeBlueprint() { return nullptr; }
TOLVA_NEUTRAL_HOOK Tolva_Blueprint const* Tolva_Recon_Base::Project_GetLevelBlueprint() { return nullptr; }
TOLVA_NEUTRAL_HOOK Tolva_Blueprint const* Tolva_Recon_Base::Project_GetDifficulty() { return nullptr; }
// Unlike the configuration and project name, these two identifiers are returned as pointers, which
// lets null say that there is no reason or result to report.
TOLVA_NEUTRAL_HOOK Tolva_Recon_Identifier const* Tolva_Recon_Base::Project_GetGameEndReason() { return nullptr; }
TOLVA_NEUTRAL_HOOK Tolva_Recon_Identifier const* Tolva_Recon_Base::Project_GetGameResult() { return nullptr; }
TOLVA_NEUTRAL_HOOK char const* Tolva_Recon_Base::Project_GetBuild() { return ""; }
// The return type is a reference, so null is not possible and an existing identifier has to be
// named.
TOLVA_NEUTRAL_HOOK Tolva_Recon_Identifier const& Tolva_Recon_Base::Project_GetConfiguration()
{
    return Tolva_Recon_Value::xCONFIGURATION_DEBUG;
}
TOLVA_NEUTRAL_HOOK Tolva_Recon_Identifier const& Tolva_Recon_Base::Project_GetProjectNameIdentifier()
{
    return Tolva_Recon_Value::xPROJECT_NAME;
}
// False is returned with both reference arguments left unwritten, so the position and speed hold
// whatever the caller put there.
TOLVA_NEUTRAL_HOOK bool Tolva_Recon_Base::Project_GetPositionAndSpeed(Tolva_Vector_3&, float&) { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_Recon_Base::Project_PlayerIsActive() { return true; }
TOLVA_NEUTRAL_HOOK int Tolva_Recon_Base::Project_GetWinningScore() { return 0; }
TOLVA_NEUTRAL_HOOK float Tolva_Recon_Base::Project_GetTimePlayedLinearLevel() { return 0.0f; }
TOLVA_NEUTRAL_HOOK float Tolva_Recon_Base::Project_GetTimePlayedLinearLevelCumulative() { return 0.0f; }
// The report comes in by non-const reference here and in the next two hooks; the empty bodies add
// no fields to it.
TOLVA_NEUTRAL_HOOK void Tolva_Recon_Base::Project_FirstBootReport(Tolva_Recon_Report&) {}
TOLVA_NEUTRAL_HOOK void Tolva_Recon_Base::Project_StartSession(Tolva_Recon_Report&) {}
TOLVA_NEUTRAL_HOOK void Tolva_Recon_Base::Project_LoadProfile(Tolva_Recon_Report&) {}
