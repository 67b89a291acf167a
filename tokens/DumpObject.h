// The text object file of an object graph as a sequence of lines.
#pragma once

#include "tokens/Sequences.h"

namespace vn {

// One TextElt per line of the root's text object file, in order, without line ends, empty
// lines included; a line of 9,999 characters or more is cut after every 9,999 characters.
// Empty root: an empty sequence.
Ref<TextSequence> dumpObject(const Ref<Obj>& root);

} // namespace vn
