// Feeds arbitrary bytes to the three readers of files that other programs or
// a crash may have written: config.ini, the ChatData.Dat record and the list
// files. The first byte picks the reader; whatever is read must save again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/profile_file.h"
#include "state/chat_data.h"
#include "state/list_files.h"
#include "state/settings_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      zorbit::ProfileFile profile = zorbit::ProfileFile::Parse(text);
      for (const auto& section : profile.Sections())
        for (const auto& key : profile.Keys(section))
          (void)profile.ReadInteger(section, key, 0);
      profile.WriteString("Settings", "UserName", "fuzz");
      (void)profile.Serialize();
      break;
    }
    case 1: {
      zorbit::SettingsModel model;
      if (zorbit::DecodeChatData(text, model)) (void)zorbit::EncodeChatData(model);
      break;
    }
    default:
      (void)zorbit::SplitListLines(text, data[0] & 4);
      break;
  }
  return 0;
}
