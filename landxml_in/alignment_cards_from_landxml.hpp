// The alignment cards of a problem (location "1", horizontal curves "2",
// PVI stations "3", elevation and grades "4") for the piece of a road
// designer's LandXML alignment that a bridge spans, so that nobody
// transcribes stations, curves and grades by hand.
//
// The card model holds a back segment, a main segment between the P.C. and
// the P.T. and an ahead segment, each a tangent or a circular curve turning
// clockwise, and a profile from PVI Z through at most two PVIs with
// symmetric parabolic vertical curves. Where the piece does not fit that
// model the conversion refuses with one message naming the element and its
// stations, and writes no cards: it never approximates. Every number is
// punched as close to the file's value as its field holds, and the messages
// say, per field, how far it was rounded, which choices were made, and how
// the cards' plan frame (origin at the main segment's centre or
// pseudo-centre, X east, Y north) is translated onto the file's
// coordinates.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace deckgeom {

struct LandxmlCardOptions {
  std::string alignment;  // the Alignment's name; empty: the file's only one
  std::string profile;    // the ProfAlign's name; empty: the alignment's only one
  // The bridge's range and its reference station, in the file's unit of
  // length (converted with everything else); none: the middle of the range.
  double from_sta = 0.0;
  double to_sta = 0.0;
  std::optional<double> ref_sta;
};

struct LandxmlCards {
  std::string cards;                  // cards 1 to 4, one line each, each ending "\n"; empty when refused
  std::vector<std::string> messages;  // conversions, choices, roundings and the plan frame's translation
  std::string refusal;                // why there are no cards; empty when there are
  bool refused() const { return !refusal.empty(); }
};

LandxmlCards alignment_cards_from_landxml(std::string_view xml, const LandxmlCardOptions& options);

// The names of the file's Alignments, in order. Throws LandxmlRefusal when
// the file cannot be read.
std::vector<std::string> landxml_alignment_names(std::string_view xml);

}  // namespace deckgeom
