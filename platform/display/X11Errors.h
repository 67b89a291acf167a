// What the program does with an X server's error reports when SDL's X11 backend drives its
// windows.
#pragma once

namespace plat {

// Makes a BadWindow error of an event sent to a window that is gone harmless and quiet: SDL
// wakes its event thread from other threads by an event sent to one of the program's windows
// over a connection of its own, and when that window is destroyed meanwhile (a page move, a
// message box answered while a clock posts a message) the server refuses the event. The
// wake-up is not needed any more then, and nothing failed; without this, Xlib's default handler
// ends the program. So is a BadWindow of an event selection: the program asks for the reports of
// another program's window, which may be gone. Every other error goes to the handler installed
// before. Call it after SDL has started its X11 video driver; it does nothing when X11 support was
// not built in.
void tolerateEventsToGoneWindows();

// The errors of a connection of the program's own (a Display*) that works with other
// programs' windows, which may go at any time: a BadWindow or BadAtom is quiet, any other
// error leaves a line in the fatal log; none ends the program, nor does the connection's loss
// (its exit handler, XSetIOErrorExitHandler, is then called). Until forgotten (before the
// connection closes).
void tolerateErrorsOf(void* display);
void forgetErrorsOf(void* display);

} // namespace plat
