#pragma once
// Tolva_FrameStages: where the main thread's frame goes, step by step.
//
// Off unless the engine's command line holds "framestages=N": the frame
// sequence then runs through ExecuteTimed, which times every step it runs
// (steady clock, on the calling thread; work a step hands to the workers
// counts in the step that waits for it). The first N frames (start-up and
// the level's load) are not measured. The heaviest measured frame's steps
// are kept; PrintHeaviest writes it to the console, its total against the
// 33.3 ms of a 30 Hz frame and its heaviest steps in falling order, named
// by the engine's step names (other steps by the names NameStep gave them,
// else by their identifiers), then every measured step in the sequence's
// order with its time in the heaviest frame and its mean over the measured
// frames ("Frame step: NAME heaviest X ms, mean Y ms"; steps under 5 us in
// both are left out).
//
//   Tolva_FrameStages::Initialise();                       // reads the command line
//   Tolva_FrameStages::ExecuteTimed(s_xSequence, uMask);   // instead of Execute
//   Tolva_FrameStages::NameStep(uID, "Game Step");         // a name for the printout
//   Tolva_FrameStages::PrintHeaviest();                    // at shut-down
//
// Threads: main thread only.
class Tolva_FunctionSequencer;

class Tolva_FrameStages
{
public:
    static constexpr float kfFrameBudgetMS = 1000.0f / 30.0f;
    static constexpr unsigned int kuPrintedSteps = 12;
    static constexpr float kfPrintedStepMS = 0.005f;

    static void Initialise();
    static void Shutdown();
    static bool IsEnabled();
    static void ExecuteTimed(Tolva_FunctionSequencer const& rxSequence, unsigned int uMask);
    // Nothing when off or when no frame was measured.
    static void PrintHeaviest();
    // The engine's name of a step identifier, else the name NameStep gave
    // it, null for others.
    static char const* GetStepName(unsigned int uID);
    // Names a step the engine did not add (szName must outlive the run; a
    // second call for the identifier replaces the name). Kept across
    // Initialise; Shutdown forgets them.
    static void NameStep(unsigned int uID, char const* szName);
    // The measured frames' mean time of a step in milliseconds (0 for a
    // step never measured).
    static float GetMeanMS(unsigned int uID);
    static unsigned int GetMeasuredFrames();
    static void Test_Reset();
};
