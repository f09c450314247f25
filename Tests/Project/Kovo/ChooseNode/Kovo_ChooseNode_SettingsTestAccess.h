#pragma once
// Test-only access to a choice's settings: the candidate room kept between
// evaluations.
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_Evaluation.h"

struct Kovo_ChooseNode_SettingsTestAccess
{
    static Kovo_ChooseNode_ObjectData const* GetCandidates(Kovo_ChooseNode_Settings const& rxSettings) { return rxSettings.m_pxCandidates.get(); }
    static unsigned int GetCandidateCapacity(Kovo_ChooseNode_Settings const& rxSettings) { return rxSettings.m_uCandidateCapacity; }
};
