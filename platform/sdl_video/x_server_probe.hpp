// Whether the X server at DISPLAY takes a client, asked before SDL connects to it.
//
// A server that refuses a client (at its limit of clients, say) answers with its reason,
// which libxcb writes on stderr itself, with nothing to stop it, before Xlib and SDL report
// the failure. So the question is asked in a child process of a moment's life, whose stderr
// is a pipe to this one: the program then reports the refusal in its own line, with the
// server's reason in it.
#pragma once

#include <string>

namespace sdl_video {

struct XServerAnswer {
  bool takes_clients = false;
  std::string refusal;  // the server's reason when it refused; empty when none answered
};

// Connects to DISPLAY through libxcb (as Xlib would, with the same authorisation) in a child
// process, and disconnects. A server that takes clients when the libraries cannot be loaded,
// or the child cannot be made: the question is then left to SDL.
XServerAnswer AskXServer();

}  // namespace sdl_video
