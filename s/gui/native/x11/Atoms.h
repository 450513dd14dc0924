#pragma once

#include <X11/Xlib.h>

namespace s::gui::native::x11 {

// The atoms the layer speaks, interned once per connection.
struct Atoms {
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom netWmPing;
  Atom netWmName;
  Atom netWmPid;
  Atom netWmWindowType;
  Atom netWmWindowTypeDropdownMenu;
  Atom netWmWindowTypePopupMenu;
  Atom netWmState;
  Atom netWmStateAbove;
  Atom netWmStateMaximizedVert;
  Atom netWmStateMaximizedHorz;
  Atom netWmWindowOpacity;
  Atom netWmMoveResize;
  Atom utf8String;
  Atom xdndAware;
  Atom xdndEnter;
  Atom xdndPosition;
  Atom xdndStatus;
  Atom xdndLeave;
  Atom xdndDrop;
  Atom xdndFinished;
  Atom xdndSelection;
  Atom xdndTypeList;
  Atom xdndActionCopy;
  Atom textUriList;
  // Dropping links: the action a link takes, the actions a source offers,
  // and the URL format of browsers (UTF-16, the URL and a title line).
  Atom xdndActionLink;
  Atom xdndActionList;
  Atom textXMozUrl;
  Atom incr;
  // Where a converted drop is put on our window.
  Atom dropProperty;
  // Client messages carrying a private message number between processes.
  Atom privateMessage;
  // Window-manager hints and what the manager tells about itself and the
  // screen.
  Atom motifWmHints;
  Atom netSupported;
  Atom netSupportingWmCheck;
  Atom netClientList;
  Atom netWmStrut;
  Atom netWmStrutPartial;
  Atom netWorkarea;
  Atom netCurrentDesktop;
  // The window's icon, the notification area (system tray) and embedding,
  // the clipboard.
  Atom netWmIcon;
  Atom netSystemTrayOpcode;
  Atom manager;
  Atom xembed;
  Atom xembedInfo;
  Atom clipboard;
  Atom netActiveWindow;
  Atom netSystemTrayVisual;
  // Selections: the targets list, the generic text target, and where a
  // converted clipboard or primary selection is put on our window.
  Atom targets;
  Atom text;
  Atom clipboardProperty;
  Atom primaryProperty;

  // Interns every atom in one round trip; false when the server refused.
  bool intern(Display* display);
};

}  // namespace s::gui::native::x11
