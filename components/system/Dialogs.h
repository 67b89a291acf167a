// The common dialogs: a signal on show runs the platform's file or font dialog modally inside
// the handler; the answer leaves as one new token on the output named after it (the file's
// path and then its directory, or the font), or as a signal on cancel.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

// The file dialogs keep their title, initial directory, default extension and filter list
// (pairs "description|pattern" joined by "|") until the next token on each input.
class FileDialog : public StdProcessor {
    VN_ABSTRACT_OBJ(FileDialog)
    VN_DATA_INPUT(title);
    VN_DATA_INPUT(initDir);
    VN_DATA_INPUT(defExt);
    VN_DATA_INPUT(filter);
    VN_EV_INPUT(show);
    VN_EV_OUTPUT(dir);
    VN_EV_OUTPUT(fileName);
    VN_EV_OUTPUT(cancel);

    void onTitle(Ref<TextToken> token) { m_curTitle = token->value(); }
    void onInitDir(Ref<TextToken> token) { m_curInitDir = token->value(); }
    void onDefExt(Ref<TextToken> token) { m_curDefExt = token->value(); }
    void onFilter(Ref<TextToken> token) { m_curFilter = token->value(); }
    void onShow();

    virtual bool isOpenDialog() = 0;

protected:
    FileDialog();

private:
    Str m_curTitle;
    Str m_curInitDir;
    Str m_curDefExt;
    Str m_curFilter;
};

class OpenDialog : public FileDialog {
    VN_OBJ(OpenDialog)
    bool isOpenDialog() override { return true; }
};

class SaveDialog : public FileDialog {
    VN_OBJ(SaveDialog)
    bool isOpenDialog() override { return false; }
};

// Each show starts without a preselected font; the chosen one leaves as a FontTk (face, the
// character height in pixels, bold from a weight above 550, italic, underline, strike-out).
class FontDialog : public StdProcessor {
    VN_OBJ(FontDialog)
    VN_EV_INPUT(show);
    VN_EV_OUTPUT(font);
    VN_EV_OUTPUT(cancel);

    FontDialog();
    void onShow();
};

} // namespace vn
