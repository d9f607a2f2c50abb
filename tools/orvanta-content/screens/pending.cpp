// Builders still to come; each moves to its own file as it is drawn.
#include "screens/art.h"

namespace screenart {

bool BuildHudAndSlots(ArtContext&) {
  return true;
}
bool BuildPauseAndEnd(ArtContext&) {
  return true;
}

}  // namespace screenart
