// The tree's own event handler, the first a tree installs: it builds the tree when
// installed, and sizes, paints, focuses and scrolls the view, and runs the popup menu's commands. Mouse and keys come later.
#pragma once

#include "foldertree/instance_context.h"

namespace ferngate {

// A handler for context's events (it keeps a reference to context).
Tree_Handler Make_Tree_Handler(Instance_Context& context);

}  // namespace ferngate
