#pragma once
// Sample.Launch <character guid> <blueprint> <x> <y> <z> <vx> <vy> <vz>: a
// test aid for runs of the sample level (until the actors' own throws make
// the request): sends the character the request to create a generic
// projectile of the named blueprint, launched at once from the position
// with the velocity, as a client's character asks its server half. The
// server checks the request as it checks any other.
//
// Threads: main thread only.
class ZT_Projectile_SampleCommand
{
public:
    static constexpr wchar_t const* kwszName = L"Sample.Launch";

    static void Register();
    static void Remove();
    // The command: false (with a console line) when the words are not a
    // guid, a blueprint name and six numbers, when the guid names no
    // character or when no message can be made.
    static bool Run(char const* szArgument, bool bNoArgument, bool bHelp);
};
