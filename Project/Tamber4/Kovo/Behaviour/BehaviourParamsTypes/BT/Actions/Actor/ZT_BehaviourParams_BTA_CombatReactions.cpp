/*
 * Holds the console report for reaction records that are too new, and instantiates the record
 * template for each type, behaviour and version set its header names.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CombatReactions.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

template <unsigned int TYPE, unsigned int BEHAVIOUR, unsigned int VERSION>
void ZT_BehaviourParams_BTA_VersionedReaction<TYPE, BEHAVIOUR, VERSION>::ReportNewer(unsigned int uType, unsigned int uVersion,
                                                                                     unsigned int uNewest)
{
    Tolva_CommandConsole::Printf("Reaction record %u of version %u: newer than %u, not read\n", uType, uVersion, uNewest);
}

// ReportNewer is defined in this file, so a new alias of the template needs a matching line here;
// without it, code using the alias's reader fails to link.
template class ZT_BehaviourParams_BTA_VersionedReaction<1075, 1076, 3>;
template class ZT_BehaviourParams_BTA_VersionedReaction<1076, 1077, 3>;
template class ZT_BehaviourParams_BTA_VersionedReaction<1071, 1071, 0>;
template class ZT_BehaviourParams_BTA_VersionedReaction<1082, 1083, 0>;
template class ZT_BehaviourParams_BTA_VersionedReaction<1077, 1078, 0>;
template class ZT_BehaviourParams_BTA_VersionedReaction<1081, 1082, 0>;
