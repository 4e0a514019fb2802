#pragma once
// The secondary windows: created hidden right after the main window, in
// this order, and kept until exit.
#include <cstddef>

namespace zorbit {

struct WindowEntry {
  const char* window_class;  // "TForm2"...
  const char* caption;       // empty for the captionless ones
  bool complete_here;        // the shell builds its content itself
};

// All entries in creation order.
const WindowEntry* SecondaryWindows(std::size_t* count);

}  // namespace zorbit
