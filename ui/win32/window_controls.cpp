/*
 * Creates the child controls of one window from its layout table and keeps one ControlInstance per
 * row, so a control id minus kFirstControlId indexes straight back to its row. build stores its
 * inputs in members and may leave later tab pages for buildRest, which reuses those stored values,
 * so build must run first. create finds each row's parent by name among earlier rows, so a
 * container must precede its contents. The finders, showPage and the radio helpers walk controls_,
 * and they pass over rows that are not created yet because their hwnd and container are still
 * nullptr.
 */
#include "ui/win32/window_controls.h"

#include <commctrl.h>

#include <stdexcept>
#include <string_view>

#include "ui/win32/container_forwarding.h"
#include "ui/win32/control_factory.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/focus_mark.h"

namespace tagwright::win32 {

namespace {

// True only when both names are non-null and equal; two null names do not match.
bool sameName(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::string_view(a) == b;
}

// Used in error messages: a row without a name is labelled by its role.
std::string_view rowLabel(const ControlDef& row) {
  return row.name != nullptr ? std::string_view(row.name) : roleName(row.role);
}

}  // namespace

// Each value is scaled on its own: right is the scaled left plus the scaled width, so the size
// does not depend on how the position rounds.
RECT WindowControls::placeOf(const ControlDef& row, UINT dpi) const {
  RECT rect;
  rect.left = scale(row.x, dpi);
  rect.top = scale(row.y, dpi);
  rect.right = rect.left + scale(row.width, dpi);
  rect.bottom = rect.top + scale(row.height, dpi);
  return rect;
}

void WindowControls::build(const WindowDef& layout, HWND window, HINSTANCE instance, UINT dpi,
                           HFONT font, const std::function<void(const std::wstring&)>& openAddress,
                           bool deferOtherPages) {
  layout_ = &layout;
  window_ = window;
  instance_ = instance;
  dpi_ = dpi;
  font_ = font;
  openAddress_ = openAddress;
  // Everything from an earlier build is dropped, so build can run again on the same object.
  controls_.clear();
  controls_.reserve(layout.controlCount);
  byRole_.clear();
  tab_ = nullptr;
  pending_ = false;
  shownPage_ = -1;

  // The first pass records every row with null handles, so create can index earlier rows. A later
  // row with the same role overwrites byRole_, so the last one wins. Role value 5 seen first grows
  // byRole_ to 6 entries, filled with -1.
  for (std::size_t i = 0; i < layout.controlCount; ++i) {
    const ControlDef& row = layout.controls[i];
    controls_.push_back(ControlInstance{&row, nullptr, nullptr});
    if (row.role != Role::none) {
      const auto role = static_cast<std::size_t>(row.role);
      if (role >= byRole_.size()) byRole_.resize(role + 1, -1);
      byRole_[role] = static_cast<int>(i);
    }
  }
  for (std::size_t i = 0; i < layout.controlCount; ++i) {
    // Every control of a later page, in a group box or not, has its page set.
    if (deferOtherPages && layout.controls[i].page > 0) {
      pending_ = true;
      continue;
    }
    // Page contents that are not on the first page start hidden.
    create(i, layout.controls[i].page <= 0);
  }
  // Run once all controls that are going to be created now exist, so each radio group's tab stop
  // is set from the real check states.
  updateAllRadioTabStops();
}

void WindowControls::create(std::size_t index, bool visible) {
  const ControlDef& row = layout_->controls[index];
  HWND parent = window_;
  if (row.container != nullptr) {
    // Containers come before their contents in the table (and on the same
    // page or on none).
    const ControlInstance* container = nullptr;
    // Only earlier rows are searched, and the first name that matches wins. A container that
    // exists but is still pending also throws.
    for (std::size_t i = 0; i < index && container == nullptr; ++i) {
      if (sameName(controls_[i].row->name, row.container)) container = &controls_[i];
    }
    if (container == nullptr || container->hwnd == nullptr) {
      throw std::runtime_error("container " + std::string(row.container) + " of " +
                               std::string(rowLabel(row)) + " not found before it");
    }
    parent = container->hwnd;
  }
  // Only the direct contents of the tab control are shown and hidden with
  // their page; what lies in a group box follows the group box.
  const bool shown = visible || parent != tab_ || tab_ == nullptr;
  // Row 3 gets id 2003, which find(HWND) turns back into index 3.
  ControlContext context{instance_,          parent, kFirstControlId + static_cast<int>(index),
                         placeOf(row, dpi_), dpi_,   shown,
                         openAddress_};
  HWND control = createControl(row, context);
  if (control == nullptr) {
    throw std::runtime_error("cannot create control " + std::string(rowLabel(row)));
  }
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  applyStartContent(row, control);
  // Child notifications such as WM_COMMAND go to the direct parent, so group boxes and the tab
  // control are connected to window_ through forwardNotifications.
  if (isContainerKind(row.kind)) forwardNotifications(control, window_);
  if (row.kind == ControlKind::radioButton && (row.flags & flagNoCaption) != 0) {
    markFocusWithoutCaption(control);
  }
  // Later rows compare their parent with tab_. A second tab control would replace the first one
  // here.
  if (row.kind == ControlKind::tabControl) tab_ = control;
  // Recorded last: no notification can find the control while it is made.
  controls_[index] = ControlInstance{&row, control, parent};
}

void WindowControls::buildRest() {
  if (!pending_) return;
  // Cleared first: a look-up during the building does not start it again.
  pending_ = false;
  const int selected = selectedPage();
  // Table order keeps containers ahead of their contents. Rows that already have an hwnd are
  // skipped.
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].hwnd == nullptr) create(i, controls_[i].row->page == selected);
  }
  updateAllRadioTabStops();
}

void WindowControls::relayout(UINT dpi, HFONT font) {
  // Controls made later take the new values.
  dpi_ = dpi;
  font_ = font;
  for (const ControlInstance& control : controls_) {
    if (control.hwnd == nullptr) continue;
    const RECT rect = placeOf(*control.row, dpi);
    int height = rect.bottom - rect.top;
    // A combo box's window height includes its dropped list, so the table height is replaced here.
    if (control.row->kind == ControlKind::comboBox) height = scale(kDroppedListHeight96, dpi);
    SetWindowPos(control.hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (control.row->kind == ControlKind::comboBox) fitDroppedWidth(control.hwnd);
  }
}

const ControlInstance* WindowControls::find(HWND control) const {
  if (control == nullptr) return nullptr;
  // Id 2003 gives index 3. Foreign ids such as 1001 give -999 and are rejected.
  const int index = GetDlgCtrlID(control) - kFirstControlId;
  if (index < 0 || static_cast<std::size_t>(index) >= controls_.size()) return nullptr;
  const ControlInstance& instance = controls_[static_cast<std::size_t>(index)];
  // Ids are only unique among siblings: a combo's own edit box has id 1001.
  return instance.hwnd == control ? &instance : nullptr;
}

const ControlInstance* WindowControls::find(Role role) const {
  const auto index = static_cast<std::size_t>(role);
  if (role == Role::none || index >= byRole_.size() || byRole_[index] < 0) return nullptr;
  const ControlInstance& control = controls_[static_cast<std::size_t>(byRole_[index])];
  return control.hwnd != nullptr ? &control : nullptr;
}

// The first row with the name decides: if that row is pending, nullptr is returned even when a
// later row with the same name exists.
const ControlInstance* WindowControls::findByName(const char* name) const {
  for (const ControlInstance& control : controls_) {
    if (!sameName(control.row->name, name)) continue;
    return control.hwnd != nullptr ? &control : nullptr;
  }
  return nullptr;
}

bool WindowControls::showPage(int page) {
  if (tab_ == nullptr) return false;
  // The first page is never left for later.
  if (page > 0) buildRest();
  // The tab selection is brought in line even when this page is already shown. shownPage_ then
  // stops the work below.
  if (TabCtrl_GetCurSel(tab_) != page) TabCtrl_SetCurSel(tab_, page);
  if (page == shownPage_) return false;
  shownPage_ = page;
  // Hide first, then show, so two pages are never visible at once.
  for (const ControlInstance& control : controls_) {
    // Only direct children of the tab control are switched. Pending rows have a null container, so
    // they never match.
    if (control.container == tab_ && control.row->page != page) ShowWindow(control.hwnd, SW_HIDE);
  }
  for (const ControlInstance& control : controls_) {
    if (control.container == tab_ && control.row->page == page) ShowWindow(control.hwnd, SW_SHOW);
  }
  return true;
}

int WindowControls::selectedPage() const {
  return tab_ != nullptr ? TabCtrl_GetCurSel(tab_) : -1;
}

// Radio buttons of one group share a parent. BM_SETCHECK is sent only where the state differs.
void WindowControls::checkExclusively(const ControlInstance& radio) const {
  for (const ControlInstance& control : controls_) {
    if (control.row->kind != ControlKind::radioButton || control.container != radio.container) {
      continue;
    }
    const WPARAM state = control.hwnd == radio.hwnd ? BST_CHECKED : BST_UNCHECKED;
    if (SendMessageW(control.hwnd, BM_GETCHECK, 0, 0) != static_cast<LRESULT>(state)) {
      SendMessageW(control.hwnd, BM_SETCHECK, state, 0);
    }
  }
  updateRadioTabStops(radio.container);
}

const ControlInstance& WindowControls::neighbourRadio(const ControlInstance& radio,
                                                      bool forward) const {
  // The group is collected in table order, without pending buttons. With three buttons and at 0,
  // going backward gives (0+3-1)%3 = 2, the last one. A radio that is not found leaves at at 0.
  std::vector<const ControlInstance*> group;
  std::size_t at = 0;
  for (const ControlInstance& control : controls_) {
    if (control.row->kind != ControlKind::radioButton || control.container != radio.container ||
        control.hwnd == nullptr) {
      continue;
    }
    if (control.hwnd == radio.hwnd) at = group.size();
    group.push_back(&control);
  }
  if (group.empty()) return radio;
  const std::size_t next =
      forward ? (at + 1) % group.size() : (at + group.size() - 1) % group.size();
  return *group[next];
}

int WindowControls::pageCount() const {
  return tab_ != nullptr ? TabCtrl_GetItemCount(tab_) : 0;
}

void WindowControls::updateRadioTabStops(HWND container) const {
  // The first pass picks the first checked button, or else the first button of the container.
  HWND stop = nullptr;
  for (const ControlInstance& control : controls_) {
    if (control.row->kind != ControlKind::radioButton || control.container != container ||
        control.hwnd == nullptr) {
      continue;
    }
    if (stop == nullptr) stop = control.hwnd;
    if (SendMessageW(control.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      stop = control.hwnd;
      break;
    }
  }
  for (const ControlInstance& control : controls_) {
    if (control.row->kind != ControlKind::radioButton || control.container != container ||
        control.hwnd == nullptr) {
      continue;
    }
    const LONG_PTR style = GetWindowLongPtrW(control.hwnd, GWL_STYLE);
    // Only the chosen stop keeps WS_TABSTOP. The style is written back only when it changes.
    const LONG_PTR wanted = control.hwnd == stop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (wanted != style) SetWindowLongPtrW(control.hwnd, GWL_STYLE, wanted);
  }
}

void WindowControls::updateAllRadioTabStops() const {
  // Only the previous container is remembered, so interleaved groups are updated again, which
  // gives the same result.
  HWND done = nullptr;
  for (const ControlInstance& control : controls_) {
    // Radio buttons of one container follow one another in the tables; a
    // container seen again is merely updated twice.
    if (control.row->kind != ControlKind::radioButton || control.hwnd == nullptr ||
        control.container == done) {
      continue;
    }
    done = control.container;
    updateRadioTabStops(control.container);
  }
}

}  // namespace tagwright::win32
