// The processors between a network and universe text files:
//   TovekReader  each file name at "fileName" (resolved against the engine's base path) read as
//                a universe; emits the name and " - " on "curFileName", then the universe, owned
//                by its UniTk, on "val"
//   TovekWriter  keeps the last universe token at "val"; each file name at "fileName" (as it
//                stands, relative to the current folder) writes that universe there, its whole
//                text made first and replacing the file as the generic writers do
//   TovekMan     each text at "setTexturesPath" becomes the process-wide folder in which picture
//                entries of universes look for their image files
// A file that cannot be read or written gives no output and no message; it leaves one line in
// the fatal log, with its reason, once for each reason and file.
#pragma once

#include "components/generic/FileProcessors.h"

#include <string>

namespace vn::e3d {
class Universe;
}

namespace vn {

// Opens, checks and reads one universe file: a first line "PALETTE:" (any letter case) reads
// from the start, any other first line from the character after the first '!'. The new universe
// belongs to the caller; null on any failure (a partly read universe is deleted). A file that
// does not read as a universe is said in one log line, "Universe file F, line N: " and what the
// reader stumbled on, and leaves `failure` empty; a file that cannot be opened or read gives its
// words to `failure` when one is given ("cannot open", "cannot read") and its reason to `reason`
// ("not a regular file", "no program writes the pipe", "the program is ending"...). Only a
// regular file is read (RegularFileRead.h), and the program's end ends the read.
e3d::Universe* readUniverseFile(const Str& fileName, std::string* failure = nullptr, std::string* reason = nullptr);

class TovekReader : public Reader {
    VN_OBJ(TovekReader)
    VN_DATA_OUTPUT(curFileName);

public:
    TovekReader();
    Ref<Token> read(const Str& fileName) override;
};

class TovekWriter : public Writer {
    VN_OBJ(TovekWriter)
public:
    TovekWriter();
    void write(Ref<Token> token, const Str& fileName) override;
};

class TovekMan : public StdProcessor {
    VN_OBJ(TovekMan)
    VN_EV_INPUT(setTexturesPath);

public:
    TovekMan();
    void onSetTexturesPath(Ref<TextToken> token);
};

} // namespace vn
