#pragma once
// Test-only access to a playback controller's state word.
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"

struct Tolva_AnimationController_AnimationTestAccess
{
    // Current and pending state and the state bits, as given.
    static void SetStateWord(Tolva_AnimationController_Animation& rxController, unsigned int uWord)
    {
        rxController.m_uStateWord = uWord;
    }
};
