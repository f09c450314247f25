#pragma once
// Localised text: pages of translated strings found by name hash
// (Tolva_HashedLocalisedText) and the older text store (Tolva_LocalisedText).
// Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only.

class Tolva_HashedLocalisedText
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};

class Tolva_LocalisedText
{
public:
    static void Shutdown() {}
};
