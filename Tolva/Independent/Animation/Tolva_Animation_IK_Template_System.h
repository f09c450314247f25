#pragma once
// Tolva_Animation_IK_Template_System: the inverse-kinematics templates by
// name hash. The templates own themselves (made with new, registered by their
// constructor); Shutdown (and Reset) destroys every one.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked. Life cycle: main thread.
class Tolva_Animation_IK_Template;

class Tolva_Animation_IK_Template_System
{
public:
    static void Initialise();
    static void Reset() { Shutdown(); }
    static void Shutdown();

    static Tolva_Animation_IK_Template* FindTemplate(unsigned int uHash);
    static unsigned int GetNumTemplates();
    // Used by the templates themselves; false when the name is taken.
    static bool AddTemplateToTree(Tolva_Animation_IK_Template& rxTemplate);
    // Nothing while the system is shutting down (it empties the table itself).
    static void RemoveTemplateFromTree(Tolva_Animation_IK_Template const& rxTemplate);
};
