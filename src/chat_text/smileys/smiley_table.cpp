/*
 * Parses the smiley table text into entries and two look-up indexes, and supplies the default
 * table plus helpers for picture names, download requests and table-file edits. Load rebuilds
 * every index from scratch. Find serves any code up to eight bytes through a lower-cased string
 * map. MatchAt serves only codes of two to four bytes, through a packed integer key guarded by a
 * first-byte filter. The free functions share the line rules Load relies on: CR LF line ends, the
 * code before the first space, and picture names limited to letters, digits, "_", "-" and one dot.
 */
#include "chat_text/smileys/smiley_table.h"

#include "platform/text_search.h"

namespace zorbit {
namespace {

// Every line ends in CR LF, the same ending WithoutBlankLines and the editor write back; Load's
// trimming removes the CR.
constexpr std::string_view kDefaultTable =
    // Code, one space, picture name; "[=]" carries two trailing spaces.
    // Several codes may share a picture; a repeated code keeps its first
    // picture.
    
":) y_01.\r\n"
    ":-) y_01.\r\n"
    ":( y_02.\r\n"
    ":-( y_02.\r\n"
    ";) y_03.\r\n"
    ";-) y_03a.\r\n"
    ":d y_04.\r\n"
    ";;) y_05.\r\n"
    ";;-) y_05.\r\n"
    ":-/ y_06.\r\n"
    ":x y_07.\r\n"
    ":\"> y_08.\r\n"
    ":p y_09.\r\n"
    ":-p y_09.\r\n"
    ":-* y_10.\r\n"
    ":* y_10.\r\n"
    ":o y_11.\r\n"
    ":-o y_11.\r\n"
    "x-( y_12.\r\n"
    "x( y_12.\r\n"
    ":> y_13.\r\n"
    "b-) y_14.\r\n"
    ":-s y_15.\r\n"
    ">:) y_16.\r\n"
    ":(( y_17.\r\n"
    ":)) y_18.\r\n"
    ":| y_19.\r\n"
    "/:) y_20.\r\n"
    "o:) y_21.\r\n"
    ":-b y_22.\r\n"
    "=; y_23.\r\n"
    "i-) y_24.\r\n"
    "8-| y_25.\r\n"
    "=:) y_26.\r\n"
    ":-$ y_27.\r\n"
    "[-( y_28.\r\n"
    ":-& y_29.\r\n"
    ":o) y_30.\r\n"
    "(:| y_31.\r\n"
    "=p~ y_32.\r\n"
    ":-? y_33.\r\n"
    "#-o y_34.\r\n"
    ":q* y_35.\r\n"
    ":*q y_35.\r\n"
    ":@) y_36.\r\n"
    "3:o y_37.\r\n"
    ":(|) y_38.\r\n"
    "~:> y_39.\r\n"
    "@};- y_40.\r\n"
    "%%- y_41.\r\n"
    "**== y_42.\r\n"
    "(~~) y_43.\r\n"
    "~o) y_44.\r\n"
    "*-:) y_45.\r\n"
    "8-x y_46.\r\n"
    "=:-) y_47.\r\n"
    ":-l y_48.\r\n"
    "<):) y_49.\r\n"
    "=d> y_50.\r\n"
    "@-) y_51.\r\n"
    "$-) y_52.\r\n"
    ":-\" y_53.\r\n"
    ":^O y_54.\r\n"
    "B-( y_55.\r\n"
    ":)>- y_56.\r\n"
    "[-X y_57.\r\n"
    "\\:D/ y_58.\r\n"
    ">:D< y_59.\r\n"
    "8-} y_60.\r\n"
    "(:| y_61.\r\n"
    "$-) y_62.\r\n"
    ">-) y_63.\r\n"
    "[-o< y_64.\r\n"
    "o-> y_65.\r\n"
    "o=> y_66.\r\n"
    "o-+ y_67.\r\n"
    "(%) y_68.\r\n"
    "=(( y_69.\r\n"
    "#:-S y_70.\r\n"
    "=)) y_71.\r\n"
    "L-) y_72.\r\n"
    "<:-P y_73.\r\n"
    ":-SS y_74.\r\n"
    ":-w y_75.\r\n"
    ":-< y_76.\r\n"
    ">:P y_77.\r\n"
    ">:/ y_78.\r\n"
    ";)) y_79.\r\n"
    ":-@ y_80.\r\n"
    "^:)^ y_81.\r\n"
    ":-j y_82.\r\n"
    "(*) y_83.\r\n"
    "(a) kelp_001.\r\n"
    "(b) kelp_002.\r\n"
    "(c) kelp_003.\r\n"
    "(d) kelp_004.\r\n"
    "(e) kelp_005.\r\n"
    "(f) kelp_006.\r\n"
    "(g) kelp_007.\r\n"
    "(h) kelp_008.\r\n"
    "(i) kelp_009.\r\n"
    "(j) kelp_010.\r\n"
    "(k) kelp_011.\r\n"
    "(l) kelp_012.\r\n"
    "(m) kelp_013.\r\n"
    "(n) kelp_014.\r\n"
    "(o) kelp_015.\r\n"
    "(p) kelp_016.\r\n"
    "(q) kelp_017.\r\n"
    "(r) kelp_018.\r\n"
    "(s) kelp_019.\r\n"
    "(t) kelp_020.\r\n"
    "(u) kelp_021.\r\n"
    "(v) kelp_022.\r\n"
    "(w) kelp_023.\r\n"
    "(x) kelp_024.\r\n"
    "(y) kelp_025.\r\n"
    "(z) kelp_026.\r\n"
    "{1} kelp_027.\r\n"
    "{2} kelp_028.\r\n"
    "{3} kelp_029.\r\n"
    "{4} kelp_030.\r\n"
    "{5} kelp_031.\r\n"
    "{6} kelp_032.\r\n"
    "{7} kelp_033.\r\n"
    "{8} kelp_034.\r\n"
    "{9} kelp_035.\r\n"
    "{*1} kelp_036.\r\n"
    "{*2} kelp_037.\r\n"
    "{*3} kelp_038.\r\n"
    "{*4} kelp_039.\r\n"
    "{*5} kelp_040.\r\n"
    "{*6} kelp_041.\r\n"
    ":!s kelp_042.\r\n"
    ":pl# kelp_043.\r\n"
    "!yal kelp_044.\r\n"
    "@\\ kelp_045.\r\n"
    ":(_ mora_001.\r\n"
    ":||) mora_002.\r\n"
    "[=] mora_003.  \r\n"
    ":!! mora_005.\r\n"
    "||) mora_006.\r\n"
    "(|> mora_007.\r\n"
    ":o-> mora_008.\r\n"
    ":o+ mora_009.\r\n"
    "!# mora_010.\r\n"
    ":p& mora_011.\r\n"
    ":oo mora_012.\r\n"
    ":#* mora_013.\r\n"
    ":# mora_014.\r\n"
    ":#$ mora_015.\r\n"
    ":^^ mora_016.\r\n"
    ":#i mora_017.\r\n"
    ":~~* mora_018.\r\n"
    "*/ vd_01.\r\n"
    ":im quint_01.\r\n"
    ":pm quint_01.\r\n"
    ":_| quint_02.\r\n"
    ":+* quint_03.\r\n"
    "(_(_ quint_04.\r\n"
    ":+^ quint_05.\r\n";

// Trims spaces and tabs from the front but also CR from the back, so a line split on LF alone
// loses the CR of a CR LF ending; a leading CR is kept.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// ASCII letters, digits, "_" and "-" only: no dot, slash, backslash, space or control byte passes.
bool NameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

// The length sits above the code's bytes, so for codes of up to four bytes (at most 32 bits plus
// the length) two codes of different length never share a key. Example ":)": 2, then 0x23A, then
// 0x23A29.
std::uint64_t SmileyTable::Key(std::string_view code) {
  // Up to four lower-case bytes and the length: one integer per code.
  std::uint64_t key = code.size();
  for (char c : code) key = (key << 8) | static_cast<unsigned char>(markup::AsciiLower(c));
  return key;
}

// All four containers are cleared first, so pointers that Find returned earlier are invalid after
// a reload.
std::size_t SmileyTable::Load(std::string_view text) {
  entries_.clear();
  by_code_.clear();
  short_codes_.clear();
  first_byte_.fill(false);
  if (text.size() > kMaxFileBytes) text = text.substr(0, kMaxFileBytes);
  std::size_t pos = 0;
  while (pos < text.size() && entries_.size() < kMaxEntries) {
    // When no LF is left, find gives npos and min turns it into the text's end, so a last line
    // without a line ending is still read.
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    // Leading blanks are not a code's.
    const std::string_view line = TrimSpaces(text.substr(pos, end - pos));
    // Past the last line this makes pos exceed the size, which ends the loop.
    pos = end + 1;
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) continue;  // blank, or a code without a picture
    // The line was trimmed already, so this only removes tabs that sit just before the first
    // space.
    std::string_view code = TrimSpaces(line.substr(0, space));
    std::string_view picture = TrimSpaces(line.substr(space + 1));
    // Long codes are cut rather than dropped: a ten-byte code is stored as its first eight bytes.
    if (code.size() > kMaxCode) code = code.substr(0, kMaxCode);
    if (code.empty() || picture.empty() || picture.size() > kMaxPicture || !IsSafePictureName(picture)) continue;
    const std::size_t index = entries_.size();
    entries_.push_back(SmileyEntry{std::string(code), std::string(picture)});
    // emplace leaves an existing key alone, so a code seen again keeps the entry of its first
    // line, as the table comment says.
    by_code_.emplace(markup::LowerAscii(code), index);
    // Only codes of two to four bytes can be found by MatchAt; longer ones are reachable only
    // through Find, and one-byte codes are never matched in running text.
    if (code.size() >= 2 && code.size() <= 4) {
      short_codes_.emplace(Key(code), index);
      first_byte_[static_cast<unsigned char>(markup::AsciiLower(code.front()))] = true;
    }
  }
  return entries_.size();
}

// Codes over kMaxCode are rejected before lower-casing, because no stored code is longer.
const SmileyEntry* SmileyTable::Find(std::string_view code) const {
  if (code.empty() || code.size() > kMaxCode) return nullptr;
  const auto it = by_code_.find(markup::LowerAscii(code));
  return it == by_code_.end() ? nullptr : &entries_[it->second];
}

std::size_t SmileyTable::MatchAt(std::string_view text, std::size_t pos) const {
  // The first-byte array rejects most positions without building a key.
  if (pos >= text.size() || !first_byte_[static_cast<unsigned char>(markup::AsciiLower(text[pos]))]) return 0;
  // Trying the longest length first makes the longest code win: with both ":)" and ":))" in the
  // table, ":))" at pos gives 3. Lengths that would run past the text's end are skipped.
  for (std::size_t len = 4; len >= 2; --len) {
    if (pos + len > text.size()) continue;
    if (short_codes_.count(Key(text.substr(pos, len))) != 0) return len;
  }
  return 0;
}

// Entries are scanned in table order and a picture is kept only the first time it appears, so ":)"
// and ":-)" both naming "y_01." give "y_01." once.
std::vector<std::string> SmileyTable::DistinctPictures() const {
  std::vector<std::string> out;
  std::unordered_map<std::string, bool> seen;
  for (const SmileyEntry& e : entries_) {
    if (seen.emplace(e.picture, true).second) out.push_back(e.picture);
  }
  return out;
}

bool IsSafePictureName(std::string_view name) {
  // The part before the first dot must be non-empty, so ".", ".x" and names starting with ".."
  // fail here.
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (base.empty()) return false;
  for (char c : base) {
    if (!NameByte(c)) return false;
  }
  // An extension may be empty ("y_01." passes), but every byte after the first dot must be a name
  // byte.
  if (dot == std::string_view::npos) return true;
  for (char c : name.substr(dot + 1)) {
    if (!NameByte(c)) return false;  // a second "." included
  }
  return true;
}

std::string_view DefaultSmileyTableText() { return kDefaultTable; }

// Everything from the first dot on is dropped: "y_01." gives "~zorbit/rtfimages/y_01". A name with
// no dot is used whole.
std::string SmileyDownloadPath(std::string_view picture) {
  return "~zorbit/rtfimages/" + std::string(picture.substr(0, picture.find('.')));
}

// Path and host are copied in as given, so they must not contain CR or LF. The final empty line
// ends the header block.
std::string SmileyDownloadRequest(std::string_view path, std::string_view host) {
  std::string out = "GET /";
  out += path;
  out += " HTTP/1.0\r\nHost: ";
  out += host;
  out += "\r\nAccept-Language: en..Accept: */*\r\nUser-Agent: Mozilla/4.0 [en] (Zorbit) \r\n"
         "Cache-Control: no-cache\r\n\r\n";
  return out;
}

// A line counts as blank when only spaces, tabs or CR remain after trimming, but kept lines keep
// their own leading blanks. Example "a\n\r\n  \nb" gives "a\r\nb\r\n". Non-empty output always
// ends in CR LF, which lets callers append text to it.
std::string WithoutBlankLines(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (TrimSpaces(line).empty()) continue;
    out += line;
    out += "\r\n";
  }
  return out;
}

// Example: code ":Z" with file "face.bmp" gives ":z face."; a name without a dot is kept whole. A
// code that contains a space is split at that space when the line is loaded.
std::string NewSmileyLine(std::string_view code, std::string_view file_name) {
  code = TrimSpaces(code);
  file_name = TrimSpaces(file_name);
  if (code.empty() || file_name.empty()) return {};
  const std::size_t dot = file_name.find('.');
  return markup::LowerAscii(code) + " " +
         std::string(dot == std::string_view::npos ? file_name : file_name.substr(0, dot + 1));
}

}  // namespace zorbit
