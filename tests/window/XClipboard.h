// The X server's clipboard (the CLIPBOARD selection) as another program has it: the test owns
// it with a text it serves from a thread of its own, as a Linux program serves what was copied
// in it, and asks its owner for the text, as such a program pastes. A text larger than a piece
// goes in pieces (the INCR transfer), as Tk and other toolkits send long texts; a text sent in
// pieces is gathered.
#pragma once

#include "XServer.h"

#include <atomic>
#include <optional>
#include <string>
#include <thread>

namespace window_test {

class XClipboard {
public:
    // Pieces of that many bytes at most: Tk's size.
    explicit XClipboard(const XServer& server, size_t pieceSize = 4000);
    ~XClipboard();
    XClipboard(const XClipboard&) = delete;
    XClipboard& operator=(const XClipboard&) = delete;

    // Takes the clipboard with that text (UTF-8), served until another program takes it.
    bool own(const std::string& text);
    // Whether every piece of the text owned went to a program that asked (the closing empty one
    // included): the last transfer in pieces was taken whole.
    bool sentInPieces() const { return m_piecesSent; }
    // The clipboard's text (UTF-8) as its owner gives it; none when nobody owns it, the owner
    // has no text or does not answer in time.
    std::optional<std::string> text() const;
    // Whether the last text read came in pieces (INCR).
    bool cameInPieces() const { return m_cameInPieces; }

private:
    void serve();

    size_t m_pieceSize;
    void* m_owner = nullptr;  // Display* of the owning side, served by m_thread
    unsigned long m_ownerWindow = 0;
    void* m_reader = nullptr; // Display* of the asking side
    unsigned long m_readerWindow = 0;
    std::string m_text;
    std::atomic<bool> m_piecesSent{false};
    mutable bool m_cameInPieces = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace window_test
