// The tree's own event handler, the first a tree installs: it builds the tree when
// installed, sizes, paints, focuses and scrolls the view, runs the popup menu's commands,
// and takes left presses and keys (tree_input.h). Moves, releases and the right button do
// nothing here.
#pragma once

#include "foldertree/instance_context.h"

namespace ferngate {

// A handler for context's events (it keeps a reference to context).
Tree_Handler Make_Tree_Handler(Instance_Context& context);

}  // namespace ferngate
