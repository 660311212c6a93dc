// The two composite print forms of the span reports: a station printed as
// hundreds "+" tens digit and feet (123+45.6789), and an angle printed as
// degrees-minutes-seconds with hyphens (12-34-56.7). Each operation splits a
// value into the fields that the report layouts print side by side.
#pragma once

#include "text/report_value.hpp"

namespace deckgeom {

// A station split for printing: `Iw` "+" `I1` `F6.4`.
struct StationForm {
  ReportValue hundreds;  // whole hundreds of feet, carries the sign
  ReportValue tens;      // tens digit of the feet, 0..9
  ReportValue rest;      // feet within the ten, 0.0 to 9.9999
};

// An angle split for printing: `I5 I2 I1 I2 F3.1` with hyphens over the
// blank first columns of the two `I2` fields.
struct AngleForm {
  ReportValue degrees;  // carries the sign, except between -1 and 0 degrees
  ReportValue minute_tens;
  ReportValue minute_units;
  ReportValue second_tens;
  ReportValue second_rest;  // 0.0 to 9.9
  int sign = 1;             // -1 for a negative angle

  // A negative angle under one degree shows no sign in its degree field; the
  // report then overprints a minus sign in front of the "0".
  bool needs_sign_overprint() const;
};

// Rounds the station once, to ten-thousandths of a foot, so that a carry
// reaches the tens and hundreds (99.99996 prints 1+00.0000).
StationForm format_station(double station_ft);

// Reduces the angle by half a turn at most once into -90..+90 degrees and
// rounds it to the nearest tenth of a second.
AngleForm format_angle(double angle_rad);

}  // namespace deckgeom
