// Small processors that reach the operating system: ThreadId reports the identifier of the
// thread that delivers its signal; ShellExec opens the last file name received with the shell's
// "open" verb (a program is started directly with no arguments, a document or folder goes to
// its opener; nothing of the name is ever read by a command interpreter); SystemColors offers
// the 25 colours of the user interface, read once when it is made, on 25 data outputs.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

class ThreadId : public StdProcessor {
    VN_OBJ(ThreadId)
    VN_EV_INPUT(sig);
    VN_EV_OUTPUT(id);

    ThreadId();
    void onSig();
};

class ShellExec : public StdProcessor {
    VN_OBJ(ShellExec)
    VN_DATA_INPUT(fileName);
    VN_EV_INPUT(open);

    ShellExec();
    void onFileName(Ref<TextToken> token) { m_curFileName = token->value(); }
    // Hands the name, as received and unresolved, to the shell; a failure sends nothing and
    // leaves a line in the fatal log (an empty name asks for nothing).
    void onOpen();

private:
    Str m_curFileName;
};

class SystemColors : public StdProcessor {
    VN_OBJ(SystemColors)
    VN_DATA_OUTPUT(scrollBar);
    VN_DATA_OUTPUT(background);
    VN_DATA_OUTPUT(activeCap);
    VN_DATA_OUTPUT(inactiveCap);
    VN_DATA_OUTPUT(menu);
    VN_DATA_OUTPUT(window);
    VN_DATA_OUTPUT(windowFrame);
    VN_DATA_OUTPUT(menuText);
    VN_DATA_OUTPUT(windowText);
    VN_DATA_OUTPUT(capText);
    VN_DATA_OUTPUT(activeBorder);
    VN_DATA_OUTPUT(inactiveBorder);
    VN_DATA_OUTPUT(appWorkspace);
    VN_DATA_OUTPUT(highlight);
    VN_DATA_OUTPUT(highlightText);
    VN_DATA_OUTPUT(buttonFace);
    VN_DATA_OUTPUT(buttonShadow);
    VN_DATA_OUTPUT(grayText);
    VN_DATA_OUTPUT(buttonText);
    VN_DATA_OUTPUT(inactiveCapText);
    VN_DATA_OUTPUT(buttonHighlight);
    VN_DATA_OUTPUT(darkShadow3D);
    VN_DATA_OUTPUT(light3D);
    VN_DATA_OUTPUT(infoText);
    VN_DATA_OUTPUT(infoBackground);

    // Output k (from 0, in declaration order) carries the system colour of index k.
    SystemColors();
};

} // namespace vn
