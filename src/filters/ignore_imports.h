#pragma once
// Importing the ignore lists of two other chat clients, YahElite (an INI
// file) and Cheeta Chat (a binary-ish "cignore.dat"). The parsers take the
// file's bytes and return the IDs in file order; the merge itself is
// IgnoreLists::Merge. Both are bounded: at most kMaxImportIds IDs of at most
// kMaxImportIdBytes bytes each, from a file read up to kMaxImportFileBytes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

inline constexpr std::size_t kMaxImportFileBytes = 16u << 20;
inline constexpr std::size_t kMaxImportIds = 200000;
inline constexpr std::size_t kMaxImportIdBytes = 255;

// Texts of the import commands.
inline constexpr const char* kYaheliteNotDetectedText = "Yahelite Not Detected!";
inline constexpr const char* kCheetaNotFoundText = "Cheeta Chat Not Found!";
inline constexpr const char* kYaheliteFileFilter = "Yahelite Config Files|yahelite*.ini";
inline constexpr const char* kYaheliteMergeTitle = "Yahelite's Ignore List...";
inline constexpr const char* kCheetaMergeTitle = "Cheeta > Zorbit Ignore List Merge..";

// The lines (ended by CR LF, LF or CR) up to the one equal to "[ignore]"
// (letter case ignored) are passed over, and so is the line after it. Every
// following line up to the next one starting with "[" gives the text after
// its first "=" (the whole line when it has none) up to the first ",0x",
// trimmed; a line without ",0x" gives nothing. A file without "[ignore]"
// gives nothing. Example: "3=badguy,0x0" gives "badguy".
std::vector<std::string> ParseYahEliteIgnore(std::string_view file);

// The file's lines are joined without separators (every CR and LF byte is
// dropped), then the text is cut at each occurrence of the bytes 0x02 0x31:
// the text before it, trimmed, is an ID, and the occurrence and the one byte
// after it are skipped. Text after the last occurrence gives nothing.
std::vector<std::string> ParseCheetaIgnore(std::string_view file);

// Common to both parsers: an ID is dropped when it is empty or holds a
// control byte (below 0x20: no chat ID has one, and an escape code in an ID
// would colour every text that shows it); a longer ID is cut to
// kMaxImportIdBytes (and trimmed again). Parsing stops after kMaxImportIds.

// Reads an import file of at most kMaxImportFileBytes (a larger file is read
// up to that size and gives the IDs found in that part). Returns nothing
// when the file is missing (`*missing` set; the caller shows its
// not-found text) or is not a regular file (a folder, a FIFO: refused
// without blocking) or cannot be read; `*error` then says why.
std::optional<std::string> ReadImportFile(const std::string& path, std::string* error,
                                          bool* missing = nullptr);

// Where Cheeta Chat keeps its ignore list, on Windows
// "c:\program files\cheetachat\cignore.dat". Elsewhere the same layout inside the Wine drive
// C: of $WINEPREFIX, or of ~/.wine when that is not set:
// <prefix>/drive_c/program files/cheetachat/cignore.dat, each name matched
// without regard to letter case ("Program Files/CheetaChat" as Windows
// writes it). When no such file exists the path is returned as spelled here
// so that reading it reports the file missing.
std::string CheetaIgnorePath();
// The same below a given Wine prefix folder (for tests).
std::string CheetaIgnorePathInPrefix(const std::string& wine_prefix);

// "Loaded " count " Users From Yahelite's Ignore List Time Taken: " seconds
// " Seconds.." and the Cheeta Chat form; seconds as a decimal number with
// up to three decimals (not depending on the locale).
std::string YaheliteLoadedText(std::size_t count, double seconds);
std::string CheetaLoadedText(std::size_t count, double seconds);

}  // namespace zorbit
