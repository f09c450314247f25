#pragma once
// ZT_FrontEnd_SPMenus: registers the single-player menu pages' console names
// (mission select, campaign, difficulty, mission complete, character
// select, main, start, network error, co-op) and of the scope and binocular
// pages once per console life; ZT_FrontEnd::AddCommands
// calls it.
//
// Threads: main thread.

class ZT_FrontEnd_SPMenus
{
public:
    static void AddCmdsAndVars();
};
