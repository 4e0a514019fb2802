#pragma once
// What the composer reads from the toolbar, the options and the menus when it
// formats and sends a line. The main window keeps one copy up to date from
// the settings model (subsystem/composer_binding.h); tests fill it in.
#include <string>
#include <vector>

#include "chat_text/escape_codes.h"

namespace zorbit {

// The effect chosen in the Fade Selector ("Fade1", "Fade2", "Fade3").
enum class EffectKind {
  kFade,          // "Fade The Text": <FADE ...>
  kAlternateEl,   // "Alternate EL": colours alternate per letter, <ALT ...>
  kAlternateEw,   // "Alternate EW": colours alternate per word, <ALW ...>
};

struct ComposerSettings {
  // Toolbar.
  std::string fontName = "Arial";
  std::string fontSize = "10";  // as typed; a value that is not a number counts as "10"
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Rgb textColour;               // black
  bool effectsOn = false;       // "F/Alt": lines carry the Fade Selector's effect
  EffectKind effectKind = EffectKind::kFade;
  std::vector<std::string> fadeColours;  // "Fade.Txt": RRGGBB per entry
  // Another user's fade or alt tag ("Clone Users Fade"), without "<" ">";
  // empty when none.
  std::string clonedEffectTag;

  // Options.
  std::string clientIdTag = "Zorbit";  // "Client ID Tag"
  std::string avatarName;              // own Visagio name
  int sendSpeedMs = 450;               // "SendSpeed": delay between pieces
  bool sendOnEnter = true;             // "Send On Enter" (else "CR/LF on Enter")
  bool autoCompleteParens = true;      // "Use ( ) on AutoComplete of ID"
  bool smartAutocomplete = false;      // complete with GreetingName
  bool autoLogging = false;            // "Auto Logging (Feeling Paranoid? :P)"
  bool requestEchoChat = false;        // CRVN "Request Echo Chat"

  // Text toys (menus).
  bool hackersCode = false;     // "Hackers Code"
  bool coolRoviText = false;    // "Cool Rovi Text"
  bool mirrorText = false;      // "Mirror your text"
  // "Force text to lowercase": kept in step with the menu, but it does not
  // change outgoing text; the decoder of incoming lines applies it.
  bool forceLowercase = false;
};

}  // namespace zorbit
