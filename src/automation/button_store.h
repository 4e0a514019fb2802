#pragma once
// The programmable buttons of "Buttons.ini": one section per button number
// ("1".."1000") with the keys Name (the caption text), Command (the text
// put into the input box) and CR ("True": press Send afterwards). Key and
// section names ignore letter case (profile_file.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_file.h"

namespace zorbit {

inline constexpr const char* kButtonsFile = "Buttons.ini";

struct ButtonDef {
  std::string name;
  std::string command;
  bool cr = false;
};

class ButtonStore {
 public:
  static constexpr int kFirst = 1;
  static constexpr int kLast = 1000;
  static constexpr int kBarSize = 10;

  void Load(const std::string& path) { file_ = ProfileFile::Load(path); }
  void LoadText(std::string_view text) { file_ = ProfileFile::Parse(text); }
  bool Save(const std::string& path) const { return file_.Save(path); }

  ButtonDef Get(int number) const;
  void Set(int number, const ButtonDef& def);
  // "12.Greeting"; a button whose Name is empty shows "12." only.
  std::string Caption(int number) const;
  // Every number from kFirst to kLast whose Name is empty, ascending.
  std::vector<int> FreeNumbers() const;

 private:
  ProfileFile file_;
};

// The number a caption stands for (the text before "."); nullopt when it
// is not a number in range.
std::optional<int> ButtonNumberOfCaption(std::string_view caption);
// The caption ends right after its "." (an empty button).
bool ButtonCaptionIsEmpty(std::string_view caption);

// The captions of the bar that starts at `page` (clamped to 1..1000).
std::vector<std::string> ButtonBarCaptions(const ButtonStore& store, int page);

struct ButtonImport {
  bool sectionFound = false;  // the file has a "[userbuttons]" line
  int loaded = 0;
};

// Reads another client's configuration text: after the line "[userbuttons]"
// (letter case ignored) and the line after it, every line that does not
// start with "[" is "key=name\ncommand" (a literal backslash and n). The
// name's last "!" means CR. Each goes into the next free button number;
// the import stops when none is left. Lines with an empty name are skipped.
ButtonImport ImportButtonDatabase(std::string_view text, ButtonStore& store);

}  // namespace zorbit
