/*
 * Wires the packet debug tools into the client. Two menu commands only raise signals for the
 * windows. While the viewer is open, a packet-log subscription forwards each packet and its
 * direction to the dump worker. The file also saves a dump and hands decoded bytes to the
 * connection's dispatcher.
 */
#include "modes/packet_tools_subsystem.h"

#include "platform/atomic_file.h"
#include "protocol/connection/connection_manager.h"
#include "protocol/connection/packet_log.h"
#include "state/command_registry.h"

namespace zorbit {

PacketToolsSubsystem::PacketToolsSubsystem(ConnectionManager& connections, PacketLog& log, QObject* parent)
    : QObject(parent), connections_(connections), log_(log) {}

// The subscription's callback captures this, so it is dropped before the object goes.
PacketToolsSubsystem::~PacketToolsSubsystem() { SetViewerOpen(false); }

void PacketToolsSubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"view packets", [this](const CommandCall&) { emit viewerWanted(); }});
  commands.Add({"packet deconstructor", [this](const CommandCall&) { emit deconstructorWanted(); }});
}

void PacketToolsSubsystem::SetViewerOpen(bool open) {
  // Opening or closing twice changes nothing, so a second open does not subscribe again over the
  // first id.
  if (open == ViewerOpen()) return;
  if (open) {
    subscription_ = log_.Subscribe([this](std::string_view bytes, PacketDirection direction) {
      // Any direction other than outgoing is shown as incoming.
      worker_.Post(bytes, direction == PacketDirection::kOutgoing ? DumpDirection::kOutgoing
                                                                  : DumpDirection::kIncoming);
    });
  } else {
    log_.Unsubscribe(subscription_);
    // A zero id is what makes ViewerOpen report the viewer closed.
    subscription_ = 0;
  }
}

std::string PacketToolsSubsystem::SaveDump(const std::string& path, const std::string& text) {
  // An empty path fails without trying a write; e.g. "x.txt" gives "File Saved To x.txt!" on
  // success and "Could not save to x.txt" on failure.
  if (path.empty() || !WriteFileAtomic(path, text)) return packet_tools_text::kSaveFailedPrefix + path;
  return packet_tools_text::kSavedPrefix + path + packet_tools_text::kSavedSuffix;
}

bool PacketToolsSubsystem::ProcessInChat(const std::string& bytes) {
  return connections_.DispatchTypedPacket(bytes);
}

}  // namespace zorbit

#include "moc_packet_tools_subsystem.cpp"
