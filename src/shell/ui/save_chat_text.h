#pragma once
// "Save Chat Text": a save dialog for a .txt file, then the chat display's
// lines written into the chosen file in one step. A file that cannot be
// written is reported in an information box, never dropped silently.
#include <QString>

class QFileDialog;
class QWidget;

namespace zorbit {

class ChatDisplay;
class ShellView;

// The default file name the dialog offers.
inline constexpr char kChatTextFileName[] = "ChatText.txt";

// Writes the display's text (CR LF line ends) to `path`, replacing the file
// whole; on failure shows "Unable to save the chat text to " + path.
bool WriteChatText(const ChatDisplay& display, const QString& path, ShellView& view);

// Opens the save dialog over `owner` without blocking; a chosen file gets
// the text as WriteChatText writes it. `display` and `view` must outlive
// the dialog (it is a child of `owner` and deletes itself when closed).
QFileDialog* OpenSaveChatTextDialog(QWidget* owner, const ChatDisplay& display, ShellView& view,
                                    const char* file_name = kChatTextFileName);

}  // namespace zorbit
