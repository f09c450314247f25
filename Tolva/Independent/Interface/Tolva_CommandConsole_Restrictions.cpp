// The registration scopes: the removal type and restriction flags that stamp
// new commands and variables.
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

namespace Tolva_CommandConsole_Restrictions_Local
{
namespace
{
    // Holds the two current settings, removal type and restriction flags, that are stamped on new
    // registrations, and the chains of scope objects that change them. Each scope constructor
    // hands the shared base the addresses of its setting, default, innermost-scope pointer and
    // live count; the base writes the new value at once and puts an earlier one back when the
    // scope ends.
    Tolva_CommandConsole::REMOVE const g_eDefaultRemoveType = Tolva_CommandConsole::eTOLVA_REMOVE_DEFAULT;
    unsigned int const g_uDefaultRestrictFlags = uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS;
} // namespace
}

// Starts equal to the default, so a registration made before any scope opens gets the same stamp
// as one made after the last scope ends.
Tolva_CommandConsole::REMOVE g_eRemoveType = Tolva_CommandConsole::eTOLVA_REMOVE_DEFAULT;
unsigned int g_uRestrictFlags = uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS;
Tolva_CommandConsole_HelperObject<Tolva_CommandConsole::REMOVE>* g_pxCurRemoveHelper = nullptr;
Tolva_CommandConsole_HelperObject<unsigned int>* g_pxCurRestrictionHelper = nullptr;
unsigned int g_uNumRemoveHelpers = 0;
unsigned int g_uNumRestrictionHelpers = 0;

Tolva_CommandConsole_RemoveType::Tolva_CommandConsole_RemoveType(Tolva_CommandConsole::REMOVE eRemoveType)
    : Tolva_CommandConsole_HelperObject<Tolva_CommandConsole::REMOVE>(
          eRemoveType, &Tolva_CommandConsole_Restrictions_Local::g_eDefaultRemoveType, &g_eRemoveType, &g_pxCurRemoveHelper,
          &g_uNumRemoveHelpers)
{
}

Tolva_CommandConsole_Restrictions::Tolva_CommandConsole_Restrictions(unsigned int uRestrictFlags)
    : Tolva_CommandConsole_HelperObject<unsigned int>(uRestrictFlags,
                                                      &Tolva_CommandConsole_Restrictions_Local::g_uDefaultRestrictFlags,
                                                      &g_uRestrictFlags, &g_pxCurRestrictionHelper,
                                                      &g_uNumRestrictionHelpers)
{
}
