#pragma once
// The fixed texts the connections show.
namespace zorbit::conn_text {

inline constexpr const char* kConnectingYmsg = "Connecting to Y!Messenger Serv";
inline constexpr const char* kConnectingYcht = "Connecting to YCHT Serv";
inline constexpr const char* kConnectingCrvn = "Connecting to CRVN Serv";
inline constexpr const char* kAttemptingProxy = "Attempting Proxy Connection: ";
inline constexpr const char* kForConnectionWith = " For connection with: ";
inline constexpr const char* kOnPort = " On Port: ";
inline constexpr const char* kAttemptingConnection = "Attempting Connection With: ";
inline constexpr const char* kProxyRefused = "Proxy unable to carry out request...";
// The status text of the chat logoff.
inline constexpr const char* kLeftChatRoom = "Left Chat Room..";
inline constexpr const char* kDisconnectedStatus = "Disconnected!";
inline constexpr const char* kDisconnectedLine = "You have been Disconnected From Chat!";
inline constexpr const char* kErrorStatus = "Error! ";
inline constexpr const char* kErrorLine =
    "Serious Error - You have been Cut Off... (Check ISP/Yahoo for Server Crash, "
    "That or you just got Disconnected from the Internet.";
inline constexpr const char* kUhOhSound = "sounds/uhoh.wav";
inline constexpr const char* kErrorSound = "sounds/Error.wav";
// Shown when the server sends more undispatched bytes than the client keeps.
inline constexpr const char* kInputOverflowLine =
    "The server sent too much data that could not be processed; disconnected.";
// Shown on resuming a paused display after a flood: how many room lines
// were left out of what the pause kept (the number goes in front).
inline constexpr const char* kPausedLinesDropped = " room lines that arrived while the chat was paused were not shown.";
// Shown when the proxy port of the options is not a port number.
inline constexpr const char* kBadProxyPort = "The proxy port is not a valid port number: ";

}  // namespace zorbit::conn_text
