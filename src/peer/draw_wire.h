#pragma once
// The drawing game's text protocol: lines ended by CR LF, fields split by
// single blanks. Pure parsing and building, both sides.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

inline constexpr int kBoardMin = 1;
inline constexpr int kBoardMax = 500;
inline constexpr std::size_t kMaxDrawLine = 512;
inline constexpr std::size_t kMaxDrawName = 64;
inline constexpr std::size_t kMaxColourWord = 32;

inline constexpr const char* kDrawWelcome = "WELCOME Welcome to this server";
inline constexpr const char* kDrawTooMany = "Too Many Connections Try Again Later.";
inline constexpr const char* kDrawLoginOk = "LOGIN_OK";
inline constexpr const char* kDrawNameInUse = "ERROR The supplied username is already in use";
inline constexpr const char* kDrawOutOfBounds = "ERROR DRAW command contains a value which is out of bounds";

// Cuts a byte stream into lines at CR LF, across reads. A line longer than
// kMaxDrawLine fails the reader (Feed returns false, now and after). It
// never keeps more than kMaxDrawLine + 1 bytes, however big a read is.
class DrawLineReader {
 public:
  bool Feed(std::string_view bytes, const std::function<void(std::string_view)>& line);
  // The bytes of the unfinished line kept for the next read.
  std::size_t buffered() const { return partial_.size(); }

 private:
  std::string partial_;
  bool failed_ = false;
};

struct Stroke {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string colour;
};

// One "DRAW" line read by the server.
struct DrawLine {
  enum Kind { kSkip, kNotANumber, kOutOfBounds, kStroke } kind = kSkip;
  Stroke stroke;
};
DrawLine ReadDrawLine(std::string_view line);

// A login line: the name after "LOGIN " (first word without regard to
// case); nullopt when the line is no login or the name is empty, too long
// or holds a control byte.
std::optional<std::string> ReadLoginLine(std::string_view line);

std::string DrawStrokeLine(const Stroke& s);                         // "DRAW x1 y1 x2 y2 colour"
std::string DrawRelayLine(std::string_view name, const Stroke& s);  // "DRAWMSG name ..."

// A relayed stroke read by a client. The fields are read from the end
// (colour, then four numbers), so a name with blanks cannot shift them.
struct RelayedStroke {
  std::string name;
  Stroke stroke;
};
std::optional<RelayedStroke> ReadRelayLine(std::string_view line);

// The client's reading of what the server sends: the relayed strokes and
// the last line of a read (the status field shows it). After a line that
// is too long the reading is over (ok false).
class DrawClientReader {
 public:
  struct Read {
    std::vector<RelayedStroke> strokes;
    std::string last;
    bool ok = true;
  };
  Read Feed(std::string_view bytes);
  std::size_t buffered() const { return lines_.buffered(); }

 private:
  DrawLineReader lines_;
};

// A coordinate moved onto the board.
int ClampToBoard(long long v);

}  // namespace zorbit
