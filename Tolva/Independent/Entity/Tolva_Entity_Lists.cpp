/*
 * Gives the shared guid table of renderable entities its storage.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"

Tolva_EntityHashTable<Tolva_Entity_Renderable> Tolva_Entity_Renderable::s_xList;
