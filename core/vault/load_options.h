#pragma once
// What a load keeps beyond what every command reads.

namespace zr::vault {

struct LoadOptions {
  // The notes' bodies (the text after the front matter). Only the commands
  // that print them need them; on a large tree they can weigh more than
  // all the records.
  bool note_bodies = true;
};

}  // namespace zr::vault
