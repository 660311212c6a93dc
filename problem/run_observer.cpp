/*
 * Provides one shared observer, built on first use, that ignores every event.
 */
#include "problem/run_observer.hpp"

namespace deckgeom {

RunObserver& no_observer() {
  static RunObserver none;
  return none;
}

}  // namespace deckgeom
