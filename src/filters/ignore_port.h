#pragma once
// What the typed commands reach of the ignore lists and the anti-boot
// option. The filters subsystem implements it; the composition root hands
// it in.
#include <string>

namespace zorbit {

class IgnorePort {
 public:
  // Adds `id` to the ignore list (nothing for an empty, own, ignored or
  // never-ignored id); announces it when the emote options say so, moves
  // the user to the ignored list. Returns true when the id was added.
  virtual bool IgnoreUser(const std::string& id, bool silent, bool automatic, bool with_sound) = 0;
  virtual bool IsNeverIgnored(const std::string& id) const = 0;
  // Posts the ignore emote for `id`, when there is an emote text.
  virtual void AnnounceIgnore(const std::string& id) = 0;
  // Sets the anti-boot options, writes its line and asks for a login.
  virtual void AntiBoot() = 0;

 protected:
  ~IgnorePort() = default;
};

}  // namespace zorbit
