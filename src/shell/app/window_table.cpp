#include "shell/app/window_table.h"

#include <iterator>

namespace zorbit {
namespace {

constexpr WindowEntry kWindows[] = {
    {"TForm2", "Yahoo Chat Login", false},                         // login dialog
    {"TForm3", "Debug Screen", false},                             // packet debug
    {"TForm5", "URl List", false},                                 // URLs seen in the room
    {"TForm6", "Credits", true},                                   // acknowledgements
    {"TForm7", "Recent Rooms", false},                             // recent rooms
    {"TForm8", "Room Lists...", false},                            // room directory
    {"TForm9", "Fade Selector...", false},                         // fade colours
    {"TForm10", "Zorbit Options", true},                           // options
    {"TForm11", "Users Ignored", false},                           // ignore list
    {"TForm12", "Online Friends", false},                          // online buddies
    {"TForm13", "Check For Latest Updates....", false},            // update check
    {"TForm14", "Click to select image: ", false},                 // smiley picker
    {"TForm15", "Techy Stuff", true},                              // traffic counters
    {"TForm18", "Emotes", false},                                  // emotes
    {"TForm19", "Time Keeper", true},                              // run time
    {"TForm20", "HotKey Options", false},                          // quick-room hot keys
    {"TForm21", "Create Custom Room", false},                      // custom room
    {"TForm22", "Exp Details", false},                             // voice and session details
    {"TForm23", "User Logger...", false},                          // user logger
    {"TForm25", "Who Said Your Name?", false},                     // name mentions
    {"TForm26", "Chat Spy's Eye", false},                          // chat spy
    {"TForm27", "All Friends..", false},                           // all friends
    {"TForm28", "Away/IM/PM Settings", false},                     // away settings
    {"TForm4", "PM", false},                                       // private messages
    {"TForm24", "Ai Custom Message Setup.", false},                // custom greetings
    {"TForm29", "Enter Your Yahoo Password To Unlock.", true},     // screen lock
    {"TForm30", "Check Yahoo ID To see if it has been taken..", false},  // id check
    {"TForm31", "UserStats", false},                               // user statistics
    {"TForm32", "Debug Packet DeConstructor.", false},             // packet deconstructor
    {"TForm33", "Time of Event", false},                           // event timer
    {"TForm34", "", false},                                        // ignore-list import
    {"TForm35", "Url Selector", false},                            // picture URL selector
    {"TForm36", "Smileys", false},                                 // smileys
    {"TForm37", "Cookie Authentication", false},                   // web cookie login
    {"TForm38", "WebCam Settings & Launcher", false},              // webcam
    {"TForm40", "Filtered data....", false},                       // filtered posts
    {"TForm41", "User Photo Snap Shop Lib.", false},               // photo library
    {"TForm42", "Quick Pic Viewer", false},                        // picture viewer
    {"TForm44", "Search Results", false},                          // web search results
    {"TForm45", "Never Ignore", false},                            // never-ignore list
    {"TForm46", "User Defined Button", false},                     // button editor
    {"TForm49", "", false},                                        // borderless media ticker
    {"TForm50", "Visible Windows", true},                          // bar visibility
    {"TForm51", "Create Account", false},                          // CRVN account
    {"TForm52", "FileTransfer Status For:", false},                // file transfer
    {"TForm53", "WallPaper  Options", false},                      // wallpaper
    {"TForm54", "Donate to keep zorbit going....", true},          // donation
    {"TForm55", "Tips", true},                                     // random tips
    {"TForm17", "", false},                                        // borderless backdrop
    {"TForm39", "Pictionary", false},                              // drawing game
};

}  // namespace

const WindowEntry* SecondaryWindows(std::size_t* count) {
  *count = std::size(kWindows);
  return kWindows;
}

}  // namespace zorbit
