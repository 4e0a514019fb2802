#include "state/settings_model.h"

namespace zorbit {

void SettingsModel::ResetToDefaults() {
  autoIgnore = true;
  autoIgnoreLimit = 3;
  floodLevel = 4;  // "Flood - Super High"
  fontDisplayAll = true;  // the "All Fonts && Sizes" radio of its group
  fontDisplayUserSize = false;
  fontDisplayPlain = false;
  autoCompleteParens = true;
  idPopupOn = true;
  proxyOn = false;
  proxyAddress = "127.0.0.1";
  proxyPort = "80";
  maxSmileysPerPost = 4;
  checkDroppedConnection = true;
  mp3Folder = "c:\\mp3";
  cloneMatchPercent = 80;
  repeatMatchPercent = 80;
  idPopupPosts = 4;
  repeatPostsScanned = 3;
  customFontSize = 10;
  smartCount = 20;
  blockFirstPostUrl = true;
  numberFilter = true;
  ownIdColour = 0x0000FF;     // red (Windows colours are 0x00BBGGRR)
  otherIdColour = 0x008000;   // green
  alertIdColour = 0x808000;   // teal
}

}  // namespace zorbit
