// The two bents of a span: the supports at its back end (card "B") and at its
// ahead end (card "A").
#pragma once

namespace deckgeom {

enum class Bent { back, ahead };

}  // namespace deckgeom
