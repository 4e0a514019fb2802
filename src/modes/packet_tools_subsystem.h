#pragma once
// The packet debug tools as a subsystem of the running client: the packet
// viewer's subscription to the `LogPacket` tap (only while the viewer is
// open, so a closed viewer costs one test per packet), its dump thread,
// the viewer's "Save", and the deconstructor's "Debug" and "Process In
// Chat".
#include <QObject>

#include <string>

#include "protocol/debug/packet_dump_worker.h"

namespace zorbit {

class CommandRegistry;
class ConnectionManager;
class PacketLog;

namespace packet_tools_text {
inline constexpr const char* kSavedPrefix = "File Saved To ";
inline constexpr const char* kSavedSuffix = "!";
inline constexpr const char* kSaveFailedPrefix = "Could not save to ";
inline constexpr const char* kInitialFile = "C:\\debug.txt";
}  // namespace packet_tools_text

class PacketToolsSubsystem : public QObject {
  Q_OBJECT
 public:
  PacketToolsSubsystem(ConnectionManager& connections, PacketLog& log, QObject* parent = nullptr);
  ~PacketToolsSubsystem() override;

  // "view packets", "packet deconstructor" (menu Toys > Debug Options).
  void RegisterCommands(CommandRegistry& commands);

  // The viewer is shown (the tap feeds the dump thread) or hidden.
  void SetViewerOpen(bool open);
  bool ViewerOpen() const { return subscription_ != 0; }
  PacketDumpWorker& dumps() { return worker_; }

  // "Save": writes `text` to `path`; the message to show.
  static std::string SaveDump(const std::string& path, const std::string& text);
  // "Debug": the bytes of a pasted dump.
  static std::string Decode(const std::string& text) { return DecodeHexDump(text); }
  // "Process In Chat": the bytes go to the YMSG dispatcher as if received.
  // False while a dispatch runs.
  bool ProcessInChat(const std::string& bytes);

  void Close() { SetViewerOpen(false); }

 signals:
  void viewerWanted();
  void deconstructorWanted();

 private:
  ConnectionManager& connections_;
  PacketLog& log_;
  PacketDumpWorker worker_;
  int subscription_ = 0;
};

}  // namespace zorbit
