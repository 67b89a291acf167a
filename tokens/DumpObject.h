// The text object file of an object graph as a sequence of lines.
#pragma once

#include "tokens/Sequences.h"

namespace vn {

// One TextElt per line of the root's text object file, in order, without line ends, empty
// lines included (a line of 9,999 characters or more is cut into pieces of 9,999). Empty root:
// an empty sequence.
Ref<TextSequence> dumpObject(const Ref<Obj>& root);

} // namespace vn
