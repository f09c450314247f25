#pragma once
// ZT_Move, ZT_Move_Vault, ZT_Actor_Movement_System: the actor moves.
// Placeholder until the moves are built: their console registration and
// the prime-search shut-down register and free nothing.
//
// Threads: main thread only.
class ZT_Move
{
public:
    static void AddConsoleVars() {}
};

class ZT_Move_Vault
{
public:
    static void AddConsoleVars() {}
};

class ZT_Actor_Movement_System
{
public:
    static void ShutdownPrimeSearchMoves() {}
};
