// Text object files: an object graph written as one block per object.
//
//   TextElt#1              class name "#" instance number (" *" on the main object)
//   {
//     str<a>               atomic attribute: two blanks, name, "<", text form unchanged, ">"
//     next(Node#2)         single reference that is set
//     elts                 list reference that is not empty
//     (
//       TextElt#1          one line per element holding an object
//     )
//   }
//                          an empty line ends each block
//
// Objects come in post-order (suppliers before the object, except along a cycle), the main
// object last. Lines end with CR LF; the reader takes LF or CR LF. Values are not escaped, so a
// value holding a line break spans several lines; the reader joins them again.
#pragma once

#include "core/Reference.h"
#include "core/Str.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace vn {

// Writes the graph the root reaches through its reference attributes (followed only from
// objects that answer true to Obj::followReferences), root as main object. Nothing for an
// empty root or when no object manager exists; the stream's state is the caller's to check.
void saveObj(const Ref<Obj>& root, std::ostream& out);

// Reads one text object file and answers its main object; empty when the text declares none,
// when the main object's class cannot be created, or when no object manager exists. Problems
// never reach the caller: an unregistered class, an invalid instance number and a second main
// object are logged to the fatal-message log; syntax errors and unresolvable references are
// dropped; the rest is used.
Ref<Obj> loadObj(std::istream& in);

// The lines of the root's text object file, without line ends, empty lines included; a line
// of 9,999 characters or more is cut after every 9,999 characters. Empty root: no lines.
std::vector<Str> dumpObjectLines(const Ref<Obj>& root);

// The largest instance number a file may use. The writer numbers the objects of each class 1, 2,
// ... in an int32_t, so the reader takes every number that type holds: a file holds whatever its
// network holds. Objects are found by (class, number) in a map, so a hostile file's large
// number costs nothing; 2^31 objects of one class would need far more memory than any machine
// lends one network.
constexpr int32_t objectFileLargestInstanceNumber = INT32_MAX;

} // namespace vn
