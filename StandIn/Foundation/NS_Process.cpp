// Placeholder translation unit so the stand-in library exists from the start;
// the Foundation stand-in grows here.
namespace NS { int StandInVersion() { return 1; } }
