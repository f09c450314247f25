#pragma once
// ZT_TakeSaved: a part of a restored record held by an entity's server half
// until its taker (the client half, made later) asks for it once: the first
// take gives it (true), every later one finds nothing (false, rxOut as it
// was). Include it in source files only.

#include <memory>

template <class State>
bool ZT_TakeSaved(bool& rbHeld, State const& rxHeld, State& rxOut)
{
    bool const bHeld = rbHeld;
    rbHeld = false;
    if (bHeld)
        rxOut = rxHeld;
    return bHeld;
}

// The same for a part held on the heap only while it waits (a large one,
// which no entity should carry once taken).
template <class State>
bool ZT_TakeSaved(std::unique_ptr<State>& rpxHeld, State& rxOut)
{
    if (!rpxHeld)
        return false;
    rxOut = *rpxHeld;
    rpxHeld.reset();
    return true;
}
