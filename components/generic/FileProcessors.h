// The generic file bases: one token as a text object file (saveObj, loadObj). Other families
// derive their own readers and writers and replace only read or write.
//   Writer  keeps the last token of data val; each text at event fileName writes it to that
//           file, the name used as it stands (not resolved against the base path); the whole
//           text is made first and replaces the file only once it is written whole beside it
//           (an old file stays as it was when the write fails; its permissions are kept, a link
//           is written through, a device or a pipe written into), CR LF line ends
//   Reader  each text at event fileName is resolved against the engine manager's base path and
//           read; a token read is emitted on event val, whatever its kind, and not kept
// An empty file name asks for nothing. A file that cannot be used writes or emits nothing and
// leaves one line in the fatal log, with its reason, each line once whatever succeeds between: a
// writer's file that cannot be written; a reader's file that is missing, no regular file (a
// folder, a pipe, a device), empty, too large or unreadable, or that yields no object or one that
// is not a token (dropped).
#pragma once

#include "core/StdProcessor.h"
#include "platform/sys/RepeatedFailures.h"
#include "tokens/BasicTokens.h"

#include <memory>
#include <string>
#include <string_view>

namespace vn {

// One fatal-log line for a file request that came to nothing: "CLASS : WHAT PATH", the path in
// the host's form, and ": REASON" when there is one. The readers and writers of other families
// log their failures with it too.
void logFileFailure(const Obj& processor, const char* what, const Str& name, const std::string& reason = {});

class Writer : public StdProcessor {
public:
    VN_DATA_INPUT(val);
    VN_EV_INPUT(fileName);
    VN_LINK(Token, curDataTk);   // empty until a token reaches val

    void onVal(Ref<Token> token);
    void onFileName(Ref<TextToken> token);
    virtual void write(Ref<Token> token, const Str& fileName);

protected:
    explicit Writer(const Ref<TypeRef>& tokenType);

    // Makes the bytes the whole file (in text mode with CR LF line ends); a failure is logged.
    void store(const Str& fileName, std::string_view bytes, bool textMode);
    // "CLASS : cannot write PATH: REASON" in the fatal log, unless the same line was logged
    // before.
    void logWriteFailure(const Str& fileName, const std::string& reason);

private:
    // The lines logged, here and by the thread that writes a slow pipe's rest.
    std::shared_ptr<plat::SharedRepeatedFailures> m_loggedFailures = std::make_shared<plat::SharedRepeatedFailures>();
};

class Reader : public StdProcessor {
public:
    VN_EV_INPUT(fileName);
    VN_EV_OUTPUT(val);

    void onFileName(Ref<TextToken> token);
    // The token of the file at that resolved path; empty when none.
    virtual Ref<Token> read(const Str& path);

protected:
    explicit Reader(const Ref<TypeRef>& tokenType);

    // logFileFailure's line, unless the same line was logged before.
    void logReadFailure(const char* what, const Str& name, const std::string& reason = {});

private:
    plat::RepeatedFailures m_loggedFailures;   // the lines logged
};

} // namespace vn
