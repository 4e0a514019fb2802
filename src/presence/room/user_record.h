#pragma once
// One known user: the fixed-size record the room session, the filters, the
// chat display and the user list read and write. Texts hold at most their
// field's number of characters; longer values are cut on assignment.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorbit {

// A text of at most N characters (a length byte and N characters in the
// stored record). Assigning a longer value keeps its first N characters.
template <std::size_t N>
class ShortText {
 public:
  static constexpr std::size_t kMax = N;
  ShortText() = default;
  ShortText(std::string_view v) { assign(v); }  // NOLINT: implicit on purpose
  ShortText& operator=(std::string_view v) {
    assign(v);
    return *this;
  }
  void assign(std::string_view v) { text_.assign(v.substr(0, N)); }
  void clear() { text_.clear(); }
  bool empty() const { return text_.empty(); }
  std::size_t size() const { return text_.size(); }
  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT
  bool operator==(std::string_view v) const { return text_ == v; }

 private:
  std::string text_;
};

inline constexpr std::size_t kUserFieldMax = 255;
// Key 113 is stored as its first 10 characters in a field of 21.
inline constexpr std::size_t kAttributesStored = 10;
inline constexpr std::size_t kAgeMax = 3;
inline constexpr std::size_t kRecentPostCount = 10;

struct TUserData2 {
  ShortText<255> room;          // where the user was seen; own record: the room entered
  ShortText<255> extendedInfo;  // "Extended Info" from a client marker
  ShortText<255> avatarName;    // avatar picture name from a client marker
  ShortText<255> name;          // the user id; empty: the slot is free
  ShortText<3> age;             // key 110
  ShortText<255> lastFloodTime; // time of day of the last blocked post
  ShortText<255> lastUrl;       // last web address posted
  ShortText<21> attributes;     // key 113 as decimal text (first 10 stored)
  std::int32_t floodCount = 0;
  std::int32_t blockCount = 0;  // "Block Count"
  ShortText<255> customName;    // alias the own user gave (friends alias list)
  ShortText<255> altTag;        // last alternating-colour tag
  ShortText<255> fadeTag;       // last colour-fade tag
  ShortText<255> chatClient;    // "Chat Client Detected"
  ShortText<255> location;      // key 142
  ShortText<255> nick;          // key 141
  // Ring of the last posts, positions 1 to 10 (index 0 unused).
  std::array<ShortText<255>, kRecentPostCount + 1> recentPosts;
  std::uint16_t recentPostsPos = 0;
  std::int32_t voiceSourceId = -1;  // no source (voice source ids start at 1)
  bool saidMyName = false;      // drawn in the alert colour
  std::int32_t postCount = 0;   // "Posts Made"
  double localTime = 0;         // days since 1899-12-30, from a client marker
  double joinedAt = 0;          // when the record was created
  double lastPostAt = 0;        // creation, then each post
  std::int32_t lineNumber = 0;  // from a client marker

  bool IsFree() const { return name.empty(); }
};

// The class text of an attribute number ("Male", "CamF", ...): the trimmed
// text read as an integer; a number not in the table gives "Unknown " + text
// + "?", a text that is not a number gives an empty class.
std::string GenderClass(std::string_view attributes);

// The current local date and time as days since 1899-12-30 (fraction = time
// of day), the form the record's date-time fields hold.
double NowAsDateTime();

}  // namespace zorbit
