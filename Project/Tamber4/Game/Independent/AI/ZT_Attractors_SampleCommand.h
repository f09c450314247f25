#pragma once
// Sample.Attractors <character guid>: a test aid for runs of the sample level
// (until the AI's behaviours make the call): searches for the best attractor
// to cross from the character's position and reserves the landing points of
// the attractors around it, printing what it found.
//
// Threads: main thread only.
class ZT_Attractors_SampleCommand
{
public:
    static constexpr wchar_t const* kwszName = L"Sample.Attractors";
    static constexpr float kfSearchRadius = 5.0f;
    static constexpr float kfLockRadius = 10.0f;

    static void Register();
    static void Remove();
    // The command: false (with a console line) when the guid names no
    // character.
    static bool Run(unsigned int uGuid, bool bNoArgument, bool bHelp);
};
