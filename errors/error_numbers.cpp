/*
 * Turns the number of a problem error into a fixed English phrase, through one switch with a
 * general phrase for numbers outside the table.
 */
#include "errors/error_numbers.hpp"

namespace deckgeom {

// The phrases are string literals, so the returned view stays valid for the whole run. The switch
// has no default label, which lets a compiler warn when an enumerator is added without a phrase.
std::string_view error_meaning(ErrorNo error) {
  switch (error) {
    case ErrorNo::title_card:
      return "the title cards are not in order";
    case ErrorNo::location_card:
      return "the location card \"1\" is wrong";
    case ErrorNo::curve_card:
      return "the horizontal curve card \"2\" is wrong";
    case ErrorNo::profile_card:
      return "the vertical curve card \"3\" is wrong";
    case ErrorNo::grade_card:
      return "the grade card \"4\" is wrong";
    case ErrorNo::crown_card:
      return "the crown card \"5\" is wrong";
    case ErrorNo::lanes_or_superelevation:
      return "the lanes or the superelevation cards are wrong";
    case ErrorNo::long_line:
      return "a longitudinal line is wrong";
    case ErrorNo::span_header:
      return "the span header card or its number of T-lines is wrong";
    case ErrorNo::bent:
      return "a bent card is wrong";
    case ErrorNo::tline:
      return "a T-line card is wrong";
    case ErrorNo::span_request:
      return "the span header card asks for neither a span nor points";
    case ErrorNo::station_off_profile:
      return "a station lies outside the profile or the superelevation table";
    case ErrorNo::point_card:
      return "a point card is wrong";
    case ErrorNo::no_crossing:
      return "two lines do not meet, or a point lies on no alignment segment";
    case ErrorNo::internal_check:
      return "internal check failed";
    case ErrorNo::station_off_alignment:
      return "a station lies outside the alignment";
  }
  // An ErrorNo can hold any int through a cast, so 0 or 18 matches no case and ends here.
  return "the problem was rejected";
}

}  // namespace deckgeom
