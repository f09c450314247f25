/*
 * Defines the lock's shared state: multithreading starts enabled, with no locks counted.
 */
#include "Tolva/Independent/Core/Threads/Tolva_MemoryManagement_System.h"

bool Tolva_MemoryManagement_System::s_bMultithreadingEnabled = true;
std::atomic<uint32_t> g_uNumLocks{0};
