#pragma once
// Sample.SetHealth <character guid> <fraction>: a test aid for runs of the
// sample level: sets the character's server half to that fraction of its
// maximum health (its client half follows with the server's next update).
// It stands in for harm the sample player does not come to.
// Sample.Incapacitate <character guid>: the AI character goes down as a
// wounding hit puts him down (stance incapacitated, his going-down reaction,
// the rescue manager told).
//
// Threads: main thread only.
class ZT_PhysicalObject_SampleCommand
{
public:
    static constexpr wchar_t const* kwszName = L"Sample.SetHealth";

    static void Register();
    static void Remove();
    // False (with a console line) when the words are not a guid and a
    // finite fraction from 0 to 1, or when the guid names no character.
    static bool Run(char const* szArgument, bool bNoArgument, bool bHelp);

    static constexpr wchar_t const* kwszIncapacitateName = L"Sample.Incapacitate";
    // False (with a console line) when the word is not a guid, or the guid
    // names no AI character standing with health left.
    static bool RunIncapacitate(char const* szArgument, bool bNoArgument, bool bHelp);
};
