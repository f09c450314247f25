#pragma once
// ZT_TakeSaved: a part of a restored record held by an entity's server half
// until its taker (the client half, made later) asks for it once: the first
// take gives it (true), every later one finds nothing (false, rxOut as it
// was). Include it in source files only.

template <class State>
bool ZT_TakeSaved(bool& rbHeld, State const& rxHeld, State& rxOut)
{
    bool const bHeld = rbHeld;
    rbHeld = false;
    if (bHeld)
        rxOut = rxHeld;
    return bHeld;
}
