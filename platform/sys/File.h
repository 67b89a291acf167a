#pragma once
// Files opened by a path in the platform's form (see PathMapping.h), with the run time's open
// modes: "r", "w" or "a", then any of "+" (read and write), "b" (binary) and "t" (text, also the
// default). In text mode a line end is written as CR LF, and CR LF reads as one line end ('\n';
// a CR alone stays). Opening for writing or appending creates the folder of the path's drive when
// it does not exist yet, not any folder below it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

enum class SeekOrigin { begin, current, end };

class File {
public:
    // Null when the mode is not one of the above, the path cannot be mapped, or the host refuses.
    static std::unique_ptr<File> open(std::string_view path, std::string_view mode);

    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool isText() const { return m_text; }

    // Bytes read (after line-end translation in text mode); fewer at the end of the file.
    std::size_t read(void* buffer, std::size_t size);
    // Bytes of the data written (a translated line end counts as one).
    std::size_t write(const void* data, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()) == text.size(); }
    // One character, or -1 at the end of the file.
    int readCharacter();
    // The next line without its end (LF or CR LF, in either mode); false at the end of the file.
    bool readLine(std::string& line);

    // Positions are byte offsets in the file.
    bool seek(int64_t offset, SeekOrigin origin);
    int64_t tell();
    int64_t size();
    bool flush();
    bool atEnd();

private:
    File(std::FILE* stream, bool text) : m_stream(stream), m_text(text) {}

    std::FILE* m_stream;
    bool m_text;
};

// Makes `data` the whole content of the file at the path, replacing what is there only once the
// new content is whole (FileReplacement.h: through links, permissions kept, a device or a pipe
// written into); in text mode each line end is written as CR LF. The folder of the path's drive
// is made as opening for writing makes it. False, with the system's reason, when it cannot be.
// With `later`, a device or pipe that takes the bytes slowly never holds the caller (DeviceWrite.h).
bool replaceFileContent(std::string_view path, std::string_view data, bool text, std::string& reason,
                        const std::function<void(const std::string& reason)>& later = nullptr);

// The text with each line end ('\n') written as CR LF, as text mode writes it.
std::string withCrLfLineEnds(std::string_view text);

// Whether the path names an existing file or folder.
bool fileExists(std::string_view path);
bool removeFile(std::string_view path);

} // namespace plat
