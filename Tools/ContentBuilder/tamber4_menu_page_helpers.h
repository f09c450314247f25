#pragma once
// Pieces the sample menu pages share: a page command list made of console
// command names, and a condition that holds while a console variable reads 1.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

#include <initializer_list>

namespace Tamber4_MenuPageHelpers
{
inline void SetCommands(Tolva_GUIMenu_CommandManager& rxCommands, std::initializer_list<char const*> axNames)
{
    unsigned int const uCount = static_cast<unsigned int>(axNames.size());
    rxCommands.Initialise(uCount);
    rxCommands.SetActionButtonCount(uCount);
    unsigned int u = 0;
    for (char const* szName : axNames)
        rxCommands.GetActionButtonCommandData(u++)->SetName(szName);
}

inline void SetConditionOn(Tolva_GUIMenu_ConditionVar& rxCondition, char const* szVariable)
{
    rxCondition.m_xVariable.SetName(szVariable);
    rxCondition.m_xCompareText = "1";
    rxCondition.m_uComparison = Tolva_GUIMenu_ConditionVar::kuCompareEqual;
}
} // namespace Tamber4_MenuPageHelpers
