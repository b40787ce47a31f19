// What the window's builder forms show at start: the captions of the tab pages,
// the items of the six drop-down lists and the start text of every field that a
// builder reads. The window's layout and the command line both take them from
// here, so the two never disagree.
#pragma once

namespace tagwright {

// Tab pages of MainWindow, in tab order.
extern const char* const kPageCaptions[7];

// Drop-down list items, in order (index = the item's place in its list).
extern const char* const kNavTypeItems[3];
extern const char* const kArcFlagItems[5];
extern const char* const kArcChannelItems[4];
extern const char* const kArcOrderItems[5];
extern const char* const kArcDateStyleItems[9];
extern const char* const kCustomOrderItems[3];

// Start texts of the builders' fields. ASCII only, so they are the same bytes
// whatever charset a translation unit compiles its literals to.
namespace start_text {
inline constexpr char kNavTypeid[] = "";
inline constexpr char kNavRow[] = "";
inline constexpr char kArcTypeid[] = "1";
inline constexpr char kArcTitleLen[] = "10";
inline constexpr char kArcRow[] = "5";
inline constexpr char kArcInfoLen[] = "";
inline constexpr char kArcImgHeight[] = "";
inline constexpr char kArcImgWidth[] = "";
inline constexpr char kArcCol[] = "";
inline constexpr char kArcSubday[] = "";
inline constexpr char kArcKeyword[] = "";
inline constexpr char kListRow[] = "20";
inline constexpr char kListTitleLen[] = "15";
inline constexpr char kListPageSize[] = "20";
inline constexpr char kCustomChannel[] = "";
inline constexpr char kCustomTypeid[] = "";
inline constexpr char kCustomField[] = "";  // all five custom fields
inline constexpr char kCustomRow[] = "";
inline constexpr char kSlideWidth[] = "280";
inline constexpr char kSlideHeight[] = "192";
inline constexpr char kSlideCount[] = "5";
}  // namespace start_text

}  // namespace tagwright
