// The real desktop behind WindowServices: both windows built from the layout
// tables, the menu bar, the tray icon, the clipboard, message boxes and the
// shell. Every event of a control is forwarded to the Program; no handler
// lives here.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "ui/layout.h"
#include "ui/program.h"
#include "ui/win32/gui_font.h"
#include "ui/win32/page_background.h"
#include "ui/win32/tray_icon.h"
#include "ui/win32/window_controls.h"
#include "ui/window_services.h"

namespace tagwright::win32 {

class Win32Desktop final : public WindowServices {
 public:
  // Registers the window classes. Throws when it cannot. The program's
  // hidden helper window (clipboard owner, popup-menu owner) comes later.
  explicit Win32Desktop(HINSTANCE instance);
  ~Win32Desktop() override;
  Win32Desktop(const Win32Desktop&) = delete;
  Win32Desktop& operator=(const Win32Desktop&) = delete;

  // What endProgram does after the clean-up; ExitProcess(0) unless a test
  // replaces it.
  void setProcessExit(std::function<void()> exit) { processExit_ = std::move(exit); }
  // Called with every control event just before the program gets it (for
  // tests that count events).
  using EventObserver = std::function<void(const ControlDef&, ControlEvent)>;
  void setEventObserver(EventObserver observer) { observer_ = std::move(observer); }
  // How a web address is opened (menu items, hyperlink label, web view
  // fallback); the shell's "open" verb unless a test replaces it.
  using AddressOpener = std::function<void(const std::wstring&)>;
  void setAddressOpener(AddressOpener opener) { opener_ = std::move(opener); }

  // The start, in the one order the program and its tests use: attaches
  // `program` (from here on endProgram runs its exit clean-up), builds
  // MainWindow (centred, page 0) without raising events, runs the created
  // handler, then shows the window. Throws when the window cannot be built.
  void start(Program& program);
  // Runs until no window of the program is left.
  void runMessageLoop();
  // Dispatches what is queued now, with the same key handling as the loop.
  void pumpMessages();
  // Esc closes the active window from any control; Tab moves the focus
  // through the tab stops (the tab strip and each radio group one stop);
  // arrows move within a radio group, selecting; Ctrl+Tab, Ctrl+Shift+Tab,
  // Ctrl+PgDn and Ctrl+PgUp switch pages. True when the message has been
  // dealt with.
  // Alt let go after another key was pressed with it (Alt+Down on a list)
  // is dropped, so it never arms the menu bar.
  bool preTranslateMessage(const MSG& message);

  bool anyWindowOpen() const;
  HWND windowHandle(WindowId window) const;
  // nullptr while the window is closed. Its later tab pages may still be
  // pending (see WindowControls); a look-up here never creates them.
  const WindowControls* controls(WindowId window) const;
  // The hidden helper window, made when first needed (at the latest right
  // after MainWindow's first frame). Throws when it cannot be made.
  HWND helperWindow();
  bool trayIconShown() const { return tray_.shown(); }
  // The icon handed to the notification area; nullptr while none is shown.
  HICON trayIcon() const { return tray_.shown() ? tray_.icon() : nullptr; }

  // WindowServices
  Text readText(Role edit) override;
  void writeText(Role edit, const Text& text) override;
  bool isChecked(Role radio) override;
  int selectedIndex(Role list) override;
  void setWindowVisible(WindowId window, bool visible) override;
  void setMenuVisible(MenuRole menu, bool visible) override;
  void popupMenu(WindowId window, MenuRole menu) override;
  void openWindow(WindowId window) override;
  void showTrayIcon(WindowId window, IconId icon, const Text& tip) override;
  bool copyToClipboard(const Text& text) override;
  void showMessage(const Text& text) override;
  void openAddress(const Text& url) override;
  void endProgram() override;

 private:
  // A popup-menu choice, posted to the helper window and run from the queue.
  static constexpr UINT kRunMenuCommandMessage = WM_APP + 2;
  // Posted by a window to itself when build() left the later tab pages: the
  // window shows first, and the pages are made before any input is read.
  static constexpr UINT kBuildRestMessage = WM_APP + 3;

  struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
  };
  using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

  struct TopWindow {
    explicit TopWindow(WindowId window) : id(window) {}
    WindowId id;
    const WindowDef* layout = nullptr;
    HWND hwnd = nullptr;
    std::unique_ptr<GuiFont> font;
    // The window's own big and small icon (WM_SETICON), in the sizes for its DPI.
    OwnedIcon bigIcon;
    OwnedIcon smallIcon;
    std::unique_ptr<WindowControls> controls;
    std::vector<bool> hiddenMenus;
    // The menu bar is attached when the window is first shown, with the
    // menus hidden by then: built once, not again for each hidden menu.
    bool menuAttached = false;
    PageBackground pageBackground;
    // The height of a line of the window's font; 0 until asked for.
    int lineHeight = 0;
    // The control that had the focus when the window was last deactivated.
    HWND lastFocus = nullptr;
  };

  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK helperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  void createMainWindow();
  void showMainWindow();

  LRESULT onWindowMessage(TopWindow& window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onHelperMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void onChildCommand(TopWindow& window, HWND child, UINT code);
  LRESULT onControlColour(TopWindow& window, UINT message, HDC dc, HWND child);
  void onDpiChanged(TopWindow& window, UINT dpi, const RECT& suggested);
  // Paints the page behind a themed button when `container` (the tab control
  // or a group box) would show nothing but the page there; false when it must
  // paint itself.
  bool paintContainerBackground(TopWindow& window, HWND container, HDC dc);
  void onDestroyed(TopWindow& window);
  // Keyboard: page switching, arrows within a radio group, the first control.
  bool switchPage(TopWindow& window, int step);
  bool moveInRadioGroup(TopWindow& window, HWND from, int step);
  void focusFirstControl(TopWindow& window);
  void onActivate(TopWindow& window, bool active);
  // The focus goes back where it was, as a dialog box's does (WM_SETFOCUS
  // on the window itself, after a restore from the taskbar).
  void restoreFocus(TopWindow& window);
  // Notes the focused control of the window that holds it, after each
  // message the loop dispatches: minimising takes the focus away before
  // the deactivation, which would then have nothing to remember.
  void rememberFocus();
  bool filterAltRelease(const MSG& message);
  // The window a message box or the end of CopyrightWindow gives the
  // activation back to: MainWindow when it is shown and not minimised.
  HWND activationTarget() const;
  // Shows page `page` of the window's tab control, painted once, complete.
  void showPage(TopWindow& window, int page);
  void runMenuCommand(UINT id);
  void raise(const ControlDef& row, ControlEvent event);

  void createWindow(TopWindow& window);
  void attachMenuBar(TopWindow& window);
  void activate(TopWindow& window);
  TopWindow& top(WindowId window) { return window == WindowId::MainWindow ? main_ : copyright_; }
  const TopWindow& top(WindowId window) const {
    return window == WindowId::MainWindow ? main_ : copyright_;
  }
  TopWindow* topOf(HWND hwnd);
  // Creates the tab pages the window left for later, without raising events.
  void buildPendingPages(TopWindow& window);
  // A control of MainWindow by role; its page is created first when pending.
  const ControlInstance* mainControl(Role role);
  // The program icon at `size`, shared (standard sizes only: a shared icon is
  // never scaled again), or the system's application icon.
  HICON programIcon(int size) const;
  // Gives the window its own big and small icon in the sizes for `dpi`,
  // loaded for it and released with it.
  void setWindowIcons(TopWindow& window, UINT dpi) const;

  HINSTANCE instance_;
  Program* program_ = nullptr;
  std::function<void()> processExit_;
  EventObserver observer_;
  AddressOpener opener_;
  HWND helper_ = nullptr;
  UINT taskbarCreatedMessage_ = 0;
  TopWindow main_{WindowId::MainWindow};
  TopWindow copyright_{WindowId::CopyrightWindow};
  TopWindow* creating_ = nullptr;  // the window inside CreateWindowEx
  TrayIcon tray_;
  // The tray icon asked for before MainWindow's first frame; added after it.
  bool trayPending_ = false;
  std::wstring pendingTrayTip_;
  bool firstFrameShown_ = false;
  bool building_ = false;          // no control events while a window is built
  bool popupOpen_ = false;         // inside popupMenu's menu loop
  int suppressNotifications_ = 0;  // inside writeText's own WM_SETTEXT
  bool altAlone_ = false;          // Alt is down and no other key came with it
  // The last text readText gave with references for characters GBK lacks,
  // and the box's own text it came from: a copy of that text puts the
  // latter on CF_UNICODETEXT.
  Text referencedText_;
  std::wstring referencedWide_;
};

}  // namespace tagwright::win32
