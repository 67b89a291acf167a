#pragma once
// Names of host files and folders as engine texts, and back, without loss.
//
// The host keeps a name as the bytes the system gives (UTF-8 as a rule); the engine's paths are
// texts in the 1252 code page, split at either separator. A name keeps every character the code
// page holds; any other character, a backslash (a separator to the engine) and a byte that is no
// UTF-8 are written "{U+XXXX}" (the code point in hexadecimal, four to six digits; a stray byte b
// as U+DC00 + b), and so is a '{' that would otherwise start such a form. "Ωmega" is the engine
// text "{U+03A9}mega", which maps back to the same host name; a page script may pass it on, store
// it and add names to it as to any path.
#include <string>
#include <string_view>

namespace plat {

// The engine text of one host name (no '/' in it).
std::string ansiFromHostName(std::string_view hostName);
// The host name of one name of an engine path: its characters in UTF-8, "{U+XXXX}" forms
// decoded.
std::string hostNameFromAnsi(std::string_view ansiName);
// A host path as an engine text, name by name, its '/' separators kept ("/home/me/{U+03A9}mega").
std::string ansiFromHostPath(std::string_view hostPath);

} // namespace plat
