#pragma once
// ZT_Multiplayer_RoundReport: the round a start of match names, said on the
// console by both machines of a local-network match: the host as each
// joiner's start of match goes out, the joiner as it takes it. Both print
// the same line from the same bytes:
//
//   Match: round 1 starts at 12.50 s
//
// (the round counted from 1 for people; the time the server's clock).
//
// Threads: main thread only.
class Tolva_Message;

class ZT_Multiplayer_RoundReport
{
public:
    // The line for a start-of-match message of the whole size (nothing for
    // any other message or a cut one).
    static void PrintIfStartOfMatch(Tolva_Message const* pxMessage);
    // The joiner's client neighbours: the default ones, saying the round of
    // each start of match. Uninstall puts the default back when they are
    // installed.
    static void InstallJoinerNeighbours();
    static void Uninstall();
    static void Print(unsigned int uRoundFromZero, float fRoundStartTime);
};
