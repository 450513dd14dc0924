/*
 * Interns a fixed list of atom names for one display connection in a single XInternAtoms call,
 * then copies the results into the matching Atoms fields. The names and the field pointers are two
 * parallel arrays that are matched by position, so the atom for the n-th name lands in the n-th
 * field. A failed request leaves every field untouched, and the caller learns of it only through
 * the false return.
 */
#include "s/gui/native/x11/Atoms.h"

#include <array>

namespace s::gui::native::x11 {

bool Atoms::intern(Display* display) {
  // Same order as the fields.
  std::array names{
      "WM_PROTOCOLS",
      "WM_DELETE_WINDOW",
      "_NET_WM_PING",
      "_NET_WM_NAME",
      "_NET_WM_PID",
      "_NET_WM_WINDOW_TYPE",
      "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
      "_NET_WM_STATE",
      "_NET_WM_STATE_ABOVE",
      "_NET_WM_STATE_MAXIMIZED_VERT",
      "_NET_WM_STATE_MAXIMIZED_HORZ",
      "_NET_WM_WINDOW_OPACITY",
      "_NET_WM_MOVERESIZE",
      "UTF8_STRING",
      "XdndAware",
      "XdndEnter",
      "XdndPosition",
      "XdndStatus",
      "XdndLeave",
      "XdndDrop",
      "XdndFinished",
      "XdndSelection",
      "XdndTypeList",
      "XdndActionCopy",
      "text/uri-list",
      "XdndActionLink",
      "XdndActionList",
      "text/x-moz-url",
      "INCR",
      "KELTO_TINTERY_DROP",
      "KELTO_TINTERY_MESSAGE",
      "_MOTIF_WM_HINTS",
      "_NET_SUPPORTED",
      "_NET_SUPPORTING_WM_CHECK",
      "_NET_CLIENT_LIST",
      "_NET_WM_STRUT",
      "_NET_WM_STRUT_PARTIAL",
      "_NET_WORKAREA",
      "_NET_CURRENT_DESKTOP",
      "_NET_WM_ICON",
      "_NET_SYSTEM_TRAY_OPCODE",
      "MANAGER",
      "_XEMBED",
      "_XEMBED_INFO",
      "CLIPBOARD",
      "_NET_ACTIVE_WINDOW",
  };
  // Sized from the name list at compile time, so adding a name grows the result buffer with it;
  // zero-initialized before the server fills it.
  std::array<Atom, names.size()> atoms{};
  // only_if_exists is False, so the server creates any name it does not know yet instead of
  // answering None. Xlib takes char**, hence the const_cast on the string literals. A zero status
  // means not every atom was returned.
  if (XInternAtoms(display, const_cast<char**>(names.data()), static_cast<int>(names.size()), False,
                   atoms.data()) == 0) {
    // Returning before the copy loop means no field is written when the request fails.
    return false;
  }
  // Must keep the exact order of names above: a field out of place silently receives another
  // name's atom.
  Atom* fields[] = {&wmProtocols,
                    &wmDeleteWindow,
                    &netWmPing,
                    &netWmName,
                    &netWmPid,
                    &netWmWindowType,
                    &netWmWindowTypeDropdownMenu,
                    &netWmState,
                    &netWmStateAbove,
                    &netWmStateMaximizedVert,
                    &netWmStateMaximizedHorz,
                    &netWmWindowOpacity,
                    &netWmMoveResize,
                    &utf8String,
                    &xdndAware,
                    &xdndEnter,
                    &xdndPosition,
                    &xdndStatus,
                    &xdndLeave,
                    &xdndDrop,
                    &xdndFinished,
                    &xdndSelection,
                    &xdndTypeList,
                    &xdndActionCopy,
                    &textUriList,
                    &xdndActionLink,
                    &xdndActionList,
                    &textXMozUrl,
                    &incr,
                    &dropProperty,
                    &privateMessage,
                    &motifWmHints,
                    &netSupported,
                    &netSupportingWmCheck,
                    &netClientList,
                    &netWmStrut,
                    &netWmStrutPartial,
                    &netWorkarea,
                    &netCurrentDesktop,
                    &netWmIcon,
                    &netSystemTrayOpcode,
                    &manager,
                    &xembed,
                    &xembedInfo,
                    &clipboard,
                    &netActiveWindow};
  // Compares only the two lengths, so it catches a missing or extra entry but not two entries
  // swapped.
  static_assert(sizeof(fields) / sizeof(fields[0]) == names.size());
  // Index i pairs names[i], atoms[i] and fields[i].
  for (std::size_t i = 0; i < names.size(); ++i)
    *fields[i] = atoms[i];
  return true;
}

}  // namespace s::gui::native::x11
