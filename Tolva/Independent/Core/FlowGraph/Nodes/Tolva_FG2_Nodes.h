#pragma once
// The engine's FG2 node types, one header each. Each stores its own i32
// version, then the FG2 node record, then its fields (in declaration order
// unless a class says otherwise). Connector identifiers are fixed per type;
// authored data creates the connectors under them. A data input without
// exactly one link keeps the default named with it.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Start.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_End.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_SubFlowGraph.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Condition.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Expression.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Delay.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_ForEachLoop.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_StepValue.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_AddToVectorArray.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_InterpolateValues.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_ConstantValue.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_RandomValue.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Vector.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_GetVectorComponents.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_TranslateVector.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_TranslateVectorArray.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_GetArrayDifference.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_GetPositionsWithinDistance.h"
