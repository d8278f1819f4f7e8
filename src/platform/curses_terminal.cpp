// SPDX-License-Identifier: GPL-3.0-or-later
// The ncursesw terminal backend.
#include "platform/curses_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <langinfo.h>
#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

// Drives a real terminal through the wide-character curses calls, which this define must enable
// before curses.h is read. CursesTerminal::open checks the terminal, starts curses and sets up
// colours; show then copies the console grid to the screen when it has changed, and readKey turns
// input into key texts. Window size, the forced-redraw flag and the last console shown link the
// two, since readKey itself redraws after a resize or a suspend. Two file-wide atomics connect
// this with the signal handlers: one records a stop request, the other whether the terminal still
// has to be restored.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/typed_character.h"

namespace pelidor::platform {
namespace {

std::atomic<bool> active{false};
// Holds the signal number, with 0 for none. The handler only stores it; readKey looks at it before
// and after waiting.
std::atomic<int> stopRequested{0};
SCREEN* screen = nullptr;

// One less than the console's 25 rows, because drawGrid shows only rows 1 to 24.
constexpr int kMinLines = 24;
constexpr int kMinColumns = 80;

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to curses order.
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void onStopSignal(int sig) {
  stopRequested.store(sig);
}

// The default action is put back before raising, so the process ends by the same signal instead of
// entering this handler again.
void onCrashSignal(int sig) {
  restoreTerminal();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Gives 0 for a curses key with no counterpart. F1 to F10 have consecutive codes, so F3 is kScanF1
// + 2.
int scanFor(int curses) {
  switch (curses) {
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1:
      return keys::kScanHome;
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1:
      return keys::kScanEnd;
    case KEY_UP:
      return keys::kScanUp;
    case KEY_DOWN:
      return keys::kScanDown;
    case KEY_LEFT:
      return keys::kScanLeft;
    case KEY_RIGHT:
      return keys::kScanRight;
    case KEY_PPAGE:
    case KEY_A3:
      return keys::kScanPageUp;
    case KEY_NPAGE:
    case KEY_C3:
      return keys::kScanPageDown;
    case KEY_IC:
      return keys::kScanInsert;
    case KEY_DC:
      return keys::kScanDelete;
    case KEY_BTAB:
      return 15;
    default:
      break;
  }
  for (int f = 1; f <= 10; ++f) {
    if (curses == KEY_F(f)) return keys::kScanF1 + f - 1;
  }
  if (curses == KEY_F(11)) return 133;
  if (curses == KEY_F(12)) return 134;
  return 0;
}

void defineExtraKeys() {
  // Home and End are sent in many forms; accept all of them whatever terminfo says.
  const char* homes[] = {"\033[H", "\033OH", "\033[1~", "\033[7~"};
  const char* ends[] = {"\033[F", "\033OF", "\033[4~", "\033[8~"};
  for (const char* s : homes) define_key(s, KEY_HOME);
  for (const char* s : ends) define_key(s, KEY_END);
  define_key("\033OM", KEY_ENTER);
  // F1 the same way: the VT100 form (xterm, tmux), the VT220 form and the Linux console's.
  for (const char* s : {"\033OP", "\033[11~", "\033[[A"}) define_key(s, KEY_F(1));
}

// Reads the locale currently in force, so it tells nothing useful until setlocale has run.
bool utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

std::unique_ptr<CursesTerminal> CursesTerminal::open(std::string& error) {
  const char* term = std::getenv("TERM");
  if (!term || !*term || std::strcmp(term, "dumb") == 0) {
    error = "PELIDOR needs a full-screen terminal; TERM is " +
            std::string(term && *term ? term : "not set") + ".";
    return nullptr;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "PELIDOR needs a terminal for its screen and keyboard.";
    return nullptr;
  }
  // The locale must be set before newterm, because curses takes its character encoding from it.
  // Where it is not UTF-8 only the character type is replaced, and the user's other categories
  // stay.
  std::setlocale(LC_ALL, "");
  if (!utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (!std::getenv("ESCDELAY")) setenv("ESCDELAY", "25", 1);

  // Unlike initscr, which ends the program on failure, newterm returns null, so the caller gets a
  // message.
  screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    error = "PELIDOR cannot use the terminal type " + std::string(term) + ".";
    return nullptr;
  }
  // tigetstr gives null for a missing capability and -1 for a name that is not a string
  // capability. The active flag is not yet set here, so restoreTerminal would do nothing and
  // curses is ended directly.
  if (!tigetstr(const_cast<char*>("cup")) ||
      tigetstr(const_cast<char*>("cup")) == reinterpret_cast<char*>(-1)) {
    endwin();
    delscreen(screen);
    screen = nullptr;
    error = "PELIDOR needs a terminal that can place the cursor; " + std::string(term) + " cannot.";
    return nullptr;
  }
  // From here on the destructor and the crash handler have a terminal to restore.
  active.store(true);
  // Suspending is done by suspend() below, not by a handler of curses.
  std::signal(SIGTSTP, SIG_DFL);
  std::unique_ptr<CursesTerminal> t(new CursesTerminal());
  // Raw mode delivers Ctrl-C and Ctrl-Z as characters instead of signals; readKey relies on this
  // to handle Ctrl-Z itself.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  defineExtraKeys();
  // NO_COLOR counts only when it is not empty. Then colours_ stays 0 and drawGrid uses attributes
  // alone.
  bool noColour = std::getenv("NO_COLOR") && *std::getenv("NO_COLOR");
  if (has_colors() && !noColour) {
    start_color();
    // Pair numbers are 1 + fg * 8 + bg, as pair 0 belongs to curses. With 16 foregrounds the
    // highest is 1 + 15 * 8 + 7 = 128, hence more than 128 pairs are required.
    t->colours_ = (COLORS >= 16 && COLOR_PAIRS > 128) ? 16 : 8;
    for (int fg = 0; fg < 16; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        // Bright colours are the base colour plus 8: PC colour 12 has base 4, red, which is curses
        // colour 1, and so becomes 9.
        short curFg = t->colours_ == 16 ? static_cast<short>(kPcToCurses[fg & 7] + (fg & 8))
                                        : kPcToCurses[fg & 7];
        if (t->colours_ == 8 && fg >= 8) continue;
        init_pair(static_cast<short>(1 + fg * 8 + bg), curFg, kPcToCurses[bg]);
      }
    }
  }
  t->tooSmall_ = LINES < kMinLines || COLS < kMinColumns;
  return t;
}

CursesTerminal::~CursesTerminal() {
  restoreTerminal();
}

// Centres the two lines: at 60 columns the first, 30 characters long, starts at column 15. A
// narrower window gets them from column 0, cut at its width.
void CursesTerminal::drawTooSmall() {
  erase();
  const char* lines[] = {"PELIDOR needs at least 80 x 24", "Please enlarge the window."};
  for (int i = 0; i < 2; ++i) {
    int len = static_cast<int>(std::strlen(lines[i]));
    int col = COLS > len ? (COLS - len) / 2 : 0;
    mvaddnstr(LINES / 2 - 1 + i, col, lines[i], COLS);
  }
  curs_set(0);
  refresh();
}

void CursesTerminal::drawGrid(const Console& con) {
  for (int r = 1; r <= kScrollRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& cell = cellAt(con, r, c);
      wchar_t wch[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
      int fg = cell.fg & 15;
      int bg = cell.bg & 7;
      attr_t attrs = (cell.fg & 16) ? A_BLINK : A_NORMAL;
      short pair = 0;
      if (colours_ == 16) {
        pair = static_cast<short>(1 + fg * 8 + bg);
      } else if (colours_ == 8) {
        // With 8 colours brightness is shown as bold: foreground 14 on background 1 uses pair 1 +
        // 6 * 8 + 1 = 50 with A_BOLD.
        pair = static_cast<short>(1 + (fg & 7) * 8 + bg);
        if (fg >= 8) attrs |= A_BOLD;
      } else {
        if (fg >= 8 || fg == 7) attrs |= (fg >= 8 ? A_BOLD : A_NORMAL);
        if (bg != 0) attrs |= A_REVERSE;
      }
      cchar_t cc;
      setcchar(&cc, wch, attrs, pair, nullptr);
      mvadd_wch(r - 1, c - 1, &cc);
    }
  }
  if (con.cursorShown) {
    // Column 81 is the pending position after a full row, so the cursor is kept in column 80.
    int col = con.column > kColumns ? kColumns : con.column;
    move(con.row - 1, col - 1);
    curs_set(1);
  } else {
    curs_set(0);
  }
}

// Keeps a pointer to the console, not a copy. The console must therefore outlive later readKey
// calls, which may draw it again after a resize or suspend.
void CursesTerminal::show(const Console& con) {
  // The address is compared too, since two consoles can carry the same version number.
  if (!redrawAll_ && last_ == &con && lastVersion_ == con.version) return;
  last_ = &con;
  lastVersion_ = con.version;
  // Returns with redrawAll_ untouched, so a full repaint still pending is done once the window is
  // large enough.
  if (tooSmall_) {
    drawTooSmall();
    return;
  }
  if (redrawAll_) {
    clearok(curscr, TRUE);
    redrawAll_ = false;
  }
  drawGrid(con);
  refresh();
}

void CursesTerminal::beep() {
  ::beep();
}

void CursesTerminal::suspend() {
  // Ctrl-Z arrives as a key in raw mode: stop the whole job the way the terminal's own Ctrl-Z
  // would (the process group), then redraw when the shell continues it.
  def_prog_mode();
  // Leaves curses mode before stopping, so that the shell finds the terminal in its normal state.
  // The process halts at the kill and goes on below when continued.
  endwin();
  ::kill(0, SIGTSTP);
  reset_prog_mode();
  redrawAll_ = true;
  if (last_) show(*last_);
}

// Takes its answer in a fixed order: a stop request, letters left over from the last character,
// keys buffered by curses, then a wait of up to waitMs. A resize, a suspend and a timeout return
// an empty KeyRead.
KeyRead CursesTerminal::readKey(int waitMs) {
  if (stopRequested.load()) return KeyRead{KeyRead::Kind::hangup, {}};
  if (!pending_.empty()) {
    std::string key = pending_.substr(0, 1);
    pending_.erase(0, 1);
    return KeyRead{KeyRead::Kind::key, key};
  }
  // Keys already buffered by curses come first; otherwise wait on the terminal itself, which
  // also tells a closed terminal apart from a quiet one.
  timeout(0);
  wint_t wch = 0;
  int rc = get_wch(&wch);
  if (rc == ERR && waitMs > 0) {
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    int n = ::poll(&pfd, 1, waitMs);
    // A signal makes poll return early with an error, so the stop request is checked before n is
    // judged.
    if (stopRequested.load()) return KeyRead{KeyRead::Kind::hangup, {}};
    if (n > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      return KeyRead{KeyRead::Kind::hangup, {}};
    }
    if (n <= 0) return KeyRead{};
    rc = get_wch(&wch);
    if (rc == ERR) {
      // Readable but nothing came: end of input once it keeps happening.
      if (++idleErrors_ > 50) return KeyRead{KeyRead::Kind::hangup, {}};
      return KeyRead{};
    }
  }
  if (rc == ERR) return KeyRead{};
  idleErrors_ = 0;
  if (rc == KEY_CODE_YES) {
    if (wch == KEY_RESIZE) {
      tooSmall_ = LINES < kMinLines || COLS < kMinColumns;
      redrawAll_ = true;
      if (last_) show(*last_);
      return KeyRead{};
    }
    if (wch == KEY_ENTER) return KeyRead{KeyRead::Kind::key, keys::kEnter};
    if (wch == KEY_BACKSPACE) return KeyRead{KeyRead::Kind::key, keys::kBackspace};
    return KeyRead{KeyRead::Kind::key, keys::special(scanFor(static_cast<int>(wch)))};
  }
  if (wch == '\r' || wch == '\n') return KeyRead{KeyRead::Kind::key, keys::kEnter};
  // Terminals differ in which of the two codes Backspace sends, so Ctrl-H also reads as Backspace.
  if (wch == 127 || wch == 8) return KeyRead{KeyRead::Kind::key, keys::kBackspace};
  if (wch == 26) {
    suspend();
    return KeyRead{};
  }
  if (wch < 32) return KeyRead{KeyRead::Kind::key, std::string(1, static_cast<char>(wch))};
  // A character outside the code page comes as its nearest letters, one key each.
  std::string typed = typedCharacter(static_cast<char32_t>(wch));
  if (typed.empty()) return KeyRead{KeyRead::Kind::key, keys::special(0)};  // no such character
  // For a two-letter result the first letter is returned now and the second by the next call.
  pending_ = typed.substr(1);
  return KeyRead{KeyRead::Kind::key, typed.substr(0, 1)};
}

void restoreTerminal() {
  // The exchange lets just one caller through, so the destructor and a crash handler cannot both
  // end curses.
  if (!active.exchange(false)) return;
  curs_set(1);
  endwin();
}

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGQUIT, &sa, nullptr);
  // With SIGPIPE ignored, writing to a closed pipe fails with an error instead of ending the
  // program.
  std::signal(SIGPIPE, SIG_IGN);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onCrashSignal);
}

// If several stop signals arrive, this is the last one stored; nothing sets it back to 0.
int stopSignal() {
  return stopRequested.load();
}

}  // namespace pelidor::platform
