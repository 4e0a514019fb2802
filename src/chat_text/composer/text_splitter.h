#pragma once
// The split of a long text into the pieces sent one packet each.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

// Characters per piece.
inline constexpr std::size_t kSplitLength = 1280;
// A text that would need more pieces than this is refused: its packets
// would take the room over for minutes.
inline constexpr std::size_t kMaxSendPieces = 40;
inline constexpr std::size_t kMaxSendText = kSplitLength * kMaxSendPieces;

// Pieces of at most kSplitLength characters. A cut never falls inside an
// escape code (the piece ends before its ESC instead). A text whose length
// is a multiple of the piece length sends no empty last piece; an empty
// text gives one empty piece.
std::vector<std::string> SplitChatText(std::string_view text, std::size_t length = kSplitLength);

}  // namespace zorbit
